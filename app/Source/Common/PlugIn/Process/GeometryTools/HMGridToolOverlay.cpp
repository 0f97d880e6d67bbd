// The grid tool's layer: the spacing in the settings and the drawing of its lines.
#include "HMGridToolOverlay.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

#include "HMSettings.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"

// Paints the grid as a layer that finds its own preview controller and reads the spacing from the
// shared settings at each paint. The tool sets the lines-shown flag and the layer's visibility,
// and draw checks both before it converts the rectangle from photo pixels to view points. The
// static helpers hold no state and work from their arguments alone.
HMGridToolOverlay::~HMGridToolOverlay() = default;

float HMGridToolOverlay::gridSpacing() { return HMSettings::sharedInstance()->transformBundleGridSpacing(); }

QVector<double> HMGridToolOverlay::lineOffsets(double length, double step) {
  QVector<double> offsets;
  if (!(length > 0) || !(step > 0) || !std::isfinite(length) || !std::isfinite(step)) return offsets;
  // A line closer to the far end than a hundredth of a step is the end itself.
  const int count = int(std::min(10000.0, std::floor(length / step - 0.01)));
  offsets.reserve(std::max(count, 0));
  // Multiplying from the start, not adding step after step, keeps rounding errors from building up
  // along the grid.
  for (int i = 1; i <= count; ++i) offsets.append(step * i);
  return offsets;
}

void HMGridToolOverlay::drawGrid(QPainter& painter, const QRectF& rect, float spacing, double devicePixelRatio) {
  if (!(spacing > 0.0f) || rect.isEmpty()) return;
  const bool dense = devicePixelRatio != 1.0;
  const QColor light = QColor::fromRgbF(1, 1, 1, dense ? 0.5f : 0.25f);
  const QColor shadow = QColor::fromRgbF(0, 0, 0, dense ? 0.25f : 0.15f);
  const double step = double(spacing) * std::max(rect.width(), rect.height());
  const QVector<double> across = lineOffsets(rect.width(), step);
  const QVector<double> down = lineOffsets(rect.height(), step);
  painter.setRenderHint(QPainter::Antialiasing, false);
  for (const QColor& colour : {shadow, light}) {
    const double nudge = colour == shadow ? 1.0 : 0.0;
    // A pen of width 0 is cosmetic in Qt: it stays one pixel wide whatever the painter's scale.
    painter.setPen(QPen(colour, 0));
    for (double x : across)
      painter.drawLine(QPointF(rect.left() + x + nudge, rect.top()), QPointF(rect.left() + x + nudge, rect.bottom()));
    for (double y : down)
      painter.drawLine(QPointF(rect.left(), rect.top() + y + nudge), QPointF(rect.right(), rect.top() + y + nudge));
  }
}

void HMGridToolOverlay::draw(QPainter& painter, QVCoreImage* under) {
  QVCoreViewOverlayTool::draw(painter, under);
  QVCoreViewController* controller = this->controller();
  if (!fLinesShown || !visible() || !controller || !(gridSpacing() > 0.0f)) return;
  QRectF rect;
  if (fRect.width > 0 && fRect.height > 0) {
    const QPointF a = controller->world100ToLocal(QPointF(fRect.x, fRect.y));
    const QPointF b = controller->world100ToLocal(QPointF(fRect.x + fRect.width, fRect.y + fRect.height));
    // Normalizing keeps the width and height positive even if the conversion swaps the corners;
    // drawGrid would take a negative size as empty and draw nothing.
    rect = QRectF(a, b).normalized();
  } else {
    rect = controller->photoRectInView();
  }
  QVCoreView* view = controller->view();
  // drawGrid changes the pen and the antialiasing hint, so the painter's state is put back for
  // whatever paints next.
  painter.save();
  drawGrid(painter, rect, gridSpacing(), view ? view->devicePixelRatioF() : 1.0);
  painter.restore();
}
