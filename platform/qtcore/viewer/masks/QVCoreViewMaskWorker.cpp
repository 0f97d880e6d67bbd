// The view's mask worker: the newest picture asked wins, the last mask made is kept.
#include "masks/QVCoreViewMaskWorker.h"

#include <QMetaObject>
#include <QObject>

#include "masks/QVCoreFilterClippingMask.h"
#include "masks/QVCoreFilterFocusPeaking.h"

QVCoreViewMaskWorker::QVCoreViewMaskWorker(QObject* view) : fView(view) {
  fThread = std::thread([this] { run(); });
}

QVCoreViewMaskWorker::~QVCoreViewMaskWorker() {
  {
    std::lock_guard<std::mutex> lock(fLock);
    fStop = true;
  }
  fWake.notify_all();
  fThread.join();
}

QImage QVCoreViewMaskWorker::maskFor(const QImage& picture, Kind kind) {
  if (picture.isNull() || kind == Kind::kNone) return QImage();
  const qint64 key = picture.cacheKey();
  std::lock_guard<std::mutex> lock(fLock);
  if (fDoneKey == key && fDoneKind == kind && !fDone.isNull()) return fDone;
  if (fRunning && fRunningKey == key && fRunningKind == kind) {
    // The newest picture asked is the one being made: it is not made twice, and nothing older waits.
    fWaiting = QImage();
    fHasWork = false;
    return QImage();
  }
  if (!(fHasWork && fWaitingKey == key && fWaitingKind == kind)) {
    fWaiting = picture;
    fWaitingKind = kind;
    fWaitingKey = key;
    fHasWork = true;
    fWake.notify_one();
  }
  return QImage();
}

int QVCoreViewMaskWorker::computed() const {
  std::lock_guard<std::mutex> lock(fLock);
  return fComputed;
}

void QVCoreViewMaskWorker::run() {
  std::unique_lock<std::mutex> lock(fLock);
  for (;;) {
    fWake.wait(lock, [this] { return fStop || fHasWork; });
    if (fStop) return;
    const QImage picture = fWaiting;
    const Kind kind = fWaitingKind;
    const qint64 key = fWaitingKey;
    fWaiting = QImage();
    fHasWork = false;
    fRunning = true;
    fRunningKind = kind;
    fRunningKey = key;
    lock.unlock();
    QImage mask = kind == Kind::kClipping ? QVCoreFilterClippingMask::compute(picture)
                                          : QVCoreFilterFocusPeaking::compute(picture);
    lock.lock();
    fRunning = false;
    if (fStop) return;
    ++fComputed;
    // A newer picture asked meanwhile still gets its own mask; this one is kept until then.
    fDone = std::move(mask);
    fDoneKind = kind;
    fDoneKey = key;
    QMetaObject::invokeMethod(fView, "maskReady", Qt::QueuedConnection);
  }
}
