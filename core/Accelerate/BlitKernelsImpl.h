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
#if BLIT_KERNELS_AVX2
#define BLIT_TARGET __attribute__((target("avx2")))
#else
#define BLIT_TARGET
#endif

namespace {

#if BLIT_KERNELS_AVX2
struct V {
  static constexpr int N = 8;
  using F = __m256;
  BLIT_TARGET static F zero() { return _mm256_setzero_ps(); }
  BLIT_TARGET static F load(const uint8_t* p) {
    return _mm256_cvtepi32_ps(_mm256_cvtepu8_epi32(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p))));
  }
  BLIT_TARGET static F load(const uint16_t* p) {
    return _mm256_cvtepi32_ps(_mm256_cvtepu16_epi32(_mm_loadu_si128(reinterpret_cast<const __m128i*>(p))));
  }
  BLIT_TARGET static F loadw(const float* w) { return _mm256_loadu_ps(w); }
  BLIT_TARGET static F set1(float w) { return _mm256_set1_ps(w); }
  BLIT_TARGET static F madd(F acc, F a, F b) { return _mm256_add_ps(acc, _mm256_mul_ps(a, b)); }
  BLIT_TARGET static __m256i truncClamped(F v, float max) {
    return _mm256_cvttps_epi32(_mm256_min_ps(_mm256_max_ps(v, _mm256_setzero_ps()), _mm256_set1_ps(max)));
  }
  // Four accumulators (4 x N samples) clamped, truncated and stored.
  BLIT_TARGET static void storeBlock(const F* acc, uint8_t* out) {
    const __m256i a = truncClamped(acc[0], 255.0f), b = truncClamped(acc[1], 255.0f);
    const __m256i c = truncClamped(acc[2], 255.0f), d = truncClamped(acc[3], 255.0f);
    const __m256i p = _mm256_packus_epi16(_mm256_packs_epi32(a, b), _mm256_packs_epi32(c, d));
    const __m256i o = _mm256_permutevar8x32_epi32(p, _mm256_setr_epi32(0, 4, 1, 5, 2, 6, 3, 7));
    _mm256_storeu_si256(reinterpret_cast<__m256i*>(out), o);
  }
  BLIT_TARGET static void storeBlock(const F* acc, uint16_t* out) {
    for (int h = 0; h < 2; ++h) {
      const __m256i a = truncClamped(acc[2 * h], 65535.0f), b = truncClamped(acc[2 * h + 1], 65535.0f);
      const __m256i o = _mm256_permute4x64_epi64(_mm256_packus_epi32(a, b), 0xD8);
      _mm256_storeu_si256(reinterpret_cast<__m256i*>(out + 16 * h), o);
    }
  }
};
#else
struct V {
  static constexpr int N = 4;
  using F = __m128;
  BLIT_TARGET static F zero() { return _mm_setzero_ps(); }
  BLIT_TARGET static F load(const uint8_t* p) {
    int32_t bits;
    std::memcpy(&bits, p, 4);
    const __m128i z = _mm_setzero_si128();
    const __m128i w = _mm_unpacklo_epi16(_mm_unpacklo_epi8(_mm_cvtsi32_si128(bits), z), z);
    return _mm_cvtepi32_ps(w);
  }
  BLIT_TARGET static F load(const uint16_t* p) {
    const __m128i w = _mm_unpacklo_epi16(_mm_loadl_epi64(reinterpret_cast<const __m128i*>(p)), _mm_setzero_si128());
    return _mm_cvtepi32_ps(w);
  }
  BLIT_TARGET static F loadw(const float* w) { return _mm_loadu_ps(w); }
  BLIT_TARGET static F set1(float w) { return _mm_set1_ps(w); }
  BLIT_TARGET static F madd(F acc, F a, F b) { return _mm_add_ps(acc, _mm_mul_ps(a, b)); }
  BLIT_TARGET static __m128i truncClamped(F v, float max) {
    return _mm_cvttps_epi32(_mm_min_ps(_mm_max_ps(v, _mm_setzero_ps()), _mm_set1_ps(max)));
  }
  BLIT_TARGET static void storeBlock(const F* acc, uint8_t* out) {
    const __m128i a = truncClamped(acc[0], 255.0f), b = truncClamped(acc[1], 255.0f);
    const __m128i c = truncClamped(acc[2], 255.0f), d = truncClamped(acc[3], 255.0f);
    const __m128i o = _mm_packus_epi16(_mm_packs_epi32(a, b), _mm_packs_epi32(c, d));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out), o);
  }
  BLIT_TARGET static void storeBlock(const F* acc, uint16_t* out) {
    // Signed packing with a bias of 32768 stands in for the missing unsigned pack.
    const __m128i bias = _mm_set1_epi32(32768), flip = _mm_set1_epi16(static_cast<int16_t>(0x8000));
    for (int h = 0; h < 2; ++h) {
      const __m128i a = _mm_sub_epi32(truncClamped(acc[2 * h], 65535.0f), bias);
      const __m128i b = _mm_sub_epi32(truncClamped(acc[2 * h + 1], 65535.0f), bias);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(out + 8 * h), _mm_xor_si128(_mm_packs_epi32(a, b), flip));
    }
  }
};
#endif

template <class T>
BLIT_TARGET void Accumulate(const T* rows, int64_t rowStride, const float* weights, int64_t weightStride, int32_t taps, T* out,
                int64_t samples) {
  constexpr int kBlock = 4 * V::N;
  for (int64_t s = 0; s < samples; s += kBlock) {
    typename V::F acc[4] = {V::zero(), V::zero(), V::zero(), V::zero()};
    const T* r = rows + s;
    const float* w = weights + s;
    for (int32_t t = 0; t < taps; ++t, r += rowStride, w += weightStride) {
      acc[0] = V::madd(acc[0], V::load(r), V::loadw(w));
      acc[1] = V::madd(acc[1], V::load(r + V::N), V::loadw(w + V::N));
      acc[2] = V::madd(acc[2], V::load(r + 2 * V::N), V::loadw(w + 2 * V::N));
      acc[3] = V::madd(acc[3], V::load(r + 3 * V::N), V::loadw(w + 3 * V::N));
    }
    if (s + kBlock <= samples) {
      V::storeBlock(acc, out + s);
    } else {
      T block[kBlock];
      V::storeBlock(acc, block);
      std::memcpy(out + s, block, sizeof(T) * static_cast<size_t>(samples - s));
    }
  }
}

template <class T>
BLIT_TARGET void Vertical(const T* const* rows, const float* weights, int32_t taps, T* out, int64_t samples) {
  constexpr int kBlock = 4 * V::N;
  for (int64_t s = 0; s < samples; s += kBlock) {
    const bool tail = s + kBlock > samples;
    typename V::F acc[4] = {V::zero(), V::zero(), V::zero(), V::zero()};
    for (int32_t t = 0; t < taps; ++t) {
      const typename V::F w = V::set1(weights[t]);
      const T* r = rows[t] + s;
      acc[0] = V::madd(acc[0], V::load(r), w);
      acc[1] = V::madd(acc[1], V::load(r + V::N), w);
      acc[2] = V::madd(acc[2], V::load(r + 2 * V::N), w);
      acc[3] = V::madd(acc[3], V::load(r + 3 * V::N), w);
    }
    if (!tail) {
      V::storeBlock(acc, out + s);
    } else {
      T block[kBlock];
      V::storeBlock(acc, block);
      std::memcpy(out + s, block, sizeof(T) * static_cast<size_t>(samples - s));
    }
  }
}

template <class T, int C>
BlitKernels<T, C> MakeKernels() {
  return {BLIT_KERNELS_AVX2 ? BlitISA::kAVX2 : BlitISA::kSSE2, V::N, &Accumulate<T>, &Vertical<T>};
}

}  // namespace
