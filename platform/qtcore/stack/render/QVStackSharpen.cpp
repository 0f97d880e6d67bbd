// The sharpening stage: high pass, progressive and unsharp mask on luminance, with protection.
#include "QVStackSharpen.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {
// Sharpens rows of linear RGB in place by way of one luminance plane. ApplySharpen derives that
// plane, has Mean blur it in fixed point, takes level less blur as the detail for the chosen kind,
// and adds the gained detail to the three channels, weighted by Protection. The radii and pass
// counts given to Mean must agree with halo, or rows near a band's edge would differ from a whole
// render.
constexpr float kSharpenFixed = 65536.0f;
constexpr float kSharpenFixedMax = 64.0f;

// `passes` box passes of the radius over the fixed-point plane `level` into `out`.
void Mean(const int32_t* level, int32_t* out, int32_t* tmp, int32_t width, int32_t n, int32_t radius, int passes,
          int64_t* sums) {
  // Later passes read out, the previous result; the row step fills tmp before the column step
  // writes out, so nothing is overwritten early. The level plane stays intact, since callers
  // subtract from it and may blur it again.
  const stackboxblur::BoxDivider divide(radius);
  const int32_t* from = level;
  for (int pass = 0; pass < passes; ++pass) {
    for (int32_t y = 0; y < n; ++y)
      stackboxblur::BoxRow(from + size_t(y) * size_t(width), tmp + size_t(y) * size_t(width), width, radius, divide);
    stackboxblur::BoxColumns(tmp, out, width, n, radius, divide, sums);
    from = out;
  }
}

int32_t UnsharpRadius(int32_t radius) { return std::max(1, radius); }

// How much of the change a pixel keeps (1 none protected).
float Protection(const QVStackSharpenPlan& plan, const float* rgb, float luma) {
  float keep = 1.0f;
  if (plan.darks > 0 || plan.lights > 0) {
    const float level = 255.0f * std::pow(std::clamp(luma, 0.0f, 1.0f), 1.0f / 2.2f);
    if (plan.darks > 0 && level < plan.darks) keep *= level / plan.darks;
    // With lights at 40, level 245 keeps (255 - 245) / 40 = 0.25; luminance above 1 was held to
    // level 255 and keeps nothing.
    if (plan.lights > 0 && level > 255.0f - plan.lights) keep *= (255.0f - level) / plan.lights;
  }
  if (plan.skin > 0) {
    const float r = rgb[0], g = rgb[1], b = rgb[2];
    if (r > g && g > b && r > 0) {
      // The ordering test makes the divisor positive; (0.6, 0.4, 0.3) gives 0.1 / 0.3 = 0.33,
      // which counts as skin.
      const float where = (g - b) / (r - b);
      if (where > 0.2f && where < 0.8f) keep *= 1.0f - plan.skin;
    }
  }
  return std::clamp(keep, 0.0f, 1.0f);
}
}  // namespace

int32_t QVStackSharpenPlan::halo() const {
  if (!active()) return 0;
  switch (kind) {
    case kHighPass:
      return radius;
    case kProgressive:
      // Three passes of radius 3 reach 9 rows; the radius 1 passes start from the same level and
      // reach only 3.
      return 9;
    default:
      return 3 * UnsharpRadius(radius);
  }
}

namespace stacksharpen {

void ApplySharpen(const QVStackSharpenPlan& plan, int32_t width, int32_t first, int32_t last, float* rows,
                  Scratch* scratch) {
  if (!plan.active() || width <= 0 || last <= first) return;
  const int32_t n = last - first;
  const size_t count = size_t(width) * size_t(n);
  Scratch own;
  Scratch& s = scratch ? *scratch : own;
  const stackboxblur::Planes planes = stackboxblur::Take(s, count, width);
  std::vector<float> luma(count);
  for (size_t i = 0; i < count; ++i) {
    const float* p = rows + 3 * i;
    luma[i] = 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
    // The ceiling of 64 becomes 4194304, well within int32_t; luma itself stays unclamped.
    planes.level[i] = stackboxblur::RoundHalfAway(std::clamp(luma[i], 0.0f, kSharpenFixedMax) * kSharpenFixed);
  }
  // The detail d of each pixel, and the gain it is raised by.
  std::vector<float> detail(count);
  float gain = 0;
  const float amount = std::min(plan.amount, 1.0f);
  const float t = std::max(plan.threshold, 0.0f);
  if (plan.kind == QVStackSharpenPlan::kHighPass) {
    Mean(planes.level, planes.blur, planes.tmp, width, n, plan.radius, 1, planes.sums);
    for (size_t i = 0; i < count; ++i) detail[i] = float(planes.level[i] - planes.blur[i]) / kSharpenFixed;
    gain = 1.5f * amount;
  } else if (plan.kind == QVStackSharpenPlan::kUnsharpMask) {
    Mean(planes.level, planes.blur, planes.tmp, width, n, UnsharpRadius(plan.radius), 3, planes.sums);
    for (size_t i = 0; i < count; ++i) {
      const float d = float(planes.level[i] - planes.blur[i]) / kSharpenFixed;
      detail[i] = std::fabs(d) < t ? 0.0f : d;
    }
    gain = 3.0f * amount;
  } else {
    const float e = std::clamp(plan.detail, 0.0f, 1.0f);
    Mean(planes.level, planes.blur, planes.tmp, width, n, 1, 3, planes.sums);
    // Kept in detail because the next Mean overwrites the blur plane.
    for (size_t i = 0; i < count; ++i) detail[i] = e * float(planes.level[i] - planes.blur[i]) / kSharpenFixed;
    Mean(planes.level, planes.blur, planes.tmp, width, n, 3, 3, planes.sums);
    for (size_t i = 0; i < count; ++i) {
      const float d = detail[i] + (1.0f - e) * float(planes.level[i] - planes.blur[i]) / kSharpenFixed;
      // A detail at half the threshold gets weight 0.25 and ends at an eighth of it; a zero
      // threshold must skip the division.
      const float w = t > 0 ? std::min(1.0f, (d / t) * (d / t)) : 1.0f;
      detail[i] = w * d;
    }
    gain = 2.0f * amount;
  }
  for (size_t i = 0; i < count; ++i) {
    float* p = rows + 3 * i;
    // Worked out before the channels change, as Protection reads the pixel. The luminance weights
    // sum to 1, so an equal shift moves Y by the same amount.
    const float change = gain * detail[i] * Protection(plan, p, luma[i]);
    for (int c = 0; c < 3; ++c) p[c] += change;
  }
}

}  // namespace stacksharpen
