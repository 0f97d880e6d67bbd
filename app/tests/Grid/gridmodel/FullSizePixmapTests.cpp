// The full-size picture part of a grid cell: drawing stretched or, with a side of 0, unscaled at
// the origin with bounds that cover it; the painted signal once per new picture.
#include <gtest/gtest.h>

#include <QGraphicsScene>
#include <QPainter>
#include <QSignalSpy>

#include "BRFullSizePixmap.h"

namespace {

QImage RenderScene(QGraphicsScene& scene, const QSize& size) {
  QImage out(size, QImage::Format_ARGB32_Premultiplied);
  out.fill(Qt::black);
  QPainter painter(&out);
  scene.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)), QRectF(QPointF(0, 0), QSizeF(size)));
  return out;
}

QImage RedPicture() {
  QImage picture(20, 10, QImage::Format_ARGB32_Premultiplied);
  picture.fill(Qt::red);
  return picture;
}

TEST(FullSizePixmap, ZeroSideDrawsUnscaledAtTheOriginWithinItsBounds) {
  QGraphicsScene scene;
  auto* item = new BRFullSizePixmap(nullptr, nullptr);
  scene.addItem(item);
  item->setImage(RedPicture());
  EXPECT_EQ(item->fullSize(), QSize(20, 10));
  item->setFullSize(QSize(0, 10));
  // What is painted lies within the bounds, so the view clears it when the item changes.
  EXPECT_EQ(item->boundingRect(), QRectF(0, 0, 20, 10));
  const QImage out = RenderScene(scene, {40, 20});
  EXPECT_EQ(QColor(out.pixel(0, 0)), QColor(Qt::red));
  EXPECT_EQ(QColor(out.pixel(19, 9)), QColor(Qt::red));
  EXPECT_EQ(QColor(out.pixel(25, 5)), QColor(Qt::black));
  EXPECT_EQ(QColor(out.pixel(5, 15)), QColor(Qt::black));
}

TEST(FullSizePixmap, FullSizeStretchesThePicture) {
  QGraphicsScene scene;
  auto* item = new BRFullSizePixmap(nullptr, nullptr);
  scene.addItem(item);
  item->setImage(RedPicture());
  item->setFullSize(QSize(40, 20));
  EXPECT_EQ(item->boundingRect(), QRectF(0, 0, 40, 20));
  const QImage out = RenderScene(scene, {50, 30});
  EXPECT_EQ(QColor(out.pixel(38, 18)), QColor(Qt::red));
  EXPECT_EQ(QColor(out.pixel(45, 25)), QColor(Qt::black));
  // Without a picture the bounds are the full size as set, even with a side of 0.
  auto* empty = new BRFullSizePixmap(nullptr, nullptr);
  scene.addItem(empty);
  empty->setFullSize(QSize(0, 10));
  EXPECT_EQ(empty->boundingRect(), QRectF(0, 0, 0, 10));
}

TEST(FullSizePixmap, PaintedSignalOncePerNewPicture) {
  QGraphicsScene scene;
  auto* item = new BRFullSizePixmap(nullptr, nullptr);
  scene.addItem(item);
  QSignalSpy painted(item, &BRFullSizePixmap::fullsizeImagePainted);
  // A new item without a picture announces its first paint.
  item->setFullSize(QSize(10, 10));
  RenderScene(scene, {20, 20});
  EXPECT_EQ(painted.count(), 1);
  RenderScene(scene, {20, 20});
  EXPECT_EQ(painted.count(), 1);
  item->setImage(RedPicture());
  EXPECT_EQ(painted.count(), 1);  // not before it is painted
  RenderScene(scene, {20, 20});
  RenderScene(scene, {20, 20});
  EXPECT_EQ(painted.count(), 2);
  item->setImage(RedPicture());
  RenderScene(scene, {20, 20});
  EXPECT_EQ(painted.count(), 3);
}

}  // namespace
