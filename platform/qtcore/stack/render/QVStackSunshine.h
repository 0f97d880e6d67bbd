// The effects' sunshine: a warm lift of the light and the midtones, over linear floats.
//   q = clamp(y, 0, 1)^(1/2.2) for the pixel's luminance y; each channel is scaled by
//   1 + 0.6 amount 4 q (1 - q) (blacks and whites stay); red by 1 + w, green by 1 + 0.3 w, blue by
//   1 - w for the warmth w = 0.12 amount (1 + warmth) (warmth -1..1: none to twice), an orange
//   light; the chroma about the luminance by
//   1 + 0.5 saturation. Its glow is the glow stage's screen (QVStackGlow.h) at 0.6 times its amount.
#pragma once

#include <algorithm>
#include <cmath>

#include "QVStackColour.h"

struct QVStackSunshinePlan {
  float amount = 0;      // 0..1
  float warmth = 0;      // -1..1
  float saturation = 0;  // -1..1
  bool active() const { return amount > 0 || saturation != 0; }
};

namespace stacksunshine {

// The plan's sunshine on one pixel (three linear floats), in place.
inline void Apply(const QVStackSunshinePlan& plan, float* px) {
  const float y = stackcolour::kLumaR * px[0] + stackcolour::kLumaG * px[1] + stackcolour::kLumaB * px[2];
  const float q = std::pow(std::clamp(y, 0.0f, 1.0f), 1.0f / 2.2f);
  const float lift = 1.0f + 0.6f * plan.amount * 4.0f * q * (1.0f - q);
  const float warm = 0.12f * plan.amount * (1.0f + plan.warmth);
  const float chroma = 1.0f + 0.5f * plan.saturation;
  const float lit = y * lift;
  const float gains[3] = {lift * (1.0f + warm), lift * (1.0f + 0.3f * warm), lift * (1.0f - warm)};
  for (int c = 0; c < 3; ++c) px[c] = lit + chroma * (px[c] * gains[c] - lit);
}

}  // namespace stacksunshine
