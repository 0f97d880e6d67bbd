// Row kernels of the affine warp, one instance per method, source and destination sample
// type and (for 1, 3 and 4) plane count. Sums are formed from differences to the tap at the
// sample's own pixel, so flat areas come out exact before truncation.
#include "CImageWarpKernels.h"

#include <cmath>
#include <type_traits>

namespace {

template <class T>
constexpr float kFull = 1.0f;
template <>
constexpr float kFull<uint8_t> = 255.0f;
template <>
constexpr float kFull<uint16_t> = 65535.0f;

// The destination sample for v, a value in the source's scale: 8 -> 16 x 257, 16 -> 8 / 257,
// to float / 255 or / 65535, from float x 255 or x 65535; integers clamped and truncated,
// floats stored as computed (bicubic: clamped to 0..1).
template <class S, class D, int Method>
inline D ToDest(float v) {
  if constexpr (std::is_same_v<D, float>) {
    float r;
    if constexpr (std::is_same_v<S, float>)
      r = v;
    else
      r = v / kFull<S>;
    if constexpr (Method == 3) r = r < 0.0f ? 0.0f : (r > 1.0f ? 1.0f : r);
    return r;
  } else {
    float r;
    if constexpr (std::is_same_v<S, D>)
      r = v;
    else if constexpr (std::is_same_v<S, float>)
      r = v * kFull<D>;
    else if constexpr (sizeof(S) == 1)
      r = v * 257.0f;
    else
      r = v / 257.0f;
    if (!(r > 0.0f)) return 0;  // NaN too
    if (r >= kFull<D>) return static_cast<D>(kFull<D>);
    return static_cast<D>(r);
  }
}

// An index already rounded or floored, held to lo..hi (NaN gives lo).
inline int32_t ClampIndex(float v, int32_t lo, int32_t hi) {
  if (!(v >= static_cast<float>(lo))) return lo;
  if (v >= static_cast<float>(hi)) return hi;
  return static_cast<int32_t>(v);
}

// Catmull-Rom weights of the taps at -1, 0, +1, +2 for the fraction t.
inline void CatmullRom(float t, float w[4]) {
  const float t2 = t * t, t3 = t2 * t;
  w[0] = -0.5f * t + t2 - 0.5f * t3;
  w[1] = 1.0f - 2.5f * t2 + 1.5f * t3;
  w[2] = 0.5f * t + 2.0f * t2 - 1.5f * t3;
  w[3] = -0.5f * t2 + 0.5f * t3;
}

template <class S>
inline const S* PixelAt(const CImageWarpRow& w, int32_t x, int32_t y, int32_t planes) {
  return reinterpret_cast<const S*>(w.area + int64_t{y - w.areaY} * w.areaRowBytes) + int64_t{x - w.areaX} * planes;
}

template <int Method, class S, class D, int P>
void WarpRow(const CImageWarpRow& w, int32_t y, int32_t x0, int32_t width, void* outRow) {
  const int32_t planes = P ? P : w.planes;
  const bool extra = w.dstPlanes > planes;
  const int32_t stride = planes + (extra ? 1 : 0);
  const QVAffineTransform& m = w.inverse;
  const int32_t left = w.box.x, top = w.box.y;
  const int32_t right = w.box.x + w.box.width, bottom = w.box.y + w.box.height;
  const float yc = static_cast<float>(y) + 0.5f;
  D* out = static_cast<D*>(outRow);
  for (int32_t i = 0; i < width; ++i, out += stride) {
    const float xc = static_cast<float>(x0 + i) + 0.5f;
    const float sx = m.a * xc + m.b * yc + m.tx - 0.5f;
    const float sy = m.c * xc + m.d * yc + m.ty - 0.5f;
    if constexpr (Method == 1) {
      const S* p = PixelAt<S>(w, ClampIndex(std::round(sx), left, right - 1), ClampIndex(std::round(sy), top, bottom - 1),
                              planes);
      for (int32_t k = 0; k < planes; ++k) {
        if constexpr (std::is_same_v<S, D>)
          out[k] = p[k];
        else
          out[k] = ToDest<S, D, Method>(static_cast<float>(p[k]));
      }
    } else if constexpr (Method == 2) {
      const int32_t ix = ClampIndex(std::floor(sx), left - 1, right - 1);
      const int32_t iy = ClampIndex(std::floor(sy), top - 1, bottom - 1);
      const float fx = sx - static_cast<float>(ix), fy = sy - static_cast<float>(iy);
      const S* p0 = PixelAt<S>(w, ix, iy, planes);
      const S* p1 = reinterpret_cast<const S*>(reinterpret_cast<const uint8_t*>(p0) + w.areaRowBytes);
      for (int32_t k = 0; k < planes; ++k) {
        const float a = p0[k], b = p0[k + planes], c = p1[k], d = p1[k + planes];
        const float upper = a + fx * (b - a), lower = c + fx * (d - c);
        out[k] = ToDest<S, D, Method>(upper + fy * (lower - upper));
      }
    } else {
      const int32_t ix = ClampIndex(std::floor(sx), left, right - 1);
      const int32_t iy = ClampIndex(std::floor(sy), top, bottom - 1);
      float wx[4], wy[4];
      CatmullRom(sx - static_cast<float>(ix), wx);
      CatmullRom(sy - static_cast<float>(iy), wy);
      const S* origin = PixelAt<S>(w, ix - 1, iy - 1, planes);
      const S* centre = PixelAt<S>(w, ix, iy, planes);
      for (int32_t k = 0; k < planes; ++k) {
        const float c0 = centre[k];
        float v = 0.0f;
        const S* row = origin;
        for (int32_t r = 0; r < 4; ++r) {
          float h = 0.0f;
          for (int32_t c = 0; c < 4; ++c) h += wx[c] * (static_cast<float>(row[c * planes + k]) - c0);
          v += wy[r] * h;
          row = reinterpret_cast<const S*>(reinterpret_cast<const uint8_t*>(row) + w.areaRowBytes);
        }
        out[k] = ToDest<S, D, Method>(c0 + v);
      }
    }
    if (extra) out[planes] = static_cast<D>(kFull<D>);
  }
}

template <int M, class S, class D>
CImageWarpRowFn ForPlanes(int32_t planes) {
  switch (planes) {
    case 1: return &WarpRow<M, S, D, 1>;
    case 3: return &WarpRow<M, S, D, 3>;
    case 4: return &WarpRow<M, S, D, 4>;
    default: return &WarpRow<M, S, D, 0>;
  }
}

template <int M, class S>
CImageWarpRowFn ForDestination(int32_t dstDepth, int32_t planes) {
  switch (dstDepth) {
    case 8: return ForPlanes<M, S, uint8_t>(planes);
    case 16: return ForPlanes<M, S, uint16_t>(planes);
    case 32: return ForPlanes<M, S, float>(planes);
    default: return nullptr;
  }
}

template <int M>
CImageWarpRowFn ForSource(int32_t srcDepth, int32_t dstDepth, int32_t planes) {
  switch (srcDepth) {
    case 8: return ForDestination<M, uint8_t>(dstDepth, planes);
    case 16: return ForDestination<M, uint16_t>(dstDepth, planes);
    case 32: return ForDestination<M, float>(dstDepth, planes);
    default: return nullptr;
  }
}

}  // namespace

CImageWarpRowFn CImageWarpGetRowFn(int32_t method, int32_t srcDepth, int32_t dstDepth, int32_t planes) {
  switch (method) {
    case 1: return ForSource<1>(srcDepth, dstDepth, planes);
    case 2: return ForSource<2>(srcDepth, dstDepth, planes);
    case 3: return ForSource<3>(srcDepth, dstDepth, planes);
    default: return nullptr;
  }
}
