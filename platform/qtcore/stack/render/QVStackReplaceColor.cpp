// The replace colour: the two colours as hue, saturation and encoded value, a pixel's weight
// by its distance from the source, and the pixel turned towards the destination.
#include "QVStackReplaceColor.h"

#include <algorithm>
#include <cmath>

#include "QVStackColour.h"
#include "QVStackHSV.h"

namespace stackreplacecolor {

namespace {
// The matrix is row-major. in and out must not overlap, since out[0] is written while in[0] is
// still needed for the later rows.
void Multiply(const std::array<float, 9>& m, const float* in, float* out) {
  for (int r = 0; r < 3; ++r) out[r] = m[size_t(3 * r)] * in[0] + m[size_t(3 * r + 1)] * in[1] + m[size_t(3 * r + 2)] * in[2];
}
// A plain 2.2 power, undone by the pow in Apply; the clamp comes first because a negative base
// would give NaN.
float Encoded(float v) { return std::pow(std::clamp(v, 0.0f, 1.0f), 1.0f / 2.2f); }
// An 8-bit sRGB colour as (hue, saturation, encoded value) of its linear values.
std::array<float, 3> Components(const std::array<int, 3>& c) {
  float px[3];
  for (size_t i = 0; i < 3; ++i) {
    // A grey of 128 becomes about 0.216 linear here and about 0.498 once Encoded.
    const double v = std::clamp(c[i], 0, 255) / 255.0;
    px[i] = float(v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4));
  }
  const stackhsv::HSV hsv = stackhsv::FromRGB(px);
  return {hsv.h, hsv.s, Encoded(hsv.v)};
}
}  // namespace

QVStackReplaceColorPlan MakePlan(const std::array<int, 3>& source, const std::array<int, 3>& dest, float range,
                                 float amount) {
  QVStackReplaceColorPlan plan;
  plan.source = Components(source);
  plan.dest = Components(dest);
  // The 0.05 floor keeps Weight's division by the tolerance finite even at range 0.
  plan.tolerance = 0.05f + 0.45f * (std::isfinite(range) ? std::clamp(range, 0.0f, 1.0f) : 0.0f);
  plan.amount = std::isfinite(amount) ? std::clamp(amount, 0.0f, 1.0f) : 0.0f;
  for (size_t i = 0; i < 9; ++i) {
    plan.toSRGB[i] = float(stackcolour::kProPhotoToSRGB[i]);
    plan.fromSRGB[i] = float(stackcolour::kSRGBToProPhoto[i]);
  }
  return plan;
}

float Weight(const QVStackReplaceColorPlan& plan, float h, float s, float e) {
  // Near grey a hue means little, so it fades out: a saturation of 0.1 on either side counts the
  // hue at 0.4, and 0.25 or more on both counts it in full.
  const float t = std::min(1.0f, 4.0f * std::min(s, plan.source[1]));
  const float dh = t * stackhsv::Turn(plan.source[0], h) / 180.0f, ds = s - plan.source[1], de = e - plan.source[2];
  const float d = std::sqrt(dh * dh + ds * ds + 0.25f * de * de);
  // With tolerance 0.275, a distance of 0.1375 gives x = 0.5 and weight 0.5.
  const float x = std::clamp(1.0f - d / plan.tolerance, 0.0f, 1.0f);
  return x * x * (3.0f - 2.0f * x);
}

void Apply(const QVStackReplaceColorPlan& plan, float* pixel) {
  float px[3];
  Multiply(plan.toSRGB, pixel, px);
  const stackhsv::HSV c = stackhsv::FromRGB(px);
  const float e = Encoded(c.v);
  const float w = plan.amount * Weight(plan, c.h, c.s, e);
  // Negated so that a NaN weight also returns; the pixel then keeps its exact values, with no
  // round trip through the matrices.
  if (!(w > 0.0f)) return;
  const float h = c.h + w * stackhsv::Turn(plan.source[0], plan.dest[0]);
  // Shifted, not replaced, so variation around the source survives: at w = 1, source 0.6 and
  // destination 0.8 take 0.5 to 0.7.
  const float s = std::clamp(c.s + w * (plan.dest[1] - plan.source[1]), 0.0f, 1.0f);
  const float v = std::pow(std::clamp(e + w * (plan.dest[2] - plan.source[2]), 0.0f, 1.0f), 2.2f);
  stackhsv::ToRGB(h, s, v, px);
  Multiply(plan.fromSRGB, px, pixel);
}

}  // namespace stackreplacecolor
