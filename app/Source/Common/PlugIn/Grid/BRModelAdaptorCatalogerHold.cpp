// The model adaptor's hold of the cataloguer: paused after a listing's exploration until the
// grid's first screen is shown or the hold's time is up.
#include <QMetaObject>
#include <QTimer>

#include "BRModelAdaptor.h"
#include "QVExploreService.h"

void BRModelAdaptor::holdCataloger() {
  // The cataloguer is paused already (the exploration paused it); it stays so.
  mCatalogerHeld.store(true);
  const quint64 hold = ++mCatalogerHolds;
  // The exploration may run on a command's thread: the timer starts on the adaptor's.
  QMetaObject::invokeMethod(this, "startCatalogerHoldTimer", Qt::QueuedConnection, Q_ARG(qulonglong, hold));
}

void BRModelAdaptor::startCatalogerHoldTimer(qulonglong hold) {
  QTimer::singleShot(kCatalogerHoldMs, Qt::PreciseTimer, this, [this, hold] {
    if (mCatalogerHolds.load() == hold) releaseCataloger();
  });
}

void BRModelAdaptor::releaseCataloger() {
  if (mCatalogerHeld.exchange(false) && mExploreSvc) mExploreSvc->resumeCataloger();
}
