// The missing-photo picture.
#include "ZarvoImageUnavailable.h"

#include <QPainter>

#include <algorithm>

#include "ZarvoBrowserTheme.h"

QImage ZarvoImageUnavailable::image(const QSize& size) {
  if (size.isEmpty() || size.width() > 8192 || size.height() > 8192) return {};
  const ZarvoBrowserTheme theme = ZarvoBrowserTheme::createDefaultTheme();
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(theme.cell);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const qreal side = std::min(size.width(), size.height()) * 0.5;
  const QRectF frame(QPointF((size.width() - side) / 2, (size.height() - side * 0.75) / 2), QSizeF(side, side * 0.75));
  QPen pen(theme.placeholder, std::max<qreal>(1, side / 24));
  painter.setPen(pen);
  painter.setBrush(Qt::NoBrush);
  painter.drawRect(frame);
  // A mountain and a sun inside, then a stroke across.
  painter.drawPolyline(QPolygonF() << QPointF(frame.left(), frame.bottom() - frame.height() * 0.2)
                                   << QPointF(frame.left() + frame.width() * 0.35, frame.top() + frame.height() * 0.45)
                                   << QPointF(frame.left() + frame.width() * 0.6, frame.bottom() - frame.height() * 0.3)
                                   << QPointF(frame.right(), frame.top() + frame.height() * 0.5));
  painter.drawEllipse(QPointF(frame.left() + frame.width() * 0.75, frame.top() + frame.height() * 0.28), side / 14,
                      side / 14);
  pen.setColor(theme.rejectFlag);
  painter.setPen(pen);
  painter.drawLine(frame.bottomLeft() + QPointF(-side / 10, side / 10),
                   frame.topRight() + QPointF(side / 10, -side / 10));
  return picture;
}
