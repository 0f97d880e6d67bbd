// Colour-fringe removal over a band: edge contrast from the log luminance around each pixel,
// the purple or green hue weight, the chroma pulled toward the pixel's own luminance.
#include "QVStackDefringe.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace {
constexpr float kY[3] = {0.2880402f, 0.7118741f, 0.0000857f};  // ProPhoto's luminance weights

float Smoothstep(float a, float b, float x) {
  const float t = std::clamp((x - a) / (b - a), 0.0f, 1.0f);
  return t * t * (3.0f - 2.0f * t);
}

void Mul(const std::array<float, 9>& m, const float* in, float* out) {
  const float r = in[0], g = in[1], b = in[2];
  out[0] = m[0] * r + m[1] * g + m[2] * b;
  out[1] = m[3] * r + m[4] * g + m[5] * b;
  out[2] = m[6] * r + m[7] * g + m[8] * b;
}
}  // namespace

namespace stackdefringe {

void Apply(const QVStackDefringePlan& plan, int32_t width, int32_t height, int32_t first, int32_t last, float* rows) {
  if (!plan.active() || width <= 0 || last <= first) return;
  const int32_t n = last - first;
  const size_t pixels = size_t(width) * size_t(n);
  // The colours as judged and their log luminance.
  std::vector<float> judged(pixels * 3), logY(pixels);
  for (size_t i = 0; i < pixels; ++i) {
    float* c = judged.data() + i * 3;
    Mul(plan.matrix, rows + i * 3, c);
    const float y = kY[0] * c[0] + kY[1] * c[1] + kY[2] * c[2];
    logY[i] = std::log2(std::max(y, 1e-5f));
  }
  // The range of log luminance over the window: the row's running minimum and maximum over
  // columns, then over the rows of the window (rows beyond the band or the image are left out).
  const int32_t r = plan.radius;
  std::vector<float> lo(pixels), hi(pixels);
  for (int32_t y = 0; y < n; ++y) {
    const float* line = logY.data() + size_t(y) * size_t(width);
    for (int32_t x = 0; x < width; ++x) {
      float a = line[x], b = line[x];
      for (int32_t k = std::max(0, x - r); k <= std::min(width - 1, x + r); ++k) a = std::min(a, line[k]), b = std::max(b, line[k]);
      lo[size_t(y) * size_t(width) + size_t(x)] = a;
      hi[size_t(y) * size_t(width) + size_t(x)] = b;
    }
  }
  for (int32_t y = 0; y < n; ++y) {
    const int32_t top = std::max({0, y - r, -first}), bottom = std::min({n - 1, y + r, height - 1 - first});
    for (int32_t x = 0; x < width; ++x) {
      const size_t i = size_t(y) * size_t(width) + size_t(x);
      float a = lo[i], b = hi[i];
      for (int32_t j = top; j <= bottom; ++j) {
        a = std::min(a, lo[size_t(j) * size_t(width) + size_t(x)]);
        b = std::max(b, hi[size_t(j) * size_t(width) + size_t(x)]);
      }
      const float edge = Smoothstep(1.0f, 3.0f, b - a);
      if (edge <= 0) continue;
      const float* c = judged.data() + i * 3;
      const float top3 = std::max({c[0], c[1], c[2]});
      if (!(top3 > 0)) continue;
      const float purple = (std::min(c[0], c[2]) - c[1]) / top3, green = (c[1] - std::max(c[0], c[2])) / top3;
      const float hue = Smoothstep(0.05f, 0.3f, std::max(purple, green));
      const float keep = 1.0f - plan.strength * edge * hue;
      if (keep >= 1.0f) continue;
      const float lum = kY[0] * c[0] + kY[1] * c[1] + kY[2] * c[2];
      const float moved[3] = {lum + (c[0] - lum) * keep, lum + (c[1] - lum) * keep, lum + (c[2] - lum) * keep};
      Mul(plan.inverse, moved, rows + i * 3);
    }
  }
}

}  // namespace stackdefringe
