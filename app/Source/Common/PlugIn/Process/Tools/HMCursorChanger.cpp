// The cursors of the pan-and-zoom placeholder: a magnifier drawn once, the open hand, the arrow.
#include "HMCursorChanger.h"

#include <QCursor>
#include <QPainter>
#include <QPixmap>

namespace {
// A magnifier with a plus, hot spot at the lens's centre.
QCursor ZoomInCursor() {
  QPixmap pixmap(24, 24);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  for (const auto& [colour, width] : {std::pair{QColor(255, 255, 255), 4.0}, std::pair{QColor(0, 0, 0), 2.0}}) {
    painter.setPen(QPen(colour, width, Qt::SolidLine, Qt::RoundCap));
    painter.drawEllipse(QPointF(9.5, 9.5), 6.5, 6.5);
    painter.drawLine(QPointF(14.5, 14.5), QPointF(21.5, 21.5));
    painter.drawLine(QPointF(6.5, 9.5), QPointF(12.5, 9.5));
    painter.drawLine(QPointF(9.5, 6.5), QPointF(9.5, 12.5));
  }
  painter.end();
  return QCursor(pixmap, 9, 9);
}
}  // namespace

void HMCursorChanger::setZoomInCursor() {
  if (fWidget) fWidget->setCursor(ZoomInCursor());
}

void HMCursorChanger::setPanCursor() {
  if (fWidget) fWidget->setCursor(Qt::OpenHandCursor);
}

void HMCursorChanger::setArrowCursor() {
  if (fWidget) fWidget->setCursor(Qt::ArrowCursor);
}
