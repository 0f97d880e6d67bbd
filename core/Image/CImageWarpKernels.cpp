// Row kernels of the affine warp, one instance per method, source and destination sample
// type and (for 1, 3 and 4) plane count. Sums are formed from differences to the tap at the
// sample's own pixel, so flat areas come out exact before truncation.
#include "CImageWarpKernels.h"

#include <algorithm>
#include <cstring>
#include <type_traits>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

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

// floor(v) and v rounded half away from zero, held to lo..hi (NaN gives lo). The value is
// held to the range first, so the conversion to an integer is always defined.
inline int32_t FloorIndex(float v, int32_t lo, int32_t hi) {
  if (!(v >= static_cast<float>(lo))) return lo;
  if (v >= static_cast<float>(hi)) return hi;
  const int32_t i = static_cast<int32_t>(v);  // toward zero
  return static_cast<float>(i) > v ? i - 1 : i;
}

inline int32_t RoundIndex(float v, int32_t lo, int32_t hi) {
  if (!(v >= static_cast<float>(lo))) return lo;
  if (v >= static_cast<float>(hi)) return hi;
  const int32_t i = static_cast<int32_t>(v);  // toward zero; v - i is exact
  const float rest = v - static_cast<float>(i);
  return rest >= 0.5f ? i + 1 : (rest <= -0.5f ? i - 1 : i);
}

// Catmull-Rom weights of the taps at -1, 0, +1, +2 for the fraction t.
inline void CatmullRom(float t, float w[4]) {
  const float t2 = t * t, t3 = t2 * t;
  w[0] = -0.5f * t + t2 - 0.5f * t3;
  w[1] = 1.0f - 2.5f * t2 + 1.5f * t3;
  w[2] = 0.5f * t + 2.0f * t2 - 1.5f * t3;
  w[3] = -0.5f * t2 + 0.5f * t3;
}

#if defined(__SSE2__)
// Four-plane pixels with the planes in the lanes of one vector: the same operations in the
// same order as the scalar rows, so both give the same samples.
template <class S>
inline __m128 Load4(const S* p) {
  if constexpr (std::is_same_v<S, float>) {
    return _mm_loadu_ps(p);
  } else if constexpr (sizeof(S) == 1) {
    int32_t word;
    std::memcpy(&word, p, 4);
    const __m128i zero = _mm_setzero_si128();
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero));
  } else {
    const __m128i v = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(p));
    return _mm_cvtepi32_ps(_mm_unpacklo_epi16(v, _mm_setzero_si128()));
  }
}

template <class S, class D, int Method>
inline void Store4(D* out, __m128 v) {
  const __m128 zero = _mm_setzero_ps();
  if constexpr (std::is_same_v<D, float>) {
    __m128 r = std::is_same_v<S, float> ? v : _mm_div_ps(v, _mm_set1_ps(kFull<S>));
    if constexpr (Method == 3) {
      // r < 0 gives 0, r > 1 gives 1, anything else (NaN too) stays.
      const __m128 one = _mm_set1_ps(1.0f);
      r = _mm_andnot_ps(_mm_cmplt_ps(r, zero), r);
      const __m128 over = _mm_cmpgt_ps(r, one);
      r = _mm_or_ps(_mm_and_ps(over, one), _mm_andnot_ps(over, r));
    }
    _mm_storeu_ps(out, r);
  } else {
    __m128 r;
    if constexpr (std::is_same_v<S, D>) r = v;
    else if constexpr (std::is_same_v<S, float>) r = _mm_mul_ps(v, _mm_set1_ps(kFull<D>));
    else if constexpr (sizeof(S) == 1) r = _mm_mul_ps(v, _mm_set1_ps(257.0f));
    else r = _mm_div_ps(v, _mm_set1_ps(257.0f));
    // max returns its second operand for NaN: NaN becomes 0, as in the scalar rule.
    r = _mm_min_ps(_mm_max_ps(r, zero), _mm_set1_ps(kFull<D>));
    const __m128i i = _mm_cvttps_epi32(r);
    if constexpr (sizeof(D) == 1) {
      const __m128i bytes = _mm_packus_epi16(_mm_packs_epi32(i, i), _mm_setzero_si128());
      const int32_t word = _mm_cvtsi128_si32(bytes);
      std::memcpy(out, &word, 4);
    } else {
      // Unsigned 32 to 16 bits without SSE4.1: shift into the signed range and back.
      const __m128i bias = _mm_set1_epi32(32768);
      const __m128i packed = _mm_packs_epi32(_mm_sub_epi32(i, bias), _mm_setzero_si128());
      _mm_storel_epi64(reinterpret_cast<__m128i*>(out), _mm_xor_si128(packed, _mm_set1_epi16(int16_t(0x8000))));
    }
  }
}
#endif

#if defined(__SSE2__)
// FloorIndex for four positions at once, with the fractions taken from the indexes.
inline void FloorPositions4(__m128 v, int32_t lo, int32_t hi, int32_t index[4], float fraction[4]) {
  // max gives lo for NaN, as the scalar rule does.
  const __m128 held = _mm_min_ps(_mm_max_ps(v, _mm_set1_ps(static_cast<float>(lo))), _mm_set1_ps(static_cast<float>(hi)));
  __m128i i = _mm_cvttps_epi32(held);
  i = _mm_add_epi32(i, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(i), held)));  // - 1 where it went up
  _mm_storeu_si128(reinterpret_cast<__m128i*>(index), i);
  _mm_storeu_ps(fraction, _mm_sub_ps(v, _mm_cvtepi32_ps(i)));
}
#endif

template <int Method, class S, class D, int P>
void WarpRow(const CImageWarpRow& w, int32_t y, int32_t x0, int32_t width, void* outRow) {
  // Everything the loop reads is copied first: the stores through out may alias anything.
  const int32_t planes = P ? P : w.planes;
  constexpr int32_t kMax = P ? P : 8;  // per-plane sums kept in registers for up to 8 planes
  const bool extra = w.dstPlanes > planes;
  const int32_t stride = planes + (extra ? 1 : 0);
  const float ma = w.inverse.a, mb = w.inverse.b, mc = w.inverse.c, md = w.inverse.d;
  const float tx = w.inverse.tx, ty = w.inverse.ty;
  const int32_t left = w.box.x, top = w.box.y;
  const int32_t right = w.box.x + w.box.width, bottom = w.box.y + w.box.height;
  // Index ranges: nearest and bicubic within the box, bilinear from one pixel before it.
  const int32_t loX = Method == 2 ? left - 1 : left, loY = Method == 2 ? top - 1 : top;
  const uint8_t* const area = w.area;
  const int64_t rowBytes = w.areaRowBytes;
  const int32_t areaX = w.areaX, areaY = w.areaY;
  auto pixel = [&](int32_t x, int32_t yy) {
    return reinterpret_cast<const S*>(area + int64_t{yy - areaY} * rowBytes) + int64_t{x - areaX} * planes;
  };
  auto below = [&](const S* p) {
    return reinterpret_cast<const S*>(reinterpret_cast<const uint8_t*>(p) + rowBytes);
  };

  // One destination pixel from its floored source position and the fractions.
  auto interpolate = [&](D* out, int32_t ix, int32_t iy, float fx, float fy) {
    if constexpr (Method == 2) {
      const S* p0 = pixel(ix, iy);
      const S* p1 = below(p0);
#if defined(__SSE2__)
      if constexpr (P == 4) {
        const __m128 a = Load4(p0), b = Load4(p0 + 4), c = Load4(p1), d = Load4(p1 + 4);
        const __m128 vx = _mm_set1_ps(fx);
        const __m128 upper = _mm_add_ps(a, _mm_mul_ps(vx, _mm_sub_ps(b, a)));
        const __m128 lower = _mm_add_ps(c, _mm_mul_ps(vx, _mm_sub_ps(d, c)));
        Store4<S, D, Method>(out, _mm_add_ps(upper, _mm_mul_ps(_mm_set1_ps(fy), _mm_sub_ps(lower, upper))));
        return;
      }
#endif
      for (int32_t k = 0; k < planes; ++k) {
        const float a = p0[k], b = p0[k + planes], c = p1[k], d = p1[k + planes];
        const float upper = a + fx * (b - a), lower = c + fx * (d - c);
        out[k] = ToDest<S, D, Method>(upper + fy * (lower - upper));
      }
    } else {
      float wx[4], wy[4];
      CatmullRom(fx, wx);
      CatmullRom(fy, wy);
      const S* centre = pixel(ix, iy);
      const S* row = pixel(ix - 1, iy - 1);
#if defined(__SSE2__)
      if constexpr (P == 4) {
        const __m128 c0 = Load4(centre);
        __m128 v = _mm_setzero_ps();
        const S* r = row;
        for (int32_t j = 0; j < 4; ++j, r = below(r)) {
          __m128 h = _mm_setzero_ps();
          for (int32_t c = 0; c < 4; ++c)
            h = _mm_add_ps(h, _mm_mul_ps(_mm_set1_ps(wx[c]), _mm_sub_ps(Load4(r + c * 4), c0)));
          v = _mm_add_ps(v, _mm_mul_ps(_mm_set1_ps(wy[j]), h));
        }
        Store4<S, D, Method>(out, _mm_add_ps(c0, v));
        return;
      }
#endif
      for (int32_t k0 = 0; k0 < planes; k0 += kMax) {
        const int32_t n = std::min(kMax, planes - k0);
        float c0[kMax] = {}, v[kMax];
        for (int32_t k = 0; k < n; ++k) {
          c0[k] = static_cast<float>(centre[k0 + k]);
          v[k] = 0.0f;
        }
        const S* r = row;
        for (int32_t j = 0; j < 4; ++j, r = below(r)) {
          float h[kMax] = {};
          for (int32_t c = 0; c < 4; ++c)
            for (int32_t k = 0; k < n; ++k) h[k] += wx[c] * (static_cast<float>(r[c * planes + k0 + k]) - c0[k]);
          for (int32_t k = 0; k < n; ++k) v[k] += wy[j] * h[k];
        }
        for (int32_t k = 0; k < n; ++k) out[k0 + k] = ToDest<S, D, Method>(c0[k] + v[k]);
      }
    }
  };

  const float yc = static_cast<float>(y) + 0.5f;
  D* const out = static_cast<D*>(outRow);
  int32_t i = 0;
#if defined(__SSE2__)
  // Four destination pixels' source positions at a time, lane by lane as the scalar loop.
  if constexpr (Method != 1) {
    const __m128 vmbyc = _mm_set1_ps(mb * yc), vmdyc = _mm_set1_ps(md * yc);
    const __m128 half = _mm_set1_ps(0.5f);
    for (; i + 4 <= width; i += 4) {
      const __m128i columns = _mm_add_epi32(_mm_set1_epi32(x0 + i), _mm_setr_epi32(0, 1, 2, 3));
      const __m128 xc = _mm_add_ps(_mm_cvtepi32_ps(columns), half);
      const __m128 sx = _mm_sub_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(ma), xc), vmbyc), _mm_set1_ps(tx)), half);
      const __m128 sy = _mm_sub_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(mc), xc), vmdyc), _mm_set1_ps(ty)), half);
      int32_t ix[4], iy[4];
      float fx[4], fy[4];
      FloorPositions4(sx, loX, right - 1, ix, fx);
      FloorPositions4(sy, loY, bottom - 1, iy, fy);
      for (int32_t j = 0; j < 4; ++j) {
        D* o = out + int64_t{i + j} * stride;
        interpolate(o, ix[j], iy[j], fx[j], fy[j]);
        if (extra) o[planes] = static_cast<D>(kFull<D>);
      }
    }
  }
#endif
  for (; i < width; ++i) {
    D* o = out + int64_t{i} * stride;
    const float xc = static_cast<float>(x0 + i) + 0.5f;
    const float sx = ma * xc + mb * yc + tx - 0.5f;
    const float sy = mc * xc + md * yc + ty - 0.5f;
    if constexpr (Method == 1) {
      const S* p = pixel(RoundIndex(sx, left, right - 1), RoundIndex(sy, top, bottom - 1));
      for (int32_t k = 0; k < planes; ++k) {
        if constexpr (std::is_same_v<S, D>)
          o[k] = p[k];
        else
          o[k] = ToDest<S, D, Method>(static_cast<float>(p[k]));
      }
    } else {
      const int32_t ix = FloorIndex(sx, loX, right - 1), iy = FloorIndex(sy, loY, bottom - 1);
      interpolate(o, ix, iy, sx - static_cast<float>(ix), sy - static_cast<float>(iy));
    }
    if (extra) o[planes] = static_cast<D>(kFull<D>);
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
