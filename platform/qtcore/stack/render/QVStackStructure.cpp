// The structure stage.
#include "QVStackStructure.h"

#include <algorithm>
#include <cmath>

#include "QVStackColour.h"

namespace stackstructure {

namespace {
// Log luminance in fixed point (1/65536 of a stop): box sums are exact integers, so a running
// sum gives the same result wherever a line starts.
constexpr float kFixed = 65536.0f;
}  // namespace

void ApplyStructure(const QVStackStructurePlan& plan, int32_t width, int32_t height, int32_t first, int32_t last,
                    float* rows, Scratch* scratch) {
  if (!plan.active() || width <= 0 || last <= first) return;
  (void)height;
  const int32_t n = last - first;
  const size_t count = size_t(width) * size_t(n);
  Scratch own;
  const stackboxblur::Planes planes = stackboxblur::Take(scratch ? *scratch : own, count, width);
  int32_t* const level = planes.level;
  int32_t* const blur = planes.blur;
  for (size_t i = 0; i < count; ++i) {
    const float* v = rows + 3 * i;
    const float y = stackcolour::kLumaR * v[0] + stackcolour::kLumaG * v[1] + stackcolour::kLumaB * v[2];
    level[i] = stackboxblur::RoundHalfAway(std::log2(std::clamp(y, 1e-4f, 1e4f)) * kFixed);
  }
  // Along the rows, then down the columns, twice. The band's rows stand in for the image's: the
  // caller hands a halo of 2 radius rows, and at the image's edges the band's edge is the image's.
  stackboxblur::BlurTwice(level, blur, planes.tmp, width, n, plan.radius, planes.sums);
  const float a = 0.75f * plan.amount / kFixed, c = plan.compress / kFixed;
  const int32_t pivot = stackboxblur::RoundHalfAway(std::log2(0.18f) * kFixed);
  for (size_t i = 0; i < count; ++i) {
    const float gain = std::exp2(std::clamp(a * float(level[i] - blur[i]), -2.0f, 2.0f) +
                                 std::clamp(c * float(pivot - blur[i]), -1.0f, 1.0f));
    float* v = rows + 3 * i;
    v[0] *= gain;
    v[1] *= gain;
    v[2] *= gain;
  }
}

}  // namespace stackstructure
