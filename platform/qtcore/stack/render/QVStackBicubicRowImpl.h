// The bent map's row sampler, written once and compiled twice by QVStackBicubicRow.cpp: the SSE2
// build and the AVX2 build (STACK_BICUBIC_WIDE 1), which sum the same products in the same order.
//
// Expects before inclusion: <immintrin.h> (on SSE2 machines), <algorithm>, <cmath>, <cstring>,
// QVStackBicubicRow.h, STACK_BICUBIC_WIDE 0 or 1, and a namespace of the build's own around it.
// The AVX2 build marks each of its functions for the instruction set, so nothing built for AVX2
// runs but through SampleRow, called after the processor check. No fused multiply-add (the target
// does not include it): every product is rounded before it is added, as in the SSE2 build. Without
// SSE2 (other machines) each channel is sampled on its own in plain code, the same floats.
#if STACK_BICUBIC_WIDE
#define BICUBIC_TARGET __attribute__((target("avx2")))
#else
#define BICUBIC_TARGET
#endif

constexpr float kToUnit = 1.0f / 65535.0f;
// Places past this are no position of any level (a map gone wrong): refused.
constexpr double kFarPlace = 1e9;

// Catmull-Rom weights of the four pixels around a position t (0..1) past the second.
BICUBIC_TARGET void CubicWeights(float t, float w[4]) {
  const float t2 = t * t, t3 = t2 * t;
  w[0] = -0.5f * t3 + t2 - 0.5f * t;
  w[1] = 1.5f * t3 - 2.5f * t2 + 1.0f;
  w[2] = -1.5f * t3 + 2.0f * t2 + 0.5f * t;
  w[3] = 0.5f * t3 - 0.5f * t2;
}

// Whether the taps x0.., y0.. (nx by ny) past the buffer lie only past the level's own edges.
[[gnu::always_inline]] BICUBIC_TARGET inline bool Held(const stackbicubic::Source& s, int32_t x0, int32_t y0,
                                                       int32_t nx, int32_t ny) {
  return (x0 >= s.x0 || s.x0 <= s.edgeX0) && (x0 + nx - 1 <= s.x1 || s.x1 >= s.edgeX1) &&
         (y0 >= s.y0 || s.y0 <= s.edgeY0) && (y0 + ny - 1 <= s.y1 || s.y1 >= s.edgeY1);
}

// What sampling a pixel came to: done, a place no level has, taps the buffer does not hold, or
// (LanesAt) channels too far apart for one union of taps.
enum Placed { kPlaced, kFar, kShort, kApart };

// The bicubic sample of channel c alone at the level place (lx, ly) (pixel centres at +0.5) into
// o[c].
BICUBIC_TARGET Placed ChannelAt(const stackbicubic::Source& s, double lx, double ly, int c, float* o) {
  const double fx = lx - 0.5, fy = ly - 0.5;
  if (!(std::fabs(fx) < kFarPlace && std::fabs(fy) < kFarPlace)) return kFar;
  const double ix = std::floor(fx), iy = std::floor(fy);
  // The taps in single precision (the places stay in double: they are what must be exact).
  float wx[4], wy[4];
  CubicWeights(float(fx - ix), wx);
  CubicWeights(float(fy - iy), wy);
  const int32_t tx = int32_t(ix) - 1, ty = int32_t(iy) - 1;
  if (!Held(s, tx, ty, 4, 4)) return kShort;
  float sum = 0;
  for (int j = 0; j < 4; ++j) {
    const uint16_t* line = s.pixels + size_t(std::clamp(ty + j, s.y0, s.y1) - s.y0) * s.stride + c;
    for (int k = 0; k < 4; ++k) sum += wy[j] * wx[k] * line[size_t(std::clamp(tx + k, s.x0, s.x1) - s.x0) * s.planes];
  }
  o[c] = std::clamp(sum * kToUnit, 0.0f, 1.0f);
  return kPlaced;
}

#if defined(__SSE2__)
// CubicWeights of four positions at once, lane by lane in the same operations.
BICUBIC_TARGET void CubicWeightsLanes(__m128 t, __m128 w[4]) {
  const __m128 t2 = _mm_mul_ps(t, t), t3 = _mm_mul_ps(t2, t);
  const __m128 half = _mm_set1_ps(0.5f);
  w[0] = _mm_sub_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(-0.5f), t3), t2), _mm_mul_ps(half, t));
  w[1] =
      _mm_add_ps(_mm_sub_ps(_mm_mul_ps(_mm_set1_ps(1.5f), t3), _mm_mul_ps(_mm_set1_ps(2.5f), t2)), _mm_set1_ps(1.0f));
  w[2] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(_mm_set1_ps(-1.5f), t3), _mm_mul_ps(_mm_set1_ps(2.0f), t2)),
                    _mm_mul_ps(half, t));
  w[3] = _mm_sub_ps(_mm_mul_ps(half, t3), _mm_mul_ps(half, t2));
}

// The three channels' samples clamped to 0..1 into o[0..2] (std::clamp's answers, NaN and the
// sign of zero included).
[[gnu::always_inline]] BICUBIC_TARGET inline void StoreUnit(__m128 sum, float* o) {
  const __m128 v = _mm_min_ps(_mm_set1_ps(1.0f), _mm_max_ps(_mm_setzero_ps(), _mm_mul_ps(sum, _mm_set1_ps(kToUnit))));
  _mm_storel_pi(reinterpret_cast<__m64*>(o), v);
  _mm_store_ss(o + 2, _mm_movehl_ps(v, v));
}

// The tap k of a line: its first three samples as floats times the lanes' weights.
[[gnu::always_inline]] BICUBIC_TARGET inline __m128 Tap(const uint16_t* p, __m128 weights) {
  uint32_t redGreen;
  std::memcpy(&redGreen, p, sizeof redGreen);
  const __m128i v = _mm_insert_epi16(_mm_cvtsi32_si128(int32_t(redGreen)), p[2], 2);
  return _mm_mul_ps(weights, _mm_cvtepi32_ps(_mm_unpacklo_epi16(v, _mm_setzero_si128())));
}

#if STACK_BICUBIC_WIDE
// CubicWeightsLanes of eight positions: the first four's weights in the low halves, the last
// four's in the high ones, in the same operations.
[[gnu::always_inline]] BICUBIC_TARGET inline void CubicWeightsBoth(__m128 tLow, __m128 tHigh, __m128 low[4],
                                                                   __m128 high[4]) {
  const __m256 t = _mm256_insertf128_ps(_mm256_castps128_ps256(tLow), tHigh, 1);
  const __m256 t2 = _mm256_mul_ps(t, t), t3 = _mm256_mul_ps(t2, t);
  const __m256 half = _mm256_set1_ps(0.5f);
  __m256 w[4];
  w[0] = _mm256_sub_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(-0.5f), t3), t2), _mm256_mul_ps(half, t));
  w[1] = _mm256_add_ps(_mm256_sub_ps(_mm256_mul_ps(_mm256_set1_ps(1.5f), t3), _mm256_mul_ps(_mm256_set1_ps(2.5f), t2)),
                       _mm256_set1_ps(1.0f));
  w[2] = _mm256_add_ps(_mm256_add_ps(_mm256_mul_ps(_mm256_set1_ps(-1.5f), t3), _mm256_mul_ps(_mm256_set1_ps(2.0f), t2)),
                       _mm256_mul_ps(half, t));
  w[3] = _mm256_sub_ps(_mm256_mul_ps(half, t3), _mm256_mul_ps(half, t2));
  for (int k = 0; k < 4; ++k) {
    low[k] = _mm256_castps256_ps128(w[k]);
    high[k] = _mm256_extractf128_ps(w[k], 1);
  }
}

// Two neighbouring taps of a line (3 or 4 samples a pixel) as floats in the two halves, each
// times its weights: one load of eight samples, which may read up to two samples past the second
// tap's three.
template <size_t kPlanes>
[[gnu::always_inline]] BICUBIC_TARGET inline __m256 TapPair(const uint16_t* p, __m256 weights) {
  __m256i v = _mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p)));
  if constexpr (kPlanes == 3) v = _mm256_permutevar8x32_epi32(v, _mm256_setr_epi32(0, 1, 2, 3, 3, 4, 5, 6));
  return _mm256_mul_ps(weights, _mm256_cvtepi32_ps(v));
}

// One tap by one load of four samples (one past the tap's three when a pixel has three).
[[gnu::always_inline]] BICUBIC_TARGET inline __m128 TapWide(const uint16_t* p, __m128 weights) {
  const __m128i v = _mm_cvtepu16_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)));
  return _mm_mul_ps(weights, _mm_cvtepi32_ps(v));
}

// SumTaps's taps inside the source with their neighbours in memory, two a load: the same
// products, summed in the same order ((tap 0 + tap 2) + (tap 1 + tap 3), then tap 4).
template <size_t kPlanes>
[[gnu::always_inline]] BICUBIC_TARGET inline __m128 SumInnerTaps(const uint16_t* first, size_t stride, int32_t nx,
                                                                 int32_t ny, const __m128 lanesX[5],
                                                                 const __m128 lanesY[5]) {
  const __m256 pair01 = _mm256_insertf128_ps(_mm256_castps128_ps256(lanesX[0]), lanesX[1], 1);
  const __m256 pair23 = _mm256_insertf128_ps(_mm256_castps128_ps256(lanesX[2]), lanesX[3], 1);
  __m128 even = _mm_setzero_ps(), odd = _mm_setzero_ps();
  for (int j = 0; j < ny; ++j) {
    const uint16_t* line = first + size_t(j) * stride;
    const __m256 halves = _mm256_add_ps(TapPair<kPlanes>(line, pair01), TapPair<kPlanes>(line + 2 * kPlanes, pair23));
    __m128 across = _mm_add_ps(_mm256_castps256_ps128(halves), _mm256_extractf128_ps(halves, 1));
    if (nx == 5) across = _mm_add_ps(across, TapWide(line + 4 * kPlanes, lanesX[4]));
    const __m128 weighted = _mm_mul_ps(lanesY[j], across);
    if (j % 2)
      odd = _mm_add_ps(odd, weighted);
    else
      even = _mm_add_ps(even, weighted);
  }
  return _mm_add_ps(even, odd);
}
#endif

// The taps x0.., y0.. (nx by ny, 4 or 5) summed lane by lane with the weights of each lane
// across and down, the first three lanes clamped into o[0..2].
[[gnu::always_inline]] BICUBIC_TARGET inline Placed SumTaps(const stackbicubic::Source& s, int32_t x0, int32_t y0,
                                                            int32_t nx, int32_t ny, const __m128 lanesX[5],
                                                            const __m128 lanesY[5], float* o) {
  const bool inner = x0 >= s.x0 && x0 + nx - 1 <= s.x1 && y0 >= s.y0 && y0 + ny - 1 <= s.y1;
#if STACK_BICUBIC_WIDE
  // The loads read up to two samples past the last tap's pixel: the next pixel's or the next
  // row's, which the source holds unless the last tap is its last pixel.
  if (inner && (s.planes == 3 || s.planes == 4) && (x0 + nx - 1 < s.x1 || y0 + ny - 1 < s.y1)) {
    const uint16_t* first = s.pixels + size_t(y0 - s.y0) * s.stride + size_t(x0 - s.x0) * s.planes;
    StoreUnit(s.planes == 3 ? SumInnerTaps<3>(first, s.stride, nx, ny, lanesX, lanesY)
                            : SumInnerTaps<4>(first, s.stride, nx, ny, lanesX, lanesY),
              o);
    return kPlaced;
  }
#endif
  if (!inner && !Held(s, x0, y0, nx, ny)) return kShort;
  size_t cols[5], lines[5];
  for (int k = 0; k < nx; ++k) cols[k] = size_t((inner ? x0 + k : std::clamp(x0 + k, s.x0, s.x1)) - s.x0) * s.planes;
  for (int k = 0; k < ny; ++k) lines[k] = size_t((inner ? y0 + k : std::clamp(y0 + k, s.y0, s.y1)) - s.y0) * s.stride;
  // Separable: each row's taps across, then the rows down, in pairs (short chains of sums).
  __m128 even = _mm_setzero_ps(), odd = _mm_setzero_ps();
  for (int j = 0; j < ny; ++j) {
    const uint16_t* line = s.pixels + lines[j];
    __m128 across = _mm_add_ps(_mm_add_ps(Tap(line + cols[0], lanesX[0]), Tap(line + cols[2], lanesX[2])),
                               _mm_add_ps(Tap(line + cols[1], lanesX[1]), Tap(line + cols[3], lanesX[3])));
    if (nx == 5) across = _mm_add_ps(across, Tap(line + cols[4], lanesX[4]));
    const __m128 weighted = _mm_mul_ps(lanesY[j], across);
    if (j % 2)
      odd = _mm_add_ps(odd, weighted);
    else
      even = _mm_add_ps(even, weighted);
  }
  StoreUnit(_mm_add_ps(even, odd), o);
  return kPlaced;
}

// The bicubic sample of all three channels at the one place (lx, ly). The same floats as LanesAt
// with the three places equal.
[[gnu::always_inline]] BICUBIC_TARGET inline Placed SharedAt(const stackbicubic::Source& s, double lx, double ly,
                                                             float* o) {
  const double fx = lx - 0.5, fy = ly - 0.5;
  if (!(std::fabs(fx) < kFarPlace && std::fabs(fy) < kFarPlace)) return kFar;
  const double ix = std::floor(fx), iy = std::floor(fy);
  __m128 wx[5], wy[5];
#if STACK_BICUBIC_WIDE
  CubicWeightsBoth(_mm_set1_ps(float(fx - ix)), _mm_set1_ps(float(fy - iy)), wx, wy);
#else
  CubicWeightsLanes(_mm_set1_ps(float(fx - ix)), wx);
  CubicWeightsLanes(_mm_set1_ps(float(fy - iy)), wy);
#endif
  return SumTaps(s, int32_t(ix) - 1, int32_t(iy) - 1, 4, 4, wx, wy, o);
}

// The three channels' bicubic samples at their places w (x then y of red, green, blue) side by
// side in one vector, over the union of the channels' 4 x 4 taps, a channel's weight 0 on the
// taps that are not its own; kApart for channels too far apart for one 5 x 5 union (sampled one
// by one then).
[[gnu::always_inline]] BICUBIC_TARGET inline Placed LanesAt(const stackbicubic::Source& s, const double w[6],
                                                            float* o) {
  double base[6];
  __m128 wx[4], wy[4];
#if STACK_BICUBIC_WIDE
  // The six places' floors and fractions four and two at a time (the same values as one by one).
  const __m256d f4 = _mm256_sub_pd(_mm256_loadu_pd(w), _mm256_set1_pd(0.5));
  const __m128d f2 = _mm_sub_pd(_mm_loadu_pd(w + 4), _mm_set1_pd(0.5));
  const __m256d far4 = _mm256_set1_pd(kFarPlace);
  if (_mm256_movemask_pd(_mm256_cmp_pd(_mm256_andnot_pd(_mm256_set1_pd(-0.0), f4), far4, _CMP_LT_OQ)) != 0xF ||
      _mm_movemask_pd(_mm_cmplt_pd(_mm_andnot_pd(_mm_set1_pd(-0.0), f2), _mm256_castpd256_pd128(far4))) != 0x3)
    return kFar;
  const __m256d b4 = _mm256_floor_pd(f4);
  const __m128d b2 = _mm_floor_pd(f2);
  _mm256_storeu_pd(base, b4);
  _mm_storeu_pd(base + 4, b2);
  // Red x, red y, green x, green y; blue x, blue y, 0, 0.
  const __m128 t4 = _mm256_cvtpd_ps(_mm256_sub_pd(f4, b4)), t2 = _mm_cvtpd_ps(_mm_sub_pd(f2, b2));
  CubicWeightsBoth(_mm_shuffle_ps(t4, t2, _MM_SHUFFLE(2, 0, 2, 0)), _mm_shuffle_ps(t4, t2, _MM_SHUFFLE(2, 1, 3, 1)), wx,
                   wy);
#else
  double f[6];
  for (int i = 0; i < 6; ++i) {
    f[i] = w[i] - 0.5;
    if (!(std::fabs(f[i]) < kFarPlace)) return kFar;
    base[i] = std::floor(f[i]);
  }
#endif
  int32_t tx[3], ty[3];
  for (int c = 0; c < 3; ++c) tx[c] = int32_t(base[2 * c]) - 1, ty[c] = int32_t(base[2 * c + 1]) - 1;
  const int32_t x0 = std::min({tx[0], tx[1], tx[2]}), y0 = std::min({ty[0], ty[1], ty[2]});
  const int32_t nx = std::max({tx[0], tx[1], tx[2]}) - x0 + 4, ny = std::max({ty[0], ty[1], ty[2]}) - y0 + 4;
  if (nx > 5 || ny > 5) return kApart;
#if !STACK_BICUBIC_WIDE
  CubicWeightsLanes(_mm_setr_ps(float(f[0] - base[0]), float(f[2] - base[2]), float(f[4] - base[4]), 0.0f), wx);
  CubicWeightsLanes(_mm_setr_ps(float(f[1] - base[1]), float(f[3] - base[3]), float(f[5] - base[5]), 0.0f), wy);
#endif
  // Each channel's weights at its own offset inside the union (where the channels share their
  // taps, the weights as they are).
  __m128 lanesX[5], lanesY[5];
  auto spread = [](const __m128 own[4], const int32_t offsets[3], int32_t n, __m128 lanes[5]) {
    if (n == 4) {
      std::copy_n(own, 4, lanes);
      return;
    }
    // Offsets 0 or 1: a lane's weight k of the union is its own k, or its own k - 1.
    const __m128i at = _mm_setr_epi32(offsets[0], offsets[1], offsets[2], 0);
    const __m128 first = _mm_castsi128_ps(_mm_cmpeq_epi32(at, _mm_setzero_si128()));
    const __m128 second = _mm_castsi128_ps(_mm_cmpeq_epi32(at, _mm_set1_epi32(1)));
    for (int k = 0; k < 5; ++k) {
      const __m128 mine = k < 4 ? _mm_and_ps(first, own[k]) : _mm_setzero_ps();
      lanes[k] = k > 0 ? _mm_or_ps(mine, _mm_and_ps(second, own[k - 1])) : mine;
    }
  };
  const int32_t offsetsX[3] = {tx[0] - x0, tx[1] - x0, tx[2] - x0}, offsetsY[3] = {ty[0] - y0, ty[1] - y0, ty[2] - y0};
  spread(wx, offsetsX, nx, lanesX);
  spread(wy, offsetsY, ny, lanesY);
  return SumTaps(s, x0, y0, nx, ny, lanesX, lanesY, o);
}

#endif

BICUBIC_TARGET stackbicubic::RowResult SampleRowOf(const stackbicubic::Source& s, const double* where,
                                                   const uint8_t* empty, int32_t width, float* row) {
  for (int32_t x = 0; x < width; ++x) {
    float* o = row + size_t(x) * 3;
    if (empty[x]) {
      o[0] = o[1] = o[2] = 0.0f;
      continue;
    }
    const double* w = where + size_t(x) * 6;
#if defined(__SSE2__)
    // One set of weights serves every channel recorded at the same place (no fringe profile).
    const bool shared = w[0] == w[2] && w[1] == w[3] && w[4] == w[2] && w[5] == w[3];
    Placed placed = shared ? SharedAt(s, w[2], w[3], o) : LanesAt(s, w, o);
#else
    Placed placed = kApart;
#endif
    if (placed == kApart) {
      placed = ChannelAt(s, w[0], w[1], 0, o);
      if (placed == kPlaced) placed = ChannelAt(s, w[2], w[3], 1, o);
      if (placed == kPlaced) placed = ChannelAt(s, w[4], w[5], 2, o);
    }
    if (placed == kFar) return stackbicubic::RowResult::kFarPlace;
    if (placed == kShort) return stackbicubic::RowResult::kShort;
  }
  return stackbicubic::RowResult::kDone;
}

#undef BICUBIC_TARGET
