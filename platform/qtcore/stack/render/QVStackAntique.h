// The effects' antique: an old print's look over linear floats, the photo's colour mostly taken
// away, toned by a highlight and a shadow colour, its brightness moved and its tones faded.
//   y is the pixel's luminance; the colour kept is c = 0.35 (1 + saturation) of the pixel's
//   difference from y (saturation -1..1: none to 0.7 of it); the toning is the black and white's
//   (QVStackBlackAndWhite.h) of the grey y, multiplied in per channel; the brightness scales by
//   2^brightness (-1..1); the fade (0..1) takes each value v to v (1 - 0.4 fade) + 0.4 fade 0.18,
//   lifting the blacks and dimming the whites towards a middle grey. The grain is the film grain's
//   stage, added after.
#pragma once

#include <algorithm>
#include <cmath>

#include "QVStackBlackAndWhite.h"

struct QVStackAntiquePlan {
  QVStackBlackAndWhitePlan toning;  // only its toning is used
  float chroma = 0.35f;
  float gain = 1.0f;
  float fade = 0.0f;
};

namespace stackantique {

// The plan of the look's settings (saturation and brightness clamped to -1..1, fade to 0..1; NaN as 0).
inline QVStackAntiquePlan MakePlan(const QVStackBlackAndWhiteToning& toning, float saturation, float brightness,
                                   float fade) {
  const auto clamped = [](float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; };
  QVStackAntiquePlan plan;
  stackblackandwhite::SetToning(plan.toning, toning);
  plan.chroma = 0.35f * (1.0f + clamped(saturation, -1.0f, 1.0f));
  plan.gain = std::exp2(clamped(brightness, -1.0f, 1.0f));
  plan.fade = clamped(fade, 0.0f, 1.0f);
  return plan;
}

// The plan's look on one pixel (three linear floats), in place.
inline void Apply(const QVStackAntiquePlan& plan, float* px) {
  const float y = stackcolour::kLumaR * px[0] + stackcolour::kLumaG * px[1] + stackcolour::kLumaB * px[2];
  float f[3];
  stackblackandwhite::ToningFactors(plan.toning, y, f);
  const float keep = 1.0f - 0.4f * plan.fade, lift = 0.4f * plan.fade * 0.18f;
  for (size_t c = 0; c < 3; ++c) {
    const float v = (y + plan.chroma * (px[c] - y)) * f[c] * plan.gain;
    px[c] = v * keep + lift;
  }
}

}  // namespace stackantique
