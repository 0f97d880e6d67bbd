// The photos one Set Location From GPS Coordinates job works through, shared by the map view's
// controller and the job: handed out one at a time under a lock, counted as they go.
#pragma once

#include <QList>
#include <QMutex>

#include <cstdint>

#include "CBaseCore.h"
#include "QVExploreKey.h"

class BRMapViewSetLocationJobParams : public CBaseCore {
 public:
  explicit BRMapViewSetLocationJobParams(const QList<QVExploreKey>& keys) : fKeys(keys) {}

  // The next photo (counted as processed from now on), or an invalid key once all were given.
  QVExploreKey getNextKeyToProcess();
  int32_t getNumKeysProcessed() const;
  int32_t keyCount() const { return int32_t(fKeys.size()); }

 private:
  mutable QMutex fLock;
  int32_t fCurrentIndex = -1;    // guarded by fLock
  int32_t fProcessedCount = 0;   // guarded by fLock
  const QList<QVExploreKey> fKeys;
};
