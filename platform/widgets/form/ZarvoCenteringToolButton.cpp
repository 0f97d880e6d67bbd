// The widget set's centre button: checkable, its cross-hair drawn in the palette's text colour.
#include "ZarvoCenteringToolButton.h"

#include <QIcon>
#include <QPainter>
#include <QPixmap>

namespace {
// Paints a 16 × 16 cross-hair and makes it the icon of a checkable button. The ring and the four
// strokes centre on (8, 8), and the strokes stop 2 units short of it to leave the middle open.
QIcon CrossHair(const QColor& colour) {
  QPixmap pixmap(16, 16);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour, 1.5));
  painter.drawEllipse(QRectF(3.5, 3.5, 9, 9));
  painter.drawLine(QPointF(8, 1), QPointF(8, 6));
  painter.drawLine(QPointF(8, 10), QPointF(8, 15));
  painter.drawLine(QPointF(1, 8), QPointF(6, 8));
  painter.drawLine(QPointF(10, 8), QPointF(15, 8));
  return QIcon(pixmap);
}
}  // namespace

ZarvoCenteringToolButton::ZarvoCenteringToolButton(QWidget* parent) : QToolButton(parent) {
  setCheckable(true);
  setText(tr("Center"));
  // The colour is fixed into the pixmap here, so the palette should be in place before the button
  // is built.
  setIcon(CrossHair(palette().color(QPalette::ButtonText)));
  setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
  setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
}

ZarvoCenteringToolButton::~ZarvoCenteringToolButton() = default;
