// The 2-D affine matrix: construction, products, inverses and the bounding
// boxes of mapped rectangles.
#include <algorithm>
#include <cmath>

#include "QVAffineTransform.h"
#include "QVGeometry.h"

namespace {

// Degrees to radians in double precision, narrowed to float.
inline float Radians(double degrees) { return static_cast<float>(degrees * M_PI / 180.0); }

// Starts inverted, with each minimum above its maximum, so the first point added sets all four
// sides.
struct Bounds {
  float minX = 1e10f, minY = 1e10f, maxX = -1e10f, maxY = -1e10f;
  void Add(_QVPointF p) {
    minX = std::min(minX, p.x);
    minY = std::min(minY, p.y);
    maxX = std::max(maxX, p.x);
    maxY = std::max(maxY, p.y);
  }
};

// All four corners are mapped because a rotation or flip changes which of them is outermost; an
// affine map reaches its extremes at the corners.
Bounds MappedCorners(float x, float y, float w, float h, const QVAffineTransform& m) {
  Bounds b;
  b.Add(QVAffineTransformTransformPointF({x, y}, m));
  b.Add(QVAffineTransformTransformPointF({x, y + h}, m));
  b.Add(QVAffineTransformTransformPointF({x + w, y}, m));
  b.Add(QVAffineTransformTransformPointF({x + w, y + h}, m));
  return b;
}

}  // namespace

extern "C" {

QVAffineTransform QVAffineTransformIdentity(void) { return {1, 0, 0, 1, 0, 0}; }

QVAffineTransform QVAffineTransformMake(float angle, float sx, float sy, float cx, float cy, float tx0, float ty0) {
  const float r = Radians(angle);
  const float s = std::sin(r);
  const float k = std::cos(r);
  QVAffineTransform m;
  m.a = k * sx;
  m.b = -s * sy;
  m.c = s * sx;
  m.d = k * sy;
  // The translation makes the pivot (cx, cy) land on (cx + tx0, cy + ty0). At 90 degrees with unit
  // scale, pivot (10, 0) and no offset, tx is 10 and ty is -10, which sends (10, 0) back to
  // itself.
  m.tx = tx0 + cx - (m.a * cx + m.b * cy);
  m.ty = ty0 + cy - (m.c * cx + m.d * cy);
  return m;
}

QVAffineTransform QVAffineTransformMakeResizeF(bool flipH, bool flipV, int32_t angle, bool uniform, _QVRectF src,
                                               _QVRectF dst, float fx, float fy) {
  const float h = flipH ? -1.0f : 1.0f;
  const float v = flipV ? -1.0f : 1.0f;
  const float r = Radians(angle);
  const float s = std::sin(r);
  const float k = std::cos(r);
  QVAffineTransform m = {h * k, -h * s, v * s, v * k, 0, 0};
  // Measured while the translation is still zero, so the fit uses the rotated size: at 90 degrees
  // a 100x50 source counts as 50x100.
  const _QVRectF box = QVAffineTransformTransformRectF(src, m);
  float sx = fx * dst.width / box.width;
  float sy = fy * dst.height / box.height;
  // The larger factor fills the destination and may overhang it: 100x50 into 200x200 with fx = fy
  // = 1 gives 2 and 4, so both become 4.
  if (uniform) sx = sy = std::max(sx, sy);
  // Scaling comes after rotation, so it multiplies whole rows: a and b feed x, c and d feed y.
  m.a *= sx;
  m.b *= sx;
  m.c *= sy;
  m.d *= sy;
  // Puts the centre of the scaled box on the centre of the destination, so any overhang is equal
  // on both sides.
  m.tx = (dst.x + dst.width * 0.5f) - (box.x + box.width * 0.5f) * sx;
  m.ty = (dst.y + dst.height * 0.5f) - (box.y + box.height * 0.5f) * sy;
  return m;
}

QVAffineTransform QVAffineTransformMakeResize(_QVRect src, _QVRect dst, bool flipH, float fx, float fy, bool flipV,
                                              int32_t angle, bool uniform) {
  return QVAffineTransformMakeResizeF(flipH, flipV, angle, uniform, QVRectToQVRectF(src), QVRectToQVRectF(dst), fx, fy);
}

// The result applies B first, then A. With A moving x by 5 and B doubling, x = 1 becomes 7, not
// 12.
QVAffineTransform QVAffineTransformConcat(QVAffineTransform A, QVAffineTransform B) {
  QVAffineTransform m;
  m.a = A.a * B.a + A.b * B.c;
  m.b = A.a * B.b + A.b * B.d;
  m.c = A.c * B.a + A.d * B.c;
  m.d = A.c * B.b + A.d * B.d;
  m.tx = A.tx + (A.a * B.tx + A.b * B.ty);
  m.ty = A.ty + (A.c * B.tx + A.d * B.ty);
  return m;
}

// Needs a non-zero determinant, since every entry is multiplied by its reciprocal.
QVAffineTransform QVAffineTransformInvert(QVAffineTransform M) {
  const float det = M.a * M.d - M.b * M.c;
  const float i = 1.0f / det;
  QVAffineTransform r;
  r.a = M.d * i;
  r.b = -M.b * i;
  r.c = -M.c * i;
  r.d = M.a * i;
  // Uses the linear part already inverted above: for scale 2 and tx 10, r.a is 0.5 and r.tx is -5,
  // so 12 maps back to 1.
  r.tx = -(r.a * M.tx + r.b * M.ty);
  r.ty = -(r.c * M.tx + r.d * M.ty);
  return r;
}

_QVPointF QVAffineTransformTransformPointF(_QVPointF p, QVAffineTransform m) {
  return {m.a * p.x + m.b * p.y + m.tx, m.c * p.x + m.d * p.y + m.ty};
}

_QVRectF QVAffineTransformTransformRectF(_QVRectF r, QVAffineTransform m) {
  const Bounds b = MappedCorners(r.x, r.y, r.width, r.height, m);
  return {b.minX, b.minY, b.maxX - b.minX, b.maxY - b.minY};
}

_QVRect QVAffineTransformTransformRect(_QVRect r, QVAffineTransform m) {
  const Bounds b = MappedCorners(static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width),
                                 static_cast<float>(r.height), m);
  // Absorbs float noise before rounding outwards: a right edge of 100.002 gives 100 instead of
  // 101, and a left edge of 9.998 gives 10 instead of 9.
  constexpr float kMargin = 1.0f / 256.0f;
  const int32_t left = static_cast<int32_t>(std::lround(std::floor(b.minX + kMargin)));
  const int32_t top = static_cast<int32_t>(std::lround(std::floor(b.minY + kMargin)));
  const int32_t right = static_cast<int32_t>(std::lround(std::ceil(b.maxX - kMargin)));
  const int32_t bottom = static_cast<int32_t>(std::lround(std::ceil(b.maxY - kMargin)));
  return {left, top, right - left, bottom - top};
}

}  // extern "C"
