// The edit module's stack controller: where a canvas point lies in the photo's frames (recorded,
// and as oriented), and the source of a blemish stroke.
#include <algorithm>
#include <cmath>
#include <memory>

#include "PCStackCtrlr.h"
#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreStackMips.h"
#include "QVLog.h"
#include "model/QVStackCtrlrPixels.h"
#include "model/QVStackRecipeMaker.h"
#include "render/QVStackLiquify.h"
#include "render/QVStackPlan.h"
#include "render/QVStackRetouch.h"

namespace {

// The geometry of the stack's render at 100 %, and the orientation it shows the photo in.
int CanvasGeometry(const QVCoreStackCtrlr& stack, QVStackGeometry& out, int32_t* orientation = nullptr) {
  QVStackRecipe recipe;
  QVCoreStackCreateImageParams params(QStringLiteral("retouch_point"), 1.0f);
  if (int err = QVStackRecipeMaker::fill(stack, params, recipe)) return err;
  QVStackPlan plan;
  if (int err = QVStackPlan::make(recipe, plan)) return err;
  out = plan.geometry;
  if (orientation)
    *orientation = std::clamp(recipe.orientation ? recipe.orientation
                              : recipe.source    ? recipe.source->orientation()
                                                 : 1,
                              1, 8);
  return 0;
}

// Where the render takes the pixel at a canvas point from: the map to the corrected frame (and the
// liquify warp when asked), then where the lenses recorded it (green, between the other two
// channels).
bool RecordedOf(const QVStackGeometry& g, double x, double y, bool throughWarp, double& sx, double& sy) {
  if (!std::isfinite(x) || !std::isfinite(y)) return false;
  if (!(throughWarp ? g.placeOf(x, y, sx, sy) : g.sensorOf(x, y, sx, sy))) return false;
  double recorded[6];
  g.recorded(sx, sy, recorded);
  sx = recorded[2];
  sy = recorded[3];
  return std::isfinite(sx) && std::isfinite(sy);
}

}  // namespace

int PCStackCtrlr::sensorPointOfCanvas(QPointF canvas, _QVPointF& out, bool throughWarp) const {
  if (!hasPixels()) return 1026;
  QVStackGeometry g;
  if (int err = CanvasGeometry(*this, g)) return err;
  double sx = 0, sy = 0;
  if (!RecordedOf(g, canvas.x(), canvas.y(), throughWarp, sx, sy) || sx < 0 || sy < 0 || sx > g.frameWidth || sy > g.frameHeight)
    return 1005;
  out = {float(sx), float(sy)};
  return 0;
}

int PCStackCtrlr::canvasPointOfSensor(_QVPointF sensor, QPointF& canvas, bool throughWarp) const {
  if (!hasPixels()) return 1026;
  QVStackGeometry g;
  if (int err = CanvasGeometry(*this, g)) return err;
  if (!std::isfinite(sensor.x) || !std::isfinite(sensor.y)) return 1005;
  // From the map's affine part, then Newton's steps through the whole map (lens corrections and
  // warp), its derivative taken over a canvas pixel.
  const double det = g.a * g.d - g.b * g.c;
  if (!(std::fabs(det) > 1e-12)) return 1005;
  const double rx = sensor.x - g.tx, ry = sensor.y - g.ty;
  double x = (g.d * rx - g.b * ry) / det, y = (-g.c * rx + g.a * ry) / det;
  for (int step = 0; step < 16; ++step) {
    double sx = 0, sy = 0, ax = 0, ay = 0, bx = 0, by = 0;
    if (!RecordedOf(g, x, y, throughWarp, sx, sy)) return 1005;
    const double ex = sensor.x - sx, ey = sensor.y - sy;
    if (std::hypot(ex, ey) < 1e-3) {
      canvas = QPointF(x, y);
      return 0;
    }
    if (!RecordedOf(g, x + 1.0, y, throughWarp, ax, ay) || !RecordedOf(g, x, y + 1.0, throughWarp, bx, by))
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

void PCStackCtrlr::showLiquifyStrokeUnderWay(const QVCoreStackBundle* bundle) {
  stackliquify::Stroke warp;
  if (bundle && QVStackRecipeMaker::liquifyStroke(*bundle, warp))
    setLiquifyStrokeUnderWay(std::make_shared<const stackliquify::Stroke>(std::move(warp)));
  else
    setLiquifyStrokeUnderWay(nullptr);
}

double PCStackCtrlr::sensorScaleOfCanvas(QPointF canvas, bool throughWarp) const {
  QVStackGeometry g;
  if (!hasPixels() || CanvasGeometry(*this, g)) return 1.0;
  // The map's local area scale: a canvas pixel's two sides taken through it.
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  const double x = canvas.x(), y = canvas.y();
  if (!RecordedOf(g, x, y, throughWarp, x0, y0) || !RecordedOf(g, x + 1.0, y, throughWarp, x1, y1) ||
      !RecordedOf(g, x, y + 1.0, throughWarp, x2, y2)) {
    const double det = std::fabs(g.a * g.d - g.b * g.c);
    return det > 1e-12 && std::isfinite(det) ? std::sqrt(det) : 1.0;
  }
  const double det = std::fabs((x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0));
  return det > 1e-12 && std::isfinite(det) ? std::sqrt(det) : 1.0;
}

int PCStackCtrlr::sensorStepsOfCanvas(QPointF canvas, bool throughWarp, double steps[4]) const {
  if (!hasPixels()) return 1026;
  QVStackGeometry g;
  if (int err = CanvasGeometry(*this, g)) return err;
  const double x = canvas.x(), y = canvas.y();
  double x0 = 0, y0 = 0, x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  if (!RecordedOf(g, x, y, throughWarp, x0, y0)) return 1005;
  // At the frame's right or bottom edge the step the other way.
  for (const double d : {1.0, -1.0})
    if (RecordedOf(g, x + d, y, throughWarp, x1, y1) && RecordedOf(g, x, y + d, throughWarp, x2, y2)) {
      steps[0] = (x1 - x0) / d, steps[1] = (y1 - y0) / d, steps[2] = (x2 - x0) / d, steps[3] = (y2 - y0) / d;
      return 0;
    }
  return 1005;
}

int PCStackCtrlr::photoPointOfCanvas(QPointF canvas, QPointF& oriented, double& scale) const {
  if (!hasPixels()) return 1026;
  QVStackGeometry g;
  int32_t orientation = 1;
  if (int err = CanvasGeometry(*this, g, &orientation)) return err;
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

int PCStackCtrlr::pickRetouchSource(const std::vector<float>& path, float radius, _QVPointF& offset) const {
  const QVStackCtrlrPixels* base = pixels();
  if (!base || !base->source) return 1026;
  double levelScale = 1.0;
  QVRef<QVCoreStackMips> mips = base->source->mips(&levelScale);
  if (!mips || !mips->isLoaded()) return 1026;
  const _QVSize full = base->source->fullSize();
  // The smallest level on which the stroke is still some eight pixels across its radius.
  int32_t level = 0;
  while (level + 1 < mips->levelCount() && double(radius) * levelScale * std::pow(0.5, level + 1) >= 8.0) ++level;
  QVImageRef image = nullptr;
  if (int err = mips->levelImage(level, image)) return err;
  const _QVRect bounds = QVImageGetBounds(image);
  float dx = 0, dy = 0;
  const int err = stackretouch::ChooseSource(image, double(bounds.width) / full.width,
                                             double(bounds.height) / full.height, path, radius, dx, dy);
  QVImageRelease(image);
  if (err) return err;
  offset = {dx, dy};
  return 0;
}

_QVRectF PCStackCtrlr::retouchStrokeArea(const QVCoreStackBundle* bundle) {
  stackretouch::Stroke stroke;
  stackliquify::Stroke warp;
  if (bundle && QVStackRecipeMaker::liquifyStroke(*bundle, warp) && !warp.path.empty()) {
    // A warp reaches its radius around the path.
    float x0 = warp.path[0], y0 = warp.path[1], x1 = x0, y1 = y0;
    for (size_t i = 0; i + 1 < warp.path.size(); i += 2) {
      x0 = std::min(x0, warp.path[i]), x1 = std::max(x1, warp.path[i]);
      y0 = std::min(y0, warp.path[i + 1]), y1 = std::max(y1, warp.path[i + 1]);
    }
    const float r = std::max(1.0f, warp.radius);
    return {x0 - r, y0 - r, x1 - x0 + 2 * r, y1 - y0 + 2 * r};
  }
  if (!bundle || !QVStackRecipeMaker::retouchStroke(*bundle, stroke)) return {0, 0, 0, 0};
  return stackretouch::Area(stroke);
}
