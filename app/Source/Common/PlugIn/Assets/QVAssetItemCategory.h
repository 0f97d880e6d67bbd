// A preset category in the preset models' tree (without a record: the invisible root).
#pragma once

#include "QVAssetItem.h"

class QVNDPresetCategory;

class QVAssetItemCategory : public QVAssetItem {
  Q_OBJECT

 public:
  explicit QVAssetItemCategory(QVAssetItem* parent = nullptr, QVNDPresetCategory* category = nullptr);

  QVNDPresetCategory* categoryData() const;
  void setCategoryData(QVNDPresetCategory* category);

  QString uuid() const override;
  QString parentUUID() const override;
  void setName(const QString& name) override;
  // "root" without a record.
  QString name() const override;
  bool isAssetCategory() const override { return true; }
  bool isAssetPreset() const override { return false; }
  bool isTopLevelCategory() const override;
  bool isUserHiddenCategory() const override;
  // A top-level category of the favourites' name (letter case counts).
  bool isReservedCategory() const override;
};
