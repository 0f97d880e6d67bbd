// The gamma-2.2 encoding of linear light ('pp22', the develop's output, and the shape of the
// output profiles' encoding tables): a table over the float's exponent and top mantissa bits, so the relative precision is
// the same from the deep shadows to white.
#pragma once

#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

namespace stackencode {

constexpr int32_t kLowestOctave = -16;
constexpr int32_t kEntries = 16 * 256;  // 2^-16 .. 1

const std::vector<float>& Table();

// A table of kEntries + 1 samples of a function of linear light at the levels Lookup reads it,
// 2^-16 .. 1 by 256 steps an octave.
template <typename Function>
std::vector<float> SampleOctaves(Function&& function) {
  std::vector<float> t(kEntries + 1);
  for (int32_t i = 0; i <= kEntries; ++i) {
    const double level = std::ldexp(1.0 + double(i & 255) / 256.0, kLowestOctave + (i >> 8));
    t[size_t(i)] = float(function(level < 1.0 ? level : 1.0));
  }
  return t;
}

// The table read between its samples at v; false (out untouched) for v outside 2^-16 .. 1 (and NaN),
// where the function itself answers.
inline bool Lookup(float v, const std::vector<float>& table, float* out) {
  if (!(v < 1.0f)) return false;
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  // Negative floats have the sign bit set: their index lies past the table.
  const uint32_t index = (bits >> 15) - uint32_t((127 + kLowestOctave) << 8);
  if (index >= uint32_t(kEntries)) return false;
  const float fraction = float(bits & 0x7FFF) * (1.0f / 32768.0f);
  const float a = table[index], b = table[index + 1];
  *out = a + (b - a) * fraction;
  return true;
}

// v^(1/2.2) for v in 0..1 (0 below, 1 above).
inline float Encode(float v, const std::vector<float>& table) {
  if (!(v > 0.0f)) return 0.0f;
  if (v >= 1.0f) return 1.0f;
  float encoded;
  if (!Lookup(v, table, &encoded)) return std::pow(v, 1.0f / 2.2f);
  return encoded;
}

// count samples encoded and quantised to 8 or 16 bits: Encode(v) * 255 (or 65535) + 0.5, cut to
// an integer, each the same as one Encode gives.
void EncodeBytes(const float* in, uint8_t* out, size_t count, const std::vector<float>& table);
void EncodeWords(const float* in, uint16_t* out, size_t count, const std::vector<float>& table);

}  // namespace stackencode
