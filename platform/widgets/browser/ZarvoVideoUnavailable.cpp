// The video picture without a frame.
#include "ZarvoVideoUnavailable.h"

#include <QPainter>

#include <algorithm>

#include "ZarvoBrowserTheme.h"

QImage ZarvoVideoUnavailable::image(const QSize& size) {
  if (size.isEmpty() || size.width() > 8192 || size.height() > 8192) return {};
  const ZarvoBrowserTheme theme = ZarvoBrowserTheme::createDefaultTheme();
  QImage picture(size, QImage::Format_ARGB32_Premultiplied);
  picture.fill(theme.cell);
  QPainter painter(&picture);
  painter.setRenderHint(QPainter::Antialiasing, true);
  const qreal side = std::min(size.width(), size.height()) * 0.6;
  const QRectF film(QPointF((size.width() - side) / 2, (size.height() - side * 0.7) / 2), QSizeF(side, side * 0.7));
  painter.setPen(Qt::NoPen);
  painter.setBrush(theme.placeholder);
  painter.drawRect(film);
  // Sprocket holes along both edges.
  painter.setBrush(theme.cell);
  const qreal hole = side / 16;
  for (int i = 0; i < 6; ++i) {
    const qreal x = film.left() + hole + i * (film.width() - 2 * hole) / 6;
    painter.drawRect(QRectF(x, film.top() + hole / 2, hole, hole));
    painter.drawRect(QRectF(x, film.bottom() - 1.5 * hole, hole, hole));
  }
  // The play mark.
  const QPointF c = film.center();
  const qreal r = side / 6;
  painter.drawPolygon(QPolygonF() << c + QPointF(-r * 0.6, -r) << c + QPointF(r, 0) << c + QPointF(-r * 0.6, r));
  return picture;
}
