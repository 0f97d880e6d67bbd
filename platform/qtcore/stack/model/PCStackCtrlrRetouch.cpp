// The edit module's stack controller: where a canvas point lies in the photo's frames (recorded,
// and as oriented), and the source of a blemish stroke.
#include <algorithm>
#include <cmath>
#include <memory>

#include "PCStackCanvasMap.h"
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


// Answers where a canvas point lies in the photo, and prepares what retouch and liquify strokes
// need. The point methods each build a PCStackCanvasMap, which reads the render geometry anew, so
// a caller with many points does better to keep one map. An error met while building the map comes
// back from the point methods as their code, except from sensorScaleOfCanvas, which answers 1.0.
// The stroke methods read a bundle's stroke through QVStackRecipeMaker or work on the source's mip
// levels.
int PCStackCtrlr::sensorPointOfCanvas(QPointF canvas, _QVPointF& out, bool throughWarp) const {
  return PCStackCanvasMap(*this).sensorPointOfCanvas(canvas, out, throughWarp);
}

int PCStackCtrlr::canvasPointOfSensor(_QVPointF sensor, QPointF& canvas, bool throughWarp) const {
  return PCStackCanvasMap(*this).canvasPointOfSensor(sensor, canvas, throughWarp);
}

// A null bundle, or one that yields no liquify stroke, clears the stroke under way.
void PCStackCtrlr::showLiquifyStrokeUnderWay(const QVCoreStackBundle* bundle) {
  stackliquify::Stroke warp;
  if (bundle && QVStackRecipeMaker::liquifyStroke(*bundle, warp))
    setLiquifyStrokeUnderWay(std::make_shared<const stackliquify::Stroke>(std::move(warp)));
  else
    setLiquifyStrokeUnderWay(nullptr);
}

double PCStackCtrlr::sensorScaleOfCanvas(QPointF canvas, bool throughWarp) const {
  return PCStackCanvasMap(*this).sensorScaleOfCanvas(canvas, throughWarp);
}

// Fills the recorded x and y change for one canvas pixel across, then for one down.
int PCStackCtrlr::sensorStepsOfCanvas(QPointF canvas, bool throughWarp, double steps[4]) const {
  return PCStackCanvasMap(*this).sensorStepsOfCanvas(canvas, throughWarp, steps);
}

int PCStackCtrlr::photoPointOfCanvas(QPointF canvas, QPointF& oriented, double& scale) const {
  return PCStackCanvasMap(*this).photoPointOfCanvas(canvas, oriented, scale);
}

// With radius 100 and a level scale of 1 the radii go 50, 25, 12.5, 6.25, so level 3 is searched
// if it exists; a radius below 16 stays on level 0.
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
  // The scales come from the level's real bounds, per axis, since an odd side does not halve
  // exactly.
  const int err = stackretouch::ChooseSource(image, double(bounds.width) / full.width,
                                             double(bounds.height) / full.height, path, radius, dx, dy);
  QVImageRelease(image);
  if (err) return err;
  // Written on success only; after an error the caller's offset is unchanged.
  offset = {dx, dy};
  return 0;
}

_QVRectF PCStackCtrlr::retouchStrokeArea(const QVCoreStackBundle* bundle) {
  stackretouch::Stroke stroke;
  stackliquify::Stroke warp;
  if (bundle && QVStackRecipeMaker::liquifyStroke(*bundle, warp) && !warp.path.empty()) {
    // A warp reaches its radius around the path.
    float x0 = warp.path[0], y0 = warp.path[1], x1 = x0, y1 = y0;
    // The path holds x and y in turn; an odd last value is ignored.
    for (size_t i = 0; i + 1 < warp.path.size(); i += 2) {
      x0 = std::min(x0, warp.path[i]), x1 = std::max(x1, warp.path[i]);
      y0 = std::min(y0, warp.path[i + 1]), y1 = std::max(y1, warp.path[i + 1]);
    }
    const float r = std::max(1.0f, warp.radius);
    // A path from (100, 100) to (150, 120) with radius 20 gives {80, 80, 90, 60}.
    return {x0 - r, y0 - r, x1 - x0 + 2 * r, y1 - y0 + 2 * r};
  }
  if (!bundle || !QVStackRecipeMaker::retouchStroke(*bundle, stroke)) return {0, 0, 0, 0};
  return stackretouch::Area(stroke);
}
