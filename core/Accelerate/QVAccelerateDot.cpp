// Plain and SSE2 dot products of float arrays.
#include "QVAccelerateDot.h"

#include <emmintrin.h>

#include <cstring>

namespace {

// Lane sum in lane order.
inline float LaneSum(__m128 v) {
  float lanes[4];
  _mm_storeu_ps(lanes, v);
  // The order affects rounding: lanes 1e8, -1e8, 1, 1 give 2, while adding lanes 0 and 2, then 1
  // and 3, would give 0.
  return ((lanes[0] + lanes[1]) + lanes[2]) + lanes[3];
}

// The last group of fewer than four elements, copied behind zeros so that the
// vector never reads past the caller's arrays. Equals reading zero padding.
inline __m128 TailProduct(const float* a, const float* b, int32_t count) {
  // Holds at most four elements; dot_sse2 passes 1 to 3. With count 2 the products are a0*b0,
  // a1*b1, 0, 0.
  float ta[4] = {0, 0, 0, 0}, tb[4] = {0, 0, 0, 0};
  std::memcpy(ta, a, sizeof(float) * count);
  std::memcpy(tb, b, sizeof(float) * count);
  return _mm_mul_ps(_mm_loadu_ps(ta), _mm_loadu_ps(tb));
}

}  // namespace

float dot_cpp(const float* a, const float* b, int32_t n) {
  float sum = 0.0f;
  for (int32_t i = 0; i < n; ++i) sum += a[i] * b[i];
  return sum;
}

// Sums in another order than dot_cpp, so the last bits may differ. Zero or negative n gives 0.
float dot_sse2(const float* a, const float* b, int32_t n) {
  // For n = 23, m is 16: one round of the wide loop, then elements 16 to 19 as a full group and 20
  // to 22 through TailProduct, both added to s0.
  const int32_t m = n & ~15;
  __m128 s0 = _mm_setzero_ps(), s1 = _mm_setzero_ps(), s2 = _mm_setzero_ps(), s3 = _mm_setzero_ps();
  int32_t i = 0;
  for (; i < m; i += 16) {
    s0 = _mm_add_ps(s0, _mm_mul_ps(_mm_loadu_ps(a + i), _mm_loadu_ps(b + i)));
    s1 = _mm_add_ps(s1, _mm_mul_ps(_mm_loadu_ps(a + i + 4), _mm_loadu_ps(b + i + 4)));
    s2 = _mm_add_ps(s2, _mm_mul_ps(_mm_loadu_ps(a + i + 8), _mm_loadu_ps(b + i + 8)));
    s3 = _mm_add_ps(s3, _mm_mul_ps(_mm_loadu_ps(a + i + 12), _mm_loadu_ps(b + i + 12)));
  }
  for (; i < n; i += 4) {
    const __m128 p =
        (n - i >= 4) ? _mm_mul_ps(_mm_loadu_ps(a + i), _mm_loadu_ps(b + i)) : TailProduct(a + i, b + i, n - i);
    s0 = _mm_add_ps(s0, p);
  }
  return LaneSum(_mm_add_ps(_mm_add_ps(_mm_add_ps(s0, s1), s2), s3));
}

// Overwrites out rather than adding to it, and clears it before reading the inputs, so out must
// not overlap them.
void dot4_cpp(const float* a, const float* const* b, float* out, int32_t n) {
  for (int k = 0; k < 4; ++k) out[k] = 0.0f;
  for (int k = 0; k < 4; ++k)
    for (int32_t i = 0; i < n; ++i) out[k] += a[i] * b[k][i];
}

void dot4_sse2(const float* a, const float* const* b, float* out, int32_t n) {
  for (int k = 0; k < 4; ++k) out[k] = 0.0f;
  // For n = 7 the vectors cover elements 0 to 3.
  const int32_t m = n & ~3;
  __m128 s[4] = {_mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps(), _mm_setzero_ps()};
  for (int32_t i = 0; i < m; i += 4) {
    const __m128 va = _mm_loadu_ps(a + i);
    for (int k = 0; k < 4; ++k) s[k] = _mm_add_ps(s[k], _mm_mul_ps(va, _mm_loadu_ps(b[k] + i)));
  }
  for (int k = 0; k < 4; ++k) out[k] = LaneSum(s[k]);
  // The tail is added one product at a time after the lane sums, unlike in dot_sse2, so the two
  // can round differently.
  for (int32_t i = m; i < n; ++i)
    for (int k = 0; k < 4; ++k) out[k] += a[i] * b[k][i];
}
