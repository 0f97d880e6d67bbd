// The quick mask's overlay of an on-screen preview.
#include "QVStackOverlay.h"

#include <algorithm>
#include <cmath>

#include "QVStackPlan.h"

namespace stackoverlay {

// Tints a band of finished rows in place. Each pixel's centre goes through the geometry into the
// sensor frame, is scaled to the marks' own size, and the single mark it falls on sets both colour
// and weight. An inactive overlay or an empty frame leaves the rows unchanged.
void ApplyRows(const QVStackOverlay& overlay, const QVStackGeometry& g, int32_t y0, int32_t y1, float* rows,
               int64_t rowFloats) {
  if (!overlay.active() || g.frameWidth <= 0 || g.frameHeight <= 0) return;
  const std::vector<uint8_t>& marks = *overlay.marks;
  const double kx = double(overlay.width) / double(g.frameWidth), ky = double(overlay.height) / double(g.frameHeight);
  for (int32_t y = y0; y < y1; ++y) {
    float* row = rows + int64_t(y - y0) * rowFloats;
    for (int32_t i = 0; i < g.region.width; ++i) {
      double sx = 0, sy = 0;
      if (!g.placeOf(g.region.x + i + 0.5, g.region.y + y + 0.5, sx, sy)) continue;
      // Floor, not a plain cast: -0.3 must become -1 and be skipped, where truncation would give
      // mark 0.
      const int64_t mx = int64_t(std::floor(sx * kx)), my = int64_t(std::floor(sy * ky));
      if (mx < 0 || my < 0 || mx >= overlay.width || my >= overlay.height) continue;
      const int mark = marks[size_t(my) * size_t(overlay.width) + size_t(mx)];
      // The strength of the nearer mark: 1 at 255 or 0, nothing at the unmarked middle.
      const float keep = std::max(0.0f, float(mark - 128) / 127.0f);
      // At most one of the two is above zero: mark 64 gives drop 0.5 and keep 0.
      const float drop = std::max(0.0f, float(128 - mark) / 128.0f);
      const float* colour = keep > 0.0f ? overlay.keep.data() : overlay.drop.data();
      const float w = overlay.opacity * std::max(keep, drop);
      if (w <= 0.0f) continue;
      float* p = row + 3 * i;
      for (int c = 0; c < 3; ++c) p[c] += w * (colour[c] - p[c]);
    }
  }
}

}  // namespace stackoverlay
