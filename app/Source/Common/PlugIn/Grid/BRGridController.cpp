// The main grid: set-up and life cycle, opening containers, searches and quick filters over the
// shown result, the delayed grid update and the retry timer.
#include "BRGridController.h"

#include "BREnsureVisible.h"

#include <shared_mutex>

#include <QApplication>
#include <QMetaObject>
#include <QThread>

#include <cmath>

#include "BRFilmstripLeader.h"
#include "BRGridControllerLatencyMonitor.h"
#include "BRInitGridJob.h"
#include "BRModelAdaptor.h"
#include "BRViewLocation.h"
#include "HMSettings.h"
#include "HMThreadedProgressCmd.h"
#include "HMUtils.h"
#include "IBRController.h"
#include "QVExploreFilter.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"
#include "QVProcess.h"
#include "QVProgress.h"
#include "QVProduct.h"
#include "QVProductNames.h"
#include "QVQtPathUtils.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserModelItemAlbum.h"
#include "ZarvoBrowserModelItemFile.h"
#include "ZarvoBrowserModelItemFolder.h"

namespace {

// Logs the code with its place unless it is 0 or 1007. 1007 is what searchAdvanced returns to a
// call whose search was put off for a later turn, so it is an expected outcome here, not an error.
void LogUnlessCancelled(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

}  // namespace

// ---- GridInitializer ----

BRGridController::GridInitializer::GridInitializer(BRGridController* controller) : fController(controller) {
  // Each shared instance fetched here comes with a reference, so it is released again at once. The
  // destructor fetches the service anew to resume it, so every pause made here is matched by a
  // resume however the scope is left.
  if (QVPreviewSvc* service = QVPreviewSvc::sharedInstanceAddRef()) {
    service->pauseFSM();
    service->Release();
  }
}

// Drops the reference that search() received. A view handed to replaceResultView stays alive
// through the grid's own reference.
BRGridController::GridInitializer::~GridInitializer() {
  if (fResultView) fResultView->Release();
  if (QVPreviewSvc* service = QVPreviewSvc::sharedInstanceAddRef()) {
    service->resumeFSM();
    service->Release();
  }
}

// A repeated search first gives up the earlier view, so at most one reference is held. After a
// failed search the pointer stays null, keys() is empty and initGrid() does nothing.
int BRGridController::GridInitializer::search(SearchParams_t& params) {
  if (fResultView) fResultView->Release();
  fResultView = nullptr;
  const int rc = fController->searchAdvanced(params, fResultView);
  LogUnlessCancelled(rc, __FILE__, __LINE__);
  return rc;
}

QList<QVExploreKey> BRGridController::GridInitializer::keys() const {
  return fResultView ? fResultView->keys() : QList<QVExploreKey>();
}

int BRGridController::GridInitializer::initGrid() {
  // Without a view the grid keeps the cells it shows, and 0 is returned: a failed or cancelled
  // search does not surface as an error of the fill.
  if (!fResultView) return 0;
  const int rc = fController->initGridWithResults(fResultView, nullptr);
  LogUnlessCancelled(rc, __FILE__, __LINE__);
  return rc;
}

// ---- life cycle ----

BRGridController::BRGridController(IBRController* controller, int arg, ZarvoGraphicsView* view, BRModelAdaptor* model,
                                   QObject* parent)
    : BRGridControllerBase(controller, arg, view, model, parent) {
  // Test tooling: a cell of this grid that shows a picture of a newer serial says so.
  if (model && HMUtils::startupTraceEnabled())
    model->setCellRenewedHook(renderContext(), [this](const QVExploreKey& key, int serial, const QVQtPath& path) {
      HMUtils::extraLoggingForStartupCrash(
          QStringLiteral("browse: cell renewed %1 %2 %3").arg(indexOfKey(key)).arg(serial).arg(path.path()));
    });
  // Test tooling: how a drag over the grid was answered, so that a test lets go only once it was.
  if (HMUtils::startupTraceEnabled())
    connect(this, &ZarvoBrowserController::dragMoveAnswered, this, [](QPoint at, bool accepted) {
      HMUtils::extraLoggingForStartupCrash(QStringLiteral("browse: drag over %1 %2 %3")
                                               .arg(at.x())
                                               .arg(at.y())
                                               .arg(accepted ? QStringLiteral("accepted") : QStringLiteral("refused")));
    });
}

// The hook captures this grid and is kept by the adaptor, so it is taken off first. Cleanup gives
// up the current view. The replaced views are released directly, because a queued
// releaseReplacedViews call is discarded together with its receiver.
BRGridController::~BRGridController() {
  if (mModelAdaptor) mModelAdaptor->setCellRenewedHook(nullptr, nullptr);
  gridControllerCleanup();
  releaseReplacedViews();
}

void BRGridController::gridControllerSetup(bool shared) {
  BRGridControllerBase::gridControllerSetup(shared);
  // Queued, so the signal may be emitted from another thread: the slot starts a QTimer, which must
  // happen on the timer's own thread. The rekey signal below is queued for the same reason, as it
  // changes cells.
  connect(this, &BRGridController::scheduleUpdateGrid, this, &BRGridController::startUpdateGridTimer,
          Qt::QueuedConnection);
  connect(this, &BRGridController::rekeySignal, this, &BRGridController::onRekey, Qt::QueuedConnection);
  connect(this, &BRGridController::updateBrowserItemFilterSignal, this, &BRGridController::updateBrowserItemFilterSlot,
          Qt::UniqueConnection);
  setScrollingControlsOption(HMScrollingControlsOption{});
  connect(&mRetryTimer, &QTimer::timeout, this, &BRGridController::onRetryRefresh, Qt::UniqueConnection);
  connect(this, &ZarvoBrowserController::visibleRangeChanged, this, &BRGridController::queueLookAheadContainerPhotos,
          Qt::UniqueConnection);
  mRetryTimer.setInterval(500);
  mUpdateGridTimer.setSingleShot(true);
  connect(
      &mUpdateGridTimer, &QTimer::timeout, this,
      [this] {
        // The flag gathers what startUpdateGridTimer was asked since the last update. It is
        // cleared after use, so that one request to reset the scroll position does not carry over
        // to later updates.
        updateGridImpl(mUpdateGridResetScroll);
        mUpdateGridResetScroll = false;
      });
  if (!mFilmstripLeader) mFilmstripLeader = new BRFilmstripLeader(mController, mModelAdaptor, this);
  // The kit's columns follow the viewport until someone fixes them: only the cache is sized here.
  setCacheSize();
  if (HMSettings* settings = HMSettings::sharedInstance()) mPreviewMode = settings->browsePreviewMode();
  enableReorderTimer();
  enableUpdateTimer(true);
  // Both sleep until there is work for them (queued jobs, failed draws).
  mReorderTimer.stop();
  mUpdateTimer.stop();
}

void BRGridController::gridControllerCleanup() {
  // A QTimer may only be stopped from the thread it lives in, hence the check before the stop.
  if (mCatalogerHoldPoll && mCatalogerHoldPoll->thread() == QThread::currentThread()) mCatalogerHoldPoll->stop();
  if (mFilmstripLeader) {
    // A strip may hold the leader after this grid and its model adaptor have gone.
    mFilmstripLeader->detach();
    mFilmstripLeader->Release();
    mFilmstripLeader = nullptr;
  }
  {
    // The exclusive lock waits for readers that use the view under the shared lock. The pointer is
    // already null when the last reference may go, so later readers find no view.
    std::unique_lock<std::shared_mutex> lock(mResultViewLock);
    if (QVExploreResultView* view = mResultView.exchange(nullptr)) view->Release();
  }
  if (mCache) {
    // The callback is cut before the reference is given up: the cache may live on with other
    // holders and must not call into a grid that is being torn down. The adaptor's pointer is
    // cleared for the same reason, while the cache is still alive.
    mCache->setCallback(nullptr);
    if (mModelAdaptor) mModelAdaptor->setCache(nullptr);
    mCache->Release();
    mCache = nullptr;
  }
  BRGridControllerBase::gridControllerCleanup();
}

void BRGridController::activate() {
  BRGridControllerBase::activate();
  if (mFilmstripLeader) mFilmstripLeader->setShowVideos(true);
  // The retry timer runs while keys wait for their update (onRetryRefresh stops it).
  QMutexLocker lock(&mRetryKeysLock);
  // deactivate() stops the timer but leaves the waiting keys in their list, so their retries
  // continue from here when the grid is shown again.
  if (!mRetryKeys.isEmpty()) mRetryTimer.start();
}

void BRGridController::deactivate() {
  mRetryTimer.stop();
  BRGridControllerBase::deactivate();
  if (mFilmstripLeader) mFilmstripLeader->setShowVideos(false);
  // A refresh still waiting on its timer would be lost by the stop below, so the controller is
  // told that the folder view needs a rescan. The test has to come before the stop, after which
  // the timer is never active.
  if (refreshTimer()->isActive() && mController) mController->setFolderViewNeedsRescan();
  refreshTimer()->stop();
  if (mCache) mCache->clearQueue(true);
}

void BRGridController::shutdown() {
  cancelAllPreflightWorkers();
  // The log is written only when a latency monitor exists; the preflight workers are cancelled
  // either way.
  if (!mLatencyMonitor) return;
  const QDateTime now = QDateTime::currentDateTime();
  QVQtPath folder = QVQtPathUtils::getUserAppDataPathForProduct(QVProductGetProduct(kQVProductDovraLayers, nullptr));
  QVQtPathUtils::createFolder(folder);
  const QString name = BRGridControllerLatencyMonitor::fileNameForTime(now.date().month(), now.date().day(),
                                                                       now.time().hour(), now.time().minute());
  const int rc = mLatencyMonitor->writeLog(QVQtPath(folder.path() + QLatin1Char('/') + name));
  LogUnlessCancelled(rc, __FILE__, __LINE__);
}

bool BRGridController::isShutdown() const { return mController && mController->isShutdown(); }

// ---- opening ----

int BRGridController::openContainer(const ZarvoBrowserOpenParams_t& request) {
  if (!mController) return 1026;
  // From here on the state tied to the old container is dropped: queued cache jobs, keys waiting
  // for a retry, container photos already asked for and pending preview updates. Left in place,
  // they would cause work for cells that are no longer shown, or suppress a request that the new
  // listing needs.
  if (mCache) mCache->clearQueue(true);
  {
    QMutexLocker lock(&mRetryKeysLock);
    mRetryKeys.clear();
  }
  {
    std::lock_guard<std::mutex> lock(fContainerPhotosLock);
    fContainerPhotosAsked.clear();
  }
  // Must run before setCurrentContainerKey, while the current key still names the container being
  // left. initGridWithResults later uses the remembered child to select the folder the user came
  // from.
  if (currentContainerKey().isValid()) rememberVisibleChild(currentContainerKey(), request.containerKey);
  // With the selection emptied here, the fill finds nothing to keep, which is what lets it select
  // the remembered child folder.
  clearSelection();
  {
    QMutexLocker lock(&mPreviewUpdatesLock);
    mPreviewUpdates.clear();
  }
  setCurrentContainerKey(request.containerKey);
  rememberOpenedContainer(request.containerKey);
  // Returns before any search node is created, so there is nothing to release on this path.
  if (request.asynchronous) {
    // The background grid job is the browse controller's; its result comes back through
    // asyncSearchDone.
    return 0;
  }
  QVExploreSearchNode* searchNode = mController->createSearchParams();
  QVExploreSearchNode* filterNode = mModelAdaptor ? mModelAdaptor->filterNodeAddRef() : nullptr;
  int rc = 0;
  {
    // Declared ahead of the command so that the preview service stays paused through both the
    // search and the fill. The enclosing block ends its life, and with it the pause, before the
    // nodes are released.
    GridInitializer initializer(this);
    HMThreadedProgressCmd command;
    command.execute(
        tr("Searching"), true,
        [&](__QVProgress* progress) {
          int step = 0;
          if (request.exploreFirst && mModelAdaptor) {
            const QVQtPath path = mModelAdaptor->getObjectPathByID(request.containerKey);
            QVExploreKey folderKey;
            // A failure to explore the folder is logged but does not stop the opening: the search
            // below still runs and overwrites step, so the grid shows what the catalogue already
            // holds.
            step = mModelAdaptor->explorePath(path, QVQtPathFilter(), 0, request.exploreOption != 0,
                                              request.exploreMode, request.exploreMode == 2, 0, progress, folderKey);
            LogUnlessCancelled(step, __FILE__, __LINE__);
          }
          if (searchNode) {
            SearchParams_t params;
            params.searchNode = searchNode;
            params.filterNode = filterNode;
            step = initializer.search(params);
            if (step == 0) mController->reprioritizeProcessingForViewChange(initializer.keys());
          }
          return step;
        },
        QApplication::activeWindow());
    // The result of the opening is that of the fill alone. The code returned by the command's
    // callback is not used, and a search that failed leaves no view, for which initGrid() returns
    // 0.
    rc = initializer.initGrid();
    LogUnlessCancelled(rc, __FILE__, __LINE__);
  }
  if (searchNode) searchNode->Release();
  if (filterNode) filterNode->Release();
  return rc;
}

void BRGridController::asyncSearchDone(BRInitGridJob* job) {
  if (!job) return;
  const ZarvoBrowserOpenParams_t request = job->openParams();
  // Here the result comes from the job and not through searchAdvanced, so it has to be made the
  // grid's own before the fill. replaceResultView takes its own reference; the job's stays with
  // the job.
  replaceResultView(job->resultView());
  const int rc = initGridWithResults(job->resultView(), &request);
  LogUnlessCancelled(rc, __FILE__, __LINE__);
}

// Builds one cell per key in the order of the keys. The caller owns the scene and must release it,
// also after setScene. Types other than folder, album and smart album get a file cell.
int BRGridController::createSceneHelper(const QList<QVExploreKey>& keys, ZarvoBrowserControllerScene*& scene) {
  scene = new ZarvoBrowserControllerScene();
  for (const QVExploreKey& key : keys) {
    const int type = mModelAdaptor ? mModelAdaptor->getTypeByID(key) : 0;
    ZarvoBrowserModelItem* item = nullptr;
    if (type == kExploreItemFolder) item = new ZarvoBrowserModelItemFolder();
    else if (type == kExploreItemAlbum || type == kExploreItemSmartAlbum) item = new ZarvoBrowserModelItemAlbum();
    else item = new ZarvoBrowserModelItemFile(ZarvoBrowserModelItemFile::defaultSettings());
    item->setKey(key);
    scene->push_back(item);
    // Drops the reference from creation; the scene is the one that holds the item from now on.
    item->Release();
  }
  return 0;
}

int BRGridController::initGridWithResults(QVExploreResultView* view, const ZarvoBrowserOpenParams_t* request) {
  // Read before setScene exchanges the cells, so that the old selection can be compared with the
  // new result further down.
  const QList<QVExploreKey> before = selectionKeys();
  const QList<QVExploreKey> keys = view ? view->keys() : QList<QVExploreKey>();
  ZarvoBrowserControllerScene* scene = nullptr;
  const int rc = createSceneHelper(keys, scene);
  if (rc != 0) {
    LogUnlessCancelled(rc, __FILE__, __LINE__);
    if (scene) scene->Release();
    return rc;
  }
  // Without a request, as after a search or a quick filter, the scroll position is reset. Callers
  // that want to keep the place in view hold a BREnsureVisible around the call.
  if (scene) setScene(scene, request ? request->resetScroll : true);
  if (mFilmstripLeader) {
    mFilmstripLeader->setDatasetView(view);
  }
  // Selected photos the new result does not hold are deselected at once; the others stay.
  QList<QVExploreKey> kept;
  for (const QVExploreKey& key : before)
    if (view && view->contains(key)) kept << key;
  // The selection is touched only when something dropped out. With A, B and C selected and a
  // result holding A and C, the sizes are 2 and 3, so A and C are selected anew; when all three
  // are held, no call is made.
  if (kept.size() != before.size()) {
    if (kept.isEmpty()) clearSelection();
    else selectKeys(kept);
  }
  // Back in a parent folder with nothing selected: the folder the user came from is selected.
  if (selectionKeys().isEmpty() && currentContainerKey().isValid() && mModelAdaptor) {
    // The remembered child is used only if it still lies directly in this container and is itself
    // a container. The grid scrolls to it only when selectKeys really selected a cell, so a child
    // missing from the result leaves the position alone.
    const QVExploreKey child = rememberedChild(currentContainerKey());
    if (child.isValid() && mModelAdaptor->parent(child) == currentContainerKey() &&
        mModelAdaptor->isContainer(child) && selectKeys({child}, child) > 0)
      scrollToIndex(indexOfKey(child));
  }
  updateVisibleKeyCache();
  if (scene) scene->Release();
  watchFirstScreenForCataloger();
  return 0;
}

// ---- searching ----

int BRGridController::searchAdvancedImpl(SearchParams_t& params, QVExploreResultView*& out) const {
  out = nullptr;
  if (!mModelAdaptor || !params.searchNode) return 0;
  // The custom order belongs to a container, so a listing outside a catalogue search puts the
  // current container's key into the sort parameters before the search reads them.
  if (!params.searchNode->catalog() && currentContainerKey().isValid()) {
    ZarvoBrowserSortParams sort = mModelAdaptor->sortParams();
    sort.customOrderKey = currentContainerKey();
    mModelAdaptor->setSortParams(sort);
  }
  const int rc = mModelAdaptor->searchAdvanced(params.searchNode, params.useSearchCommand, params.progress, out);
  LogUnlessCancelled(rc, __FILE__, __LINE__);
  return rc;
}

int BRGridController::filterAdvanced(QVExploreSearchNode* filter, QVExploreResultView* view,
                                     QVExploreResultView*& out) const {
  out = nullptr;
  if (!view || !filter || !mExploreSvc) return 0;
  filter->setThreadCount(QVProcessGetNumProcessors());
  // Metadata is read for the items only when a rule needs it, since that makes each copy dearer.
  const bool metadata = filter->requiresMetadata();
  QVExploreFilterTools* tools = mExploreSvc->createToolsForFilter();
  auto* filtered = new QVExploreResultView();
  const int count = view->count();
  for (int i = 0; i < count; ++i) {
    QVExploreBaseItem* item = nullptr;
    const int rc = view->itemAtCopy(i, metadata ? QVExploreService::kReadMetadata : 0, &item);
    if (rc != 0) {
      LogUnlessCancelled(rc, __FILE__, __LINE__);
      // An error discards the partial list: out stays null and the caller keeps the view it had.
      filtered->Release();
      if (tools) tools->Release();
      return rc;
    }
    // An index that yields no item without an error is skipped, so the filtered view can be
    // shorter than the input even when every item found matches.
    if (!item) continue;
    if (QVExploreFilter::matchAdvanced(filter, item, true, metadata, tools)) filtered->add(item->key());
    item->Release();
  }
  if (tools) tools->Release();
  out = filtered;
  return 0;
}

int BRGridController::searchAdvanced(SearchParams_t& params, QVExploreResultView*& out) {
  out = nullptr;
  // Turns matter only for searches whose command window runs an event loop on the grid's thread,
  // where a second request can arrive in the middle. All others run directly and never touch
  // fSearchTurn, which has no lock.
  if (!params.useSearchCommand || QThread::currentThread() != thread()) return searchAdvancedOnce(params, out);
  if (fSearchTurn.running) {
    // Asked from inside the running search's window loop: no second loop piles up. The newest
    // waits as the next search (one asked before it is dropped) and the running one stops.
    if (params.searchNode) params.searchNode->AddRef();
    if (params.filterNode) params.filterNode->AddRef();
    if (fSearchTurn.nextSearch) fSearchTurn.nextSearch->Release();
    if (fSearchTurn.nextFilter) fSearchTurn.nextFilter->Release();
    fSearchTurn.nextSearch = params.searchNode;
    fSearchTurn.nextFilter = params.filterNode;
    fSearchTurn.hasNext = true;
    if (fSearchTurn.stop) QVProgressSetCancel(fSearchTurn.stop, true);
    if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(QStringLiteral("browse: search superseded"));
    return 1007;
  }
  fSearchTurn.running = true;
  SearchParams_t current = params;
  QVRef<QVExploreSearchNode> heldSearch;
  QVRef<QVExploreSearchNode> heldFilter;
  QVExploreResultView* view = nullptr;
  int rc = 0;
  for (;;) {
    // Every run gets a progress object of its own. The previous one may have been cancelled to
    // make way, and reusing it would stop the new search as well.
    QVProgressRef stop = QVProgressCreate();
    fSearchTurn.stop = stop;
    current.progress = stop;
    rc = searchAdvancedOnce(current, view);
    fSearchTurn.stop = nullptr;
    QVProgressRelease(stop);
    // Checked whatever rc says: even a search that finished before it noticed the cancel gives way
    // to the newer one, and its view is released.
    if (!fSearchTurn.hasNext) break;
    // The newest search asked meanwhile runs in this turn, under a window of its own.
    if (view) view->Release();
    view = nullptr;
    heldSearch = QVRef<QVExploreSearchNode>(fSearchTurn.nextSearch);
    heldFilter = QVRef<QVExploreSearchNode>(fSearchTurn.nextFilter);
    // The references have moved to the held pointers, so the slot is emptied without releasing
    // them. running is set again at once, because requests made during the next run must queue up
    // too. The held pointers keep the nodes alive while current points at them.
    fSearchTurn = SearchTurn();
    fSearchTurn.running = true;
    current.searchNode = heldSearch.get();
    current.filterNode = heldFilter.get();
  }
  fSearchTurn.running = false;
  out = view;
  return rc;
}

int BRGridController::searchAdvancedOnce(SearchParams_t& params, QVExploreResultView*& out) {
  out = nullptr;
  QVExploreResultView* view = nullptr;
  int rc = searchAdvancedImpl(params, view);
  if (rc != 0) {
    if (view) view->Release();
    return rc;
  }
  // Any rule narrows the listing: the bar's user criteria, places, and the file rules of the search
  // window (name, camera, dates...).
  if (view && params.filterNode && !params.filterNode->isEmpty()) {
    // Metadata rules can only judge files that have been catalogued, so the listed files are
    // catalogued first. Keys without a path are left out, and a failure is only logged: the filter
    // then works with the metadata there is.
    if (params.filterNode->requiresMetadata() && mExploreSvc) {
      QList<QVQtPath> paths;
      for (const QVExploreKey& key : view->keys()) {
        QVQtPath path;
        if (mExploreSvc->pathFromKey(key, &path) == 0) paths << path;
      }
      const int catalogued = mExploreSvc->catalogFilesSync(paths, {});
      LogUnlessCancelled(catalogued, __FILE__, __LINE__);
    }
    QVExploreResultView* filtered = nullptr;
    rc = filterAdvanced(params.filterNode, view, filtered);
    if (rc != 0) {
      view->Release();
      return rc;
    }
    // filterAdvanced may return 0 without a view, when there is no explore service; the unfiltered
    // listing is kept then.
    if (filtered && filtered != view) {
      view->Release();
      view = filtered;
    }
  }
  // Reached only on success, so a failed or cancelled search leaves the grid's previous result in
  // place. The grid takes its own reference, and the one from creation passes to the caller
  // through out.
  replaceResultView(view);
  out = view;
  return 0;
}

void BRGridController::replaceResultView(QVExploreResultView* view) {
  // The new reference is taken before the exchange, so the grid never publishes a view it does not
  // hold. Handing in the view already shown is harmless: the extra reference balances the later
  // release.
  if (view) view->AddRef();
  QVExploreResultView* old = nullptr;
  {
    std::unique_lock<std::shared_mutex> lock(mResultViewLock);
    old = mResultView.exchange(view);
  }
  releaseLater(old);
}

void BRGridController::releaseLater(QVExploreResultView* view) {
  if (!view) return;
  // A pointer the main thread took for the event it serves stays valid until that event ends.
  bool post = false;
  {
    std::lock_guard<std::mutex> lock(fReplacedLock);
    // Only the first view added to an empty list posts the release. Views replaced before that
    // event runs join the list and go with it, so three replacements in a row cost one queued
    // call.
    post = fReplacedViews.isEmpty();
    fReplacedViews.append(view);
  }
  if (post) QMetaObject::invokeMethod(this, "releaseReplacedViews", Qt::QueuedConnection);
}

void BRGridController::releaseReplacedViews() {
  QList<QVExploreResultView*> views;
  {
    std::lock_guard<std::mutex> lock(fReplacedLock);
    // The list is taken over under the lock and released outside it, so a view's destruction never
    // blocks a thread that is replacing a result.
    views.swap(fReplacedViews);
  }
  for (QVExploreResultView* view : std::as_const(views)) view->Release();
}

int BRGridController::performSearchAdvanced(SearchParams_t& params) {
  // Locals go in reverse order: the preview service resumes first, and keep ends last, after the
  // grid has been filled.
  BREnsureVisible keep(this);
  GridInitializer paused(this);
  QVExploreResultView* view = nullptr;
  int rc = searchAdvanced(params, view);
  if (rc == 0 && view) rc = initGridWithResults(view, nullptr);
  if (view) view->Release();
  LogUnlessCancelled(rc, __FILE__, __LINE__);
  return rc;
}

int BRGridController::performSearch() {
  if (!mModelAdaptor) {
    QVLogEvent(1026, __FILE__, __LINE__);
    return 1026;
  }
  QVExploreSearchNode* search = mModelAdaptor->searchNodeAddRef();
  QVExploreSearchNode* filter = mModelAdaptor->filterNodeAddRef();
  // Both nodes are needed for a search. When one is missing, the grid stays as it is, only the
  // navigation buttons are updated, and the result is 0.
  if (search && filter) {
    SearchParams_t params;
    // The search works on a copy, so that changes to either node during the search do not reach
    // the other.
    QVExploreSearchNode* copy = search->deepCopy();
    params.searchNode = copy;
    params.filterNode = filter;
    params.useSearchCommand = true;
    const int rc = performSearchAdvanced(params);
    copy->Release();
    if (rc != 0) {
      LogUnlessCancelled(rc, __FILE__, __LINE__);
      search->Release();
      filter->Release();
      return rc;
    }
  }
  if (mController) mController->updateNavigationButtonStates();
  if (search) search->Release();
  if (filter) filter->Release();
  return 0;
}

void BRGridController::performSearchAdvancedWithDelay(QVExploreSearchNode* searchNode, QVExploreSearchNode* filterNode,
                                                      int delayMs) {
  if (mController) {
    mController->setSearchNode(searchNode);
    mController->setFilterNode(filterNode);
  }
  scheduleRefreshGrid(delayMs);
}

int BRGridController::performFilterAdvanced(QVExploreSearchNode* filter) {
  BREnsureVisible keep(this);
  QVExploreResultView* filtered = nullptr;
  {
    // The shared lock is held for the whole filter run, since the view is used without a
    // reference: a thread replacing the result waits until the filter is done. The lock ends with
    // this block, before the grid is filled.
    std::shared_lock<std::shared_mutex> lock(mResultViewLock);
    // Always over the unfiltered result, which stays the base of further filters.
    const int rc = filterAdvanced(filter, mResultView.load(), filtered);
    if (rc != 0) {
      LogUnlessCancelled(rc, __FILE__, __LINE__);
      return rc;
    }
  }
  // The filtered view fills the cells but does not become mResultView. That is why resetFilter can
  // show the full result again without a search, and why getKeysInCachedResults still returns keys
  // the filter hides.
  const int rc = initGridWithResults(filtered, nullptr);
  LogUnlessCancelled(rc, __FILE__, __LINE__);
  if (filtered) filtered->Release();
  return rc;
}

void BRGridController::resetFilter() {
  QList<QVExploreKey> keys;
  {
    std::shared_lock<std::shared_mutex> lock(mResultViewLock);
    if (QVExploreResultView* view = mResultView.load()) keys = view->keys();
  }
  ZarvoBrowserControllerScene* scene = nullptr;
  if (createSceneHelper(keys, scene) == 0 && scene) {
    setScene(scene, true);
    scene->Release();
  }
  if (mFilmstripLeader) {
    // Locked and read again instead of keeping the pointer from above, because another thread may
    // have replaced the result while the scene was built.
    std::shared_lock<std::shared_mutex> lock(mResultViewLock);
    mFilmstripLeader->setDatasetView(mResultView.load());
  }
}

// ---- the result ----

QVExploreResultView* BRGridController::resultView() const {
  // The lock covers only the read of the pointer, and no reference is added. The pointer outlives
  // the lock because replaced views go through releaseLater. The methods below hold the lock while
  // they use the view and so do not depend on that delay.
  std::shared_lock<std::shared_mutex> lock(mResultViewLock);
  return mResultView.load();
}

bool BRGridController::resultContains(const QVExploreKey& key) const {
  std::shared_lock<std::shared_mutex> lock(mResultViewLock);
  QVExploreResultView* view = mResultView.load();
  return view && view->contains(key);
}

QList<QVExploreKey> BRGridController::getKeysInCachedResults() const {
  std::shared_lock<std::shared_mutex> lock(mResultViewLock);
  QVExploreResultView* view = mResultView.load();
  return view ? view->keys() : QList<QVExploreKey>();
}

int BRGridController::offlineMatches() const {
  std::shared_lock<std::shared_mutex> lock(mResultViewLock);
  QVExploreResultView* view = mResultView.load();
  return view ? view->offlineMatches() : 0;
}

QVExploreKey BRGridController::browseLocation() {
  if (!mController || !mController->location()) return QVExploreKey();
  return currentContainerKey();
}

// ---- grid updates ----

void BRGridController::updateGridImpl(bool resetScroll) {
  fGridUpdates.fetch_add(1);
  fLastUpdateReset = resetScroll;
  BRGridControllerBase::updateGridImpl(resetScroll);
}

int BRGridController::updateForModelChanges() {
  const int rc = BRGridControllerBase::updateForModelChanges();
  scheduleRefreshGrid(0);
  if (mFilmstripLeader) mFilmstripLeader->reloadFilmstrip();
  return rc;
}

void BRGridController::updatePositions(bool resized) {
  BRGridControllerBase::updatePositions(resized);
  if (mModelAdaptor) mModelAdaptor->clearDrawData();
}

void BRGridController::startUpdateGridTimer(bool resetScroll) {
  // A running timer is not restarted, so steady requests cannot push the update back for ever.
  // Requests at 0, 100 and 400 ms give one update at 500 ms. If just one of them asked for a
  // scroll reset, the update resets, since a later false does not clear the flag.
  if (!mUpdateGridTimer.isActive()) mUpdateGridTimer.start(500);
  if (!mUpdateGridResetScroll) mUpdateGridResetScroll = resetScroll;
}

void BRGridController::onRetryRefresh() {
  QList<QVExploreKey> keys;
  {
    QMutexLocker lock(&mRetryKeysLock);
    // The swap leaves an empty list behind, so keys added while these are scheduled wait for the
    // next tick. The timer repeats and stops itself on the first tick that finds nothing.
    keys.swap(mRetryKeys);
  }
  if (keys.isEmpty()) {
    mRetryTimer.stop();
    return;
  }
  for (const QVExploreKey& key : keys) scheduleBrowserItemUpdate(key);
}

int BRGridController::calculateMaxNumberOfThumbsToPreview(int64_t physicalBytes) {
  const int64_t bytes = physicalBytes > 0 ? physicalBytes : QVProcessGetPhysicalMem();
  if (bytes <= 0) return 450;
  // Memory is counted in units of 1e9 bytes and rounded up. A machine with 16 GiB has about
  // 17.18e9 bytes, which gives 18 and so 900; 8 GiB gives 9 and 450; 24 GiB gives 26 and 1300. An
  // unknown size takes the lowest limit.
  const int64_t gb = static_cast<int64_t>(std::ceil(static_cast<double>(bytes) / 1e9));
  if (gb < 16) return 450;
  if (gb < 24) return 900;
  return 1300;
}

int BRGridController::numberOfThumbsToPreview() const {
  return std::min(count(), calculateMaxNumberOfThumbsToPreview());
}

// ---- grouping (the re-sort is BRGridControllerSort.cpp) ----

bool BRGridController::photoHasGroupedRawPlusJpg(const QVExploreKey& key) { return groupedJpgKeyForRawKey(key).isValid(); }

bool BRGridController::photoHasStelvoSettings(const QVExploreKey& key) {
  return mController && mController->photoHasStelvoSettings(key);
}

QVExploreKey BRGridController::groupedJpgKeyForRawKey(const QVExploreKey& key) {
  std::shared_lock<std::shared_mutex> lock(mResultViewLock);
  QVExploreResultView* view = mResultView.load();
  return view ? view->groupedJpgKeyForRawKey(key) : QVExploreKey();
}

// Keeps the order of the input but leaves out keys without a grouped JPG, so positions do not
// correspond: for three raw keys of which the second has none, the list has two entries, and the
// second belongs to the third key.
QList<QVExploreKey> BRGridController::groupedJpgKeysForRawKeys(const QList<QVExploreKey>& keys) {
  QList<QVExploreKey> out;
  for (const QVExploreKey& key : keys) {
    const QVExploreKey jpg = groupedJpgKeyForRawKey(key);
    if (jpg.isValid()) out << jpg;
  }
  return out;
}
