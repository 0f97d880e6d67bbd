// The structure stage.
#include "QVStackStructure.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "QVStackColour.h"

namespace stackstructure {

namespace {
// Log luminance in fixed point (1/65536 of a stop): box sums are exact integers, so a running
// sum gives the same result wherever a line starts.
constexpr float kFixed = 65536.0f;

// One box pass along a line of n values (stride apart), edges repeated.
void BoxLine(const int32_t* in, int32_t* out, int32_t n, int32_t stride, int32_t radius) {
  const int64_t taps = 2 * int64_t(radius) + 1;
  auto at = [&](int32_t i) { return int64_t(in[size_t(std::clamp(i, 0, n - 1)) * size_t(stride)]); };
  int64_t sum = 0;
  for (int32_t k = -radius; k <= radius; ++k) sum += at(k);
  for (int32_t i = 0; i < n; ++i) {
    // Rounded to nearest, halves away from zero.
    out[size_t(i) * size_t(stride)] = int32_t(sum >= 0 ? (sum + taps / 2) / taps : -((-sum + taps / 2) / taps));
    sum += at(i + radius + 1) - at(i - radius);
  }
}
}  // namespace

void ApplyStructure(const QVStackStructurePlan& plan, int32_t width, int32_t height, int32_t first, int32_t last,
                    float* rows) {
  if (!plan.active() || width <= 0 || last <= first) return;
  (void)height;
  const int32_t n = last - first;
  const size_t count = size_t(width) * size_t(n);
  std::vector<int32_t> level(count), blur(count), tmp(count);
  for (size_t i = 0; i < count; ++i) {
    const float* v = rows + 3 * i;
    const float y = stackcolour::kLumaR * v[0] + stackcolour::kLumaG * v[1] + stackcolour::kLumaB * v[2];
    level[i] = int32_t(std::lround(std::log2(std::clamp(y, 1e-4f, 1e4f)) * kFixed));
  }
  // Along the rows, then down the columns, twice. The band's rows stand in for the image's: the
  // caller hands a halo of 2 radius rows, and at the image's edges the band's edge is the image's.
  const int32_t r = plan.radius;
  blur = level;
  for (int pass = 0; pass < 2; ++pass) {
    for (int32_t y = 0; y < n; ++y)
      BoxLine(blur.data() + size_t(y) * size_t(width), tmp.data() + size_t(y) * size_t(width), width, 1, r);
    for (int32_t x = 0; x < width; ++x) BoxLine(tmp.data() + x, blur.data() + x, n, width, r);
  }
  const float a = 0.75f * plan.amount / kFixed;
  for (size_t i = 0; i < count; ++i) {
    const float gain = std::exp2(std::clamp(a * float(level[i] - blur[i]), -2.0f, 2.0f));
    float* v = rows + 3 * i;
    v[0] *= gain;
    v[1] *= gain;
    v[2] *= gain;
  }
}

}  // namespace stackstructure
