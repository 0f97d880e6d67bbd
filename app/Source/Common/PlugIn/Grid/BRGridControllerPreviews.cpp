// The main grid's preview results and preflight: finished and failed preview jobs become resizes
// into the thumbnail cache (visible photos) or stale marks (the others), pushed previews, the
// folder whose picture went missing, preflight around the visible cells, the cache's size and
// the preview mode, the performance overlay's statistics, and the previews dropped before a file operation.
#include <QApplication>
#include <QFontMetrics>
#include <QGraphicsScene>
#include <QMutexLocker>
#include <QScrollBar>
#include <QThread>
#include <QThreadPool>
#include <shared_mutex>

#include <algorithm>

#include "BRBrowsePreflightController.h"
#include "BRCancelPreviewsThread.h"
#include "BRFilmstripLeader.h"
#include "BRGridController.h"
#include "BRGridControllerLatencyMonitor.h"
#include "BRMainThreadSteps.h"
#include "BRModelAdaptor.h"
#include "BRPreflightWorker.h"
#include "BrowserItem.h"
#include "HMUtils.h"
#include "IBRController.h"
#include "QVExploreFolder.h"
#include "QVExploreItemLocker.h"
#include "QVExploreResultView.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoGraphicsView.h"
#if __has_include("IBRViewStrategy.h")
#include "IBRViewStrategy.h"
#define BR_GRID_PREVIEWS_HAVE_STRATEGY 1
#endif

namespace {

// What runs on the main thread says so (the grid's cells, scene and timers live there).
void GridPreviewsAssertMain(const QObject* grid) {
  Q_ASSERT(QThread::currentThread() == grid->thread());
  (void)grid;
}

void GridPreviewsLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

// The photo settings' uuid a job was made with (empty without settings).
std::string GridPreviewsSettingsUuid(const QVPreviewSvcParams* params) {
  return params ? params->fSettingsUuid.toStdString() : std::string();
}

// The filmstrip attached to the grid's leader, or null.
IFilmstripFollower* GridPreviewsFilmstrip(BRFilmstripLeader* leader) { return leader ? leader->follower() : nullptr; }

}  // namespace

void BRGridController::rememberOpenedContainer(const QVExploreKey& key) {
  std::lock_guard<std::mutex> lock(fOpenedLock);
  fOpenedContainer = key;
}

QVExploreKey BRGridController::openedContainer() const {
  std::lock_guard<std::mutex> lock(fOpenedLock);
  return fOpenedContainer;
}

// ---- followers ----

void BRGridController::addFollower(BRGridControllerBase* follower) {
  if (!follower || follower == this) return;
  follower->setTheme(theme());
  {
    std::unique_lock<std::shared_mutex> lock(mFollowersLock);
    if (mFollowers.contains(follower)) return;
    mFollowers.append(follower);
  }
  if (scene()) follower->setScene(scene(), true);
}

void BRGridController::removeFollower(BRGridControllerBase* follower) {
  {
    std::unique_lock<std::shared_mutex> lock(mFollowersLock);
    mFollowers.removeAll(follower);
  }
  if (follower && mModelAdaptor) mModelAdaptor->removeExactPreviewSize({follower->renderContext()});
}

QList<BRGridControllerBase*> BRGridController::followers() const {
  std::shared_lock<std::shared_mutex> lock(mFollowersLock);
  return mFollowers;
}

void BRGridController::updateFollowers(bool resetScroll) {
  ZarvoBrowserControllerScene* shown = scene();
  if (!shown) return;
  // Called outside the lock: a follower's scene change lays out its own cells.
  for (BRGridControllerBase* follower : followers()) follower->setScene(shown, resetScroll);
}

void BRGridController::setScene(ZarvoBrowserControllerScene* scene, bool resetScroll) {
  BRGridControllerBase::setScene(scene, resetScroll);
  for (BRGridControllerBase* follower : followers()) follower->setScene(scene, resetScroll);
}

void BRGridController::setCellStyle(const ZarvoBrowserTheme& theme) {
  ZarvoBrowserTheme applied = theme;
  if (theme.labelFont != QFont()) {
    applied.font = theme.labelFont;
    applied.labelHeight = std::max(16, QFontMetrics(theme.labelFont).height() + 2);
  }
  setTheme(applied);
  // The chosen label fields: 0 (none) is the kit's -1; the left field takes the top line's left.
  auto place = [](int field) { return field > 0 ? field : -1; };
  setLabelOptions(place(theme.leftLabel), place(theme.bottomLabel), labelOption(kZarvoLabelPlaceTooltip),
                  place(theme.rightLabel));
  setLabelVisibility(theme.leftShow, theme.bottomShow, theme.rightShow);
  for (BRGridControllerBase* follower : followers()) follower->setTheme(applied);
}

void BRGridController::refreshDisplayProfile() {
  BRGridControllerBase::refreshDisplayProfile();
  for (BRGridControllerBase* follower : followers()) follower->refreshDisplayProfile();
}

bool BRGridController::isKeyVisible(const QVExploreKey& key) {
  if (BRGridControllerBase::isKeyVisible(key)) return true;
  std::shared_lock<std::shared_mutex> lock(mFollowersLock);
  for (BRGridControllerBase* follower : std::as_const(mFollowers))
    if (follower->isKeyVisible(key)) return true;
  return false;
}

BRGridControllerBase* BRGridController::getFollowingController(void* context) const {
  std::shared_lock<std::shared_mutex> lock(mFollowersLock);
  for (BRGridControllerBase* follower : mFollowers)
    if (follower->renderContext() == context) return follower;
  return nullptr;
}

void BRGridController::resizeReadyClient(const QVExploreKey& key, int, const QString&, void* context) {
  if (BRGridControllerBase* follower = getFollowingController(context)) follower->scheduleBrowserItemUpdate(key);
}

QSet<QString> BRGridController::allDisplayProfiles() const {
  QSet<QString> profiles;
  const QString own = displayProfile();
  if (!own.isEmpty()) profiles.insert(own);
  std::shared_lock<std::shared_mutex> lock(mFollowersLock);
  for (BRGridControllerBase* follower : mFollowers) {
    const QString profile = follower->displayProfile();
    if (!profile.isEmpty()) profiles.insert(profile);
  }
  return profiles;
}

// ---- finished and failed jobs ----

void BRGridController::onNewImageReady(const QVPreviewSvcInfo& info) {
  const BRTraceStep step("grid preview ready");
  const bool preflight = info.clientName == QLatin1String("Preflight");
  if (!mModelAdaptor) return;
  const std::vector<ZarvoBrowserRenderContext*> contexts = mModelAdaptor->exactPreviewSizeContexts();
  // A cancelled job never calls back (the service drops its announcements).
  QVPreviewSvc* service = QVPreviewSvc::sharedInstanceAddRef();
  QVRef<QVPreviewSvc> hold(service);
  const QVExploreKey key = info.key;
  if (!key.isValid()) return;
  const int32_t flags = info.params ? info.params->fKinds : 0;
  if (mLatencyMonitor) {
    using Monitor = BRGridControllerLatencyMonitor;
    if (flags & Monitor::kPreviewKindThumb)
      mLatencyMonitor->logTime(key, Monitor::kQualityThumb, Monitor::kEventPreviewReady);
    else if (flags & Monitor::kPreviewKindProxy)
      mLatencyMonitor->logTime(key, Monitor::kQualityProxy, Monitor::kEventPreviewReady);
    else if (flags & Monitor::kPreviewKindMagic)
      mLatencyMonitor->logTime(key, Monitor::kQualityMagic, Monitor::kEventPreviewReady);
  }
  QVPreviewSvcEntry* entry = info.entry;
  if (!entry) return;
  // A photo standing for a folder or album shown is visible with it, also before the main thread
  // has taken it among the visible keys (background discovery records it on its own thread).
  const QVExploreKey container = mModelAdaptor->parentOfAdditionalKey(key);
  const bool visible = isKeyVisible(key) || (container.isValid() && isKeyVisible(container));
  const int serial = info.params ? info.params->fSerial : 0;
  if (mLogLevel == 1)
    logLine(QString::asprintf("BRGridController::onNewImageReady() %s job: %d visible: %d sn: %d flags: %d\n",
                              info.path.filename().toUtf8().constData(), int(info.jobNumber), int(visible), serial,
                              int(flags)));
  if (preflight && mCache) {
    const bool forContainer = mModelAdaptor->parentOfAdditionalKey(key).isValid();
    for (ZarvoBrowserRenderContext* context : contexts) {
      if (context != renderContext()) continue;
      QSize size;
      if (!mModelAdaptor->getExactPreviewSize(context, forContainer, size)) continue;
      if (mCache->exists(key, size, context)) {
        if (mLogLevel == 1)
          logLine(
              QString::asprintf("BRGridController::onNewImageReady() %s preflight job completed after previews "
                                "were ready.\n",
                                info.path.filename().toUtf8().constData()));
        return;
      }
      break;
    }
  }
  if (visible) {
    if (mCache) {
      const std::string settingsUuid = GridPreviewsSettingsUuid(info.params);
      if (contexts.empty()) {
        addPreviewUpdateAvailable(key, settingsUuid);
      } else {
        // The request names its photo: the serial is the adaptor's for that guid.
        const QString guid = info.params ? info.params->fGuid : QString();
        queuePreviewForResize(entry, key, settingsUuid, displayProfile(), renderContext(), guid);
        std::shared_lock<std::shared_mutex> lock(mFollowersLock);
        for (BRGridControllerBase* follower : std::as_const(mFollowers))
          queuePreviewForResize(entry, key, settingsUuid, follower->displayProfile(), follower->renderContext(), guid);
      }
    }
  } else if (mCache) {
    mCache->setStale(key);
  }
  if (IFilmstripFollower* filmstrip = GridPreviewsFilmstrip(mFilmstripLeader)) {
    filmstrip->newImageAvailable(key);
    // The strip's cell of a folder or album this photo stands for shows the same picture.
    if (container.isValid()) filmstrip->newImageAvailable(container);
  }
}

void BRGridController::containerPhotosChosen(const QList<QVExploreKey>& containers) {
  GridPreviewsAssertMain(this);
  if (containers.isEmpty()) return;
  updateVisibleKeyCache();
  IFilmstripFollower* filmstrip = GridPreviewsFilmstrip(mFilmstripLeader);
  for (const QVExploreKey& container : containers) {
    scheduleBrowserItemUpdate(container);
    if (filmstrip) filmstrip->itemChanged(container);
  }
}

bool BRGridController::markContainerPhotoAsked(const QVExploreKey& container, const QVExploreKey& photo) {
  std::lock_guard<std::mutex> lock(fContainerPhotosLock);
  const auto asked = fContainerPhotosAsked.find(container);
  if (asked != fContainerPhotosAsked.end() && asked.value() == photo) return false;
  fContainerPhotosAsked.insert(container, photo);
  return true;
}

int BRGridController::containerPhotoFound(QVExploreBaseItem* item) {
  if (!mModelAdaptor || !item) return 0;
  QVExploreKey photo;
  {
    QVExploreItemLocker lock(item);
    photo = item->key();
  }
  const QVExploreKey container = mModelAdaptor->parentOfAdditionalKey(photo);
  if (!container.isValid() || !photo.isValid()) return 0;
  // The model holds the photo before the look-ahead is read here, and the main thread publishes
  // a new look-ahead before it reads the model: one side or both see the other, and the mark
  // lets only one of them queue.
  if (!isLookAheadKey(container)) return 0;
  if (markContainerPhotoAsked(container, photo))
    mModelAdaptor->queueContainerPhotoJob(container, photo, renderContext());
  return 0;
}

void BRGridController::queueLookAheadContainerPhotos() {
  GridPreviewsAssertMain(this);
  if (!mModelAdaptor || !theme().showFolderPreviews) return;
  for (const QVExploreKey& key : lookAheadKeys()) {
    const QVExploreKey photo = mModelAdaptor->containerPreviewKey(key);
    if (photo.isValid() && markContainerPhotoAsked(key, photo))
      mModelAdaptor->queueContainerPhotoJob(key, photo, renderContext());
  }
}

QList<QVExploreKey> BRGridController::containerPhotosQueuedForTesting() const {
  std::lock_guard<std::mutex> lock(fContainerPhotosLock);
  return fContainerPhotosAsked.keys();
}

void BRGridController::onPreviewError(const QVPreviewSvcInfo& info) {
  const QVExploreKey key = info.key;
  if (!key.isValid()) return;
  if (info.entry && info.entry->error() != 0 && itemForKey(key)) scheduleBrowserItemUpdate(key);
  if (previewMissing(info)) handleMissingPreview(key);
  if (IFilmstripFollower* filmstrip = GridPreviewsFilmstrip(mFilmstripLeader)) filmstrip->itemChanged(key);
}

bool BRGridController::previewMissing(const QVPreviewSvcInfo& info) {
  // Status 2: the photo's file is not there any more (the job found nothing to read).
  return info.result != 0 && (info.result == QVPreviewSvc::kErrNotFound || info.path.isEmpty() || !info.path.exists());
}

void BRGridController::handleMissingPreview(const QVExploreKey& key) {
  if (!mExploreSvc) return;
  // On the service's thread: the container the grid opened, as recorded when it opened it.
  const QVExploreKey location = QThread::currentThread() == thread() ? browseLocation() : openedContainer();
  if (!location.isValid()) return;
  QList<QVExploreKey> children;
  int rc = mExploreSvc->getChildren(location, &children);
  if (rc != 0) {
    GridPreviewsLog(rc, __FILE__, __LINE__);
    return;
  }
  for (const QVExploreKey& child : std::as_const(children)) {
    QVExploreBaseItem* item = nullptr;
    rc = mExploreSvc->readCopy(child, 0, &item);
    if (rc != 0) {
      GridPreviewsLog(rc, __FILE__, __LINE__);
      if (item) item->Release();
      return;
    }
    if (!item) continue;
    QVRef<QVExploreBaseItem> held(item);
    if (item->type() != kExploreItemFolder) continue;
    // The picture the grid chose for the folder (the catalogue keeps none of its own yet).
    const QVExploreKey preview = mModelAdaptor ? mModelAdaptor->containerPreviewKey(child) : QVExploreKey();
    if (!preview.isValid() || preview != key) continue;
    // Only the first folder is repaired; its cell then looks for another picture.
    mModelAdaptor->setContainerPreviewKey(child, QVExploreKey());
    return;
  }
}

void BRGridController::updateFromPreviewSvc(QVPreviewSvcEntry* entry, const std::string& kind, bool force) {
  GridPreviewsAssertMain(this);
  if (!entry || !mModelAdaptor || !mCache) return;
  const QVExploreKey key = entry->key();
  const bool inGrid = gridKeysContains(key);
  if (!force && !inGrid) return;
  QImage image;
  int32_t serial = -1;
  if (!entry->getPreviewCopy(image, QString(), displayProfile(), serial) &&
      !entry->getPreviewCopy(image, QString(), QString(), serial))
    return;
  if (image.isNull()) return;
  (void)kind;  // the entry keeps one preview per settings and profile: every kind is that one
  if (mLogLevel == 1)
    logLine(QString::asprintf("^^^ Resize queued for %s (%d,%d) sn=%d\n", entry->path().filename().toUtf8().constData(),
                              image.width(), image.height(), serial));
  const bool forContainer = mModelAdaptor->parentOfAdditionalKey(key).isValid();
  QSize size(-1, -1);
  for (ZarvoBrowserRenderContext* context : mModelAdaptor->exactPreviewSizeContexts()) {
    mModelAdaptor->getExactPreviewSize(context, forContainer, size);
    mCache->queuePreviewForResize(key, image, size, serial, QString(), context);
    if (inGrid) {
      if (IFilmstripFollower* filmstrip = GridPreviewsFilmstrip(mFilmstripLeader)) filmstrip->newImageAvailable(key);
      scheduleBrowserItemMetaDataUpdate(key);
    }
  }
}

void BRGridController::scheduleBrowserItemUpdate2(const QVExploreKey& key, const QString& label) {
  QVExploreResultView* view = resultView();
  if (!view) return;
  if (label.isEmpty()) {
    scheduleBrowserItemUpdate(key);
    return;
  }
  // A picture of a photo shown inside a folder or album cell, labelled with the container's name:
  // the container the photo stands for first (one read), the whole listing only when that fails.
  const QVExploreKey container = mModelAdaptor ? mModelAdaptor->parentOfAdditionalKey(key) : QVExploreKey();
  if (container.isValid() && mModelAdaptor->labelForItem(container, 3) == label) {
    scheduleBrowserItemUpdate(container);
    return;
  }
  const int count = view->count();
  for (int i = 0; i < count; ++i) {
    QVExploreBaseItem* item = nullptr;
    if (view->itemAtCopy(i, 0, &item) != 0 || !item) continue;
    QString name;
    QVExploreKey itemKey;
    {
      QVExploreItemLocker lock(item);
      name = item->name();
      itemKey = item->key();
    }
    item->Release();
    if (name == label) {
      scheduleBrowserItemUpdate(itemKey);
      return;
    }
  }
}

// ---- preflight ----

void BRGridController::preflightPreviews() { preflightPreviewsNow(0, count()); }

void BRGridController::preflightPreviewsNow(int before, int after) {
  GridPreviewsAssertMain(this);
  const BRTraceStep step("grid preflightPreviews");
#ifdef BR_GRID_PREVIEWS_HAVE_STRATEGY
  if (mController)
    if (IBRViewStrategy* strategy = mController->getCurrentViewStrategy(); strategy && !strategy->canPreflight())
      return;
#endif
  const QList<QVExploreKey> all = keys();
  const int total = static_cast<int>(all.size());
  // The cells lying wholly inside the viewport.
  const QRect viewport = view() ? view()->viewport()->rect() : QRect();
  int shown = 0;
  int last = 0;
  for (int index : visibleIndexes()) {
    if (!viewport.contains(cellRect(index))) continue;
    ++shown;
    last = std::max(last, index);
  }
  if (shown == 0) return;
  const int from = std::max(last - before, 0);
  const int to = std::min(last + shown + after, total);
  std::vector<QVExploreKey> wanted;
  for (int i = from; i < to; ++i)
    if (!mModelAdaptor || !mModelAdaptor->isContainer(all[i])) wanted.push_back(all[i]);
  {
    std::lock_guard<std::mutex> lock(fPreflightKeysLock);
    fLastPreflightKeys = wanted;
  }
  if (wanted.empty()) return;
  auto* worker = new BRPreflightWorker(this, mPreflightController, wanted);
  worker->fDisplayProfiles = allDisplayProfiles();
  worker->fClientID = mController ? mController->getPreviewSvcClientID() : -1;
  addPreflightWorker(worker);
  QThreadPool::globalInstance()->start(worker, 0);
}

std::vector<QVExploreKey> BRGridController::lastPreflightKeysForTesting() const {
  std::lock_guard<std::mutex> lock(fPreflightKeysLock);
  return fLastPreflightKeys;
}

void BRGridController::suspendLoadingPreviews() {
  if (mPreflightController) mPreflightController->suspendLoadingPreviews();
  if (QVPreviewSvc* service = QVPreviewSvc::sharedInstance())
    service->clearProcessingByClient(getPreviewSvcClientID(), {});
}

// ---- the thumbnail cache and the preview mode ----

void BRGridController::setCacheSize() {
  GridPreviewsAssertMain(this);
  if (!mCache) return;
  // Six screens' worth for narrow grids, three for wide ones; never fewer than 30 thumbnails.
  auto visibleCells = [](const BRGridControllerBase* grid) {
    const QList<int> shown = grid->visibleIndexes();
    return static_cast<int>(shown.size());
  };
  const int factor = numColumns() < 5 ? 6 : 3;
  int total = visibleCells(this) * factor;
  {
    std::shared_lock<std::shared_mutex> lock(mFollowersLock);
    for (BRGridControllerBase* follower : std::as_const(mFollowers)) total += visibleCells(follower) * factor;
  }
  mCache->setCapacity(std::max(total, 30));
}

void BRGridController::clearCache() {
  if (mCache) mCache->clear();
  QMutexLocker lock(&mPreviewUpdatesLock);
  mPreviewUpdates.clear();
}

void BRGridController::onPreviewModeChanged(int mode) {
  GridPreviewsAssertMain(this);
  const int old = mPreviewMode;
  mPreviewMode = mode;
  if (old != 1 || mode != 2) return;
  clearCache();
  if (view() && view()->scene()) view()->scene()->invalidate(QRectF(), QGraphicsScene::AllLayers);
  updateView();
}

int BRGridController::updatePreviewCacheHints(bool increment) {
  QList<QVExploreKey> visible = cachedVisibleKeys();
  {
    std::shared_lock<std::shared_mutex> lock(mFollowersLock);
    for (BRGridControllerBase* follower : std::as_const(mFollowers)) visible += follower->visibleKeys();
  }
  const int rc = BRGridControllerBase::updatePreviewCacheHints(visible, increment);
  GridPreviewsLog(rc, __FILE__, __LINE__);
  return rc;
}

void BRGridController::scrollBarMovedSelf(int value) {
  BRGridControllerBase::scrollBarMovedSelf(value);
  if (mModelAdaptor) mModelAdaptor->clearPreviewQueue();
}

void BRGridController::generatePerformanceStats(_BrowsePerformanceStats& stats) {
  stats = _BrowsePerformanceStats();
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  if (!service) return;
  // The entries keep no job times yet: only the counts the service has are filled.
  stats.cacheSize = static_cast<int32_t>(service->memoryCacheUse() / 1024);
  stats.queuedTasks = service->queuedJobCount();
}

void BRGridController::nonShareableFileOpBegin() {
  if (!mController) return;
  BRCancelPreviewsThread cancel(getPreviewSvcClientID(), QApplication::activeWindow());
  if (QVPreviewSvc* service = QVPreviewSvc::sharedInstance())
    service->clearProcessingByClient(getPreviewSvcClientID(), {});
  cancel.cancelPreviews();
}
