// The painted mask pixels of the local adjustments over rows of a band.
#include "QVStackLocalRows.h"

namespace stacklocal {

void SetPixelsFrame(QVStackLocalPlan& plan, int32_t orientation, double sensorWidth, double sensorHeight) {
  const bool turned = orientation >= 5;
  plan.orientedWidth = turned ? sensorHeight : sensorWidth;
  plan.orientedHeight = turned ? sensorWidth : sensorHeight;
  double m[4], t[2];
  QVStackOrientationMap(orientation, sensorWidth, sensorHeight, m, t);
  // The map's matrix is a signed permutation: its inverse is its transpose.
  plan.fromSensor[0] = m[0], plan.fromSensor[1] = m[2];
  plan.fromSensor[3] = m[1], plan.fromSensor[4] = m[3];
  plan.fromSensor[2] = -(m[0] * t[0] + m[2] * t[1]);
  plan.fromSensor[5] = -(m[1] * t[0] + m[3] * t[1]);
}

bool PaintedRow(const QVStackLocalPlan& p, const QVStackGeometry& g, int32_t y, float* out) {
  if (!p.pixels || !p.pixels->valid() || !(p.orientedWidth > 0) || !(p.orientedHeight > 0)) return false;
  const int32_t width = g.region.width;
  for (int32_t x = 0; x < width; ++x) {
    out[x] = 0.0f;
    double sx = 0, sy = 0;
    if (!g.sensorOf(double(g.region.x + x) + 0.5, double(g.region.y + y) + 0.5, sx, sy)) continue;
    const double ox = p.fromSensor[0] * sx + p.fromSensor[1] * sy + p.fromSensor[2];
    const double oy = p.fromSensor[3] * sx + p.fromSensor[4] * sy + p.fromSensor[5];
    const double u = ox / p.orientedWidth, v = oy / p.orientedHeight;
    // Outside the photo (a filled crop's edges) the mask holds nothing.
    if (u < 0 || u > 1 || v < 0 || v > 1) continue;
    out[x] = p.pixels->at(u, v);
  }
  return true;
}

}  // namespace stacklocal
