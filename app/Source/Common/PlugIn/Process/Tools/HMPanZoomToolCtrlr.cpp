// The pan-and-zoom tool: its layer, clicks, drags, the space bar, zooms and cursor.
#include "HMPanZoomToolCtrlr.h"

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>

#include <cmath>

#include "HMSettings.h"
#include "HMToolZoomTrace.h"
#include "HMUtils.h"
#include "KTZCursorChanger.h"
#include "PCPanAndZoomOptionsBar.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewLayer.h"
#include "QVCoreViewZoomStopMgr.h"

// Turns clicks, drags and the space bar over the photo into zooms and pans of the view controller,
// with fState as the tool's record of where the zoom stands. Init puts a layer on the view whose
// callbacks lead to handleMouseEvent and handleKeyEvent; these act through the zoom methods, which
// send a will signal, ask the view and end in zoomed. Magnification changes of the view come back
// through zoomMagChangedSlot, which reads fState anew and refreshes the option bar. Without a
// controller the methods that need one do nothing or return a default.
HMPanZoomToolCtrlr::HMPanZoomToolCtrlr() { Clear(); }

HMPanZoomToolCtrlr::~HMPanZoomToolCtrlr() = default;

void HMPanZoomToolCtrlr::Clear() {
  SetSupportsSmartObject(true);
  fState = kPanZoomFit;
  fPressed = fDragged = fSpaceHeld = false;
  fPressAt = QPointF();
}

// A failure code of the base Init is handed back before anything here has changed. A null
// controller still counts as success but gets no new layer or connection.
int HMPanZoomToolCtrlr::Init(KTZCursorChanger* cursorChanger, KTZHost* host, QVCoreViewController* controller) {
  const int code = KTZPanZoomToolCtrlr::Init(cursorChanger, host, controller);
  if (code != 0) return code;
  // Cuts the link to the controller of an earlier Init; without it a repeated Init would run
  // zoomMagChangedSlot once per connection. fFollowed is a QPointer, so a controller already
  // destroyed reads as null and is skipped.
  if (fFollowed) disconnect(fFollowed, nullptr, this, nullptr);
  fFollowed = controller;
  if (!controller) return 0;
  QVRef<QVCoreViewLayer> layer(new QVCoreViewLayer());
  layer->setMouseCB([this](QVCoreViewLayer*, QVCoreViewLayer::Mouse kind, QMouseEvent* event) {
    return handleMouseEvent(int(kind), event);
  });
  layer->setKeyPressCB([this](QVCoreViewLayer*, QKeyEvent* event) { return handleKeyEvent(event, true); });
  layer->setKeyReleaseCB([this](QVCoreViewLayer*, QKeyEvent* event) { return handleKeyEvent(event, false); });
  fLayerName = QStringLiteral("PanZoomTool");
  setLayer(layer.get(), "PanZoomTool");
  connect(controller, &QVCoreViewController::zoomMagChangedSignal, this, &HMPanZoomToolCtrlr::zoomMagChangedSlot);
  updateZoomStateFromViewMag();
  return 0;
}

bool HMPanZoomToolCtrlr::IsEnabled() const { return layer() && layer()->enabled(); }

bool HMPanZoomToolCtrlr::IsVisible() const { return layer() && layer()->visible(); }

void HMPanZoomToolCtrlr::SetEnabled(bool enabled) {
  if (layer()) layer()->setEnabled(enabled);
  // fState is read anew first because UpdateCursor chooses by it.
  updateZoomStateFromViewMag();
  UpdateCursor();
}

void HMPanZoomToolCtrlr::SetVisible(bool visible) {
  if (layer()) layer()->setVisible(visible);
}

void HMPanZoomToolCtrlr::setToolOptionsBar(PCPanAndZoomOptionsBar* bar) { fBar = bar; }

PCPanAndZoomOptionsBar* HMPanZoomToolCtrlr::toolOptionsBar() const { return fBar.data(); }

void HMPanZoomToolCtrlr::updateZoomStateFromViewMag() {
  QVCoreViewController* controller = viewController();
  if (!controller) return;
  const float m = controller->magnification();
  // NaN is tested first: its comparisons are all false, so it would otherwise end in the last
  // branch as 100 % or more. For example 0 gives the fit, 0.5 below 100 %, 1.0 the last branch and
  // -1 panning.
  if (std::isnan(m) || m < 0)
    fState = kPanZoomPanning;
  else if (m == 0)
    fState = kPanZoomFit;
  else if (m < 1)
    fState = kPanZoomBelow100;
  else
    fState = kPanZoom100OrMore;
}

void HMPanZoomToolCtrlr::zoomMagChangedSlot(float magnification) {
  (void)magnification;
  updateZoomStateFromViewMag();
  if (fBar) fBar->updateZoomValue();
}

void HMPanZoomToolCtrlr::zoomed(float magnification) {
  emit didZoomToMagSignal(magnification);
  if (QVCoreViewController* controller = viewController()) HMToolZoomTrace::zoomed(controller);
}

void HMPanZoomToolCtrlr::ZoomToMag(float magnification) {
  QVCoreViewController* controller = viewController();
  if (!controller) return;
  emit willZoomToMagSignal(magnification);
  if (magnification <= 0)
    controller->zoomToFit(false);
  else
    controller->smoothZoomToMag(magnification);
  zoomed(magnification);
}

void HMPanZoomToolCtrlr::ZoomToMagAnimate(float magnification, bool animate) {
  QVCoreViewController* controller = viewController();
  if (!controller) return;
  emit willZoomToMagSignal(magnification);
  controller->zoomToMag(magnification, animate);
  zoomed(magnification);
}

void HMPanZoomToolCtrlr::ZoomToMagPoint(float magnification, const QPointF& center) {
  QVCoreViewController* controller = viewController();
  if (!controller) return;
  emit willZoomToMagSignal(magnification);
  controller->smoothZoomToMagPoint(magnification, center);
  zoomed(magnification);
}

void HMPanZoomToolCtrlr::ZoomIn() {
  QVCoreViewController* controller = viewController();
  if (!controller) return;
  emit willZoomInSignal();
  // The step starts from effectiveMag because magnification is 0 at the fit and gives no scale to
  // step from. ZoomToMag sends its own will and did signals between the two sent here.
  ZoomToMag(QVCoreViewZoomStopMgr::sharedInstance()->nextZoomInMag(controller->effectiveMag(),
                                                                    controller->maxMagnification()));
  emit didZoomInSignal();
}

void HMPanZoomToolCtrlr::ZoomOut() {
  QVCoreViewController* controller = viewController();
  if (!controller) return;
  emit willZoomOutSignal();
  // With a fit of 0.3, a next stop of 0.25 becomes 0 and so the fit itself, while a next stop of
  // 0.5 is used as it is. A fit of 0 or less is not compared.
  const float fit = controller->calcFitMag();
  const float next = QVCoreViewZoomStopMgr::sharedInstance()->nextZoomOutMag(controller->effectiveMag());
  // Below the fit there is nothing more to see: the fit is the last stop out.
  ZoomToMag(fit > 0 && next <= fit ? 0.0f : next);
  emit didZoomOutSignal();
}

void HMPanZoomToolCtrlr::ZoomIconToggle() {
  QVCoreViewController* controller = viewController();
  if (!controller) return;
  // The comparison is exact: 0.99, 2.0 and the fit's 0 lead to 1.0, and only 1.0 itself leads to
  // the fit's computed scale.
  const float target = controller->magnification() != 1.0f ? 1.0f : controller->calcFitMag();
  emit willZoomToMagSignal(target);
  controller->smoothZoomToMag(target);
  zoomed(target);
}

void HMPanZoomToolCtrlr::togglePanZoomState() { ZoomToMag(fState == kPanZoomFit ? 1.0f : 0.0f); }

void HMPanZoomToolCtrlr::PanAmountChangedSlot(QPoint amount) {
  if (QVCoreViewController* controller = viewController()) controller->panBy(amount.x(), amount.y());
}

void HMPanZoomToolCtrlr::SetZoomCenter(QPointF center) {
  if (QVCoreViewController* controller = viewController()) controller->setViewCenterRI(center);
}

QPointF HMPanZoomToolCtrlr::ZoomCenter() const {
  QVCoreViewController* controller = viewController();
  return controller ? controller->viewCenterRI() : QPointF(0, 0);
}

bool HMPanZoomToolCtrlr::canZoomTo100Percent(QPointF point) const {
  QVCoreViewController* controller = viewController();
  if (!controller) return true;
  // Zoomed in or panned: any click returns; at the fit only a click on the photo zooms.
  if (controller->magnification() != 0) return true;
  return controller->pointInPhotoRect(point);
}

void HMPanZoomToolCtrlr::UpdateCursor() {
  KTZCursorChanger* cursors = cursorChanger();
  QVCoreViewController* controller = viewController();
  if (!cursors) return;
  const float m = controller ? controller->magnification() : 0.0f;
  switch (fState) {
    case kPanZoomFit:
      cursors->setZoomInCursor();
      break;
    case kPanZoom100OrMore:
      cursors->setPanCursor();
      break;
    case kPanZoomBelow100:
    case kPanZoomPanning:
      // A pan can take place on either side of 100 %, so the panning state alone does not settle
      // the cursor; the magnification does: 0.5 shows zoom-in, 2.0 pan.
      if (m > 0 && m < 1)
        cursors->setZoomInCursor();
      else
        cursors->setPanCursor();
      break;
  }
}

// Press, move and release form one gesture. An accepted press sets fPressed and fPressAt, and a
// move past the drag distance turns any state but the fit into panning, so at the release fState
// tells a click at 100 % or more from a pan.
bool HMPanZoomToolCtrlr::handleMouseEvent(int kind, QMouseEvent* event) {
  QVCoreViewController* controller = viewController();
  if (!controller) return false;
  controller->setFastPanning(HMSettings::sharedInstance()->isFastPanningEnabled());
  const QPointF at = event->position();
  switch (QVCoreViewLayer::Mouse(kind)) {
    case QVCoreViewLayer::Mouse::kPress:
      if (event->button() != Qt::LeftButton) return false;
      if (fState != kPanZoomFit) {
        fPressed = true;
        fPressAt = at;
        if (const QVCoreView* view = controller->view()) {
          fPanPaints = view->paintCount();
          fPanPoints = view->paintedPoints();
        }
        controller->panStarted();
      } else if (canZoomTo100Percent(at)) {
        fPressed = true;
        fPressAt = at;
      }
      return true;
    case QVCoreViewLayer::Mouse::kMove:
      if (fPressed) {
        // fPressAt moves along with each pan, so small moves are measured from the last point
        // panned to and add up: with a drag distance of 10, moves of 4 pixels along one axis are
        // held back at 4 and 8 and pan by 12 at the third.
        if ((at - fPressAt).manhattanLength() < QApplication::startDragDistance()) return true;
        fDragged = true;
        if (fState != kPanZoomFit) {
          fState = kPanZoomPanning;
          // The view's panBy takes view points.
          controller->panBy(at.x() - fPressAt.x(), at.y() - fPressAt.y());
          fPressAt = at;
        }
        return true;
      }
      // Over the grey around the photo at the fit a click does nothing: the arrow says so.
      if (KTZCursorChanger* cursors = cursorChanger()) {
        // The present shape is compared so that the cursor is set only when it has to change, not
        // at each move.
        const bool arrow = cursors->cursor().shape() == Qt::ArrowCursor;
        if (canZoomTo100Percent(at)) {
          if (arrow) UpdateCursor();
        } else if (!arrow) {
          cursors->setArrowCursor();
        }
      }
      return false;
    case QVCoreViewLayer::Mouse::kRelease: {
      if (!fPressed) return false;
      switch (fState) {
        case kPanZoomFit:
        case kPanZoomBelow100: {
          // 100 % with the photo's point under the pointer kept there.
          ZoomToMagPoint(1.0f, fPressAt);
          break;
        }
        case kPanZoom100OrMore:
          controller->panFinished();
          ZoomToMag(0.0f);
          break;
        case kPanZoomPanning: {
          // The view's panFinished is its end of the pan.
          controller->panFinished();
          const QVCoreView* view = controller->view();
          if (view && HMUtils::startupTraceEnabled())
            HMUtils::extraLoggingForStartupCrash(QStringLiteral("tools: pan paints %1 points %2 view %3 %4")
                                                     .arg(view->paintCount() - fPanPaints)
                                                     .arg(view->paintedPoints() - fPanPoints)
                                                     .arg(view->width())
                                                     .arg(view->height()));
          break;
        }
      }
      UpdateCursor();
      updateZoomStateFromViewMag();
      fPressed = fDragged = false;
      return true;
    }
    case QVCoreViewLayer::Mouse::kDoubleClick:
      return false;
  }
  return false;
}

bool HMPanZoomToolCtrlr::handleKeyEvent(QKeyEvent* event, bool press) {
  // While the mouse button is down the space bar is left alone, so it cannot change the zoom under
  // a running drag.
  if (event->key() != Qt::Key_Space || fPressed) return false;
  if (press) {
    // A tap toggles once, at the press. Holding the key brings auto-repeat presses, which only set
    // fSpaceHeld, and the final release then toggles back: fit, 100 % while held, fit again.
    if (!event->isAutoRepeat())
      togglePanZoomState();
    else
      fSpaceHeld = true;
    return true;
  }
  // Auto-repeat can deliver releases too; these neither toggle nor clear fSpaceHeld, so just the
  // real release ends the hold.
  if (fSpaceHeld && !event->isAutoRepeat()) togglePanZoomState();
  if (!event->isAutoRepeat()) fSpaceHeld = false;
  UpdateCursor();
  return true;
}
