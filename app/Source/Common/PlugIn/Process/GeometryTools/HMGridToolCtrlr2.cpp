// The grid overlay: its layer on the preview, its switches, its spacing in the settings and the
// drawing of its lines.
#include "HMGridToolCtrlr2.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "HMSettings.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewOverlayTool.h"

// Draws straight grid lines over the preview through a general tool layer whose draw callback
// leads back into this object. The switches and the rectangle are kept here, while the spacing is
// read from the shared settings at each draw. On a paint, draw turns the rectangle into view
// points, drawGrid turns the spacing into a step, and lineOffsets places the lines. Nothing is
// painted until attach has given it a preview.
const char* const HMGridToolCtrlr2::kLayerName = "Grid Tool";

HMGridToolCtrlr2::HMGridToolCtrlr2() : fLayer(new QVCoreViewOverlayTool()) {
  fLayer->setVisible(false);
  fLayer->setEnabled(false);  // it takes no input
  fLayer->setDrawCB([this](QVCoreViewOverlayTool*, QPainter& painter) { draw(painter); });
}

HMGridToolCtrlr2::~HMGridToolCtrlr2() {
  attach(nullptr);
  // The callback holds a bare this, so it is cleared in case another reference keeps the layer
  // alive after this object.
  fLayer->setDrawCB({});
}

QVCoreViewController* HMGridToolCtrlr2::viewController() const { return fController.data(); }

void HMGridToolCtrlr2::attach(QVCoreViewController* controller) {
  if (controller == fController.data()) return;
  if (fController) fController->removeToolLayer(fLayer.get());
  fController = controller;
  if (controller) controller->addToolLayer(fLayer.get(), kLayerName);
}

void HMGridToolCtrlr2::SetEnabled(bool enabled) {
  if (enabled == fEnabled) return;
  fEnabled = enabled;
  if (QVCoreView* view = fController ? fController->view() : nullptr) view->update();
}

void HMGridToolCtrlr2::SetVisible(bool visible) {
  fVisible = visible;
  fLayer->setVisible(visible);
}

float HMGridToolCtrlr2::gridSpacing() const { return HMSettings::sharedInstance()->transformBundleGridSpacing(); }

void HMGridToolCtrlr2::setGridSpacing(float spacing) {
  HMSettings::sharedInstance()->setTransformBundleGridSpacing(spacing);
  if (QVCoreView* view = fController ? fController->view() : nullptr) view->update();
}

bool HMGridToolCtrlr2::drawsLines() const { return fEnabled && fVisible && gridSpacing() > 0.0f; }

QVector<double> HMGridToolCtrlr2::lineOffsets(double length, double step) {
  QVector<double> offsets;
  // The negated comparisons also turn away NaN, which would pass a plain length <= 0 test.
  if (!(length > 0) || !(step > 0) || !std::isfinite(length) || !std::isfinite(step)) return offsets;
  // A line closer to the far end than a hundredth of a step is the end itself.
  const int count = int(std::min(10000.0, std::floor(length / step - 0.01)));
  // The count is -1 when the length is under a hundredth of a step, hence the floor of 0. A length
  // of 100 with a step of 25 gives floor(3.99) = 3 lines, at 25, 50 and 75.
  offsets.reserve(std::max(count, 0));
  for (int i = 1; i <= count; ++i) offsets.append(step * i);
  return offsets;
}

void HMGridToolCtrlr2::drawGrid(QPainter& painter, const QRectF& rect, float spacing, double devicePixelRatio) {
  if (!(spacing > 0.0f) || rect.isEmpty()) return;
  const bool dense = devicePixelRatio != 1.0;
  const QColor light = QColor::fromRgbF(1, 1, 1, dense ? 0.5f : 0.25f);
  const QColor shadow = QColor::fromRgbF(0, 0, 0, dense ? 0.25f : 0.15f);
  // Both directions share a step taken from the longer side, so the cells are square. A spacing of
  // 0.25 on 600 by 400 gives 150: lines at 150, 300 and 450 across, and at 150 and 300 down.
  const double step = double(spacing) * std::max(rect.width(), rect.height());
  const QVector<double> across = lineOffsets(rect.width(), step);
  const QVector<double> down = lineOffsets(rect.height(), step);
  painter.setRenderHint(QPainter::Antialiasing, false);
  // The shadow goes first, one point right or down, so that the light lines are painted over it
  // where they cross.
  for (const QColor& colour : {shadow, light}) {
    const double nudge = colour == shadow ? 1.0 : 0.0;
    painter.setPen(QPen(colour, 0));
    for (double x : across)
      painter.drawLine(QPointF(rect.left() + x + nudge, rect.top()), QPointF(rect.left() + x + nudge, rect.bottom()));
    for (double y : down)
      painter.drawLine(QPointF(rect.left(), rect.top() + y + nudge), QPointF(rect.right(), rect.top() + y + nudge));
  }
}

void HMGridToolCtrlr2::draw(QPainter& painter) const {
  if (!drawsLines() || !fController) return;
  QRectF rect;
  // A rectangle without a positive width and height, as at the start, means the part of the photo
  // in view.
  if (fRect.width > 0 && fRect.height > 0) {
    const QPointF a = fController->world100ToLocal(QPointF(fRect.x, fRect.y));
    const QPointF b = fController->world100ToLocal(QPointF(fRect.x + fRect.width, fRect.y + fRect.height));
    rect = QRectF(a, b).normalized();
  } else {
    rect = fController->photoRectInView();
  }
  QVCoreView* view = fController->view();
  drawGrid(painter, rect, gridSpacing(), view ? view->devicePixelRatioF() : 1.0);
}
