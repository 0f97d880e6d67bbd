// Inner loops of the own blitters, written once over a vector type V and
// compiled once per instruction set (included only by BlitKernels*.cpp).
// Everything here has internal linkage so the two builds never mix.

// Expects before inclusion: <immintrin.h>, <cstdint>, <cstring>, BlitKernels.h,
// and BLIT_KERNELS_AVX2 defined to 0 or 1.
//
// The AVX2 build marks each of its functions for the instruction set (gcc and
// clang both honour the attribute); everything else in that file, the
// standard library's inline functions included, stays baseline code, so
// nothing compiled for AVX2 can be reached except through the kernels that
// are chosen after the processor check.
//
// No fused multiply-add is ever used (the target does not include FMA): each
// product is rounded to float before it is added, as in the plain resampler.
#if BLIT_KERNELS_AVX2
#define BLIT_TARGET __attribute__((target("avx2")))
#else
#define BLIT_TARGET
#endif

namespace {

// ---------------------------------------------------------------------------
// Float vectors

#if BLIT_KERNELS_AVX2
struct V {
  static constexpr int N = 8;
  using F = __m256;
  BLIT_TARGET static F zero() { return _mm256_setzero_ps(); }
  BLIT_TARGET static F load(const float* p) { return _mm256_load_ps(p); }
  BLIT_TARGET static F loadu(const float* p) { return _mm256_loadu_ps(p); }
  BLIT_TARGET static void store(float* p, F v) { _mm256_store_ps(p, v); }
  BLIT_TARGET static void storeu(float* p, F v) { _mm256_storeu_ps(p, v); }
  BLIT_TARGET static F set1(float w) { return _mm256_set1_ps(w); }
  // acc + (a x b), rounded after the product and after the sum.
  BLIT_TARGET static F mul(F a, F b) { return _mm256_mul_ps(a, b); }
  BLIT_TARGET static F madd(F acc, F a, F b) { return _mm256_add_ps(acc, _mm256_mul_ps(a, b)); }
  // Rounded to the nearest whole value (half up) and clamped to [0, max], kept as float.
  BLIT_TARGET static F clampRound(F v, F max) {
    return _mm256_round_ps(
        _mm256_min_ps(_mm256_max_ps(_mm256_add_ps(v, _mm256_set1_ps(0.5f)), _mm256_setzero_ps()), max),
        _MM_FROUND_TO_ZERO | _MM_FROUND_NO_EXC);
  }

  // Samples of one 128-bit register, columns of N samples each, as floats.
  BLIT_TARGET static void widen(__m128i r, float* out, const uint8_t*) {
    _mm256_store_ps(out, _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(r)));
    _mm256_store_ps(out + 8, _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_unpackhi_epi64(r, r))));
  }
  BLIT_TARGET static void widen(__m128i r, float* out, const uint16_t*) {
    _mm256_store_ps(out, _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(r)));
  }

  // Four accumulators (4 x N samples, each with a half added) truncated and
  // packed with saturation, which rounds them and clamps to [0, 255] or
  // [0, 65535] exactly as clamping before the rounding would (sums stay far
  // inside the 32-bit range): one register
  // of 8-bit samples or two of 16-bit samples.
  BLIT_TARGET static void pack(const F* acc, __m256i* o, const uint8_t*) {
    const __m256i a = _mm256_cvttps_epi32(acc[0]), b = _mm256_cvttps_epi32(acc[1]);
    const __m256i c = _mm256_cvttps_epi32(acc[2]), d = _mm256_cvttps_epi32(acc[3]);
    const __m256i p = _mm256_packus_epi16(_mm256_packs_epi32(a, b), _mm256_packs_epi32(c, d));
    o[0] = _mm256_permutevar8x32_epi32(p, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
  }
  BLIT_TARGET static void pack(const F* acc, __m256i* o, const uint16_t*) {
    for (int h = 0; h < 2; ++h) {
      const __m256i a = _mm256_cvttps_epi32(acc[2 * h]), b = _mm256_cvttps_epi32(acc[2 * h + 1]);
      o[h] = _mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), 0xD8);
    }
  }
  template <class T>
  BLIT_TARGET static void storeBlock(const F* acc, T* out) {
    __m256i o[2];
    pack(acc, o, out);
    for (size_t h = 0; h < sizeof(T); ++h) _mm256_storeu_si256(reinterpret_cast<__m256i*>(out) + h, o[h]);
  }
  // The same past the caches, to a 32-byte aligned address.
  template <class T>
  BLIT_TARGET static void streamBlock(const F* acc, T* out) {
    __m256i o[2];
    pack(acc, o, out);
    for (size_t h = 0; h < sizeof(T); ++h) _mm256_stream_si256(reinterpret_cast<__m256i*>(out) + h, o[h]);
  }
};
#else
struct V {
  static constexpr int N = 4;
  using F = __m128;
  static F zero() { return _mm_setzero_ps(); }
  static F load(const float* p) { return _mm_load_ps(p); }
  static F loadu(const float* p) { return _mm_loadu_ps(p); }
  static void store(float* p, F v) { _mm_store_ps(p, v); }
  static void storeu(float* p, F v) { _mm_storeu_ps(p, v); }
  static F set1(float w) { return _mm_set1_ps(w); }
  static F mul(F a, F b) { return _mm_mul_ps(a, b); }
  static F madd(F acc, F a, F b) { return _mm_add_ps(acc, _mm_mul_ps(a, b)); }
  static F clampRound(F v, F max) {
    return _mm_cvtepi32_ps(
        _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(_mm_add_ps(v, _mm_set1_ps(0.5f)), _mm_setzero_ps()), max)));
  }
  static void widen(__m128i r, float* out, const uint8_t*) {
    const __m128i z = _mm_setzero_si128();
    const __m128i lo = _mm_unpacklo_epi8(r, z), hi = _mm_unpackhi_epi8(r, z);
    _mm_store_ps(out, _mm_cvtepi32_ps(_mm_unpacklo_epi16(lo, z)));
    _mm_store_ps(out + 4, _mm_cvtepi32_ps(_mm_unpackhi_epi16(lo, z)));
    _mm_store_ps(out + 8, _mm_cvtepi32_ps(_mm_unpacklo_epi16(hi, z)));
    _mm_store_ps(out + 12, _mm_cvtepi32_ps(_mm_unpackhi_epi16(hi, z)));
  }
  static void widen(__m128i r, float* out, const uint16_t*) {
    const __m128i z = _mm_setzero_si128();
    _mm_store_ps(out, _mm_cvtepi32_ps(_mm_unpacklo_epi16(r, z)));
    _mm_store_ps(out + 4, _mm_cvtepi32_ps(_mm_unpackhi_epi16(r, z)));
  }
  static void storeBlock(const F* acc, uint8_t* out) {
    const __m128i a = _mm_cvttps_epi32(acc[0]), b = _mm_cvttps_epi32(acc[1]);
    const __m128i c = _mm_cvttps_epi32(acc[2]), d = _mm_cvttps_epi32(acc[3]);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d)));
  }
  static void storeBlock(const F* acc, uint16_t* out) {
    // Signed packing with a bias of 32768 stands in for the missing unsigned pack.
    const __m128i bias = _mm_set1_epi32(32768), flip = _mm_set1_epi16(static_cast<int16_t>(0x8000));
    const F max = _mm_set1_ps(65535.0f), zero = _mm_setzero_ps();
    for (int h = 0; h < 2; ++h) {
      const __m128i a = _mm_sub_epi32(_mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(acc[2 * h], zero), max)), bias);
      const __m128i b = _mm_sub_epi32(_mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(acc[2 * h + 1], zero), max)), bias);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * h), _mm_xor_si128(_mm_packs_epi32(a, b), flip));
    }
  }
};
#endif

// ---------------------------------------------------------------------------
// Interleaving source rows

// 128-bit unpacks by unit size in bytes.
template <int U>
struct Unpack;
template <>
struct Unpack<1> {
  BLIT_TARGET static __m128i lo(__m128i a, __m128i b) { return _mm_unpacklo_epi8(a, b); }
  BLIT_TARGET static __m128i hi(__m128i a, __m128i b) { return _mm_unpackhi_epi8(a, b); }
};
template <>
struct Unpack<2> {
  BLIT_TARGET static __m128i lo(__m128i a, __m128i b) { return _mm_unpacklo_epi16(a, b); }
  BLIT_TARGET static __m128i hi(__m128i a, __m128i b) { return _mm_unpackhi_epi16(a, b); }
};
template <>
struct Unpack<4> {
  BLIT_TARGET static __m128i lo(__m128i a, __m128i b) { return _mm_unpacklo_epi32(a, b); }
  BLIT_TARGET static __m128i hi(__m128i a, __m128i b) { return _mm_unpackhi_epi32(a, b); }
};
template <>
struct Unpack<8> {
  BLIT_TARGET static __m128i lo(__m128i a, __m128i b) { return _mm_unpacklo_epi64(a, b); }
  BLIT_TARGET static __m128i hi(__m128i a, __m128i b) { return _mm_unpackhi_epi64(a, b); }
};

// G registers, one per row with pixels of U bytes, become G registers of
// columns (each column: that pixel of rows 0 .. G-1), in column order.
template <int G, int U>
struct Interleaver;
template <int U>
struct Interleaver<1, U> {
  BLIT_TARGET static void run(const __m128i* r, __m128i* o) { o[0] = r[0]; }
};
template <int U>
struct Interleaver<2, U> {
  BLIT_TARGET static void run(const __m128i* r, __m128i* o) {
    o[0] = Unpack<U>::lo(r[0], r[1]);
    o[1] = Unpack<U>::hi(r[0], r[1]);
  }
};
template <int U>
struct Interleaver<4, U> {
  BLIT_TARGET static void run(const __m128i* r, __m128i* o) {
    const __m128i a0 = Unpack<U>::lo(r[0], r[1]), b0 = Unpack<U>::hi(r[0], r[1]);
    const __m128i a1 = Unpack<U>::lo(r[2], r[3]), b1 = Unpack<U>::hi(r[2], r[3]);
    o[0] = Unpack<2 * U>::lo(a0, a1);
    o[1] = Unpack<2 * U>::hi(a0, a1);
    o[2] = Unpack<2 * U>::lo(b0, b1);
    o[3] = Unpack<2 * U>::hi(b0, b1);
  }
};
template <int U>
struct Interleaver<8, U> {
  BLIT_TARGET static void run(const __m128i* r, __m128i* o) {
    __m128i a[4], b[4];
    for (int p = 0; p < 4; ++p) {
      a[p] = Unpack<U>::lo(r[2 * p], r[2 * p + 1]);
      b[p] = Unpack<U>::hi(r[2 * p], r[2 * p + 1]);
    }
    const __m128i aa0 = Unpack<2 * U>::lo(a[0], a[1]), aa1 = Unpack<2 * U>::hi(a[0], a[1]);
    const __m128i aa2 = Unpack<2 * U>::lo(a[2], a[3]), aa3 = Unpack<2 * U>::hi(a[2], a[3]);
    const __m128i bb0 = Unpack<2 * U>::lo(b[0], b[1]), bb1 = Unpack<2 * U>::hi(b[0], b[1]);
    const __m128i bb2 = Unpack<2 * U>::lo(b[2], b[3]), bb3 = Unpack<2 * U>::hi(b[2], b[3]);
    o[0] = Unpack<4 * U>::lo(aa0, aa2);
    o[1] = Unpack<4 * U>::hi(aa0, aa2);
    o[2] = Unpack<4 * U>::lo(aa1, aa3);
    o[3] = Unpack<4 * U>::hi(aa1, aa3);
    o[4] = Unpack<4 * U>::lo(bb0, bb2);
    o[5] = Unpack<4 * U>::hi(bb0, bb2);
    o[6] = Unpack<4 * U>::lo(bb1, bb3);
    o[7] = Unpack<4 * U>::hi(bb1, bb3);
  }
};

template <int C>
constexpr int LanesPerPixel() {
  return C == 3 ? 4 : C;
}

// Whether the vector interleave serves C channels: three-channel pixels are
// widened to four with a byte shuffle, which the SSE2 build does not have.
template <int C>
constexpr bool VectorInterleave() {
  return C != 3 || BLIT_KERNELS_AVX2;
}

template <class T, int C>
BLIT_TARGET __m128i LoadPixels(const T* p) {
  __m128i r = _mm_loadu_si128(reinterpret_cast<const __m128i*>(p));
#if BLIT_KERNELS_AVX2
  if constexpr (C == 3) {
    // Three samples per pixel become four, the fourth 0.
    const __m128i expand = sizeof(T) == 1 ? _mm_setr_epi8(0, 1, 2, -1, 3, 4, 5, -1, 6, 7, 8, -1, 9, 10, 11, -1)
                                          : _mm_setr_epi8(0, 1, 2, 3, 4, 5, -1, -1, 6, 7, 8, 9, 10, 11, -1, -1);
    r = _mm_shuffle_epi8(r, expand);
  }
#endif
  return r;
}

template <class T, int C>
BLIT_TARGET void Interleave(const T* const* rows, int64_t width, int64_t x0, int64_t x1, float* out) {
  constexpr int N = V::N, CP = LanesPerPixel<C>(), G = N / CP;
  constexpr int U = CP * static_cast<int>(sizeof(T));  // bytes per pixel in a register
  constexpr int P = 16 / U;                            // pixels per 128-bit load
  constexpr int kColumnsPerRegister = P / G;
  // Last pixel from which a 16-byte load stays inside the row.
  const int64_t rowBytes = width * C * static_cast<int64_t>(sizeof(T));
  const int64_t lastLoad = rowBytes >= 16 ? (rowBytes - 16) / (C * static_cast<int64_t>(sizeof(T))) : -1;
  // One column at a time: the edges, and what a 16-byte load would overrun.
  auto single = [&](int64_t x) {
    const int64_t xs = x < 0 ? 0 : (x >= width ? width - 1 : x);
    float* dst = out + (x - x0) * N;
    for (int g = 0; g < G; ++g)
      for (int c = 0; c < CP; ++c) dst[g * CP + c] = c < C ? static_cast<float>(rows[g][xs * C + c]) : 0.0f;
  };
  int64_t x = x0;
  if constexpr (VectorInterleave<C>()) {
    for (; x < x1 && x < 0; ++x) single(x);
    const T* r0[G];
    for (int g = 0; g < G; ++g) r0[g] = rows[g];
    for (; x <= lastLoad && x + P <= x1; x += P) {
      __m128i r[G], o[G];
#pragma GCC unroll 8
      for (int g = 0; g < G; ++g) r[g] = LoadPixels<T, C>(r0[g] + x * C);
      Interleaver<G, U>::run(r, o);
      float* dst = out + (x - x0) * N;
#pragma GCC unroll 8
      for (int g = 0; g < G; ++g) V::widen(o[g], dst + g * kColumnsPerRegister * N, static_cast<const T*>(nullptr));
    }
  }
  for (; x < x1; ++x) single(x);
}

// ---------------------------------------------------------------------------
// Horizontal pass

// G results, each one pixel of G rows (units of CP floats), become G rows of
// G pixels each.
template <int G, int CP>
struct Transposer;

#if BLIT_KERNELS_AVX2
template <>
struct Transposer<2, 4> {
  BLIT_TARGET static void run(V::F* r) {
    const V::F a = r[0], b = r[1];
    r[0] = _mm256_permute2f128_ps(a, b, 0x20);
    r[1] = _mm256_permute2f128_ps(a, b, 0x31);
  }
};
template <>
struct Transposer<4, 2> {
  BLIT_TARGET static void run(V::F* r) {
    const __m256d r0 = _mm256_castps_pd(r[0]), r1 = _mm256_castps_pd(r[1]);
    const __m256d r2 = _mm256_castps_pd(r[2]), r3 = _mm256_castps_pd(r[3]);
    const __m256d t0 = _mm256_unpacklo_pd(r0, r1), t1 = _mm256_unpackhi_pd(r0, r1);
    const __m256d t2 = _mm256_unpacklo_pd(r2, r3), t3 = _mm256_unpackhi_pd(r2, r3);
    r[0] = _mm256_castpd_ps(_mm256_permute2f128_pd(t0, t2, 0x20));
    r[1] = _mm256_castpd_ps(_mm256_permute2f128_pd(t1, t3, 0x20));
    r[2] = _mm256_castpd_ps(_mm256_permute2f128_pd(t0, t2, 0x31));
    r[3] = _mm256_castpd_ps(_mm256_permute2f128_pd(t1, t3, 0x31));
  }
};
template <>
struct Transposer<8, 1> {
  BLIT_TARGET static void run(V::F* r) {
    __m256 t[8], u[8];
    for (int p = 0; p < 4; ++p) {
      t[2 * p] = _mm256_unpacklo_ps(r[2 * p], r[2 * p + 1]);
      t[2 * p + 1] = _mm256_unpackhi_ps(r[2 * p], r[2 * p + 1]);
    }
    for (int q = 0; q < 2; ++q) {
      u[4 * q + 0] = _mm256_shuffle_ps(t[4 * q + 0], t[4 * q + 2], 0x44);
      u[4 * q + 1] = _mm256_shuffle_ps(t[4 * q + 0], t[4 * q + 2], 0xEE);
      u[4 * q + 2] = _mm256_shuffle_ps(t[4 * q + 1], t[4 * q + 3], 0x44);
      u[4 * q + 3] = _mm256_shuffle_ps(t[4 * q + 1], t[4 * q + 3], 0xEE);
    }
    for (int i = 0; i < 4; ++i) {
      r[i] = _mm256_permute2f128_ps(u[i], u[4 + i], 0x20);
      r[4 + i] = _mm256_permute2f128_ps(u[i], u[4 + i], 0x31);
    }
  }
};
#else
template <>
struct Transposer<1, 4> {
  static void run(V::F*) {}
};
template <>
struct Transposer<2, 2> {
  static void run(V::F* r) {
    const __m128 a = r[0], b = r[1];
    r[0] = _mm_movelh_ps(a, b);
    r[1] = _mm_movehl_ps(b, a);
  }
};
template <>
struct Transposer<4, 1> {
  static void run(V::F* r) { _MM_TRANSPOSE4_PS(r[0], r[1], r[2], r[3]); }
};
#endif

// The rows of pixels k .. k + G - 1 (one row per register) into the output rows.
template <int C, int G>
BLIT_TARGET void StoreRows(const V::F* rows, float* const* out, int64_t k) {
  for (int g = 0; g < G; ++g) {
    if constexpr (C == 3) {
      // Four lanes per pixel written three samples apart, in pixel order, so
      // each store's pad lane is overwritten by the next pixel.
#if BLIT_KERNELS_AVX2
      _mm_storeu_ps(out[g] + k * 3, _mm256_castps256_ps128(rows[g]));
      _mm_storeu_ps(out[g] + (k + 1) * 3, _mm256_extractf128_ps(rows[g], 1));
#else
      _mm_storeu_ps(out[g] + k * 3, rows[g]);
#endif
    } else {
      V::storeu(out[g] + k * C, rows[g]);
    }
  }
}

// Output pixels the horizontal loop sums side by side: at least four, so
// that independent chains of additions keep the adders busy.
template <int C>
constexpr int HorizontalBlock() {
  return V::N / LanesPerPixel<C>() > 4 ? V::N / LanesPerPixel<C>() : 4;
}

// Groups of rows per horizontal pass: two where a group holds few rows, so
// each weight loaded serves twice the lanes.
template <int C>
constexpr int HorizontalGroups() {
  return V::N / LanesPerPixel<C>() >= 8 ? 1 : 2;
}

// The taps after the first of M output pixels (U groups of rows each), added
// to their sums in tap order. With kTaps > 0 the loop has that fixed length,
// which the compiler unrolls; 0 takes the count from `taps`.
template <int M, int U, int kTaps>
BLIT_TARGET __attribute__((always_inline)) inline void AddTaps(V::F (&acc)[U][M], const float* const (&in)[M],
                                                               const float* const (&w)[M], int32_t taps,
                                                               int64_t groupStride) {
  constexpr int N = V::N;
  const int32_t count = kTaps > 0 ? kTaps : taps;
  for (int32_t t = 1; t < count; ++t) {
#pragma GCC unroll 8
    for (int u = 0; u < M; ++u) {
      const V::F wt = V::set1(w[u][t]);
#pragma GCC unroll 2
      for (int g = 0; g < U; ++g) acc[g][u] = V::madd(acc[g][u], V::load(in[u] + g * groupStride + t * N), wt);
    }
  }
}

// The loop over blocks of output pixels. Within it only the loop over the taps
// is made once per short window length (AddTaps, chosen per block), so the
// first product and the clamping, transposing and storing exist once per
// pixel type: built with checks (the sanitizer trees), where nothing unrolls
// the fixed-length loops, each copy of them was some 4,000 lines of assembly. Two
// taps (enlarging, linear) have a loop of their own with the count fixed
// throughout: there a block has so little work that choosing its tap loop
// cost 6 % of the blit's instructions.
template <class T, int C, int kTaps>
BLIT_TARGET void HorizontalLoop(const BlitHorizontalArgs<T>& args) {
  constexpr int N = V::N, CP = LanesPerPixel<C>(), G = N / CP, M = HorizontalBlock<C>();
  constexpr int U = HorizontalGroups<C>();
  const V::F max = V::set1(sizeof(T) == 1 ? 255.0f : 65535.0f);
  const BlitHorizontalArgs<T> a = args;
  const int32_t taps = kTaps > 0 ? kTaps : a.taps;
  const float* const columns = a.columns - a.x0 * N;
  for (int64_t k = 0; k < a.count; k += M) {
    const float* in[M];
    const float* w[M];
    V::F acc[U][M];
#pragma GCC unroll 8
    for (int u = 0; u < M; ++u) {
      in[u] = columns + a.starts[k + u] * N;
      w[u] = a.weights + (k + u) * taps;
      // The first product starts the sum: 0 + p is p for every sample that
      // can be written (a -0 start becomes 0 when clamped).
      const V::F wt = V::set1(w[u][0]);
#pragma GCC unroll 2
      for (int g = 0; g < U; ++g) acc[g][u] = V::mul(V::load(in[u] + g * a.groupStride), wt);
    }
    // Short windows get loops of a fixed length.
    if constexpr (kTaps > 0) {
      AddTaps<M, U, kTaps>(acc, in, w, taps, a.groupStride);
    } else {
      switch (taps) {
        case 3:
          AddTaps<M, U, 3>(acc, in, w, taps, a.groupStride);
          break;
        case 4:
          AddTaps<M, U, 4>(acc, in, w, taps, a.groupStride);
          break;
        case 5:
          AddTaps<M, U, 5>(acc, in, w, taps, a.groupStride);
          break;
        case 6:
          AddTaps<M, U, 6>(acc, in, w, taps, a.groupStride);
          break;
        case 7:
          AddTaps<M, U, 7>(acc, in, w, taps, a.groupStride);
          break;
        case 8:
          AddTaps<M, U, 8>(acc, in, w, taps, a.groupStride);
          break;
        default:
          AddTaps<M, U, 0>(acc, in, w, taps, a.groupStride);
          break;
      }
    }
#pragma GCC unroll 2
    for (int g = 0; g < U; ++g) {
#pragma GCC unroll 8
      for (int u = 0; u < M; ++u) acc[g][u] = V::clampRound(acc[g][u], max);
#pragma GCC unroll 8
      for (int b = 0; b < M; b += G) {
        Transposer<G, CP>::run(acc[g] + b);
        StoreRows<C, G>(acc[g] + b, a.out + g * G, a.outFirst + k + b);
      }
    }
  }
}

template <class T, int C>
BLIT_TARGET void Horizontal(const BlitHorizontalArgs<T>& a) {
  if (a.taps == 2) return HorizontalLoop<T, C, 2>(a);
  return HorizontalLoop<T, C, 0>(a);
}

// ---------------------------------------------------------------------------
// Vertical pass

// Samples the vertical loop sums side by side: eight vectors, eight
// independent chains of additions.
constexpr int kVerticalBlock = 8 * V::N;

// The sums of samples s .. s + kVerticalBlock - 1 of one output row, each with a half added.
template <class T>
BLIT_TARGET inline void VerticalSums(const float* const* rows, const float* weights, int32_t taps, int64_t s,
                                     V::F* acc) {
  constexpr int K = kVerticalBlock / V::N;
  {
    // The first product starts each sum, as in the horizontal pass.
    const V::F w = V::set1(weights[0]);
    const float* r = rows[0] + s;
#pragma GCC unroll 8
    for (int i = 0; i < K; ++i) acc[i] = V::mul(V::loadu(r + i * V::N), w);
  }
  for (int32_t t = 1; t < taps; ++t) {
    const V::F w = V::set1(weights[t]);
    const float* r = rows[t] + s;
#pragma GCC unroll 8
    for (int i = 0; i < K; ++i) acc[i] = V::madd(acc[i], V::loadu(r + i * V::N), w);
  }
  // A half added last, so that the truncating store rounds each sum to the nearest value.
  const V::F one = V::set1(1.0f), half = V::set1(0.5f);
#pragma GCC unroll 8
  for (int i = 0; i < K; ++i) acc[i] = V::madd(acc[i], one, half);
}

template <class T>
BLIT_TARGET void Vertical(const float* const* rows, const float* weights, int32_t taps, T* out, int64_t samples,
                          bool stream) {
  constexpr int kBlock = kVerticalBlock, K = kBlock / V::N;
  V::F acc[K];
  int64_t s = 0;
#if BLIT_KERNELS_AVX2
  // Large destinations are written past the caches from the first 32-byte
  // boundary on; the samples before it are written normally.
  const int64_t head =
      static_cast<int64_t>((32 - (reinterpret_cast<uintptr_t>(out) & 31)) & 31) / static_cast<int64_t>(sizeof(T));
  if (stream && head + kBlock <= samples) {
    if (head > 0) {
      T block[kBlock];
      VerticalSums<T>(rows, weights, taps, 0, acc);
      V::storeBlock(acc, block);
      V::storeBlock(acc + 4, block + 4 * V::N);
      std::memcpy(out, block, sizeof(T) * static_cast<size_t>(head));
    }
    for (s = head; s + kBlock <= samples; s += kBlock) {
      VerticalSums<T>(rows, weights, taps, s, acc);
      V::streamBlock(acc, out + s);
      V::streamBlock(acc + 4, out + s + 4 * V::N);
    }
    _mm_sfence();
  }
#endif
  for (; s < samples; s += kBlock) {
    VerticalSums<T>(rows, weights, taps, s, acc);
    if (s + kBlock <= samples) {
      V::storeBlock(acc, out + s);
      V::storeBlock(acc + 4, out + s + 4 * V::N);
    } else {
      T block[kBlock];
      V::storeBlock(acc, block);
      V::storeBlock(acc + 4, block + 4 * V::N);
      std::memcpy(out + s, block, sizeof(T) * static_cast<size_t>(samples - s));
    }
  }
}

template <class T, int C>
BlitKernels<T, C> MakeKernels() {
  constexpr int CP = LanesPerPixel<C>(), G = V::N / CP;
  return {BLIT_KERNELS_AVX2 ? BlitISA::kAVX2 : BlitISA::kSSE2,
          BlitLayout{V::N, CP, G, HorizontalGroups<C>(), HorizontalBlock<C>(), kVerticalBlock}, &Interleave<T, C>,
          &Horizontal<T, C>, &Vertical<T>};
}

}  // namespace
