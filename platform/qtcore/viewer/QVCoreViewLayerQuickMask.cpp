// The quick mask's layer on the view.
#include "QVCoreViewLayerQuickMask.h"

#include <QColor>
#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

// Paints the brush as one or two circles around the last centre it was given. The setters only
// store state and ask for no repaint; draw reads whatever they left at the next paint. Moving the
// centre also turns the outline on, and it stays on until hideBrush.
QVCoreViewLayerQuickMask::~QVCoreViewLayerQuickMask() = default;

void QVCoreViewLayerQuickMask::setInnerRadius(double radius) { fInner = std::max(0.0, radius); }

void QVCoreViewLayerQuickMask::setOuterRadius(double radius) { fOuter = std::max(0.0, radius); }

void QVCoreViewLayerQuickMask::setBrushCenter(QPointF view) {
  fCentre = view;
  fShown = true;
}

void QVCoreViewLayerQuickMask::draw(QPainter& painter, QVCoreImage* under) {
  QVCoreViewOverlayTool::draw(painter, under);
  if (!fShown || !visible() || fOuter <= 0) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  // A dark rim under a light line reads over any photo; green keeps, red drops, grey erases.
  const QColor line = fMode == kModePaintIn    ? QColor(120, 255, 140, 230)
                      : fMode == kModePaintOut ? QColor(255, 120, 110, 230)
                                               : QColor(230, 230, 230, 230);
  const auto circle = [&](double radius) {
    painter.setPen(QPen(QColor(0, 0, 0, 140), 3));
    painter.drawEllipse(fCentre, radius, radius);
    painter.setPen(QPen(line, 1));
    painter.drawEllipse(fCentre, radius, radius);
  };
  circle(fOuter);
  // Nearly equal radii would smear into one thick ring: 9.7 inside 10 draws only the outer circle,
  // 9.5 inside 10 draws both.
  if (fInner > 0 && std::abs(fInner - fOuter) >= 0.5) circle(fInner);
  painter.restore();
}
