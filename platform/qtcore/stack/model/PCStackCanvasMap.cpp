// The canvas map: the stack's render geometry read once, and the points mapped through it.
#include "PCStackCanvasMap.h"

#include <algorithm>
#include <cmath>

#include "PCStackCtrlr.h"
#include "QVCoreStackCreateImageParams.h"
#include "model/QVStackRecipeMaker.h"
#include "render/QVStackPlan.h"

namespace {

// The geometry of the stack's render at 100 %, and the orientation it shows the photo in.
int CanvasMapGeometry(const QVCoreStackCtrlr& stack, QVStackGeometry& out, int32_t& orientation) {
  QVStackRecipe recipe;
  QVCoreStackCreateImageParams params(QStringLiteral("retouch_point"), 1.0f);
  if (int err = QVStackRecipeMaker::fill(stack, params, recipe)) return err;
  QVStackPlan plan;
  if (int err = QVStackPlan::make(recipe, plan)) return err;
  out = plan.geometry;
  orientation = std::clamp(recipe.orientation ? recipe.orientation
                           : recipe.source    ? recipe.source->orientation()
                                              : 1,
                           1, 8);
  return 0;
}

// Where the render takes the pixel at a canvas point from: the map to the corrected frame (and the
// liquify warp when asked), then where the lenses recorded it (green, between the other two
// channels).
bool CanvasMapRecordedOf(const QVStackGeometry& g, double x, double y, bool throughWarp, double& sx, double& sy) {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  if (!(throughWarp ? g.placeOf(x, y, sx, sy) : g.sensorOf(x, y, sx, sy))) return false;
  double recorded[6];
  g.recorded(sx, sy, recorded);
  sx = recorded[2];
  sy = recorded[3];
  return std::isfinite(sx) && std::isfinite(sy);
}

}  // namespace

PCStackCanvasMap::PCStackCanvasMap(const PCStackCtrlr& stack) {
  if (!stack.hasPixels()) {
    fError = 1026;
    return;
  }
  auto geometry = std::make_shared<QVStackGeometry>();
  fError = CanvasMapGeometry(stack, *geometry, fOrientation);
  if (!fError) fGeometry = std::move(geometry);
}

int PCStackCanvasMap::sensorPointOfCanvas(QPointF canvas, _QVPointF& out, bool throughWarp) const {
  if (fError) return fError;
  const QVStackGeometry& g = *fGeometry;
  double sx = 0, sy = 0;
  if (!CanvasMapRecordedOf(g, canvas.x(), canvas.y(), throughWarp, sx, sy) || sx < 0 || sy < 0 || sx > g.frameWidth ||
      sy > g.frameHeight)
    return 1005;
  out = {float(sx), float(sy)};
  return 0;
}

int PCStackCanvasMap::canvasPointOfSensor(_QVPointF sensor, QPointF& canvas, bool throughWarp) const {
  if (fError) return fError;
  const QVStackGeometry& g = *fGeometry;
  if (!std::isfinite(sensor.x) || !std::isfinite(sensor.y)) return 1005;
  // From the map's affine part, then Newton's steps through the whole map (lens corrections and
  // warp), its derivative taken over a canvas pixel.
  const double det = g.a * g.d - g.b * g.c;
  if (!(std::fabs(det) > 1e-12)) return 1005;
  const double rx = sensor.x - g.tx, ry = sensor.y - g.ty;
  double x = (g.d * rx - g.b * ry) / det, y = (-g.c * rx + g.a * ry) / det;
  for (int step = 0; step < 16; ++step) {
    double sx = 0, sy = 0, ax = 0, ay = 0, bx = 0, by = 0;
    if (!CanvasMapRecordedOf(g, x, y, throughWarp, sx, sy)) return 1005;
    const double ex = sensor.x - sx, ey = sensor.y - sy;
    if (std::hypot(ex, ey) < 1e-3) {
      canvas = QPointF(x, y);
      return 0;
    }
    if (!CanvasMapRecordedOf(g, x + 1.0, y, throughWarp, ax, ay) || !CanvasMapRecordedOf(g, x, y + 1.0, throughWarp, bx, by))
      return 1005;
    const double j00 = ax - sx, j01 = bx - sx, j10 = ay - sy, j11 = by - sy;
    const double jd = j00 * j11 - j01 * j10;
    if (!(std::fabs(jd) > 1e-12)) return 1005;
    x += (j11 * ex - j01 * ey) / jd;
    y += (-j10 * ex + j00 * ey) / jd;
    if (!std::isfinite(x) || !std::isfinite(y)) return 1005;
  }
  return 1005;
}

double PCStackCanvasMap::sensorScaleOfCanvas(QPointF canvas, bool throughWarp) const {
  if (fError) return 1.0;
  const QVStackGeometry& g = *fGeometry;
  // The map's local area scale: a canvas pixel's two sides taken through it.
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  const double x = canvas.x(), y = canvas.y();
  if (!CanvasMapRecordedOf(g, x, y, throughWarp, x0, y0) || !CanvasMapRecordedOf(g, x + 1.0, y, throughWarp, x1, y1) ||
      !CanvasMapRecordedOf(g, x, y + 1.0, throughWarp, x2, y2)) {
    const double det = std::fabs(g.a * g.d - g.b * g.c);
    return det > 1e-12 && std::isfinite(det) ? std::sqrt(det) : 1.0;
  }
  const double det = std::fabs((x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0));
  return det > 1e-12 && std::isfinite(det) ? std::sqrt(det) : 1.0;
}

int PCStackCanvasMap::sensorStepsOfCanvas(QPointF canvas, bool throughWarp, double steps[4]) const {
  if (fError) return fError;
  const QVStackGeometry& g = *fGeometry;
  const double x = canvas.x(), y = canvas.y();
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!CanvasMapRecordedOf(g, x, y, throughWarp, x0, y0)) return 1005;
  // At the frame's right or bottom edge the step the other way.
  for (const double d : {1.0, -1.0})
    if (CanvasMapRecordedOf(g, x + d, y, throughWarp, x1, y1) && CanvasMapRecordedOf(g, x, y + d, throughWarp, x2, y2)) {
      steps[0] = (x1 - x0) / d, steps[1] = (y1 - y0) / d, steps[2] = (x2 - x0) / d, steps[3] = (y2 - y0) / d;
      return 0;
    }
  return 1005;
}

int PCStackCanvasMap::photoPointOfCanvas(QPointF canvas, QPointF& oriented, double& scale) const {
  if (fError) return fError;
  const QVStackGeometry& g = *fGeometry;
  const int32_t orientation = fOrientation;
  double m[4], t[2];
  QVStackOrientationMap(orientation, g.frameWidth, g.frameHeight, m, t);
  // The map's matrix is a signed permutation: its inverse is its transpose.
  const auto toPhoto = [&](double x, double y, QPointF& out) {
    double sx = 0, sy = 0;
    // Where the photo shown there lies, warp and all: masks drawn there cover what is seen.
    if (!std::isfinite(x) || !std::isfinite(y) || !g.placeOf(x, y, sx, sy)) return false;
    sx -= t[0], sy -= t[1];
    out = QPointF(m[0] * sx + m[2] * sy, m[1] * sx + m[3] * sy);
    return true;
  };
  QPointF across, down;
  if (!toPhoto(canvas.x(), canvas.y(), oriented)) return 1005;
  scale = 1.0;
  if (toPhoto(canvas.x() + 1.0, canvas.y(), across) && toPhoto(canvas.x(), canvas.y() + 1.0, down)) {
    const QPointF u = across - oriented, v = down - oriented;
    const double det = std::fabs(u.x() * v.y() - u.y() * v.x());
    if (det > 1e-12 && std::isfinite(det)) scale = std::sqrt(det);
  }
  return 0;
}
