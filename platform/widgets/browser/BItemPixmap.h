// The picture part of a grid cell: draws the picture the grid's model answers for the cell,
// centred with its aspect kept, or the theme's placeholder; the model is asked only here.
// A picture of another size is scaled once and its copy drawn while the model answers the same
// picture at the same cell size.
#pragma once

#include <QGraphicsWidget>
#include <QImage>

class BrowserItem;

class BItemPixmap : public QGraphicsWidget {
  Q_OBJECT

 public:
  BItemPixmap(BrowserItem* item, QGraphicsItem* parent = nullptr);
  ~BItemPixmap() override;

  BrowserItem* browserItem() const { return fItem; }
  void paint(QPainter* painter, const QStyleOptionGraphicsItem* option, QWidget* widget) override;

  // The rectangle picture takes inside area, aspect kept, centred.
  static QRectF fittedRect(const QSizeF& picture, const QRectF& area);
  // The rectangle that covers area with the picture's proportions (centred; the overhang clipped).
  static QRectF filledRect(const QSizeF& picture, const QRectF& area);

 private:
  BrowserItem* fItem;
  // The last picture scaled into the cell: the model's picture it came from (QImage::cacheKey),
  // the cell's size in device pixels, and the copy.
  qint64 fScaledFrom = 0;
  QSize fScaledFor;
  QImage fScaled;
};
