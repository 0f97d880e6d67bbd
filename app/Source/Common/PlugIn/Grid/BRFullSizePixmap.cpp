// The full-size picture part of a grid cell.
#include "BRFullSizePixmap.h"

#include <QPainter>

BRFullSizePixmap::BRFullSizePixmap(BrowserItem* item, QGraphicsItem* parent) : BItemPixmap(item, parent) {}

BRFullSizePixmap::~BRFullSizePixmap() = default;

void BRFullSizePixmap::setImage(const QImage& image) {
  prepareGeometryChange();
  mImage = image;
  mFullSize = image.size();
  mNotifyPainted = true;
  update();
}

void BRFullSizePixmap::setFullSize(const QSize& size) {
  prepareGeometryChange();
  mFullSize = size;
  update();
}

QRectF BRFullSizePixmap::boundingRect() const {
  // Drawn unscaled when a side is 0: the bounds must cover those pixels, or the view never
  // clears them.
  if ((mFullSize.width() <= 0 || mFullSize.height() <= 0) && !mImage.isNull()) {
    return QRectF(QPointF(0, 0), QSizeF(mImage.size()));
  }
  return QRectF(QPointF(0, 0), QSizeF(mFullSize));
}

void BRFullSizePixmap::paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) {
  if (!mImage.isNull()) {
    if (mFullSize.width() > 0 && mFullSize.height() > 0) {
      painter->drawImage(QRectF(QPointF(0, 0), QSizeF(mFullSize)), mImage);
    } else {
      painter->drawImage(QPointF(0, 0), mImage);
    }
  }
  QGraphicsWidget::paint(painter, option, widget);
  if (mNotifyPainted) {
    mNotifyPainted = false;
    emit fullsizeImagePainted();
  }
}
