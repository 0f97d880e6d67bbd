// The preset service's style categories and styles: the program's styles in memory, the
// categories in memory and in the settings database, the user's styles as records of the settings
// database under their category's uuid; the category tree and a preset written as a file.
#include <QFileDevice>
#include <QMutexLocker>
#include <QSaveFile>

#include <algorithm>
#include <functional>
#include <utility>

#include "CBaseCore.h"
#include "QVCoreTypes.h"
#include "QVLog.h"
#include "QVNDPresetCategory.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVNDSettingsStore.h"

namespace {

// Factory presets and categories sit in lists guarded by fLock; categories and user presets also
// go to the settings store, where a preset's row key is its category's uuid. A category change is
// written to the store first and reaches the list and the message bus only once that succeeds,
// while loadCategories fills the list from the store. Lookups give out copies, each with a
// reference the caller must release. Factory presets stay in memory and are barred from being
// saved or renamed as user presets.
QVNDPresetWrapper* NDStyleRecord(const QVNDSettingsStore::Row& row, const QString& guid) {
  auto* record = new QVNDPresetWrapper(row.data, guid);
  record->setUsage(row.usage);
  record->setUuid(row.uuid);
  record->setName(row.name);
  record->setPluginIDs(row.pluginIDs);
  record->setModificationDate(row.modified);
  record->setCategories({row.key});
  return record;
}

}  // namespace

// Returns null for a uuid that is no factory preset. savePreset and renamePreset use it as a mere
// test and release the copy at once.
QVNDPresetWrapper* QVNDService::factoryPresetCopy(const QString& uuid) const {
  QMutexLocker hold(&fLock);
  for (const QVRef<QVNDPresetWrapper>& preset : fFactoryPresets)
    if (preset->uuid() == uuid) return preset->shallowCopy();
  return nullptr;
}

// A category that is not kept is no error: the result is 0 with outCategory null, so callers must
// test the pointer. Usage and uuid must both match.
int QVNDService::getCategoryCopy(int usage, const QString& uuid, const QString&, QVNDPresetCategory*& outCategory) {
  outCategory = nullptr;
  if (uuid.isEmpty()) return kQVResultBadParam;
  QMutexLocker hold(&fLock);
  for (const QVRef<QVNDPresetCategory>& category : fCategories)
    if (category->usage() == usage && category->uuid() == uuid) {
      outCategory = category->copy();
      break;
    }
  return 0;
}

int QVNDService::saveCategory(QVNDPresetCategory* category, const QString& context) {
  if (!category || category->uuid().isEmpty()) return kQVResultBadParam;
  if (category->name().toUtf8().size() > kMaxCategoryNameBytes) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  QVRef<QVNDPresetCategory> kept(category->copy());
  {
    // Its depth once kept (its own level, those above it, the deepest below it); a parent at or
    // below itself would make a loop.
    QMutexLocker hold(&fLock);
    int above = 0;
    QString at = kept->parentUuid();
    // Counts the ancestors by uuid alone, whatever their usage. The bound on above ends the count
    // if kept parents already form a loop.
    while (!at.isEmpty() && above <= kMaxCategoryDepth) {
      if (at == kept->uuid()) return kQVResultBadParam;
      ++above;
      QString next;
      for (const QVRef<QVNDPresetCategory>& existing : fCategories)
        if (existing->uuid() == at) next = existing->parentUuid();
      at = next;
    }
    // Gives the number of levels under the category, 0 when nothing lies in it; the depth test
    // also ends the descent on a loop.
    std::function<int(const QString&, int)> below = [&](const QString& uuid, int depth) {
      int deepest = depth;
      if (depth > kMaxCategoryDepth) return deepest;
      for (const QVRef<QVNDPresetCategory>& existing : fCategories)
        if (existing->parentUuid() == uuid && existing->uuid() != uuid)
          deepest = std::max(deepest, below(existing->uuid(), depth + 1));
      return deepest;
    };
    // With two ancestors and one level of children the sum is 2 + 1 + 1 = 4, so a category that is
    // moved counts all it brings along.
    if (above + 1 + below(kept->uuid(), 0) > kMaxCategoryDepth) {
      QV_LOG_EVENT(kQVResultBadParam);
      return kQVResultBadParam;
    }
  }
  const std::shared_ptr<QVNDSettingsStore> held = store();
  if (!held) return 1003;
  // The store is written before the list, so a failed write leaves the category in memory as it
  // was and posts nothing.
  if (const int err = held->writeCategory(*kept.get())) return err;
  {
    QMutexLocker hold(&fLock);
    bool replaced = false;
    for (QVRef<QVNDPresetCategory>& existing : fCategories)
      if (existing->usage() == kept->usage() && existing->uuid() == kept->uuid()) {
        existing = kept;
        replaced = true;
        break;
      }
    if (!replaced) fCategories.append(kept);
  }
  postMessage(kMsgCategorySaved, QString(), kept->uuid(), context);
  return 0;
}

int QVNDService::deleteCategory(const QString& uuid, const QString& context) {
  if (uuid.isEmpty()) return kQVResultBadParam;
  QList<QVNDPresetCategory*> tree;
  // Everything below the category goes with it. The copies serve only to collect the uuids and are
  // released in the loop that reads them.
  categoryTreeCopy(uuid, tree);
  if (tree.isEmpty()) return kQVResultMissingEntry;
  QStringList uuids;
  for (QVNDPresetCategory* category : tree) {
    uuids << category->uuid();
    category->Release();
  }
  const std::shared_ptr<QVNDSettingsStore> held = store();
  if (!held) return 1003;
  int presets = 0;
  if (const int err = held->removeCategories(uuids, &presets)) return err;
  {
    QMutexLocker hold(&fLock);
    fCategories.removeIf([&](const QVRef<QVNDPresetCategory>& c) { return uuids.contains(c->uuid()); });
  }
  for (const QString& gone : uuids) postMessage(kMsgCategoryDeleted, QString(), gone, context);
  return 0;
}

int QVNDService::loadCategories() {
  const std::shared_ptr<QVNDSettingsStore> held = store();
  if (!held) return 1003;
  QList<QVRef<QVNDPresetCategory>> stored;
  if (const int err = held->readCategories(&stored)) return err;
  QMutexLocker hold(&fLock);
  for (const QVRef<QVNDPresetCategory>& category : stored) {
    bool replaced = false;
    // A stored category takes the place of one in memory with the same usage and uuid, so loading
    // twice adds no duplicates; those held only in memory stay.
    for (QVRef<QVNDPresetCategory>& existing : fCategories)
      if (existing->usage() == category->usage() && existing->uuid() == category->uuid()) {
        existing = category;
        replaced = true;
      }
    if (!replaced) fCategories.append(category);
  }
  return 0;
}

int QVNDService::presetsByCategoryCopy(QVNDPresetCategory* category, bool visibleOnly,
                                       QList<QVNDPresetWrapper*>& outPresets) {
  outPresets.clear();
  if (!category || category->uuid().isEmpty()) return kQVResultBadParam;
  const std::shared_ptr<QVNDSettingsStore> held = store();
  if (!held) return 1003;
  QList<QVNDSettingsStore::Row> rows;
  QStringList guids;
  if (const int err = held->findAll(category->usage(), &rows, &guids)) return err;
  for (int i = 0; i < rows.size(); ++i)
    if (rows[i].key == category->uuid()) outPresets.append(NDStyleRecord(rows[i], guids[i]));
  QMutexLocker hold(&fLock);
  // visibleOnly narrows the factory presets alone; stored ones are listed whatever it says.
  for (const QVRef<QVNDPresetWrapper>& preset : fFactoryPresets)
    if (preset->usage() == category->usage() && preset->categories().contains(category->uuid()) &&
        (!visibleOnly || preset->visibleToUser()))
      outPresets.append(preset->shallowCopy());
  return 0;
}

int QVNDService::categoryMembersCopy(const QString& uuid, QList<QVNDPresetWrapper*>& outPresets) {
  outPresets.clear();
  if (uuid.isEmpty()) return kQVResultBadParam;
  QVNDPresetCategory* found = nullptr;
  for (const int usage : {QVNDPresetCategory::kUsagePreset, QVNDPresetWrapper::kUsageFilterPreset})
    if (!found) getCategoryCopy(usage, uuid, QString(), found);
  QVRef<QVNDPresetCategory> category(found);
  if (!category) return kQVResultMissingEntry;
  // A preset keeps its usage when it is moved into a category of the other kind.
  for (const int usage : {QVNDPresetCategory::kUsagePreset, QVNDPresetWrapper::kUsageFilterPreset}) {
    // presetsByCategoryCopy takes its usage from the category it is given, so a copy gets each
    // usage in turn and the kept category stays untouched.
    QVRef<QVNDPresetCategory> asUsage(category->copy());
    asUsage->setUsage(usage);
    QList<QVNDPresetWrapper*> some;
    if (const int err = presetsByCategoryCopy(asUsage.get(), false, some)) {
      // What an earlier usage brought must be released here, because an error hands the caller an
      // empty list.
      for (QVNDPresetWrapper* preset : std::as_const(outPresets)) preset->Release();
      outPresets.clear();
      return err;
    }
    outPresets.append(some);
  }
  // The comparison goes by character code, so "Zebra" comes before "apple". Equal names keep the
  // order they were gathered in: usage by usage, stored before factory.
  std::stable_sort(outPresets.begin(), outPresets.end(),
                   [](const QVNDPresetWrapper* a, const QVNDPresetWrapper* b) { return a->name() < b->name(); });
  return 0;
}

int QVNDService::savePreset(QVNDPresetWrapper* preset, bool notify, const QString& context) {
  if (!preset || preset->uuid().isEmpty() || preset->data().isEmpty() || preset->categories().isEmpty() ||
      preset->categories().first().isEmpty())
    return kQVResultBadParam;
  // The flag stops a factory copy; the uuid test below stops a preset that carries a factory
  // preset's uuid without the flag.
  if (preset->factory()) return kQVResultInvalidRequest;
  if (QVNDPresetWrapper* factory = factoryPresetCopy(preset->uuid())) {
    factory->Release();
    return kQVResultInvalidRequest;
  }
  const std::shared_ptr<QVNDSettingsStore> held = store();
  if (!held) return 1003;
  QVNDSettingsStore::Row row;
  row.data = preset->data();
  row.usage = preset->usage();
  row.uuid = preset->uuid();
  row.name = preset->name();
  row.pluginIDs = preset->pluginIDs();
  // One record per style, in its one category: an earlier one under another category goes.
  if (const int err = held->writePreset(row.uuid, preset->categories().first(), row)) return err;
  if (notify) postMessage(kMsgPresetSaved, QString(), row.uuid, context);
  return 0;
}

int QVNDService::renamePreset(const QString& presetID, const QString& name) {
  const QString trimmed = name.trimmed();
  if (trimmed.isEmpty()) return kQVResultBadParam;
  if (QVNDPresetWrapper* factory = factoryPresetCopy(presetID)) {
    factory->Release();
    return kQVResultInvalidRequest;
  }
  const std::shared_ptr<QVNDSettingsStore> held = store();
  if (!held) return 1003;
  // Rewritten where it is stored, under its own photo identifier and key.
  QVNDSettingsStore::Row row;
  QString guid;
  bool found = false;
  if (const int err = held->findByUuid(presetID, QVNDPresetWrapper::kUsageFilterPreset, &row, &guid, &found))
    return err;
  if (!found) return 1016;
  // The row was read whole and only its name changes, so data, usage and plugin identifiers
  // survive the rewrite. A name given as "  Warm " is stored as "Warm".
  row.name = trimmed;
  return held->write(guid, row.key, row);
}

int QVNDService::addFactoryPreset(QVNDPresetWrapper* preset) {
  if (!preset || preset->uuid().isEmpty() || preset->categories().isEmpty()) return kQVResultBadParam;
  // The mark is set on a copy, so the caller's own preset does not become a factory one.
  QVRef<QVNDPresetWrapper> kept(preset->shallowCopy());
  kept->setFactory(true);
  QMutexLocker hold(&fLock);
  for (QVRef<QVNDPresetWrapper>& existing : fFactoryPresets)
    if (existing->uuid() == kept->uuid()) {
      existing = kept;
      return 0;
    }
  fFactoryPresets.append(kept);
  return 0;
}

int QVNDService::getCategoryByNameCopy(const QString& parentName, const QString& name, int usage,
                                       QVNDPresetCategory*& outCategory) {
  outCategory = nullptr;
  QMutexLocker hold(&fLock);
  for (const QVRef<QVNDPresetCategory>& category : fCategories) {
    // A category without a parent is never a match, so top-level ones cannot be found this way.
    // The usage is asked of the category only, not of its parent.
    if (category->usage() != usage || category->name() != name || category->parentUuid().isEmpty()) continue;
    for (const QVRef<QVNDPresetCategory>& parent : fCategories)
      if (parent->uuid() == category->parentUuid() && parent->name() == parentName) {
        outCategory = category->copy();
        return 0;
      }
  }
  return 1016;
}

int QVNDService::categoryTreeCopy(const QString& uuid, QList<QVNDPresetCategory*>& outCategories) {
  outCategories.clear();
  QMutexLocker hold(&fLock);
  // Depth first: each category, then what lies in it, in the order they were kept. A category
  // is taken once, so a loop of parents cannot go round for ever.
  QStringList seen;
  // If A holds B and C, and B holds D, the order is A, B, D, C. The walk reads fCategories at each
  // level, so fLock must stay held until it ends.
  std::function<void(const QString&)> walk = [&](const QString& at) {
    for (const QVRef<QVNDPresetCategory>& category : fCategories) {
      if (category->parentUuid() != at || seen.contains(category->uuid())) continue;
      seen << category->uuid();
      outCategories.append(category->copy());
      walk(category->uuid());
    }
  };
  // An unknown uuid gives an empty list and still 0; deleteCategory relies on that to report a
  // missing entry.
  for (const QVRef<QVNDPresetCategory>& category : fCategories)
    if (category->uuid() == uuid) {
      seen << uuid;
      outCategories.append(category->copy());
      walk(uuid);
      break;
    }
  return 0;
}

int QVNDService::childCategoriesCopy(const QString& parentUuid, int usage, QList<QVNDPresetCategory*>& outCategories) {
  outCategories.clear();
  QMutexLocker hold(&fLock);
  // An empty parentUuid lists the top-level categories. The last test keeps out a category that
  // names itself as its parent.
  for (const QVRef<QVNDPresetCategory>& category : fCategories)
    if (category->usage() == usage && category->parentUuid() == parentUuid && category->uuid() != parentUuid)
      outCategories.append(category->copy());
  return 0;
}

// Writes the bytes of data() alone; the category plays no part in the file.
int QVNDService::writePreset(QVNDPresetWrapper* preset, const QString& path, QVNDPresetCategory*) {
  if (!preset || preset->data().isEmpty() || path.isEmpty()) return kQVResultBadParam;
  QSaveFile file(path);
  // QSaveFile writes to a temporary file and renames it on commit, so a failure before that leaves
  // a file already at path as it was. Owner-only permissions are set before the first byte goes
  // in, and a short write counts as a failure.
  if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      file.write(preset->data()) != preset->data().size() || !file.commit())
    return 1003;
  return 0;
}
