// The gamma-2.2 encoding of linear light ('pp22', the develop's output and the colour cube's
// input): a table over the float's exponent and top mantissa bits, so the relative precision is
// the same from the deep shadows to white.
#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

namespace stackencode {

constexpr int32_t kLowestOctave = -16;
constexpr int32_t kEntries = 16 * 256;  // 2^-16 .. 1

const std::vector<float>& Table();

// v^(1/2.2) for v in 0..1 (0 below, 1 above).
inline float Encode(float v, const std::vector<float>& table) {
  if (!(v > 0.0f)) return 0.0f;
  if (v >= 1.0f) return 1.0f;
  uint32_t bits;
  std::memcpy(&bits, &v, sizeof bits);
  const int32_t index = int32_t(bits >> 15) - ((127 + kLowestOctave) << 8);
  if (index < 0) return std::pow(v, 1.0f / 2.2f);
  const float fraction = float(bits & 0x7FFF) * (1.0f / 32768.0f);
  const float a = table[size_t(index)], b = table[size_t(index) + 1];
  return a + (b - a) * fraction;
}

}  // namespace stackencode
