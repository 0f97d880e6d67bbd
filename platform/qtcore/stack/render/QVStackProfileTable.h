// An imported camera profile's whole transform as the develop applies it: white-balanced camera
// RGB to XYZ under D50 sampled on a cube of 33 steps a side, read between the samples trilinearly.
#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <vector>

#include "QVStackTrilinear.h"

struct QVStackProfileTable {
  static constexpr int32_t kSide = 33;
  // XYZ of each sample, red fastest: index ((b * kSide + g) * kSide + r) * 3.
  std::vector<float> xyz = std::vector<float>(size_t(kSide) * kSide * kSide * 3, 0.0f);

  // XYZ of a balanced camera colour. The cube spans 0..1; a brighter colour (a channel past 1
  // after the white balance's gains) is read at its hue on the cube's surface and scaled back,
  // as a profile of linear camera data reads light of any level; negatives (and NaN) count as 0,
  // and no level counts above a million.
  void apply(const float in[3], float out[3]) const {
    float c[3];
    for (int k = 0; k < 3; ++k) c[k] = std::min(std::max(0.0f, in[k]), 1e6f);
    const float top = std::max(c[0], std::max(c[1], c[2]));
    const float scale = top > 1.0f ? top : 1.0f;
    int32_t i0[3];
    float f[3];
    for (int k = 0; k < 3; ++k) {
      const float x = std::min(c[k] / scale, 1.0f) * float(kSide - 1);
      i0[k] = std::min(int32_t(x), kSide - 2);
      f[k] = x - float(i0[k]);
    }
    stacktrilinear::Read(xyz.data(), size_t(kSide), i0, f, out);
    for (int k = 0; k < 3; ++k) out[k] *= scale;
  }
};
