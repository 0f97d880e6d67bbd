// Preview loading: which pages are on screen, the cheapest source of each item's picture on them,
// the print-sized renders on the controller's workers, and the command queue the main thread
// works off.
#include <QFileInfo>
#include <QThreadPool>
#include <QTimer>

#include <algorithm>

#include "GDPhotoSettingsCache.h"
#include "HMConstants.h"
#include "HMImageDataProvider.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVNDService.h"
#include "BRDetailViewCache.h"
#include "CBaseCore.h"
#include "PCStackDocCtrlr.h"
#include "QVCoreStackDocCtrlr.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcEntry.h"
#include "QVPreviewSvcInfo.h"
#include "QVPreviewSvcParams.h"
#include "QVPrintController.h"
#include "QVPrintViewItem.h"
#include "ZarvoImageUnavailable.h"

namespace {

// A proxy this small is only good for a first look: the render is still asked for.
constexpr int kSmallProxyWidth = 160;
constexpr int kSmallProxyHeight = 120;
// The longest side of the picture a missing photo shows.
constexpr int kUnavailableSide = 600;

// Whether the photo renders differently from its file: edit settings, or resize settings.
bool PreviewPhotoHasSettings(const QString& globalID) {
  if (globalID.isEmpty()) return false;
  if (QVNDService::sharedInstance()->hasPhotoSettings(globalID, HMConstants::currentNDESettingsKey())) return true;
  CFDataRef settings = nullptr;
  if (GDPhotoSettingsCache::sharedInstance()->settingForPhotoCopy(globalID, settings) != 0) return true;
  if (!settings) return false;
  CFRelease(settings);
  return true;
}

}  // namespace

void QVPrintController::assignPageNumbers() {
  QList<QVPrintViewItem*> items;
  fViewItems.itemsForPrint(items);
  if (!fPrinter) return;
  const bool perPage = printPhotoPerPage();
  const int perSheet = std::max(1, calcNumPhotosPerPage());
  for (int i = 0; i < int(items.size()); ++i) items[i]->pageNumber = perPage ? i : i / perSheet;
}

void QVPrintController::setVisiblePages(const QSet<int>& pages) {
  std::lock_guard<std::recursive_mutex> hold(fLock);
  fVisiblePages = pages;
  assignPageNumbers();
  bool changed = false;
  for (const QVExploreKey& key : fViewItems.keys()) {
    QVPrintViewItem* item = fViewItems.find(key);
    if (!item) continue;
    if (!item->inUse || !pages.contains(item->pageNumber)) {
      // Off screen: its render is not wanted any more, nor its pixels, nor its document.
      cancelItemLoad(item);
      item->inView = false;
      item->setPrintPixels(nullptr);
      item->setDocCtrlr(nullptr);
      item->proxyQuality = 0;
      item->sourceKind = 0;
      item->displayProfileBurned = false;
    } else if (!item->inView) {
      item->inView = true;
      changed = true;
    }
  }
  if (changed) startUpdateTimer();
}

QSet<int> QVPrintController::visiblePages() const {
  std::lock_guard<std::recursive_mutex> hold(fLock);
  return fVisiblePages;
}

int QVPrintController::loadItem(QVPrintViewItem* item) {
  if (!item) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  if (!item->key.isValid()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  std::lock_guard<std::recursive_mutex> hold(fLock);
  item->reloadNeeded = false;
  // A photo whose file went away since the items were made shows the unavailable picture.
  if (item->available && !item->path.path().isEmpty() && !QFileInfo::exists(item->path.path())) item->available = false;
  if (!item->available) {
    QSize size(item->docWidth, item->docHeight);
    if (size.isEmpty()) size = QSize(3, 2);
    size.scale(kUnavailableSide, kUnavailableSide, Qt::KeepAspectRatio);
    QVImageRef picture = HMImageDataProvider::createImageFromPicture(ZarvoImageUnavailable::image(size));
    if (!picture) return 1002;
    item->setPrintPixels(picture);
    QVImageRelease(picture);
    item->displayProfileBurned = true;
    item->sourceKind = 0;
    queueCommand(ItemChanged, item->key);
    return 0;
  }
  // The detail view's document of the photo spares decoding it again.
  if (!item->docCtrlr())
    if (int err = loadCachedItem(item)) return err;
  if (item->docCtrlr()) {
    queueCommand(DocumentReady, item->key);
    return loadPrintPixels(item);
  }
  // A proof needs the photo's own pixels: the service's pictures are made for the screen.
  if (!fSoftProof) {
    if (int err = loadThumbnailItem(item)) return err;
    if (item->proxyQuality > 1) return 0;
    // A photo as shot shows its embedded preview first; a raw photo's render follows it.
    if (!PreviewPhotoHasSettings(item->globalID)) {
      bool queued = false;
      if (int err = loadEmbeddedJpegItem(item, &queued); err != 0 && err != 1007) QV_LOG_EVENT(err);
      if (queued && item->path.isRawPhoto()) return 0;
    }
  }
  return loadPrintPixels(item);
}

int QVPrintController::loadCachedItem(QVPrintViewItem* item) {
  if (!item) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  std::lock_guard<std::recursive_mutex> hold(fLock);
  BRDetailViewCache* cache = BRDetailViewCache::sharedInstance();
  if (!cache || !item->key.isValid()) return 0;
  BRDetailViewCache::EntryCopy entry;
  cache->get(item->key, entry);
  // A document over a thumbnail or the embedded preview prints no better than the proxies do.
  if (!entry.docCtrlr || entry.type < BRDetailViewCache::kRawProxy) return 0;
  QVLogUTF8("QVPrintController::load() cached doc present");
  item->setDocCtrlr(entry.docCtrlr.get());
  item->cachedFullSize = entry.type == BRDetailViewCache::kFullSize;
  item->sourceKind = item->cachedFullSize ? 3 : 2;
  item->proxyQuality = 0;
  return 0;
}

int QVPrintController::embeddedJpegJobCount() const {
  std::lock_guard<std::mutex> hold(fEmbeddedJpegJobsLock);
  return int(fEmbeddedJpegJobs.size());
}

int QVPrintController::loadEmbeddedJpegItem(QVPrintViewItem* item, bool* queued) {
  if (queued) *queued = false;
  if (!item || !item->key.isValid()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  std::lock_guard<std::recursive_mutex> hold(fLock);
  if (fStopping.load()) return 1007;
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  // A service without workers renders nothing: the controller's own render serves alone.
  if (!service || service->workerCount() <= 0) return 0;
  QVRef<QVPreviewSvcEntry> entry(service->makeCacheCopy(item->path, item->key));
  if (!entry) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  if (entry->hasThumbnailHQ()) return 0;
  {
    std::lock_guard<std::mutex> jobs(fEmbeddedJpegJobsLock);
    if (fEmbeddedJpegJobs.count(item->key)) {
      if (queued) *queued = true;  // the controller's own job is there
      return 0;
    }
  }
  // Another client's render of the photo gives way to the quick one.
  if (entry->state() == 3)
    if (int err = service->cancelJobByKey(item->key, false, true)) {
      QV_LOG_EVENT(err);
      return err;
    }
  QVRef<QVPreviewSvcParams> params(new QVPreviewSvcParams(item->path));
  params->fKey = item->key;
  params->fGuid = item->globalID;
  // Half the photo's size is plenty for a first look and what an embedded preview holds.
  params->fSize = QSize(std::max(1, int(item->docWidth / 2)), std::max(1, int(item->docHeight / 2)));
  params->fKinds = QVPreviewSvcParams::kKindMedium;
  params->setPriority(110);
  params->fRenderThreads = 1;
  params->fClientName = QStringLiteral("PRINT");
  params->fJobLabel = params->fClientName;
  params->fDisplayProfile = fDisplayProfileName;
  const QVExploreKey key = item->key;
  std::shared_ptr<CompletionGuard> guard = fCompletionGuard;
  params->fCompletion = [this, guard, key](const QVPreviewSvcInfo& info) {
    if (info.state != 3 && info.state != 4) return;
    std::lock_guard<std::mutex> alive(guard->lock);
    if (guard->alive) embeddedJpegLoaded(key, info.state == 3 ? info.result : (info.result ? info.result : 1002),
                                         info.picture);
  };
  if (int err = service->queueJob(params.get())) {
    QV_LOG_EVENT(err);
    return err;
  }
  QVLogUTF8("QVPrintController::loadEmbeddedJpeg(%s) job: %lld", qPrintable(item->path.path()),
            static_cast<long long>(params->fJobNumber));
  if (params->fJobNumber != 0) {
    std::lock_guard<std::mutex> jobs(fEmbeddedJpegJobsLock);
    fEmbeddedJpegJobs[key] = params->fJobNumber;
  }
  if (queued) *queued = params->fJobNumber != 0;
  return 0;
}

void QVPrintController::embeddedJpegLoaded(const QVExploreKey& key, int32_t result, const QImage& picture) {
  std::lock_guard<std::recursive_mutex> hold(fLock);
  {
    // Answered: a later look at the photo (its page back on screen) may ask again.
    std::lock_guard<std::mutex> jobs(fEmbeddedJpegJobsLock);
    fEmbeddedJpegJobs.erase(key);
  }
  if (fStopping.load()) return;
  QVPrintViewItem* item = fViewItems.find(key);
  if (!item || !item->inView) return;
  // The picture stands in while nothing better came: a render (its pixels in the working space,
  // not made for the screen) or a proxy that serves wins.
  const bool rendered = item->printPixels() && !item->displayProfileBurned;
  const bool better = rendered || (item->printPixels() && item->proxyQuality > 1);
  if (result == 0 && !picture.isNull() && !better) {
    if (QVImageRef pixels = HMImageDataProvider::createImageFromPicture(picture)) {
      item->setPrintPixels(pixels);
      QVImageRelease(pixels);
      item->sourceKind = 1;
      item->displayProfileBurned = true;
      item->proxyQuality = picture.width() <= kSmallProxyWidth && picture.height() <= kSmallProxyHeight
                               ? 1
                               : (item->path.isRawPhoto() ? 2 : 4);
      queueCommand(ItemChanged, key);
    }
  }
  // A raw photo's render waited for this answer; it is asked for whatever the answer was.
  if (item->path.isRawPhoto() && item->loadToken == 0 && !rendered)
    if (int err = loadPrintPixels(item); err != 0 && err != 1007) QV_LOG_EVENT(err);
}

int QVPrintController::loadThumbnailItem(QVPrintViewItem* item) {
  if (!item) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  std::lock_guard<std::recursive_mutex> hold(fLock);
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  if (!service) return 0;
  // The service's pictures are of the photo as shot: one with settings waits for its render.
  if (PreviewPhotoHasSettings(item->globalID)) return 0;
  QVPreviewSvcEntry* entry = service->checkCacheCopy(item->key);
  if (!entry) return 0;
  QImage picture;
  int32_t serial = 0;
  bool found = entry->getPreviewCopy(picture, QString(), fDisplayProfileName, serial);
  if (!found && !fDisplayProfileName.isEmpty()) found = entry->getPreviewCopy(picture, QString(), QString(), serial);
  entry->Release();
  if (!found || picture.isNull()) return 0;
  QVImageRef pixels = HMImageDataProvider::createImageFromPicture(picture);
  if (!pixels) return 1002;
  item->setPrintPixels(pixels);
  QVImageRelease(pixels);
  item->sourceKind = 1;
  item->displayProfileBurned = true;
  if (picture.width() <= kSmallProxyWidth && picture.height() <= kSmallProxyHeight)
    item->proxyQuality = 1;
  else
    item->proxyQuality = item->path.isRawPhoto() ? 2 : 4;
  return 0;
}

int QVPrintController::loadPrintPixels(QVPrintViewItem* item) {
  if (!item) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  if (!item->key.isValid()) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  std::lock_guard<std::recursive_mutex> hold(fLock);
  if (fStopping.load()) return 1007;
  // Twice the page's size in points is sharp enough for any preview on screen.
  const QSizeF page = pageSizePoints();
  const double want = 2 * std::max(page.width(), page.height());
  const double longest = std::max(item->docWidth, item->docHeight);
  const float scale = longest > 0 && want > 0 ? float(std::min(1.0, want / longest)) : 1.0f;
  const int32_t token = ++fTokenCounter;
  item->loadToken = token;
  const QVExploreKey key = item->key;
  const QString globalID = item->globalID;
  QVRef<QVCoreStackDocCtrlr> cached = QVRef<QVCoreStackDocCtrlr>::Retain(item->docCtrlr());
  ++fRendersOutstanding;
  fWorkers->start([this, key, globalID, token, scale, cached] {
    QVImageRef pixels = nullptr;
    int err = fStopping.load() ? 1007 : 0;
    // A print takes the processors: a render not begun yet waits for the next paint.
    if (err == 0 && fHoldPreviewRenders.load()) {
      err = 1007;
      std::lock_guard<std::recursive_mutex> held(fLock);
      QVPrintViewItem* item = fViewItems.find(key);
      if (item && item->loadToken == token) {
        item->loadToken = 0;
        item->reloadNeeded = true;
      }
    }
    if (err == 0) {
      {
        // A render whose item moved on (off screen, or asked again) is not started.
        std::lock_guard<std::recursive_mutex> check(fLock);
        const QVPrintViewItem* now = fViewItems.find(key);
        if (!now || now->loadToken != token) err = 1007;
      }
      if (err == 0) err = renderWorkingPixels(key, globalID, scale, nullptr, pixels, cached.get());
    }
    if (err == 0) {
      // The screen's picture is made here, off the thread that paints the pages (not for a proof,
      // which the paint makes).
      QString profile, tag;
      QVPrintIntent intent = kQVPrintIntentPerceptual;
      bool proof = false;
      {
        std::lock_guard<std::recursive_mutex> now(fLock);
        const QVPrintViewItem* item = fViewItems.find(key);
        proof = fSoftProof && !printerManagedColor();
        profile = fDisplayProfileName;
        intent = fPrintIntent;
        if (item && item->loadToken == token) tag = shownPictureTag(false);
      }
      QImage shown;
      if (!proof && !tag.isEmpty() && displayPictureFor(pixels, profile, intent, shown) != 0) shown = QImage();
      printPixelsLoaded(key, token, pixels, shown, tag);
    } else if (err != 1007) {
      std::lock_guard<std::recursive_mutex> failed(fLock);
      QVPrintViewItem* item = fViewItems.find(key);
      if (item && item->loadToken == token) {
        item->loadToken = 0;
        // The cell shows the unavailable picture rather than staying blank without a word.
        item->available = false;
        item->reloadNeeded = true;
        queueCommand(ItemChanged, key);
      }
    }
    if (pixels) QVImageRelease(pixels);
    --fRendersOutstanding;
  });
  return 0;
}

int QVPrintController::cancelItemLoad(QVPrintViewItem* item) {
  if (!item) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  std::lock_guard<std::recursive_mutex> hold(fLock);
  item->loadToken = 0;
  return 0;
}

int QVPrintController::previewRendersOutstanding() const { return fRendersOutstanding.load(); }

void QVPrintController::queueCommand(BRDetailViewCmd cmd, const QVExploreKey& key) {
  std::lock_guard<std::mutex> hold(fCommandsLock);
  fCommands.append({cmd, key});
}

int QVPrintController::pendingCommands() const {
  std::lock_guard<std::mutex> hold(fCommandsLock);
  return int(fCommands.size());
}

void QVPrintController::dispatchCommands() {
  std::lock_guard<std::recursive_mutex> hold(fLock);
  QList<CommandRec> commands;
  {
    std::lock_guard<std::mutex> swap(fCommandsLock);
    commands.swap(fCommands);
  }
  bool redraw = false;
  for (const CommandRec& command : commands) {
    if (!fViewItems.find(command.key)) continue;  // its photo left the print meanwhile
    redraw = true;
  }
  if (redraw) startUpdateTimer();
}

void QVPrintController::activate() {
  if (!fDispatchTimer->isActive()) fDispatchTimer->start();
}

void QVPrintController::deactivate() {
  fDispatchTimer->stop();
  fUpdateTimer->stop();
}

bool QVPrintController::active() const { return fDispatchTimer->isActive(); }
