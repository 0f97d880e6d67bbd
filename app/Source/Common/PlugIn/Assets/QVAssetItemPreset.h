// A preset in the preset models' tree, with the category it is listed under.
#pragma once

#include "QVAssetItem.h"

// Gives the tree a leaf for one preset, answering every category question with false. Name and
// uuid come from the shared record, while the parent uuid is the node's own.
class QVNDPresetWrapper;

class QVAssetItemPreset : public QVAssetItem {
  Q_OBJECT

 public:
  explicit QVAssetItemPreset(QVAssetItem* parent = nullptr, QVNDPresetWrapper* preset = nullptr);

  QVNDPresetWrapper* presetData() const;
  void setPresetData(QVNDPresetWrapper* preset);
  void setParentUUID(const QString& uuid) { fParentUUID = uuid; }

  QString uuid() const override;
  QString parentUUID() const override { return fParentUUID; }
  void setName(const QString& name) override;
  QString name() const override;
  bool isAssetCategory() const override { return false; }
  bool isAssetPreset() const override { return true; }
  bool isTopLevelCategory() const override { return false; }
  bool isUserHiddenCategory() const override { return false; }
  bool isReservedCategory() const override { return false; }

 private:
  // Empty until setParentUUID is called, since a record can lie in several categories and cannot
  // tell which one this node stands under.
  QString fParentUUID;
};
