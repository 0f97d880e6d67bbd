// The reprocess queue's stand-in: two guarded lists.
#include "BRComputeQueue.h"

#include <QMutexLocker>

// Each method holds the one mutex throughout, so checking for a duplicate and appending cannot be
// split by another thread.
void BRComputeQueue::add(const QString& guid) {
  QMutexLocker hold(&fLock);
  if (!guid.isEmpty() && !fPending.contains(guid)) fPending.append(guid);
}

void BRComputeQueue::skip(const QString& guid) {
  QMutexLocker hold(&fLock);
  if (!guid.isEmpty() && !fSkipped.contains(guid)) fSkipped.append(guid);
}

QStringList BRComputeQueue::pending() const {
  QMutexLocker hold(&fLock);
  // The returned list is made before the lock is released.
  return fPending;
}

QStringList BRComputeQueue::skipped() const {
  QMutexLocker hold(&fLock);
  return fSkipped;
}
