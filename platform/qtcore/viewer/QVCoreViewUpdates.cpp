// The image view's paint requests, activation, sleep and marks: a request waits for the frame it
// asks for and ends once, completed after that frame is painted or dropped when superseded.
#include <QNativeGestureEvent>

#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewUpdateInfo.h"
#include "masks/QVCoreViewMaskWorker.h"
#include "render/QVCoreViewFrame.h"
#include "render/QVCoreViewFrameQueue.h"

int QVCoreView::pendingUpdateCount() const { return int(fUpdates.size()); }

int QVCoreView::maskComputeCount() const { return fMasks ? fMasks->computed() : 0; }

void QVCoreView::setAllowSleep(bool allow) {
  if (allow == fAllowSleep) return;
  fAllowSleep = allow;
  ++fAllowSleepChanges;
}

void QVCoreView::setActive(bool active) {
  if (active == fActive) return;
  fActive = active;
  if (!active) {
    dropUpdates();
    fFrame.reset();
    fAskedJob.reset();
    update();
    return;
  }
  scheduleRequest(true);
}

void QVCoreView::queueUpdate(QVCoreViewUpdateInfo* info) {
  if (!info) return;
  QVRef<QVCoreViewUpdateInfo> held = QVRef<QVCoreViewUpdateInfo>::Retain(info);
  if (!fActive) {
    info->drop();
    return;
  }
  // The newest request takes the place of those still waiting.
  std::vector<QVRef<QVCoreViewUpdateInfo>> superseded;
  superseded.swap(fUpdates);
  fUpdates.push_back(held);
  for (auto& old : superseded)
    if (old.get() != info) old->drop();
  // A change of the provider's pictures: the screen keeps the frame drawn until the new one
  // comes, which paints what it changes (a view that shows none paints now).
  const bool shown = fFrame && fFrame == fPaintedFrame;
  if (shown) fChangeNs = nowNs();
  scheduleRequest(info->renderAnew(), !shown);
}

void QVCoreView::dropUpdates() {
  std::vector<QVRef<QVCoreViewUpdateInfo>> waiting;
  waiting.swap(fUpdates);
  for (auto& info : waiting) info->drop();
}

bool QVCoreView::drawnIsCurrent() const {
  if (fRequestPosted || fAskedJob || fProviderBusy || fQueue->busy()) return false;
  return !fFrame || frameIsCurrent();
}

void QVCoreView::finishUpdates() {
  if (fUpdates.empty() || !drawnIsCurrent()) return;
  std::vector<QVRef<QVCoreViewUpdateInfo>> done;
  done.swap(fUpdates);
  for (auto& info : done) info->complete();
}

bool QVCoreView::event(QEvent* event) {
  if (event->type() == QEvent::NativeGesture) {
    auto* gesture = static_cast<QNativeGestureEvent*>(event);
    emit gestureEventSignal(gesture);
    switch (gesture->gestureType()) {
      case Qt::ZoomNativeGesture:
        emit pinchSignal(gesture->value(), gesture->position());
        break;
      case Qt::SwipeNativeGesture: {
        // The swipe's angle in degrees: 0 right, 90 up, 180 left, 270 down.
        const qreal angle = gesture->value();
        const int direction = angle > 45 && angle <= 135    ? 3
                              : angle > 135 && angle <= 225 ? 1
                              : angle > 225 && angle <= 315 ? 4
                                                            : 2;
        emit swipeSignal(direction);
        break;
      }
      default:
        break;
    }
    event->accept();
    return true;
  }
  return QWidget::event(event);
}
