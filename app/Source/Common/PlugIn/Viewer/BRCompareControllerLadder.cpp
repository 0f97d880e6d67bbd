// The compare quality ladder: each photo first shows what the preview service already holds
// (its thumbnail), then its embedded preview, then a render of at least half size, and its actual
// pixels once it is zoomed past what it holds; every render is turned into the layer's provider on
// the load thread and reaches the main thread as a command.
#include <QImage>

#include <algorithm>
#include <mutex>
#include <cmath>

#include "BRCompareController.h"
#include "BRCompareViewController.h"
#include "BRCompareViewItem.h"
#include "BRCompareViewItems.h"
#include "BRCompareViewLayer.h"
#include "BRCompareViewLoadCmd.h"
#include "BRCompareViewLoadCmdJob.h"
#include "BRQueuedJobs.h"
#include "HMImageDataProvider.h"
#include "HMSettings.h"
#include "QVCoreView.h"
#include "QVDoc.h"
#include "QVExploreMediaItem.h"
#include "QVExplorePhoto.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcEntry.h"
#include "QVPreviewSvcParams.h"
#include "QVPreviewSvcRunnable.h"
#include "QVProcess.h"
#include "ZarvoImageUnavailable.h"

namespace {

// A picture as the viewer's provider of a photo of the given size at 100 % (empty: its own).
HMImageDataProvider* ProviderForPicture(const QImage& picture, int width, int height) {
  // The result is null when the picture yields no image. Otherwise the caller owns a reference to
  // the new provider and releases it after passing the provider to an item.
  QVImageRef image = HMImageDataProvider::createImageFromPicture(picture);
  if (!image) return nullptr;
  auto* provider = new HMImageDataProvider();
  provider->setImage(image);
  QVImageRelease(image);
  // The rect carries the photo's size, not the picture's: a 160 x 120 proxy of a 6000 x 4500 photo
  // still spans 6000 x 4500, so a sharper picture can replace it without moving anything in the
  // layout.
  const float w = width > 0 ? float(width) : float(picture.width());
  const float h = height > 0 ? float(height) : float(picture.height());
  provider->setOriginalRect(_QVRectF{0, 0, w, h});
  return provider;
}

}  // namespace

void BRCompareController::halfJobShape(bool raw, int width, int height, int& outWidth, int& outHeight, int& outFlags) {
  outWidth = outHeight = 0;
  if (raw) {
    // A raw photo's half-size render; with the photo's size, its embedded preview fitted to half
    // that size when the raw engine cannot render the raw.
    outFlags = QVPreviewSvcParams::kFlagRawProxy | QVPreviewSvcParams::kFlagFitPreview;
    if (width > 0 && height > 0) {
      // The floor of 1 keeps a one-pixel side from becoming 0, which queueRender would take as no
      // size given.
      outWidth = std::max(1, width / 2);
      outHeight = std::max(1, height / 2);
    }
    return;
  }
  if (width > 0 && height > 0) {
    // A 6000 x 4000 photo that is not raw asks for 3000 x 2000.
    outWidth = width / 2;
    outHeight = height / 2;
    outFlags = QVPreviewSvcParams::kFlagFitPreview;
    return;
  }
  // With no known size there is nothing to halve, so the whole photo is rendered, and
  // load50PercentOrBetterItem counts that as the actual pixels.
  outFlags = QVPreviewSvcParams::kFlagFullSize;
}

int BRCompareController::renderQuality(int quality, int pictureWidth, int pictureHeight, int docWidth, int docHeight) {
  if (quality != BRCompareViewItem::kQualityHalf || docWidth <= 0 || docHeight <= 0 || pictureWidth <= 0 ||
      pictureHeight <= 0)
    return quality;
  // Long side against long side: the picture may be turned against the photo's recorded size.
  const int picture = std::max(pictureWidth, pictureHeight), doc = std::max(docWidth, docHeight);
  // For a 6000 x 4000 photo the limit is 2700: a 3000-pixel render stays half quality, while a
  // 1620-pixel embedded preview is marked down to the embedded stage, so it does not pass for a
  // finished half render.
  return double(picture) < 0.45 * double(doc) ? BRCompareViewItem::kQualityEmbedded : quality;
}

int BRCompareController::loadItem(BRCompareViewItem* item, bool load) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) return 1063;
  if (!item) {
    QVLogEvent(1026, __FILE__, __LINE__);
    return 1026;
  }
  if (!item->key.isValid()) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  QVQtPath path;
  if (int rc = catalogue->makePhotoPath(item->key, 64, &path)) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  // Path and raw flag are set even when nothing is to be loaded; queueRender builds its request
  // from the path, and halfJobShape depends on the flag.
  item->path = path.path();
  item->raw = path.isRawPhoto();
  if (!load) return 0;
  // Once buildLoaded has stored a picture of half quality or better, only the actual pixels are
  // left to ask for.
  if (item->bestQuality) return loadActualPixels(item);
  // The metadata comes before the other stages because the photo's size shapes both the
  // thumbnail's rect and the render requests.
  if (int rc = loadMetadataItem(item)) return rc;
  // A photo already marked unavailable queues its command again and counts as a success, so no
  // render is requested for it.
  if (!item->exists) {
    queueCommand(kCmdUnavailable, item->key, false, false);
    return 0;
  }
  bool loaded = false;
  if (int rc = loadThumbnailItem(item, loaded)) return rc;
  int w = 0, h = 0, flags = 0;
  halfJobShape(item->raw, item->docWidth, item->docHeight, w, h, flags);
  // For a photo whose half render is the embedded stage's own job, one render serves both.
  const bool embeddedIsHalf = !item->raw && flags == QVPreviewSvcParams::kFlagFitPreview;
  // For a 6000 x 4000 photo that is not raw, halfJobShape and embeddedBox both give 3000 x 2000
  // with the same flag, so a separate embedded request would repeat the work. Raw photos and those
  // of unknown size still need it.
  if (!embeddedIsHalf)
    if (int rc = loadEmbeddedJpegItem(item)) return rc;
  // In preview mode 1, while that mode is visible, a raw photo stops at its embedded preview. The
  // other photos go on to the half render.
  const bool fast = HMSettings::sharedInstance()->browsePreviewModeVisible() && fPreviewMode == 1;
  if (item->raw && fast) return 0;
  return load50PercentOrBetterItem(item);
}

int BRCompareController::loadMetadataItem(BRCompareViewItem* item, bool sizeOnly) {
  QVExploreService* catalogue = QVExploreService::sharedInstance();
  if (!catalogue) return 1063;
  if (!item) return 1026;
  // With sizeOnly, which renderLoaded uses in the middle of a load, the item's metadata and
  // orientation stay as they are.
  if (!sizeOnly) item->setMetaData(nullptr);
  QVExploreBaseItem* read = nullptr;
  if (int rc = catalogue->readCopy(item->key, QVExploreService::kReadMetadata, &read)) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  if (auto* media = dynamic_cast<QVExploreMediaItem*>(read)) {
    if (QVExploreMetadataProperties* properties = media->metadataCopy()) {
      if (!sizeOnly) item->setMetaData(properties);
      // Only a complete positive size is taken, so a record without one cannot wipe out a size
      // already known.
      if (properties->width() > 0 && properties->height() > 0) {
        item->docWidth = properties->width();
        item->docHeight = properties->height();
      }
      properties->Release();
    }
    // The media item's own size is a fallback, used only while the bounds are still empty after
    // the metadata was read.
    if (item->docBoundsEmpty() && media->width() > 0 && media->height() > 0) {
      item->docWidth = media->width();
      item->docHeight = media->height();
    }
    if (!sizeOnly) item->orientation = media->orientation();
  }
  if (read) read->Release();
  return 0;
}

int BRCompareController::loadThumbnailItem(BRCompareViewItem* item, bool& loaded) {
  loaded = false;
  if (!item) return 1026;
  if (!fPreviewSvc) return 0;
  // This stage takes only what the service already has in its cache and queues no job. A miss is
  // therefore no error: the result is 0 and loaded stays false.
  QVPreviewSvcEntry* entry = fPreviewSvc->checkCacheCopy(item->key);
  if (!entry) return 0;
  const QSize documentSize = entry->getDocumentSize();
  // The cache entry may know the photo's size when the catalogue does not; the later stages then
  // use it too.
  if (item->docBoundsEmpty() && documentSize.width() > 0 && documentSize.height() > 0) {
    item->docWidth = documentSize.width();
    item->docHeight = documentSize.height();
  }
  QImage picture;
  int32_t serial = 0;
  // A picture for the current display profile is preferred; the lookup without a profile name runs
  // only when the first one fails.
  if (!entry->getPreviewCopy(picture, item->presetUUID, fDisplayProfileName, serial))
    entry->getPreviewCopy(picture, item->presetUUID, QString(), serial);
  entry->Release();
  if (picture.isNull()) return 0;
  if (item->docBoundsEmpty()) return 0;  // nothing is drawn from a proxy until the photo's size is known
  HMImageDataProvider* provider = ProviderForPicture(picture, item->docWidth, item->docHeight);
  if (!provider) return 0;
  // A better picture already shown stays.
  if (item->loadedQuality <= BRCompareViewItem::kQualityThumbnail) {
    item->setDocCtrlr(provider);
    item->loadedQuality = BRCompareViewItem::kQualityThumbnail;
    // The state remembers how small the proxy is: 160 x 120 gives 1, which renderLoaded checks
    // when an embedded preview arrives.
    item->thumbnailState = thumbnailStateFor(picture.width(), picture.height(), item->raw);
    loaded = true;
  }
  // This drops the local reference whether or not the item took the provider.
  provider->Release();
  return 0;
}

int BRCompareController::queueRender(BRCompareViewItem* item, int priority, int threads, int width, int height,
                                     int flags, int quality) {
  if (!fPreviewSvc) return 1063;
  QVRef<QVPreviewSvcParams> params(new QVPreviewSvcParams(QVQtPath(item->path)));
  params->fKey = item->key;
  params->fGuid = item->guid;
  params->fUserRequestID = QStringLiteral("CV1");
  params->fClientID = previewClientID();
  params->fClientName = QStringLiteral("CV1");
  params->fPriority = priority;
  params->fRenderThreads = threads;
  params->fFlags = flags;
  // Without two positive sides the request carries no size, as for the actual pixels.
  if (width > 0 && height > 0) params->fSize = QSize(width, height);
  params->fDisplayProfile = fDisplayProfileName;
  const int32_t token = ++fLoadSerial;
  params->fSerial = token;
  // A completion that comes after the controller shut down finds its guard closed.
  std::shared_ptr<CompletionGuard> guard = fGuard;
  // The generation is copied now and compared when the result arrives. The completion captures no
  // item pointer, because the photo may have left the set by then; renderLoaded finds it again by
  // key.
  const int32_t generation = item->generation;
  params->fCompletion = [this, guard, token, quality, generation](const QVPreviewSvcInfo& info) {
    // The mutex is held for the whole of renderLoaded, so a thread that closes the guard under it
    // waits for a running completion. The shared pointer keeps the mutex alive for late ones.
    std::lock_guard<std::mutex> hold(guard->mutex);
    if (guard->alive) renderLoaded(info, token, quality, generation);
  };
  const int rc = fPreviewSvc->queueJob(params.get());
  // This settles the entry that loadEmbeddedJpegItem placed in the map, with 0 standing for a
  // request that was not queued. It has to come before the error return below.
  if (quality == BRCompareViewItem::kQualityEmbedded)
    BREnterQueuedJob(fEmbeddedJobsMutex, fEmbeddedJobs, item->key, rc == 0 ? params->fJobNumber : 0);
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return rc;
  }
  // The item remembers only its latest job. When a half render follows an embedded request,
  // cancelItemLoad and previewError act on the half render.
  item->previewJobID = params->fJobNumber;
  if (quality == BRCompareViewItem::kQualityHalf) item->loadToken = token;
  return 0;
}

int BRCompareController::loadEmbeddedJpegItem(BRCompareViewItem* item) {
  if (!item) {
    QVLogEvent(1005, __FILE__, __LINE__);
    return 1005;
  }
  {
    // Check and insert share one lock, so two callers cannot both find the photo missing. The lock
    // ends with this block because queueRender hands the same mutex, which is not recursive, to
    // BREnterQueuedJob.
    std::lock_guard<std::mutex> lock(fEmbeddedJobsMutex);
    if (fEmbeddedJobs.contains(item->key)) return 0;  // one embedded request per photo at a time
    fEmbeddedJobs.insert(item->key, kBRJobQueueing);
  }
  const QSize box = embeddedBox(item->docWidth, item->docHeight, viewPixelSize());
  return queueRender(item, kPriorityEmbedded, 1, box.width(), box.height(), QVPreviewSvcParams::kFlagFitPreview,
                     BRCompareViewItem::kQualityEmbedded);
}

QSize BRCompareController::embeddedBox(int docWidth, int docHeight, QSize view) {
  if (docWidth > 0 && docHeight > 0) return QSize(std::max(1, docWidth / 2), std::max(1, docHeight / 2));
  // A photo whose size nobody knows yet (the catalogue has not read it): its embedded preview
  // fitted to the whole view, which no compared photo outgrows at fit.
  const int side = std::max({kEmbeddedBoxFloor, view.width(), view.height()});
  return QSize(side, side);
}

QSize BRCompareController::viewPixelSize() const {
  if (!fView) return {};
  const qreal ratio = fView->devicePixelRatioF();
  // Rounding up keeps the box from falling short of the view: 1001 units at a ratio of 1.5 give
  // 1502 pixels.
  return QSize(int(std::ceil(fView->width() * ratio)), int(std::ceil(fView->height() * ratio)));
}

int BRCompareController::load50PercentOrBetterItem(BRCompareViewItem* item) {
  if (!item) return 1026;
  int w = 0, h = 0, flags = 0;
  halfJobShape(item->raw, item->docWidth, item->docHeight, w, h, flags);
  const int quality = flags == QVPreviewSvcParams::kFlagFullSize ? BRCompareViewItem::kQualityActual
                                                                 : BRCompareViewItem::kQualityHalf;
  int rc = queueRender(item, kPriorityHalf, QVProcessGetNumProcessors(), w, h, flags, quality);
  // The full-size request made for an unknown size already brings the actual pixels, so the flag
  // keeps loadActualPixels from asking for them again.
  if (rc == 0 && quality == BRCompareViewItem::kQualityActual) item->actualPixelsQueued = true;
  return rc;
}

int BRCompareController::loadActualPixels(BRCompareViewItem* item) {
  if (!item) return 1026;
  if (item->actualPixelsQueued) return 0;
  const int rc = queueRender(item, kPriorityActual, QVProcessGetNumProcessors(), 0, 0, QVPreviewSvcParams::kFlagFullSize,
                             BRCompareViewItem::kQualityActual);
  // The flag is set only after the request was accepted, so a refused one can be tried again at
  // the next zoom.
  if (rc == 0) item->actualPixelsQueued = true;
  return rc;
}

int BRCompareController::cancelItemLoad(BRCompareViewItem* item) {
  if (!item) {
    QVLogEvent(1026, __FILE__, __LINE__);
    return 1026;
  }
  if (!fPreviewSvc || item->previewJobID == 0) return 0;
  return fPreviewSvc->cancelJob(item->previewJobID);
}

void BRCompareController::requestSharperWhereNeeded() {
  if (!fViewController) return;
  std::lock_guard<std::recursive_mutex> lock(fItemsLock);
  for (int i = 0; i < fViewController->compareLayerCount(); ++i) {
    BRCompareViewLayer* layer = fViewController->layerAt(i);
    BRCompareViewItem* shown = fViewController->itemForLayer(layer);
    // The view controller works on a copy of the item set, so the controller's own item is looked
    // up by key; its flags and quality are the ones the loads update.
    BRCompareViewItem* item = shown && fItems ? fItems->find(shown->key) : nullptr;
    if (!layer || !item || item->actualPixelsQueued || item->docBoundsEmpty() || !item->exists) continue;
    const QSize level = layer->lastLevelSize();
    const float mag = fViewController->screenMagForLayer(layer);
    // The finest level drawn covers the photo at what scale; past it the photo's own pixels help.
    const float held = item->loadedQuality >= BRCompareViewItem::kQualityHalf ? 0.5f : 0.0f;
    // With a 3000-pixel level of a 6000-pixel photo the scale is 0.5, so a magnification of 0.5
    // asks for nothing and 0.75 asks for the actual pixels. The 0.01 absorbs rounding. With no
    // level drawn and less than half quality held, almost any magnification asks.
    const float levelScale = level.isEmpty() ? held : float(level.width()) / float(std::max(1, item->docWidth));
    if (mag > std::max(held, levelScale) + 0.01f) QV_LOG_EVENT(loadActualPixels(item));
  }
}

// ---- results ----

void BRCompareController::renderLoaded(const QVPreviewSvcInfo& info, int32_t token, int quality, int32_t generation) {
  if (info.userRequestID != QStringLiteral("CV1") && !info.userRequestID.isEmpty()) return;
  std::lock_guard<std::recursive_mutex> lock(fItemsLock);
  // A finished embedded request, failed or not, lets the photo ask again.
  if (quality == BRCompareViewItem::kQualityEmbedded) {
    // The jobs mutex is taken inside the items lock, as in selectionChange. Taking the two in the
    // opposite order elsewhere could deadlock.
    std::lock_guard<std::mutex> jobs(fEmbeddedJobsMutex);
    fEmbeddedJobs.remove(info.key);
  }
  // A failed render ends here with only its embedded entry cleared; the unavailable picture is
  // asked for by previewError.
  if (info.result != 0 || !info.runnable || !info.runnable->document()) return;
  BRCompareViewItem* item = fItems ? fItems->find(info.key) : nullptr;
  if (!item || !fLoadCmd) return;
  if (generation != item->generation) return;  // asked for under settings the photo no longer has
  // The catalogue may have read the photo since its load began.
  if (item->docBoundsEmpty()) QV_LOG_EVENT(loadMetadataItem(item, true));
  // The bounds are judged only after the size was read again, because renderQuality cannot mark
  // down a picture while the photo's size is unknown.
  const _QVRect bounds = QVDocGetBounds(info.runnable->document());
  quality = renderQuality(quality, bounds.width, bounds.height, item->docWidth, item->docHeight);
  if (quality < item->loadedQuality) return;  // a better picture came first
  QVRef<BRCompareViewLoadCmdJob> job(new BRCompareViewLoadCmdJob());
  job->setDoc(info.runnable->document());
  job->key = item->key;
  job->canvasSize = _QVSize{item->docWidth, item->docHeight};
  // From half quality up, the next loadItem skips the lower stages.
  job->bestQuality = quality >= BRCompareViewItem::kQualityHalf;
  job->quality = quality;
  job->token = token;
  job->generation = generation;
  job->completion = [this](BRCompareViewLoadCmdJob* done) { buildLoaded(done); };
  fLoadCmd->pushJob(job.get());
  if (quality == BRCompareViewItem::kQualityEmbedded && item->thumbnailState == 1)
    queueCommand(kCmdLoadThumbnail, item->key, true, false);
}

void BRCompareController::buildLoaded(BRCompareViewLoadCmdJob* job) {
  std::lock_guard<std::recursive_mutex> lock(fItemsLock);
  BRCompareViewItem* item = fItems ? fItems->find(job->key) : nullptr;
  if (!item) return;
  // The tests are repeated because settings may have changed, or a better picture may have been
  // stored, while this one was being built. Equal quality is accepted, so a repeated render
  // replaces the earlier one.
  if (job->generation == item->generation && job->quality >= item->loadedQuality && job->docCtrlr()) {
    // The old provider is released on the main thread, by the release timer.
    item->setDocCtrlr(job->docCtrlr());
    item->loadedQuality = job->quality;
    item->bestQuality = job->bestQuality;
    item->thumbnailState = 0;
  }
  queueCommand(kCmdLoadPreview, item->key, true, false);
}

void BRCompareController::onLoadPreview(BRCompareViewItem* item, bool, bool) {
  // The provider is already in the item when this command runs, so a redraw is all that remains.
  if (!fActive || !item) return;
  if (fViewController) fViewController->setNeedsDisplay(false);
}

void BRCompareController::onLoadUnavailableItem(BRCompareViewItem* item, bool keepBest) {
  if (!item) return;
  // The placeholder itself is stored with quality none, so it does not count as a picture worth
  // keeping.
  if (keepBest && item->docCtrlr() && item->loadedQuality > BRCompareViewItem::kQualityNone) {
    QVLogUTF8("compare: a render of %s failed; its picture of quality %d stays.\n", qUtf8Printable(item->path),
              int(item->loadedQuality));
    return;
  }
  const QSize size(item->docWidth > 0 ? item->docWidth : 640, item->docHeight > 0 ? item->docHeight : 480);
  // The placeholder takes the photo's proportions at a width of 640: 6000 x 4000 gives 640 x 426,
  // and an unknown size gives 640 x 480.
  const QImage picture = ZarvoImageUnavailable::image(QSize(640, 640 * size.height() / std::max(1, size.width())));
  if (HMImageDataProvider* provider = ProviderForPicture(picture, 0, 0)) {
    item->setDocCtrlr(provider);
    provider->Release();
  }
  item->thumbnailState = 0;
  // With quality none, any later picture may replace the placeholder. Clearing exists stops
  // loadItem and requestSharperWhereNeeded from asking for renders.
  item->loadedQuality = BRCompareViewItem::kQualityNone;
  item->exists = false;
}
