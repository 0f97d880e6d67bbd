// The view controllers: the values they keep and the region-of-interest traffic.
#include "QVCoreViewController.h"

#include "QVCoreStackSoftProof.h"
#include "QVCoreView.h"

QVCoreViewController::QVCoreViewController(QObject* parent) : QObject(parent) {}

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

QVCoreViewControllerNav::QVCoreViewControllerNav(QObject* parent) : QVCoreViewController(parent) {}

QVCoreViewControllerNav::~QVCoreViewControllerNav() = default;

void QVCoreViewControllerNav::moveViewCenter(QPointF center) { emit viewCenterChangedRI(center); }

void QVCoreViewControllerNav::onROIChangedRI(QRectF roi) { fMarked = roi; }
