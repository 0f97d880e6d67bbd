// The flat list of one category's presets.
#include "QVAssetModelPreset.h"

#include <algorithm>

#include "QVAssetItemCategory.h"
#include "QVAssetItemPreset.h"
#include "QVLog.h"
#include "QVNDService.h"
#include "QVNaturalStringCompare.h"
#include "QVWidgets.h"

namespace {

// The program's presets first, then by name in the natural order.
bool PresetBefore(const QVNDPresetWrapper* a, const QVNDPresetWrapper* b) {
  // The program's presets come before the user's whatever their names; the name decides only
  // within one group.
  if (a->factory() != b->factory()) return a->factory();
  const int natural = NaturalStringCompare(a->name(), b->name(), Qt::CaseInsensitive);
  // The uuid breaks ties, so presets whose names compare equal keep the same order on each load.
  return natural != 0 ? natural < 0 : a->uuid() < b->uuid();
}

}  // namespace

QVAssetModelPreset::QVAssetModelPreset(QObject* parent) : QVAssetModel(parent) {}

void QVAssetModelPreset::initPresets(const QString& categoryId) {
  // Rows are announced as removed only when there are some: with no children the range would run
  // from 0 to -1, which Qt does not accept.
  if (fRoot->childCount() > 0) {
    beginRemoveRows(QModelIndex(), 0, fRoot->childCount() - 1);
    resetRoot();
    endRemoveRows();
  } else {
    resetRoot();
  }
  if (!categoryId.isEmpty() && fService) {
    QVNDPresetCategory* category = nullptr;
    fService->getCategoryCopy(fUsage, categoryId, QString(), category);
    QVRef<QVNDPresetCategory> held(category);
    QList<QVNDPresetWrapper*> presets;
    // Without a category record the list stays empty, so no rows are inserted and the model simply
    // shows nothing.
    if (category) QV_LOG_EVENT(fService->presetsByCategoryCopy(category, true, presets));
    std::stable_sort(presets.begin(), presets.end(), PresetBefore);
    // The insert range is announced before the items are added, and an empty list is skipped
    // because its last row would be -1.
    if (!presets.isEmpty()) {
      beginInsertRows(QModelIndex(), 0, int(presets.size()) - 1);
      for (QVNDPresetWrapper* preset : presets) {
        auto* item = new QVAssetItemPreset(nullptr, preset);
        item->setParentUUID(categoryId);
        fRoot->insertChildren(fRoot->childCount(), {item});
      }
      endInsertRows();
    }
    // Drops the references that came with the list, once the items have been built from the
    // records.
    for (QVNDPresetWrapper* preset : presets) preset->Release();
  }
  fRoot->childrenLoaded = true;
}

void QVAssetModelPreset::deletePresets(const QModelIndexList& indexes) {
  QModelIndexList sorted = indexes;
  // Removing a row shifts the rows below it up by one. With rows 1 and 3 selected, 3 goes first
  // and 1 is still right; the other way round, the old row 3 would by then be at 2 and its index
  // would be stale.
  std::sort(sorted.begin(), sorted.end(), [](const QModelIndex& a, const QModelIndex& b) { return b < a; });
  for (const QModelIndex& index : sorted) {
    if (!index.isValid()) continue;
    auto* item = static_cast<QVAssetItemPreset*>(itemAt(index));
    beginRemoveRows(index.parent(), index.row(), index.row());
    // The item supplies the category uuid and the preset, so this comes before the item is taken
    // out of its parent.
    deletePreset(item->parentUUID(), item->presetData());
    itemAt(index.parent())->removeChildren({item});
    endRemoveRows();
  }
}

QVariant QVAssetModelPreset::data(const QModelIndex& index, int role) const {
  if (index.isValid() && role == Qt::DecorationRole && itemAt(index)->isAssetPreset()) {
    // Made when first shown.
    if (fIcon.isNull()) fIcon = QVWidgetsLoadIcon(QStringLiteral(":/QVWidgets/Files/QVPreset.png"));
    return fIcon;
  }
  return QVAssetModel::data(index, role);
}

Qt::ItemFlags QVAssetModelPreset::flags(const QModelIndex& index) const {
  if (!index.isValid()) return Qt::NoItemFlags;
  return QVAssetModel::flags(index) | Qt::ItemIsEditable | Qt::ItemIsDragEnabled;
}

bool QVAssetModelPreset::isDuplicatePresetName(const QVAssetItem* item, const QString& name) const {
  if (!item || !item->isAssetPreset()) return false;
  for (const QVAssetItem* other : fRoot->children())
    if (other != item && other->name() == name) return true;
  return false;
}

bool QVAssetModelPreset::isValidPresetName(const QVAssetItem* item, const QString& name) const {
  // A name of 255 UTF-16 units passes and one of 256 is refused.
  return item && item->isAssetPreset() && !name.isEmpty() && name.size() <= 255 && !isDuplicatePresetName(item, name);
}

bool QVAssetModelPreset::setData(const QModelIndex& index, const QVariant& value, int role) {
  if (!index.isValid() || role != Qt::EditRole || !value.isValid()) return false;
  QVAssetItem* item = itemAt(index);
  // Trimming comes before the comparison, so typing " Bass " over "Bass" counts as no change and
  // returns false without a rename error.
  const QString name = value.toString().trimmed();
  if (name == item->name()) return false;
  if (isValidPresetName(item, name)) {
    item->setName(name);
    // The signal carries one index and the edit role, which is the form onDataChanged requires
    // before it saves a preset.
    emit dataChanged(index, index, {Qt::EditRole});
    return true;
  }
  // The duplicate test runs again only to choose the reason; a refused name that is not a
  // duplicate, such as an empty one, is reported as invalid.
  emit renameError(isDuplicatePresetName(item, name) ? DuplicateName : InvalidName, index, name);
  return false;
}

void QVAssetModelPreset::onDataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                                       const QList<int>& roles) {
  // Changes to other roles, or spanning several cells, are not renames from setData and store
  // nothing.
  if (!roles.contains(Qt::EditRole) || topLeft != bottomRight || !fService) return;
  QVAssetItem* item = itemAt(topLeft);
  if (!item->isAssetPreset()) return;
  if (QVNDPresetWrapper* preset = static_cast<QVAssetItemPreset*>(item)->presetData())
    QV_LOG_EVENT(fService->savePreset(preset, true, QString()));
}

bool QVAssetModelPreset::hasChildren(const QModelIndex& parent) const { return itemAt(parent)->hasChildren(); }
