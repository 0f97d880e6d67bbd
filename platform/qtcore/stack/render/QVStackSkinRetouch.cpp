// The skin retouching stage.
#include "QVStackSkinRetouch.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "QVStackColour.h"

namespace stackskinretouch {

namespace {
// Retouches linear rows in place where their colour lies close to a chosen skin colour. MakePlan
// turns the settings into bounded plan values; Apply weighs the pixels with Mask before changing
// them, then either paints the weights as grey, or corrects each channel against its blur and
// afterwards draws the colour towards the skin's. Mask compares chromaticity, so above near-black
// a pixel's brightness does not alter its weight.
constexpr float kFixed = 65536.0f;
constexpr float kEdge = 0.05f;
// NaN and infinities become 0 rather than a bound, so they cannot spread into the plan.
float Clamped(float v, float lo, float hi) { return std::isfinite(v) ? std::clamp(v, lo, hi) : 0.0f; }
// The chromaticity (r, g over their sum) of a linear colour; a grey's for one without light.
void Chromaticity(const float* px, float& r, float& g) {
  const float sum = std::max(px[0], 0.0f) + std::max(px[1], 0.0f) + std::max(px[2], 0.0f);
  if (!(sum > 1e-5f)) {
    r = g = 1.0f / 3.0f;
    return;
  }
  r = std::max(px[0], 0.0f) / sum;
  g = std::max(px[1], 0.0f) / sum;
}
}  // namespace

QVStackSkinRetouchPlan MakePlan(const std::array<float, 3>& skinColour, float range, float smoothing,
                                float blemishes, float shine, float evenness, bool showSkin, int32_t radius) {
  QVStackSkinRetouchPlan plan;
  stackcolour::Vec3 srgb{};
  for (size_t i = 0; i < 3; ++i) {
    const double v = Clamped(skinColour[i], 0.0f, 1.0f);
    srgb[i] = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  }
  const stackcolour::Vec3 linear = stackcolour::Apply(stackcolour::kSRGBToProPhoto, srgb);
  for (size_t i = 0; i < 3; ++i) plan.skin[i] = float(linear[i]);
  // Ranges 0, 1 and 2 give 0.02, 0.08 and 0.14; the width is never zero, as Mask divides by its
  // square.
  plan.width = 0.02f + 0.06f * Clamped(range, 0.0f, 2.0f);
  plan.smoothing = Clamped(smoothing, 0.0f, 1.0f);
  plan.blemishes = Clamped(blemishes, 0.0f, 1.0f);
  plan.shine = Clamped(shine, 0.0f, 1.0f);
  plan.evenness = Clamped(evenness, 0.0f, 1.0f);
  plan.showSkin = showSkin;
  plan.radius = std::clamp(radius, 1, 256);
  return plan;
}

float Mask(const QVStackSkinRetouchPlan& plan, const float* px) {
  const float sum = std::max(px[0], 0.0f) + std::max(px[1], 0.0f) + std::max(px[2], 0.0f);
  // Chromaticity would answer grey here, which could match a pale skin colour, so a pixel without
  // light is given no weight first.
  if (!(sum > 1e-5f)) return 0.0f;
  float r, g, sr, sg;
  Chromaticity(px, r, g);
  Chromaticity(plan.skin.data(), sr, sg);
  // A squared distance in units of the width: half a width away gives q = 0.25 and a weight of
  // 0.75 * 0.75 = 0.5625, falling smoothly to 0 at one width.
  const float q = ((r - sr) * (r - sr) + (g - sg) * (g - sg)) / (plan.width * plan.width);
  if (!(q < 1.0f)) return 0.0f;
  return (1.0f - q) * (1.0f - q);
}

void Apply(const QVStackSkinRetouchPlan& plan, int32_t width, int32_t first, int32_t last, float* rows,
           Scratch* scratch) {
  if (!plan.active() || width <= 0 || last <= first) return;
  const int32_t n = last - first;
  const size_t count = size_t(width) * size_t(n);
  // Taken once from the untouched pixels; the channels change one after another below, and a
  // weight computed midway would see a shifted colour.
  std::vector<float> mask(count);
  for (size_t i = 0; i < count; ++i) mask[i] = Mask(plan, rows + 3 * i);
  if (plan.showSkin) {
    for (size_t i = 0; i < count; ++i) rows[3 * i] = rows[3 * i + 1] = rows[3 * i + 2] = mask[i];
    return;
  }
  if (plan.smoothing > 0 || plan.blemishes > 0 || plan.shine > 0) {
    Scratch own;
    const stackboxblur::Planes planes = stackboxblur::Take(scratch ? *scratch : own, count, width);
    for (size_t c = 0; c < 3; ++c) {
      for (size_t i = 0; i < count; ++i)
        planes.level[i] = stackboxblur::RoundHalfAway(std::clamp(rows[3 * i + c], 0.0f, 1.0f) * kFixed);
      stackboxblur::BlurTwice(planes.level, planes.blur, planes.tmp, width, n, plan.radius, planes.sums);
      for (size_t i = 0; i < count; ++i) {
        if (mask[i] <= 0.0f) continue;
        float& v = rows[3 * i + c];
        const float d = float(planes.blur[i]) / kFixed - std::clamp(v, 0.0f, 1.0f);
        const float t = d / kEdge;
        // d is positive where the pixel is darker than its surroundings, so blemishes lifts dark
        // spots and shine lowers bright ones. Smoothing fades on strong differences: at full
        // strength d = 0.05 moves the pixel by 0.025, but d = 0.2 by only 0.2 / 17 = 0.012, which
        // keeps edges.
        v += mask[i] * (plan.smoothing * d / (1.0f + t * t) + plan.blemishes * std::max(0.0f, d) -
                        plan.shine * std::max(0.0f, -d));
      }
    }
  }
  if (plan.evenness > 0) {
    const float skinY =
        stackcolour::kLumaR * plan.skin[0] + stackcolour::kLumaG * plan.skin[1] + stackcolour::kLumaB * plan.skin[2];
    if (skinY > 1e-5f)
      for (size_t i = 0; i < count; ++i) {
        if (mask[i] <= 0.0f) continue;
        float* px = rows + 3 * i;
        const float y = stackcolour::kLumaR * px[0] + stackcolour::kLumaG * px[1] + stackcolour::kLumaB * px[2];
        const float k = 0.5f * plan.evenness * mask[i];
        // The target is the skin colour scaled to the pixel's own luminance y, so hue shifts while
        // luminance holds. With k at most 0.5, a channel goes no more than halfway: 0.4 towards
        // 0.6 ends at 0.5.
        for (size_t c = 0; c < 3; ++c) px[c] += k * (plan.skin[c] * y / skinY - px[c]);
      }
  }
}

}  // namespace stackskinretouch
