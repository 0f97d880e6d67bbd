// The tool controller's eyedroppers: the tools made and their colours passed to the hub, the
// photo's colour under a preview point, and the preview's mouse handed to the one in use.
#include <QEvent>
#include <QImage>
#include <QMouseEvent>

#include <cmath>

#include "HMEyeDropperToolCtrlr2.h"
#include "HMToolCtrlr2.h"
#include "HMToolManager.h"
#include "HMTransformGeometry.h"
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

bool PCToolController::dropperColourAt(QPointF local, bool composite, QVColor& colour) const {
  if (fController && fController->docCtrlr()) return sampleDropperColour(local, composite, colour);
  // No document: the colour the preview shows there, one pixel of the view as it is drawn.
  QVCoreView* view = preview();
  if (!view) return false;
  const QPoint at = local.toPoint();
  const QRect pixel = QRect(at, QSize(1, 1)).intersected(view->rect());
  const QImage shown = pixel.isEmpty() ? QImage() : view->grab(pixel).toImage();
  if (shown.isNull()) return false;
  const QColor c = shown.pixelColor(0, 0);
  colour = QVColor(c.red(), c.green(), c.blue(), 255);
  return true;
}

void PCToolController::setupEyeDroppers(PCEmitter* hub) {
  // The manager makes both; their colours reach the hub (the composite one's as the paint
  // colour droppers').
  for (const bool composite : {false, true}) {
    auto* tool = qobject_cast<HMEyeDropperToolCtrlr2*>(fToolManager->GetTool(
        composite ? kKTZPreviewerToolCompositeEyeDropper2 : kKTZPreviewerToolEyeDropper2));
    (composite ? fCompositeEyeDropper : fEyeDropper) = tool;
    if (!tool) continue;
    tool->setSampler(
        [this](QPointF local, bool comp, QVColor& colour) { return dropperColourAt(local, comp, colour); });
    if (!hub) continue;
    if (composite) {
      connect(tool, &HMEyeDropperToolCtrlr2::colorSelectedChanging, hub, &PCEmitter::compositeDropperColorChanging);
      connect(tool, &HMEyeDropperToolCtrlr2::colorSelected, hub, &PCEmitter::compositeDropperColorChanged);
    } else {
      connect(tool, &HMEyeDropperToolCtrlr2::colorSelectedChanging, hub, &PCEmitter::emitDropperColorChanging);
      connect(tool, &HMEyeDropperToolCtrlr2::colorSelected, hub, &PCEmitter::emitDropperColorChanged);
    }
  }
}

bool PCToolController::eyedropper(QEvent* event) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease)
    return false;
  HMEyeDropperToolCtrlr2* tool = fCurrentTool == kToolCompositeEyedropper ? fCompositeEyeDropper : fEyeDropper;
  if (!tool || !preview()) return false;
  auto* mouse = static_cast<QMouseEvent*>(event);
  if (type == QEvent::MouseButtonPress)
    return mouse->button() == Qt::LeftButton && tool->mousePress(mouse->position());
  if (type == QEvent::MouseMove) return tool->mouseMove(mouse->position());
  return tool->mouseRelease(mouse->position());
}
