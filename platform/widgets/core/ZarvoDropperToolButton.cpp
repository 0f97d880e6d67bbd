// The dropper button.
#include "ZarvoDropperToolButton.h"

#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {
// A pipette drawn at the button's icon size: the bulb at the top right, the tube to the bottom left.
QIcon DropperIcon() {
  QPixmap pixmap(32, 32);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(210, 210, 210), 3.0, Qt::SolidLine, Qt::RoundCap));
  painter.drawLine(QPointF(7, 25), QPointF(20, 12));
  painter.setBrush(QColor(210, 210, 210));
  painter.setPen(Qt::NoPen);
  painter.drawEllipse(QPointF(23, 9), 5.0, 5.0);
  painter.drawEllipse(QPointF(6, 26), 2.0, 2.0);
  return QIcon(pixmap);
}
}  // namespace

ZarvoDropperToolButton::ZarvoDropperToolButton(QWidget* parent) : ZarvoToolButton(parent) {
  setCheckable(true);
  setAutoRaise(true);
  setIcon(DropperIcon());
  setIconSize(QSize(16, 16));
}
