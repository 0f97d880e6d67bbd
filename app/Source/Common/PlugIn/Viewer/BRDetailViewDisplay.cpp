// The single-photo view's viewer as a whole: the message over it when there is no photo to show,
// emptying it, the display's colour profile, drawing it again, and following a photo's rotation.
#include <QThread>

#include "BRDetailViewCache.h"
#include "BRDetailViewController.h"
#include "BRDetailViewTrace.h"
#include "BRViewMessage.h"
#include "HMImageDataProvider.h"
#include "IBRController.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVLog.h"

// ---- the message ----

void BRDetailViewController::updateMessage() { updateMessage(mCurrentKey); }

void BRDetailViewController::updateMessage(const QVExploreKey& key) {
  if (key.isValid()) {
    hideMessage();
    return;
  }
  showMessage(BRViewMessage::emptyText(mController ? mController->viewPhotosCount() : 0,
                                       mController && mController->searchOrFilterActive()));
}

void BRDetailViewController::showMessage(const QString& text) {
  if (!mActive || !mView) return;
  if (!mMessage) mMessage = std::make_unique<BRViewMessage>();
  const bool changed = mMessage->text() != text;
  mMessage->show(mView, text);
  if (changed && BRDetailViewTrace::on()) BRDetailViewTrace::line(QStringLiteral("message ") + text);
}

void BRDetailViewController::hideMessage() {
  if (!mMessage) return;
  const bool shown = !mMessage->text().isEmpty();
  mMessage->hide();
  if (shown && BRDetailViewTrace::on()) BRDetailViewTrace::line(QStringLiteral("message hidden"));
}

QString BRDetailViewController::messageText() const { return mMessage ? mMessage->text() : QString(); }

// ---- the viewer ----

int BRDetailViewController::clear() {
  if (mViewController) mViewController->clear();
  if (mViewControllerNav) mViewControllerNav->clear();
  unload(true);
  return 0;
}

void BRDetailViewController::setDisplayProfile(const QString& name) {
  mDisplayProfileName = name;
  // The pictures the viewer is given are converted to the display's colours here (the image road
  // and the stack's renders): the viewer is not told to convert them a second time. The
  // navigator keeps the name for the screen it is drawn on.
  if (mViewControllerNav) mViewControllerNav->setDisplayProfileName(name);
}

int BRDetailViewController::updatePreviews() {
  Q_ASSERT(QThread::currentThread() == thread());
  if (mViewController) {
    // The provider's rectangle may have changed (a turn): read again, then the same zoom.
    mViewController->refreshPhotoSize();
    mViewController->zoomToMag(mViewController->magnification(), false);
  }
  if (mViewControllerNav) {
    mViewControllerNav->refreshPhotoSize();
    mViewControllerNav->zoomToFit(false);
    mViewControllerNav->setNeedsImage(nullptr);
    if (mViewController) mViewControllerNav->onROIChangedRI(mViewController->viewROI());
  }
  return 0;
}

int BRDetailViewController::updateOrientation(const QVExploreKey& key, int from, int to) {
  Q_ASSERT(QThread::currentThread() == thread());
  // A photo not on the screen is built anew, turned, when it is shown next.
  if (!mActive || !key.isValid() || key != mCurrentKey) {
    removeCacheEntry(key);
    return 0;
  }
  int rc = loadMetadata(key);
  if (rc != 0) return rc;
  BRDetailViewCache::EntryCopy cached;
  if (mCache) mCache->get(key, cached);
  PCStackDocCtrlr* ctrlr = mDocCtrlr ? mDocCtrlr : cached.docCtrlr.get();
  if (ctrlr) {
    // The edit stack turns its layers; the cached entry holds the same controller.
    rc = ctrlr->rotate(to, false, true);
    if (rc != 0) {
      QVLogEvent(rc, __FILE__, __LINE__);
      return rc;
    }
    return updatePreviews();
  }
  // A cached preview without a controller is in the old orientation: built anew next time.
  if (cached.doc) removeCacheEntry(key);
  const QSizeF shown = mViewController ? mViewController->photoSize() : QSizeF();
  if (mImageProvider && !shown.isEmpty()) {
    // The picture's own sides turn with it (a quarter turn between the upright and the
    // transposed orientations swaps them).
    const auto transposed = [](int orientation) { return orientation >= 5 && orientation <= 8; };
    QSize turned = shown.toSize();
    if (transposed(from) != transposed(to)) turned.transpose();
    rc = mImageProvider->rotate(from, to, _QVSize{turned.width(), turned.height()});
    if (rc != 0) return rc;  // logged by the provider
    mDocBounds = turned;
    return updatePreviews();
  }
  // Nothing turnable on the screen (a document still building): shown again from the start.
  return load(key, true, false);
}
