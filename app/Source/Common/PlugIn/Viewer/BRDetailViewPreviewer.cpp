// The single-photo view puts what it has into the viewer: a plain picture through a new image
// provider, or the cached document of the shown photo; "fitReady" once the fit is drawn sharp.
#include <QElapsedTimer>
#include <QPointer>
#include <QThread>
#include <QTimer>

#include "BRDetailViewController.h"
#include "BRDetailViewPreflightController.h"
#include "BRDetailViewTrace.h"
#include "BRFullscreenPreviewController.h"
#include "HMSlideshowImageDataProvider.h"
#include "HMImageDataProvider.h"
#include "QVCoreView.h"
#include "QVCoreViewController.h"
#include "QVCoreViewUpdateInfo.h"
#include "QVLog.h"
#include "PCStackDocCtrlr.h"

int BRDetailViewController::onLoadPreview(const QVExploreKey& key, bool first, bool rebuild) {
  if (!mActive) return 0;
  log(QStringLiteral(")::onLoadPreview(%1)").arg(key.show()));
  QElapsedTimer clock;
  clock.start();
  mLoadingPreview = true;
  const int rc = loadCachedEntryIntoPreviewer(key, first, rebuild);
  mLoadingPreview = false;
  if (rc != 0 && rc != 1007 && rc != 1066) QVLogEvent(rc, __FILE__, __LINE__);
  log(QStringLiteral(")::onLoadPreview(%1) took %2 ms").arg(key.show()).arg(clock.elapsed()));
  return rc;
}

int BRDetailViewController::loadCachedEntryIntoPreviewer(const QVExploreKey& key, bool first, bool rebuild) {
  Q_ASSERT(QThread::currentThread() == thread());
  if (key != mCurrentKey) return 0;  // an entry of another photo is never installed
  if (!key.isValid()) return 1005;
  if (!mCache) return 1026;
  // Main-thread state only: a nested tick (a progress window's loop) finds it set and waits.
  if (mInstalling) return 1066;
  mInstalling = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{mInstalling};
  log(QStringLiteral(">>> ::loadCachedEntryIntoPreviewer(%1, %2, %3)").arg(key.show()).arg(first).arg(rebuild));
  QElapsedTimer clock;
  clock.start();
  QVDocRef doc = nullptr;
  bool settingsBurned = false, displayApplied = false;
  int serial = 0;
  PCStackDocCtrlr* docCtrlr = nullptr;
  BRDetailViewCache::ImageType type = BRDetailViewCache::kNone;
  mCache->get(key, doc, settingsBurned, serial, docCtrlr, type, displayApplied);
  if (docCtrlr) docCtrlr->Release();  // the view draws the document's preview
  if (!doc) {
    log(QStringLiteral(")::loadCachedEntryIntoPreviewer(%1) Cached stack controller not found.").arg(key.show()));
    return 0;
  }
  QVImageRef best = QVDocGetBestPreview(doc);
  if (!best) {
    QVDocRelease(doc);
    return 0;
  }
  const bool full = type == BRDetailViewCache::kFullSize;
  const QSize bounds(QVImageGetWidth(best), QVImageGetHeight(best));
  // A full-size document tells the photo's real size (the decoders hand it upright); a guessed
  // size (the thumbnail's) gives way to a larger document.
  if (full || mDocBounds.isEmpty() || (bounds.width() > mDocBounds.width() && bounds.height() > mDocBounds.height()))
    mDocBounds = bounds;
  QVImageRetain(best);
  QVDocRelease(doc);
  mImageType = type == BRDetailViewCache::kNone ? BRDetailViewCache::kDownsizedComposite : type;
  mSnapshotType.store(mImageType);
  const int rc = loadQVImageIntoPreviewer(key, best, mImageState == kStateNone, mImageType);
  QVImageRelease(best);
  if (rc != 0) return rc;
  mShowingImageOnly = false;
  mPreviewHasSettings = settingsBurned;
  mLoadedActualPixels = full;
  if (full) {
    if (mKeepActualPixels && mViewController) mViewController->setMagnification(1.0f);
    mImageState = mImageState == kStateActualPixels || mKeepActualPixels ? kStateActualPixels : kStateFit;
  } else {
    mImageState = kStateFit;
  }
  if (mPreflight) {
    if (full)
      mPreflight->fullLoaded();
    else
      mPreflight->fitLoaded();
  }
  if (BRDetailViewTrace::on())
    BRDetailViewTrace::line(QStringLiteral("loadCachedEntryIntoPreviewer %1").arg(BRDetailViewTrace::pathOf(key)));
  log(QStringLiteral("<<< ::loadCachedEntryIntoPreviewer(%1) time took: %2 ms").arg(key.show()).arg(clock.elapsed()));
  return 0;
}

int BRDetailViewController::loadQVImageIntoPreviewer(const QVExploreKey& key, QVImageRef image, bool providerFlag,
                                                     int shownType) {
  (void)providerFlag;
  if (!image) return 1005;
  if (mDocBounds.isEmpty()) return 0;
  QElapsedTimer clock;
  clock.start();
  const bool samePhoto = mImageProvider && key.isValid() && mImageProvider->key == key;
  auto* provider = new HMImageDataProvider();
  provider->setImage(image);
  provider->key = key;
  provider->setOriginalRect(_QVRectF{0, 0, float(mDocBounds.width()), float(mDocBounds.height())});
  if (mImageProvider) mImageProvider->Release();
  mImageProvider = provider;  // the one reference made above
  mShowingImageOnly = true;
  mLoadedActualPixels = false;
  mShownImageSize = QSize(QVImageGetWidth(image), QVImageGetHeight(image));
  if (mViewController) {
    // A better picture of the photo shown keeps the zoom and the place; a new photo starts at the
    // fit, or at 100 % while stepping at 100 %.
    // With the full-screen controller the viewer draws through the slideshow's provider, which
    // keeps the picture drawn for the slideshow's fades.
    BRFullscreenPreviewController* fullscreen =
        BRFullscreenPreviewController::exists() ? BRFullscreenPreviewController::sharedInstance() : nullptr;
    QVRef<QVCoreViewDataProvider> shown = QVRef<QVCoreViewDataProvider>::Retain(provider);
    if (fullscreen)
      shown = QVRef<QVCoreViewDataProvider>(fullscreen->createDataImageProvider(provider));
    const int rc = mViewController->setDataProvider(shown.get(), !samePhoto && !mKeepActualPixels);
    if (rc != 0) {
      QVLogEvent(rc, __FILE__, __LINE__);
      return rc;
    }
    if (!samePhoto && mKeepActualPixels) mViewController->setMagnification(1.0f);
    mViewController->activate(false);
    // A slideshow's fade renders the incoming photo (a dry run) and holds the screen meanwhile.
    if (fullscreen) fullscreen->loadImageForSlideshow();
    if (fullscreen && shown.get() != provider) {
      auto* slideshow = static_cast<HMSlideshowImageDataProvider*>(shown.get());
      fullscreen->onNewPreviewLoadedFromDetailView(key, slideshow->createdImage(),
                                                   _QVSize{mShownImageSize.width(), mShownImageSize.height()});
    }
  }
  if (mViewControllerNav) mViewControllerNav->setDataProvider(provider, !samePhoto);
  if (mView && mActive) mView->setFocus(Qt::OtherFocusReason);
  if (BRDetailViewTrace::on())
    BRDetailViewTrace::line(QStringLiteral("loadImagePreviewer type %1 %2x%3 %4")
                                .arg(shownType)
                                .arg(mShownImageSize.width())
                                .arg(mShownImageSize.height())
                                .arg(key.isValid() ? BRDetailViewTrace::pathOf(key) : QStringLiteral("-")));
  if (key.isValid()) watchFitReady(key, mShownImageSize);
  log(QStringLiteral("<<< ::loadQVImageIntoPreviewer(%1) time took: %2 ms").arg(key.show()).arg(clock.elapsed()));
  return 0;
}

void BRDetailViewController::watchFitReady(const QVExploreKey& key, QSize imageSize, int attempt) {
  if (mFitReadyShown || !mViewController || mDocBounds.isEmpty()) return;
  // Sharp at the fit: the picture has at least the pixels the fitted photo takes on the screen.
  const float fit = mViewController->calcFitMag();
  const QSize need(int(mDocBounds.width() * fit * 0.98f), int(mDocBounds.height() * fit * 0.98f));
  const QSize upright = (imageSize.width() >= imageSize.height()) == (need.width() >= need.height())
                            ? imageSize
                            : imageSize.transposed();
  if (upright.width() < need.width() || upright.height() < need.height()) return;
  QPointer<BRDetailViewController> self(this);
  QVRef<QVCoreViewUpdateInfo> info(new QVCoreViewUpdateInfo());
  info->setCompletionCB([self, key](QVCoreViewUpdateInfo*) {
    if (!self || self->mCurrentKey != key || self->mFitReadyShown) return;
    self->mFitReadyShown = true;
    if (BRDetailViewTrace::on()) BRDetailViewTrace::line(QStringLiteral("fitReady %1").arg(BRDetailViewTrace::pathOf(key)));
  });
  // A later paint request (the strip's selection, a resize) takes this one's place undrawn: wait
  // for the frame after it instead, a bounded number of times (a deactivation drops them too).
  info->setDropCB([self, key, imageSize, attempt](QVCoreViewUpdateInfo*) {
    if (!self || self->mCurrentKey != key || self->mFitReadyShown || !self->mActive || attempt >= 8) return;
    QTimer::singleShot(0, self, [self, key, imageSize, attempt] {
      if (self && self->mCurrentKey == key && !self->mFitReadyShown) self->watchFitReady(key, imageSize, attempt + 1);
    });
  });
  mViewController->setNeedsImage(info.get());
}

int BRDetailViewController::onPreparePreviewForGPU(const QVExploreKey& key) {
  // The neighbour's document waits in the cache; the view draws its preview when it is shown.
  log(QStringLiteral(")::onPreparePreviewForGPU(%1)").arg(key.show()));
  return 0;
}
