// The tree of the effects preset categories with their presets.
#include "QVAssetModelCategoryAndPreset.h"

#include <QFont>

#include "QVAssetItemCategory.h"
#include "QVAssetItemPreset.h"
#include "QVLog.h"
#include "QVNDService.h"
#include "QVNDUtilities.h"
#include "ZarvoFont.h"

// Builds the whole tree in one depth-first pass, so that browsing it needs no further service
// reads. A load of the root item reads the top-level categories, then calls itself for each
// accepted category that has presets or subcategories. The loading code sends no row signals of
// its own, so reload clears the old rows first and wraps the new read in a model reset.
QVAssetModelCategoryAndPreset::QVAssetModelCategoryAndPreset(QObject* parent) : QVAssetModel(parent) {}

bool QVAssetModelCategoryAndPreset::isEffectsPresetCategory(const QVNDPresetCategory* category) {
  // A null category counts as an effects category too, so a true result does not mean the pointer
  // can be used.
  return !category || category->pluginIDs().isEmpty();
}

void QVAssetModelCategoryAndPreset::load() { load(fRoot); }

void QVAssetModelCategoryAndPreset::load(QVAssetItem* item) {
  if (!fService || !item) return;
  // Each category's presets first, then its effects subcategories; the top level holds
  // categories only.
  if (!item->uuid().isEmpty()) {
    // The cast relies on load being given only the root, whose uuid is empty, or category items;
    // preset items are never passed in.
    auto* category = static_cast<QVAssetItemCategory*>(item)->categoryData();
    IQVNDServicePresetIterator* presets = nullptr;
    if (const int err =
            QVNDUtilities::presetIteratorCreate(item->uuid(), category ? category->usage() : fUsage, true, presets)) {
      if (err != 1007) QV_LOG_EVENT(err);
      return;
    }
    // The items keep their own references; the iterator lends its records.
    for (QVNDPresetWrapper* preset = nullptr; presets->next(preset);) {
      auto* child = new QVAssetItemPreset(nullptr, preset);
      child->setParentUUID(item->uuid());
      child->childrenLoaded = true;
      item->insertChildren(item->childCount(), {child});
    }
    presets->Release();
  }
  IQVNDServiceCategoryIterator* below = nullptr;
  if (const int err = QVNDUtilities::categoryIteratorCreate(item->uuid(), fUsage, false, below)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return;
  }
  for (QVNDPresetCategory* category = nullptr; below->next(category);) {
    // Skipping a category here also skips everything below it, since only accepted categories are
    // descended into.
    if (!isEffectsPresetCategory(category)) continue;
    auto* child = new QVAssetItemCategory(nullptr, category);
    item->insertChildren(item->childCount(), {child});
    // Subcategories are looked up under the model's usage, presets under the category's own. A
    // category with neither is marked loaded at once, without a recursive call.
    if (QVNDUtilities::hasCategories(child->uuid(), fUsage) ||
        QVNDUtilities::hasPresets(child->uuid(), category->usage()))
      load(child);
    else
      child->childrenLoaded = true;
  }
  below->Release();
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
  // The reset makes attached views read the tree again, which they need because load adds items
  // unannounced.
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
