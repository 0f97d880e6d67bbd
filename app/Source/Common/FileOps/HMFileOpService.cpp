// The file-operation service's delegates, kept in order of addition and sorted
// by their order when asked.
#include "HMFileOpService.h"

#include <QMutex>
#include <QMutexLocker>

#include <algorithm>

namespace {

// Registered delegates live in one process-wide list behind this lock, not in the service object,
// and announced works from the sorted copy that delegates() returns.
QMutex gPendingFileOpLock;
QList<HMFileOpServiceDelegate*> gPendingFileOpDelegates;

}  // namespace

HMFileOpService* HMFileOpService::sharedInstance() {
  static HMFileOpService service;
  return &service;
}

void HMFileOpService::addDelegate(HMFileOpServiceDelegate* delegate) {
  QMutexLocker lock(&gPendingFileOpLock);
  if (delegate && !gPendingFileOpDelegates.contains(delegate)) gPendingFileOpDelegates.append(delegate);
}

void HMFileOpService::removeDelegate(HMFileOpServiceDelegate* delegate) {
  QMutexLocker lock(&gPendingFileOpLock);
  // An operation already running keeps its own copy of the list, so a delegate removed midway is
  // still called and must outlive that operation.
  gPendingFileOpDelegates.removeAll(delegate);
}

int HMFileOpService::delegateCount() const {
  QMutexLocker lock(&gPendingFileOpLock);
  return int(gPendingFileOpDelegates.size());
}

QList<HMFileOpServiceDelegate*> HMFileOpService::delegates() const {
  QList<HMFileOpServiceDelegate*> sorted;
  {
    // The lock covers only the copy: order() is virtual and may call back into the service, which
    // would deadlock on this non-recursive mutex.
    QMutexLocker lock(&gPendingFileOpLock);
    sorted = gPendingFileOpDelegates;
  }
  // Stability keeps ties as added: A, B, C with orders 1, 0, 1 give B, A, C.
  std::stable_sort(
      sorted.begin(), sorted.end(),
      [](const HMFileOpServiceDelegate* a, const HMFileOpServiceDelegate* b) { return a->order() < b->order(); });
  return sorted;
}
