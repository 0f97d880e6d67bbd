// The photo resize settings store: entries under their lock, written through to the photos'
// stored records with the settings service's change messages sent outside the lock.
#include "GDPhotoSettingsCache.h"

#include <QMutexLocker>

#include "HMConstants.h"
#include "QVExploreKey.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"
#include "QVQtCF.h"

// Keeps reference-counted settings records by photo id in one table, in front of the records the
// settings service stores. A write changes the table under fLock, then passes the change to the
// service with the lock released. A read tries the table first and fills it from the service on a
// miss. The overloads taking CFDataRef or a catalogue key convert their arguments and end in the
// versions that work on records.
const QString GDPhotoSettingsCache::kContext = QStringLiteral("GDPhotoSettingsCache");

GDPhotoSettingsCache* GDPhotoSettingsCache::sharedInstance() {
  static GDPhotoSettingsCache instance;
  return &instance;
}

GDPhotoSettingsCache::~GDPhotoSettingsCache() {
  for (QVNDPresetWrapper* preset : fEntries) preset->Release();
  if (fPrevious) fPrevious->Release();
}

int GDPhotoSettingsCache::createPresetWrapper(CFDataRef data, QVNDPresetWrapper*& outPreset) {
  outPreset = nullptr;
  if (!data) return 0;
  auto* preset = new QVNDPresetWrapper(QVQtCF::toByteArray(data), QString());
  preset->setUsage(QVNDPresetWrapper::kUsagePhotoSettings);
  preset->setPluginIDs({HMConstants::kQVKTZPluginIDResize});
  outPreset = preset;
  return 0;
}

// Takes no lock itself: fLock is not recursive and the callers already hold it. The new record is
// retained before the old one is released, so passing the current record again cannot free it.
void GDPhotoSettingsCache::setPreviousPhotoSettings(QVNDPresetWrapper* preset) {
  if (preset) preset->AddRef();
  if (fPrevious) fPrevious->Release();
  fPrevious = preset;
}

int GDPhotoSettingsCache::setSettingForPhoto(const QString& id, QVNDPresetWrapper* preset, bool alsoPrevious) {
  if (id.isEmpty()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  {
    QMutexLocker hold(&fLock);
    // Retained before the old entry is released, as both may be the same record.
    if (preset) preset->AddRef();
    if (QVNDPresetWrapper* old = fEntries.take(id)) old->Release();
    // A record with empty data is still entered, although its stored record is removed below.
    // Lookups then stop at this entry and give null without asking the service.
    if (preset) fEntries.insert(id, preset);
    if (alsoPrevious && preset && !preset->data().isEmpty()) setPreviousPhotoSettings(preset);
  }
  // Written through, outside the lock: the service tells its listeners (the grids, the
  // filmstrips), which may read the store again.
  QVRef<QVNDService> service(QVNDService::sharedInstanceAddRef());
  if (!service) return 0;
  const int err =
      preset && !preset->data().isEmpty()
          ? service->setSettingForPhoto(id, HMConstants::kQVKTZPluginIDResize, preset, true, false, kContext)
          : service->removeSettingForPhoto(id, HMConstants::kQVKTZPluginIDResize, kContext);
  // 1007 is returned like other codes but not logged.
  if (err && err != 1007) QV_LOG_EVENT(err);
  return err;
}

int GDPhotoSettingsCache::setSettingForPhoto(const QString& id, CFDataRef data, bool alsoPrevious) {
  QVNDPresetWrapper* preset = nullptr;
  createPresetWrapper(data, preset);
  const int err = setSettingForPhoto(id, preset, alsoPrevious);
  // Drops only the reference made here; the table holds its own.
  if (preset) preset->Release();
  return err;
}

int GDPhotoSettingsCache::setSettingForPhoto(const QVExploreKey& key, CFDataRef data, bool alsoPrevious) {
  QString id;
  if (int err = QVExploreService::sharedInstance()->guidForKey(key, &id)) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  return setSettingForPhoto(id, data, alsoPrevious);
}

int GDPhotoSettingsCache::settingForPhotoCopy(const QString& id, QVNDPresetWrapper*& outPreset) {
  outPreset = nullptr;
  {
    QMutexLocker hold(&fLock);
    QVNDPresetWrapper* found = fEntries.value(id, nullptr);
    // An entry settles the lookup even when its data is empty; only a missing one leads to the
    // service.
    if (found) {
      if (!found->data().isEmpty()) {
        found->AddRef();
        outPreset = found;
      }
      return 0;
    }
  }
  // Not given in this run: the photo's stored record, kept from now on.
  QVRef<QVNDService> service(QVNDService::sharedInstanceAddRef());
  if (!service || id.isEmpty()) return 0;
  QVNDPresetWrapper* stored = nullptr;
  if (service->getSettingForPhotoCopy(id, HMConstants::kQVKTZPluginIDResize, false, stored) != 0 || !stored) return 0;
  if (stored->data().isEmpty()) {
    stored->Release();
    return 0;
  }
  // The lock was free during the service call, so the table has to be looked at again before
  // inserting.
  QMutexLocker hold(&fLock);
  if (QVNDPresetWrapper* raced = fEntries.value(id, nullptr)) {
    // Another thread stored settings meanwhile: theirs are the newer.
    stored->Release();
    if (raced->data().isEmpty()) return 0;
    raced->AddRef();
    outPreset = raced;
    return 0;
  }
  // Two references are needed from here: the one the service gave goes to the caller, this one to
  // the table.
  stored->AddRef();
  fEntries.insert(id, stored);
  outPreset = stored;
  return 0;
}

int GDPhotoSettingsCache::settingForPhotoCopy(const QString& id, CFDataRef& outData) {
  outData = nullptr;
  QVNDPresetWrapper* preset = nullptr;
  settingForPhotoCopy(id, preset);
  if (!preset) return 0;
  outData = QVQtCF::createData(preset->data());
  preset->Release();
  return 0;
}

bool GDPhotoSettingsCache::hasPreviousPhotoSettings() const {
  QMutexLocker hold(&fLock);
  return fPrevious && !fPrevious->data().isEmpty();
}

bool GDPhotoSettingsCache::previousPhotoSettingsCopy(CFDataRef& outData) const {
  QMutexLocker hold(&fLock);
  // The data is made under the lock, as another thread could otherwise replace and release
  // fPrevious meanwhile.
  outData = fPrevious && !fPrevious->data().isEmpty() ? QVQtCF::createData(fPrevious->data()) : nullptr;
  return outData != nullptr;
}

// Records handed out earlier stay valid through their callers' own references. The next lookup of
// a photo goes to the service again.
void GDPhotoSettingsCache::clear() {
  QMutexLocker hold(&fLock);
  for (QVNDPresetWrapper* preset : fEntries) preset->Release();
  fEntries.clear();
  setPreviousPhotoSettings(nullptr);
}

// Entries with empty data count too.
int GDPhotoSettingsCache::count() const {
  QMutexLocker hold(&fLock);
  return int(fEntries.size());
}
