// The tree of the effects preset categories (those without plug-in ids) with their presets, read
// at once: each category lists its presets, then its subcategories.
#pragma once

#include "QVAssetModel.h"

class QVNDPresetCategory;

class QVAssetModelCategoryAndPreset : public QVAssetModel {
  Q_OBJECT

 public:
  explicit QVAssetModelCategoryAndPreset(QObject* parent = nullptr);

  virtual void load();
  virtual void load(QVAssetItem* item);
  void reload();
  static bool isEffectsPresetCategory(const QVNDPresetCategory* category);
  QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
  bool hasChildren(const QModelIndex& parent = QModelIndex()) const override;
};
