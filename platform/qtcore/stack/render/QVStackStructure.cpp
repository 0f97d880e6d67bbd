// The structure stage.
#include "QVStackStructure.h"

#include <algorithm>
#include <cmath>

#include "QVStackColour.h"

namespace stackstructure {

namespace {
// L in the square's coarser fixed point, rounded halves away from zero.
int32_t Coarse(int32_t level) {
  constexpr int32_t half = 1 << (kSquareShift - 1);
  return level >= 0 ? (level + half) >> kSquareShift : -((-level + half) >> kSquareShift);
}
}  // namespace

void ApplyStructure(const QVStackStructurePlan& plan, int32_t width, int32_t height, int32_t first, int32_t last,
                    float* rows, Scratch* scratch) {
  if (!plan.active() || width <= 0 || last <= first) return;
  (void)height;
  const int32_t n = last - first;
  const size_t count = size_t(width) * size_t(n);
  Scratch own;
  Scratch& s = scratch ? *scratch : own;
  const stackboxblur::Planes planes = stackboxblur::Take(s, count, width);
  int32_t* const level = planes.level;
  int32_t* const mean = planes.blur;
  int32_t* const square = s.square.get(count);
  for (size_t i = 0; i < count; ++i) {
    const float* v = rows + 3 * i;
    const float y = stackcolour::kLumaR * v[0] + stackcolour::kLumaG * v[1] + stackcolour::kLumaB * v[2];
    level[i] = stackboxblur::RoundHalfAway(std::log2(std::clamp(y, 1e-4f, 1e4f)) * kFixed);
    const int32_t q = Coarse(level[i]);
    square[i] = q * q;
  }
  // Along the rows, then down the columns, twice. The band's rows stand in for the image's: the
  // caller hands a halo of 2 radius rows, and at the image's edges the band's edge is the image's.
  stackboxblur::BlurTwice(level, mean, planes.tmp, width, n, plan.radius, planes.sums);
  stackboxblur::BlurTwice(square, square, planes.tmp, width, n, plan.radius, planes.sums);
  // The base: the pixel itself by the share a of the window's variance, its mean by the rest.
  constexpr double coarse = double(1 << kSquareShift);
  const float a = 0.75f * plan.amount / kFixed, c = plan.compress / kFixed;
  const float pivot = float(stackboxblur::RoundHalfAway(std::log2(0.18f) * kFixed));
  for (size_t i = 0; i < count; ++i) {
    const double m = double(mean[i]) / coarse;
    const double variance = std::max(double(square[i]) - m * m, 0.0);
    const double share = variance / (variance + kEdgeVariance);
    const float base = float(share * double(level[i]) + (1.0 - share) * double(mean[i]));
    const float gain =
        std::exp2(std::clamp(a * (float(level[i]) - base), -2.0f, 2.0f) + std::clamp(c * (pivot - base), -1.0f, 1.0f));
    float* v = rows + 3 * i;
    v[0] *= gain;
    v[1] *= gain;
    v[2] *= gain;
  }
}

}  // namespace stackstructure
