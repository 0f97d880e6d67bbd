// The line masks' marks: a shape's outline mapped onto the view, the light line over a dark rim,
// the inside tinted and the points as grabbers only when asked, nothing off the map.
#include <gtest/gtest.h>

#include <QImage>
#include <QPainter>

#include "QVCoreFilterLineMaskOverlay.h"

namespace {

// A 400 x 300 photo drawn at the view's origin one to one.
QVCoreFilterLineMaskOverlay::MapCB OneToOne() {
  return [](QPointF place, QPointF& view) {
    view = QPointF(place.x() * 400, place.y() * 300);
    return true;
  };
}

QVLineMaskShape Square() {
  QVLineMaskShape shape;
  shape.points = {{0.25, 0.25}, {0.75, 0.25}, {0.75, 0.75}, {0.25, 0.75}};
  return shape;
}

QImage Drawn(const QVCoreFilterLineMaskOverlay& overlay, const QVLineMaskShape& shape) {
  QImage picture(400, 300, QImage::Format_ARGB32);
  picture.fill(Qt::transparent);
  QPainter painter(&picture);
  overlay.draw(painter, shape, QColor(255, 255, 255, 230));
  return picture;
}

TEST(LineMaskOverlay, TheShapeIsOutlinedWhereItLiesAndItsPointsOnlyWhenAsked) {
  QVCoreFilterLineMaskOverlay overlay(QSize(400, 300), OneToOne());
  const QRectF bounds = overlay.outline(Square()).boundingRect();
  EXPECT_NEAR(bounds.left(), 100, 0.5);
  EXPECT_NEAR(bounds.right(), 300, 0.5);
  EXPECT_NEAR(bounds.top(), 75, 0.5);
  EXPECT_NEAR(bounds.bottom(), 225, 0.5);
  const struct {
    const char* what;
    bool filled, grabbers;
    bool inside, grabberOutside;
  } cases[] = {
      {"a finished shape: its outline alone", false, false, false, false},
      {"the shape under way: tinted, with its points", true, true, true, true},
  };
  for (const auto& c : cases) {
    overlay.setFilled(c.filled);
    overlay.setShowGrabber(c.grabbers);
    const QImage picture = Drawn(overlay, Square());
    EXPECT_GT(qAlpha(picture.pixel(200, 75)), 0) << c.what << ": the top edge";
    EXPECT_EQ(qAlpha(picture.pixel(200, 150)) > 0, c.inside) << c.what << ": the inside";
    // A grabber reaches past the corner, outside the outline.
    EXPECT_EQ(qAlpha(picture.pixel(97, 72)) > 0, c.grabberOutside) << c.what << ": the corner's grabber";
    EXPECT_EQ(qAlpha(picture.pixel(20, 20)), 0) << c.what;
  }
}

TEST(LineMaskOverlay, NothingIsDrawnOffTheMapOrWithoutAPhoto) {
  QVCoreFilterLineMaskOverlay offMap(QSize(400, 300), [](QPointF, QPointF&) { return false; });
  offMap.setShowGrabber(true);
  EXPECT_TRUE(offMap.outline(Square()).isEmpty());
  const QImage picture = Drawn(offMap, Square());
  EXPECT_EQ(qAlpha(picture.pixel(200, 75)), 0);
  EXPECT_EQ(qAlpha(picture.pixel(100, 75)), 0);
  EXPECT_TRUE(QVCoreFilterLineMaskOverlay(QSize(), OneToOne()).outline(Square()).isEmpty());
}

}  // namespace
