// The dust view of an on-screen preview.
#include "QVStackDust.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace stackdust {

namespace {
// How far a pixel's lightness from its neighbourhood's mean moves the grey: a spot a few
// percent darker than the sky about it shows near black.
constexpr float kGain = 20.0f;
}  // namespace

void ApplyRows(int32_t width, int32_t y0, int32_t y1, float* rows, size_t rowFloats) {
  if (width <= 0 || y1 <= y0 || !rows) return;
  const int32_t radius = std::max(8, width / 20);
  std::vector<double> sums(size_t(width) + 1);
  std::vector<float> light(static_cast<size_t>(width));
  for (int32_t y = y0; y < y1; ++y) {
    float* row = rows + size_t(y - y0) * rowFloats;
    sums[0] = 0.0;
    for (int32_t x = 0; x < width; ++x) {
      const float* px = row + 3 * size_t(x);
      // ProPhoto's luminance, then its square root: an even step for dark and light spots alike.
      const float luma = 0.2880402f * px[0] + 0.7118741f * px[1] + 0.0000857f * px[2];
      light[size_t(x)] = std::sqrt(std::clamp(std::isfinite(luma) ? luma : 0.0f, 0.0f, 1.0f));
      sums[size_t(x) + 1] = sums[size_t(x)] + double(light[size_t(x)]);
    }
    for (int32_t x = 0; x < width; ++x) {
      // A run as wide on both sides (narrower near the edges), so that an even gradient is its own
      // mean there too and shows mid-grey.
      const int32_t r = std::min({radius, x, width - 1 - x});
      const int32_t a = x - r, b = x + r + 1;
      const float mean = float((sums[size_t(b)] - sums[size_t(a)]) / double(b - a));
      const float grey = std::clamp(0.5f + kGain * (light[size_t(x)] - mean), 0.0f, 1.0f);
      // In linear light, so that the screen shows the grey level itself.
      const float linear = std::pow(grey, 2.2f);
      float* px = row + 3 * size_t(x);
      px[0] = px[1] = px[2] = linear;
    }
  }
}

}  // namespace stackdust
