// The view controller's zooms and pans: magnifications clamped, centres kept in the photo, the
// stops in and out, the continuous zoom and the ends that settle the region.
#include <algorithm>
#include <cmath>

#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewZoomStopMgr.h"

float QVCoreViewController::clampMag(float magnification) const {
  if (!std::isfinite(magnification)) return fMagnification;
  if (magnification == 0.0f) return 0.0f;
  return std::clamp(magnification, QVCoreViewZoomStopMgr::kMinMag, QVCoreViewZoomStopMgr::kMaxMag);
}

QPointF QVCoreViewController::clampCenter(QPointF center) const {
  auto clamp01 = [](qreal v, qreal fallback) { return std::isfinite(v) ? std::clamp<qreal>(v, 0, 1) : fallback; };
  return QPointF(clamp01(center.x(), fCenterRI.x()), clamp01(center.y(), fCenterRI.y()));
}

float QVCoreViewController::calcFitMag() const {
  if (!drawsPhoto()) return fFitMag;
  const qreal dpr = fView->devicePixelRatioF();
  const double fit = std::min(fView->width() * dpr / fPhotoSize.width(), fView->height() * dpr / fPhotoSize.height());
  return float(std::min(1.0, fit));
}

float QVCoreViewController::effectiveMag() const { return fMagnification == 0.0f ? calcFitMag() : fMagnification; }

void QVCoreViewController::setMagnification(float magnification) {
  applyView(clampMag(magnification), fCenterRI, true);
}

void QVCoreViewController::setMaxMagnification(float magnification) {
  if (std::isfinite(magnification) && magnification > 0)
    fMaxMag = std::clamp(magnification, QVCoreViewZoomStopMgr::kMinMag, QVCoreViewZoomStopMgr::kMaxMag);
}

void QVCoreViewController::zoom(const QPointF* point, float magnification) {
  ++fZoomCount;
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

void QVCoreViewController::zoomToMag(float magnification, bool /*animate*/) { zoom(nullptr, magnification); }

void QVCoreViewController::zoomToFit(bool animate) { zoomToMag(0.0f, animate); }

void QVCoreViewController::zoomIn(bool animate) {
  const float current = effectiveMag();
  const float next = QVCoreViewZoomStopMgr::sharedInstance()->nextZoomInMag(current, fMaxMag);
  if (next > current) zoomToMag(next, animate);
}

void QVCoreViewController::zoomOut(bool animate) {
  if (fMagnification == 0.0f) return;  // at the fit already
  const float current = effectiveMag();
  const float next = QVCoreViewZoomStopMgr::sharedInstance()->nextZoomOutMag(current);
  if (next <= calcFitMag())
    zoomToFit(animate);
  else if (next < current)
    zoomToMag(next, animate);
}

void QVCoreViewController::smoothZoomToMag(float magnification) { zoom(nullptr, magnification); }

void QVCoreViewController::smoothZoomToMagPoint(float magnification, QPointF viewPoint) {
  if (!drawsPhoto()) {
    zoom(nullptr, magnification);
    return;
  }
  const QPointF fixed = worldToRI(localToWorld(viewPoint));
  zoom(&fixed, magnification);
}

void QVCoreViewController::smoothZoomBegin(bool /*fromSlider*/) { fSmoothZoom = true; }

void QVCoreViewController::smoothZoomChangedMag(float magnification) {
  const bool smooth = fSmoothZoom;
  fSmoothZoom = true;
  zoom(nullptr, magnification);
  fSmoothZoom = smooth;
}

void QVCoreViewController::smoothZoomEnd() {
  fSmoothZoom = false;
  zoomDidEnd(false);
}

void QVCoreViewController::zoomDidEnd(bool /*animate*/) { viewChanged(true); }

void QVCoreViewController::panDidEnd(bool /*animate*/) { viewChanged(true); }

void QVCoreViewController::panStarted() { fPanning = true; }

void QVCoreViewController::panBy(qreal dx, qreal dy) {
  if (!drawsPhoto() || !std::isfinite(dx) || !std::isfinite(dy)) return;
  const Placement p = placement();
  // The photo moves with the pointer: the centre moves the other way.
  const QPointF center = effectiveCenterRI() - QPointF(dx * p.dpr / p.size.width(), dy * p.dpr / p.size.height());
  applyView(fMagnification, clampCenter(center), false);
}

void QVCoreViewController::panFinished() {
  fPanning = false;
  panDidEnd(false);
}

void QVCoreViewController::panToWorld(QPointF world) { setViewCenterRI(worldToRI(world)); }
