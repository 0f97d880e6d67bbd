// The panel toggle's double arrow, drawn for its state.
#include "ZarvoDoubleArrowButton.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace {

constexpr int kDoubleArrowSide = 16;

// Two chevrons pointing left (or right when mirrored).
QPixmap DoubleArrowPixmap(bool pointLeft) {
  QPixmap pixmap(kDoubleArrowSide, kDoubleArrowSide);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(QColor(220, 220, 220), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
  for (const double x : {3.0, 8.0}) {
    QPainterPath chevron;
    const double tip = pointLeft ? x : kDoubleArrowSide - x;
    const double back = pointLeft ? x + 5.0 : kDoubleArrowSide - x - 5.0;
    chevron.moveTo(back, 3.0);
    chevron.lineTo(tip, 8.0);
    chevron.lineTo(back, 13.0);
    painter.drawPath(chevron);
  }
  return pixmap;
}

}  // namespace

ZarvoDoubleArrowButton::ZarvoDoubleArrowButton(Side side, QWidget* parent) : ZarvoToolButton(parent), fSide(side) {
  setCheckable(false);
  setAutoRaise(true);
  UpdateIcon();
}

void ZarvoDoubleArrowButton::setDoubleArrowState(bool state) {
  if (fState == state) return;
  fState = state;
  UpdateIcon();
}

void ZarvoDoubleArrowButton::UpdateIcon() {
  // Toward the edge: left for the left arrow, right for the right arrow.
  const bool pointLeft = (fSide == Side::Left) == fState;
  setIcon(QIcon(DoubleArrowPixmap(pointLeft)));
}
