// The tool controller's eyedroppers: the photo's colour under the pointer while it is dragged.
#include <QEvent>
#include <QImage>
#include <QMouseEvent>

#include <cmath>

#include "HMToolCtrlr2.h"
#include "HMTransformGeometry.h"
#include "HMUtils.h"
#include "IPCMaskEditing.h"
#include "IQVModuleCtrlr.h"
#include "PCEmitter.h"
#include "PCStackCtrlr.h"
#include "PCToolController.h"
#include "QVColor.h"
#include "QVCoreStackCtrlr.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVCoreStackLayer.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

bool PCToolController::sampleDropperColour(QPointF local, bool composite, QVColor& colour) const {
  QVCoreView* view = preview();
  QVCoreViewController* viewController = view ? view->controller() : nullptr;
  QVCoreStackDocCtrlr* doc = fController ? fController->docCtrlr() : nullptr;
  if (!viewController || !doc) return false;
  // The canvas point at 100 % under the pointer.
  const QPointF canvas = viewController->localToWorld100(local);
  QVCoreStackLayer* layer = composite ? nullptr : doc->targetLayer();
  if (!layer || !layer->stackCtrlr() || doc->numLayers() <= 1) return HMToolCtrlr2::calcColorAt(doc, canvas, colour);
  // The target layer alone: the point taken back through where the layer lies on the canvas (its
  // origin, then its move, scale and turn about its middle).
  const _QVRectF b = layer->stackCtrlr()->filteredImageRectAt100();
  const QVOrientation t = layer->transform();
  if (t.scaleX == 0 || t.scaleY == 0) return false;
  const QPointF middle(b.x + b.width / 2.0, b.y + b.height / 2.0);
  const QPointF onCanvas = canvas - QPointF(layer->origin().x, layer->origin().y);
  const QPointF turned =
      HMTransformGeometry::turned(onCanvas - middle - QPointF(t.translationX, t.translationY), -double(t.angle));
  const QPointF own = middle + QPointF(turned.x() / t.scaleX, turned.y() / t.scaleY);
  return HMToolCtrlr2::calcColorAt(layer->stackCtrlr(), own, colour);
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
  if (!press && !fDragging) return false;
  if (press) fDropperSampled = false;
  const bool composite = fCurrentTool == kToolCompositeEyedropper;
  bool sampled = false;
  if (fController->docCtrlr()) {
    sampled = sampleDropperColour(mouse->position(), composite, fDropperColour);
  } else {
    // No document: the colour the preview shows there, one pixel of the view as it is drawn.
    const QPoint at = mouse->position().toPoint();
    const QRect pixel = QRect(at, QSize(1, 1)).intersected(view->rect());
    const QImage shown = pixel.isEmpty() ? QImage() : view->grab(pixel).toImage();
    if (!shown.isNull()) {
      const QColor c = shown.pixelColor(0, 0);
      fDropperColour = QVColor(c.red(), c.green(), c.blue(), 255);
      sampled = true;
    }
  }
  fDropperSampled = fDropperSampled || sampled;
  if (sampled && HMUtils::startupTraceEnabled())
    HMUtils::extraLoggingForStartupCrash(QStringLiteral("tools: dropper colour %1 %2 %3")
                                             .arg(fDropperColour.red())
                                             .arg(fDropperColour.green())
                                             .arg(fDropperColour.blue()));
  if (type == QEvent::MouseButtonRelease) {
    fDragging = false;
    // A gesture that never lay on the photo picks nothing.
    if (!fDropperSampled) return true;
    if (composite)
      emit emitter->compositeDropperColorChanged(fDropperColour);
    else
      emitter->emitDropperColorChanged(fDropperColour);
    return true;
  }
  fDragging = true;
  if (!sampled) return true;
  if (composite)
    emit emitter->compositeDropperColorChanging(fDropperColour);
  else
    emitter->emitDropperColorChanging(fDropperColour);
  return true;
}
