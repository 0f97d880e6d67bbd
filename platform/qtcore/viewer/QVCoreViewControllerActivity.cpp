// The view controller's activity and paint requests: activation, the reset, update records,
// the display profile and the view's rest, and the navigator's mark.
#include <QPainter>
#include <QTimer>

#include "QVCoreImage.h"
#include "QVCoreStackCreateImageParams.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewUpdateInfo.h"

// Switches the controller on and off, resets it, and hands update requests and display settings to
// the view, which may be absent and is tested before each use. An update record given to
// setNeedsImage is dropped while there is no view or the controller is inactive, completed at once
// after a dry run, and otherwise queued on the view. The base controller paints no marks; the
// navigator outlines its marked area.
void QVCoreViewController::activate(bool /*animate*/) {
  fActive = true;
  if (fView) fView->setActive(true);
}

void QVCoreViewController::deactivate() {
  fActive = false;
  stopZoomAnimation();
  // Stopping an animation has already cleared the flag, so this ends only a smooth zoom that no
  // timer was driving.
  if (fSmoothZoom) smoothZoomEnd();
  if (fView) fView->setActive(false);
}

void QVCoreViewController::clear() {
  stopZoomAnimation();
  fSmoothZoom = false;
  if (fView) {
    fView->dropUpdates();
    fView->setSmoothZoomMark(false);
    fView->setAllowSleep(true);
  }
  fMagnification = 0.0f;
  fCenterRI = QPointF(0.5, 0.5);
  if (fProvider)
    clearDataProvider();
  else
    viewChanged(true);
}

void QVCoreViewController::setNeedsImage(QVCoreViewUpdateInfo* info) {
  ++fNeedsImageCount;
  if (!info) {
    if (fView) fView->updateRender();
    return;
  }
  // Holds a reference until return, so the record outlives drop() or complete() whoever else lets
  // go of it.
  QVRef<QVCoreViewUpdateInfo> held = QVRef<QVCoreViewUpdateInfo>::Retain(info);
  if (!fView || !fActive) {
    info->drop();
    return;
  }
  if (info->dryRun()) {
    // The provider renders what it would show; the screen stays as it is.
    if (fProvider) {
      QVCoreStackCreateImageParams params(QStringLiteral("view"), effectiveMag());
      params.setRenderID(QStringLiteral("view"));
      QVCoreImage* image = nullptr;
      {
        // The inner block ends this guard's life before complete() runs.
        QVCoreViewDataProvider::CheapCall cheap;
        if (fProvider->createImage(params, image) == 0 && image) image->Release();
      }
    }
    info->complete();
    return;
  }
  fView->queueUpdate(info);
}

void QVCoreViewController::setDisplayProfileName(const QString& name) {
  if (fView) fView->setDisplayProfileName(name);
}

QString QVCoreViewController::displayProfileName() const { return fView ? fView->displayProfileName() : QString(); }

void QVCoreViewController::setAllowSleep(bool allow) {
  if (fView) fView->setAllowSleep(allow);
}

void QVCoreViewController::paintMarks(QPainter& /*painter*/) const {}

void QVCoreViewControllerNav::paintMarks(QPainter& painter) const {
  if (!fMarked.isValid() || fMarked.isEmpty()) return;
  const QRectF photo = photoRectInView();
  if (photo.isEmpty()) return;
  const QRectF mark(photo.x() + fMarked.x() * photo.width(), photo.y() + fMarked.y() * photo.height(),
                    fMarked.width() * photo.width(), fMarked.height() * photo.height());
  painter.save();
  painter.setPen(QPen(QColor(255, 255, 255), 1.0));
  painter.setBrush(Qt::NoBrush);
  // The half-unit inset keeps the pen inside the mark: with the photo at x 10 and 200 wide, a mark
  // at 0.25 of width 0.5 spans 60 to 160 and is stroked at 60.5 and 159.5.
  painter.drawRect(mark.adjusted(0.5, 0.5, -0.5, -0.5));
  painter.restore();
}
