// The view controllers: the values they keep and the region-of-interest traffic.
#include "QVCoreViewController.h"

#include <QScreen>

#include "QVCoreStackSoftProof.h"
#include "QVCoreView.h"

QVCoreViewController::QVCoreViewController(QObject* parent) : QObject(parent) {}

QSize QVCoreViewController::calcMaxViewSize() const {
  QVCoreView* view = fView.data();
  if (!view) return QSize();
  if (QScreen* screen = view->screen()) return screen->size() * screen->devicePixelRatio();
  return view->size();
}

QVCoreViewController::~QVCoreViewController() { setSoftProof(nullptr); }

void QVCoreViewController::setSoftProof(QVCoreStackSoftProof* proof) {
  if (proof) proof->retain();
  if (fSoftProof) fSoftProof->release();
  fSoftProof = proof;
}

void QVCoreViewController::setView(QVCoreView* view) {
  fView = view;
  if (view && fBackgroundColor.isValid()) view->setBackgroundColor(fBackgroundColor);
}

void QVCoreViewController::setBackgroundColor(QColor color) {
  fBackgroundColor = color;
  if (fView) fView->setBackgroundColor(color);
}

void QVCoreViewController::setROI(const QRectF& roi) {
  if (roi == fRoi) return;
  fRoi = roi;
  emit roiChangedRI(roi);
}

void QVCoreViewController::panToRI(QPointF center) {
  fPanCenter = center;
  if (fRoi.isValid()) {
    QRectF moved = fRoi;
    moved.moveCenter(center);
    setROI(moved);
  }
}

QVCoreViewControllerNav::QVCoreViewControllerNav(QObject* parent) : QVCoreViewController(parent) { setViewFlag(true); }

QVCoreViewControllerNav::~QVCoreViewControllerNav() = default;

void QVCoreViewControllerNav::moveViewCenter(QPointF center) { emit viewCenterChangedRI(center); }

void QVCoreViewControllerNav::onROIChangedRI(QRectF roi) { fMarked = roi; }
