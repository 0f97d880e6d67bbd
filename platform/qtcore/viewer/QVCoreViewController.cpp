// The view controllers: the provider, the values they keep, the visible region and its traffic.
#include "QVCoreViewController.h"

#include <QScreen>

#include <cmath>

#include "QVCoreStackSoftProof.h"
#include "QVCoreView.h"
#include "QVCoreViewLayer.h"
#include "QVImageLimits.h"
#include "QVLog.h"

namespace {
// 0, or why a provider's rectangle at 100 % cannot be drawn.
int CheckPhotoRect(const _QVRectF& rect) {
  // The finite test comes first because infinity would pass the comparison with zero. Writing it
  // as not greater than zero refuses zero and negative sides alike.
  if (!std::isfinite(rect.width) || !std::isfinite(rect.height) || !(rect.width > 0) || !(rect.height > 0))
    return kQVResultBadParam;
  // The area is compared in double: 60000 x 50000 is 3,000,000,000, more than a 32-bit int holds.
  // An area exactly at the limit passes.
  if (double(rect.width) * double(rect.height) > double(QVImageGetPixelLimit())) return kQVResultNotCreated;
  return 0;
}
}  // namespace

QVCoreViewController::QVCoreViewController(QObject* parent) : QObject(parent) {}

QSize QVCoreViewController::calcMaxViewSize() const {
  QVCoreView* view = fView.data();
  if (!view) return QSize();
  // Qt gives the screen size in device-independent pixels, so the ratio turns it into device
  // pixels: 1440 x 900 at ratio 2 gives 2880 x 1800.
  if (QScreen* screen = view->screen()) return screen->size() * screen->devicePixelRatio();
  return view->size();
}

// Each layer is detached before its reference is given back, since Release may end its life. The
// view is let go last, and only if it still names this controller; another one may have taken it
// over.
QVCoreViewController::~QVCoreViewController() {
  stopZoomAnimation();
  setSoftProof(nullptr);
  for (QVCoreViewLayer* layer : fImageLayers) {
    layer->detachFrom(this);
    layer->Release();
  }
  fImageLayers.clear();
  for (QVCoreViewLayer* layer : fLayers) {
    layer->detachFrom(this);
    layer->Release();
  }
  fLayers.clear();
  if (fView && fView->controller() == this) fView->setController(nullptr);
}

// The new proof is retained before the old one is released, so it stays alive even if the old one
// held the last other reference to it.
void QVCoreViewController::setSoftProof(QVCoreStackSoftProof* proof) {
  if (proof == fSoftProof) return;
  if (proof) proof->retain();
  if (fSoftProof) fSoftProof->release();
  fSoftProof = proof;
  if (fView) fView->updateRender();
}

// The old view is released only if it still points here. An invalid colour is not pushed, so the
// new view keeps its own background. Unique connections matter when a view is set, replaced and
// set again: without them its events would be passed on twice. The closing viewChanged announces
// the region and magnification but does not report them as settled.
void QVCoreViewController::setView(QVCoreView* view) {
  if (fView == view) return;
  if (fView && fView->controller() == this) fView->setController(nullptr);
  fView = view;
  if (!view) return;
  if (fBackgroundColor.isValid()) view->setBackgroundColor(fBackgroundColor);
  view->setController(this);
  connect(view, &QVCoreView::enterEventSignal, this, &QVCoreViewController::enterEventSignal, Qt::UniqueConnection);
  connect(view, &QVCoreView::leaveEventSignal, this, &QVCoreViewController::leaveEventSignal, Qt::UniqueConnection);
  connect(view, &QVCoreView::mousePressEventSignal, this, &QVCoreViewController::mousePressEventSignal,
          Qt::UniqueConnection);
  connect(view, &QVCoreView::mouseReleaseEventSignal, this, &QVCoreViewController::mouseReleaseEventSignal,
          Qt::UniqueConnection);
  connect(view, &QVCoreView::keyPressEventSignal, this, &QVCoreViewController::keyPressEventSignal,
          Qt::UniqueConnection);
  connect(view, &QVCoreView::keyReleaseEventSignal, this, &QVCoreViewController::keyReleaseEventSignal,
          Qt::UniqueConnection);
  connect(view, &QVCoreView::wheelEventSignal, this, &QVCoreViewController::wheelEventSignal, Qt::UniqueConnection);
  viewChanged(false);
}

void QVCoreViewController::setBackgroundColor(QColor color) {
  fBackgroundColor = color;
  if (fView) fView->setBackgroundColor(color);
}

// ---- the provider ----

int QVCoreViewController::setDataProvider(QVCoreViewDataProvider* provider) { return setDataProvider(provider, false); }

// The rectangle is checked before any member changes, which is what leaves the view untouched on a
// refusal. The epoch grows before providerChanged, so the view already reads the new number when
// it is told.
int QVCoreViewController::setDataProvider(QVCoreViewDataProvider* provider, bool resetView) {
  if (!provider) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  const _QVRectF rect = provider->filteredImageRectAt100();
  if (int err = CheckPhotoRect(rect)) {
    QV_LOG_EVENT(err);
    return err;
  }
  // A zoom running toward the old photo's magnification ends where it is; one over a better
  // picture of the same photo (the view kept) goes on to its target.
  if (resetView) stopZoomAnimation();
  fProvider = QVRef<QVCoreViewDataProvider>::Retain(provider);
  fPhotoSize = QSizeF(rect.width, rect.height);
  if (resetView) {
    fMagnification = 0.0f;
    fCenterRI = QPointF(0.5, 0.5);
  }
  ++fEpoch;
  if (fView) fView->providerChanged();
  viewChanged(true);
  return 0;
}

// Magnification and centre are kept, so a provider set later without resetView appears at the same
// place. Without a provider, viewROI falls back to the stored region.
void QVCoreViewController::clearDataProvider() {
  if (!fProvider) return;
  fProvider = QVRef<QVCoreViewDataProvider>();
  fPhotoSize = QSizeF();
  ++fEpoch;
  if (fView) fView->providerChanged();
  viewChanged(true);
}

// The epoch stays as it is, because the provider is the same and only its size differs.
void QVCoreViewController::refreshPhotoSize() {
  if (!fProvider) return;
  const _QVRectF rect = fProvider->filteredImageRectAt100();
  const QSizeF size(rect.width, rect.height);
  if (size == fPhotoSize) return;
  if (int err = CheckPhotoRect(rect)) {
    QV_LOG_EVENT(err);  // the size drawn so far stays
    return;
  }
  fPhotoSize = size;
  viewChanged(true);
}

// The region calculations divide by sizes derived from these, so they run only once this holds.
bool QVCoreViewController::drawsPhoto() const {
  return fProvider && fView && fPhotoSize.width() > 0 && fPhotoSize.height() > 0 && fView->width() > 0 &&
         fView->height() > 0;
}

// ---- the visible region ----

QRectF QVCoreViewController::viewROI() const {
  if (!drawsPhoto()) return fRoi;
  const Placement p = placement();
  // With the photo drawn at 2000 x 1600, its origin at (-500, -400) and a view of 1000 x 800, the
  // region starts at (0.25, 0.25) and is 0.5 x 0.5.
  const QRectF visible(-p.origin.x() / p.size.width(), -p.origin.y() / p.size.height(), p.view.width() / p.size.width(),
                       p.view.height() / p.size.height());
  // A photo narrower than the view gives a region beyond it: drawn 500 wide at 250 in a view of
  // 1000, it runs from -0.5 to 1.5 and is cut to 0..1.
  return visible.intersected(QRectF(0, 0, 1, 1));
}

void QVCoreViewController::setViewROI(const QRectF& roi) {
  if (!drawsPhoto()) {
    if (roi == fRoi) return;
    fRoi = roi;
    emit roiChangedRI(roi);
    return;
  }
  float magnification = fMagnification;
  const Placement p = placement();
  const double w = roi.width() * fPhotoSize.width(), h = roi.height() * fPhotoSize.height();
  // The smaller ratio lets the whole region fit. Half of a 4000 x 3000 photo each way is 2000 x
  // 1500; in a view of 1000 x 1000 the ratios are 0.5 and 0.67, so 0.5 is taken. An empty or
  // non-finite region leaves the magnification alone and only moves the centre.
  if (std::isfinite(w) && std::isfinite(h) && w > 0 && h > 0)
    magnification = clampMag(float(std::min(p.view.width() / w, p.view.height() / h)));
  applyView(magnification, clampCenter(roi.center()), true);
}

void QVCoreViewController::setViewCenterRI(QPointF center) { applyView(fMagnification, clampCenter(center), true); }

void QVCoreViewController::panToRI(QPointF center) {
  if (drawsPhoto()) {
    setViewCenterRI(center);
    return;
  }
  // Without a photo the region given is moved as it is.
  fCenterRI = center;
  // An empty region has nothing to move, so only the centre is remembered.
  if (fRoi.isValid()) {
    QRectF moved = fRoi;
    moved.moveCenter(center);
    setViewROI(moved);
  }
}

void QVCoreViewController::viewGeometryChanged() { viewChanged(true); }

// Values are stored as given; callers clamp them first. A magnification of 0 stays 0, so a fitted
// view remains fitted when only its centre moves.
void QVCoreViewController::applyView(float magnification, QPointF center, bool settle) {
  fMagnification = magnification;
  fCenterRI = center;
  viewChanged(settle);
}

// The view hears of the change before listeners do. Each announced value is stored before its
// signal goes out, so a slot that changes the view again is compared with the newest value and an
// unchanged one is not repeated. The magnification is read after the region signal for the same
// reason. Settling is reported even if neither value changed.
void QVCoreViewController::viewChanged(bool settle) {
  if (fView) fView->placementChanged();
  const QRectF roi = viewROI();
  if (roi != fAnnouncedRoi) {
    fAnnouncedRoi = roi;
    emit roiChangedRI(roi);
  }
  const float magnification = effectiveMag();
  if (magnification != fAnnouncedMag) {
    fAnnouncedMag = magnification;
    emit zoomMagChangedSignal(magnification);
  }
  if (settle) emit roiDidChange();
}

// ---- drawing ----

void QVCoreViewController::repaint() {
  ++fRepaintCount;
  if (fView) fView->setNeedsDisplay(true);
}

void QVCoreViewController::fullRedraw() {
  ++fFullRedrawCount;
  if (fView) fView->updateRender();
}

// ---- the navigator ----

QVCoreViewControllerNav::QVCoreViewControllerNav(QObject* parent) : QVCoreViewController(parent) { setViewFlag(true); }

QVCoreViewControllerNav::~QVCoreViewControllerNav() = default;

// The mark itself does not move here; it follows once onROIChangedRI receives the resulting
// region.
void QVCoreViewControllerNav::moveViewCenter(QPointF center) { emit viewCenterChangedRI(center); }

// The region is kept even without a view, so a view set later can be marked with it.
void QVCoreViewControllerNav::onROIChangedRI(QRectF roi) {
  if (roi == fMarked) return;
  fMarked = roi;
  if (QVCoreView* v = view()) v->update();
}
