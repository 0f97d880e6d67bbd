// The settings-kinds table: both maps under one lock.
#include "HMPhotoSettingsLookup.h"

#include "HMLayersLog.h"
#include "QVNDPresetWrapper.h"
#include "QVNDService.h"

// Keeps two maps in step under fLock: fSettings holds the bits by key, and fOrder holds each
// listed key once under a rising id, so its last entry is the key written most recently. The
// public methods take the lock and then call the private helpers, which expect it to be held. The
// mutex is not recursive, so a helper that called a public method would deadlock.
quint64 HMPhotoSettingsLookup::mNextId = 0;

HMPhotoSettingsLookup* HMPhotoSettingsLookup::sharedInstance() {
  // A function-local static: made once even when two threads ask first at the same moment.
  static HMPhotoSettingsLookup* sLookup = new HMPhotoSettingsLookup();
  return sLookup;
}

bool HMPhotoSettingsLookup::addPhotoSettings(const QVExploreKey& key, QVNDPresetWrapper* settings) {
  if (!key.isValid() || !settings) {
    HM_LAYERS_FAIL(1005, "HMPhotoSettingsLookup::addPhotoSettings() ");
    return false;
  }
  // The settings record is read before the lock is taken.
  const QByteArray data = settings->data();
  QMutexLocker locker(&fLock);
  const uint32_t bits = QVNDService::stackSettingsToBitfield(data);
  // Settings without bits take the clear path: a listed key drops to 0 and gives true, an unlisted
  // one is not added and gives false.
  return bits != 0 ? _addPhotoSettings(key, bits) : _clearPhotoSettings(key);
}

bool HMPhotoSettingsLookup::_addPhotoSettings(const QVExploreKey& key, uint32_t bits) {
  if (bits == 0) return false;
  if (replacePhotoSettings(key, bits)) return true;
  fSettings.insert(key, SettingsInfo{bits});
  fOrder.insert(++mNextId, key);
  return true;
}

// Moves the key to the end of fOrder. With A under 1 and B under 2, a new write of A leaves B
// under 2 and A under 3.
bool HMPhotoSettingsLookup::replacePhotoSettings(const QVExploreKey& key, uint32_t bits) {
  auto entry = fSettings.find(key);
  if (entry == fSettings.end()) return false;
  for (auto it = fOrder.begin(); it != fOrder.end(); ++it) {
    if (it.value() == key) {
      fOrder.erase(it);
      break;
    }
  }
  entry->bits = bits;
  fOrder.insert(++mNextId, key);
  return true;
}

bool HMPhotoSettingsLookup::_clearPhotoSettings(const QVExploreKey& key) {
  if (!key.isValid() || !fSettings.contains(key)) return false;
  return replacePhotoSettings(key, 0);
}

bool HMPhotoSettingsLookup::clearPhotoSettings(const QVExploreKey& key) {
  QMutexLocker locker(&fLock);
  return _clearPhotoSettings(key);
}

uint32_t HMPhotoSettingsLookup::lookupPhotoSettings(const QVExploreKey& key) {
  QMutexLocker locker(&fLock);
  auto entry = fSettings.constFind(key);
  return entry == fSettings.constEnd() ? 0 : entry->bits;
}

void HMPhotoSettingsLookup::rekey(const QList<QVExploreKey>& oldKeys, const QList<QVExploreKey>& newKeys) {
  QMutexLocker locker(&fLock);
  if (oldKeys.size() != newKeys.size()) {
    HM_LAYERS_FAIL(1005, "HMPhotoSettingsLookup::rekey() ");
    return;
  }
  for (qsizetype i = 0; i < oldKeys.size(); ++i) {
    auto entry = fSettings.constFind(oldKeys.at(i));
    if (entry == fSettings.constEnd()) continue;
    // Copied out first, because clearing the old key zeroes this same entry.
    const uint32_t bits = entry->bits;
    _clearPhotoSettings(oldKeys.at(i));
    _addPhotoSettings(newKeys.at(i), bits);
  }
}

void HMPhotoSettingsLookup::clear() {
  QMutexLocker locker(&fLock);
  fSettings.clear();
  fOrder.clear();
}

int HMPhotoSettingsLookup::orderCountForTesting() {
  QMutexLocker locker(&fLock);
  return int(fOrder.size());
}
