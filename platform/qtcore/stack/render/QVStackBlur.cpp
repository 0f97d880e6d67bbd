// The blur stage: the five kinds of blur.
#include "QVStackBlur.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace {
// Blurs a band of rows in place, with ApplyBlur choosing the method by the plan's kind. Gaussian
// and box go through integer planes, one channel at a time, while surface runs its row pass into a
// copy and its column pass back. Motion and radial gather bilinear samples from an untouched copy,
// with positions in image coordinates. The caller first asks halo() how many extra rows to supply
// on each side, so a change to a method's vertical reach must be matched there.
constexpr float kFixed = 65536.0f;
// 64 times 65536 is 2^22, which fits an int32_t and stays below the 2^23 up to which RoundHalfAway
// is exact inline.
constexpr float kFixedMax = 64.0f;
constexpr double kBlurPi = 3.14159265358979323846;
constexpr int32_t kMaxTaps = 64;

// Never fewer than 2, because the callers divide by taps - 1. A share of 0.5 gives 2 + 31 = 33.
int32_t Taps(float share) { return 2 + int32_t(std::lround(double(std::clamp(share, 0.0f, 1.0f)) * (kMaxTaps - 2))); }

// Box passes along the rows and down the columns of a width x n block, `from` into `blur`.
void BoxPasses(const int32_t* from, int32_t* blur, int32_t* tmp, int32_t width, int32_t n, int32_t radius, int passes,
               int64_t* sums) {
  const stackboxblur::BoxDivider divide(radius);
  for (int pass = 0; pass < passes; ++pass) {
    for (int32_t y = 0; y < n; ++y)
      stackboxblur::BoxRow(from + size_t(y) * size_t(width), tmp + size_t(y) * size_t(width), width, radius, divide);
    stackboxblur::BoxColumns(tmp, blur, width, n, radius, divide, sums);
    // Later passes read the previous result. That works in place because the row step has moved
    // everything into tmp before the column step overwrites blur.
    from = blur;
  }
}

void ApplyBox(const QVStackBlurPlan& plan, int32_t width, int32_t n, float* rows, stackboxblur::Scratch& scratch) {
  const size_t count = size_t(width) * size_t(n);
  const stackboxblur::Planes planes = stackboxblur::Take(scratch, count, width);
  const bool gaussian = plan.kind == QVStackBlurPlan::kGaussian;
  // Must agree with halo(): radius 10 gives 3 here and 9 rows there, and radius 1, which rounds to
  // 0, is raised to 1.
  const int32_t radius = gaussian ? std::max(1, int32_t(std::lround(plan.radius / 3.0))) : plan.radius;
  for (int c = 0; c < 3; ++c) {
    // The clamp comes before the scaling to keep the integer in range; negative values become 0
    // and those above 64 are cut.
    for (size_t i = 0; i < count; ++i)
      planes.level[i] = stackboxblur::RoundHalfAway(std::clamp(rows[3 * i + size_t(c)], 0.0f, kFixedMax) * kFixed);
    BoxPasses(planes.level, planes.blur, planes.tmp, width, n, radius, gaussian ? 3 : 1, planes.sums);
    for (size_t i = 0; i < count; ++i) rows[3 * i + size_t(c)] = float(planes.blur[i]) / kFixed;
  }
}

// A bilinear sample of the band's copy (rows [first, first + n) of the image) at (x, y) of the
// image, edges repeated. The point is held to the band before it is made the band's own, so the
// same point gives the same sample in every band that holds its rows.
inline void Sample(const float* src, int32_t width, int32_t first, int32_t n, double x, double y, float weight,
                   float* sum) {
  x = std::clamp(x, 0.0, double(width - 1));
  y = std::clamp(y, double(first), double(first + n - 1)) - double(first);
  // Truncation equals floor here because both coordinates are already clamped to zero or more.
  const int32_t x0 = int32_t(x), y0 = int32_t(y);
  // On the last column or row both neighbours are the same pixel, so nothing is read past the
  // band.
  const int32_t x1 = std::min(x0 + 1, width - 1), y1 = std::min(y0 + 1, n - 1);
  const float fx = float(x - x0), fy = float(y - y0);
  const float* a = src + (size_t(y0) * size_t(width) + size_t(x0)) * 3;
  const float* b = src + (size_t(y0) * size_t(width) + size_t(x1)) * 3;
  const float* d = src + (size_t(y1) * size_t(width) + size_t(x0)) * 3;
  const float* e = src + (size_t(y1) * size_t(width) + size_t(x1)) * 3;
  for (int c = 0; c < 3; ++c) {
    const float top = a[c] + fx * (b[c] - a[c]);
    const float bottom = d[c] + fx * (e[c] - d[c]);
    // Adds to the sum, so the caller starts it at zero and passes weights that total 1.
    sum[c] += weight * (top + fy * (bottom - top));
  }
}

void ApplyMotion(const QVStackBlurPlan& plan, int32_t width, int32_t first, int32_t n, float* rows, const float* src) {
  // An active plan has a radius of at least 1, so there are at least 2 taps and the offsets'
  // divisor is not zero.
  const int32_t taps = std::min(plan.radius + 1, Taps(plan.smoothing));
  const double theta = double(plan.angle) * kBlurPi / 180.0;
  // The sine is negated because rows count downwards while the angle turns counter-clockwise.
  const double dx = std::cos(theta), dy = -std::sin(theta);
  std::vector<double> offsets(static_cast<size_t>(taps));
  // Distance 4 with 5 taps gives -2, -1, 0, 1, 2. The largest offset is half the distance, the
  // figure halo() relies on.
  for (int32_t k = 0; k < taps; ++k) offsets[size_t(k)] = plan.radius * (double(k) / double(taps - 1) - 0.5);
  const float weight = 1.0f / float(taps);
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < width; ++x) {
      float sum[3] = {0, 0, 0};
      for (double t : offsets) Sample(src, width, first, n, x + t * dx, double(first + y) + t * dy, weight, sum);
      std::copy(sum, sum + 3, rows + (size_t(y) * size_t(width) + size_t(x)) * 3);
    }
}

void ApplyRadial(const QVStackBlurPlan& plan, int32_t width, int32_t first, int32_t n, float* rows, const float* src) {
  const int32_t taps = Taps(plan.quality);
  const double zoom = std::clamp(double(plan.zoom), 0.0, 0.5);
  const double cx = plan.centerX, cy = plan.centerY;
  std::vector<double> pulls(static_cast<size_t>(taps));
  std::vector<float> weights(static_cast<size_t>(taps));
  float total = 0;
  for (int32_t k = 0; k < taps; ++k) {
    const double share = double(k) / double(taps - 1);
    // The first tap is the pixel itself and the last lies the zoom's share of the way to the
    // centre: zoom 0.5 with 3 taps gives 1, 0.75, 0.5.
    pulls[size_t(k)] = 1.0 - zoom * share;
    weights[size_t(k)] = 1.0f - 0.9f * std::clamp(plan.smoothing, 0.0f, 1.0f) * float(share);
    total += weights[size_t(k)];
  }
  // Keeps flat areas at their value. The total is above zero, as even the last tap at full
  // smoothing weighs 0.1.
  for (float& w : weights) w /= total;
  for (int32_t y = 0; y < n; ++y)
    for (int32_t x = 0; x < width; ++x) {
      float sum[3] = {0, 0, 0};
      const double px = x - cx, py = double(first + y) - cy;
      for (int32_t k = 0; k < taps; ++k)
        Sample(src, width, first, n, cx + px * pulls[size_t(k)], cy + py * pulls[size_t(k)], weights[size_t(k)], sum);
      std::copy(sum, sum + 3, rows + (size_t(y) * size_t(width) + size_t(x)) * 3);
    }
}

// One edge-keeping pass over n lines of `length` pixels, `step` floats apart along a line and
// `stride` between lines: from `in` (and its luminance) into `out`.
void SurfacePass(const float* in, const float* luma, float* out, int32_t lines, int32_t length, size_t step,
                 size_t stride, size_t lumaStep, size_t lumaStride, int32_t radius, const float* table,
                 float tableScale) {
  // Step and stride let one loop serve both directions: rows use 3 and a row's length, columns the
  // reverse. The output must not be the input, since neighbours are still read after a pixel is
  // written.
  for (int32_t l = 0; l < lines; ++l)
    for (int32_t i = 0; i < length; ++i) {
      const float y0 = luma[size_t(l) * lumaStride + size_t(i) * lumaStep];
      float sum[3] = {0, 0, 0}, weights = 0;
      for (int32_t k = -radius; k <= radius; ++k) {
        const int32_t j = std::clamp(i + k, 0, length - 1);
        const float d = luma[size_t(l) * lumaStride + size_t(j) * lumaStep] - y0;
        const float w = table[std::min(1023, int32_t(d * d * tableScale))];
        const float* p = in + size_t(l) * stride + size_t(j) * step;
        for (int c = 0; c < 3; ++c) sum[c] += w * p[c];
        weights += w;
      }
      float* o = out + size_t(l) * stride + size_t(i) * step;
      // The pixel itself has d = 0 and table weight 1, so the divisor is at least 1 even when
      // every neighbour is rejected.
      for (int c = 0; c < 3; ++c) o[c] = sum[c] / weights;
    }
}

void Luminance(const float* rgb, size_t count, float* luma) {
  for (size_t i = 0; i < count; ++i)
    luma[i] = 0.2126f * rgb[3 * i] + 0.7152f * rgb[3 * i + 1] + 0.0722f * rgb[3 * i + 2];
}

void ApplySurface(const QVStackBlurPlan& plan, int32_t width, int32_t n, float* rows, float* copy, float* luma) {
  // exp(-u) over u = d^2 / (2 t^2) in 1024 steps up to u = 8 (beyond it, 0).
  static const std::vector<float> kTable = [] {
    std::vector<float> table(1024);
    for (size_t i = 0; i < table.size(); ++i) table[i] = i + 1 == table.size() ? 0.0f : std::exp(-float(i) / 128.0f);
    return table;
  }();
  const float t = 0.005f + 0.25f * std::clamp(plan.threshold, 0.0f, 1.0f);
  // Turns d squared into a table index, 128 entries per unit of u. With t = 0.1 the scale is 6400,
  // so a difference of 0.1 lands near entry 64, a weight of about 0.61.
  const float tableScale = 128.0f / (2.0f * t * t);
  const size_t count = size_t(width) * size_t(n), w3 = size_t(width) * 3;
  // Along the rows, from the band into the copy; then down the columns, back into the band.
  Luminance(rows, count, luma);
  SurfacePass(rows, luma, copy, n, width, 3, w3, 1, size_t(width), plan.radius, kTable.data(), tableScale);
  // The row pass changed the colours, so the column pass needs the luminance of the copy.
  Luminance(copy, count, luma);
  SurfacePass(copy, luma, rows, width, n, w3, 3, size_t(width), 1, plan.radius, kTable.data(), tableScale);
}
}  // namespace

int32_t QVStackBlurPlan::halo() const {
  if (!active()) return 0;
  switch (kind) {
    case kGaussian:
      // Three column passes reach one box radius each, so their reaches add up.
      return 3 * std::max(1, int32_t(std::lround(radius / 3.0)));
    case kMotion:
      // Only the streak's vertical part needs rows, plus one for the bilinear neighbour: distance
      // 40 at 30 degrees gives 10 + 1.
      return int32_t(std::ceil(0.5 * radius * std::fabs(std::sin(double(angle) * kBlurPi / 180.0)))) + 1;
    case kRadial: {
      // The row farthest from the centre is pulled the most: 1000 rows centred at 500 with zoom
      // 0.25 need 125 + 2.
      const double reach = std::max(std::fabs(centerY), std::fabs(double(rows) - centerY));
      return int32_t(std::min(double(rows), std::ceil(std::clamp(double(zoom), 0.0, 0.5) * reach))) + 2;
    }
    default:
      return radius;
  }
}

namespace stackblur {

void ApplyBlur(const QVStackBlurPlan& plan, int32_t width, int32_t first, int32_t last, float* rows, Scratch* scratch) {
  if (!plan.active() || width <= 0 || last <= first) return;
  const int32_t n = last - first;
  const size_t floats = size_t(width) * size_t(n) * 3;
  Scratch own;
  // A caller's scratch carries its buffers from band to band; without one, they last for this call
  // only.
  Scratch& s = scratch ? *scratch : own;
  switch (plan.kind) {
    case QVStackBlurPlan::kGaussian:
    case QVStackBlurPlan::kBox:
      ApplyBox(plan, width, n, rows, s.box);
      return;
    case QVStackBlurPlan::kSurface:
      ApplySurface(plan, width, n, rows, s.copy.get(floats), s.luma.get(floats / 3));
      return;
    default:
      break;
  }
  // Both sampling blurs read rows above and below the one being written, so they need the band as
  // it was.
  float* copy = s.copy.get(floats);
  std::copy(rows, rows + floats, copy);
  if (plan.kind == QVStackBlurPlan::kMotion)
    ApplyMotion(plan, width, first, n, rows, copy);
  else if (plan.kind == QVStackBlurPlan::kRadial)
    ApplyRadial(plan, width, first, n, rows, copy);
}

}  // namespace stackblur
