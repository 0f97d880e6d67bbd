// A read between the samples of a cube of three floats a sample (red fastest), trilinearly: the
// colour tables' looks and the camera profiles' tables share it.
#pragma once

#include <cstddef>
#include <cstdint>

namespace stacktrilinear {

// The cube's colour at the cell whose lowest corner is i0 (each at most side - 2) and the
// fractions f (0..1) across it; sample (r, g, b) lies at 3 * ((b * side + g) * side + r).
inline void Read(const float* cube, size_t side, const int32_t i0[3], const float f[3], float out[3]) {
  auto at = [&](int32_t dr, int32_t dg, int32_t db) {
    return cube + 3 * ((size_t(i0[2] + db) * side + size_t(i0[1] + dg)) * side + size_t(i0[0] + dr));
  };
  for (int k = 0; k < 3; ++k) {
    const float c00 = at(0, 0, 0)[k] + (at(1, 0, 0)[k] - at(0, 0, 0)[k]) * f[0];
    const float c10 = at(0, 1, 0)[k] + (at(1, 1, 0)[k] - at(0, 1, 0)[k]) * f[0];
    const float c01 = at(0, 0, 1)[k] + (at(1, 0, 1)[k] - at(0, 0, 1)[k]) * f[0];
    const float c11 = at(0, 1, 1)[k] + (at(1, 1, 1)[k] - at(0, 1, 1)[k]) * f[0];
    const float c0 = c00 + (c10 - c00) * f[1];
    const float c1 = c01 + (c11 - c01) * f[1];
    out[k] = c0 + (c1 - c0) * f[2];
  }
}

}  // namespace stacktrilinear
