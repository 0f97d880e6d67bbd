// Rectangles of the geometry values: constructors, edges, set operations,
// resizing, fitting and conversions between the integer and float forms.
#include <algorithm>
#include <cmath>
#include <cstdint>

#include "QVGeometry.h"

namespace {

// Float rectangles whose width or height is not above this count as empty.
constexpr float kRectFEmpty = 1e-5f;

inline int32_t IRight(const _QVRect& r) { return r.x + r.width - 1; }
inline int32_t IBottom(const _QVRect& r) { return r.y + r.height - 1; }
inline bool FEmpty(const _QVRectF& r) { return r.width <= kRectFEmpty || r.height <= kRectFEmpty; }
inline int32_t Trunc(float v) { return static_cast<int32_t>(v); }

}  // namespace

extern "C" {

_QVPoint QVPointMake(int32_t x, int32_t y) { return {x, y}; }
_QVPointF QVPointFMake(float x, float y) { return {x, y}; }
_QVRect QVRectMake(int32_t x, int32_t y, int32_t width, int32_t height) { return {x, y, width, height}; }
_QVRectF QVRectFMake(float x, float y, float width, float height) { return {x, y, width, height}; }
_QVRectF QVRectFMakeWithBounds(float left, float top, float right, float bottom) {
  return {left, top, right - left, bottom - top};
}
_QVPoint QVVec2Make(int32_t x, int32_t y) { return {x, y}; }
_QVPointF QVVec2FMake(float x, float y) { return {x, y}; }
_QVVec3 QVVec3Make(int32_t x, int32_t y, int32_t z) { return {x, y, z}; }
_QVVec3F QVVec3FMake(float x, float y, float z) { return {x, y, z}; }
_QVVec4 QVVec4Make(int32_t x, int32_t y, int32_t z, int32_t w) { return {x, y, z, w}; }
_QVVec4F QVVec4FMake(float x, float y, float z, float w) { return {x, y, z, w}; }
_QVTriangle QVTriangleMake(_QVPoint p1, _QVPoint p2, _QVPoint p3) { return {p1, p2, p3}; }
_QVTriangleF QVTriangleFMake(_QVPointF p1, _QVPointF p2, _QVPointF p3) { return {p1, p2, p3}; }
_QVVec4F QVRectFToQVVec4F(_QVRectF r) { return {r.x, r.y, r.width, r.height}; }

int32_t QVRectGetMinX(_QVRect r) { return r.x; }
int32_t QVRectGetMinY(_QVRect r) { return r.y; }
int32_t QVRectGetMaxX(_QVRect r) { return IRight(r); }
int32_t QVRectGetMaxY(_QVRect r) { return IBottom(r); }
int32_t QVRectLeft(_QVRect r) { return r.x; }
int32_t QVRectTop(_QVRect r) { return r.y; }
int32_t QVRectRight(_QVRect r) { return IRight(r); }
int32_t QVRectBottom(_QVRect r) { return IBottom(r); }
float QVRectFGetMinX(_QVRectF r) { return r.x; }
float QVRectFGetMinY(_QVRectF r) { return r.y; }
float QVRectFGetMaxX(_QVRectF r) { return r.x + r.width; }
float QVRectFGetMaxY(_QVRectF r) { return r.y + r.height; }
float QVRectFLeft(_QVRectF r) { return r.x; }
float QVRectFTop(_QVRectF r) { return r.y; }
float QVRectFRight(_QVRectF r) { return r.x + r.width; }
float QVRectFBottom(_QVRectF r) { return r.y + r.height; }
_QVPoint QVRectTopLeft(_QVRect r) { return {r.x, r.y}; }
_QVPoint QVRectTopRight(_QVRect r) { return {IRight(r), r.y}; }
_QVPoint QVRectBottomRight(_QVRect r) { return {IRight(r), IBottom(r)}; }
_QVPoint QVRectBottomLeft(_QVRect r) { return {r.x, IBottom(r)}; }
_QVPointF QVRectFTopLeft(_QVRectF r) { return {r.x, r.y}; }
_QVPointF QVRectFTopRight(_QVRectF r) { return {r.x + r.width, r.y}; }
_QVPointF QVRectFBottomRight(_QVRectF r) { return {r.x + r.width, r.y + r.height}; }
_QVPointF QVRectFBottomLeft(_QVRectF r) { return {r.x, r.y + r.height}; }

_QVPoint QVRectGetCenter(_QVRect r) {
  // The half is formed in single precision, the rounding half in double.
  const double hx = static_cast<double>(static_cast<float>(r.width) * 0.5f) + 0.5;
  const double hy = static_cast<double>(static_cast<float>(r.height) * 0.5f) + 0.5;
  return {r.x + static_cast<int32_t>(hx), r.y + static_cast<int32_t>(hy)};
}

_QVPointF QVRectFCenter(_QVRectF r) { return {r.x + r.width * 0.5f, r.y + r.height * 0.5f}; }

_QVQuad QVRectFToQVQuad(_QVRectF r) {
  _QVQuad q;
  q.p[0] = {r.x, r.y};
  q.p[1] = {r.x + r.width, r.y};
  q.p[2] = {r.x + r.width, r.y + r.height};
  q.p[3] = {r.x, r.y + r.height};
  return q;
}

_QVRect QVRectIntersect(_QVRect a, _QVRect b) {
  const int32_t x = std::max(a.x, b.x);
  const int32_t y = std::max(a.y, b.y);
  const int32_t right = std::min(IRight(a), IRight(b));
  const int32_t bottom = std::min(IBottom(a), IBottom(b));
  if (right - x < -1 || bottom - y < -1) return {0, 0, 0, 0};
  return {x, y, right - x + 1, bottom - y + 1};
}

_QVRectF QVRectFIntersect(_QVRectF a, _QVRectF b) {
  const float x = std::max(a.x, b.x);
  const float y = std::max(a.y, b.y);
  const float w = std::min(a.x + a.width, b.x + b.width) - x;
  const float h = std::min(a.y + a.height, b.y + b.height) - y;
  if (w < 0.0f || h < 0.0f) return {0, 0, 0, 0};
  return {x, y, w, h};
}

_QVRect QVRectSupersect(_QVRect a, _QVRect b) {
  if (a.width == 0 || a.height == 0) return b;
  if (b.width == 0 || b.height == 0) return a;
  const int32_t x = std::min(a.x, b.x);
  const int32_t y = std::min(a.y, b.y);
  const int32_t right = std::max(IRight(a), IRight(b));
  const int32_t bottom = std::max(IBottom(a), IBottom(b));
  return {x, y, right - x + 1, bottom - y + 1};
}

_QVRectF QVRectFSupersect(_QVRectF a, _QVRectF b) {
  if (FEmpty(a)) return b;
  if (FEmpty(b)) return a;
  const float x = std::min(a.x, b.x);
  const float y = std::min(a.y, b.y);
  return {x, y, std::max(a.x + a.width, b.x + b.width) - x, std::max(a.y + a.height, b.y + b.height) - y};
}

_QVRectF QVRectFSupersectWithPointF(_QVRectF r, _QVPointF p) {
  if (FEmpty(r)) return r;
  const float x = std::min(r.x, p.x);
  const float y = std::min(r.y, p.y);
  return {x, y, std::max(r.x + r.width, p.x) - x, std::max(r.y + r.height, p.y) - y};
}

bool QVRectEmpty(_QVRect r) { return r.width == 0 || r.height == 0; }
bool QVRectFEmpty(_QVRectF r) { return FEmpty(r); }
bool QVRectEqual(_QVRect a, _QVRect b) {
  return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height;
}
bool QVRectFEqual2(_QVRectF a, _QVRectF b, float tolerance) {
  return std::fabs(a.x - b.x) <= tolerance && std::fabs(a.y - b.y) <= tolerance &&
         std::fabs(a.width - b.width) <= tolerance && std::fabs(a.height - b.height) <= tolerance;
}
bool QVRectFEqual(_QVRectF a, _QVRectF b) { return QVRectFEqual2(a, b, 0.001f); }

bool QVRectInRect(_QVRect a, _QVRect b) {
  return a.x >= b.x && a.x <= IRight(b) && a.y >= b.y && a.y <= IBottom(b) && IRight(a) <= IRight(b) &&
         IBottom(a) <= IBottom(b);
}

bool QVRectFInRect(_QVRectF a, _QVRectF b) {
  return a.x >= b.x && a.x <= b.x + b.width && a.y >= b.y && a.y <= b.y + b.height && a.x + a.width <= b.x + b.width &&
         a.y + a.height <= b.y + b.height;
}

uint32_t QVRectFOutcode(_QVRectF a, _QVRectF b) {
  uint32_t code = 0;
  if (Trunc(a.x) >= Trunc(b.x)) code |= 8;
  if (Trunc(a.y) >= Trunc(b.y)) code |= 4;
  if (Trunc(b.x + b.width) >= Trunc(a.x + a.width)) code |= 2;
  if (Trunc(b.y + b.height) >= Trunc(a.y + a.height)) code |= 1;
  return code;
}

bool QVRectFIsInfinite(_QVRectF r) {
  return r.x == -500000.0f && r.y == -500000.0f && r.width == 1000000.0f && r.height == 1000000.0f;
}

bool QVRectFIsAtInfinity(_QVRectF r) {
  return r.x == -1000000.0f && r.y == -1000000.0f && r.width == 10.0f && r.height == 10.0f;
}

bool QVSizeEqual(_QVSize a, _QVSize b) { return a.width == b.width && a.height == b.height; }
bool QVPointEqual(_QVPoint a, _QVPoint b) { return a.x == b.x && a.y == b.y; }
bool QVFloatsEqual(float a, float b, float tolerance) { return std::fabs(a - b) <= tolerance; }

_QVRect QVRectInset(_QVRect r, int32_t left, int32_t top, int32_t right, int32_t bottom) {
  return {r.x + left, r.y + top, r.width - (left + right), r.height - (top + bottom)};
}
_QVRectF QVRectFInset(_QVRectF r, float left, float top, float right, float bottom) {
  return {r.x + left, r.y + top, r.width - (left + right), r.height - (top + bottom)};
}
_QVRect QVRectOutset(_QVRect r, int32_t n) { return {r.x - n, r.y - n, r.width + 2 * n, r.height + 2 * n}; }
_QVRectF QVRectFOutset(_QVRectF r, float n) { return {r.x - n, r.y - n, r.width + 2 * n, r.height + 2 * n}; }

_QVRect QVRectScale(_QVRect r, float s) {
  return {Trunc(static_cast<float>(r.x) * s), Trunc(static_cast<float>(r.y) * s),
          Trunc(static_cast<float>(r.width) * s), Trunc(static_cast<float>(r.height) * s)};
}
_QVRectF QVRectFScale(_QVRectF r, float s) { return {r.x * s, r.y * s, r.width * s, r.height * s}; }
_QVRectF QVRectFScaleD(_QVRectF r, double s) {
  return {static_cast<float>(r.x * s), static_cast<float>(r.y * s), static_cast<float>(r.width * s),
          static_cast<float>(r.height * s)};
}
_QVRectF QVRectFZoom(_QVRectF r, float from, float to) {
  return {r.x * to / from, r.y * to / from, r.width * to / from, r.height * to / from};
}
_QVPointF QVPointFZoom(_QVPointF p, float from, float to) { return {p.x * to / from, p.y * to / from}; }
_QVSizeF QVSizeFZoom(_QVSizeF s, float from, float to) { return {s.width * to / from, s.height * to / from}; }

_QVRect QVRectFitInRectProportional(_QVRect src, _QVRect dst) {
  // An empty source has no proportion; it fits as an empty rectangle instead
  // of dividing by zero. The products are formed in 64 bits.
  if (src.width == 0 || src.height == 0) return {0, 0, 0, 0};
  int64_t width = static_cast<int64_t>(dst.height) * src.width / src.height;
  int64_t height = dst.height;
  if (width > dst.width) {
    width = dst.width;
    height = static_cast<int64_t>(src.height) * dst.width / src.width;
  }
  return {0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
}

_QVRectF QVRectFFitInRectProportional(_QVRectF src, _QVRectF dst) {
  float width = src.width * dst.height / src.height;
  float height = dst.height;
  if (width > dst.width) {
    width = dst.width;
    height = src.height * dst.width / src.width;
  }
  return {0, 0, width, height};
}

float QVRectFCalcScaleFactorNoClamp(_QVRectF a, _QVRectF b) { return std::min(b.width / a.width, b.height / a.height); }
float QVRectFCalcScaleFactor(_QVRectF a, _QVRectF b) { return std::min(QVRectFCalcScaleFactorNoClamp(a, b), 1.0f); }
float QVRectCalcScaleFactor(_QVRect a, _QVRect b) {
  return QVRectFCalcScaleFactor(QVRectToQVRectF(a), QVRectToQVRectF(b));
}

_QVRectF QVRectToQVRectF(_QVRect r) {
  return {static_cast<float>(r.x), static_cast<float>(r.y), static_cast<float>(r.width), static_cast<float>(r.height)};
}
_QVPointF QVPointToQVPointF(_QVPoint p) { return {static_cast<float>(p.x), static_cast<float>(p.y)}; }

_QVRectF QVRectFToQVRectFISQ(_QVRectF r) {
  const float x = std::floor(r.x);
  const float y = std::floor(r.y);
  return {x, y, std::floor(r.x + r.width) - x, std::floor(r.y + r.height) - y};
}
_QVRect QVRectFToQVRectISQ(_QVRectF r) {
  const _QVRectF f = QVRectFToQVRectFISQ(r);
  return {static_cast<int32_t>(f.x), static_cast<int32_t>(f.y), static_cast<int32_t>(f.width),
          static_cast<int32_t>(f.height)};
}
_QVPoint QVPointFToQVPointISQ(_QVPointF p) {
  return {static_cast<int32_t>(std::floor(p.x)), static_cast<int32_t>(std::floor(p.y))};
}
_QVPointF QVPointFToQVPointFISQ(_QVPointF p) { return {std::floor(p.x), std::floor(p.y)}; }
_QVSize QVSizeFToQVSize(_QVSizeF s) {
  return {static_cast<int32_t>(std::floor(s.width)), static_cast<int32_t>(std::floor(s.height))};
}

_QVRectF QVRectFCreateResIndependent(_QVRectF ref, _QVRectF r) {
  return {(r.x - ref.x) / ref.width, (r.y - ref.y) / ref.height, r.width / ref.width, r.height / ref.height};
}
_QVRectF QVRectFFromResIndependent(_QVRectF ref, _QVRectF rel) {
  return {ref.x + rel.x * ref.width, ref.y + rel.y * ref.height, rel.width * ref.width, rel.height * ref.height};
}
_QVPointF QVPointFCreateResIndependent(_QVPointF p, _QVRectF ref) {
  return {(p.x - ref.x) / ref.width, (p.y - ref.y) / ref.height};
}
_QVPointF QVPointFCreateMappedPoint(_QVPointF p, _QVRectF from, _QVRectF to) {
  return {(p.x - from.x) / from.width * to.width + to.x, (p.y - from.y) / from.height * to.height + to.y};
}
_QVRectF QVRectFCreateMappedRectF(_QVRectF r, _QVRectF from, _QVRectF to) {
  const _QVPointF origin = QVPointFCreateMappedPoint({r.x, r.y}, from, to);
  return {origin.x, origin.y, to.width * r.width / from.width, to.height * r.height / from.height};
}

}  // extern "C"
