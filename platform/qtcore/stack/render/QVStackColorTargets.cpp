// The colour targets: each target's weight on the hue circle and the pixel moved in hue,
// saturation and brightness by the weighted settings.
#include "QVStackColorTargets.h"

#include <algorithm>
#include <cmath>

#include "QVStackColour.h"
#include "QVStackHSV.h"

bool QVStackColorTargetsPlan::active() const {
  // The range is left out on purpose: it shapes the weights of the other three settings and
  // changes nothing while they are zero.
  for (size_t t = 0; t < 8; ++t)
    if (hue[t] != 0 || saturation[t] != 0 || brightness[t] != 0) return true;
  return false;
}

namespace stackcolortargets {

QVStackColorTargetsPlan MakePlan(const std::array<float, 8>& range, const std::array<float, 8>& hue,
                                 const std::array<float, 8>& saturation, const std::array<float, 8>& brightness) {
  // The finite test comes first because std::clamp would hand a NaN through; infinities become 0
  // too, not the nearest limit.
  const auto unit = [](float v) { return std::isfinite(v) ? std::clamp(v, -1.0f, 1.0f) : 0.0f; };
  QVStackColorTargetsPlan plan;
  for (size_t t = 0; t < 8; ++t) {
    plan.range[t] = unit(range[t]);
    plan.hue[t] = unit(hue[t]);
    plan.saturation[t] = unit(saturation[t]);
    plan.brightness[t] = unit(brightness[t]);
  }
  for (size_t i = 0; i < 9; ++i) {
    plan.toSRGB[i] = float(stackcolour::kProPhotoToSRGB[i]);
    plan.fromSRGB[i] = float(stackcolour::kSRGBToProPhoto[i]);
  }
  return plan;
}

float Weight(int t, float h, float range) {
  const float c = kCentres[size_t(t)];
  const float d = stackhsv::Turn(c, h);
  // Adding 7 modulo 8 steps one target back round the circle. For target 0 the one below is at
  // 300, and the wrapped gap is 60 degrees.
  const float below = kCentres[size_t((t + 7) % 8)], above = kCentres[size_t((t + 1) % 8)];
  const float gap = d < 0 ? std::fmod(c - below + 360.0f, 360.0f) : std::fmod(above - c + 360.0f, 360.0f);
  // At range 0 a target fades to nothing at its neighbour's centre, so two neighbours sum to one:
  // hue 90 weighs 0.5 for both 60 and 120.
  const float reach = gap * (1.0f + 0.75f * range);
  return reach > 0 ? std::max(0.0f, 1.0f - std::abs(d) / reach) : 0.0f;
}

namespace {
// Rec. 709 luminance of linear sRGB.
constexpr float kLumaR = 0.2126f, kLumaG = 0.7152f, kLumaB = 0.0722f;
// in and out must not overlap, since out is written while in is still being read.
void Multiply(const std::array<float, 9>& m, const float* in, float* out) {
  for (int r = 0; r < 3; ++r) out[r] = m[size_t(3 * r)] * in[0] + m[size_t(3 * r + 1)] * in[1] + m[size_t(3 * r + 2)] * in[2];
}
}  // namespace

void Apply(const QVStackColorTargetsPlan& plan, float* pixel) {
  float px[3];
  Multiply(plan.toSRGB, pixel, px);
  const stackhsv::HSV c = stackhsv::FromRGB(px);
  // Written as a negation so that a NaN saturation leaves too. Greys return before any write and
  // keep their exact values.
  if (!(c.s > 0.0f)) return;
  const float y0 = kLumaR * px[0] + kLumaG * px[1] + kLumaB * px[2];
  float shift = 0, sat = 0, bright = 0, weight = 0;
  for (int t = 0; t < 8; ++t) {
    const float w = Weight(t, c.h, plan.range[size_t(t)]);
    weight += w;
    shift += w * plan.hue[size_t(t)];
    sat += w * plan.saturation[size_t(t)];
    bright += w * plan.brightness[size_t(t)];
  }
  // Narrow ranges can leave hues that no target covers: at range -1, hue 90 is 30 degrees from
  // both neighbours, whose reach is 15.
  if (weight <= 0.0f || (shift == 0 && sat == 0 && bright == 0)) return;
  stackhsv::ToRGB(c.h + 30.0f * shift, std::clamp(c.s * (1.0f + sat), 0.0f, 1.0f), c.v, px);
  // The hue and saturation keep the pixel's luminance; the brightness moves it.
  const float y1 = kLumaR * px[0] + kLumaG * px[1] + kLumaB * px[2];
  // The ratio restores the luminance from before the hue and saturation change. Scaling the
  // exponent by saturation lets brightness fade out towards grey: saturation 0.5 with a sum of 1
  // gives a gain of about 1.41.
  const float gain = (y1 > 0.0f ? y0 / y1 : 1.0f) * std::exp2(c.s * bright);
  for (float& v : px) v *= gain;
  Multiply(plan.fromSRGB, px, pixel);
}

}  // namespace stackcolortargets
