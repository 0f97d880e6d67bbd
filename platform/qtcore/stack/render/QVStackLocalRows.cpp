// The painted mask pixels of the local adjustments over rows of a band.
#include "QVStackLocalRows.h"

#include <algorithm>
#include <cmath>
#include <mutex>
#include <vector>

namespace stacklocal {

namespace {
// One box pass of radius r along n values a stride apart, edges held, in place through scratch.
void LocalBoxPass(float* values, int32_t n, size_t stride, int32_t r, std::vector<float>& scratch) {
  // The line is copied first because the window still needs values that the pass has already
  // overwritten.
  scratch.resize(size_t(n));
  for (int32_t i = 0; i < n; ++i) scratch[size_t(i)] = values[size_t(i) * stride];
  double sum = 0;
  // The first window is centred on value 0, with places before the start reading the edge: for r =
  // 2 it sums values 0, 0, 0, 1, 2.
  for (int32_t k = -r; k <= r; ++k) sum += scratch[size_t(std::clamp(k, 0, n - 1))];
  const double scale = 1.0 / double(2 * r + 1);
  for (int32_t i = 0; i < n; ++i) {
    values[size_t(i) * stride] = float(sum * scale);
    // Sliding adds the value entering and drops the one leaving, so the cost does not grow with
    // the radius.
    sum += scratch[size_t(std::min(i + r + 1, n - 1))] - scratch[size_t(std::max(i - r, 0))];
  }
}

// Holds one answer. The source is held weakly, so the cache does not keep it alive, and a new mask
// at a freed one's address cannot match.
struct LocalFeatherCache {
  std::mutex lock;
  std::weak_ptr<const QVStackMaskPixels> source;
  double sigma = 0;
  std::shared_ptr<const QVStackMaskPixels> made;
};
}  // namespace

std::shared_ptr<const QVStackMaskPixels> Feathered(const std::shared_ptr<const QVStackMaskPixels>& pixels,
                                                   double sigma) {
  // Written as a negated comparison so that a NaN sigma also returns the pixels unblurred.
  if (!pixels || !pixels->valid() || !(sigma >= 0.1)) return pixels;
  static LocalFeatherCache cache;
  {
    // The lock covers the lookup but not the blur. Two threads may therefore blur the same mask,
    // and the later one's answer is kept.
    std::lock_guard<std::mutex> guard(cache.lock);
    if (cache.made && cache.sigma == sigma && cache.source.lock() == pixels) return cache.made;
  }
  const int32_t w = pixels->width, h = pixels->height;
  // Three boxes of radius r have the variance r (r + 1).
  const int32_t r = std::max(1, int32_t(std::lround((std::sqrt(1.0 + 4.0 * sigma * sigma) - 1.0) / 2.0)));
  // Floats carry the values through the six passes, so rounding to bytes happens once, at the end.
  std::vector<float> plane(pixels->grey.begin(), pixels->grey.end());
  std::vector<float> scratch;
  for (int pass = 0; pass < 3; ++pass) {
    for (int32_t y = 0; y < h; ++y) LocalBoxPass(plane.data() + size_t(y) * size_t(w), w, 1, r, scratch);
    for (int32_t x = 0; x < w; ++x) LocalBoxPass(plane.data() + x, h, size_t(w), r, scratch);
  }
  auto made = std::make_shared<QVStackMaskPixels>();
  made->width = w;
  made->height = h;
  made->grey.resize(plane.size());
  for (size_t i = 0; i < plane.size(); ++i) made->grey[i] = uint8_t(std::clamp(std::lround(plane[i]), 0L, 255L));
  std::lock_guard<std::mutex> guard(cache.lock);
  cache.source = pixels;
  cache.sigma = sigma;
  cache.made = made;
  return made;
}

void SetPixelsFrame(QVStackLocalPlan& plan, int32_t orientation, double sensorWidth, double sensorHeight) {
  // Orientations 5 to 8 lie on their side, so width and height change places.
  const bool turned = orientation >= 5;
  plan.orientedWidth = turned ? sensorHeight : sensorWidth;
  plan.orientedHeight = turned ? sensorWidth : sensorHeight;
  double m[4], t[2];
  QVStackOrientationMap(orientation, sensorWidth, sensorHeight, m, t);
  // The map's matrix is a signed permutation: its inverse is its transpose.
  plan.fromSensor[0] = m[0], plan.fromSensor[1] = m[2];
  plan.fromSensor[3] = m[1], plan.fromSensor[4] = m[3];
  // From sensor = m * oriented + t, the inverse offset is minus the transpose times t. For a half
  // turn, m is -1 on the diagonal and t the photo's size, which gives x = width - sensor x.
  plan.fromSensor[2] = -(m[0] * t[0] + m[2] * t[1]);
  plan.fromSensor[5] = -(m[1] * t[0] + m[3] * t[1]);
}

bool PaintedRow(const QVStackLocalPlan& p, const QVStackGeometry& g, int32_t y, float* out) {
  if (!p.pixels || !p.pixels->valid() || !(p.orientedWidth > 0) || !(p.orientedHeight > 0)) return false;
  const int32_t width = g.region.width;
  for (int32_t x = 0; x < width; ++x) {
    // Set first, so that both early continues below leave the pixel unmasked.
    out[x] = 0.0f;
    double sx = 0, sy = 0;
    if (!g.sensorOf(double(g.region.x + x) + 0.5, double(g.region.y + y) + 0.5, sx, sy)) continue;
    const double ox = p.fromSensor[0] * sx + p.fromSensor[1] * sy + p.fromSensor[2];
    const double oy = p.fromSensor[3] * sx + p.fromSensor[4] * sy + p.fromSensor[5];
    // Shares of the oriented photo let the mask have its own resolution: x 1500 of 6000 reads at u
    // = 0.25.
    const double u = ox / p.orientedWidth, v = oy / p.orientedHeight;
    // Outside the photo (a filled crop's edges) the mask holds nothing.
    if (u < 0 || u > 1 || v < 0 || v > 1) continue;
    out[x] = p.pixels->at(u, v);
  }
  return true;
}

}  // namespace stacklocal
