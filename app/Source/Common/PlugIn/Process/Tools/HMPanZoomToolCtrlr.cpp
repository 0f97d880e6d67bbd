// The pan-and-zoom placeholder: zoom calls passed to the view controller, a click zooms to 100 %
// at the point, a drag beyond a few points pans.
#include "HMPanZoomToolCtrlr.h"

#include <QMouseEvent>

namespace {
// How far the pointer moves before a press becomes a drag (view points).
constexpr qreal kDragStart = 3.0;
}  // namespace

HMPanZoomToolCtrlr::HMPanZoomToolCtrlr(QObject* parent) : QObject(parent) {}

HMPanZoomToolCtrlr::~HMPanZoomToolCtrlr() { setViewController(nullptr); }

void HMPanZoomToolCtrlr::setViewController(QVCoreViewController* controller) {
  if (fWatched) fWatched->removeEventFilter(this);
  fWatched = nullptr;
  fController = controller;
  fPressed = fDragging = false;
  if (controller && controller->view()) {
    fWatched = controller->view();
    fWatched->installEventFilter(this);
  }
}

void HMPanZoomToolCtrlr::zoomed() {
  if (fController) emit didZoomToMagSignal(fController->magnification());
}

void HMPanZoomToolCtrlr::ZoomIn() {
  if (!fController) return;
  fController->zoomIn(false);
  zoomed();
}

void HMPanZoomToolCtrlr::ZoomOut() {
  if (!fController) return;
  fController->zoomOut(false);
  zoomed();
}

void HMPanZoomToolCtrlr::ZoomToMag(float magnification) {
  if (!fController) return;
  fController->zoomToMag(magnification, false);
  zoomed();
}

bool HMPanZoomToolCtrlr::eventFilter(QObject* watched, QEvent* event) {
  if (watched != fWatched || !fEnabled || !fController) return false;
  switch (event->type()) {
    case QEvent::MouseButtonPress: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (mouse->button() != Qt::LeftButton) return false;
      fPressed = true;
      fDragging = false;
      fPressAt = fLastAt = mouse->position();
      return false;
    }
    case QEvent::MouseMove: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!fPressed) return false;
      const QPointF at = mouse->position();
      if (!fDragging && (at - fPressAt).manhattanLength() > kDragStart) {
        fDragging = true;
        fController->panStarted();
        fLastAt = fPressAt;
      }
      if (fDragging) {
        fController->panBy(at.x() - fLastAt.x(), at.y() - fLastAt.y());
        fLastAt = at;
      }
      return false;
    }
    case QEvent::MouseButtonRelease: {
      auto* mouse = static_cast<QMouseEvent*>(event);
      if (!fPressed || mouse->button() != Qt::LeftButton) return false;
      fPressed = false;
      if (fDragging) {
        fDragging = false;
        fController->panFinished();
      } else {
        // A click: 100 % with the photo's point under the pointer kept there.
        fController->smoothZoomToMagPoint(1.0f, mouse->position());
        zoomed();
      }
      return false;
    }
    default:
      return false;
  }
}
