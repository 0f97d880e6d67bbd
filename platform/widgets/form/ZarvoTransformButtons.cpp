// The transform buttons: five tool buttons in a row, each drawn as a small arrow or mirror sign in
// the palette's text colour, each telling its own click.
#include "ZarvoTransformButtons.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>
#include <QToolButton>

namespace {
enum class Sign { kRotateCCW, kRotateCW, kFlipHorizontal, kFlipVertical, kFill };

QIcon SignIcon(Sign sign, const QColor& colour) {
  QPixmap pixmap(18, 18);
  pixmap.fill(Qt::transparent);
  QPainter painter(&pixmap);
  painter.setRenderHint(QPainter::Antialiasing);
  painter.setPen(QPen(colour, 1.5));
  switch (sign) {
    case Sign::kRotateCCW:
    case Sign::kRotateCW: {
      const bool cw = sign == Sign::kRotateCW;
      painter.drawArc(QRectF(3.5, 3.5, 11, 11), cw ? 180 * 16 : 0, cw ? -270 * 16 : 270 * 16);
      const QPointF tip = cw ? QPointF(9, 3.5) : QPointF(9, 3.5);
      painter.drawLine(tip, tip + QPointF(cw ? -3 : 3, -2.5));
      painter.drawLine(tip, tip + QPointF(cw ? -3 : 3, 2.5));
      break;
    }
    case Sign::kFlipHorizontal:
      painter.drawLine(QPointF(9, 2), QPointF(9, 16));
      painter.drawPolygon(QPolygonF({QPointF(7, 4), QPointF(2, 14), QPointF(7, 14)}));
      painter.drawPolygon(QPolygonF({QPointF(11, 4), QPointF(16, 14), QPointF(11, 14)}));
      break;
    case Sign::kFlipVertical:
      painter.drawLine(QPointF(2, 9), QPointF(16, 9));
      painter.drawPolygon(QPolygonF({QPointF(4, 7), QPointF(14, 2), QPointF(14, 7)}));
      painter.drawPolygon(QPolygonF({QPointF(4, 11), QPointF(14, 16), QPointF(14, 11)}));
      break;
    case Sign::kFill:
      painter.drawRect(QRectF(2.5, 2.5, 13, 13));
      painter.drawLine(QPointF(5, 9), QPointF(13, 9));
      painter.drawLine(QPointF(9, 5), QPointF(9, 13));
      break;
  }
  return QIcon(pixmap);
}
}  // namespace

ZarvoTransformButtons::ZarvoTransformButtons(QWidget* parent) : QWidget(parent) {
  auto* row = new QHBoxLayout(this);
  row->setSpacing(2);
  row->setContentsMargins(0, 0, 0, 0);
  const QColor ink = palette().color(QPalette::ButtonText);
  auto make = [&](const char* name, Sign sign, const QString& tip, void (ZarvoTransformButtons::*told)()) {
    auto* button = new QToolButton(this);
    button->setObjectName(QString::fromLatin1(name));
    button->setIcon(SignIcon(sign, ink));
    button->setToolTip(tip);
    button->setAutoRaise(true);
    row->addWidget(button);
    connect(button, &QToolButton::clicked, this, told);
    return button;
  };
  mRotateCCW = make("rotateCCWButton", Sign::kRotateCCW, tr("Rotate counter-clockwise"),
                    &ZarvoTransformButtons::rotateCounterClockwiseClicked);
  mRotateCW =
      make("rotateCWButton", Sign::kRotateCW, tr("Rotate clockwise"), &ZarvoTransformButtons::rotateClockwiseClicked);
  mFlipHorizontal = make("flipHorizontalButton", Sign::kFlipHorizontal, tr("Flip horizontal"),
                         &ZarvoTransformButtons::flipHorizontalClicked);
  mFlipVertical =
      make("flipVerticalButton", Sign::kFlipVertical, tr("Flip vertical"), &ZarvoTransformButtons::flipVerticalClicked);
  mFill = make("fillButton", Sign::kFill, tr("Fill"), &ZarvoTransformButtons::fillClicked);
  row->addStretch(1);
}

ZarvoTransformButtons::~ZarvoTransformButtons() = default;

void ZarvoTransformButtons::setFillButtonVisible(bool visible) { mFill->setVisible(visible); }

void ZarvoTransformButtons::setRotateCounterClockwiseVisible(bool visible) { mRotateCCW->setVisible(visible); }
