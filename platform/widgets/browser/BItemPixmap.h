// The picture part of a grid cell: draws the picture the grid's model answers for the cell,
// centred with its aspect kept, or the theme's placeholder; the model is asked only here.
#pragma once

#include <QGraphicsWidget>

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

 private:
  BrowserItem* fItem;
};
