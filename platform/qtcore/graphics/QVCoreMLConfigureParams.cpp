// The default accelerator, under a lock.
#include "QVCoreMLConfigureParams.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex& acceleratorLock() {
  static QMutex lock;
  return lock;
}

// The static is built on the first call, so code running during another file's static
// initialisation still finds a constructed value.
QVCoreGraphicsDeviceID& acceleratorValue() {
  static QVCoreGraphicsDeviceID device;
  return device;
}

}  // namespace

QVCoreGraphicsDeviceID QVCoreMLConfigureParams::defaultAccelerator() {
  QMutexLocker lock(&acceleratorLock());
  // The result is copied out before the lock is released.
  return acceleratorValue();
}

void QVCoreMLConfigureParams::setDefaultAccelerator(const QVCoreGraphicsDeviceID& device) {
  QMutexLocker lock(&acceleratorLock());
  acceleratorValue() = device;
}
