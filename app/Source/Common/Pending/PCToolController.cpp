// Placeholder for the edit module's tool controller.
#include "PCToolController.h"

#include <QApplication>
#include <QKeyEvent>
#include <QImage>
#include <QMouseEvent>
#include <QPixmap>

#include <algorithm>

#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "PCEmitter.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "ZarvoToolButton.h"
#include "ZarvoToolOptionsBar.h"

// Keeps track of the current tool, runs one-shot sessions and turns mouse input on the preview
// into signals of the module's emitter. A session installs an event filter on the whole
// application, which routes preview events to the centre-point or eyedropper handler and ends the
// session on Escape or a press elsewhere. initialize has to come before activate, which reads the
// emitter from the controller. Zoom calls go straight to the preview's controller.
PCToolController::PCToolController() = default;

PCToolController::~PCToolController() {
  if (fSession) qApp->removeEventFilter(this);
  // What the host took lives in its wells; the rest goes here.
  for (const QPointer<ZarvoToolButton>& button : fToolButtons)
    if (button && !button->parent()) delete button.data();
  for (const QPointer<ZarvoToolOptionsBar>& bar : fToolBars)
    if (bar && !bar->parent()) delete bar.data();
}

void PCToolController::initialize(IQVModuleCtrlr* controller) { fController = controller; }

void PCToolController::activate() {
  ++activateCount;
  // The unique connection keeps a repeated activate from making the slot run twice for one signal.
  if (fController && fController->emitter())
    connect(fController->emitter(), &PCEmitter::selectPanAndZoomTool, this, &PCToolController::selectPanZoomTool,
            Qt::UniqueConnection);
}

void PCToolController::deactivate() {
  ++deactivateCount;
  // Ending a running session first brings the previous tool back and takes the filter off the
  // application.
  endOneShotToolSession();
  if (fController && fController->emitter()) disconnect(fController->emitter(), nullptr, this, nullptr);
}

// Session switches pass through here too, so the journal holds them: an eyedropper session begun
// from pan and zoom and then ended appends the eyedropper, then pan and zoom.
void PCToolController::makeCurrent(toolEnumerations tool) {
  fCurrentTool = tool;
  switchedTools.append(tool);
  if (fPanZoomButton) fPanZoomButton->setChecked(tool == kToolPanZoom);
  if (HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: tool current %1").arg(tool));
}

void PCToolController::setCurrentTool(toolEnumerations tool, bool flag) {
  (void)flag;
  // Any other change of tool during a one-shot session ends it.
  if (fSession && !fInSessionSwitch) {
    // The tool from before the session is not brought back here, because the requested one
    // replaces it at once. The flag is cleared before the signal, so a listener that calls
    // endOneShotToolSession finds nothing to end.
    fSession = false;
    fDragging = false;
    qApp->removeEventFilter(this);
    if (fController && fController->emitter()) fController->emitter()->emitClearOneShotToolSession();
  }
  makeCurrent(tool);
}

void PCToolController::beginOneShotToolSession(toolEnumerations tool) {
  // An earlier session ends first, so the remembered tool is the lasting one: from pan and zoom,
  // an eyedropper session followed by a centre-point session still returns to pan and zoom.
  endOneShotToolSession();
  if (fController && fController->emitter()) fController->emitter()->emitClearOneShotToolSession();
  fSessionPrevious = fCurrentTool;
  fInSessionSwitch = true;
  makeCurrent(tool);
  fInSessionSwitch = false;
  fSession = true;
  qApp->installEventFilter(this);
}

void PCToolController::endOneShotToolSession() {
  if (!fSession) return;
  fSession = false;
  fDragging = false;
  qApp->removeEventFilter(this);
  fInSessionSwitch = true;
  makeCurrent(fSessionPrevious);
  fInSessionSwitch = false;
  if (fController && fController->emitter()) fController->emitter()->emitClearOneShotToolSession();
}

void PCToolController::setPreviewForTesting(QVCoreView* view) { fPreviewForTesting = view; }

QVCoreView* PCToolController::preview() const {
  // The test view wins while it exists; once it is destroyed the pointer is null and the module's
  // view is used again.
  if (fPreviewForTesting) return fPreviewForTesting;
  return fController ? fController->coreView() : nullptr;
}

bool PCToolController::eventFilter(QObject* watched, QEvent* event) {
  if (!fSession) return false;
  if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Escape) {
    endOneShotToolSession();
    // Escape is consumed, so it does not also act on the focused widget.
    return true;
  }
  QVCoreView* view = preview();
  const bool onPreview = view && watched == view;
  // An application filter also sees events sent to window objects; the widget test leaves those
  // out and makes the cast below valid.
  if (event->type() == QEvent::MouseButtonPress && watched->isWidgetType() && !onPreview) {
    // Only the press on the widget itself counts (the filter also sees its parents' copies).
    auto* widget = static_cast<QWidget*>(watched);
    // Children of the preview count as inside. With no preview at all, a press on any widget ends
    // the session.
    if (!view || (widget != view && !view->isAncestorOf(widget))) {
      endOneShotToolSession();
      // The press is passed on, so the click that ends the session still works on the widget it
      // hit.
      return false;
    }
  }
  // The handler's answer becomes the filter's: true keeps the event from the preview, false lets
  // it through.
  if (onPreview && fCurrentTool == kToolCenterPoint) return centerPoint(watched, event);
  if (onPreview && fCurrentTool == kToolEyedropper) return eyedropper(watched, event);
  return false;
}

bool PCToolController::eyedropper(QObject* watched, QEvent* event) {
  (void)watched;
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return false;
  QVCoreView* view = preview();
  PCEmitter* emitter = fController ? fController->emitter() : nullptr;
  if (!view || !emitter) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  const bool press = type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton;
  // A drag starts only with the left button; moves without one stay with the preview.
  if (!press && !fDragging) return false;
  // The colour the preview shows there: one pixel of the view as it is drawn.
  const QPoint at = mouse->position().toPoint();
  // Clipping keeps the grab inside the view: on a 200 by 100 view, (199, 99) gives one pixel and
  // (250, 40) an empty rectangle.
  const QRect pixel = QRect(at, QSize(1, 1)).intersected(view->rect());
  if (pixel.isEmpty()) return true;
  const QImage sample = view->grab(pixel).toImage();
  if (sample.isNull()) return true;
  // On a screen with a pixel ratio of 2 the grab holds 2 by 2 device pixels, of which the top left
  // one is read.
  const QColor shown = sample.pixelColor(0, 0);
  const QVColor colour(shown.red(), shown.green(), shown.blue(), 255);
  if (type == QEvent::MouseButtonRelease) {
    fDragging = false;
    emitter->emitDropperColorChanged(colour);
  } else {
    fDragging = true;
    emitter->emitDropperColorChanging(colour);
  }
  return true;
}

bool PCToolController::centerPoint(QObject* watched, QEvent* event) {
  (void)watched;
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) return false;
  QVCoreView* view = preview();
  QVCoreViewController* viewController = view ? view->controller() : nullptr;
  PCEmitter* emitter = fController ? fController->emitter() : nullptr;
  if (!viewController || !emitter) return false;
  const QSizeF size = viewController->photoSize();
  // An empty photo size stops here, before the divisions below.
  if (size.isEmpty()) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  const QPointF photo = viewController->localToWorld100(mouse->position());
  // The position becomes a fraction of the photo: (1000, 2400) on a 4000 by 3000 photo gives 0.25
  // and 0.8, and a pointer left of the photo, at -50, gives 0.
  const float x = float(std::clamp(photo.x() / size.width(), 0.0, 1.0));
  const float y = float(std::clamp(photo.y() / size.height(), 0.0, 1.0));
  if (type == QEvent::MouseButtonPress && mouse->button() == Qt::LeftButton) {
    fDragging = true;
    emit emitter->centerPointChanging(x, y);
    return true;
  }
  if (type == QEvent::MouseMove && fDragging) {
    emit emitter->centerPointChanging(x, y);
    return true;
  }
  if (type == QEvent::MouseButtonRelease && fDragging) {
    fDragging = false;
    emit emitter->centerPointChanged(x, y);
    return true;
  }
  return false;
}

void PCToolController::zoomIn() {
  if (QVCoreView* view = preview())
    if (view->controller()) view->controller()->zoomIn(false);
}

void PCToolController::zoomOut() {
  if (QVCoreView* view = preview())
    if (view->controller()) view->controller()->zoomOut(false);
}

float PCToolController::currentZoom() {
  QVCoreView* view = preview();
  // Zero means there is no preview or controller to ask.
  return view && view->controller() ? view->controller()->effectiveMag() : 0.0f;
}

void PCToolController::setZoomByMag(bool resizing, float magnification) {
  (void)resizing;
  QVCoreView* view = preview();
  if (!view || !view->controller()) return;
  // Zero or a negative magnification asks for the fitted view, while 0.5 is passed on as it is.
  if (magnification <= 0.0f)
    view->controller()->zoomToFit(false);
  else
    view->controller()->zoomToMag(magnification, false);
}
