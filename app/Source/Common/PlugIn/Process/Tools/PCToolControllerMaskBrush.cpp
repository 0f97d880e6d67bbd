// The placeholder tool controller's masking brush: its settings (and the retouch brushes'), its
// strokes of the target layer's mask from drags on the preview, and the brushes' outline.
#include <QApplication>
#include <QMouseEvent>
#include <QPainter>
#include <QPen>

#include <algorithm>

#include "HMSettings.h"
#include "HMUtils.h"
#include "IQVModuleCtrlr.h"
#include "PCController.h"
#include "PCMaskBrushOptionsBar.h"
#include "PCToolController.h"
#include "QVCoreStackMaskStroke.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewOverlayTool.h"

const char* const PCToolController::kMaskBrushLayerName = "Mask Brush Outline";

QVBrushMode PCToolController::brushMode(toolEnumerations tool) {
  return tool == kToolMaskBrush ? HMSettings::sharedInstance()->maskingBrushMode() : kQVBrushModePaintIn;
}

void PCToolController::setToolBrushMode(toolEnumerations tool, QVBrushMode mode) {
  if (tool != kToolMaskBrush || (mode != kQVBrushModePaintIn && mode != kQVBrushModePaintOut)) return;
  HMSettings::sharedInstance()->setMaskingBrushMode(mode);
  if (fMaskBrushBar) fMaskBrushBar->sync();
}

void PCToolController::setToolBrushSize(toolEnumerations tool, int value) {
  if (isRetouchTool(tool)) {
    fRetouchBrushSize = std::clamp(value, 1, 1000);
    if (fRetouchBrushBar) fRetouchBrushBar->sync();
    if (fBrushShown) showBrushOutline(true, fBrushAt);
    return;
  }
  if (tool != kToolMaskBrush) return;
  fMaskBrushSize = std::clamp(value, 1, 1000);
  if (fMaskBrushBar) fMaskBrushBar->sync();
}

void PCToolController::setToolBrushFeatherSize(toolEnumerations tool, int value) {
  if (isRetouchTool(tool)) {
    fRetouchBrushFeather = std::clamp(value, 0, 100);
    if (fRetouchBrushBar) fRetouchBrushBar->sync();
    return;
  }
  if (tool != kToolMaskBrush) return;
  fMaskBrushFeather = std::clamp(value, 0, 100);
  if (fMaskBrushBar) fMaskBrushBar->sync();
}

void PCToolController::setToolBrushOpacity(toolEnumerations tool, int value) {
  if (isRetouchTool(tool)) {
    fRetouchBrushOpacity = std::clamp(value, 1, 100);
    if (fRetouchBrushBar) fRetouchBrushBar->sync();
    return;
  }
  if (tool != kToolMaskBrush) return;
  fMaskBrushOpacity = std::clamp(value, 1, 100);
  if (fMaskBrushBar) fMaskBrushBar->sync();
}

bool PCToolController::brushEvent(QEvent* event, BrushEvent& out) {
  const QEvent::Type type = event->type();
  if (type != QEvent::MouseButtonPress && type != QEvent::MouseMove && type != QEvent::MouseButtonRelease) {
    if (type == QEvent::Leave) showBrushOutline(false, {});
    return false;
  }
  out.controller = dynamic_cast<PCController*>(fController);
  QVCoreView* view = preview();
  out.view = view ? view->controller() : nullptr;
  if (!out.controller || !out.view || out.view->photoSize().isEmpty()) return false;
  out.mouse = static_cast<QMouseEvent*>(event);
  showBrushOutline(true, out.mouse->position());
  out.canvas = out.view->localToWorld100(out.mouse->position());
  return true;
}

bool PCToolController::maskBrush(QEvent* event) {
  BrushEvent brushed;
  if (!brushEvent(event, brushed)) return false;
  const QEvent::Type type = event->type();
  PCController* controller = brushed.controller;
  QVCoreViewController* viewController = brushed.view;
  QMouseEvent* mouse = brushed.mouse;
  const QPointF canvas = brushed.canvas;
  if (type == QEvent::MouseButtonPress) {
    if (mouse->button() != Qt::LeftButton) return false;
    const float mag = viewController->effectiveMag();
    QVCoreStackMaskStroke::Brush brush;
    // The size is on the screen: at 50 % a stroke covers twice as many of the photo's pixels.
    brush.radius = 0.5f * float(fMaskBrushSize) / (mag > 0.0f ? mag : 1.0f);
    brush.hardness = 1.0f - float(fMaskBrushFeather) / 100.0f;
    brush.opacity = float(fMaskBrushOpacity) / 100.0f;
    brush.paintIn = brushMode(kToolMaskBrush) == kQVBrushModePaintIn;
    if (mouse->modifiers() & Qt::AltModifier) brush.paintIn = !brush.paintIn;
    const int err = controller->beginMaskStroke(canvas, brush);
    fMaskStroking = err == 0;
    // The one-time layered-photo notice may have taken the release: the stroke is then one dab.
    if (fMaskStroking && !(QApplication::mouseButtons() & Qt::LeftButton)) {
      fMaskStroking = false;
      controller->endMaskStroke();
    }
    if (HMUtils::startupTraceEnabled())
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("edit: mask stroke %1 %2 %3 %4")
                                               .arg(brush.paintIn ? QStringLiteral("in") : QStringLiteral("out"))
                                               .arg(int(canvas.x()))
                                               .arg(int(canvas.y()))
                                               .arg(err));
    return true;
  }
  if (!fMaskStroking) return false;
  if (type == QEvent::MouseMove) {
    controller->continueMaskStroke(canvas);
    return true;
  }
  fMaskStroking = false;
  controller->continueMaskStroke(canvas);
  controller->endMaskStroke();
  return true;
}

void PCToolController::showBrushOutline(bool show, QPointF at) {
  QVCoreView* view = preview();
  QVCoreViewController* viewController = view ? view->controller() : nullptr;
  show = show && viewController && outlineSize() > 0;
  if (show && !fBrushLayer) {
    fBrushLayer = QVRef<QVCoreViewOverlayTool>(new QVCoreViewOverlayTool());
    fBrushLayer->setEnabled(false);  // the filter hands it the mouse, not the view
    fBrushLayer->setDrawCB([this](QVCoreViewOverlayTool*, QPainter& painter) { drawBrushOutline(painter); });
  }
  if (show && fBrushOn != viewController) {
    if (fBrushOn) fBrushOn->removeToolLayer(fBrushLayer.get());
    fBrushOn = viewController;
    viewController->addToolLayer(fBrushLayer.get(), kMaskBrushLayerName);
  }
  if (!fBrushLayer || (!show && !fBrushShown)) return;
  fBrushShown = show;
  fBrushAt = at;
  fBrushLayer->setVisible(show);
  if (view) view->update();
}

void PCToolController::drawBrushOutline(QPainter& painter) const {
  if (!fBrushShown || outlineSize() <= 0) return;
  // The brush's reach, and inside it where it paints fully, in screen pixels.
  const double outer = 0.5 * outlineSize();
  const double inner = outer * (1.0 - outlineFeather() / 100.0);
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(0, 0, 0, 140), 3));
  painter.drawEllipse(fBrushAt, outer, outer);
  painter.setPen(QPen(QColor(255, 255, 255, 230), 1));
  painter.drawEllipse(fBrushAt, outer, outer);
  if (inner > 2.0 && inner < outer - 2.0) {
    painter.setPen(QPen(QColor(255, 255, 255, 150), 1, Qt::DashLine));
    painter.drawEllipse(fBrushAt, inner, inner);
  }
}

int PCToolController::outlineSize() const {
  return fCurrentTool == kToolMaskBrush ? fMaskBrushSize : isRetouchTool(fCurrentTool) ? fRetouchBrushSize : 0;
}

int PCToolController::outlineFeather() const {
  return fCurrentTool == kToolMaskBrush ? fMaskBrushFeather : isRetouchTool(fCurrentTool) ? fRetouchBrushFeather : 0;
}
