// The photos one Set Location From GPS Coordinates job works through, shared by the map view's
// controller and the job: handed out one at a time under a lock, counted as they go.
#include "BRMapViewSetLocationJobParams.h"

#include <QMutexLocker>

QVExploreKey BRMapViewSetLocationJobParams::getNextKeyToProcess() {
  QMutexLocker hold(&fLock);
  if (fCurrentIndex + 1 >= int32_t(fKeys.size())) return QVExploreKey();
  ++fProcessedCount;
  return fKeys.at(++fCurrentIndex);
}

int32_t BRMapViewSetLocationJobParams::getNumKeysProcessed() const {
  QMutexLocker hold(&fLock);
  return fProcessedCount;
}
