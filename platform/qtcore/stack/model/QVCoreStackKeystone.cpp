// The keystone correction's homography from four corners.
#include "QVCoreStackKeystone.h"

#include <algorithm>
#include <cmath>

namespace {
// Shorter than this (pixels) a side or the rectangle is a slip of the pointer, not a shape.
constexpr double kShortestSide = 1.0;

// Twice the signed area of the triangle o, a, b, taken as the cross product of the sides o to a
// and a to b. With y down it is positive for a turn that looks clockwise: (0,0), (1,0), (1,1)
// gives 1 * 1 - 0 * 0 = 1. The first operand of each difference is widened, so the float
// coordinates are subtracted in double.
double KeystoneCross(const _QVPointF& o, const _QVPointF& a, const _QVPointF& b) {
  return (double(a.x) - o.x) * (double(b.y) - a.y) - (double(a.y) - o.y) * (double(b.x) - a.x);
}

// Inverts by cofactors divided by the determinant; c0 to c2 serve both the determinant and the
// first column of the result. On false, out is left as it was.
bool KeystoneInvert(const QVCoreStackKeystone::Matrix& m, QVCoreStackKeystone::Matrix& out) {
  const double c0 = m[4] * m[8] - m[5] * m[7], c1 = m[5] * m[6] - m[3] * m[8], c2 = m[3] * m[7] - m[4] * m[6];
  const double det = m[0] * c0 + m[1] * c1 + m[2] * c2;
  // The finite test has to stand on its own, because a NaN determinant would pass the comparison
  // with 1e-300.
  if (!std::isfinite(det) || std::fabs(det) < 1e-300) return false;
  out = {c0 / det, (m[2] * m[7] - m[1] * m[8]) / det, (m[1] * m[5] - m[2] * m[4]) / det,
         c1 / det, (m[0] * m[8] - m[2] * m[6]) / det, (m[2] * m[3] - m[0] * m[5]) / det,
         c2 / det, (m[1] * m[6] - m[0] * m[7]) / det, (m[0] * m[4] - m[1] * m[3]) / det};
  return true;
}
}  // namespace

// The upright bounding rectangle of the corners, whatever their order. It is the shape the
// quadrilateral is straightened to, so rectangleToQuad and isIdentity both measure against it.
_QVRectF QVCoreStackKeystone::rectangleOf(const _QVPointF corners[4]) {
  float x0 = corners[0].x, x1 = corners[0].x, y0 = corners[0].y, y1 = corners[0].y;
  for (int i = 1; i < 4; ++i) {
    x0 = std::min(x0, corners[i].x), x1 = std::max(x1, corners[i].x);
    y0 = std::min(y0, corners[i].y), y1 = std::max(y1, corners[i].y);
  }
  return {x0, y0, x1 - x0, y1 - y0};
}

// Builds the row-major homography that takes the bounding rectangle onto the quadrilateral, as
// rectangle to unit square and then unit square to corners. Corners are expected as top left, top
// right, bottom right, bottom left. m is written only on success.
bool QVCoreStackKeystone::rectangleToQuad(const _QVPointF corners[4], Matrix& m) {
  for (int i = 0; i < 4; ++i)
    if (!std::isfinite(corners[i].x) || !std::isfinite(corners[i].y)) return false;
  // Convex, turning the same way as the picture's corners do (y down): every turn positive.
  for (int i = 0; i < 4; ++i) {
    const _QVPointF &a = corners[i], &b = corners[(i + 1) % 4], &c = corners[(i + 2) % 4];
    // Written as a negated test so that a cross product of zero is refused too, which covers three
    // corners in line and repeated corners. Corners given the other way round fail here as well.
    if (!(KeystoneCross(a, b, c) > 0)) return false;
    if (std::hypot(double(b.x) - a.x, double(b.y) - a.y) < kShortestSide) return false;
  }
  const _QVRectF r = rectangleOf(corners);
  if (!(r.width >= kShortestSide) || !(r.height >= kShortestSide)) return false;
  // The unit square to the quadrilateral, (0,0) (1,0) (1,1) (0,1) to the corners in order.
  const double x0 = corners[0].x, y0 = corners[0].y, x1 = corners[1].x, y1 = corners[1].y;
  const double x2 = corners[2].x, y2 = corners[2].y, x3 = corners[3].x, y3 = corners[3].y;
  // Both sums are zero exactly when the corners form a parallelogram; then g and h stay 0 and the
  // map is affine. For (0,0), (4,0), (5,2), (1,2), sx = 0 - 4 + 5 - 1 = 0 and sy = 0.
  const double sx = x0 - x1 + x2 - x3, sy = y0 - y1 + y2 - y3;
  double g = 0, h = 0;
  if (sx != 0 || sy != 0) {
    const double dx1 = x1 - x2, dx2 = x3 - x2, dy1 = y1 - y2, dy2 = y3 - y2;
    const double det = dx1 * dy2 - dx2 * dy1;
    if (!(std::fabs(det) > 0)) return false;
    // Cramer's rule for the g and h that put (1,1) on corner 2. For (0,0), (4,0), (3,2), (1,2): sx
    // = -2, sy = 0, det = -4, so g = 0 and h = 1; (1,1) then gives (6, 4) with w = 2, which is (3,
    // 2).
    g = (sx * dy2 - dx2 * sy) / det;
    h = (dx1 * sy - sx * dy1) / det;
  }
  const Matrix square{x1 - x0 + g * x1, x3 - x0 + h * x3, x0, y1 - y0 + g * y1, y3 - y0 + h * y3, y0, g, h, 1};
  // The rectangle to the unit square.
  const double iw = 1.0 / r.width, ih = 1.0 / r.height;
  const Matrix unit{iw, 0, -r.x * iw, 0, ih, -r.y * ih, 0, 0, 1};
  Matrix out{};
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j)
      out[3 * i + j] = square[3 * i] * unit[j] + square[3 * i + 1] * unit[3 + j] + square[3 * i + 2] * unit[6 + j];
  // w is positive over the rectangle (a convex quadrilateral keeps the horizon outside it): read
  // at its centre, then scaled to 1 there.
  const double cx = r.x + r.width / 2.0, cy = r.y + r.height / 2.0;
  const double w = out[6] * cx + out[7] * cy + out[8];
  if (!std::isfinite(w) || w == 0) return false;
  // A homography is unchanged when all nine entries share a factor, so this only fixes the scale
  // and the sign of w, which correct relies on.
  for (double& v : out) {
    v /= w;
    if (!std::isfinite(v)) return false;
  }
  m = out;
  return true;
}

bool QVCoreStackKeystone::refused(const _QVPointF corners[4]) {
  Matrix m;
  return !rectangleToQuad(corners, m);
}

// True when the corners already are their own bounding rectangle, compared exactly and in order.
// The same rectangle started from another corner is not an identity.
bool QVCoreStackKeystone::isIdentity(const _QVPointF corners[4]) {
  const _QVRectF r = rectangleOf(corners);
  const _QVPointF rect[4] = {{r.x, r.y}, {r.x + r.width, r.y}, {r.x + r.width, r.y + r.height}, {r.x, r.y + r.height}};
  for (int i = 0; i < 4; ++i)
    if (corners[i].x != rect[i].x || corners[i].y != rect[i].y) return false;
  return true;
}

// Takes a point of the quadrilateral's picture to its place in the straightened rectangle, through
// the inverse of rectangleToQuad's matrix. On false, to is unchanged.
bool QVCoreStackKeystone::correct(const _QVPointF corners[4], _QVPointF at, _QVPointF& to) {
  Matrix m, inverse;
  if (!rectangleToQuad(corners, m) || !KeystoneInvert(m, inverse)) return false;
  const double w = inverse[6] * at.x + inverse[7] * at.y + inverse[8];
  // w here is the reciprocal of the forward w, so it is positive on the quadrilateral's side of
  // the horizon. Points on the horizon or beyond it have no place in the result, and dividing
  // would throw them to infinity or mirror them.
  if (!(w > 1e-12)) return false;
  to = {float((inverse[0] * at.x + inverse[1] * at.y + inverse[2]) / w),
        float((inverse[3] * at.x + inverse[4] * at.y + inverse[5]) / w)};
  return true;
}
