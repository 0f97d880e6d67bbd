// Row kernels of the affine warp, one instance per method, source and destination sample
// type and (for 1, 3 and 4) plane count. Each value is the weighted sum of its taps in double
// precision, its terms added in the order of the formulas (bilinear: the four corners row by
// row; bicubic: each row's columns left to right, then the rows top to bottom), so the warp
// gives the same samples wherever the same formulas are evaluated in that order.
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

// Double rounding may leave a value that is exactly a whole sample in exact arithmetic a hair
// below it (a flat area would lose one level to the truncation). The margin, far below any
// difference the samples can make, gives such values their own level.
constexpr double kTruncationMargin = 1e-7;

// The destination sample for v, a value in the source's scale: 8 -> 16 x 257, 16 -> 8 / 257,
// to float / 255 or / 65535, from float x 255 or x 65535; integers clamped and truncated,
// floats stored as computed (bicubic: clamped to 0..1).
template <class S, class D, int Method>
inline D ToDest(double v) {
  if constexpr (std::is_same_v<D, float>) {
    double r;
    if constexpr (std::is_same_v<S, float>)
      r = v;
    else
      r = v / double(kFull<S>);
    if constexpr (Method == 3) r = r < 0.0 ? 0.0 : (r > 1.0 ? 1.0 : r);
    return static_cast<float>(r);
  } else {
    double r;
    if constexpr (std::is_same_v<S, D>)
      r = v;
    else if constexpr (std::is_same_v<S, float>)
      r = v * double(kFull<D>);
    else if constexpr (sizeof(S) == 1)
      r = v * 257.0;
    else
      r = v / 257.0;
    r += kTruncationMargin;
    if (!(r > 0.0)) return 0;  // NaN too
    if (r >= double(kFull<D>)) return static_cast<D>(kFull<D>);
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

// Catmull-Rom weights of the taps at -1, 0, +1, +2 for the fraction t, each polynomial as
// written: (-0.5t + t^2 - 0.5t^3, 1 - 2.5t^2 + 1.5t^3, 0.5t + 2t^2 - 1.5t^3, -0.5t^2 + 0.5t^3).
inline void CatmullRom(double t, double w[4]) {
  w[0] = -0.5 * t + t * t - 0.5 * t * t * t;
  w[1] = 1 - 2.5 * t * t + 1.5 * t * t * t;
  w[2] = 0.5 * t + 2 * t * t - 1.5 * t * t * t;
  w[3] = -0.5 * t * t + 0.5 * t * t * t;
}

#if defined(__SSE2__)
// Three- or four-plane pixels as two vectors of two doubles (planes 0 and 1, planes 2 and 3,
// a missing fourth read as 0): the same operations in the same order as the scalar loops, so
// both give the same samples.
template <int P, class S>
inline void LoadPixel(const S* p, __m128d& lo, __m128d& hi) {
  static_assert(P == 3 || P == 4);
  if constexpr (std::is_same_v<S, float>) {
    float f[4] = {p[0], p[1], p[2], P == 4 ? p[3] : 0.0f};
    const __m128 v = _mm_loadu_ps(f);
    lo = _mm_cvtps_pd(v);
    hi = _mm_cvtps_pd(_mm_movehl_ps(v, v));
  } else {
    __m128i wide;
    const __m128i zero = _mm_setzero_si128();
    if constexpr (sizeof(S) == 1) {
      int32_t word = 0;
      std::memcpy(&word, p, P);
      wide = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(word), zero), zero);
    } else {
      int64_t words = 0;
      std::memcpy(&words, p, P * 2);
      wide = _mm_unpacklo_epi16(_mm_cvtsi64_si128(words), zero);
    }
    lo = _mm_cvtepi32_pd(wide);
    hi = _mm_cvtepi32_pd(_mm_srli_si128(wide, 8));
  }
}

// ToDest for four values: integers scaled, given the margin, held to 0..full (max gives 0
// for NaN, as the scalar rule does) and truncated; floats through the scalar rule. N of the
// four (3 or 4) are stored.
template <class S, class D, int Method, int N>
inline void StorePixel(D* out, __m128d lo, __m128d hi) {
  if constexpr (std::is_same_v<D, float>) {
    double v[4];
    _mm_storeu_pd(v, lo);
    _mm_storeu_pd(v + 2, hi);
    for (int k = 0; k < N; ++k) out[k] = ToDest<S, D, Method>(v[k]);
  } else {
    auto scaled = [](__m128d v) {
      if constexpr (std::is_same_v<S, D>)
        return v;
      else if constexpr (std::is_same_v<S, float>)
        return _mm_mul_pd(v, _mm_set1_pd(double(kFull<D>)));
      else if constexpr (sizeof(S) == 1)
        return _mm_mul_pd(v, _mm_set1_pd(257.0));
      else
        return _mm_div_pd(v, _mm_set1_pd(257.0));
    };
    auto held = [&](__m128d v) {
      const __m128d r = _mm_add_pd(scaled(v), _mm_set1_pd(kTruncationMargin));
      return _mm_cvttpd_epi32(_mm_min_pd(_mm_max_pd(r, _mm_setzero_pd()), _mm_set1_pd(double(kFull<D>))));
    };
    const __m128i i = _mm_unpacklo_epi64(held(lo), held(hi));  // four int32 in 0..full
    if constexpr (sizeof(D) == 1) {
      const int32_t word = _mm_cvtsi128_si32(_mm_packus_epi16(_mm_packs_epi32(i, i), _mm_setzero_si128()));
      std::memcpy(out, &word, N);
    } else {
      // Unsigned 32 to 16 bits without SSE4.1: shift into the signed range and back.
      const __m128i packed = _mm_packs_epi32(_mm_sub_epi32(i, _mm_set1_epi32(32768)), _mm_setzero_si128());
      const int64_t words = _mm_cvtsi128_si64(_mm_xor_si128(packed, _mm_set1_epi16(int16_t(0x8000))));
      std::memcpy(out, &words, N * 2);
    }
  }
}

// FloorIndex for four positions at once, with the fractions taken from the indexes (in
// double precision, as the scalar loop takes them).
inline void FloorPositions4(__m128 v, int32_t lo, int32_t hi, int32_t index[4], double fraction[4]) {
  // max gives lo for NaN, as the scalar rule does.
  const __m128 held =
      _mm_min_ps(_mm_max_ps(v, _mm_set1_ps(static_cast<float>(lo))), _mm_set1_ps(static_cast<float>(hi)));
  __m128i i = _mm_cvttps_epi32(held);
  i = _mm_add_epi32(i, _mm_castps_si128(_mm_cmpgt_ps(_mm_cvtepi32_ps(i), held)));  // - 1 where it went up
  _mm_storeu_si128(reinterpret_cast<__m128i*>(index), i);
  float position[4];
  _mm_storeu_ps(position, v);
  for (int j = 0; j < 4; ++j) fraction[j] = double(position[j]) - index[j];
}
#endif

// A destination pixel's source position: x' = a x + b y + tx, y' = c x + d y + ty at the pixel's
// centre, back to the source's pixel-index convention (the vector loop computes the same).
inline float PositionX(const QVAffineTransform& m, float xc, float yc) { return m.a * xc + m.b * yc + m.tx - 0.5f; }
inline float PositionY(const QVAffineTransform& m, float xc, float yc) { return m.c * xc + m.d * yc + m.ty - 0.5f; }

template <int Method, class S, class D, int P>
void WarpRow(const CImageWarpRow& w, int32_t y, int32_t x0, int32_t width, void* outRow) {
  // Everything the loop reads is copied first: the stores through out may alias anything.
  const int32_t planes = P ? P : w.planes;
  constexpr int32_t kMax = P ? P : 8;  // per-plane sums kept in registers for up to 8 planes
  const bool extra = w.dstPlanes > planes;
  const int32_t stride = planes + (extra ? 1 : 0);
  const QVAffineTransform m = w.inverse;
  const int32_t left = w.box.x, top = w.box.y;
  const int32_t right = w.box.x + w.box.width, bottom = w.box.y + w.box.height;
  // Index ranges: nearest and bicubic within the box, bilinear from one pixel before it.
  const int32_t loX = Method == 2 ? left - 1 : left, loY = Method == 2 ? top - 1 : top;
  const uint8_t* const area = w.area;
  const int64_t rowBytes = w.areaRowBytes;
  const int32_t areaX = w.areaX, areaY = w.areaY;
  const int32_t tapLeft = w.tapLeft, tapRight = w.tapRight, tapTop = w.tapTop, tapBottom = w.tapBottom;
  const int32_t shift = w.tapShift;
  // Tap c of a sample whose first tap is at x (or y), held (see CImageWarpRow).
  auto holdX = [&](int32_t x, int32_t c) { return std::clamp(x + c, tapLeft + c * shift, tapRight + c * shift); };
  auto holdY = [&](int32_t yy, int32_t c) { return std::clamp(yy + c, tapTop + c * shift, tapBottom + c * shift); };
  auto rowAt = [&](int32_t yy) { return reinterpret_cast<const S*>(area + int64_t{yy - areaY} * rowBytes); };
  auto column = [&](int32_t x) { return int64_t{x - areaX} * planes; };

  // Bilinear: the four taps, the two of each row given by their rows and columns.
  auto bilinear = [&](D* out, const S* r0, const S* r1, int64_t c0, int64_t c1, double fx, double fy) {
    const S *p00 = r0 + c0, *p01 = r0 + c1, *p10 = r1 + c0, *p11 = r1 + c1;
    const double w00 = (1 - fx) * (1 - fy), w10 = fx * (1 - fy), w01 = (1 - fx) * fy, w11 = fx * fy;
#if defined(__SSE2__)
    if constexpr (P == 3 || P == 4) {
      __m128d alo, ahi, blo, bhi, clo, chi, dlo, dhi;
      LoadPixel<P>(p00, alo, ahi);
      LoadPixel<P>(p01, blo, bhi);
      LoadPixel<P>(p10, clo, chi);
      LoadPixel<P>(p11, dlo, dhi);
      const __m128d a = _mm_set1_pd(w00), b = _mm_set1_pd(w10), c = _mm_set1_pd(w01), d = _mm_set1_pd(w11);
      auto sum = [&](__m128d pa, __m128d pb, __m128d pc, __m128d pd) {
        return _mm_add_pd(_mm_add_pd(_mm_add_pd(_mm_mul_pd(a, pa), _mm_mul_pd(b, pb)), _mm_mul_pd(c, pc)),
                          _mm_mul_pd(d, pd));
      };
      StorePixel<S, D, Method, P>(out, sum(alo, blo, clo, dlo), sum(ahi, bhi, chi, dhi));
      return;
    }
#endif
    for (int32_t k = 0; k < planes; ++k) {
      const double v = w00 * double(p00[k]) + w10 * double(p01[k]) + w01 * double(p10[k]) + w11 * double(p11[k]);
      out[k] = ToDest<S, D, Method>(v);
    }
  };

  // Bicubic: the four rows and the four columns of the taps, and the fraction along x.
  auto bicubic = [&](D* out, const S* const rows[4], const int64_t cols[4], double fx, const double wy[4]) {
    double wx[4];
    CatmullRom(fx, wx);
#if defined(__SSE2__)
    if constexpr (P == 3 || P == 4) {
      // The first term of each sum stands alone: 0 + x is x.
      __m128d vlo = _mm_setzero_pd(), vhi = _mm_setzero_pd();
      for (int32_t j = 0; j < 4; ++j) {
        __m128d hlo = _mm_setzero_pd(), hhi = _mm_setzero_pd();
        for (int32_t c = 0; c < 4; ++c) {
          __m128d plo, phi;
          LoadPixel<P>(rows[j] + cols[c], plo, phi);
          const __m128d wc = _mm_set1_pd(wx[c]);
          hlo = c ? _mm_add_pd(hlo, _mm_mul_pd(wc, plo)) : _mm_mul_pd(wc, plo);
          hhi = c ? _mm_add_pd(hhi, _mm_mul_pd(wc, phi)) : _mm_mul_pd(wc, phi);
        }
        const __m128d wr = _mm_set1_pd(wy[j]);
        vlo = j ? _mm_add_pd(vlo, _mm_mul_pd(wr, hlo)) : _mm_mul_pd(wr, hlo);
        vhi = j ? _mm_add_pd(vhi, _mm_mul_pd(wr, hhi)) : _mm_mul_pd(wr, hhi);
      }
      StorePixel<S, D, Method, P>(out, vlo, vhi);
      return;
    }
#endif
    for (int32_t k0 = 0; k0 < planes; k0 += kMax) {
      const int32_t n = std::min(kMax, planes - k0);
      double v[kMax] = {};
      for (int32_t j = 0; j < 4; ++j) {
        double h[kMax] = {};
        for (int32_t c = 0; c < 4; ++c)
          for (int32_t k = 0; k < n; ++k) h[k] += wx[c] * double(rows[j][cols[c] + k0 + k]);
        for (int32_t k = 0; k < n; ++k) v[k] += wy[j] * h[k];
      }
      for (int32_t k = 0; k < n; ++k) out[k0 + k] = ToDest<S, D, Method>(v[k]);
    }
  };

  // One destination pixel from its floored source position and the fractions.
  auto interpolate = [&](D* out, int32_t ix, int32_t iy, double fx, double fy) {
    if constexpr (Method == 2) {
      bilinear(out, rowAt(holdY(iy, 0)), rowAt(holdY(iy, 1)), column(holdX(ix, 0)), column(holdX(ix, 1)), fx, fy);
    } else {
      double wy[4];
      CatmullRom(fy, wy);
      const S* rows[4];
      int64_t cols[4];
      for (int32_t c = 0; c < 4; ++c) {
        rows[c] = rowAt(holdY(iy - 1, c));
        cols[c] = column(holdX(ix - 1, c));
      }
      bicubic(out, rows, cols, fx, wy);
    }
  };

  const float yc = static_cast<float>(y) + 0.5f;
  D* const out = static_cast<D*>(outRow);
  if constexpr (Method != 1) {
    if (w.columns) {
      // No rotation or shear: one source row position for the whole row, each column's from
      // the table; the taps' rows (and the bicubic's row weights) are held once.
      const CImageWarpColumn* columns = w.columns + (x0 - w.columnsX);
      const float sy = PositionY(m, static_cast<float>(x0) + 0.5f, yc);
      const int32_t iy = FloorIndex(sy, loY, bottom - 1);
      const double fy = double(sy) - iy;
      if constexpr (Method == 2) {
        const S *r0 = rowAt(holdY(iy, 0)), *r1 = rowAt(holdY(iy, 1));
        for (int32_t i = 0; i < width; ++i) {
          D* o = out + int64_t{i} * stride;
          const int32_t ix = columns[i].first;
          bilinear(o, r0, r1, column(holdX(ix, 0)), column(holdX(ix, 1)), columns[i].fraction, fy);
          if (extra) o[planes] = static_cast<D>(kFull<D>);
        }
      } else {
        double wy[4];
        CatmullRom(fy, wy);
        const S* rows[4];
        for (int32_t j = 0; j < 4; ++j) rows[j] = rowAt(holdY(iy - 1, j));
        for (int32_t i = 0; i < width; ++i) {
          D* o = out + int64_t{i} * stride;
          const int32_t ix = columns[i].first;
          int64_t cols[4];
          for (int32_t c = 0; c < 4; ++c) cols[c] = column(holdX(ix - 1, c));
          bicubic(o, rows, cols, columns[i].fraction, wy);
          if (extra) o[planes] = static_cast<D>(kFull<D>);
        }
      }
      return;
    }
  }
  int32_t i = 0;
#if defined(__SSE2__)
  // Four destination pixels' source positions at a time, lane by lane as the scalar loop.
  if constexpr (Method != 1) {
    const __m128 vmbyc = _mm_set1_ps(m.b * yc), vmdyc = _mm_set1_ps(m.d * yc);
    const __m128 half = _mm_set1_ps(0.5f);
    for (; i + 4 <= width; i += 4) {
      const __m128i columns = _mm_add_epi32(_mm_set1_epi32(x0 + i), _mm_setr_epi32(0, 1, 2, 3));
      const __m128 xc = _mm_add_ps(_mm_cvtepi32_ps(columns), half);
      const __m128 sx =
          _mm_sub_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(m.a), xc), vmbyc), _mm_set1_ps(m.tx)), half);
      const __m128 sy =
          _mm_sub_ps(_mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(m.c), xc), vmdyc), _mm_set1_ps(m.ty)), half);
      int32_t ix[4], iy[4];
      double fx[4], fy[4];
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
    const float sx = PositionX(m, xc, yc);
    const float sy = PositionY(m, xc, yc);
    if constexpr (Method == 1) {
      const S* p = rowAt(holdY(RoundIndex(sy, top, bottom - 1), 0)) + column(holdX(RoundIndex(sx, left, right - 1), 0));
      for (int32_t k = 0; k < planes; ++k) {
        if constexpr (std::is_same_v<S, D>)
          o[k] = p[k];
        else
          o[k] = ToDest<S, D, Method>(double(p[k]));
      }
    } else {
      const int32_t ix = FloorIndex(sx, loX, right - 1), iy = FloorIndex(sy, loY, bottom - 1);
      interpolate(o, ix, iy, double(sx) - ix, double(sy) - iy);
    }
    if (extra) o[planes] = static_cast<D>(kFull<D>);
  }
}

template <int M, class S, class D>
CImageWarpRowFn ForPlanes(int32_t planes) {
  switch (planes) {
    case 1:
      return &WarpRow<M, S, D, 1>;
    case 3:
      return &WarpRow<M, S, D, 3>;
    case 4:
      return &WarpRow<M, S, D, 4>;
    default:
      return &WarpRow<M, S, D, 0>;
  }
}

template <int M, class S>
CImageWarpRowFn ForDestination(int32_t dstDepth, int32_t planes) {
  switch (dstDepth) {
    case 8:
      return ForPlanes<M, S, uint8_t>(planes);
    case 16:
      return ForPlanes<M, S, uint16_t>(planes);
    case 32:
      return ForPlanes<M, S, float>(planes);
    default:
      return nullptr;
  }
}

template <int M>
CImageWarpRowFn ForSource(int32_t srcDepth, int32_t dstDepth, int32_t planes) {
  switch (srcDepth) {
    case 8:
      return ForDestination<M, uint8_t>(dstDepth, planes);
    case 16:
      return ForDestination<M, uint16_t>(dstDepth, planes);
    case 32:
      return ForDestination<M, float>(dstDepth, planes);
    default:
      return nullptr;
  }
}

}  // namespace

bool CImageWarpIsAxisAligned(const QVAffineTransform& inverse) { return inverse.b == 0.0f && inverse.c == 0.0f; }

void CImageWarpFillColumns(const CImageWarpRow& w, int32_t method, int32_t x, int32_t width,
                           CImageWarpColumn* columns) {
  // b is zero, so b y adds a zero to a x whatever the row: the position is the row kernel's.
  const float yc = static_cast<float>(w.box.y) + 0.5f;
  const int32_t lo = method == 2 ? w.box.x - 1 : w.box.x, hi = w.box.x + w.box.width - 1;
  for (int32_t i = 0; i < width; ++i) {
    const float sx = PositionX(w.inverse, static_cast<float>(x + i) + 0.5f, yc);
    const int32_t first = FloorIndex(sx, lo, hi);
    columns[i] = {first, double(sx) - first};
  }
}

CImageWarpRowFn CImageWarpGetRowFn(int32_t method, int32_t srcDepth, int32_t dstDepth, int32_t planes) {
  switch (method) {
    case 1:
      return ForSource<1>(srcDepth, dstDepth, planes);
    case 2:
      return ForSource<2>(srcDepth, dstDepth, planes);
    case 3:
      return ForSource<3>(srcDepth, dstDepth, planes);
    default:
      return nullptr;
  }
}
