// The affine matrix: construction about a centre, product order, inverse,
// pixel snapping of mapped rectangles and the fit of turned rectangles.
#include <gtest/gtest.h>

#include "QVAffineTransform.h"

namespace {

// Maps points and rectangles whose images can be worked out by hand and compares the results
// within a small tolerance, since sines and cosines are not exact in float. Matrix literals list
// a, b, c, d, tx, ty. The later tests build on the earlier ones: rectangle mapping relies on the
// turn direction, and the resize tests on rectangle mapping.
constexpr float kEps = 1e-4f;

TEST(Affine, RotationAboutCentre) {
  // The angle is in degrees and turns x towards y: (x, y) goes to (-y, x), so (1, 0) lands on (0,
  // 1).
  const QVAffineTransform m = QVAffineTransformMake(90, 1, 1, 0, 0, 0, 0);
  const _QVPointF p = QVAffineTransformTransformPointF({1, 0}, m);
  EXPECT_NEAR(p.x, 0, kEps);
  EXPECT_NEAR(p.y, 1, kEps);
  // The centre of a turn is its fixed point, so (10, 10) must come back unchanged.
  const QVAffineTransform c = QVAffineTransformMake(90, 1, 1, 10, 10, 0, 0);
  const _QVPointF q = QVAffineTransformTransformPointF({10, 10}, c);
  EXPECT_NEAR(q.x, 10, kEps);
  EXPECT_NEAR(q.y, 10, kEps);
  const QVAffineTransform t = QVAffineTransformMake(0, 2, 3, 1, 1, 5, 6);
  const _QVPointF r = QVAffineTransformTransformPointF({2, 2}, t);  // (1,1) + S(1,1) + (5,6)
  EXPECT_NEAR(r.x, 8, kEps);
  EXPECT_NEAR(r.y, 10, kEps);
}

TEST(Affine, ConcatAppliesSecondFirst) {
  const QVAffineTransform translate = {1, 0, 0, 1, 5, 0};
  const QVAffineTransform scale = {2, 0, 0, 2, 0, 0};
  // The scale acts first: (1, 1) becomes (2, 2), then moves by 5 to (7, 2). The other order would
  // give (12, 2).
  const _QVPointF p = QVAffineTransformTransformPointF({1, 1}, QVAffineTransformConcat(translate, scale));
  EXPECT_FLOAT_EQ(p.x, 7);
  EXPECT_FLOAT_EQ(p.y, 2);
}

TEST(Affine, Invert) {
  // x' = 2x + 6 inverts to x = 0.5x' - 3, and y' = 4y + 8 to y = 0.25y' - 2.
  const QVAffineTransform i = QVAffineTransformInvert({2, 0, 0, 4, 6, 8});
  EXPECT_FLOAT_EQ(i.a, 0.5f);
  EXPECT_FLOAT_EQ(i.b, 0);
  EXPECT_FLOAT_EQ(i.c, 0);
  EXPECT_FLOAT_EQ(i.d, 0.25f);
  EXPECT_FLOAT_EQ(i.tx, -3);
  EXPECT_FLOAT_EQ(i.ty, -2);
}

TEST(Affine, TransformRectMargin) {
  // Snapping goes outwards: a shift of 0.5 covers 0.5 to 10.5, which takes columns 0 to 11.
  // Without the margin, 10.002 would grow to 11 and -0.002 would drop to -1.
  struct Case {
    QVAffineTransform m;
    _QVRect expected;
  } cases[] = {
      {{0.5f, 0, 0, 0.5f, 0, 0}, {0, 0, 5, 5}},
      {{1, 0, 0, 1, 0.002f, 0}, {0, 0, 10, 10}},  // within 1/256 of the grid: no growth
      {{1, 0, 0, 1, 0.5f, 0}, {0, 0, 11, 10}},
      {{1, 0, 0, 1, -0.002f, 0}, {0, 0, 10, 10}},
  };
  for (const Case& c : cases) {
    const _QVRect r = QVAffineTransformTransformRect({0, 0, 10, 10}, c.m);
    EXPECT_EQ(r.x, c.expected.x);
    EXPECT_EQ(r.y, c.expected.y);
    EXPECT_EQ(r.width, c.expected.width);
    EXPECT_EQ(r.height, c.expected.height);
  }
  // With (x, y) going to (-y, x), a height of 20 becomes the span -20 to 0 in x, and the width of
  // 10 becomes the height.
  const _QVRectF f = QVAffineTransformTransformRectF({0, 0, 10, 20}, QVAffineTransformMake(90, 1, 1, 0, 0, 0, 0));
  EXPECT_NEAR(f.x, -20, kEps);
  EXPECT_NEAR(f.width, 20, kEps);
  EXPECT_NEAR(f.height, 10, kEps);
}

TEST(Affine, ResizeFitsTurnedSource) {
  // Turned by 90 degrees, 200 x 100 has the footprint 100 x 200 and fills the destination at scale
  // 1. The box must also start at 0, so the matrix has to carry the offset that undoes the turn's
  // shift.
  const QVAffineTransform m =
      QVAffineTransformMakeResizeF(false, false, 90, false, {0, 0, 200, 100}, {0, 0, 100, 200}, 1, 1);
  const _QVRectF box = QVAffineTransformTransformRectF({0, 0, 200, 100}, m);
  EXPECT_NEAR(box.x, 0, 1e-3);
  EXPECT_NEAR(box.y, 0, 1e-3);
  EXPECT_NEAR(box.width, 100, 1e-3);
  EXPECT_NEAR(box.height, 200, 1e-3);
  // Unturned, the ratios are 100/200 = 0.5 and 200/100 = 2. With the fourth argument true the
  // larger one is used on both axes, so the source covers the destination instead of fitting
  // inside it.
  const QVAffineTransform u =
      QVAffineTransformMakeResizeF(false, false, 0, true, {0, 0, 200, 100}, {0, 0, 100, 200}, 1, 1);
  EXPECT_FLOAT_EQ(u.a, 2);
  EXPECT_FLOAT_EQ(u.d, 2);
  const QVAffineTransform flip =
      QVAffineTransformMakeResize({0, 0, 10, 10}, {0, 0, 10, 10}, true, 1, 1, false, 0, false);
  const _QVPointF p = QVAffineTransformTransformPointF({0, 0}, flip);
  EXPECT_NEAR(p.x, 10, kEps);  // the left edge lands on the right
  EXPECT_NEAR(p.y, 0, kEps);
}

}  // namespace
