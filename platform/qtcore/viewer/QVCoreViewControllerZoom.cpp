// The view controller's zooms and pans: magnifications clamped, centres kept in the photo, the
// stops in and out, the continuous zoom and the ends that settle the region.
#include <QTimer>

#include <algorithm>
#include <cmath>

#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewZoomStopMgr.h"

// Changes the magnification and centre, at once, by timed steps or through a continuous zoom, and
// passes the result to applyView. A stored magnification of 0 means "fit" and must survive
// clamping; effectiveMag() turns it into a real factor wherever arithmetic needs one. The last
// argument of applyView is false while a zoom or pan is still moving and true once it settles.
// Timed and continuous zooms share fSmoothZoom, and both keep the view from sleeping until they
// end. A magnification that is not finite leaves the current one in place.
float QVCoreViewController::clampMag(float magnification) const {
  if (!std::isfinite(magnification)) return fMagnification;
  if (magnification == 0.0f) return 0.0f;
  return std::clamp(magnification, QVCoreViewZoomStopMgr::kMinMag, QVCoreViewZoomStopMgr::kMaxMag);
}

QPointF QVCoreViewController::clampCenter(QPointF center) const {
  // Each axis falls back on its own, so a NaN in x still lets a valid y through.
  auto clamp01 = [](qreal v, qreal fallback) { return std::isfinite(v) ? std::clamp<qreal>(v, 0, 1) : fallback; };
  return QPointF(clamp01(center.x(), fCenterRI.x()), clamp01(center.y(), fCenterRI.y()));
}

float QVCoreViewController::calcFitMag() const {
  if (!drawsPhoto()) return fFitMag;
  const qreal dpr = fView->devicePixelRatioF();
  // The tighter side decides, and the cap of 1 below keeps small photos from being enlarged. A
  // 4000x3000 photo on a 1000x600 view at ratio 2 gives min(2000/4000, 1200/3000) = 0.4.
  const double fit = std::min(fView->width() * dpr / fPhotoSize.width(), fView->height() * dpr / fPhotoSize.height());
  return float(std::min(1.0, fit));
}

float QVCoreViewController::effectiveMag() const { return fMagnification == 0.0f ? calcFitMag() : fMagnification; }

void QVCoreViewController::setMagnification(float magnification) {
  applyView(clampMag(magnification), fCenterRI, true);
}

// This limit bounds the stops zoomIn() picks; clampMag() works with the manager's own limits
// instead. Values that are not finite or not positive leave it unchanged.
void QVCoreViewController::setMaxMagnification(float magnification) {
  if (std::isfinite(magnification) && magnification > 0)
    fMaxMag = std::clamp(magnification, QVCoreViewZoomStopMgr::kMinMag, QVCoreViewZoomStopMgr::kMaxMag);
}

void QVCoreViewController::zoom(const QPointF* point, float magnification) {
  stopZoomAnimation();
  ++fZoomCount;
  // Read before applyView changes it, as the fixed point calculation needs the old factor.
  const float from = effectiveMag();
  const float to = clampMag(magnification);
  QPointF center = fCenterRI;
  if (to == 0.0f) {
    center = QPointF(0.5, 0.5);  // the fit shows the whole photo
  } else if (point && drawsPhoto()) {
    center = calcZoomCenterRIFromFixedPointRI(*point, from, to);
  } else if (point) {
    center = *point;
  }
  applyView(to, clampCenter(center), !fSmoothZoom);
}

void QVCoreViewController::zoomToMag(float magnification, bool animate) {
  if (!animate || !drawsPhoto()) {
    stopZoomAnimation();
    zoom(nullptr, magnification);
    return;
  }
  zoomToMag(magnification, fCenterRI, true);
}

void QVCoreViewController::zoomToMag(float magnification, QPointF center, bool animate) {
  // Must be read before the stop, after which it would be false in every case.
  const bool wasAnimating = zoomAnimating();
  stopZoomAnimation();
  const float to = clampMag(magnification);
  const float from = effectiveMag();
  // The fit is resolved to a number here for comparing only; fZoomTo keeps the 0 so the zoom ends
  // in the fit state.
  const float target = to == 0.0f ? calcFitMag() : to;
  // A zoom already on its way goes straight to the new target.
  if (!animate || wasAnimating || !drawsPhoto() || !(from > 0) || std::fabs(target - from) <= 0.01f) {
    applyView(to, to == 0.0f ? QPointF(0.5, 0.5) : clampCenter(center), true);
    ++fZoomCount;
    return;
  }
  fZoomFrom = from;
  fZoomTo = to;
  // Starts from the centre in effect, not the stored one, so an axis that fits does not jump on
  // the first step.
  fZoomCenterFrom = effectiveCenterRI();
  fZoomCenterTo = to == 0.0f ? QPointF(0.5, 0.5) : clampCenter(center);
  fZoomStep = 0;
  if (!fZoomTimer) {
    fZoomTimer = new QTimer(this);
    fZoomTimer->setInterval(kZoomStepMs);
    fZoomTimer->setTimerType(Qt::PreciseTimer);
    connect(fZoomTimer, &QTimer::timeout, this, &QVCoreViewController::zoomAnimationStep);
  }
  // Set after stopZoomAnimation(), which clears the flag when it ends a running animation.
  fSmoothZoom = true;
  if (fView) {
    fView->setAllowSleep(false);
    fView->setSmoothZoomMark(true);
  }
  fZoomTimer->start();
}

bool QVCoreViewController::zoomAnimating() const { return fZoomTimer && fZoomTimer->isActive(); }

void QVCoreViewController::stopZoomAnimation() {
  // Returning early leaves fSmoothZoom alone when no timer runs; zoom() calls this on each change
  // of a continuous zoom and relies on that.
  if (!zoomAnimating()) return;
  fZoomTimer->stop();
  fSmoothZoom = false;
  if (fView) {
    fView->setSmoothZoomMark(false);
    fView->setAllowSleep(true);
  }
  viewChanged(true);
}

void QVCoreViewController::zoomAnimationStep() {
  ++fZoomStep;
  // Worked out anew at each step, so a zoom to the fit follows a view resized on the way.
  const float target = fZoomTo == 0.0f ? calcFitMag() : fZoomTo;
  if (fZoomStep >= kZoomSteps || !drawsPhoto() || !(target > 0)) {
    // The last step lands on the target itself (0 stays the fit as the view changes).
    fZoomTimer->stop();
    fSmoothZoom = false;
    if (fView) {
      fView->setSmoothZoomMark(false);
      fView->setAllowSleep(true);
    }
    ++fZoomCount;
    applyView(fZoomTo, fZoomCenterTo, true);
    return;
  }
  // Equal factors: each step multiplies the magnification by the same ratio.
  const double t = double(fZoomStep) / kZoomSteps;
  // From 0.25 to 1, the halfway step gives 0.25 * 4^0.5 = 0.5, where a linear step would give
  // 0.625.
  const float mag = float(double(fZoomFrom) * std::pow(double(target) / double(fZoomFrom), t));
  const QPointF center = fZoomCenterFrom + (fZoomCenterTo - fZoomCenterFrom) * t;
  applyView(clampMag(mag), clampCenter(center), false);
}

void QVCoreViewController::zoomToFit(bool animate) { zoomToMag(0.0f, animate); }

void QVCoreViewController::zoomIn(bool animate) {
  const float current = effectiveMag();
  const float next = QVCoreViewZoomStopMgr::sharedInstance()->nextZoomInMag(current, fMaxMag);
  // With no larger stop within the limit, nothing happens.
  if (next > current) zoomToMag(next, animate);
}

void QVCoreViewController::zoomOut(bool animate) {
  if (fMagnification == 0.0f) return;  // at the fit already
  const float current = effectiveMag();
  const float next = QVCoreViewZoomStopMgr::sharedInstance()->nextZoomOutMag(current);
  // A stop at or under the fit becomes the fit itself: with the fit at 0.4, a next stop of 0.33
  // stores 0, and the photo then follows the view's size.
  if (next <= calcFitMag())
    zoomToFit(animate);
  else if (next < current)
    zoomToMag(next, animate);
}

void QVCoreViewController::smoothZoomToMag(float magnification) {
  const bool inGesture = fSmoothZoom;
  // Outside a smooth zoom this single change gets its own begin and end; otherwise neither is
  // called and the zoom in progress goes on.
  if (!inGesture) smoothZoomBegin(false);
  smoothZoomChangedMag(magnification);
  if (!inGesture) smoothZoomEnd();
}

void QVCoreViewController::smoothZoomToMagPoint(float magnification, QPointF viewPoint) {
  if (!drawsPhoto()) {
    smoothZoomToMag(magnification);
    return;
  }
  const bool inGesture = fSmoothZoom;
  if (!inGesture) smoothZoomBegin(false);
  // Taken after the begin, which may stop an animation, and before zoom() moves the photo, so it
  // names the spot now under the point.
  const QPointF fixed = worldToRI(localToWorld(viewPoint));
  const bool smooth = fSmoothZoom;
  fSmoothZoom = true;
  zoom(&fixed, magnification);
  fSmoothZoom = smooth;
  if (!inGesture) smoothZoomEnd();
}

void QVCoreViewController::smoothZoomBegin(bool /*fromSlider*/) {
  stopZoomAnimation();
  fSmoothZoom = true;
  fSmoothStartMag = effectiveMag();
  if (fView) {
    fView->setAllowSleep(false);
    fView->setSmoothZoomMark(true);
  }
}

void QVCoreViewController::smoothZoomChangedScale(float scale) {
  if (!std::isfinite(scale) || !(scale > 0)) return;
  // The scale is relative to the start of the zoom, not to the last change: from 0.5, scales 1.2
  // and then 1.5 give 0.6 and then 0.75. With no start recorded, the current magnification stands
  // in.
  const float start = fSmoothStartMag > 0 ? fSmoothStartMag : effectiveMag();
  smoothZoomChangedMag(start * scale);
}

QVCoreViewSmoothZoomParams QVCoreViewController::smoothZoomParams(float targetMag, const QPointF* fixedPoint) const {
  QVCoreViewSmoothZoomParams params;
  params.dataProvider = fProvider.get();
  params.imageName = QStringLiteral("view");
  params.backgroundColor = fView ? fView->backgroundColor() : fBackgroundColor;
  params.displayProfileName = displayProfileName();
  params.layerMag = effectiveMag();
  params.fitMag = calcFitMag();
  params.targetMag = targetMag;
  params.fixedPointValid = fixedPoint != nullptr;
  // Without a fixed point the field keeps its default, and fixedPointValid tells the reader to
  // ignore it.
  if (fixedPoint) params.fixedPoint = *fixedPoint;
  return params;
}

void QVCoreViewController::smoothZoomChangedMag(float magnification) {
  const bool smooth = fSmoothZoom;
  fSmoothZoom = true;
  zoom(nullptr, magnification);
  fSmoothZoom = smooth;
}

void QVCoreViewController::smoothZoomEnd() {
  // Cleared before zoomDidEnd(), so the view change it triggers no longer sees a zoom in progress.
  fSmoothZoom = false;
  fSmoothStartMag = 0.0f;
  if (fView) {
    fView->setSmoothZoomMark(false);
    fView->setAllowSleep(true);
  }
  zoomDidEnd(false);
}

void QVCoreViewController::zoomDidEnd(bool /*animate*/) { viewChanged(true); }

void QVCoreViewController::panDidEnd(bool /*animate*/) { viewChanged(true); }

void QVCoreViewController::panStarted() { fPanning = true; }

void QVCoreViewController::panBy(qreal dx, qreal dy) {
  // drawsPhoto() also ensures that the placement's size is at least 1 each way, so the divisions
  // below are sound.
  if (!drawsPhoto() || !std::isfinite(dx) || !std::isfinite(dy)) return;
  const Placement p = placement();
  // The photo moves with the pointer: the centre moves the other way.
  const QPointF center = effectiveCenterRI() - QPointF(dx * p.dpr / p.size.width(), dy * p.dpr / p.size.height());
  // Passes the stored magnification, so panning at the fit keeps the 0. At ratio 2 with the photo
  // 1000 pixels across, dragging 50 points right moves the centre by -0.1.
  applyView(fMagnification, clampCenter(center), false);
}

void QVCoreViewController::panFinished() {
  // Cleared first, so the settling view change runs with the pan already over.
  fPanning = false;
  panDidEnd(false);
}

void QVCoreViewController::panToWorld(QPointF world) { setViewCenterRI(worldToRI(world)); }
