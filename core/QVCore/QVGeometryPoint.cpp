// Points, 2-D vectors and triangles of the geometry values, and the distance
// from a point to a segment.
#include <cmath>
#include <cstdint>

#include "QVGeometry.h"

namespace {

inline float Cross(_QVPointF u, _QVPointF v) { return u.x * v.y - u.y * v.x; }
inline _QVPointF Sub(_QVPointF a, _QVPointF b) { return {a.x - b.x, a.y - b.y}; }

// Integer quotient truncated toward zero; a zero divisor gives 0. Formed in
// 64 bits so that INT32_MIN / -1 wraps instead of trapping.
inline int32_t Div(int32_t a, int32_t b) {
  if (b == 0) return 0;
  return static_cast<int32_t>(static_cast<uint32_t>(static_cast<int64_t>(a) / b));
}

inline float FDiv(float a, float b) { return std::fabs(b) <= 1e-4f ? 0.0f : a / b; }

// Length used to normalise: a length whose magnitude is at most 0.001 is 1.
inline float NormLength(_QVPointF v) {
  const float len = std::sqrt(v.x * v.x + v.y * v.y);
  return std::fabs(len) <= 0.001f ? 1.0f : len;
}

}  // namespace

extern "C" {

_QVPoint QVPointAdd(_QVPoint a, _QVPoint b) { return {a.x + b.x, a.y + b.y}; }
_QVPoint QVPointSub(_QVPoint a, _QVPoint b) { return {a.x - b.x, a.y - b.y}; }
_QVPoint QVPointMul(_QVPoint a, _QVPoint b) { return {a.x * b.x, a.y * b.y}; }
_QVPoint QVPointDiv(_QVPoint a, _QVPoint b) { return {Div(a.x, b.x), Div(a.y, b.y)}; }
_QVPoint QVVec2Add(_QVPoint a, _QVPoint b) { return QVPointAdd(a, b); }
_QVPoint QVVec2Sub(_QVPoint a, _QVPoint b) { return QVPointSub(a, b); }
_QVPoint QVVec2Mul(_QVPoint a, _QVPoint b) { return QVPointMul(a, b); }
_QVPoint QVVec2Div(_QVPoint a, _QVPoint b) { return QVPointDiv(a, b); }
_QVPointF QVPointFAdd(_QVPointF a, _QVPointF b) { return {a.x + b.x, a.y + b.y}; }
_QVPointF QVPointFSub(_QVPointF a, _QVPointF b) { return {a.x - b.x, a.y - b.y}; }
_QVPointF QVPointFMul(_QVPointF a, _QVPointF b) { return {a.x * b.x, a.y * b.y}; }
_QVPointF QVPointFDiv(_QVPointF a, _QVPointF b) { return {FDiv(a.x, b.x), FDiv(a.y, b.y)}; }
_QVPointF QVVec2FAdd(_QVPointF a, _QVPointF b) { return QVPointFAdd(a, b); }
_QVPointF QVVec2FSub(_QVPointF a, _QVPointF b) { return QVPointFSub(a, b); }
_QVPointF QVVec2FMul(_QVPointF a, _QVPointF b) { return QVPointFMul(a, b); }
_QVPointF QVVec2FDiv(_QVPointF a, _QVPointF b) { return QVPointFDiv(a, b); }
_QVPointF QVPointFScale(_QVPointF p, float s) { return {p.x * s, p.y * s}; }
_QVPointF QVPointFMidPoint(_QVPointF a, _QVPointF b) { return {(a.x + b.x) * 0.5f, (a.y + b.y) * 0.5f}; }

float QVPointDistance(_QVPoint a, _QVPoint b) {
  const float dx = static_cast<float>(a.x - b.x);
  const float dy = static_cast<float>(a.y - b.y);
  return std::sqrt(dx * dx + dy * dy);
}
float QVPointFDistance2(_QVPointF a, _QVPointF b) {
  const float dx = a.x - b.x;
  const float dy = a.y - b.y;
  return dx * dx + dy * dy;
}
float QVPointFDistance(_QVPointF a, _QVPointF b) { return std::sqrt(QVPointFDistance2(a, b)); }

bool QVPointInRect(_QVPoint p, _QVRect r) {
  return r.x <= p.x && p.x <= r.x + r.width - 1 && r.y <= p.y && p.y <= r.y + r.height - 1;
}
bool QVPointFInRectF(_QVPointF p, _QVRectF r) {
  return r.x <= p.x && p.x < r.x + r.width && r.y <= p.y && p.y < r.y + r.height;
}
bool QVPointFInRectFArea(_QVPointF p, _QVRectF r, float tolerance) {
  return r.x - tolerance <= p.x && p.x <= r.x + r.width + tolerance && r.y - tolerance <= p.y &&
         p.y <= r.y + r.height + tolerance;
}
bool QVPointFEqual(_QVPointF a, _QVPointF b) { return std::fabs(a.x - b.x) < 1e-6f && std::fabs(a.y - b.y) < 1e-6f; }

bool QVPointOnLine(_QVPoint p, _QVPoint a, _QVPoint b) {
  // Exact in 64 bits for every 32-bit input.
  const int64_t l = static_cast<int64_t>(p.x - a.x) * (b.y - a.y);
  const int64_t r = static_cast<int64_t>(p.y - a.y) * (b.x - a.x);
  return l == r;
}
bool QVPointFOnLineF(_QVPointF p, _QVPointF a, _QVPointF b) {
  return std::fabs((b.y - a.y) * (p.x - a.x) - (p.y - a.y) * (b.x - a.x)) <= 0.001f;
}

int32_t QVVec2Determinant(_QVPoint a, _QVPoint b) {
  const uint32_t l = static_cast<uint32_t>(a.x) * static_cast<uint32_t>(b.y);
  const uint32_t r = static_cast<uint32_t>(a.y) * static_cast<uint32_t>(b.x);
  return static_cast<int32_t>(l - r);
}
float QVVec2FDeterminant(_QVPointF a, _QVPointF b) { return Cross(a, b); }
float QVVec2FCross(_QVPointF a, _QVPointF b) { return Cross(a, b); }
float QVVec2FDot(_QVPointF a, _QVPointF b) { return a.x * b.x + a.y * b.y; }
float QVVec2FLength(_QVPointF v) { return std::sqrt(v.x * v.x + v.y * v.y); }
_QVPointF QVVec2FNorm(_QVPointF v) {
  const float len = NormLength(v);
  return {v.x / len, v.y / len};
}
bool QVVec2FIsZero(_QVPointF v) { return std::fabs(v.x) < 1e-6f && std::fabs(v.y) < 1e-6f; }
bool QVVec2FIsInfinite(_QVPointF v) {
  return std::fabs(v.x - 1000000.0f) <= 1e-6f && std::fabs(v.y - 1000000.0f) <= 1e-6f;
}
_QVPoint QVLineVec2Make(_QVPoint a, _QVPoint b) { return {b.x - a.x, b.y - a.y}; }
_QVPointF QVLineVec2FMake(_QVPointF a, _QVPointF b) { return {b.x - a.x, b.y - a.y}; }
_QVPointF QVLineVec2FNormal(_QVPointF v) {
  const float len = NormLength(v);
  return {-v.y / len, v.x / len};
}

int32_t QVTriangleArea(_QVPoint p1, _QVPoint p2, _QVPoint p3) {
  // The cross term is a 32-bit integer; unsigned arithmetic gives its
  // two's-complement wrap without undefined behaviour.
  const uint32_t l = static_cast<uint32_t>(p1.x - p2.x) * static_cast<uint32_t>(p1.y - p3.y);
  const uint32_t r = static_cast<uint32_t>(p1.y - p2.y) * static_cast<uint32_t>(p1.x - p3.x);
  const int32_t c = static_cast<int32_t>(l - r);
  return static_cast<int32_t>(std::fabs(c * 0.5));
}
float QVTriangleFArea(_QVPointF p1, _QVPointF p2, _QVPointF p3) {
  const float c = (p1.x - p2.x) * (p1.y - p3.y) - (p1.y - p2.y) * (p1.x - p3.x);
  return std::fabs(c * 0.5f);
}
bool QVTriangleIsEmpty(_QVTriangle t) { return QVTriangleArea(t.p1, t.p2, t.p3) == 0; }
bool QVTriangleFIsEmpty(_QVTriangleF t) { return QVTriangleFArea(t.p1, t.p2, t.p3) <= 1e-4f; }

bool QVPointFInTriangle(_QVPointF p, _QVTriangleF t) {
  const float d1 = Cross(Sub(p, t.p2), Sub(t.p1, t.p2));
  const float d2 = Cross(Sub(p, t.p3), Sub(t.p2, t.p3));
  const float d3 = Cross(Sub(p, t.p1), Sub(t.p3, t.p1));
  const bool neg = d1 < 0 || d2 < 0 || d3 < 0;
  const bool pos = d1 > 0 || d2 > 0 || d3 > 0;
  return !(neg && pos);
}

float QVPointFDistanceFromPointToLine(_QVPointF a, _QVPointF b, _QVPointF p) {
  const int64_t dx = static_cast<int32_t>(b.x - a.x), dy = static_cast<int32_t>(b.y - a.y);
  const int64_t px = static_cast<int32_t>(p.x - a.x), py = static_cast<int32_t>(p.y - a.y);
  const int64_t qx = static_cast<int32_t>(p.x - b.x), qy = static_cast<int32_t>(p.y - b.y);
  if (qx * dx + qy * dy > 0) return QVPointFDistance(p, b);
  if (px * dx + py * dy < 0) return QVPointFDistance(p, a);
  // A segment that truncates to one point: the distance to its start.
  if (dx == 0 && dy == 0) return QVPointFDistance(p, a);
  const double num = std::fabs(static_cast<double>(py * dx - px * dy));
  return static_cast<float>(num / std::sqrt(static_cast<double>(dx * dx + dy * dy)));
}

}  // extern "C"
