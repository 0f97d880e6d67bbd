// A bundle's painted mask placed for a render and read along the rows of a band.
#include "QVStackPaintedMask.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <mutex>
#include <vector>

#include "QVStackPlan.h"

namespace stackpainted {

namespace {
// One box pass of radius r along n values a stride apart, edges held, in place through scratch.
void PaintedBoxPass(float* values, int32_t n, size_t stride, int32_t r, std::vector<float>& scratch) {
  scratch.resize(size_t(n));
  for (int32_t i = 0; i < n; ++i) scratch[size_t(i)] = values[size_t(i) * stride];
  double sum = 0;
  for (int32_t k = -r; k <= r; ++k) sum += scratch[size_t(std::clamp(k, 0, n - 1))];
  const double scale = 1.0 / double(2 * r + 1);
  for (int32_t i = 0; i < n; ++i) {
    values[size_t(i) * stride] = float(sum * scale);
    sum += scratch[size_t(std::min(i + r + 1, n - 1))] - scratch[size_t(std::max(i - r, 0))];
  }
}

// The last few answers: one per masked bundle of a render, most of the time.
struct PaintedFeatherCache {
  struct Entry {
    std::weak_ptr<const QVStackMaskPixels> source;
    double sigma = 0;
    std::shared_ptr<const QVStackMaskPixels> made;
  };
  std::mutex lock;
  std::array<Entry, 4> entries;
  size_t next = 0;
};
}  // namespace

std::shared_ptr<const QVStackMaskPixels> Feathered(const std::shared_ptr<const QVStackMaskPixels>& pixels,
                                                   double sigma) {
  if (!pixels || !pixels->valid() || !(sigma >= 0.1)) return pixels;
  static PaintedFeatherCache cache;
  {
    std::lock_guard<std::mutex> guard(cache.lock);
    for (const PaintedFeatherCache::Entry& e : cache.entries)
      if (e.made && e.sigma == sigma && e.source.lock() == pixels) return e.made;
  }
  const int32_t w = pixels->width, h = pixels->height;
  // Three boxes of radius r have the variance r (r + 1).
  const int32_t r = std::max(1, int32_t(std::lround((std::sqrt(1.0 + 4.0 * sigma * sigma) - 1.0) / 2.0)));
  std::vector<float> plane(pixels->grey.begin(), pixels->grey.end());
  std::vector<float> scratch;
  for (int pass = 0; pass < 3; ++pass) {
    for (int32_t y = 0; y < h; ++y) PaintedBoxPass(plane.data() + size_t(y) * size_t(w), w, 1, r, scratch);
    for (int32_t x = 0; x < w; ++x) PaintedBoxPass(plane.data() + x, h, size_t(w), r, scratch);
  }
  auto made = std::make_shared<QVStackMaskPixels>();
  made->width = w;
  made->height = h;
  made->grey.resize(plane.size());
  for (size_t i = 0; i < plane.size(); ++i) made->grey[i] = uint8_t(std::clamp(std::lround(plane[i]), 0L, 255L));
  std::lock_guard<std::mutex> guard(cache.lock);
  PaintedFeatherCache::Entry& e = cache.entries[cache.next];
  cache.next = (cache.next + 1) % cache.entries.size();
  e.source = pixels;
  e.sigma = sigma;
  e.made = made;
  return made;
}

}  // namespace stackpainted

void QVStackPaintedMask::place(const std::shared_ptr<const QVStackMaskPixels>& painted, double feather,
                               int32_t orientation, double sensorWidth, double sensorHeight) {
  pixels.reset();
  orientedWidth = orientedHeight = 0;
  if (!painted || !painted->valid() || !(sensorWidth > 0) || !(sensorHeight > 0)) return;
  orientation = std::clamp(orientation, 1, 8);
  const bool turned = orientation >= 5;
  orientedWidth = turned ? sensorHeight : sensorWidth;
  orientedHeight = turned ? sensorWidth : sensorHeight;
  // The feather is given in pixels of the photo at 100 %; the mask's pixels may be fewer.
  const double sigma = std::clamp(feather, 0.0, 1000.0) * painted->width / orientedWidth;
  pixels = stackpainted::Feathered(painted, sigma);
  double m[4], t[2];
  QVStackOrientationMap(orientation, sensorWidth, sensorHeight, m, t);
  // The map's matrix is a signed permutation: its inverse is its transpose.
  fromSensor[0] = m[0], fromSensor[1] = m[2];
  fromSensor[3] = m[1], fromSensor[4] = m[3];
  fromSensor[2] = -(m[0] * t[0] + m[2] * t[1]);
  fromSensor[5] = -(m[1] * t[0] + m[3] * t[1]);
}

bool QVStackPaintedMask::row(const QVStackGeometry& g, int32_t y, float* out) const {
  if (!active()) return false;
  const int32_t width = g.region.width;
  if (!g.projective && !g.liquify) {
    // The map is affine here: the mask's place moves by a fixed step along the row, counted from
    // the output's first column so that any part of the output reads each pixel's place alike.
    const double py = double(g.region.y + y) + 0.5, px0 = 0.5;
    const int32_t column = g.region.x;
    const double sx0 = g.a * px0 + g.b * py + g.tx, sy0 = g.c * px0 + g.d * py + g.ty;
    const double u0 = (fromSensor[0] * sx0 + fromSensor[1] * sy0 + fromSensor[2]) / orientedWidth;
    const double v0 = (fromSensor[3] * sx0 + fromSensor[4] * sy0 + fromSensor[5]) / orientedHeight;
    const double du = (fromSensor[0] * g.a + fromSensor[1] * g.c) / orientedWidth;
    const double dv = (fromSensor[3] * g.a + fromSensor[4] * g.c) / orientedHeight;
    if (dv == 0.0) {
      // Along a row of the mask (no turn but quarter turns keeping rows): its two rows blended once.
      if (v0 < 0 || v0 > 1) {
        std::fill(out, out + width, 0.0f);
        return true;
      }
      const int32_t w = pixels->width, h = pixels->height;
      const double yy = std::clamp(v0 * h - 0.5, 0.0, double(h - 1));
      const int32_t y0 = int32_t(yy), y1 = std::min(y0 + 1, h - 1);
      const float fy = float(yy - y0);
      const uint8_t* r0 = pixels->grey.data() + size_t(y0) * size_t(w);
      const uint8_t* r1 = pixels->grey.data() + size_t(y1) * size_t(w);
      for (int32_t x = 0; x < width; ++x) {
        const double u = u0 + du * (column + x);
        if (u < 0 || u > 1) {
          out[x] = 0.0f;
          continue;
        }
        const double xx = std::clamp(u * w - 0.5, 0.0, double(w - 1));
        const int32_t x0 = int32_t(xx), x1 = std::min(x0 + 1, w - 1);
        const float fx = float(xx - x0);
        const float top = float(r0[x0]) + fx * (float(r0[x1]) - float(r0[x0]));
        const float bottom = float(r1[x0]) + fx * (float(r1[x1]) - float(r1[x0]));
        out[x] = (top + fy * (bottom - top)) * (1.0f / 255.0f);
      }
      return true;
    }
    for (int32_t x = 0; x < width; ++x) {
      const double u = u0 + du * (column + x), v = v0 + dv * (column + x);
      out[x] = u < 0 || u > 1 || v < 0 || v > 1 ? 0.0f : pixels->at(u, v);
    }
    return true;
  }
  for (int32_t x = 0; x < width; ++x) {
    out[x] = 0.0f;
    double sx = 0, sy = 0;
    if (!g.placeOf(double(g.region.x + x) + 0.5, double(g.region.y + y) + 0.5, sx, sy)) continue;
    const double ox = fromSensor[0] * sx + fromSensor[1] * sy + fromSensor[2];
    const double oy = fromSensor[3] * sx + fromSensor[4] * sy + fromSensor[5];
    const double u = ox / orientedWidth, v = oy / orientedHeight;
    // Outside the photo (a filled crop's edges) the mask holds nothing.
    if (u < 0 || u > 1 || v < 0 || v > 1) continue;
    out[x] = pixels->at(u, v);
  }
  return true;
}

void QVStackBundleMaskPlan::make(const QVStackRecipe::Mask& record, int32_t orientation, double sensorWidth,
                                 double sensorHeight) {
  mask = record.active() ? stackblend::MakeMaskPlan(record.settings, record.colour, record.colourSRGB, record.tolerance)
                         : stackblend::MaskPlan();
  painted.place(record.painted() ? record.pixels : nullptr, record.pixelsFeather, orientation, sensorWidth,
                sensorHeight);
}

bool QVStackPaintedMask::rows(const QVStackGeometry& g, int32_t first, int32_t last, float* out) const {
  if (!active()) return false;
  for (int32_t y = first; y < last; ++y) row(g, y, out + size_t(y - first) * size_t(g.region.width));
  return true;
}
