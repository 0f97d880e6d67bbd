// A brush stroke in a layer mask: painted out towards 0 and in towards 255 along its path, soft
// by its hardness, never past its opacity where it crosses itself, clipped to the mask's edges.
#include <gtest/gtest.h>

#include <QImage>
#include <QPointF>

#include <vector>

#include "QVCoreStackMaskStroke.h"

namespace {

int At(const QImage& mask, int x, int y) { return mask.constScanLine(y)[x]; }

QImage Filled(int value) {
  QImage mask(120, 80, QImage::Format_Grayscale8);
  mask.fill(value);
  return mask;
}

struct StrokeCase {
  const char* name;
  int start;  // the mask before, one value (-1: no mask)
  QVCoreStackMaskStroke::Brush brush;
  std::vector<QPointF> path;
  int x, y;    // a pixel looked at
  int lo, hi;  // its value after the stroke, inclusive
};

TEST(MaskStroke, PaintsAlongItsPathByModeOpacityAndHardness) {
  const QVCoreStackMaskStroke::Brush out{10.0f, 1.0f, 1.0f, false};
  const QVCoreStackMaskStroke::Brush in{10.0f, 1.0f, 1.0f, true};
  const QVCoreStackMaskStroke::Brush half{10.0f, 1.0f, 0.5f, false};
  const QVCoreStackMaskStroke::Brush soft{10.0f, 0.0f, 1.0f, false};
  const std::vector<QPointF> line{{10, 40}, {110, 40}};
  const StrokeCase cases[] = {
      {"out on the path", 255, out, line, 60, 40, 0, 0},
      {"out, the path's end", 255, out, line, 109, 40, 0, 0},
      {"out, off the path", 255, out, line, 60, 10, 255, 255},
      {"no mask starts from one showing it all", -1, out, line, 60, 60, 255, 255},
      {"no mask, on the path", -1, out, line, 30, 40, 0, 0},
      {"in on the path", 0, in, line, 60, 40, 255, 255},
      {"in, off the path", 0, in, line, 60, 70, 0, 0},
      {"in over a grey mask", 100, in, line, 60, 40, 255, 255},
      {"half opacity stops half way", 255, half, line, 60, 40, 127, 128},
      // Back and forth over one place: the coverage is the stroke's, not a sum of its dabs.
      {"half opacity crossing itself", 255, half, {{10, 40}, {110, 40}, {10, 40}, {110, 40}}, 60, 40, 127, 128},
      {"soft: nearly full at the centre", 255, soft, line, 60, 40, 0, 8},
      {"soft: part way to the rim", 255, soft, line, 60, 45, 60, 200},
      {"soft: nothing at the rim", 255, soft, line, 60, 51, 255, 255},
      {"a path off the mask paints its part", 255, out, {{-100, -5}, {200, -5}}, 60, 3, 0, 0},
      {"a path off the mask, beyond the dab", 255, out, {{-100, -5}, {200, -5}}, 60, 8, 255, 255},
  };
  for (const StrokeCase& c : cases) {
    SCOPED_TRACE(c.name);
    QVCoreStackMaskStroke stroke(c.start < 0 ? QImage() : Filled(c.start), QSize(120, 80), c.brush);
    ASSERT_FALSE(stroke.isNull());
    for (const QPointF& p : c.path) stroke.addPoint(p);
    const int v = At(stroke.mask(), c.x, c.y);
    EXPECT_GE(v, c.lo);
    EXPECT_LE(v, c.hi);
    // The mask it began from stays as it was.
    EXPECT_EQ(At(stroke.before(), c.x, c.y), c.start < 0 ? 255 : c.start);
  }
}

TEST(MaskStroke, SoftFallsOffMonotonicallyFromTheCentre) {
  QVCoreStackMaskStroke stroke(Filled(255), QSize(), {20.0f, 0.25f, 1.0f, false});
  stroke.addPoint({60.5, 40.5});
  int last = -1;
  for (int x = 60; x < 82; ++x) {
    const int v = At(stroke.mask(), x, 40);
    EXPECT_GE(v, last) << x;
    last = v;
  }
  EXPECT_EQ(At(stroke.mask(), 60, 40), 0);
  EXPECT_EQ(At(stroke.mask(), 81, 40), 255);
}

TEST(MaskStroke, ReportsTheChangedPartAndWhetherAnythingChanged) {
  // Painting out a mask that is 0 already, or off the mask altogether (however far), changes nothing.
  for (const QPointF& p : {QPointF(60, 40), QPointF(-500, -500), QPointF(-1e12, 3e15)}) {
    QVCoreStackMaskStroke stroke(Filled(p.x() < 0 ? 255 : 0), QSize(), {10.0f, 1.0f, 1.0f, false});
    EXPECT_TRUE(stroke.addPoint(p).isEmpty());
    EXPECT_FALSE(stroke.changed());
  }
  QVCoreStackMaskStroke stroke(Filled(255), QSize(), {10.0f, 1.0f, 1.0f, false});
  const QRect first = stroke.addPoint({60, 40});
  EXPECT_TRUE(stroke.changed());
  EXPECT_TRUE(first.contains(60, 40));
  EXPECT_FALSE(first.contains(80, 40));
  EXPECT_TRUE(QRect(0, 0, 120, 80).contains(first));
  // A point nearer than the dabs' spacing adds no dab.
  EXPECT_TRUE(stroke.addPoint({60.5, 40}).isEmpty());
  // A path out to far away paints its part on the mask and no further.
  const QRect out = stroke.addPoint({1e12, 40});
  EXPECT_TRUE(out.contains(110, 40));
  EXPECT_TRUE(QRect(0, 0, 120, 80).contains(out));
}

TEST(MaskStroke, AMaskThatCannotBeMadeLeavesTheStrokeEmpty) {
  QVCoreStackMaskStroke stroke(QImage(), QSize(), {10.0f, 1.0f, 1.0f, false});
  EXPECT_TRUE(stroke.isNull());
  EXPECT_TRUE(stroke.addPoint({1, 1}).isEmpty());
  EXPECT_FALSE(stroke.changed());
}

}  // namespace
