// The effects' split toning: the highlights tinted with one colour and the shadows with another, over
// linear floats.
//   q = clamp(y, 0, 1)^(1/2.2) for the pixel's luminance y; the highlights' weight
//   h = smoothstep(clamp(q + 0.5 balance, 0, 1)) (balance -1..1 moves the split towards the
//   shadows' or the highlights' side), the shadows' 1 - h; a colour C is its sRGB value in linear
//   ProPhoto, its tint t = C / luminance(C). For the amounts a (0..1), w_h = h a_h and
//   w_s = (1 - h) a_s, each pixel p becomes p + w_h (B(p, C_h) - p) + w_s (B(p, C_s) - p), where the
//   blend B of the mode is
//     0 Normal   p + 0.5 y (t - 1)   (adds no luminance: a grey keeps its luminance)
//     1 Color    y t                 (the colour's hue and saturation at the pixel's luminance)
//     2 Lighten  max(p, C)           3 Darken  min(p, C)
//     4 Multiply p C                 5 Screen  p + C - p C
//     6 Classic  p + 0.5 (C - luminance(C))   (a shift by the colour's own cast, at every level)
//   so zero amounts change nothing.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "QVStackColour.h"

struct QVStackSplitTonePlan {
  std::array<float, 3> hiliteTint{1, 1, 1};  // the highlights' tint (luminance 1)
  std::array<float, 3> shadowTint{1, 1, 1};
  std::array<float, 3> hiliteColour{1, 1, 1};  // the highlights' colour, linear
  std::array<float, 3> shadowColour{1, 1, 1};
  float hiliteAmount = 0;  // 0..1
  float shadowAmount = 0;  // 0..1
  float balance = 0;       // -1..1
  int mode = 0;            // the blend, 0..6 (above)
  bool active() const { return hiliteAmount > 0 || shadowAmount > 0; }
};

namespace stacksplittone {

// The tint of a hue in degrees (any value, taken round the circle): its sRGB colour at full
// saturation and brightness, in linear ProPhoto, divided by its luminance.
std::array<float, 3> Tint(float hueDegrees);
// The tint of an sRGB colour (three encoded values 0..1): the colour in linear ProPhoto divided by
// its luminance; a black gives no tint (1, 1, 1).
std::array<float, 3> TintOfColour(stackcolour::Vec3 rgb);
// An sRGB colour (three encoded values 0..1, each clamped; not finite counts as 0) in linear ProPhoto.
std::array<float, 3> LinearColour(stackcolour::Vec3 rgb);
// The colour of a hue in degrees (any value, taken round the circle) at full saturation and
// brightness, as three encoded sRGB values 0..1.
stackcolour::Vec3 HueColour(float hueDegrees);

// Mode m's blend of the pixel p (luminance y) with a colour c of tint t, into out.
inline void Blend(int m, const float* p, float y, const std::array<float, 3>& c, const std::array<float, 3>& t,
                  float* out) {
  const float yc = stackcolour::kLumaR * c[0] + stackcolour::kLumaG * c[1] + stackcolour::kLumaB * c[2];
  for (int k = 0; k < 3; ++k) {
    switch (m) {
      case 1: out[k] = y * t[k]; break;
      case 2: out[k] = std::max(p[k], c[k]); break;
      case 3: out[k] = std::min(p[k], c[k]); break;
      case 4: out[k] = p[k] * c[k]; break;
      case 5: out[k] = p[k] + c[k] - p[k] * c[k]; break;
      case 6: out[k] = p[k] + 0.5f * (c[k] - yc); break;
      default: out[k] = p[k] + 0.5f * y * (t[k] - 1.0f); break;
    }
  }
}

// The plan's split toning on one pixel (three linear floats), in place.
inline void Apply(const QVStackSplitTonePlan& plan, float* px) {
  const float y = stackcolour::kLumaR * px[0] + stackcolour::kLumaG * px[1] + stackcolour::kLumaB * px[2];
  const float q = std::pow(std::clamp(y, 0.0f, 1.0f), 1.0f / 2.2f);
  const float t = std::clamp(q + 0.5f * plan.balance, 0.0f, 1.0f);
  const float h = t * t * (3.0f - 2.0f * t);
  if (plan.mode <= 0 || plan.mode > 6) {
    const float wh = 0.5f * y * h * plan.hiliteAmount, ws = 0.5f * y * (1.0f - h) * plan.shadowAmount;
    for (int c = 0; c < 3; ++c) px[c] += wh * (plan.hiliteTint[c] - 1.0f) + ws * (plan.shadowTint[c] - 1.0f);
    return;
  }
  const float wh = h * plan.hiliteAmount, ws = (1.0f - h) * plan.shadowAmount;
  float bh[3], bs[3];
  Blend(plan.mode, px, y, plan.hiliteColour, plan.hiliteTint, bh);
  Blend(plan.mode, px, y, plan.shadowColour, plan.shadowTint, bs);
  for (int c = 0; c < 3; ++c) px[c] += wh * (bh[c] - px[c]) + ws * (bs[c] - px[c]);
}

}  // namespace stacksplittone
