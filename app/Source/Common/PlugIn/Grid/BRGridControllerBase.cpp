// The grid controller base: set-up, configuration, timers, geometry, the visible-key cache,
// forwarding to the browse controller, item queries, preflight workers and custom-order drops.
#include "BRGridControllerBase.h"

#include <shared_mutex>

#include <QMetaObject>
#include <QMutexLocker>
#include <QScrollBar>
#include <QThreadPool>

#include "BRBrowsePreflightController.h"
#include "BRGridControllerLatencyMonitor.h"
#include "BRItemEditHandler.h"
#include "BRModelAdaptor.h"
#include "BRPreflightWorker.h"
#include "BRSetItemGridOrderUndoCmd.h"
#include "BRViewLocation.h"
#include "BrowserItem.h"
#include "HMUtils.h"
#include "IBRBrowseModule.h"
#include "IBRController.h"
#include "KTZHost.h"
#include "QVConfig.h"
#include "QVExploreService.h"
#include "QVExploreSortParams.h"
#include "QVProcess.h"
#include "QVSelection.h"
#include "QVSelectionFactory.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserModelItem.h"
#include "ZarvoGraphicsView.h"
#include "ZarvoSortComboBox.h"

// Wires a thumbnail grid to its model adaptor, browse controller and cache, and keeps it current
// through three timers that sleep until there is work. Adaptor activity posts one queued wake to
// the grid's thread, where the timers are started as needed. Scrolling and newly found container
// photos refresh a set of visible keys, which other threads query under a reader/writer lock.
// Layout work runs under a separate grid lock. Preflight workers go to the global thread pool and
// are tracked in a list until each reports back, while drops become undo commands. The selection,
// options and cache are put in place by gridControllerSetup, not by construction.
BRGridControllerBase::BRGridControllerBase(IBRController* controller, int arg, ZarvoGraphicsView* view,
                                           BRModelAdaptor* model, QObject* parent)
    : ZarvoBrowserController(kGraphicsViewMode, arg, view, model, parent),
      mController(controller),
      mModelAdaptor(model) {
  mExploreSvc = QVExploreService::sharedInstanceAddRef();
  auto* handler = new BRItemEditHandler(this);
  setEditHandler(handler);
  handler->Release();
  mPreflightController = new BRBrowsePreflightController();
  // The intervals are only set here; a timer runs once it is enabled or activated, or when
  // wakeTimers finds work for it.
  mReorderTimer.setInterval(100);
  mUpdateTimer.setInterval(100);
  mPreviewQualityTimer.setInterval(10);
  connect(&mReorderTimer, &QTimer::timeout, this, &BRGridControllerBase::onReorderTimer);
  connect(&mUpdateTimer, &QTimer::timeout, this, &BRGridControllerBase::onUpdateTimer);
  connect(&mPreviewQualityTimer, &QTimer::timeout, this, &BRGridControllerBase::onPreviewQualityTimer);
  // The timers sleep while there is nothing for them; the adaptor's activity wakes them.
  if (mModelAdaptor) {
    // Called under the adaptor's callback lock, so none runs once the destructor removed them.
    auto wake = [this]() {
      // The exchange lets one wake sit in the event queue at a time: if ten activity calls arrive
      // before the event loop runs, the first posts and the other nine return here.
      if (fWakePosted.exchange(true)) return;
      QMetaObject::invokeMethod(this, "wakeTimers", Qt::QueuedConnection);
    };
    mModelAdaptor->setActivityCallbacks(wake, wake);
  }
}

BRGridControllerBase::~BRGridControllerBase() {
  if (mModelAdaptor) {
    // The adaptor's job thread may hold jobs for this grid's render context, which goes with it.
    mModelAdaptor->forgetRenderContext(renderContext());
    mModelAdaptor->setActivityCallbacks(nullptr, nullptr);
    // The adaptor is detached from the monitor before the monitor is deleted below, so it is not
    // left holding a dangling pointer.
    if (mLatencyMonitor) mModelAdaptor->setLatencyMonitor(nullptr);
  }
  if (mCache) mCache->setCallback(nullptr);
  delete mPreflightController;
  delete mLatencyMonitor;
  if (mExploreSvc) mExploreSvc->Release();
}

void BRGridControllerBase::loadConfig(QVConfig* config) {
  if (!config) return;
  const QString group = QStringLiteral("browse");
  // The cache switch is read into the same flag, just before the grid's own.
  bool logging = config->valueBool(group, QStringLiteral("grid_cache_logging"), mLogLevel == 1);
  // Each read passes the answer so far as its fallback. With the cache switch on and this one
  // unset, logging is on; an explicit false here overrides the cache switch.
  logging = config->valueBool(group, QStringLiteral("grid_controller_logging"), logging);
  if (logging) {
    mLogLevel = 1;
    setLogLevel(3);
  }
  const bool monitor = config->valueBool(group, QStringLiteral("grid_controller_latency_monitor"), false);
  // A repeated load with an unchanged switch keeps the present monitor and its data. On a change,
  // the monitor is created before the adaptor gets it, and taken from the adaptor before it is
  // deleted.
  if (monitor && !mLatencyMonitor) {
    mLatencyMonitor = new BRGridControllerLatencyMonitor();
    if (mModelAdaptor) mModelAdaptor->setLatencyMonitor(mLatencyMonitor);
  } else if (!monitor && mLatencyMonitor) {
    if (mModelAdaptor) mModelAdaptor->setLatencyMonitor(nullptr);
    delete mLatencyMonitor;
    mLatencyMonitor = nullptr;
  }
}

void BRGridControllerBase::gridControllerSetup(bool shared) {
  QVSelectionFactory* factory = QVSelectionFactory::sharedInstanceAddRef();
  QVSelection* selection = shared ? factory->lookupSelection(QVSelectionFactory::kDescriptionShared, this)
                                  : factory->createSelection(QVSelectionFactory::kDescriptionOwn);
  setSelection(selection);
  // The factory calls hand over a counted reference, which is given up once the selection has been
  // set. The same is done with the factory itself.
  if (selection) selection->Release();
  factory->Release();
  loadMetadataOptions();
  // The unique connection keeps a second set-up from connecting the slot again, which would turn
  // one drop into two reorder commands.
  connect(this, &ZarvoBrowserController::browserItemOrderChange, this, &BRGridControllerBase::onBrowserItemOrderChange,
          Qt::UniqueConnection);
  setReorderEnabled(true);
  auto* cache = new ZarvoBrowserCache();
  setCache(cache, true);
  // setCache has added its own reference, so dropping the creator's leaves the cache alive, held
  // through mCache.
  cache->Release();
}

void BRGridControllerBase::setCache(ZarvoBrowserCache* cache, bool installCallback) {
  // The new cache is referenced before the old one is released. If both are the same object, the
  // opposite order could destroy it in between. A null cache is allowed and just clears the
  // current one.
  if (cache) cache->AddRef();
  if (mCache) {
    // The old cache may outlive this grid's use of it through other references, so its callback
    // into this object is removed first.
    mCache->setCallback(nullptr);
    mCache->Release();
  }
  mCache = cache;
  if (installCallback && mCache)
    mCache->setCallback([this](const QVExploreKey& key, int serial, const QString& label, void* context) {
      resizeReady(key, serial, label, context);
    });
  if (mModelAdaptor) mModelAdaptor->setCache(mCache);
}

// ---- timers ----

void BRGridControllerBase::enableReorderTimer() {
  mReorderTimerEnabled = true;
  // Starting a QTimer that already runs restarts its interval, so the next tick comes 100 ms from
  // this call.
  mReorderTimer.start();
}

void BRGridControllerBase::startReorderTimer() {
  // Has no effect until enableReorderTimer has been called once; nothing here clears that flag
  // again, so stopping is a pause.
  if (mReorderTimerEnabled) mReorderTimer.start();
}

void BRGridControllerBase::stopReorderTimer() {
  if (mReorderTimerEnabled) mReorderTimer.stop();
}

void BRGridControllerBase::enableUpdateTimer(bool on) {
  // An unchanged state returns early, so enabling twice does not push back the tick of a running
  // timer.
  if (on == mUpdateTimerEnabled) return;
  if (on)
    mUpdateTimer.start();
  else
    mUpdateTimer.stop();
  mUpdateTimerEnabled = on;
}

void BRGridControllerBase::wakeTimers() {
  // Cleared before the state is examined: activity that arrives during the checks below can then
  // post a further wake instead of being swallowed by this one.
  fWakePosted.store(false);
  // An inactive grid starts nothing here; activate looks at the enabled flags and the pending
  // previews again when the grid comes back.
  if (!isActive()) return;
  if (mReorderTimerEnabled && !mReorderTimer.isActive()) mReorderTimer.start();
  if (mUpdateTimerEnabled && !mUpdateTimer.isActive() && mModelAdaptor) {
    // The update timer is woken only when the adaptor has recorded draw failures; other activity
    // does not justify its ticks.
    std::map<QVExploreKey, unsigned long> failures;
    mModelAdaptor->getDrawFailures(failures);
    if (!failures.empty()) mUpdateTimer.start();
  }
  if (!mPreviewQualityTimer.isActive() && pendingPreviewUpdates() > 0) mPreviewQualityTimer.start();
}

void BRGridControllerBase::activate() {
  ZarvoBrowserController::activate();
  // Each start depends on a flag or a pending count, so a grid comes back with just the timers it
  // had asked for.
  if (mReorderTimerEnabled) mReorderTimer.start();
  if (mUpdateTimerEnabled) mUpdateTimer.start();
  if (pendingPreviewUpdates() > 0) mPreviewQualityTimer.start();
}

void BRGridControllerBase::deactivate() {
  ZarvoBrowserController::deactivate();
  // The timers stop but the enabled flags stay set, which is what lets activate restart them.
  if (mReorderTimerEnabled) mReorderTimer.stop();
  if (mUpdateTimerEnabled) mUpdateTimer.stop();
  mPreviewQualityTimer.stop();
}

void BRGridControllerBase::setScrollingControlsOption(HMScrollingControlsOption) {
  if (view()) view()->setIgnoreWheelEvents(false);
}

// ---- geometry ----

void BRGridControllerBase::setNumColumns(int n) {
  // Resizing the cache is left to the subclass and is skipped when the column count stays the
  // same.
  if (n == numColumns()) return;
  ZarvoBrowserController::setNumColumns(n);
  setCacheSize();
}

void BRGridControllerBase::setScene(ZarvoBrowserControllerScene* scene, bool resetScroll) {
  ZarvoBrowserController::setScene(scene, resetScroll);
  const int items = scene ? static_cast<int>(scene->size()) : 0;
  // A column count of zero or less is treated as one, which keeps the division below valid.
  const int columns = numColumns() > 0 ? numColumns() : 1;
  // Integer division plus one leaves room for a partly filled last row: 10 items in 4 columns give
  // 10 / 4 + 1 = 3 rows. An even fit such as 8 items also gives 3, and an empty or null scene
  // gives 1.
  setNumRows(items / columns + 1);
  updateGridImpl(resetScroll);
}

void BRGridControllerBase::updateGridImpl(bool resetScroll) {
  // mGridLock is a plain QMutex and not recursive. Nothing called from here on this thread may
  // enter updateForModelChanges or updateCellText, and callers must not already hold it.
  QMutexLocker lock(&mGridLock);
  computeRowsAndColumns();
  if (resetScroll && view() && view()->verticalScrollBar()) view()->verticalScrollBar()->setValue(0);
  if (mLatencyMonitor)
    for (const QVExploreKey& key : sortedKeys()) mLatencyMonitor->startTimer(key);
  updateGrid(false);
}

int BRGridControllerBase::updateForModelChanges() {
  QMutexLocker lock(&mGridLock);
  return ZarvoBrowserController::updateForModelChanges();
}

void BRGridControllerBase::updateCellText(BrowserItem* item) {
  if (!cellTextEnabled() || !item) return;
  // Text changes take the same lock as layout, so they cannot run in the middle of a grid update.
  QMutexLocker lock(&mGridLock);
  item->updateText(false);
}

void BRGridControllerBase::refreshDisplayProfile() {
  QString name;
  // Zero means that the name was found. On any other result the previous profile stays in force;
  // preflightKeys passes the current one on to its workers.
  if (HMUtils::GetWidgetColorProfileName(view(), name) == 0) setDisplayProfile(name);
}

// ---- visible keys ----

void BRGridControllerBase::updateVisibleKeyCache() {
  // Each shown key, its container's photo (the first additional key) just before it; made in
  // one pass (the cache is made again for each batch of pictures found).
  std::unique_lock<std::shared_mutex> lock(mVisibleKeysLock);
  // The exclusive lock is held across this call and the adaptor's, so neither may come back into
  // isKeyVisible or cachedVisibleKeys on this thread: std::shared_mutex is not recursive.
  const QList<QVExploreKey> shown = visibleKeys();
  QList<QVExploreKey> keys;
  keys.reserve(shown.size() * 2);
  for (const QVExploreKey& key : shown) {
    if (mModelAdaptor) {
      const QList<QVExploreKey> extra = mModelAdaptor->getAdditionalVisibleKeys(key);
      if (!extra.isEmpty()) keys.append(extra.first());
    }
    keys.append(key);
  }
  // The list keeps display order and may repeat a container photo, while the set serves fast
  // lookups. For shown keys A and B with a common container photo P, the list is P, A, P, B and
  // the set holds P, A and B. The set must be built before the list is moved from.
  mVisibleKeySet = QSet<QVExploreKey>(keys.cbegin(), keys.cend());
  mVisibleKeys = std::move(keys);
}

bool BRGridControllerBase::isKeyVisible(const QVExploreKey& key) {
  // On other threads the answer comes from the last cache built, which may lag behind the
  // adaptor's newly found container photos. The rebuild takes and frees the exclusive lock itself,
  // so it has to finish before the shared lock is taken below.
  if (mModelAdaptor && mModelAdaptor->additionalKeysChangeCount() > 0 && QVProcessGetIsMainThread()) {
    updateVisibleKeyCache();
    mModelAdaptor->takeAdditionalKeysChangeCount();
  }
  std::shared_lock<std::shared_mutex> lock(mVisibleKeysLock);
  return mVisibleKeySet.contains(key);
}

QList<QVExploreKey> BRGridControllerBase::cachedVisibleKeys() const {
  std::shared_lock<std::shared_mutex> lock(mVisibleKeysLock);
  // Returns a copy made under the lock, so a caller can walk it while the cache is rebuilt.
  return mVisibleKeys;
}

int BRGridControllerBase::invalidatePreview(const QVExploreKey& key) {
  // The answer is copied out so that the lock is already free when the update is scheduled. The
  // cache is not rebuilt first, and the result is 0 whether or not the key is visible.
  bool visible = false;
  {
    std::shared_lock<std::shared_mutex> lock(mVisibleKeysLock);
    visible = mVisibleKeySet.contains(key);
  }
  if (visible) scheduleBrowserItemUpdate(key);
  return 0;
}

void BRGridControllerBase::rekey(const QVExploreKey& oldKey, const QVExploreKey& newKey) {
  {
    std::unique_lock<std::shared_mutex> lock(mVisibleKeysLock);
    // The first position is looked up before the removal and stays valid, since only entries from
    // that index on are removed. Duplicates collapse into one: rekeying B to X in A, B, C, B gives
    // A, X, C.
    const int index = mVisibleKeys.indexOf(oldKey);
    if (index >= 0) {
      mVisibleKeys.removeAll(oldKey);
      mVisibleKeys.insert(index, newKey);
      mVisibleKeySet = QSet<QVExploreKey>(mVisibleKeys.cbegin(), mVisibleKeys.cend());
    }
  }
  // Runs after the lock is released, and also when the key was not in the visible cache.
  ZarvoBrowserController::rekey(oldKey, newKey);
}

void BRGridControllerBase::scrollBarMovedSelf(int value) {
  // The base class handles the move first, so that the cache is then filled from the new scroll
  // position.
  ZarvoBrowserController::scrollBarMovedSelf(value);
  updateVisibleKeyCache();
}

// ---- forwarding ----

int BRGridControllerBase::metadataEdit(const QList<QVExploreKey>& keys, const BItemMetadataParams& params) {
  // Without a controller the edit is reported as 1026; otherwise the result is 0 once the edit has
  // been handed on, whatever comes of it.
  if (!mController) return 1026;
  mController->metadataEdit(keys, params);
  return 0;
}

int BRGridControllerBase::rotateKeys(const QList<QVExploreKey>& keys, QVCoreRotateDirection direction) {
  // No keys or no controller counts as nothing to do and gives 0; otherwise the controller's own
  // result is returned.
  if (keys.isEmpty() || !mController) return 0;
  return mController->rotate(keys, direction);
}

int BRGridControllerBase::getPreviewSvcClientID() { return mController ? mController->getPreviewSvcClientID() : -1; }

void BRGridControllerBase::scheduleBrowserItemUpdate2(const QVExploreKey& key, const QString& label) {
  // Updates with a non-empty label are dropped here; a subclass that needs them must override
  // this.
  if (label.isEmpty()) scheduleBrowserItemUpdate(key);
}

// ---- queries ----

void BRGridControllerBase::countKeyCollectionByAttribute(const QList<QVExploreKey>& keys, int& photos, int& folders,
                                                         int& layeredDocs, int& extras) {
  // The outputs are cleared before the adaptor check, so callers read zeros rather than stale
  // values when there is no adaptor.
  photos = folders = layeredDocs = extras = 0;
  if (!mModelAdaptor) return;
  for (const QVExploreKey& key : keys) {
    const QVQtPath path = mModelAdaptor->getObjectPathByID(key);
    const int type = mModelAdaptor->getTypeByID(key);
    if (QVExploreService::isPhotoAnalog(type)) ++photos;
    if (type == kExploreItemVideo)
      ++photos;
    else if (type == kExploreItemFolder)
      ++folders;
    if (!path.isEmpty() && HMUtils::isExtrasPath(path, false)) extras = 1;
    // Layered documents are recognised by suffix, independently of the item type, so one key can
    // raise two counts: a photo named A.PSD adds one to photos and one to layeredDocs.
    // Lower-casing makes PSD and psd match alike.
    const QString suffix = path.suffix().toLower();
    if (suffix == QLatin1String("psd") || suffix == QLatin1String("psb")) ++layeredDocs;
  }
}

bool BRGridControllerBase::doesGridContainItemsInVolume(const QVExploreKey& key) {
  if (!mModelAdaptor) return false;
  QVQtPath path = mModelAdaptor->getObjectPathByID(key);
  if (path.isEmpty()) return false;
  path.determineVolumeID();
  ZarvoBrowserControllerScene* flat = scene();
  if (!flat) return false;
  // The early returns all come before this lock, and a match leaves the loop by break, so the
  // single unlock below covers both outcomes.
  flat->lockForRead();
  bool found = false;
  for (ZarvoBrowserModelItem* item : flat->getFlatModel()) {
    QVQtPath itemPath = mModelAdaptor->getObjectPathByID(item->key());
    itemPath.determineVolumeID();
    if (itemPath.volume() == path.volume()) {
      found = true;
      break;
    }
  }
  flat->unlock();
  return found;
}

bool BRGridControllerBase::gridKeysContains(const QVExploreKey& key) const { return indexOfKey(key) >= 0; }

// ---- preflight ----

void BRGridControllerBase::preflightKeys(const std::vector<QVExploreKey>& keys) {
  // The worker gets its profile and client ID before it is started, because after that it may run
  // at once on a pool thread.
  auto* worker = new BRPreflightWorker(this, mPreflightController, keys);
  if (!displayProfile().isEmpty()) worker->fDisplayProfiles = {displayProfile()};
  worker->fClientID = mController ? mController->getPreviewSvcClientID() : -1;
  // Registration must come before the start. A quick worker could otherwise report its end before
  // it was listed; it would then be added afterwards, never removed, and cancelAllPreflightWorkers
  // would wait for it forever.
  addPreflightWorker(worker);
  QThreadPool::globalInstance()->start(worker, 0);
}

void BRGridControllerBase::addPreflightWorker(BRPreflightWorker* worker) {
  worker->publish();
  std::lock_guard<std::mutex> lock(mPreflightWorkersLock);
  mPreflightWorkers.append(worker);
  // Set while the list is locked, so the adaptor's flag cannot end up contradicting the list when
  // another worker finishes at the same moment.
  if (mModelAdaptor) mModelAdaptor->setPreflightWorking(true);
}

void BRGridControllerBase::preflightWorkerDone(BRPreflightWorker* worker) {
  std::lock_guard<std::mutex> lock(mPreflightWorkersLock);
  // With two workers listed, the first to finish leaves the flag true; the second empties the
  // list, clears the flag and wakes a waiting cancelAllPreflightWorkers.
  mPreflightWorkers.removeAll(worker);
  if (mModelAdaptor) mModelAdaptor->setPreflightWorking(!mPreflightWorkers.isEmpty());
  if (mPreflightWorkers.isEmpty()) mPreflightWorkersDone.notify_all();
}

void BRGridControllerBase::cancelAllPreflightWorkers() {
  std::unique_lock<std::mutex> lock(mPreflightWorkersLock);
  // The list stays locked during this loop, so cancel must not call preflightWorkerDone directly
  // on this thread. The wait below frees the mutex while it blocks, which lets the workers check
  // out, and it returns at once if the list is empty. A worker must not call this from its own
  // run, as it would wait for itself.
  for (BRPreflightWorker* worker : std::as_const(mPreflightWorkers)) worker->cancel();
  // Each worker removes itself when its run ends; wait for the last one without spinning.
  mPreflightWorkersDone.wait(lock, [this] { return mPreflightWorkers.isEmpty(); });
  if (mModelAdaptor) mModelAdaptor->setPreflightWorking(false);
}

int BRGridControllerBase::preflightWorkerCount() const {
  std::lock_guard<std::mutex> lock(mPreflightWorkersLock);
  return static_cast<int>(mPreflightWorkers.size());
}

// ---- custom order ----

void BRGridControllerBase::onBrowserItemOrderChange(const QList<QVExploreKey>& keys, const QVExploreKey& target,
                                                    bool dropBefore) {
  // A drop in the grid itself, hence not marked as coming from the filmstrip. The result code is
  // not passed on, as this is a slot.
  reorderKeys(keys, target, dropBefore, false);
}

int BRGridControllerBase::reorderKeys(const QList<QVExploreKey>& keys, const QVExploreKey& target, bool dropBefore,
                                      bool fromFilmstrip) {
  if (!mModelAdaptor || keys.isEmpty()) return 1005;
  // Taken before the sort is switched below, since the command must know which order the grid was
  // showing.
  const ZarvoBrowserSortParams old = mModelAdaptor->sortParams();
  // A grid sorted some other way, even descending, gives rebuild true and descending false; one
  // already in custom order and descending gives false and true. The command takes an "after"
  // flag, so dropBefore is passed inverted.
  const bool custom = old.sortType == ZarvoBrowserSortParams::kSortCustom;
  // A grid in another order gets the custom order rebuilt from what it shows, and then shows it
  // ascending: only an order that is already custom can run descending.
  auto* command = new BRSetItemGridOrderUndoCmd(mController, this, browseLocation(), target, !dropBefore, keys, !custom,
                                                custom && !old.ascending);
  command->setFromFilmstrip(fromFilmstrip);
  // The check comes before the sort parameters are touched, so a refusal leaves the grid as it
  // was. The command has not reached the undo stack at that point and has to be disposed of here.
  const int rc = command->preflight();
  if (rc != 0) {
    command->deleteLater();
    return rc;
  }
  if (!custom && mController) {
    // The controller's location is preferred, with the grid's own browse location as the fallback
    // when it has none.
    const QVExploreKey location = mController->location() ? mController->location()->key() : browseLocation();
    QVRef<QVExploreSortParams> params(mModelAdaptor->createSortParams(location));
    params->setSortType(QVExploreSortParams::kSortCustom);
    params->setAscending(true);
    params->setContainerKey(location);
    params->setSet(true);
    // The model, "BrowseSortType" (8) and the sort box; the catalogue's container keeps the sort
    // when the command re-sorts.
    mController->setSortParams(*params.get(), false);
    if (KTZHost* host = mController->host())
      if (ZarvoSortComboBox* box = host->sortComboBox()) box->setSortParams(*params.get());
  }
  // Pushed last, after the switch to custom order, so the command finds the model already sorted
  // that way.
  IBRBrowseModule::shared()->pushUndoAction(command);
  return 0;
}

void BRGridControllerBase::logLine(const QString& line) const {
  // Only level 1, which loadConfig sets when logging is switched on, lets lines through.
  if (mLogLevel == 1) HMUtils::QVLogQString(line);
}
