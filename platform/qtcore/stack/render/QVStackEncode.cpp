// The gamma-2.2 encoding table, and rows of samples encoded and quantised four at a time.
#include "QVStackEncode.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace stackencode {

const std::vector<float>& Table() {
  // Built on the first call and kept for the life of the program; C++ makes that first build run
  // once even when several threads arrive together.
  static const std::vector<float> table = SampleOctaves([](double level) { return std::pow(level, 1.0 / 2.2); });
  return table;
}

namespace {

// Scale must be Sample's largest value: a v of 1 or more encodes to 1, and 255.5 or 65535.5 is
// then cut to the top level without overflowing.
template <typename Sample>
void EncodeSamples(const float* in, Sample* out, size_t count, const std::vector<float>& table, float scale) {
  size_t i = 0;
#if defined(__SSE2__)
  // Four samples that all lie inside the table (0 < v < 1, at or above its lowest octave) take
  // Lookup's operations in its order on four lanes; any other four go one by one.
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), step = _mm_set1_ps(1.0f / 32768.0f);
  const __m128 scaled = _mm_set1_ps(scale), half = _mm_set1_ps(0.5f);
  // For v = 0.5 the shifted bits are 32256, less 28416 gives entry 3840, whose sample was taken at
  // 2^-1.
  const __m128i first = _mm_set1_epi32((127 + kLowestOctave) << 8), entries = _mm_set1_epi32(kEntries);
  const __m128i below = _mm_set1_epi32(-1), mantissa = _mm_set1_epi32(0x7FFF);
  const float* t = table.data();
  for (; i + 4 <= count; i += 4) {
    const __m128 v = _mm_loadu_ps(in + i);
    const __m128i bits = _mm_castps_si128(v);
    const __m128i index = _mm_sub_epi32(_mm_srli_epi32(bits, 15), first);
    // NaN fails both comparisons, so its group goes to Encode, which gives 0.
    const __m128 open = _mm_and_ps(_mm_cmpgt_ps(v, zero), _mm_cmplt_ps(v, one));
    // These compares are signed, so levels below 2^-16 (a negative index) need a test of their
    // own; Lookup's unsigned index covers both ends in one.
    const __m128i listed = _mm_and_si128(_mm_cmpgt_epi32(index, below), _mm_cmplt_epi32(index, entries));
    if (_mm_movemask_ps(_mm_and_ps(open, _mm_castsi128_ps(listed))) != 0xF) {
      for (size_t k = i; k < i + 4; ++k) out[k] = Sample(Encode(in[k], table) * scale + 0.5f);
      continue;
    }
    alignas(16) int32_t at[4];
    _mm_store_si128(reinterpret_cast<__m128i*>(at), index);
    const __m128 a = _mm_setr_ps(t[at[0]], t[at[1]], t[at[2]], t[at[3]]);
    // The index reaches 4095 at most, so this reads up to entry 4096: the table needs its extra
    // last sample.
    const __m128 b = _mm_setr_ps(t[at[0] + 1], t[at[1] + 1], t[at[2] + 1], t[at[3] + 1]);
    const __m128 fraction = _mm_mul_ps(_mm_cvtepi32_ps(_mm_and_si128(bits, mantissa)), step);
    const __m128 encoded = _mm_add_ps(a, _mm_mul_ps(_mm_sub_ps(b, a), fraction));
    alignas(16) int32_t levels[4];
    // Truncates as the scalar cast does, keeping both paths' levels equal.
    _mm_store_si128(reinterpret_cast<__m128i*>(levels),
                    _mm_cvttps_epi32(_mm_add_ps(_mm_mul_ps(encoded, scaled), half)));
    for (size_t k = 0; k < 4; ++k) out[i + k] = Sample(levels[k]);
  }
#endif
  // The last one to three samples, or the whole run without SSE2.
  for (; i < count; ++i) out[i] = Sample(Encode(in[i], table) * scale + 0.5f);
}

}  // namespace

void EncodeBytes(const float* in, uint8_t* out, size_t count, const std::vector<float>& table) {
  EncodeSamples(in, out, count, table, 255.0f);
}

void EncodeWords(const float* in, uint16_t* out, size_t count, const std::vector<float>& table) {
  EncodeSamples(in, out, count, table, 65535.0f);
}

}  // namespace stackencode
