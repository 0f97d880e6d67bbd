// The level tool's layer: its line, a dark stroke under a light one.
#include "QVCoreViewLevelLayer.h"

#include <QPainter>
#include <QPen>

QVCoreViewLevelLayer::~QVCoreViewLevelLayer() = default;

void QVCoreViewLevelLayer::draw(QPainter& painter, QVCoreImage* under) {
  QVCoreViewOverlayTool::draw(painter, under);
  if (!fDrawing) return;
  painter.save();
  painter.setRenderHint(QPainter::Antialiasing, true);
  painter.setPen(QPen(QColor(0, 0, 0, 160), 3));
  painter.drawLine(fFrom, fTo);
  painter.setPen(QPen(QColor(255, 255, 255, 230), 1));
  painter.drawLine(fFrom, fTo);
  painter.restore();
}
