// The effects' colour balance: the highlights, the midtones and the shadows each tinted by its
// own hue and amount and made brighter or darker, over the develop's linear floats.
//   q = clamp(y, 0, 1)^(1/2.2) for the pixel's luminance y; the ranges' weights are q^2
//   (highlights), 2 q (1 - q) (midtones) and (1 - q)^2 (shadows), summing to one. A range's tint
//   t is its hue's colour at unit luminance (QVStackSplitTone.h); the pixel gains
//   0.5 y sum(w a (t - 1)) for the amounts a (0..1), which adds no luminance, and is then scaled
//   by 2^(sum(w b)) for the brightnesses b (-1..1). Zero amounts and brightnesses change nothing.
#pragma once

#include <array>
#include <cmath>

#include "QVStackColour.h"

struct QVStackColorBalancePlan {
  std::array<std::array<float, 3>, 3> tints{};  // per range (highlights, midtones, shadows)
  std::array<float, 3> amounts{0, 0, 0};        // 0..1
  std::array<float, 3> brightness{0, 0, 0};     // -1..1
};

namespace stackcolorbalance {

// The plan of three ranges' hue (a fraction of the circle), amount and brightness, each held to
// its range; false when nothing would change.
bool MakePlan(const std::array<float, 9>& settings, QVStackColorBalancePlan& plan);

// The plan's balance on one pixel (three linear floats), in place.
inline void Apply(const QVStackColorBalancePlan& plan, float* px) {
  const float y = stackcolour::kLumaR * px[0] + stackcolour::kLumaG * px[1] + stackcolour::kLumaB * px[2];
  const float q = std::pow(std::fmin(std::fmax(y, 0.0f), 1.0f), 1.0f / 2.2f);
  const float w[3] = {q * q, 2.0f * q * (1.0f - q), (1.0f - q) * (1.0f - q)};
  float shift[3] = {0, 0, 0};
  float stops = 0;
  for (int r = 0; r < 3; ++r) {
    const float k = 0.5f * y * w[r] * plan.amounts[size_t(r)];
    for (int c = 0; c < 3; ++c) shift[c] += k * (plan.tints[size_t(r)][size_t(c)] - 1.0f);
    stops += w[r] * plan.brightness[size_t(r)];
  }
  const float gain = std::exp2(stops);
  for (int c = 0; c < 3; ++c) px[c] = (px[c] + shift[c]) * gain;
}

}  // namespace stackcolorbalance
