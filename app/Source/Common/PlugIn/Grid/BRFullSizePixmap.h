// A grid cell's picture part that draws one picture stretched to a given full size, and says
// once that it has painted a new picture.
#pragma once

#include <QImage>
#include <QSize>

#include "BItemPixmap.h"

class BrowserItem;

class BRFullSizePixmap : public BItemPixmap {
  Q_OBJECT

 public:
  BRFullSizePixmap(BrowserItem* item, QGraphicsItem* parent);
  ~BRFullSizePixmap() override;

  // Stores the picture; the full size becomes its size, and the next paint is announced.
  void setImage(const QImage& image);
  // The size the picture is drawn at (the picture stays).
  void setFullSize(const QSize& size);
  QSize fullSize() const { return mFullSize; }

  // (0, 0, full size); while a side of the full size is 0 and a picture is set, the picture's
  // own rectangle at (0, 0), which is what is painted then.
  QRectF boundingRect() const override;
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

 signals:
  void fullsizeImagePainted();

 private:
  QSize mFullSize{0, 0};
  QImage mImage;
  bool mNotifyPainted = true;
};
