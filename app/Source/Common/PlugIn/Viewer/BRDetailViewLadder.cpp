// The single-photo view's quality ladder: a photo is shown from the quickest picture at hand,
// then the loader's fit preview, then at 100 % on demand; results land in the document cache and
// reach the viewer through the command queue.
#include <QColor>
#include <QFileInfo>
#include <QImage>
#include <QThread>

#include "IBRController.h"
#include "BRDetailViewController.h"
#include "BRDetailViewIterator.h"
#include "BRDetailViewLoader.h"
#include "BRDetailViewPreflightController.h"
#include "BRDetailViewTrace.h"
#include "HMBadFileTracker.h"
#include "HMImageDataProvider.h"
#include "PCDocItem.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreViewController.h"
#include "HMSettings.h"
#include "QVExploreMediaItem.h"
#include "QVExploreMetadataProperties.h"
#include "QVExploreService.h"
#include "QVImageColorTransform.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcEntry.h"
#include "QVPreviewSvcRunnable.h"

namespace {
// The grid's thumbnails are 160 x 120 whatever the photo's shape: drawn at the photo's aspect.
QImage CorrectAspect(const QImage& image, QSize bounds, double tolerance) {
  // An empty size is turned away before the divisions below, which need a height above zero.
  if (image.isNull() || bounds.isEmpty()) return image;
  const double want = double(bounds.width()) / bounds.height();
  const double have = double(image.width()) / image.height();
  // The tolerance is relative to the wanted ratio. For a 6000 x 4000 photo a 160 x 120 thumbnail
  // has 1.33 against 1.5, more than 1 % off, and becomes 160 x 107. A 4:3 photo's thumbnail is
  // returned as it is.
  if (std::abs(want - have) <= tolerance * want) return image;
  // Landscape photos keep the width, portrait ones the height.
  if (want >= 1.0) return image.scaled(image.width(), std::max(1, int(std::lround(image.width() / want))));
  // A 4000 x 6000 photo turns 160 x 120 into 80 x 120. The lower limit of 1 keeps an extremely
  // narrow photo from being scaled to nothing.
  return image.scaled(std::max(1, int(std::lround(image.height() * want))), image.height());
}

// The exact size is the only mark of a grid thumbnail; pictures of other sizes are not reshaped by
// loadThumbnail.
bool IsGridThumbnail(const QImage& image) {
  return (image.width() == 160 && image.height() == 120) || (image.width() == 120 && image.height() == 160);
}
}  // namespace

// The lookup's return code is dropped: callers recognise failure by the empty path.
QVQtPath BRDetailViewController::pathOf(const QVExploreKey& key) const {
  QVExploreService* service = QVExploreService::sharedInstance();
  QVQtPath path;
  if (service && key.isValid()) service->pathFromKey(key, &path);
  return path;
}

// Makes key the current photo and starts the ladder at the best step the cache allows. It must run
// on the controller's own thread, as it changes state without a lock. The same key again does
// nothing unless force is set. A return of 0 means the work was started or queued, not that the
// picture is on the screen.
int BRDetailViewController::load(const QVExploreKey& key, bool force, bool providerFlag) {
  Q_ASSERT(QThread::currentThread() == thread());
  if (mShutdown) return 0;  // a change delivered after the shutdown installs nothing
  updateMessage(key);
  if (!key.isValid()) {
    if (mViewController) mViewController->clearDataProvider();
    unload(true);
    return 0;
  }
  if (mCache) mCache->cancelClearTimer();
  // Only a change of photo is counted, not a forced reload of the same one.
  if (key != mCurrentKey)
    ++mPhotoCount;
  else if (!force)
    return 0;
  const QVQtPath path = pathOf(key);
  const bool sync = key.origin() == QVExploreKey::kOriginSync;
  // Photos of the sync origin may go on without a path; they also skip the file checks below.
  if (!sync && path.path().isEmpty()) {
    QVLogEvent(1002, __FILE__, __LINE__);
    return 1002;
  }
  log(QStringLiteral(")::load(%1,%2) %3").arg(key.show()).arg(force).arg(path.filename()));
  // Read before unload(), which resets the state to kStateNone; the preflight hint likewise needs
  // the old mCurrentKey, which unload() clears.
  const int previousState = mImageState;
  if (mPreflight) mPreflight->hintLoad(mCurrentKey, key);
  unload(false);
  mCurrentKey = key;
  {
    // The copy of the key is written under its mutex, whereas mCurrentKey is not guarded.
    std::lock_guard<std::mutex> hold(mSnapshotMutex);
    mSnapshotKey = key;
  }
  mFitReadyShown = false;
  makeDoc();
  // At 100 % the next photo is shown at 100 % too (also when stepping on before it arrived).
  mKeepActualPixels = previousState == kStateActualPixels || (previousState == kStateNone && mKeepActualPixels);
  // A file gone since the listing, or one that crashed the application before: the unavailable
  // picture, without opening it.
  const bool gone = !sync && !QFileInfo::exists(path.path());
  const bool bad = !sync && HMBadFileTracker::exists() && HMBadFileTracker::sharedInstance()->badFiles().contains(path);
  if (gone || bad) {
    if (gone) log(QStringLiteral(")::load() Photo does not exist: %1").arg(path.filename()));
    queueCommand(kCmdLoadUnavailable, key, false, false);
    return 0;
  }
  // The return code is not used: a photo whose metadata fails to load still goes through the
  // picture steps.
  loadMetadata(key);
  BRDetailViewCache::ImageType cached = BRDetailViewCache::kNone;
  const bool inCache = mCache && mCache->contains(key, cached);
  if (inCache && cached == BRDetailViewCache::kFullSize) {
    // A full rendering is the top of the ladder, so neither a thumbnail nor a loader job is
    // needed.
    mImageType = BRDetailViewCache::kFullSize;
    queueCommand(kCmdLoadPreview, key, false, false);
  } else if (mKeepActualPixels) {
    // Stepping at 100 % stays at 100 %: the new photo's full rendering at once, no thumbnail.
    log(QStringLiteral(")::load() need to load 100%."));
    // A smaller cached preview is queued first, to have something on the screen while the full
    // rendering is made.
    if (inCache) queueCommand(kCmdLoadPreview, key, false, false);
    loadActualPixels(key);
  } else if (inCache) {
    log(QStringLiteral(")::load() cached doc present"));
    bool handled = false;
    loadThumbnail(key, true, providerFlag, handled);
    // The cached document is queued only while the thumbnail step left a type ranked no higher
    // than an embedded JPEG; a better picture stays.
    if (mImageType <= BRDetailViewCache::kEmbeddedJpeg) queueCommand(kCmdLoadPreview, key, false, false);
  } else {
    log(QStringLiteral(")::load() need to load fit"));
    bool handled = false;
    loadThumbnail(key, true, providerFlag, handled);
    // The preflight hears of it only when the loader accepted the job. In fast preview mode the
    // rendering asked for is not the accurate one.
    if (loadFit(key, !isFastPreviewMode()) == 0 && mPreflight) mPreflight->proxyLoaded();
  }
  return 0;
}

// With the setting off this succeeds and leaves data null, so callers must expect null along with
// 0. The item and metadata copies are released here on every path, also when the read fails or the
// item is no media item. Code 1016 is turned into success.
int BRDetailViewController::loadLensCorrectionData(const QVExploreKey& key, QVImageFormatLensDataRef& data) {
  data = nullptr;
  if (!HMSettings::sharedInstance()->applyLensCorrectionToRaw()) return 0;
  QVExploreService* service = QVExploreService::sharedInstance();
  if (!service) return 1063;
  QVExploreBaseItem* item = nullptr;
  int rc = service->readCopy(key, 16, &item);
  if (rc == 0)
    if (auto* media = dynamic_cast<QVExploreMediaItem*>(item))
      if (QVExploreMetadataProperties* metadata = media->metadataCopy()) {
        rc = metadata->createLensCorrectionData(data);
        metadata->Release();
      }
  if (item) item->Release();
  return rc == 1016 ? 0 : rc;
}

// A failure is logged, except 1007, and does not stop the build: the holder is returned with
// whatever was obtained, possibly nothing.
BRDetailViewController::LensHold BRDetailViewController::lensForBuild(const QVExploreKey& key) {
  QVImageFormatLensDataRef lens = nullptr;
  if (const int rc = loadLensCorrectionData(key, lens); rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  return LensHold(lens);
}

// Asks only the preview service's cache, so nothing is rendered; an empty size means there is no
// entry.
QSize BRDetailViewController::previewSvcDocumentSize(const QVExploreKey& key) const {
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  QVRef<QVPreviewSvcEntry> entry(service ? service->checkCacheCopy(key) : nullptr);
  return entry ? entry->getDocumentSize() : QSize();
}

// Shows the quickest picture at hand. handled tells whether something was put on the screen, the
// unavailable picture included; 0 with handled false means no picture was found, which is not an
// error.
int BRDetailViewController::loadThumbnail(const QVExploreKey& key, bool logIt, bool providerFlag, bool& handled) {
  handled = false;
  if (logIt) log(QStringLiteral(")::loadThumbnail(%1,%2)").arg(key.show()).arg(logIt));
  const QVQtPath path = pathOf(key);
  if (path.path().isEmpty()) return 1002;
  const bool raw = key.origin() != QVExploreKey::kOriginSync && path.isRawPhoto();
  QImage picture;
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  QVRef<QVPreviewSvcEntry> entry(service ? service->checkCacheCopy(key) : nullptr);
  if (entry) {
    // The service already knows that the photo cannot be shown, so no other source is tried.
    if (entry->cannotBeShown()) {
      onLoadUnavailable(false);
      handled = true;
      return 0;
    }
    // Asks first for a picture in the display's profile, then for one without a named profile.
    // When no display profile is set the second request would equal the first, so it is left out.
    int32_t serial = -1;
    if (!entry->getPreviewCopy(picture, QString(), mDisplayProfileName, serial) && !mDisplayProfileName.isEmpty() &&
        entry->getPreviewCopy(picture, QString(), QString(), serial)) {
      // The photo's own colours: converted for the display here.
      if (QVColorProfileRef display = QVImageColorTransform::createProfileNamed(mDisplayProfileName)) {
        // A failed conversion is only logged and the picture is used anyway.
        if (const int rc = QVImageColorTransform::convert(nullptr, display, &picture)) QVLogEvent(rc, __FILE__, __LINE__);
        QVColorProfileRelease(display);
      }
    }
  }
  // The grid's own picture of the photo when the service holds none.
  if (picture.isNull() && mController) mController->getCachedImage(key, 1, 1, QString(), picture);
  if (picture.isNull()) {
    log(QStringLiteral(")::loadThumbnail(%1) No thumbnail!").arg(key.show()));
    return 0;
  }
  // Without the photo's size the picture stands for it (a later document tells the real one).
  if (mDocBounds.isEmpty()) mDocBounds = picture.size();
  // Comes after mDocBounds is filled: if the thumbnail itself stood in for the size, the ratios
  // agree and it stays unchanged.
  if (IsGridThumbnail(picture)) picture = CorrectAspect(picture, mDocBounds, 0.01);
  int type = BRDetailViewCache::kThumbnail;
  const QSize fit = getFitSize();
  // Small means below the fit size on both sides: for a fit of 1600 x 1000, a 1500 x 1000 picture
  // is not small and counts as a downsized composite. Raw photos go by 256 pixels instead, so 256
  // x 171 is a thumbnail and 1616 x 1080 an embedded JPEG. lowResPreviewReady replaces only a
  // thumbnail, so the type decides whether a later result is shown.
  const bool small = picture.width() < fit.width() && picture.height() < fit.height();
  if (raw)
    type = picture.width() <= 256 && picture.height() <= 256 ? BRDetailViewCache::kThumbnail
                                                             : BRDetailViewCache::kEmbeddedJpeg;
  else
    type = small ? BRDetailViewCache::kThumbnail : BRDetailViewCache::kDownsizedComposite;
  QVImageRef image = PCDocItem::createImageFromPicture(picture);
  if (!image) return 1005;
  mImageType = type;
  const int rc = loadQVImageIntoPreviewer(key, image, providerFlag, type);
  // The reference made above is given back whether or not the viewer took the picture.
  QVImageRelease(image);
  if (rc == 0) {
    mImageState = kStateThumbnail;
    // Published only after success, for lowResPreviewReady, which reads it on another thread.
    mSnapshotType.store(mImageType);
    handled = true;
    BRDetailViewTrace::line(QStringLiteral("loadThumbnail %1").arg(path.path()));
  }
  return rc;
}

int BRDetailViewController::loadFit(const QVExploreKey& key, bool accurate) {
  if (!mLoader) return 1026;
  QSize size = getFitSize();
  // A photo much larger than the screen is rendered at half its size, never whole.
  const QSize half = mDocBounds / 2;
  // For a fit of 1600 x 1000, an 8000 x 6000 photo is rendered at 4000 x 3000. A 3000 x 2000 photo
  // has a half of 1500 x 1000, which exceeds neither side, so the fit size stays.
  if (half.width() > size.width() || half.height() > size.height()) size = half;
  bool corrupt = false;
  const bool current = key == mCurrentKey;
  const int rc = mLoader->loadFit(key, size, accurate, current, corrupt);
  // Only the current photo's damage reaches the screen; for a neighbour loaded ahead the return
  // code is all that is reported.
  if (corrupt && current) queueCommand(kCmdLoadUnavailable, key, true, true);
  return rc;
}

// Takes no size, unlike loadFit. A corrupt photo is announced through the queue only if it is the
// current one.
int BRDetailViewController::loadActualPixels(const QVExploreKey& key) {
  if (!mLoader) return 1026;
  bool corrupt = false;
  const int rc = mLoader->loadActualPixels(key, corrupt);
  if (corrupt && key == mCurrentKey) {
    log(QStringLiteral("BRDetailViewController:loadActualPixels() photo is corrupt."));
    queueCommand(kCmdLoadUnavailable, key, true, true);
  }
  return rc;
}

// ---- the loader's results (loader and service threads) ----

void BRDetailViewController::error(const QVExploreKey& key) {
  // Only queues a command, since this thread must not touch the viewer. Results for a photo
  // already left behind are dropped.
  if (isCurrent(key)) queueCommand(kCmdLoadUnavailable, key, false, true);
}

void BRDetailViewController::notSupported(const QVExploreKey& key) {
  if (isCurrent(key)) queueCommand(kCmdLoadUnavailable, key, false, true);
}

// The result is cached whichever photo it belongs to, but shown only while the current one still
// has a mere thumbnail, so it cannot push out a better picture.
void BRDetailViewController::lowResPreviewReady(const QVExploreKey& key, QVPreviewSvcRunnable* job) {
  cacheJob(job);
  if (isCurrent(key) && mSnapshotType.load() == BRDetailViewCache::kThumbnail)
    queueCommand(kCmdLoadThumbnail, key, true, false);
}

void BRDetailViewController::previewReady(const QVExploreKey& key, QVPreviewSvcRunnable* job) {
  // Stops when there was no document to keep or the cache holds a better one, so no command is
  // queued for a rejected result.
  if (!cacheJob(job)) return;
  if (isCurrent(key)) {
    log(QStringLiteral(")::previewReady() Results are current, load the preview."));
    queueCommand(kCmdLoadPreview, key, false, false);
    return;
  }
  // A neighbour's result stays in the cache for the step to it; others only in the cache too.
  if (mIterator && (mIterator->getNextKey(QVExploreKey()) == key || mIterator->getPreviousKey(QVExploreKey()) == key)) {
    log(QStringLiteral(")::previewReady() Results are future, prepare on background thread."));
    // Only raw neighbours are prepared ahead; others wait in the cache until they are stepped to.
    if (job && job->params() && job->params()->fPath.isRawPhoto()) queueCommand(kCmdPreparePreviewForGPU, key, false, false);
  }
}

// Files a finished job's document in the cache by quality and returns true only if it was stored.
// Its own reference to the document is released on both ways out after the retain.
bool BRDetailViewController::cacheJob(QVPreviewSvcRunnable* job) {
  if (!job || !mCache) return false;
  QVPreviewSvcParams* params = job->params();
  const QVExploreKey key = job->key();
  const int32_t flags = params ? params->fFlags : 0;
  const bool raw = params && params->fPath.isRawPhoto();
  QVDocRef doc = job->document() ? QVDocRetain(job->document()) : nullptr;
  if (!doc) return false;
  BRDetailViewCache::ImageType type = BRDetailViewCache::kDownsizedComposite;
  // The full-size flag goes before the raw test, so a raw photo at 100 % is filed as full size.
  // Without parameters the result counts as a downsized composite.
  if (flags & QVPreviewSvcParams::kFlagFullSize)
    type = BRDetailViewCache::kFullSize;
  else if (raw)
    type = (flags & QVPreviewSvcParams::kFlagRawProxy) ? BRDetailViewCache::kRawProxy : BRDetailViewCache::kEmbeddedJpeg;
  // A late result never replaces a better one of the same photo.
  BRDetailViewCache::ImageType held = BRDetailViewCache::kNone;
  // Only a strictly better type blocks the store; an equal one is replaced, so a newer rendering
  // of the same quality gets in.
  if (mCache->contains(key, held) && held > type) {
    QVDocRelease(doc);
    return false;
  }
  const bool full = type == BRDetailViewCache::kFullSize;
  mCache->store(key, doc, job->settingsApplied(), type, params ? params->fSerial : 0, nullptr, full, false);
  log(QStringLiteral(")::cacheJob() %1 type: %2 from disk cache: %3 settings burned: %4")
          .arg(key.show())
          .arg(int(type))
          .arg(job->fromDiskCache() ? "Yes" : "No", job->settingsApplied() ? "Yes" : "No"));
  QVDocRelease(doc);
  return true;
}

// Drops what belongs to the current photo and resets the ladder's state. The document cache is
// left alone, and so is mKeepActualPixels, which load() needs when stepping on before a 100 %
// picture arrived.
void BRDetailViewController::unload(bool providerFlag) {
  (void)providerFlag;
  if (mCurrentKey.isValid()) {
    log(QStringLiteral(")::unload()"));
    if (BRDetailViewTrace::on()) BRDetailViewTrace::line(QStringLiteral("unload %1").arg(BRDetailViewTrace::pathOf(mCurrentKey)));
  }
  // The pointers are cleared after their release, so a second unload() does not release them
  // again.
  if (mImageProvider) mImageProvider->Release();
  mImageProvider = nullptr;
  releaseDoc();
  if (mDocCtrlr) mDocCtrlr->Release();
  mDocCtrlr = nullptr;
  mCurrentKey = QVExploreKey();
  {
    std::lock_guard<std::mutex> hold(mSnapshotMutex);
    mSnapshotKey = QVExploreKey();
  }
  mImageState = kStateNone;
  mImageType = BRDetailViewCache::kNone;
  mSnapshotType.store(0);
  mShowingImageOnly = true;
  mPreviewHasSettings = false;
  mLoadedActualPixels = false;
  mDocBounds = QSize();
  mShownImageSize = QSize();
}

// The caller borrows the image and must not release it, as it is kept in mUnavailableImage for the
// next use. If the resource is missing, a plain grey 480 x 320 picture takes its place.
QVImageRef BRDetailViewController::unavailableImage() {
  // Made when first shown, not with the view: most sessions never show it, and the browse
  // screen's memory should not hold a picture nobody sees.
  if (!mUnavailableImage) {
    QImage unavailable(QStringLiteral(":/QVWidgets/ZarvoImageUnavailable"));
    if (unavailable.isNull()) {
      unavailable = QImage(480, 320, QImage::Format_RGB888);
      unavailable.fill(QColor(60, 60, 60));
    }
    mUnavailableImage = PCDocItem::createImageFromPicture(unavailable);
  }
  return mUnavailableImage;
}

void BRDetailViewController::onLoadUnavailable(bool keepBest) {
  // A failed job after a picture was shown keeps that picture (the best the ladder reached).
  if (keepBest && mImageType != BRDetailViewCache::kNone) return;
  const QVImageRef unavailable = unavailableImage();
  if (!unavailable) return;
  mDocBounds = QSize(QVImageGetWidth(unavailable), QVImageGetHeight(unavailable));
  // Passed with an invalid key, so the placeholder is not put forward as the photo's own picture.
  loadQVImageIntoPreviewer(QVExploreKey(), unavailable, true, BRDetailViewCache::kNone);
  mImageState = kStateNone;
  // The placeholder does not count as a picture reached: a later call with keepBest finds kNone
  // and shows it again.
  mImageType = BRDetailViewCache::kNone;
  mSnapshotType.store(0);
}
