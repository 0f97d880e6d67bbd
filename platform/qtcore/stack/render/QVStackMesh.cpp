// The liquify tools' mesh: each output pixel near a grid line of the photo, as the warp shows it.
#include "QVStackMesh.h"

#include <algorithm>
#include <cmath>

#include "QVStackPlan.h"

namespace stackmesh {

double Spacing(int32_t frameWidth, int32_t frameHeight) {
  return std::max(8.0, double(std::max(frameWidth, frameHeight)) / 24.0);
}

void ApplyRows(const QVStackGeometry& g, int32_t y0, int32_t y1, float* rows, int64_t rowFloats) {
  if (g.frameWidth <= 0 || g.frameHeight <= 0 || !(g.scale > 0)) return;
  const double spacing = Spacing(g.frameWidth, g.frameHeight);
  // About an output pixel, in the sensor frame's pixels.
  const double width = std::max(1.0, 1.0 / g.scale);
  constexpr float kLine = 0.35f, kStrength = 0.7f;
  for (int32_t y = y0; y < y1; ++y) {
    float* row = rows + int64_t(y - y0) * rowFloats;
    for (int32_t i = 0; i < g.region.width; ++i) {
      double sx = 0, sy = 0;
      if (!g.placeOf(g.region.x + i + 0.5, g.region.y + y + 0.5, sx, sy)) continue;
      if (sx < 0 || sy < 0 || sx > g.frameWidth || sy > g.frameHeight) continue;
      const double ax = std::fmod(sx, spacing), ay = std::fmod(sy, spacing);
      if (ax >= width && ay >= width) continue;
      float* p = row + 3 * i;
      for (int c = 0; c < 3; ++c) p[c] += kStrength * (kLine - p[c]);
    }
  }
}

}  // namespace stackmesh
