// The effects' black and white: a grey of each pixel by its colour's response, over linear floats.
//   y is the pixel's luminance, s = (max - min) / max its saturation and h its hue (0..360). The
//   six colour bands are centred on red 0, yellow 60, green 120, aqua 180, blue 240 and magenta
//   300; a band's weight is max(0, 1 - |h - centre| / 60) (the weights sum to 1). The grey is
//   y max(0, 1 + 2 s sum(weight response)) (each response -1..1: a colour's grey darkened to black
//   or brought to three times its luminance), then scaled by 2^brightness (-1..1) and taken about
//   0.18 by (g / 0.18)^(1 + contrast) (contrast -1..1 from flat to twice the slope).
// The tone then moves the grey's tone q = g^(1/2.2) by each slider (-1..1) where it reaches:
//   highlights by 0.14 * 6.75 q^2 (1 - q) (most at two thirds), shadows by 0.14 * 6.75 q (1 - q)^2
//   (most at a third), whites by 0.24 q^4 (the white point) and blacks by 0.24 (1 - q)^4 (the black
//   point); g = max(0, q)^2.2. Each term's slope stays below 1, so the tones keep their order.
//   Detail is local contrast before the conversion (QVStackPlan.cpp).
// With the channel mixer in place of the responses the grey is w . (r, g, b) behind a colour
//   filter of hue H (0..359): the filter passes c(H), the fully saturated colour of that hue
//   (HSV 1, 1 in the working channels), and a fifth of the rest, t = 0.2 + 0.8 c(H), and
//   w = t / (t_r + t_g + t_b), so a grey keeps its level and the filter's own colour turns light,
//   its opposite dark.
// The toning then colours that grey g: q = clamp(g, 0, 1)^(1/2.2); the highlights' weight
//   h = smoothstep(clamp(2 (q - balance) + 0.5, 0, 1)) (balance 0..1: the tone where both toners
//   meet; the tones a quarter above it are all highlights, a quarter below all shadows), the
//   shadows' 1 - h; a toner colour's tint t is its sRGB colour in linear ProPhoto
//   divided by its luminance; each channel becomes g (1 + k (h a_h (t_h - 1) + (1 - h) a_s (t_s - 1)))
//   for the amounts a (0..1), so the grey's luminance stays and zero amounts change nothing. With
//   whites and blacks preserved k = min(1, 4 q (1 - q)), which fades the toner out towards black
//   and white; otherwise k = 1.
#pragma once

#include <algorithm>
#include <array>
#include <cmath>

#include "QVStackBlackAndWhiteToning.h"
#include "QVStackColour.h"
#include "QVStackSplitTone.h"

struct QVStackBlackAndWhitePlan {
  std::array<float, 6> responses{};  // red, yellow, green, aqua, blue, magenta: -1..1
  float gain = 1;                    // 2^brightness
  float contrast = 1;                // the exponent about 0.18
  // The toning (none while both amounts are 0).
  std::array<float, 3> hiliteTint{1, 1, 1}, shadowTint{1, 1, 1};
  float hiliteAmount = 0, shadowAmount = 0;  // 0..1
  float balance = 0.5f;                      // 0..1
  bool preserve = false;                     // fade the toner out towards black and white
  // The channel mixer's weights in place of the responses.
  bool mixer = false;
  std::array<float, 3> mixerWeights{};
  // The tone: highlights, shadows, whites, blacks (-1..1; all 0 leaves the grey).
  std::array<float, 4> tones{};
  bool toneMoved() const { return tones[0] != 0 || tones[1] != 0 || tones[2] != 0 || tones[3] != 0; }
  bool toned() const { return hiliteAmount > 0 || shadowAmount > 0; }
};


namespace stackblackandwhite {

// The plan of the six responses, the brightness and the contrast (each clamped to -1..1).
inline QVStackBlackAndWhitePlan MakePlan(const std::array<float, 6>& responses, float brightness, float contrast) {
  QVStackBlackAndWhitePlan plan;
  for (size_t b = 0; b < 6; ++b) plan.responses[b] = std::isfinite(responses[b]) ? std::clamp(responses[b], -1.0f, 1.0f) : 0.0f;
  plan.gain = std::exp2(std::clamp(brightness, -1.0f, 1.0f));
  plan.contrast = 1.0f + std::clamp(contrast, -1.0f, 1.0f);
  return plan;
}

// The plan's conversion: the channel mixer behind a filter of hue (0..359, wrapped) when on.
inline void SetChannelMixer(QVStackBlackAndWhitePlan& plan, bool on, int hue) {
  plan.mixer = on;
  if (!on) return;
  const float h = float(((hue % 360) + 360) % 360) / 60.0f;
  // HSV (h, 1, 1): each channel 1 within 60 degrees of its primary, falling to 0 over the next 60.
  const auto channel = [h](float centre) {
    float d = std::fabs(h - centre);
    d = std::min(d, 6.0f - d);
    return std::clamp(2.0f - d, 0.0f, 1.0f);
  };
  const std::array<float, 3> colour{channel(0.0f), channel(2.0f), channel(4.0f)};
  float sum = 0.0f;
  for (size_t c = 0; c < 3; ++c) sum += plan.mixerWeights[c] = 0.2f + 0.8f * colour[c];
  for (float& w : plan.mixerWeights) w /= sum;
}

// The plan's tone sliders (each clamped to -1..1; NaN as 0).
inline void SetTones(QVStackBlackAndWhitePlan& plan, const std::array<float, 4>& tones) {
  for (size_t k = 0; k < 4; ++k) plan.tones[k] = std::isfinite(tones[k]) ? std::clamp(tones[k], -1.0f, 1.0f) : 0.0f;
}

// The tone sliders on a grey (linear).
inline float Tone(const QVStackBlackAndWhitePlan& plan, float grey) {
  const float q = std::pow(std::max(grey, 0.0f), 1.0f / 2.2f);
  const float p = std::min(q, 1.0f), r = 1.0f - p;
  const float moved = q + 0.14f * 6.75f * (plan.tones[0] * p * p * r + plan.tones[1] * p * r * r) +
                      0.24f * (plan.tones[2] * p * p * p * p + plan.tones[3] * r * r * r * r);
  return std::pow(std::max(moved, 0.0f), 2.2f);
}

// The plan's toning (amounts and balance clamped to 0..1, colours to 0..255; NaN as 0 or even).
inline void SetToning(QVStackBlackAndWhitePlan& plan, const QVStackBlackAndWhiteToning& toning) {
  const auto unit = [](float v, float otherwise) { return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : otherwise; };
  const auto tint = [](const std::array<int, 3>& c) {
    stackcolour::Vec3 rgb{};
    for (size_t i = 0; i < 3; ++i) rgb[i] = std::clamp(c[i], 0, 255) / 255.0;
    return stacksplittone::TintOfColour(rgb);
  };
  plan.hiliteAmount = unit(toning.hiliteAmount, 0.0f);
  plan.shadowAmount = unit(toning.shadowAmount, 0.0f);
  plan.balance = unit(toning.balance, 0.5f);
  plan.preserve = toning.preserve;
  plan.hiliteTint = tint(toning.hiliteColour);
  plan.shadowTint = tint(toning.shadowColour);
}

// The sum of the bands' weights times their responses for a pixel of hue h (0..360).
inline float Response(const QVStackBlackAndWhitePlan& plan, float h) {
  const float band = h / 60.0f;
  const int lower = int(std::floor(band)) % 6;
  const float t = band - std::floor(band);
  return (1.0f - t) * plan.responses[size_t(lower)] + t * plan.responses[size_t((lower + 1) % 6)];
}

// The hue (0..360) of three floats whose largest is mx and smallest mn (mx > mn).
inline float Hue(const float* px, float mx, float mn) {
  const float d = mx - mn;
  float h;
  if (mx == px[0]) h = (px[1] - px[2]) / d;
  else if (mx == px[1]) h = 2.0f + (px[2] - px[0]) / d;
  else h = 4.0f + (px[0] - px[1]) / d;
  h *= 60.0f;
  return h < 0.0f ? h + 360.0f : h;
}

// The toning's factor of each channel for a grey g (all 1 without toning).
inline void ToningFactors(const QVStackBlackAndWhitePlan& plan, float grey, float* f) {
  f[0] = f[1] = f[2] = 1.0f;
  if (!plan.toned()) return;
  const float q = std::pow(std::clamp(grey, 0.0f, 1.0f), 1.0f / 2.2f);
  const float t = std::clamp(2.0f * (q - plan.balance) + 0.5f, 0.0f, 1.0f);
  const float h = t * t * (3.0f - 2.0f * t);
  const float k = plan.preserve ? std::min(1.0f, 4.0f * q * (1.0f - q)) : 1.0f;
  const float wh = k * h * plan.hiliteAmount, ws = k * (1.0f - h) * plan.shadowAmount;
  for (size_t c = 0; c < 3; ++c) f[c] = 1.0f + wh * (plan.hiliteTint[c] - 1.0f) + ws * (plan.shadowTint[c] - 1.0f);
}

// The plan's grey on one pixel (three linear floats), in place.
inline void Apply(const QVStackBlackAndWhitePlan& plan, float* px) {
  const float y = stackcolour::kLumaR * px[0] + stackcolour::kLumaG * px[1] + stackcolour::kLumaB * px[2];
  const float mx = std::max({px[0], px[1], px[2]}), mn = std::min({px[0], px[1], px[2]});
  float grey = y;
  if (plan.mixer) {
    grey = std::max(0.0f, plan.mixerWeights[0] * px[0] + plan.mixerWeights[1] * px[1] + plan.mixerWeights[2] * px[2]);
  } else if (mx > 0.0f && mx > mn) {
    const float s = (mx - std::max(mn, 0.0f)) / mx;
    grey = y * std::max(0.0f, 1.0f + 2.0f * std::min(s, 1.0f) * Response(plan, Hue(px, mx, mn)));
  }
  grey *= plan.gain;
  if (plan.contrast != 1.0f && grey > 0.0f) grey = 0.18f * std::pow(grey / 0.18f, plan.contrast);
  if (plan.toneMoved()) grey = Tone(plan, grey);
  float f[3];
  ToningFactors(plan, grey, f);
  for (int c = 0; c < 3; ++c) px[c] = grey * f[c];
}

}  // namespace stackblackandwhite
