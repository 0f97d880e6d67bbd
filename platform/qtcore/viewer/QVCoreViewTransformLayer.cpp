// The transform tool's layer: the box's outline, a dark stroke under a light one, the grips at its
// corners and edges' middles, and the rotation handle.
#include "QVCoreViewTransformLayer.h"

#include <QPainter>
#include <QPen>

#include <cmath>

#include "QVCoreViewController.h"

QVCoreViewTransformLayer::~QVCoreViewTransformLayer() = default;

void QVCoreViewTransformLayer::setBox(const QPolygonF& corners, QPointF topMiddle, QPointF centre) {
  fCorners = corners;
  fTopMiddle = topMiddle;
  fCentre = centre;
}

QPointF QVCoreViewTransformLayer::handlePoint(QPointF topMiddle, QPointF centre) {
  const QPointF out = topMiddle - centre;
  const double length = std::hypot(out.x(), out.y());
  return length > 0 ? topMiddle + out * (kHandleOut / length) : topMiddle - QPointF(0, kHandleOut);
}

void QVCoreViewTransformLayer::draw(QPainter& painter, QVCoreImage* under) {
  QVCoreViewOverlayTool::draw(painter, under);
  QVCoreViewController* controller = this->controller();
  if (!visible() || !controller || fCorners.size() != 4) return;
  QPolygonF box;
  for (const QPointF p : fCorners) box << controller->world100ToLocal(p);
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  painter.setPen(QPen(QColor(0, 0, 0, 160), 3));
  painter.drawPolygon(box);
  painter.setPen(QPen(QColor(255, 255, 255, 235), 1));
  painter.drawPolygon(box);
  // The rotation handle on its stalk, then the eight grips.
  const QPointF top = controller->world100ToLocal(fTopMiddle);
  const QPointF handle = handlePoint(top, controller->world100ToLocal(fCentre));
  painter.drawLine(top, handle);
  painter.setPen(QPen(QColor(0, 0, 0, 200), 1));
  painter.setBrush(QColor(255, 255, 255, 235));
  painter.drawEllipse(handle, 4.5, 4.5);
  for (int i = 0; i < 4; ++i) {
    for (const QPointF p : {box.at(i), (box.at(i) + box.at((i + 1) % 4)) / 2})
      painter.drawRect(QRectF(p.x() - kGripHalf, p.y() - kGripHalf, 2 * kGripHalf, 2 * kGripHalf));
  }
  painter.restore();
}
