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
#include "BRDetailViewLoadCmd.h"
#include "HMUtils.h"
#include "PCStackDocCtrlr.h"
#include "QVColorProfile.h"
#include "QVDocRawData.h"
#include "QVProcess.h"
#include "QVQtCF.h"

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

namespace {
// Whether two profiles describe the same colours: the same ICC data, or (where either has none)
// the same standard profile.
bool SameColours(QVColorProfileRef a, QVColorProfileRef b) {
  if (a == b) return true;
  const QVQtCF::Ref<CFDataRef> da(QVColorProfileCreateICCData(a)), db(QVColorProfileCreateICCData(b));
  if (da.get() && db.get()) return CFEqual(da.get(), db.get());
  const QVColorProfileStandardProfile sa = QVColorProfileGetStandard(a);
  return sa > 1 && sa == QVColorProfileGetStandard(b);
}
}  // namespace

int BRDetailViewController::transformImage(QVColorProfileRef from, QVColorProfileRef to, QVImageRef& image) {
  if (!image || !to) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  // A display of the picture's own colours (most often sRGB both): the picture as it is, without
  // a pass over its pixels on the way to the screen.
  {
    QVColorProfileRef srgb = from ? nullptr : QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
    const bool same = SameColours(from ? from : srgb, to);
    if (srgb) QVColorProfileRelease(srgb);
    if (same) return 0;
  }
  _QVImageCreateParams params{};
  int rc = QVImageGetCreateParams(image, &params);
  if (rc != 0) {
    QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  QVImageRef converted = nullptr;
  if ((rc = QVImageCreateWithParams3(&params, &converted)) != 0) {
    QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  // Without a profile of its own the picture is taken as sRGB (what the previews are).
  QVColorProfileRef srgb = from ? nullptr : QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  rc = QVColorProfileConvertProfile2(from ? from : srgb, to, image, converted, QVImageGetBounds(image),
                                     QVProcessGetNumProcessors(), kQVColorProfileRenderIntentRelative);
  if (srgb) QVColorProfileRelease(srgb);
  if (rc != 0) {
    QVLogEvent(rc, __FILE__, __LINE__);
    QVImageRelease(converted);
    return rc;
  }
  QVImageRelease(image);
  image = converted;
  return 0;
}

bool needToUseQVPhotoLayers(QVDocRef doc, bool fast) {
  return doc && QVDocGetQVPhoto(doc) && (!fast || !QVDocGetCompositeImage(doc));
}

int BRDetailViewController::loadCachedEntryIntoPreviewer(const QVExploreKey& key, bool first, bool rebuild) {
  Q_ASSERT(QThread::currentThread() == thread());
  if (key != mCurrentKey) return 0;  // an entry of another photo is never installed
  if (!key.isValid()) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  if (!mCache) {
    QVLogEvent(1026, __FILE__, __LINE__);
    return 1026;
  }
  // Main-thread state only: a nested tick (the progress window's loop) finds it set and waits.
  if (mInstalling) return 1066;
  mInstalling = true;
  struct Done {
    bool& flag;
    ~Done() { flag = false; }
  } done{mInstalling};
  log(QStringLiteral(">>> ::loadCachedEntryIntoPreviewer(%1, %2, %3)").arg(key.show()).arg(first).arg(rebuild));
  QElapsedTimer clock;
  clock.start();
  BRDetailViewCache::EntryCopy entry;
  mCache->get(key, entry);
  QVDocRef doc = entry.doc;
  const bool settingsBurned = entry.settingsBurned, displayApplied = entry.displayProfileApplied;
  const int serial = entry.stamp;
  const BRDetailViewCache::ImageType type = entry.type;
  const QVRef<PCStackDocCtrlr>& cachedCtrlr = entry.docCtrlr;
  const bool full = type == BRDetailViewCache::kFullSize;
  log(full ? QStringLiteral(")::loadCachedEntryIntoPreviewer() Loading 100%.")
           : QStringLiteral(")::loadCachedEntryIntoPreviewer() Loading proxy."));
  if (!doc && !cachedCtrlr) {
    // The entry the load found has given way since (the cache made room for another photo's):
    // the photo is loaded again instead of staying at what it shows.
    log(QStringLiteral(")::loadCachedEntryIntoPreviewer(%1) Cached stack controller not found.").arg(key.show()));
    if (mKeepActualPixels) return loadActualPixels(key);
    if (mImageType == BRDetailViewCache::kFullSize) mImageType = BRDetailViewCache::kNone;
    return loadFit(key, !isFastPreviewMode());
  }
  QVImageRef best = doc ? QVDocGetBestPreview(doc) : nullptr;
  if (best) {
    const QSize bounds(QVImageGetWidth(best), QVImageGetHeight(best));
    // A full-size document tells the photo's real size (the decoders hand it upright); a guessed
    // size (the thumbnail's) gives way to a larger document.
    if (full || mDocBounds.isEmpty() || (bounds.width() > mDocBounds.width() && bounds.height() > mDocBounds.height()))
      mDocBounds = bounds;
  }
  const BRDetailViewCache::ImageType shownType = type == BRDetailViewCache::kNone ? BRDetailViewCache::kDownsizedComposite : type;

  if (cachedCtrlr && !rebuild)
    return installDocCtrlr(key, cachedCtrlr.get(), shownType, settingsBurned, clock);

  // The photo's stored edit settings: a photo the catalogue does not know has none.
  QString writer;
  CFDataRef settings = nullptr;
  int rc = HMUtils::getPhotoSettings(key, writer, settings);
  if (rc == kQVResultMissingEntry || rc == 1063) rc = 0;
  QVQtCF::Ref<CFDataRef> settingsHold(settings);
  if (rc != 0) return rc;
  QVDocRawDataRef raw = nullptr;
  if (doc && (rc = QVDocGetRawData(doc, &raw)) != 0) return rc;

  // A plain picture needs no edit stack: no proxy, nothing to apply, no layers.
  if (doc && best && !QVDocGetScaledProxy(doc) && (settingsBurned || !settings) &&
      !needToUseQVPhotoLayers(doc, isFastPreviewMode())) {
    mImageType = shownType;
    mSnapshotType.store(mImageType);
    // The picture in the display's colours: a copy converted from the document's profile,
    // unless the service converted it already or no display profile is known.
    QVImageRef shown = best;
    QVImageRetain(shown);
    if (!displayApplied && !mDisplayProfileName.isEmpty()) {
      QVColorProfileRef device = QVColorProfileCreateDeviceNamed(QVQtCF::Ref<CFStringRef>(QVQtCF::createString(mDisplayProfileName)).get());
      if (device) {
        transformImage(QVDocGetColorProfile(doc), device, shown);
        QVColorProfileRelease(device);
      }
    }
    rc = loadQVImageIntoPreviewer(key, shown, mImageState == kStateNone, mImageType);
    QVImageRelease(shown);
    if (rc != 0) return rc;
    saveToThumbnailHQ(key, serial, std::string(), mDisplayProfileName, best);
    afterInstall(key, full, settingsBurned, clock);
    return 0;
  }
  if (!doc) return 0;

  // The document road: an edit-stack controller shows the photo with its settings.
  if (raw) {
    _QVRect rect{0, 0, 0, 0};
    if (QVDocRawDataCalcRawOrigImageRectAt100(raw, &rect) == 0 && rect.width > 0 && rect.height > 0 &&
        mDocBounds.isEmpty()) {
      log(QStringLiteral("): Set mDocBounds from QVDocRawDataCalcRawOrigImageRectAt100 for %1").arg(key.show()));
      mDocBounds = QSize(rect.width, rect.height);
    }
  }
  if (mDocBounds.isEmpty()) {
    onLoadUnavailable(false);
    return 0;
  }
  log(QStringLiteral(")::loadCachedEntryIntoPreviewer(%1) blockUntilReady took: %2").arg(key.show()).arg(clock.elapsed()));
  log(QStringLiteral(")::loadCachedEntryIntoPreviewer(%1) bounds: %2x%3")
          .arg(key.show())
          .arg(mDocBounds.width())
          .arg(mDocBounds.height()));
  if (!mLoadCmd) return 1026;
  const LensHold lens = lensForBuild(key);
  PCStackDocCtrlr* built = nullptr;
  rc = mLoadCmd->load(doc, full, settingsBurned ? nullptr : settings, _QVSize{mDocBounds.width(), mDocBounds.height()},
                      lens.get(), true, mCurrentKey, built, pathOf(key).path());
  QVRef<PCStackDocCtrlr> builtHold(built);
  if (rc == 1066) {
    QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  if (rc == 1007) return 0;
  if (rc != 0) {
    QVLogEvent(rc, __FILE__, __LINE__);
    return rc;
  }
  log(QStringLiteral(")::loadCachedEntryIntoPreviewer(%1) blockUntilReady took: %2").arg(key.show()).arg(clock.elapsed()));
  if (!built) return 0;  // logged by the build
  mCache->store(key, doc, settingsBurned, type, serial, built, full, displayApplied);
  saveToThumbnailHQ(key, serial, built);
  // The progress window's loop let the user step on or leave: the build stays in the cache.
  if (key != mCurrentKey || !mActive) return 0;
  const BRDetailViewCache::ImageType builtType =
      full ? BRDetailViewCache::kFullSize
           : (type != BRDetailViewCache::kNone ? type
                                               : (raw ? BRDetailViewCache::kRawProxy : BRDetailViewCache::kEmbeddedJpeg));
  log(QStringLiteral(")::loadCachedEntryIntoPreviewer(%1) LOADER took: %2 ms").arg(key.show()).arg(clock.elapsed()));
  return installDocCtrlr(key, built, builtType, settingsBurned, clock);
}

int BRDetailViewController::installDocCtrlr(const QVExploreKey& key, PCStackDocCtrlr* ctrlr,
                                            BRDetailViewCache::ImageType type, bool settingsBurned,
                                            const QElapsedTimer& clock) {
  if (!mActive || mDocBounds.isEmpty() || !ctrlr) return 0;
  const bool samePhoto = (mImageProvider && mImageProvider->key == key) || (mDocCtrlr && mDocCtrlr->key() == key);
  const bool nothingShown = mImageType == BRDetailViewCache::kNone;
  ctrlr->updateOrigImageRectAt100(_QVRectF{0, 0, float(mDocBounds.width()), float(mDocBounds.height())});
  ctrlr->AddRef();
  if (mDocCtrlr) mDocCtrlr->Release();
  mDocCtrlr = ctrlr;
  if (mImageProvider) mImageProvider->Release();
  mImageProvider = nullptr;
  mImageType = type;
  mSnapshotType.store(mImageType);
  if (mViewController) {
    const int rc = mViewController->setDataProvider(ctrlr, !samePhoto && !mKeepActualPixels);
    if (rc != 0) {
      QVLogEvent(rc, __FILE__, __LINE__);
      return rc;
    }
    if (!samePhoto && mKeepActualPixels) mViewController->setMagnification(1.0f);
    log(QStringLiteral(")::loadCachedEntryIntoPreviewer(%1) calling viewController()->activate().").arg(key.show()));
    mViewController->activate(false);
  }
  if (mViewControllerNav) {
    mViewControllerNav->setDataProvider(ctrlr, nothingShown || !samePhoto);
    mViewControllerNav->activate(false);
  }
  if (mView) mView->setFocus(Qt::OtherFocusReason);
  // The controller renders what the view needs: the fit is sharp once drawn.
  mShownImageSize = mDocBounds;
  const bool full = type == BRDetailViewCache::kFullSize;
  afterInstall(key, full, settingsBurned, clock);
  mShowingImageOnly = false;
  watchFitReady(key, mDocBounds);
  return 0;
}

void BRDetailViewController::afterInstall(const QVExploreKey& key, bool full, bool settingsBurned,
                                          const QElapsedTimer& clock) {
  mShowingImageOnly = false;
  mPreviewHasSettings = settingsBurned;
  mLoadedActualPixels = full;
  if (full) {
    if (mKeepActualPixels && mViewController) mViewController->setMagnification(1.0f);
    mImageState = mImageState == kStateActualPixels || mKeepActualPixels ? kStateActualPixels : kStateFit;
  } else {
    mImageState = kStateFit;
  }
  setCurrentTool(mImageState == kStateActualPixels || mImageType == BRDetailViewCache::kFullSize);
  if (mPreflight) {
    if (full)
      mPreflight->fullLoaded();
    else
      mPreflight->fitLoaded();
  }
  if (BRDetailViewTrace::on())
    BRDetailViewTrace::line(QStringLiteral("loadCachedEntryIntoPreviewer %1").arg(BRDetailViewTrace::pathOf(key)));
  log(QStringLiteral("<<< ::loadCachedEntryIntoPreviewer(%1) time took: %2 ms").arg(key.show()).arg(clock.elapsed()));
}

int BRDetailViewController::loadQVImageIntoPreviewer(const QVExploreKey& key, QVImageRef image, bool providerFlag,
                                                     int shownType) {
  (void)providerFlag;
  if (!image) return 1005;
  if (mShutdown) return 1063;  // the provider made now would outlive the controller's release of it
  if (mDocBounds.isEmpty()) return 0;
  QElapsedTimer clock;
  clock.start();
  const bool samePhoto =
      key.isValid() && ((mImageProvider && mImageProvider->key == key) || (mDocCtrlr && mDocCtrlr->key() == key));
  auto* provider = new HMImageDataProvider();
  // The levels of a photo's picture take the main thread tens of milliseconds: a pool thread
  // builds them while the view draws the picture itself.
  provider->setImageLevelsInBackground(image);
  provider->key = key;
  provider->setOriginalRect(_QVRectF{0, 0, float(mDocBounds.width()), float(mDocBounds.height())});
  if (mImageProvider) mImageProvider->Release();
  mImageProvider = provider;  // the one reference made above
  if (mDocCtrlr) mDocCtrlr->Release();
  mDocCtrlr = nullptr;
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
  // A later paint request (the strip's selection, a resize, each layout step of the panes) takes
  // this one's place undrawn: wait for the frame after it instead. On a busy machine a dozen of
  // them can come before one frame is drawn; the bound only stops a view that never draws (a
  // deactivation drops them too).
  info->setDropCB([self, key, imageSize, attempt](QVCoreViewUpdateInfo*) {
    if (!self || self->mCurrentKey != key || self->mFitReadyShown || !self->mActive || attempt >= 500) return;
    QTimer::singleShot(0, self, [self, key, imageSize, attempt] {
      if (self && self->mCurrentKey == key && !self->mFitReadyShown) self->watchFitReady(key, imageSize, attempt + 1);
    });
  });
  mViewController->setNeedsImage(info.get());
}

