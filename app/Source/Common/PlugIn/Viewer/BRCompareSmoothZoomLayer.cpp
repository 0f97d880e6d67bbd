// The compare layer's smooth zoom: clamps, the six-step animation and the end's recentring.
#include "BRCompareSmoothZoomLayer.h"

#include <algorithm>
#include <cmath>

namespace {

bool FloatsEqual(float a, float b) { return std::fabs(a - b) < 0.01f; }

}  // namespace

// Takes over the bounds, start and fixed point for both kinds of zoom. It leaves targetMag alone,
// which zoomToMagStart sets before calling it.
void BRCompareSmoothZoomLayer::zoomStart(const Params& params) {
  fitMag = params.fitMag;
  minMag = params.fitIsMinimum ? params.fitMag : 0.01f;
  startMag = currentMag = std::clamp(params.layerMag, minMag, kMaxMag);
  centerRI = params.centerRI;
  fixedPointValid = params.fixedPointValid;
  fixedPoint = params.fixedPoint;
  fZooming = true;
}

void BRCompareSmoothZoomLayer::zoomUpdateScale(float scale) {
  currentMag = std::clamp(startMag * scale, minMag, kMaxMag);
}

bool BRCompareSmoothZoomLayer::zoomToMagStart(const Params& given) {
  if (fZooming) return false;
  Params params = given;
  if (params.targetMag == 0) params.targetMag = params.fitMag;
  if (FloatsEqual(params.targetMag, params.layerMag)) return false;
  targetMag = std::clamp(params.targetMag, 0.01f, kMaxMag);
  zoomStart(params);
  currentFactor = 1;
  // The steps are equal in factor, hence in magnification: from 0.5 to 2 the factor is 4 and the
  // step 0.5, so the frames show 0.75, 1, 1.25, 1.5, 1.75 and 2.
  targetFactor = startMag > 0 ? targetMag / startMag : 1;
  step = (targetFactor - 1) / float(kFrames);
  frameCount = 0;
  fAnimating = true;
  return true;
}

bool BRCompareSmoothZoomLayer::zoomToMagAdvanceFrame() {
  if (!fAnimating) return false;
  if (FloatsEqual(currentFactor, targetFactor) || frameCount >= kFrames) {
    zoomUpdateScale(targetFactor);
    // The exact target replaces the product's rounding, so that zoomEnd's equality test with the
    // fit can hold. fZooming stays set, and a new animation is refused until zoomEnd or
    // deactivate.
    currentMag = targetMag;
    fAnimating = false;
    return false;
  }
  ++frameCount;
  currentFactor += step;
  zoomUpdateScale(currentFactor);
  return true;
}

QPointF BRCompareSmoothZoomLayer::currentCenter() const {
  if (!fixedPointValid || startMag <= 0 || currentMag <= 0) return centerRI;
  const double ratio = double(currentMag) / double(startMag);
  // The distance to the fixed point shrinks as the zoom grows: with the centre at 0.5, the point
  // at 0.2 and a ratio of 2, the centre becomes 0.35.
  const QPointF c = fixedPoint + (centerRI - fixedPoint) / ratio;
  return QPointF(std::clamp(c.x(), 0.0, 1.0), std::clamp(c.y(), 0.0, 1.0));
}

BRCompareSmoothZoomLayer::Result BRCompareSmoothZoomLayer::zoomEnd() {
  Result result;
  if (currentMag == fitMag || currentMag <= fitMag) {
    // At or below the fit the photo is whole: fitted and centred.
    result.mag = currentMag == fitMag ? 0.0f : currentMag;
    result.centerRI = QPointF(0.5, 0.5);
  } else {
    result.mag = currentMag;
    // Must come before the resets below, since currentCenter ignores the fixed point once
    // fixedPointValid is false.
    result.centerRI = currentCenter();
  }
  fZooming = false;
  fAnimating = false;
  fixedPointValid = false;
  return result;
}

void BRCompareSmoothZoomLayer::deactivate() { *this = BRCompareSmoothZoomLayer(); }
