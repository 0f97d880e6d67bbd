// Stand-ins of the later objects of the settings-and-presets start-up.
#include "PendingPresetStubs.h"

#include <QMutex>
#include <QMutexLocker>

#include "QVCoreTypes.h"

namespace {

// Records the folders given to convert() in one list shared by all converters and guarded by a
// mutex, and answers that conversion is not supported. The testing functions copy or empty that
// list.
QMutex gPendingPresetLock;
QStringList gPendingConvertedFolders;  // guarded by gPendingPresetLock

}  // namespace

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
