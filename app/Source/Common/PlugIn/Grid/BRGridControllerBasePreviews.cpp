// The grid's preview priorities and resize queue: job priorities and cache hints after every
// scroll or resize, the reorder, update and preview-quality timers (each running only while it
// has work), resizes queued from the service's entries and finished resizes taken back to cells.
#include <QMetaObject>
#include <QMutexLocker>
#include <QThread>

#include "BRGridControllerBase.h"
#include "BRGridControllerLatencyMonitor.h"
#include "BRModelAdaptor.h"
#include "HMUtils.h"
#include "IBRController.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "ZarvoBrowserCache.h"

int BRGridControllerBase::priorityForJob(const QSet<QVExploreKey>& visible, const QVExploreKey& key, int32_t kinds) {
  const bool shown = visible.contains(key);
  const bool preflight = (kinds & kPreflightKind) != 0;
  if (preflight) return shown ? kPriorityVisiblePreflight : kPriorityPreflight;
  return shown ? kPriorityVisible : kPriorityOther;
}

void BRGridControllerBase::updatePositions(bool resized) {
  if (resized) {
    fCacheSizedForCells = static_cast<int>(visibleIndexes().size());
    setCacheSize();
  }
  if (mCache) mCache->setPurgeable(cachedVisibleKeys(), true);
  updatePreviewCacheHints(false);
  ZarvoBrowserController::updatePositions(resized);
  // The cache's size follows the visible cell count, also when it changes without a resize or a
  // new column count (a new scene filling more of the view): a cache smaller than the cells shown
  // evicted one shown picture for every one it took, and the grid asked for them again without end.
  if (const int cells = static_cast<int>(visibleIndexes().size()); cells != fCacheSizedForCells) {
    fCacheSizedForCells = cells;
    setCacheSize();
  }
  updateVisibleKeyCache();
  const QList<QVExploreKey> visible = cachedVisibleKeys();
  if (QVPreviewSvc* service = QVPreviewSvc::sharedInstance()) {
    // A set of the same keys: each queued job is one look-up, not a walk of the list.
    const QSet<QVExploreKey> shown(visible.cbegin(), visible.cend());
    service->setPriorityByCallback(getPreviewSvcClientID(), [shown](QVPreviewSvcParams* params, int32_t& priority) {
      priority = priorityForJob(shown, params->fKey, params->fKinds);
    });
    service->setPriorityByClientID(service->fClientID, kPriorityService);
    service->reorderJobsByKey(visible);
    if (service->queuedJobCount() > 0) startReorderTimer();
  }
  updatePreviewCacheHints(true);
  if (mCache) mCache->setPurgeable(cachedVisibleKeys(), false);
}

int BRGridControllerBase::updatePreviewCacheHints(bool increment) {
  const int rc = updatePreviewCacheHints(cachedVisibleKeys(), increment);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  return rc;
}

int BRGridControllerBase::updatePreviewCacheHints(const QList<QVExploreKey>& keys, bool increment) {
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  if (keys.isEmpty() || !mExploreSvc || !service) return 0;
  for (const QVExploreKey& key : keys) {
    if (!key.isValid()) continue;
    QVQtPath path;
    const int rc = mExploreSvc->pathFromKey(key, &path);
    if (rc != 0) {
      if (rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
      return rc;
    }
    if (QVPreviewSvcEntry* entry = service->makeCacheCopy(path, key)) {
      if (increment)
        entry->incrementCachePriority();
      else
        entry->decrementCachePriority();
      entry->Release();
    }
  }
  if (increment) {
    service->rebalancePriorities();
    service->reorderJobsByKey(visibleKeys());
  }
  if (!mController) return 0;
  const int rc = mController->rebalanceCatalogPriorities(keys);
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  return rc;
}

void BRGridControllerBase::onReorderTimer() {
  fReorderTicks.fetch_add(1);
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  // Only while the service has jobs queued: an idle grid does not wake.
  if (!service || QVPreviewSvc::sShutdown.load() || service->queuedJobCount() == 0) {
    mReorderTimer.stop();
    return;
  }
  const QList<QVExploreKey> keys = cachedVisibleKeys();
  if (!keys.isEmpty()) service->reorderJobsByKey(keys);
}

void BRGridControllerBase::onUpdateTimer() {
  fUpdateTicks.fetch_add(1);
  if (!mModelAdaptor) return;
  std::map<QVExploreKey, unsigned long> failures;
  mModelAdaptor->getDrawFailures(failures);
  if (failures.empty()) {
    mUpdateTimer.stop();
    return;
  }
  for (const auto& failure : failures) {
    scheduleBrowserItemUpdate(failure.first);
    // A picture that failed inside a folder's or album's cell failed under its photo's key, which
    // is no cell: the container's cell asks again.
    if (gridKeysContains(failure.first)) continue;
    const QVExploreKey container = mModelAdaptor->parentOfAdditionalKey(failure.first);
    if (container.isValid()) scheduleBrowserItemUpdate(container);
  }
}

void BRGridControllerBase::addPreviewUpdateAvailable(const QVExploreKey& key, const std::string& settingsUuid) {
  bool first = false;
  {
    QMutexLocker lock(&mPreviewUpdatesLock);
    first = mPreviewUpdates.isEmpty();
    mPreviewUpdates.append({key, settingsUuid});
  }
  // The timer runs on the main thread and only while the list has pairs.
  if (first) QMetaObject::invokeMethod(this, "startPreviewQualityTimer", Qt::QueuedConnection);
}

void BRGridControllerBase::startPreviewQualityTimer() {
  if (isActive() && !mPreviewQualityTimer.isActive()) mPreviewQualityTimer.start();
}

int BRGridControllerBase::pendingPreviewUpdates() const {
  QMutexLocker lock(&mPreviewUpdatesLock);
  return static_cast<int>(mPreviewUpdates.size());
}

void BRGridControllerBase::onPreviewQualityTimer() {
  fQualityTicks.fetch_add(1);
  if (!mModelAdaptor || mModelAdaptor->exactPreviewSizeContexts().empty()) return;
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  QMutexLocker lock(&mPreviewUpdatesLock);
  for (const PreviewUpdateParams& update : std::as_const(mPreviewUpdates)) {
    if (!service || !isKeyVisible(update.key)) continue;
    QVPreviewSvcEntry* entry = service->checkCacheCopy(update.key);
    if (!entry) continue;
    if (mLogLevel == 1)
      logLine(QStringLiteral("~~~Update Timer: Queue preview for resize: %1\n").arg(entry->path().filename()));
    queuePreviewForResize(entry, update.key, update.settingsUuid, displayProfile(), renderContext());
    entry->Release();
  }
  mPreviewUpdates.clear();
  mPreviewQualityTimer.stop();
}

void BRGridControllerBase::queuePreviewForResize(QVPreviewSvcEntry* entry, const QVExploreKey& key,
                                                 const std::string& settingsUuid, const QString& displayProfile,
                                                 ZarvoBrowserRenderContext* context, const QString& guid) {
  if (!entry || !mCache || !mModelAdaptor) return;
  const int serial = guid.isEmpty() ? mModelAdaptor->serial(key) : mModelAdaptor->serial(guid);
  QImage image;
  QVColorProfileRef profile = nullptr;
  if (!entry->getPreviewCopyBySN(image, QString::fromStdString(settingsUuid), displayProfile, serial, profile) &&
      !entry->getPreviewCopyBySN(image, QString::fromStdString(settingsUuid), QString(), serial, profile))
    return;
  if (profile) QVColorProfileRelease(profile);
  if (image.isNull()) return;
  if (mLogLevel == 1)
    logLine(QStringLiteral("^^^ Resize queued for %1 (%2,%3) sn=%4\n")
                .arg(entry->path().filename())
                .arg(image.width())
                .arg(image.height())
                .arg(serial));
  QSize size;
  const QVExploreKey parent = mModelAdaptor->parentOfAdditionalKey(key);
  if (parent.isValid() && mModelAdaptor->getExactPreviewSize(context, true, size)) {
    mCache->queuePreviewForResize(key, image, size, serial, mModelAdaptor->labelForItem(parent, 3), context);
    // The kit's key index is the main thread's; the preview service's threads ask the visible set.
    const bool inGrid = QThread::currentThread() == thread() ? gridKeysContains(key) : isVisibleKey(key);
    if (!inGrid) return;
  }
  if (mModelAdaptor->getExactPreviewSize(context, false, size))
    mCache->queuePreviewForResize(key, image, size, serial, QString(), context);
}

void BRGridControllerBase::resizeReady(const QVExploreKey& key, int serial, const QString& label, void* context) {
  if (!mModelAdaptor) return;
  const int current = mModelAdaptor->serial(key);
  const bool failing = mModelAdaptor->hitDrawFailureThreshold(key, 1.0);
  if (serial < current && !failing) return;
  if (mLatencyMonitor)
    mLatencyMonitor->logTime(key, BRGridControllerLatencyMonitor::kQualityAny,
                             BRGridControllerLatencyMonitor::kEventResizeReady);
  if (mLogLevel == 1)
    logLine(QStringLiteral("@@@ Resize ready for %1 sn=%2    %3\n")
                .arg(mModelAdaptor->getObjectPathByID(key).filename())
                .arg(serial)
                .arg(key.show()));
  // The cells change on the main thread: a resize finished on a cache thread goes there.
  // All finished while one call waits go with it; the call is posted outside the lock, which the
  // main thread's flush takes.
  if (QThread::currentThread() != thread()) {
    {
      std::lock_guard<std::mutex> lock(fResizeLock);
      fFinishedResizes.append({key, serial, label, context});
      if (fResizeFlushQueued) return;
      fResizeFlushQueued = true;
    }
    QMetaObject::invokeMethod(this, "flushResizes", Qt::QueuedConnection);
    return;
  }
  deliverResize(key, serial, label, context);
}

void BRGridControllerBase::flushResizes() {
  QList<FinishedResize> finished;
  {
    std::lock_guard<std::mutex> lock(fResizeLock);
    finished.swap(fFinishedResizes);
    fResizeFlushQueued = false;
  }
  for (const FinishedResize& r : std::as_const(finished)) deliverResize(r.key, r.serial, r.label, r.context);
}

void BRGridControllerBase::deliverResize(const QVExploreKey& key, int serial, const QString& label, void* context) {
  if (context == renderContext()) {
    scheduleBrowserItemUpdate2(key, label);
    emit ownResizeDelivered();
  } else {
    resizeReadyClient(key, serial, label, context);
  }
}
