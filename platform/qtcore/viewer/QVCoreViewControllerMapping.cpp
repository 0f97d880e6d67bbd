// The view controller's mappings: the photo's placement on the view in device pixels, and the
// view's points, the photo at a magnification and its normalised coordinates through it.
#include <algorithm>
#include <cmath>

#include "QVCoreView.h"
#include "QVCoreViewController.h"

// Converts between four coordinate systems, with placement() as the common base. Local points are
// the view's logical units; world points are device pixels from the photo's top left at the
// current magnification; world100 points are the same at magnification 1; RI points are fractions
// of the photo's width and height. The origin is the photo's top left on the view in device
// pixels, rounded to whole ones. Each call recomputes the placement, so nothing goes stale when
// the view or magnification changes.
QVCoreViewController::Placement QVCoreViewController::placement() const {
  Placement p;
  QVCoreView* view = fView.data();
  if (!view) return p;
  p.dpr = view->devicePixelRatioF();
  p.view = QSizeF(view->width() * p.dpr, view->height() * p.dpr);
  if (!drawsPhoto()) return p;
  p.mag = effectiveMag();
  // The photo's pixels at the magnification, as a render of it has them.
  p.size = QSizeF(std::max(1.0, std::round(fPhotoSize.width() * p.mag)),
                  std::max(1.0, std::round(fPhotoSize.height() * p.mag)));
  const QPointF center = effectiveCenterRI();
  // For a view 800 across and a photo 1000 across centred at 0.5, the origin is 400 - 500 = -100.
  p.origin = QPointF(std::round(p.view.width() / 2 - center.x() * p.size.width()),
                     std::round(p.view.height() / 2 - center.y() * p.size.height()));
  return p;
}

// Each axis on which the photo fits is pinned to the middle, whatever centre is stored. A
// 4000x1000 photo at 0.25 on an 800x600 view is 1000x250: x keeps the stored centre, y becomes
// 0.5.
QPointF QVCoreViewController::effectiveCenterRI() const {
  if (!drawsPhoto()) return fCenterRI;
  const qreal dpr = fView->devicePixelRatioF();
  const float mag = effectiveMag();
  const bool fitsAcross = std::round(fPhotoSize.width() * mag) <= fView->width() * dpr;
  const bool fitsDown = std::round(fPhotoSize.height() * mag) <= fView->height() * dpr;
  return QPointF(fitsAcross ? 0.5 : fCenterRI.x(), fitsDown ? 0.5 : fCenterRI.y());
}

QPointF QVCoreViewController::localToWorld(QPointF local) const {
  const Placement p = placement();
  return local * p.dpr - p.origin;
}

QPointF QVCoreViewController::worldToLocal(QPointF world) const {
  const Placement p = placement();
  return (world + p.origin) / p.dpr;
}

QPointF QVCoreViewController::worldToRI(QPointF world, float magnification) const {
  const double w = fPhotoSize.width() * magnification, h = fPhotoSize.height() * magnification;
  // An empty photo or zero magnification gives (0, 0) instead of a division by zero. Results are
  // not clamped, so points off the photo fall outside 0 to 1.
  if (!(w > 0) || !(h > 0)) return QPointF();
  return QPointF(world.x() / w, world.y() / h);
}

QPointF QVCoreViewController::riToWorld(QPointF ri, float magnification) const {
  return QPointF(ri.x() * fPhotoSize.width() * magnification, ri.y() * fPhotoSize.height() * magnification);
}

QPointF QVCoreViewController::calcZoomCenterRIFromFixedPointRI(QPointF point, float magnification,
                                                               float newMagnification) const {
  if (!(newMagnification > 0) || !(magnification > 0)) return point;
  // The fixed point keeps its distance from the view's centre in device pixels.
  return point - (point - effectiveCenterRI()) * (double(magnification) / double(newMagnification));
}

QPointF QVCoreViewController::localToWorld100(QPointF local) const {
  const Placement p = placement();
  if (!(p.mag > 0)) return QPointF();
  return (local * p.dpr - p.origin) / double(p.mag);
}

QPointF QVCoreViewController::world100ToLocal(QPointF photo) const {
  const Placement p = placement();
  return (photo * double(p.mag) + p.origin) / p.dpr;
}

bool QVCoreViewController::pointInPhotoRect(QPointF local) const { return photoRectInView().contains(local); }

QRectF QVCoreViewController::photoRectInView() const {
  const Placement p = placement();
  // Without a photo the result is an empty rectangle, which contains no point, so pointInPhotoRect
  // is false.
  if (p.size.isEmpty()) return QRectF();
  return QRectF(p.origin / p.dpr, p.size / p.dpr);
}
