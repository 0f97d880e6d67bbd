// Stand-ins of the later objects of the settings-and-presets start-up.
#include "PendingPresetStubs.h"

#include <QMutex>
#include <QMutexLocker>

#include <atomic>

#include "QVCoreTypes.h"

namespace {

std::atomic<int> gPendingDefaultPresetUpdates{0};
QMutex gPendingPresetLock;
QStringList gPendingConvertedFolders;  // guarded by gPendingPresetLock

}  // namespace

int HMDefaultPresets::updateCount() { return gPendingDefaultPresetUpdates.load(); }

void HMDefaultPresets::update() { ++gPendingDefaultPresetUpdates; }

int QVPresetConverter::convert(const QString& folder) {
  QMutexLocker hold(&gPendingPresetLock);
  gPendingConvertedFolders.append(folder);
  return kQVResultUnsupported;
}

QStringList QVPresetConverter::convertedFoldersForTesting() {
  QMutexLocker hold(&gPendingPresetLock);
  return gPendingConvertedFolders;
}

void QVPresetConverter::clearForTesting() {
  QMutexLocker hold(&gPendingPresetLock);
  gPendingConvertedFolders.clear();
}
