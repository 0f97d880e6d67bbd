// The tree of the effects preset categories with their presets.
#include "QVAssetModelCategoryAndPreset.h"

#include <QFont>

#include "QVAssetItemCategory.h"
#include "QVAssetItemPreset.h"
#include "QVLog.h"
#include "QVNDService.h"
#include "ZarvoFont.h"

QVAssetModelCategoryAndPreset::QVAssetModelCategoryAndPreset(QObject* parent) : QVAssetModel(parent) {}

bool QVAssetModelCategoryAndPreset::isEffectsPresetCategory(const QVNDPresetCategory* category) {
  return !category || category->pluginIDs().isEmpty();
}

void QVAssetModelCategoryAndPreset::load() { load(fRoot); }

void QVAssetModelCategoryAndPreset::load(QVAssetItem* item) {
  if (!fService || !item) return;
  if (!item->uuid().isEmpty()) {
    auto* category = static_cast<QVAssetItemCategory*>(item)->categoryData();
    QList<QVNDPresetWrapper*> presets;
    if (const int err = fService->presetsByCategoryCopy(category, true, presets)) {
      QV_LOG_EVENT(err);
      return;
    }
    for (QVNDPresetWrapper* preset : presets) {
      auto* child = new QVAssetItemPreset(nullptr, preset);
      child->setParentUUID(item->uuid());
      child->childrenLoaded = true;
      item->insertChildren(item->childCount(), {child});
      preset->Release();
    }
  }
  QList<QVNDPresetCategory*> below;
  if (const int err = fService->childCategoriesCopy(item->uuid(), fUsage, below)) {
    QV_LOG_EVENT(err);
    return;
  }
  for (QVNDPresetCategory* category : below) {
    if (isEffectsPresetCategory(category)) {
      auto* child = new QVAssetItemCategory(nullptr, category);
      item->insertChildren(item->childCount(), {child});
      load(child);
    }
    category->Release();
  }
  item->childrenLoaded = true;
}

void QVAssetModelCategoryAndPreset::reload() {
  if (fRoot->childCount() > 0) {
    beginRemoveRows(QModelIndex(), 0, fRoot->childCount() - 1);
    resetRoot();
    endRemoveRows();
  } else {
    resetRoot();
  }
  beginResetModel();
  load(fRoot);
  endResetModel();
}

QVariant QVAssetModelCategoryAndPreset::data(const QModelIndex& index, int role) const {
  if (index.isValid() && role == Qt::FontRole) {
    if (itemAt(index)->isAssetCategory()) {
      QFont font = ZarvoFont::mainFont();
      font.setItalic(true);
      return font;
    }
    return ZarvoFont::mainFont();
  }
  return QVAssetModel::data(index, role);
}

bool QVAssetModelCategoryAndPreset::hasChildren(const QModelIndex& parent) const {
  return itemAt(parent)->hasChildren();
}
