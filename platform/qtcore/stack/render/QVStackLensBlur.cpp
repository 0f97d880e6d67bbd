// The lens blur stage.
#include "QVStackLensBlur.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "QVStackColour.h"

namespace stacklensblur {

namespace {
constexpr double kPi = 3.14159265358979323846;
constexpr int kPlanes = 4;  // w r, w g, w b, w

// A noise in -1..1 of a place.
float Noise(int32_t x, int32_t y) {
  // Unsigned arithmetic wraps, so negative places hash well too, and the same place gives the same
  // noise in whichever band it falls.
  uint32_t h = uint32_t(x) * 0x9e3779b1u ^ (uint32_t(y) + 0x7f4a7c15u) * 0x85ebca77u;
  h ^= h >> 15;
  h *= 0x2c1b3c6du;
  h ^= h >> 12;
  h *= 0x297a2d39u;
  h ^= h >> 15;
  return float(double(h) / 4294967295.0 * 2.0 - 1.0);
}

// Each row's running sums of the weighted planes, the row padded by R repeated edge pixels on each
// side: sums[(y (W + 2R + 1) + i) * 4 + k] is the sum of the first i padded pixels' plane k.
void RowSums(const std::vector<float>& weighted, int32_t width, int32_t n, int32_t radius, std::vector<double>& sums) {
  // The extra entry is the empty sum at index 0, left at zero by the assign; it lets a span start
  // at the first padded pixel.
  const size_t stride = size_t(width) + 2 * size_t(radius) + 1;
  sums.assign(size_t(n) * stride * kPlanes, 0.0);
  for (int32_t y = 0; y < n; ++y) {
    double* s = sums.data() + size_t(y) * stride * kPlanes;
    const float* row = weighted.data() + size_t(y) * size_t(width) * kPlanes;
    for (size_t i = 1; i < stride; ++i) {
      // With width 5 and radius 2, i runs 1..9 and reads pixels 0, 0, 0, 1, 2, 3, 4, 4, 4.
      const int32_t x = std::clamp(int32_t(i) - 1 - radius, 0, width - 1);
      for (int k = 0; k < kPlanes; ++k) s[i * kPlanes + k] = s[(i - 1) * kPlanes + k] + row[size_t(x) * kPlanes + k];
    }
  }
}

// The kernel's sums at (x, y): every aperture row's span read from its row's running sums.
void Gather(const std::vector<double>& sums, const std::vector<int32_t>& spans, int32_t width, int32_t n,
            int32_t radius, int32_t x, int32_t y, double* out) {
  const size_t stride = size_t(width) + 2 * size_t(radius) + 1;
  // The aperture's own radius comes from the span count, since `radius` here is the padding of the
  // sums. That lets the smaller inner aperture read sums padded for the outer one.
  const int32_t reach = int32_t(spans.size() / 2 - 1) / 2;
  for (int32_t dy = -reach; dy <= reach; ++dy) {
    const int32_t a = spans[size_t(2 * (dy + reach))], b = spans[size_t(2 * (dy + reach) + 1)];
    if (a > b) continue;
    const double* s = sums.data() + size_t(std::clamp(y + dy, 0, n - 1)) * stride * kPlanes;
    // Pixel x + a sits at padded index x + a + radius, so lo sums all before it and hi all up to
    // and including x + b. Spans must stay within the padding: at x = width - 1 and b = radius, hi
    // is the row's last entry.
    const size_t hi = size_t(x + b + radius + 1), lo = size_t(x + a + radius);
    // Adds to out, so the caller must zero it first.
    for (int k = 0; k < kPlanes; ++k) out[k] += s[hi * kPlanes + k] - s[lo * kPlanes + k];
  }
}
}  // namespace

void ApertureRows(int32_t radius, int32_t sides, float curvature, int32_t* spans) {
  const int32_t n = std::clamp(sides, 3, 11);
  const double m = (std::clamp(double(curvature), -1.0, 1.0) + 1.0) / 2.0;
  const double sector = 2.0 * kPi / n;
  for (int32_t dy = -radius; dy <= radius; ++dy) {
    // left > right marks a row without points, which Gather skips.
    int32_t left = 1, right = 0;
    for (int32_t dx = -radius; dx <= radius; ++dx) {
      const double r = std::sqrt(double(dx) * dx + double(dy) * dy) / std::max(radius, 1);
      double t = std::atan2(double(dy), double(dx)) + kPi / 2.0;
      t = std::fmod(t, sector);
      if (t < 0) t += sector;
      // t lies in [0, sector) and n is at least 3, so the divisor stays at or above cos(pi / 3) =
      // 0.5, up to rounding. For 4 blades the bound runs from 0.707 at a blade's middle to 1 at a
      // corner.
      const double polygon = std::cos(kPi / n) / std::cos(t - kPi / n);
      // The small tolerance keeps points lying exactly on the rim from dropping out by rounding.
      if (r > (1.0 - m) * polygon + m + 1e-9) continue;
      if (left > right) left = dx;
      right = dx;
    }
    spans[2 * (dy + radius)] = left;
    spans[2 * (dy + radius) + 1] = right;
  }
}

void Apply(const QVStackLensBlurPlan& plan, int32_t width, int32_t first, int32_t last, float* rows) {
  if (!plan.active() || width <= 0 || last <= first) return;
  const int32_t n = last - first;
  const size_t count = size_t(width) * size_t(n);
  if (plan.radius > 0) {
    const int32_t radius = plan.radius;
    const float f = std::clamp(plan.blooming, 0.0f, 10.0f);
    std::vector<float> weighted(count * kPlanes);
    for (size_t i = 0; i < count; ++i) {
      const float* p = rows + 3 * i;
      const float y = stackcolour::kLumaR * p[0] + stackcolour::kLumaG * p[1] + stackcolour::kLumaB * p[2];
      const float h = std::clamp((y - 0.5f) / 0.5f, 0.0f, 1.0f);
      // At blooming 1 a luminance of 0.75 gives h = 0.5 and a weight of 8.5; at 0.5 or below the
      // weight is 1.
      const float w = 1.0f + 30.0f * f * h * h;
      for (int k = 0; k < 3; ++k) weighted[i * kPlanes + size_t(k)] = w * p[k];
      weighted[i * kPlanes + 3] = w;
    }
    std::vector<double> sums;
    RowSums(weighted, width, n, radius, sums);
    std::vector<int32_t> outer(size_t(2 * (2 * radius + 1)));
    ApertureRows(radius, plan.sides, plan.curvature, outer.data());
    const float q = std::clamp(plan.quality, -1.0f, 1.0f);
    const double c = q > 0 ? -0.8 * q : -double(q);
    const int32_t innerRadius = int32_t(std::lround(0.6 * radius));
    std::vector<int32_t> inner(size_t(2 * (2 * innerRadius + 1)));
    if (c != 0) ApertureRows(innerRadius, plan.sides, plan.curvature, inner.data());
    for (int32_t y = 0; y < n; ++y)
      for (int32_t x = 0; x < width; ++x) {
        double whole[kPlanes] = {0, 0, 0, 0};
        Gather(sums, outer, width, n, radius, x, y, whole);
        if (c != 0) {
          double middle[kPlanes] = {0, 0, 0, 0};
          Gather(sums, inner, width, n, radius, x, y, middle);
          // Points in both apertures keep weight 1 and those only in the outer one get 1 + c:
          // quality 0.5 gives the rim 0.6, quality -0.5 gives it 1.5.
          for (int k = 0; k < kPlanes; ++k) whole[k] += c * (whole[k] - middle[k]);
        }
        // Writing in place is fine here, as the sums were all taken from the weighted copy
        // beforehand.
        float* p = rows + 3 * (size_t(y) * size_t(width) + size_t(x));
        if (whole[3] > 0)
          for (int k = 0; k < 3; ++k) p[k] = float(whole[k] / whole[3]);
      }
  }
  const float gain = std::exp2(std::clamp(plan.brightness, -1.0f, 1.0f));
  const float power = 1.0f + 0.5f * std::clamp(plan.contrast, -1.0f, 1.0f);
  const float grain = 0.08f * std::clamp(plan.grain, 0.0f, 1.0f);
  if (gain == 1.0f && power == 1.0f && grain == 0.0f) return;
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < width; ++x) {
      float* p = rows + 3 * (size_t(y) * size_t(width) + size_t(x));
      const float noise = grain > 0.0f ? grain * Noise(plan.x0 + x, plan.y0 + first + y) : 0.0f;
      for (int k = 0; k < 3; ++k) {
        // 0.18 is the contrast's fixed point: at gain 1 it maps to itself, while 0.72 at contrast
        // 1 becomes 0.18 * 4^1.5 = 1.44. The test keeps negative values out of pow, which would
        // give NaN for a fractional power.
        float v = p[k] > 0.0f ? 0.18f * std::pow(gain * p[k] / 0.18f, power) : 0.0f;
        v += noise * std::sqrt(std::max(v, 0.0f));
        p[k] = v;
      }
    }
}

}  // namespace stacklensblur
