// The eight-pixel cube loop under a function-level AVX2 target: each lane does what the one-pixel
// loop does, in its order (separate multiplies and adds, no fused ones), so the bytes are the same.
#include "QVStackCubeRows.h"

#include <cmath>

#include "QVStackEncode.h"

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#define STACK_CUBE_AVX2 1
#endif

namespace stackcube {

#if STACK_CUBE_AVX2

bool EightAtATime() {
  static const bool usable = [] {
    __builtin_cpu_init();
    return __builtin_cpu_supports("avx2") != 0;  // the processor's and the system's support
  }();
  return usable;
}

namespace {

// Encode of eight values, as stackencode::Encode does each: 0 for anything not above 0 (NaN
// included), 1 from 1 on, the table's interpolation between; lanes below the table's lowest
// octave are marked in tiny for the caller to encode one by one.
__attribute__((target("avx2"))) __m256 EncodeEight(__m256 v, const float* table, int& tiny) {
  const __m256 zero = _mm256_setzero_ps(), one = _mm256_set1_ps(1.0f);
  const __m256 positive = _mm256_cmp_ps(v, zero, _CMP_GT_OQ);
  const __m256 atLeastOne = _mm256_cmp_ps(v, one, _CMP_GE_OQ);
  const __m256i bits = _mm256_castps_si256(v);
  const __m256i index =
      _mm256_sub_epi32(_mm256_srli_epi32(bits, 15), _mm256_set1_epi32((127 + stackencode::kLowestOctave) << 8));
  const __m256i below = _mm256_cmpgt_epi32(_mm256_setzero_si256(), index);
  const __m256 inside = _mm256_andnot_ps(atLeastOne, positive);
  tiny = _mm256_movemask_ps(_mm256_and_ps(inside, _mm256_castsi256_ps(below)));
  // Lanes outside the table read its first entries; their results are replaced below.
  const __m256i safe =
      _mm256_min_epi32(_mm256_max_epi32(index, _mm256_setzero_si256()), _mm256_set1_epi32(stackencode::kEntries - 1));
  const __m256 fraction = _mm256_mul_ps(_mm256_cvtepi32_ps(_mm256_and_si256(bits, _mm256_set1_epi32(0x7FFF))),
                                        _mm256_set1_ps(1.0f / 32768.0f));
  const __m256 a = _mm256_i32gather_ps(table, safe, 4);
  const __m256 b = _mm256_i32gather_ps(table + 1, safe, 4);
  const __m256 encoded = _mm256_add_ps(a, _mm256_mul_ps(_mm256_sub_ps(b, a), fraction));
  const __m256 capped = _mm256_blendv_ps(encoded, one, atLeastOne);
  return _mm256_and_ps(capped, positive);
}

}  // namespace

__attribute__((target("avx2"))) size_t CubeEight(const float* rows, size_t pixels, const float* cube, int32_t grid,
                                                 const float* table, uint8_t* out) {
  const size_t blocks = pixels / 8;
  const __m256i lanes = _mm256_setr_epi32(0, 3, 6, 9, 12, 15, 18, 21);
  const __m256 last = _mm256_set1_ps(float(grid - 1));
  const __m256i highestBase = _mm256_set1_epi32(grid - 2);
  const __m256i stride = _mm256_set1_epi32(grid), plane = _mm256_set1_epi32(grid * grid);
  const __m256 one = _mm256_set1_ps(1.0f), zero = _mm256_setzero_ps();
  const __m256 scale = _mm256_set1_ps(255.0f), half = _mm256_set1_ps(0.5f);
  for (size_t block = 0; block < blocks; ++block) {
    const float* in = rows + block * 24;
    __m256 c[3];
    __m256i base[3];
    __m256 f[3];
    for (int k = 0; k < 3; ++k) {
      const __m256 v = _mm256_i32gather_ps(in + k, lanes, 4);
      int tiny = 0;
      __m256 e = EncodeEight(v, table, tiny);
      if (tiny) {
        alignas(32) float values[8], encoded[8];
        _mm256_store_ps(values, v);
        _mm256_store_ps(encoded, e);
        for (int lane = 0; lane < 8; ++lane)
          if (tiny & (1 << lane)) encoded[lane] = std::pow(values[lane], 1.0f / 2.2f);  // as Encode does
        e = _mm256_load_ps(encoded);
      }
      c[k] = _mm256_mul_ps(e, last);
      base[k] = _mm256_min_epi32(_mm256_cvttps_epi32(c[k]), highestBase);
      f[k] = _mm256_sub_ps(c[k], _mm256_cvtepi32_ps(base[k]));
    }
    const __m256 wr[2] = {_mm256_sub_ps(one, f[0]), f[0]}, wg[2] = {_mm256_sub_ps(one, f[1]), f[1]},
                 wb[2] = {_mm256_sub_ps(one, f[2]), f[2]};
    const __m256i three = _mm256_set1_epi32(3);
    const __m256i origin = _mm256_mullo_epi32(
        three, _mm256_add_epi32(
                   _mm256_add_epi32(_mm256_mullo_epi32(base[2], plane), _mm256_mullo_epi32(base[1], stride)), base[0]));
    __m256 sum[3] = {zero, zero, zero};
    for (int corner = 0; corner < 8; ++corner) {
      const int32_t dr = corner & 1, dg = (corner >> 1) & 1, db = (corner >> 2) & 1;
      const __m256 weight = _mm256_mul_ps(_mm256_mul_ps(wr[dr], wg[dg]), wb[db]);
      const int32_t offset = 3 * (db * grid * grid + dg * grid + dr);
      const __m256i at = _mm256_add_epi32(origin, _mm256_set1_epi32(offset));
      for (int k = 0; k < 3; ++k)
        sum[k] = _mm256_add_ps(sum[k], _mm256_mul_ps(weight, _mm256_i32gather_ps(cube + k, at, 4)));
    }
    alignas(32) int32_t bytes[3][8];
    for (int k = 0; k < 3; ++k) {
      const __m256 clamped = _mm256_max_ps(_mm256_min_ps(sum[k], one), zero);
      _mm256_store_si256(reinterpret_cast<__m256i*>(bytes[k]),
                         _mm256_cvttps_epi32(_mm256_add_ps(_mm256_mul_ps(clamped, scale), half)));
    }
    uint8_t* o = out + block * 24;
    for (int lane = 0; lane < 8; ++lane)
      for (int k = 0; k < 3; ++k) o[lane * 3 + k] = uint8_t(bytes[k][lane]);
  }
  return blocks * 8;
}

#else

bool EightAtATime() { return false; }

size_t CubeEight(const float*, size_t, const float*, int32_t, const float*, uint8_t*) { return 0; }

#endif

}  // namespace stackcube
