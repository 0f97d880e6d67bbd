// The effects' split toning: the highlights tinted with one hue and the shadows with another, over
// linear floats, the pixel's luminance kept.
//   q = clamp(y, 0, 1)^(1/2.2) for the pixel's luminance y; the highlights' weight
//   h = smoothstep(clamp(q + 0.5 balance, 0, 1)) (balance -1..1 moves the split towards the
//   shadows' or the highlights' side), the shadows' 1 - h; a hue's tint t is its sRGB colour at full
//   saturation and brightness in linear ProPhoto, divided by its own luminance; each pixel gains
//   0.5 y (h a_h (t_h - 1) + (1 - h) a_s (t_s - 1)) for the amounts a (0..1), which adds no
//   luminance, so zero amounts change nothing and a grey keeps its luminance.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "QVStackColour.h"

struct QVStackSplitTonePlan {
  std::array<float, 3> hiliteTint{1, 1, 1};  // the highlights' tint less one (luminance 0)
  std::array<float, 3> shadowTint{1, 1, 1};
  float hiliteAmount = 0;  // 0..1
  float shadowAmount = 0;  // 0..1
  float balance = 0;       // -1..1
  bool active() const { return hiliteAmount > 0 || shadowAmount > 0; }
};

namespace stacksplittone {

// The tint of a hue in degrees (any value, taken round the circle): its sRGB colour at full
// saturation and brightness, in linear ProPhoto, divided by its luminance.
std::array<float, 3> Tint(float hueDegrees);
// The tint of an sRGB colour (three encoded values 0..1): the colour in linear ProPhoto divided by
// its luminance; a black gives no tint (1, 1, 1).
std::array<float, 3> TintOfColour(stackcolour::Vec3 rgb);

// The plan's split toning on one pixel (three linear floats), in place.
inline void Apply(const QVStackSplitTonePlan& plan, float* px) {
  const float y = stackcolour::kLumaR * px[0] + stackcolour::kLumaG * px[1] + stackcolour::kLumaB * px[2];
  const float q = std::pow(std::clamp(y, 0.0f, 1.0f), 1.0f / 2.2f);
  const float t = std::clamp(q + 0.5f * plan.balance, 0.0f, 1.0f);
  const float h = t * t * (3.0f - 2.0f * t);
  const float wh = 0.5f * y * h * plan.hiliteAmount, ws = 0.5f * y * (1.0f - h) * plan.shadowAmount;
  for (int c = 0; c < 3; ++c) px[c] += wh * (plan.hiliteTint[c] - 1.0f) + ws * (plan.shadowTint[c] - 1.0f);
}

}  // namespace stacksplittone
