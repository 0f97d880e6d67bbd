// Edge conventions of the geometry values: integer rectangles with inclusive
// far edges, half-open float rectangles, flooring conversions, scene edges.
#include <gtest/gtest.h>

#include "QVGeometry.h"

namespace {

// Feeds small literal values to the geometry functions and compares the results field by field, so
// a failure shows which coordinate is off. Integer and float rectangles follow different edge
// rules: {2, 3, 5, 4} has its right edge at 6 as integers and at 7 as floats. The tests share no
// state, and the scene functions are the ones that change a value in place through a pointer.
// Several cases pin results on the exact boundary, where a change from < to <= would show.
void ExpectRect(_QVRect r, int32_t x, int32_t y, int32_t w, int32_t h) {
  EXPECT_EQ(r.x, x);
  EXPECT_EQ(r.y, y);
  EXPECT_EQ(r.width, w);
  EXPECT_EQ(r.height, h);
}

TEST(GeometryRect, IntersectTouchingAndApart) {
  // For the touching pair the left edge is max(0, 10) = 10 and the right edge min(10, 20) = 10, so
  // the width is 0 while the height stays 10. Code that asks for an overlap must therefore look at
  // the sides, not compare with an all-zero rectangle.
  struct Case {
    _QVRect a, b, expected;
  } cases[] = {
      {{0, 0, 10, 10}, {10, 0, 10, 10}, {10, 0, 0, 10}},  // touching: zero width at the computed origin
      {{0, 0, 10, 10}, {11, 0, 10, 10}, {0, 0, 0, 0}},    // one pixel apart
      {{0, 0, 10, 10}, {5, 5, 10, 10}, {5, 5, 5, 5}},
      {{-5, -5, 10, 10}, {0, 0, 3, 3}, {0, 0, 3, 3}},
  };
  for (const Case& c : cases) {
    const _QVRect r = QVRectIntersect(c.a, c.b);
    ExpectRect(r, c.expected.x, c.expected.y, c.expected.width, c.expected.height);
  }
}

TEST(GeometryRect, FloatIntersectKeepsZeroWidthOnlyWhenTouching) {
  const _QVRectF touch = QVRectFIntersect({0, 0, 10, 10}, {10, 0, 5, 5});
  EXPECT_FLOAT_EQ(touch.x, 10);
  EXPECT_FLOAT_EQ(touch.width, 0);
  EXPECT_FLOAT_EQ(touch.height, 5);
  // A gap of 0.5 must give the zero rectangle, not a width of -0.5.
  const _QVRectF apart = QVRectFIntersect({0, 0, 10, 10}, {10.5f, 0, 5, 5});
  EXPECT_TRUE(QVRectFEqual(apart, {0, 0, 0, 0}));
}

TEST(GeometryRect, SupersectPassesOverEmptyOperands) {
  // The empty operand is left out altogether. Counting its position would stretch the result as
  // far as (5, 8).
  ExpectRect(QVRectSupersect({5, 5, 0, 3}, {1, 1, 2, 2}), 1, 1, 2, 2);
  ExpectRect(QVRectSupersect({1, 1, 2, 2}, {5, 5, 3, 0}), 1, 1, 2, 2);
  ExpectRect(QVRectSupersect({0, 0, 2, 2}, {5, 5, 2, 2}), 0, 0, 7, 7);
  // For integers a side of exactly zero means empty, so a negative width does not count as empty.
  // The float test has a tolerance, and 1e-5 already falls under it.
  EXPECT_FALSE(QVRectEmpty({0, 0, -3, 4}));
  EXPECT_TRUE(QVRectEmpty({0, 0, 0, 4}));
  EXPECT_TRUE(QVRectFEmpty({0, 0, 1e-5f, 4}));
  const _QVRectF u = QVRectFSupersect({0, 0, 1e-6f, 1}, {2, 2, 1, 1});
  EXPECT_TRUE(QVRectFEqual(u, {2, 2, 1, 1}));
}

TEST(GeometryRect, EdgesAndCentre) {
  const _QVRect r = {2, 3, 5, 4};
  // The last column inside is 2 + 5 - 1 = 6, and the last row 3 + 4 - 1 = 6.
  EXPECT_EQ(QVRectGetMaxX(r), 6);
  EXPECT_EQ(QVRectBottom(r), 6);
  EXPECT_EQ(QVRectBottomRight(r).x, 6);
  const _QVRectF f = {2, 3, 5, 4};
  // Float edges are not reduced by one: 2 + 5 = 7 and 3 + 4 = 7.
  EXPECT_FLOAT_EQ(QVRectFGetMaxX(f), 7);
  EXPECT_FLOAT_EQ(QVRectFBottomLeft(f).y, 7);
  // Half of an odd side goes up: 5 / 2 = 2.5 gives 3, while 4 / 2 gives exactly 2.
  const _QVPoint c = QVRectGetCenter({0, 0, 5, 4});
  EXPECT_EQ(c.x, 3);
  EXPECT_EQ(c.y, 2);
  // Corner 2 is on the right edge and corner 3 on the left, so the corners run round the outline
  // and not row by row.
  const _QVQuad q = QVRectFToQVQuad(f);
  EXPECT_FLOAT_EQ(q.p[2].x, 7);
  EXPECT_FLOAT_EQ(q.p[3].x, 2);
}

TEST(GeometryRect, FloorSnapping) {
  // Positions go to the next lower integer on both sides of zero: -0.5 becomes -1, where a plain
  // cast would give 0.
  ExpectRect(QVRectFToQVRectISQ({0.5f, 0.5f, 2.0f, 2.0f}), 0, 0, 2, 2);
  ExpectRect(QVRectFToQVRectISQ({-0.5f, 0, 1.0f, 1.0f}), -1, 0, 1, 1);
  // Abutting float rectangles give abutting integer rectangles.
  const _QVRect a = QVRectFToQVRectISQ({0.3f, 0, 1.4f, 1});
  // The first rectangle ends at 0.3 + 1.4 = 1.7, where this one starts. Both edges must land on
  // column 1, or tiles would overlap or leave a gap.
  const _QVRect b = QVRectFToQVRectISQ({1.7f, 0, 2.0f, 1});
  EXPECT_EQ(a.x + a.width, b.x);
  const _QVPoint p = QVPointFToQVPointISQ({-0.1f, 2.9f});
  EXPECT_EQ(p.x, -1);
  EXPECT_EQ(p.y, 2);
}

TEST(GeometryRect, ScaleTruncatesTowardZero) {
  // Each field is cut on its own: 1.5 becomes 1, and -1.5 becomes -1. The floor conversions above
  // would give -2, so the two roundings are not interchangeable below zero.
  ExpectRect(QVRectScale({3, 3, 3, 3}, 0.5f), 1, 1, 1, 1);
  EXPECT_EQ(QVRectScale({-3, 0, 3, 3}, 0.5f).x, -1);
}

TEST(GeometryRect, InRectAndOutcode) {
  EXPECT_TRUE(QVRectInRect({0, 0, 10, 10}, {0, 0, 10, 10}));
  EXPECT_FALSE(QVRectInRect({1, 0, 10, 10}, {0, 0, 10, 10}));
  EXPECT_TRUE(QVRectFInRect({0, 0, 10, 10}, {0, 0, 10, 10}));
  // A set bit marks an edge that lies inside, so a fully contained rectangle gives 15, not 0. In
  // the next case x runs from -1 to 1 and y from 1 to 21, so two edges are inside and two bits
  // remain.
  EXPECT_EQ(QVRectFOutcode({1, 1, 2, 2}, {0, 0, 10, 10}), 15u);
  EXPECT_EQ(QVRectFOutcode({-1, 1, 2, 20}, {0, 0, 10, 10}), 4u | 2u);
  EXPECT_TRUE(QVRectFIsInfinite({-500000, -500000, 1000000, 1000000}));
  EXPECT_TRUE(QVRectFIsAtInfinity({-1000000, -1000000, 10, 10}));
}

TEST(GeometryRect, FittingAndScaleFactors) {
  // The tighter side sets the scale: 100/400 = 0.25 turns 400 x 200 into 100 x 50. A zero side has
  // no usable ratio and gives the zero rectangle.
  ExpectRect(QVRectFitInRectProportional({0, 0, 400, 200}, {0, 0, 100, 100}), 0, 0, 100, 50);
  ExpectRect(QVRectFitInRectProportional({0, 0, 200, 400}, {0, 0, 100, 100}), 0, 0, 50, 100);
  ExpectRect(QVRectFitInRectProportional({0, 0, 0, 400}, {0, 0, 100, 100}), 0, 0, 0, 0);
  // The factor is the smaller of 40/10 and 20/10, which is 2. The clamped form never enlarges and
  // returns 1.
  EXPECT_FLOAT_EQ(QVRectFCalcScaleFactor({0, 0, 10, 10}, {0, 0, 40, 20}), 1.0f);
  EXPECT_FLOAT_EQ(QVRectFCalcScaleFactorNoClamp({0, 0, 10, 10}, {0, 0, 40, 20}), 2.0f);
  EXPECT_FLOAT_EQ(QVRectCalcScaleFactor({0, 0, 10, 10}, {0, 0, 5, 20}), 0.5f);
}

TEST(GeometryRect, RelativeAndMapped) {
  const _QVRectF ref = {10, 20, 100, 200};
  // (60 - 10) / 100 and (120 - 20) / 200 are both 0.5, as are the size ratios. Mapping back must
  // add the reference origin again.
  const _QVRectF rel = QVRectFCreateResIndependent(ref, {60, 120, 50, 100});
  EXPECT_TRUE(QVRectFEqual(rel, {0.5f, 0.5f, 0.5f, 0.5f}));
  EXPECT_TRUE(QVRectFEqual(QVRectFFromResIndependent(ref, rel), {60, 120, 50, 100}));
  // (5, 5) is halfway across the source, so it lands at 100 + 0.5 x 20 = 110 and 100 + 0.5 x 40 =
  // 120.
  const _QVPointF p = QVPointFCreateMappedPoint({5, 5}, {0, 0, 10, 10}, {100, 100, 20, 40});
  EXPECT_FLOAT_EQ(p.x, 110);
  EXPECT_FLOAT_EQ(p.y, 120);
}

TEST(GeometryPoint, DivisionByZeroGivesZero) {
  // The zero check is made per component: y gives 0 while x still divides, 7 / 2 = 3.
  const _QVPoint d = QVPointDiv({7, 7}, {2, 0});
  EXPECT_EQ(d.x, 3);
  EXPECT_EQ(d.y, 0);
  EXPECT_EQ(QVPointDiv({-7, 0}, {2, 1}).x, -3);
  const _QVPointF f = QVPointFDiv({1, 1}, {0, 2});
  EXPECT_FLOAT_EQ(f.x, 0);
  EXPECT_FLOAT_EQ(f.y, 0.5f);
}

TEST(GeometryPoint, VectorsAndLines) {
  const _QVPointF tiny = {0.0005f, 0};
  // A vector this short is returned as it is, not divided by a length close to zero, so the result
  // is not always of unit length.
  const _QVPointF n = QVVec2FNorm(tiny);
  EXPECT_FLOAT_EQ(n.x, 0.0005f);
  const _QVPointF unit = QVVec2FNorm({3, 4});
  EXPECT_FLOAT_EQ(unit.x, 0.6f);
  // The normal is the vector turned by 90 degrees and brought to unit length: (0, 2) gives (-1,
  // 0).
  const _QVPointF normal = QVLineVec2FNormal({0, 2});
  EXPECT_FLOAT_EQ(normal.x, -1);
  EXPECT_TRUE(QVPointOnLine({4, 4}, {0, 0}, {1, 1}));  // beyond the segment, on the line
  EXPECT_FALSE(QVPointOnLine({4, 5}, {0, 0}, {1, 1}));
  EXPECT_TRUE(QVPointInRect({9, 9}, {0, 0, 10, 10}));
  EXPECT_FALSE(QVPointInRect({10, 9}, {0, 0, 10, 10}));
  EXPECT_FALSE(QVPointFInRectF({10, 9}, {0, 0, 10, 10}));
  // The margin widens the rectangle to 10 + 0.5, and the widened limit itself still counts as
  // inside.
  EXPECT_TRUE(QVPointFInRectFArea({10.5f, 9}, {0, 0, 10, 10}, 0.5f));
  EXPECT_FLOAT_EQ(QVPointDistance({0, 0}, {3, 4}), 5);
  EXPECT_TRUE(QVVec2FIsInfinite({1000000, 1000000}));
}

TEST(GeometryTriangle, AreaAndInside) {
  EXPECT_TRUE(QVTriangleIsEmpty({{0, 0}, {1, 0}, {0, 1}}));  // area 0.5 truncates to 0
  EXPECT_EQ(QVTriangleArea({0, 0}, {4, 0}, {0, 3}), 6);
  EXPECT_FLOAT_EQ(QVTriangleFArea({0, 0}, {1, 0}, {0, 1}), 0.5f);
  const _QVTriangleF t = {{0, 0}, {10, 0}, {0, 10}};
  // Corners and edges belong to the triangle. Its long edge is x + y = 10, so (5, 5) is in and (6,
  // 6) is out.
  EXPECT_TRUE(QVPointFInTriangle({0, 0}, t));
  EXPECT_TRUE(QVPointFInTriangle({5, 5}, t));  // on the edge
  EXPECT_FALSE(QVPointFInTriangle({6, 6}, t));
}

TEST(GeometryPoint, DistanceToSegment) {
  EXPECT_FLOAT_EQ(QVPointFDistanceFromPointToLine({0, 0}, {10, 0}, {5, 3}), 3);
  EXPECT_FLOAT_EQ(QVPointFDistanceFromPointToLine({0, 0}, {10, 0}, {13, 4}), 5);   // beyond the end
  EXPECT_FLOAT_EQ(QVPointFDistanceFromPointToLine({0, 0}, {10, 0}, {-3, -4}), 5);  // before the start
  EXPECT_FLOAT_EQ(QVPointFDistanceFromPointToLine({0, 0}, {0.5f, 0}, {0, 2}), 2);  // truncates to a point
}

TEST(GeometryScene, PixelEdgesRoundHalfUp) {
  QVPreviewScene s = {10.5f, 0, 3, 4, 0.5f, 0.5f};
  EXPECT_EQ(QVPreviewSceneGetLeftCol(&s), 5);
  s = {0, 0, 3, 4, 0.5f, 0.5f};
  // The scaled right edge is 3 x 0.5 = 1.5 and rounds to 2, so two columns are covered. The rows
  // give 4 x 0.5 = 2 exactly.
  EXPECT_EQ(QVPreviewSceneGetNumCols(&s), 2);
  EXPECT_EQ(QVPreviewSceneGetNumRows(&s), 2);
  const _QVRect r = QVPreviewSceneGetQVRect(&s);
  ExpectRect(r, 0, 0, 2, 2);
  EXPECT_EQ(QVPreviewSceneGetNumCols(nullptr), 0);
}

TEST(GeometryScene, NormalizeKeepsThePlace) {
  QVPreviewScene s = {10, 20, 30, 40, 1, 1};
  // Each axis is multiplied by old over new magnification: x becomes 10 x 1 / 0.5 = 20 and y
  // becomes 20 x 1 / 2 = 10. Sizes change by the same factor, so the place on screen holds.
  QVPreviewSceneNormalizeToMag(&s, 0.5f, 2.0f);
  EXPECT_FLOAT_EQ(s.x, 20);
  EXPECT_FLOAT_EQ(s.width, 60);
  EXPECT_FLOAT_EQ(s.y, 10);
  EXPECT_FLOAT_EQ(s.height, 20);
  EXPECT_EQ(QVPreviewSceneGetLeftCol(&s), 10);  // 20 x 0.5: same pixel as before
  QVPreviewSceneSetMag(&s, 3);
  EXPECT_FLOAT_EQ(s.magnificationY, 3);
  const QVPreviewScene id = QVPreviewSceneIdentity();
  QVPreviewScene copy = id;
  EXPECT_TRUE(QVPreviewSceneIsEqual(&id, &copy));
  const QVOrientation o = QVOrientationIdentity();
  EXPECT_FLOAT_EQ(o.scaleX, 1);
  EXPECT_TRUE(QVOrientationEqual(&o, &o));
  EXPECT_FALSE(QVOrientationEqual(&o, nullptr));
}

}  // namespace
