// The keystone tool's layer: the corners' outline, a dark stroke under a light (or red) one, and
// the corners' grips.
#include "QVCoreViewKeystoneLayer.h"

#include <QPainter>
#include <QPainterPath>
#include <QPen>

#include "QVCoreViewController.h"

// Keeps four corners in photo pixels at 100 % and, at each draw, strokes a closed outline through
// them with a square grip on each. Setting the corners only stores them and asks for no paint.
QVCoreViewKeystoneLayer::~QVCoreViewKeystoneLayer() = default;

void QVCoreViewKeystoneLayer::setCorners(const QPointF corners[4]) {
  for (int i = 0; i < 4; ++i) fCorners[i] = corners[i];
}

void QVCoreViewKeystoneLayer::draw(QPainter& painter, QVCoreImage* under) {
  QVCoreViewOverlayTool::draw(painter, under);
  QVCoreViewController* controller = this->controller();
  if (!visible() || !controller) return;
  QPointF at[4];
  // Mapped afresh at each draw, so the outline follows zoom and pan while the strokes and grips
  // keep their size in view points.
  for (int i = 0; i < 4; ++i) at[i] = controller->world100ToLocal(fCorners[i]);
  QPainterPath outline;
  outline.moveTo(at[0]);
  for (int i = 1; i < 4; ++i) outline.lineTo(at[i]);
  outline.closeSubpath();
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setBrush(Qt::NoBrush);
  // Three wide under one wide leaves a dark edge of one point on either side of the light line.
  painter.setPen(QPen(QColor(0, 0, 0, 160), 3));
  painter.drawPath(outline);
  painter.setPen(QPen(fRefused ? QColor(230, 60, 50) : QColor(255, 255, 255, 230), 1));
  painter.drawPath(outline);
  for (const QPointF& p : at) {
    const QRectF handle(p.x() - kHandleHalf, p.y() - kHandleHalf, 2 * kHandleHalf, 2 * kHandleHalf);
    painter.setPen(QPen(QColor(0, 0, 0, 200), 1));
    painter.setBrush(QColor(255, 255, 255, 230));
    painter.drawRect(handle);
  }
  painter.restore();
}
