// The preset service's style categories and styles: categories and the program's styles in
// memory, the user's styles as records of the settings database under their category's uuid; the
// category tree and a preset written as a file.
#include <QFileDevice>
#include <QMutexLocker>
#include <QSaveFile>

#include <functional>

#include "QVCoreTypes.h"
#include "QVLog.h"
#include "QVNDService.h"
#include "QVNDSettingsStore.h"

namespace {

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

QVNDPresetWrapper* QVNDService::factoryPresetCopy(const QString& uuid) const {
  QMutexLocker hold(&fLock);
  for (const QVRef<QVNDPresetWrapper>& preset : fFactoryPresets)
    if (preset->uuid() == uuid) return preset->shallowCopy();
  return nullptr;
}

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

int QVNDService::saveCategory(QVNDPresetCategory* category, const QString&) {
  if (!category || category->uuid().isEmpty()) return kQVResultBadParam;
  QVRef<QVNDPresetCategory> kept(category->copy());
  QMutexLocker hold(&fLock);
  for (QVRef<QVNDPresetCategory>& existing : fCategories)
    if (existing->usage() == kept->usage() && existing->uuid() == kept->uuid()) {
      existing = kept;
      return 0;
    }
  fCategories.append(kept);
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
  for (const QVRef<QVNDPresetWrapper>& preset : fFactoryPresets)
    if (preset->usage() == category->usage() && preset->categories().contains(category->uuid()) &&
        (!visibleOnly || preset->visibleToUser()))
      outPresets.append(preset->shallowCopy());
  return 0;
}

int QVNDService::savePreset(QVNDPresetWrapper* preset, bool, const QString&) {
  if (!preset || preset->uuid().isEmpty() || preset->data().isEmpty() || preset->categories().isEmpty() ||
      preset->categories().first().isEmpty())
    return kQVResultBadParam;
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
  // One record per style: an earlier one under another category goes.
  int removed = 0;
  if (const int err = held->removeByUuid(row.uuid, row.usage, &removed)) return err;
  return held->write(row.uuid, preset->categories().first(), row);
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
  row.name = trimmed;
  return held->write(guid, row.key, row);
}

int QVNDService::addFactoryPreset(QVNDPresetWrapper* preset) {
  if (!preset || preset->uuid().isEmpty() || preset->categories().isEmpty()) return kQVResultBadParam;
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
  std::function<void(const QString&)> walk = [&](const QString& at) {
    for (const QVRef<QVNDPresetCategory>& category : fCategories) {
      if (category->parentUuid() != at || seen.contains(category->uuid())) continue;
      seen << category->uuid();
      outCategories.append(category->copy());
      walk(category->uuid());
    }
  };
  for (const QVRef<QVNDPresetCategory>& category : fCategories)
    if (category->uuid() == uuid) {
      seen << uuid;
      outCategories.append(category->copy());
      walk(uuid);
      break;
    }
  return 0;
}

int QVNDService::writePreset(QVNDPresetWrapper* preset, const QString& path, QVNDPresetCategory*) {
  if (!preset || preset->data().isEmpty() || path.isEmpty()) return kQVResultBadParam;
  QSaveFile file(path);
  if (!file.open(QIODevice::WriteOnly) || !file.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner) ||
      file.write(preset->data()) != preset->data().size() || !file.commit())
    return 1003;
  return 0;
}
