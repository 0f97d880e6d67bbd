// The photo filter's tints, places and per-pixel blend over the band's rows.
#include "QVStackPhotoFilter.h"

#include <algorithm>
#include <cmath>

#include "QVStackColour.h"

namespace stackphotofilter {

std::array<float, 3> Tint(int red, int green, int blue) {
  stackcolour::Vec3 rgb{std::clamp(red, 0, 255) / 255.0, std::clamp(green, 0, 255) / 255.0,
                        std::clamp(blue, 0, 255) / 255.0};
  for (double& v : rgb) v = v <= 0.04045 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
  const stackcolour::Vec3 pro = stackcolour::Apply(stackcolour::kSRGBToProPhoto, rgb);
  const double y = stackcolour::kLumaR * pro[0] + stackcolour::kLumaG * pro[1] + stackcolour::kLumaB * pro[2];
  // Written as a negated comparison so that a NaN luminance also takes this exit; black would
  // otherwise divide by zero.
  if (!(y > 1e-6)) return {1, 1, 1};
  return {float(pro[0] / y), float(pro[1] / y), float(pro[2] / y)};
}

float Place(const QVStackPhotoFilterPlan& plan, double u, double v, double aspect) {
  if (plan.type == QVStackPhotoFilterPlan::kSolid) return 1.0f;
  if (plan.type == QVStackPhotoFilterPlan::kCenter) {
    // The distance from the centre as a share of the half diagonal.
    const double dx = (u - 0.5) * aspect, dy = v - 0.5;
    // Both lengths are in units of the frame's height, so a corner gives exactly 1: at aspect 1.5,
    // sqrt(0.75² + 0.5²) = 0.901 over 0.5 * sqrt(3.25) = 0.901.
    const double r = std::sqrt(dx * dx + dy * dy) / (0.5 * std::sqrt(aspect * aspect + 1.0));
    // The floor keeps the division finite at transition 0, leaving a nearly hard edge.
    const double soft = std::max(double(plan.transition), 1e-3);
    const double inside = std::clamp((double(plan.size) - r) / soft + 0.5, 0.0, 1.0);
    return float(plan.centre ? inside : 1.0 - inside);
  }
  // The line for covered below gives only 0.976 at distance -1, so the whole frame needs its own
  // case.
  if (plan.distance <= -1.0f) return 1.0f;
  constexpr double kPi = 3.14159265358979323846;
  const double a = double(plan.rotation) * kPi / 180.0, dx = std::cos(a), dy = std::sin(a);
  // Dividing by the projection of the furthest corner makes the share run 0 to 1 at any rotation.
  // At -90 the top edge (v = 0) gives 1.
  const double along = ((u - 0.5) * dx + (v - 0.5) * dy) / (std::abs(dx) * 0.5 + std::abs(dy) * 0.5) * 0.5 + 0.5;
  const double covered = std::min(1.0, 0.5 - double(plan.distance) * (0.5 - 1.0 / 3.0) / 0.35);
  const double soft = std::max(2.0 * double(plan.transition), 1e-3);
  // The edge itself gets 0.5. At distance 0 and transition 0.05, the ramp runs from a share of
  // 0.45 to 0.55.
  return float(std::clamp((along - (1.0 - covered)) / soft + 0.5, 0.0, 1.0));
}

void Apply(const QVStackPhotoFilterPlan& plan, float place, float* px) {
  // Taken before the tint, so the mode judges the pixel as received.
  const float y = stackcolour::kLumaR * px[0] + stackcolour::kLumaG * px[1] + stackcolour::kLumaB * px[2];
  float scale = 1.0f;
  switch (plan.mode) {
    case 1: scale = 0.5f; break;
    // The clamp also keeps pow from a negative base, which would give NaN.
    case 2: scale = 1.0f - std::pow(std::clamp(y, 0.0f, 1.0f), 1.0f / 2.2f); break;
    case 3: scale = std::pow(std::clamp(y, 0.0f, 1.0f), 1.0f / 2.2f); break;
    default: break;
  }
  const float w1 = plan.amount1 * place * scale;
  const float w2 = plan.type == QVStackPhotoFilterPlan::kBiColor ? plan.amount2 * (1.0f - place) * scale : 0.0f;
  for (int c = 0; c < 3; ++c)
    px[c] *= (1.0f + w1 * (plan.tint1[c] - 1.0f)) * (1.0f + w2 * (plan.tint2[c] - 1.0f));
  if (plan.saturation != 0) {
    // Bi-Color covers both sides, so its saturation ignores the place.
    const float p = plan.type == QVStackPhotoFilterPlan::kBiColor ? 1.0f : place;
    const float k = std::max(0.0f, 1.0f + plan.saturation * p);
    // Measured again because the tint has changed the pixel.
    const float l = stackcolour::kLumaR * px[0] + stackcolour::kLumaG * px[1] + stackcolour::kLumaB * px[2];
    for (int c = 0; c < 3; ++c) px[c] = l + (px[c] - l) * k;
  }
}

void ApplyRows(const QVStackPhotoFilterPlan& plan, int32_t x0, int32_t y0, int32_t outWidth, int32_t outHeight,
               int32_t width, int32_t first, int32_t last, float* rows) {
  const double w = std::max(1, outWidth), h = std::max(1, outHeight);
  const bool even = plan.type == QVStackPhotoFilterPlan::kSolid;
  for (int32_t y = first; y < last; ++y) {
    float* row = rows + size_t(y - first) * size_t(width) * 3;
    // Counted on the whole output at pixel centres, so the filter doesn't shift between bands or
    // regions: y0 200, y 50 of 1000 rows gives 0.2505.
    const double v = (double(y0 + y) + 0.5) / h;
    for (int32_t x = 0; x < width; ++x) {
      const float place = even ? 1.0f : Place(plan, (double(x0 + x) + 0.5) / w, v, w / h);
      Apply(plan, place, row + size_t(x) * 3);
    }
  }
}

}  // namespace stackphotofilter
