// Grid refresh and asynchronous search: the listing of the current view as a background job
// (the newest generation fills the grid; older ones are cancelled without the window waiting
// for them), the selection after loading, the empty grid's message, the count text, the results
// overlay and single results found later.
#include <QCoreApplication>
#include <QElapsedTimer>

#include <algorithm>

#include <QMetaObject>
#include <QSet>

#include "BRAfterNextPaint.h"
#include "BRBrowseOptionsBar.h"
#include "BRCompareController.h"
#include "BRController.h"
#include "BRKeywordsPane.h"
#include "BRDetailViewController.h"
#include "BRFolderPreviewDiscoveryThread.h"
#include "BRGridController.h"
#include "BRInitGridJob.h"
#include "BRMainThreadSteps.h"
#include "BRModelAdaptor.h"
#include "BRResultsOverlay.h"
#include "BRSearchDlg.h"
#include "BRViewLocation.h"
#include "BRViewMessage.h"
#include "HMPluginMgr.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "IHMMainWindow.h"
#include "QVBackgroundTaskMgr.h"
#include "QVBackgroundTaskMgrJobParams.h"
#include "QVConfig.h"
#include "QVExploreBaseItem.h"
#include "QVExploreFilter.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVWidgets.h"
#include "ZarvoGraphicsView.h"

namespace {
// Leaves out 0 and 1007, so callers can pass any result straight in without checking it.
void BRRefreshLog(int rc, const char* file, int line) {
  if (rc != 0 && rc != 1007) QVLogEvent(rc, file, line);
}

// The cells the grid's view shows at once (its columns times the rows its height holds, a row
// cut at the bottom counted); 0 before its view and cells have sizes.
int GridCellsOnScreen(const BRGridController& grid) {
  const QSize cell = grid.cellSize();
  const ZarvoGraphicsView* view = grid.view();
  if (!view || !view->viewport() || cell.height() <= 0 || grid.numColumns() <= 0) return 0;
  const int height = view->viewport()->height();
  if (height <= 0) return 0;
  // Adding the cell height less one rounds the division up. With 5 columns, cells 200 high and a
  // view of 700, (700 + 199) / 200 gives 4 rows, so 20 cells.
  return grid.numColumns() * ((height + cell.height() - 1) / cell.height());
}
// The longest the window waits for cancelled listings before it goes on without them (well
// inside the 50 ms the window may be held, the preparation of the next listing included).
constexpr int kBRRefreshCancelWaitMs = 25;
}  // namespace

// ---- the three refresh forms ----

int BRController::refreshView() {
  // This form lists the current location again and leaves the selection alone; the other two carry
  // an open request.
  if (mShutdown || !mGridController) return 1063;
  // Nothing is shown yet (a catalogue change before the first open): nothing to list again.
  if (!mLocation->key().isValid() && mCurrentViewStrategyType != kBRViewStrategySearch) return 0;
  if (!mTaskMgr) {
    // Without a task manager (tools, tests of the life cycle) the grid lists in the foreground.
    if (!mLocation->key().isValid()) return 0;
    ZarvoBrowserOpenParams_t request;
    request.containerKey = mLocation->key();
    request.resetScroll = false;
    return mGridController->openContainer(request);
  }
  // No open request is passed, and onAsyncSearchDone therefore skips applySelectionAfterLoading
  // when this listing arrives.
  auto* params = new BRInitGridJobParams(mGridController, nullptr, nullptr, nullptr, nullptr);
  int id = 0;
  const int rc = refreshViewAsync(params, id);
  BRRefreshLog(rc, __FILE__, __LINE__);
  // Gives back the reference made by new, whether or not the job was started.
  params->Release();
  return rc;
}

// Keeps the most-selected photo across the listing: its key goes into the request and is selected
// again after loading, with a scroll to it if asked for.
int BRController::refreshView(bool scroll) {
  if (mShutdown || !mGridController) return 1063;
  ZarvoBrowserOpenParams_t request;
  request.containerKey = mLocation->key();
  request.resetScroll = false;
  request.mostSelectedKey = mGridController->mostSelectedKey();
  request.scrollToMostSelected = scroll;
  // In the foreground openContainer does the listing itself, so its result is the final one.
  if (!mTaskMgr) return mGridController->openContainer(request);
  auto* params = new BRInitGridJobParams(mGridController, mBrowseModel, nullptr, nullptr, &request);
  int id = 0;
  const int rc = refreshViewAsync(params, id);
  BRRefreshLog(rc, __FILE__, __LINE__);
  params->Release();
  return rc;
}

// The grid is opened with the request first, then the job lists what it holds. When openContainer
// fails, or there is no task manager to run a job, the method ends after the first step.
int BRController::refreshView(const ZarvoBrowserOpenParams_t& given) {
  if (mShutdown || !mGridController) return 1063;
  ZarvoBrowserOpenParams_t request = given;
  // Whatever the caller put in this field is replaced, since only the controller knows whether a
  // job can run.
  request.asynchronous = mTaskMgr != nullptr;
  int rc = 0;
  {
    const BRTraceStep step("openContainer");
    rc = mGridController->openContainer(request);
  }
  traceSinceOpenKey("openContainer");
  if (rc != 0 || !request.asynchronous) {
    BRRefreshLog(rc, __FILE__, __LINE__);
    return rc;
  }
  // A folder explored first may be one never seen: its first screen's previews can be asked
  // while the exploration writes the rest of its rows.
  if (request.exploreFirst && mBrowseModel)
    mBrowseModel->setFirstScreenHint(mGridController->renderContext(), GridCellsOnScreen(*mGridController),
                                     mGridController->cellSize() * QVWidgetsGetDevicePixelRatio());
  auto* params = new BRInitGridJobParams(mGridController, mBrowseModel, nullptr, nullptr, &request);
  int id = 0;
  rc = refreshViewAsync(params, id);
  BRRefreshLog(rc, __FILE__, __LINE__);
  params->Release();
  return rc;
}

// ---- preparing and starting the job ----

int BRController::prepareRefreshView(BRInitGridJobParams* params) {
  // Settles the view type, the search node and the filter node before the job starts, in that
  // order, because the search node depends on the view type. Nodes already in params are kept.
  if (!mExploreService) return 1063;
  if (mCurrentViewStrategyType == kBRViewStrategyNone) {
    if (mGeneralLogging) QVLogUTF8("BRController::prepareRefreshView() No view type set; defaulting to folder view.\n");
    setCurrentViewStrategyType(kBRViewStrategyFolder, false);
  }
  QVExploreSearchNode* search = params->searchNode;
  // Either way this method now owns one reference of its own, which every path below has to
  // release.
  if (search)
    search->AddRef();
  else
    search = createSearchParams();
  BRViewStrategyType type = mCurrentViewStrategyType;
  IBRViewStrategy* current = getCurrentViewStrategy();
  if (current && current->changeViewTypes(search, type) && type != mCurrentViewStrategyType) {
    // The old strategy is deactivated before the type changes, for afterwards
    // getCurrentViewStrategy returns the new one.
    current->deactivate();
    setCurrentViewStrategyType(type, false);
    if (IBRViewStrategy* strategy = getCurrentViewStrategy()) {
      // A folder view without any location takes the default one from the settings, so that open
      // has something to show.
      if (type == kBRViewStrategyFolder && !mLocation->key().isValid() && mLocation->type() == BRViewLocation::kNone) {
        QVExploreKey key;
        const QVQtPath path = HMSettings::sharedInstance()->browseDefaultPhotoLocation();
        if (!path.isEmpty() && mExploreService->keyFromPath(path, &key) == 0)
          mLocation->set(BRViewLocation::kFolder, key, path.path());
      }
      const int rc = strategy->open(mLocation);
      if (rc != 0) {
        BRRefreshLog(rc, __FILE__, __LINE__);
        // The early return gives back the search reference, as the release at the end isn't
        // reached.
        if (search) search->Release();
        return rc;
      }
      if (search) search->Release();
      // The first node was built for the view just left, so it is made again after the new
      // strategy has opened its location.
      search = createSearchParams();
      if (mLocation->key().isValid()) updateShowSubfoldersUIControls(mLocation->key());
      rebuildBreadcrumbs();
    }
  }
  if (!params->searchNode && search) {
    // A second reference, for params; the method's own is released at the end.
    search->AddRef();
    params->searchNode = search;
  }
  // A deep copy, so a filter the user changes while the job runs doesn't alter the listing
  // halfway.
  if (!params->filterNode) params->filterNode = filterNodeCopy();
  QVExploreSearchNode* filter = params->filterNode;
  if (filter) filter->AddRef();
  if (QVConfig::sharedInstance()->valueBool(QStringLiteral("browse"), QStringLiteral("browse_search_logging"))) {
    QVLogUTF8("Browse Search Criteria:\n%s\n\n",
              params->searchNode ? params->searchNode->toString().toUtf8().constData() : "");
    QVLogUTF8("Browse Filter Criteria:\n%s\n\n",
              params->filterNode ? params->filterNode->toString().toUtf8().constData() : "");
  }
  setFilterNode(filter);
  setSearchNode(search);
  if (filter) filter->Release();
  if (search) search->Release();
  return 0;
}

// Cancels the running listings, prepares the new one and hands it to the task manager. jobId stays
// 0 unless the job was accepted. The caller keeps its own reference to params and releases it
// afterwards.
int BRController::refreshViewAsync(BRInitGridJobParams* params, int& jobId) {
  jobId = 0;
  if (!params || !mTaskMgr || mShutdown) return 1005;
  {
    const BRTraceStep step("cancelSearch");
    cancelSearch();
  }
  // Started after cancelSearch and not before, because cancelSearch stops the spinner at its end.
  BRSearchDlg::sharedInstance()->startSpinner();
  int rc = 0;
  {
    const BRTraceStep step("prepareRefreshView");
    rc = prepareRefreshView(params);
  }
  if (rc != 0) {
    BRRefreshLog(rc, __FILE__, __LINE__);
    BRSearchDlg::sharedInstance()->stopSpinner();
    return rc;
  }
  // Raised only once the preparation has succeeded. If the counter goes from 7 to 8, a result of
  // listing 7 that arrives later is dropped by onAsyncSearchDone.
  const quint64 generation = ++mGridGeneration;
  auto* job = new BRInitGridJob(params, generation);
  auto* task = new QVBackgroundTaskMgrJobParams();
  task->name = QStringLiteral("Browse.View");
  task->type = tr("Updating Browse");
  // The listing is the window's own work, not a task the user started: a quit does not ask.
  task->askAtQuit = false;
  task->completion = [this](IQVBackgroundTaskMgrImplementation* done) {
    searchJobDone(static_cast<BRInitGridJob*>(done));
  };
  {
    std::lock_guard<std::mutex> lock(mGridJobsLock);
    // The list holds its own reference, and the job is entered before addJob: it may finish before
    // that call returns, and searchJobDone must then find it in the list.
    job->AddRef();
    mGridJobs.append(job);
  }
  int id = 0;
  rc = mTaskMgr->addJob(job, task, &id);
  if (rc == 0) {
    std::lock_guard<std::mutex> lock(mGridJobsLock);
    // The id exists only from here on. A cancel that comes earlier still reaches the job through
    // requestCancel; just the calls by id are skipped.
    job->setJobId(id);
    jobId = id;
  } else {
    BRRefreshLog(rc, __FILE__, __LINE__);
    std::lock_guard<std::mutex> lock(mGridJobsLock);
    // The list's reference is released only if the job was still in it, so it can't be given back
    // twice.
    if (mGridJobs.removeOne(job)) job->Release();
  }
  task->Release();
  // Releases the reference made by new; the list keeps its own.
  job->Release();
  return rc;
}

// Copies the jobs under the lock and cancels them outside it. searchJobDone needs the same lock to
// remove a job, so waiting while holding it would keep the very jobs waited for from finishing.
int BRController::cancelSearch() {
  QList<BRInitGridJob*> jobs;
  QList<int> ids;
  {
    std::lock_guard<std::mutex> lock(mGridJobsLock);
    for (BRInitGridJob* job : std::as_const(mGridJobs)) {
      job->AddRef();
      jobs << job;
      ids << job->jobId();
    }
  }
  // All jobs are asked to stop before any is waited for, so they wind down side by side.
  for (int i = 0; i < jobs.size(); ++i) {
    jobs.at(i)->requestCancel();
    if (mTaskMgr && ids.at(i) > 0) mTaskMgr->cancelJob(ids.at(i));
  }
  // Cancelled jobs stop at their next step; the window does not wait for a slow one: its result
  // is of an older generation and is dropped when it comes.
  QElapsedTimer clock;
  clock.start();
  for (int id : std::as_const(ids)) {
    if (!mTaskMgr || id <= 0) continue;
    // The limit is shared by all jobs. If the first takes 20 of the 25 ms, the second gets at most
    // 5, and once nothing is left the remaining ones aren't waited for.
    const int left = kBRRefreshCancelWaitMs - int(clock.elapsed());
    if (left <= 0) break;
    mTaskMgr->cancelAndBlock(id, left);
  }
  for (BRInitGridJob* job : std::as_const(jobs)) job->Release();
  BRSearchDlg::sharedInstance()->stopSpinner();
  return 0;
}

// Unlike cancelSearch, this waits without a time limit when asked to. Only ids are carried out of
// the lock, so no job needs an extra reference.
void BRController::cancelGridJobs(bool wait) {
  QList<int> ids;
  {
    std::lock_guard<std::mutex> lock(mGridJobsLock);
    for (BRInitGridJob* job : std::as_const(mGridJobs)) {
      job->requestCancel();
      ids << job->jobId();
    }
  }
  if (!mTaskMgr) return;
  for (int id : std::as_const(ids)) {
    // A job not yet given an id has had its cancel request above and can't be addressed through
    // the manager.
    if (id <= 0) continue;
    if (wait)
      mTaskMgr->cancelAndBlock(id);
    else
      mTaskMgr->cancelJob(id);
  }
}

// Called as each job ends. Only a job with status 0 is passed to the main thread, but every job is
// announced as ended and leaves the list, whatever its status.
void BRController::searchJobDone(BRInitGridJob* job) {
  if (!job) return;
  if (job->status() == 0) {
    // Handed over under a standard lock, so that the main thread sees all the job wrote.
    job->AddRef();
    bool wake = false;
    {
      std::lock_guard<std::mutex> lock(mHandOverLock);
      // Only the first entry in an empty list queues a call; later ones are picked up by the call
      // already on its way. Three jobs finishing together cause one wake-up.
      wake = mFinishedJobs.isEmpty();
      mFinishedJobs.append(job);
    }
    if (wake) QMetaObject::invokeMethod(this, "onFinishedJobs", Qt::QueuedConnection);
  }
  emit searchJobEnded(job->generation(), job->status());
  {
    std::lock_guard<std::mutex> lock(mGridJobsLock);
    // Gives back the list's reference. A job handed over has another, which onAsyncSearchDone
    // releases.
    if (mGridJobs.removeOne(job)) job->Release();
  }
  BRSearchDlg::sharedInstance()->stopSpinner();
}

// ---- completion on the main thread ----

void BRController::onFinishedJobs() {
  QList<BRInitGridJob*> jobs;
  {
    std::lock_guard<std::mutex> lock(mHandOverLock);
    // Swapping empties the list under the lock, and the signals go out after it. A job that
    // finishes meanwhile finds an empty list and queues a new call.
    jobs.swap(mFinishedJobs);
  }
  for (BRInitGridJob* job : std::as_const(jobs)) emit asyncSearchDone(job);
}

void BRController::onAsyncSearchDone(BRInitGridJob* job) {
  if (!job) return;
  // Only the newest listing fills the grid.
  if (mShutdown || !mExploreService || !mGridController || job->generation() != mGridGeneration.load()) {
    // A dropped listing still has to give back the reference taken at the hand-over.
    job->Release();
    return;
  }
  const BRTraceStep step("onAsyncSearchDone");
  // Test tooling: the keys a new listing of the same container brings or takes away.
  const bool traceCells = HMUtils::startupTraceEnabled();
  const QVExploreKey container = traceCells ? currentViewKey() : QVExploreKey();
  // Taken before the grid is filled, since afterwards the old keys are gone.
  const QList<QVExploreKey> before = traceCells ? mGridController->sortedKeys() : QList<QVExploreKey>();
  {
    const BRTraceStep fill("grid asyncSearchDone");
    mGridController->asyncSearchDone(job);
  }
  // Compared only when the same container was listed before; after a change of folder every cell
  // would count as added or removed.
  if (traceCells && container.isValid() && container == mTracedContainer) traceCellChanges(before);
  if (traceCells) mTracedContainer = container;
  // Comes after the fill, because the message depends on the grid's count.
  updateViewMessages();
  // Only listings started with an open request touch the selection.
  if (job->params() && job->params()->openParams) {
    const ZarvoBrowserOpenParams_t request = job->openParams();
    applySelectionAfterLoading(request, job);
    // Read after the selection was applied, so the scroll goes to the photo selected now.
    const QVExploreKey most = mGridController->mostSelectedKey();
    if (request.scrollToMostSelected && most.isValid())
      mGridController->scrollToIndex(mGridController->indexOfKey(most));
  }
  const int seen = mGridController->count();
  mPhotosSeen += seen;
  if (IHMMainWindow* window = IHMMainWindow::shared()) window->addPhotosSeenInBrowse(seen);
  onGridViewItemsInitialzied(seen);
  // Set before gridFilled is emitted, so a receiver already sees the new generation.
  mFilledGeneration = job->generation();
  trace(QStringLiteral("browse: grid filled %1").arg(seen));
  BRSearchDlg::sharedInstance()->resultShown(seen);
  discoverFolderPicturesAfterPaint(job->generation());
  traceOptionsBar();
  emit gridFilled(job->generation());
  traceFirstScreenComplete(mGridGeneration.load());
  // Released last, as the job's generation and request are used up to here.
  job->Release();
}

void BRController::discoverFolderPicturesAfterPaint(quint64 generation) {
  IBRViewStrategy* strategy = getCurrentViewStrategy();
  if (!strategy || !strategy->canDiscoverFolderPreviews()) {
    // A wait armed for an earlier view is called off, or it could still fire over a view that has
    // no folder pictures to find.
    if (mDiscoverAfterPaint) mDiscoverAfterPaint->disarm();
    return;
  }
  // The folders are explored once the grid has drawn its first screen of the listing: the
  // exploring thread and the pictures it finds do not compete with that paint on the processors
  // (the grid's first screen of 2,000 folder cells was drawn while they came). A grid that does
  // not draw (hidden) starts them at the time limit.
  if (!mDiscoverAfterPaint) mDiscoverAfterPaint = new BRAfterNextPaint(this);
  QWidget* viewport = mGridController->view() ? mGridController->view()->viewport() : nullptr;
  // A hidden viewport is passed as null, which leaves the limit of 100 as the only trigger.
  mDiscoverAfterPaint->arm(viewport && viewport->isVisible() ? viewport : nullptr, 100, [this, generation] {
    // Everything is checked again, since the view may have changed between arming and running. A
    // wait armed for listing 7 does nothing once 8 has begun.
    if (mShutdown || !mGridController || generation != mGridGeneration.load()) return;
    IBRViewStrategy* current = getCurrentViewStrategy();
    if (current && current->canDiscoverFolderPreviews())
      BRFolderPreviewDiscoveryThread::sharedInstance()->discover(mGridController->sortedKeys());
  });
}

// Compares the two key lists through sets. Added cells are traced with their place in the new
// order, removed ones with the path the service still knows, which stays empty if it knows none.
void BRController::traceCellChanges(const QList<QVExploreKey>& before) {
  const QList<QVExploreKey> after = mGridController->sortedKeys();
  const QSet<QVExploreKey> was(before.cbegin(), before.cend());
  const QSet<QVExploreKey> now(after.cbegin(), after.cend());
  for (int index = 0; index < after.size(); ++index)
    if (!was.contains(after[index]))
      trace(QStringLiteral("browse: cell added %1 %2")
                .arg(index)
                .arg(mBrowseModel->getObjectPathByID(after[index]).path()));
  for (const QVExploreKey& key : before) {
    if (now.contains(key)) continue;
    QVQtPath path;
    if (mExploreService) mExploreService->pathFromKey(key, &path);
    trace(QStringLiteral("browse: cell removed %1").arg(path.path()));
  }
}

void BRController::setPluginsEnabled(bool enabled, int flag) {
  // When set, this function takes the plug-in manager's place completely.
  if (mSetPluginsEnabled) {
    mSetPluginsEnabled(enabled, flag);
    return;
  }
  if (HMPluginMgr* manager = HMPluginMgr::sharedInstance()) manager->setPluginsEnabled(enabled, flag);
}

// Applies the request to a freshly filled grid: select the first cell, keep the selection as it
// is, select one given key, or select several with one leading. Each branch also sets the plug-in
// buttons, so they never keep the state of the listing before.
void BRController::applySelectionAfterLoading(const ZarvoBrowserOpenParams_t& request, BRInitGridJob* job) {
  BRGridController* grid = mGridController;
  if (request.keysToSelect.isEmpty() && request.selectFirst) {
    // An empty grid gives an invalid key: nothing is selected and the buttons are switched off.
    const QVExploreKey first = grid->count() > 0 ? grid->keyAt(0) : QVExploreKey();
    if (first.isValid()) grid->selectKeys({first}, first);
    setPluginsEnabled(first.isValid(), -1);
  } else if (request.keysToSelect.isEmpty() && !request.mostSelectedKey.isValid()) {
    // Nothing was asked for, so the selection isn't touched. The buttons go on only if the
    // most-selected item is a photo and is part of the new result.
    const QVExploreKey most = grid->mostSelectedKey();
    QVExploreResultView* view = job ? job->resultView() : nullptr;
    const bool photo = most.isValid() && mExploreService->isPhotoAnalog(most) && view && view->contains(most);
    if (photo)
      setPluginsEnabled(true, 1);
    else
      setPluginsEnabled(false, -1);
  } else if (request.keysToSelect.size() == 1 && !request.mostSelectedKey.isValid()) {
    const QVExploreKey only = request.keysToSelect.first();
    // The number of cells selected decides, as the wanted key may be missing from the listing.
    const bool selected = grid->selectKeys({only}, only) > 0;
    // The buttons follow the photo that is now selected.
    setPluginsEnabled(selected, -1);
  } else {
    const QVExploreKey most =
        request.mostSelectedKey.isValid() ? request.mostSelectedKey : request.keysToSelect.value(0);
    QList<QVExploreKey> keys = request.keysToSelect;
    // The leading photo must be part of the selection: with A and B to select and C leading, the
    // grid is given A, B, C. Without a leading key the first of the list takes that role.
    if (most.isValid() && !keys.contains(most)) keys << most;
    grid->selectKeys(keys, most);
    setPluginsEnabled(most.isValid(), -1);
  }
}

// ---- texts around the grid ----

void BRController::updateViewMessages() {
  if (!mGridController) return;
  // The same text goes to the secondary windows, where an empty one takes an earlier message away.
  if (mGridController->count() > 0) {
    mGridController->hideMessage();
    notifySecondaryWindowsOfMessage(QString());
  } else {
    const QString text = BRViewMessage::emptyText(viewPhotosCount(), searchOrFilterActive());
    mGridController->setMessage(text);
    notifySecondaryWindowsOfMessage(text);
  }
  if (mDetailViewController) mDetailViewController->updateMessage();
  if (mCompareController) mCompareController->updateMessage();
}

// Chooses the wording by selection and view mode. With 120 items, nothing selected reads "120
// Items" and 3 selected in the grid "3 Selected - 120 Total". In the detail view, the second of
// those 3 reads "2 of 3 Selected - 120 Total".
QString BRController::numberOfItemsText(const ItemCounts& counts) {
  const int c = counts.selected;
  const int t = counts.total;
  if (c == 0) return tr("%1 %2").arg(t).arg(t == 1 ? tr("Item") : tr("Items"));
  const bool detail =
      counts.mode == ZarvoViewModeWidget::DetailMode || counts.mode == ZarvoViewModeWidget::FilmstripMode;
  if ((detail && c != 1 && counts.selection != 1) || counts.mode == ZarvoViewModeWidget::CompareMode) {
    // -1: the current photo is not in the selection; 0: there is none to look up.
    int position = counts.position;
    // Brings the position into the range 1 to c: with 3 selected, -1 and 5 both become 3, and 0
    // becomes 1.
    if (position < 0 || position > c) position = c;
    if (position == 0) position = 1;
    return tr("%1 of %2 Selected - %3 Total").arg(position).arg(c).arg(t);
  }
  // With a single photo selected, the detail and filmstrip modes count through the photos that can
  // be shown instead of the selection.
  if (detail) return tr("%1 of %2").arg(counts.userIndex).arg(counts.showable);
  return tr("%1 Selected - %2 Total").arg(c).arg(t);
}

void BRController::updateNumberOfItems() {
  if (!mGridController) return;
  ItemCounts counts;
  // This bar is always worded for the grid, so the position fields are left unset. The other
  // windows are told below that the counts changed.
  counts.mode = ZarvoViewModeWidget::GridMode;
  counts.selection = mGridController->selectionCount();
  counts.selected = counts.selection;
  counts.total = mGridController->count();
  if (mBrowseOptionsBar) mBrowseOptionsBar->setNumberOfItemsText(numberOfItemsText(counts));
  notifySecondaryWindowsOfCounts();
}

// The filter takes precedence when a search is active too. With neither, the last text is kept and
// the overlay hidden.
void BRController::updateResultsOverlay() {
  const bool search = BRSearchDlg::sharedInstance()->hasAdvancedCriteria();
  bool filter = false;
  {
    // The filter copy is read on other threads by the test of single results, hence the lock.
    std::lock_guard<std::mutex> lock(mFilterCopyLock);
    filter = mFilterCopy && !mFilterCopy->userCriteriaEmpty();
  }
  if (filter)
    mResultsOverlayText = tr("Filtered Results");
  else if (search)
    mResultsOverlayText = tr("Search Results");
  mResultsOverlayVisible = filter || search;
  if (mResultsOverlay) {
    mResultsOverlay->setText(mResultsOverlayText);
    mResultsOverlay->setVisible(mResultsOverlayVisible);
  }
}

void BRController::onResultsOverlayClose() {
  // One click removes one layer. With both active the filter goes first; the overlay then speaks
  // of the search, and a second click ends that.
  bool filter = false;
  {
    std::lock_guard<std::mutex> lock(mFilterCopyLock);
    filter = mFilterCopy && !mFilterCopy->userCriteriaEmpty();
  }
  if (filter) {
    // The filter bar's reset: every item of the container again, and the bar (and the search
    // window's copy of it) showing no criterion.
    if (mBrowseFilter) mBrowseFilter->reset(false);
    if (BRSearchDlg* dialog = BRSearchDlg::sharedInstance()) dialog->setFilterParams(QVExploreSearchParams(), false);
    // Cleared before the overlay and the refresh, as both go by the filter in force.
    setFilterNode(nullptr);
    updateResultsOverlay();
    refreshView();
  } else if (BRSearchDlg::sharedInstance()->hasAdvancedCriteria()) {
    BRSearchDlg::sharedInstance()->hideSearchWindow(true);
    updateResultsOverlay();
    refreshView();
  }
}

// ---- single results ----

QVExploreSearchNode* BRController::filterNodeCopy() {
  // The caller gets a node of its own to release and never null: without a filter it is a new,
  // empty node.
  std::lock_guard<std::mutex> lock(mFilterCopyLock);
  return mFilterCopy ? mFilterCopy->deepCopy() : new QVExploreSearchNode();
}

// The filter test of single results, on any thread: against the copy of the filter node.
int BRController::keyMatchesFilterCopy(const QVExploreKey& key, bool& matches) {
  // Counts as a match until a test says otherwise, so with no filter or no service the result is
  // let through. After a failed read it is still true, and callers must check the returned code
  // too.
  matches = true;
  QVExploreSearchNode* filter = nullptr;
  {
    // Only the copying happens under the lock; reading the item and matching it may take longer
    // and must not hold up others.
    std::lock_guard<std::mutex> lock(mFilterCopyLock);
    if (mFilterCopy && !mFilterCopy->isEmpty())
      filter = mFilterCopy->deepCopy();
  }
  if (!filter) return 0;
  QVExploreService* service = QVExploreService::sharedInstanceAddRef();
  if (!service) {
    filter->Release();
    return 0;
  }
  QVExploreBaseItem* item = nullptr;
  // Metadata is read only for a filter that uses it, which keeps the other tests cheaper.
  const int rc = service->readCopy(key, filter->requiresMetadata() ? QVExploreService::kReadMetadata : 0, &item);
  if (rc == 0 && item) {
    QVExploreFilterTools* tools = service->createToolsForFilter();
    matches = QVExploreFilter::matchAdvanced(filter, item, true, filter->requiresMetadata(), tools);
    if (tools) tools->Release();
  }
  if (item) item->Release();
  filter->Release();
  service->Release();
  return rc;
}

// Filters a single result on the calling thread and queues it for the main one. A result that is
// filtered out or fails to read is dropped, and 0 is returned in each case.
int BRController::addResultAsync(const QVExploreKey& key, bool last) {
  if (mOpenInProgress || mShutdown) return 0;
  bool matches = true;
  const int rc = keyMatchesFilterCopy(key, matches);
  BRRefreshLog(rc, __FILE__, __LINE__);
  if (rc == 0 && matches) {
    bool wake = false;
    {
      std::lock_guard<std::mutex> lock(mHandOverLock);
      // Wakes the main thread once per batch, in the same way as searchJobDone.
      wake = mPendingResults.isEmpty();
      mPendingResults.append({key, last});
    }
    if (wake) QMetaObject::invokeMethod(this, "onPendingResults", Qt::QueuedConnection);
  }
  return 0;
}

void BRController::onPendingResults() {
  QList<std::pair<QVExploreKey, bool>> results;
  {
    std::lock_guard<std::mutex> lock(mHandOverLock);
    // The whole batch is taken at once and its signals are sent without the lock, so other threads
    // can go on adding.
    results.swap(mPendingResults);
  }
  for (const auto& [key, last] : std::as_const(results)) emit addResultAsyncSignal(key, last);
}

void BRController::onAddResultAsync(const QVExploreKey& key, bool last) {
  // Checked a second time, because a new view may be opening or the window closing since the
  // result was queued.
  if (!mExploreService || mOpenInProgress || mShutdown) return;
  QVExploreBaseItem* item = nullptr;
  const int rc = mExploreService->readCopy(key, 0, &item);
  BRRefreshLog(rc, __FILE__, __LINE__);
  if (!item) return;
  BRRefreshLog(addResult(item, last), __FILE__, __LINE__);
  item->Release();
}

int BRController::addResult(QVExploreBaseItem* item, bool last) {
  if (mShutdown || !mGridController) return 0;
  const int rc = mGridController->addResult(item, last);
  if (rc == 0) {
    updateViewMessages();
    // Counts and keyword statistics are renewed only with the last result, while the empty-grid
    // message is looked after with each one.
    if (last) onGridViewItemsInitialzied(mGridController->count());
  }
  BRRefreshLog(rc, __FILE__, __LINE__);
  return rc;
}

// Both a finished listing and the last single result end here, so the item count, its text and the
// keyword statistics change together.
void BRController::onGridViewItemsInitialzied(int count) {
  mTotalItemCount = count;
  updateNumberOfItems();
  // The keywords pane counts the photos the grid now shows.
  if (mKeywordsPane && mGridController) mKeywordsPane->updateStats(mGridController->keys(), getSelectedKeys(true));
}

// ---- small requests ----

bool BRController::reinitThumbGrid(const QVExploreKey& key, int delayMs) {
  // Works only for the container on show. For any other key it returns false and no refresh is
  // scheduled.
  if (!mGridController || !key.isValid() || key != mLocation->key()) return false;
  mGridController->scheduleRefreshGrid(delayMs);
  return true;
}

int BRController::refreshGridSync() {
  if (mGridController) mGridController->updateGrid(false);
  return 0;
}

bool BRController::groupRawPlusJpg() const {
  return mGridController && mBrowseModel && mBrowseModel->groupRawPlusJpg();
}

void BRController::refreshViewFromAnyThread() {
  // The queued call moves the work to the controller's thread. Each call causes its own refresh;
  // scheduleRefreshView is the form that merges them.
  QMetaObject::invokeMethod(this, "onRefreshFromAnyThread", Qt::QueuedConnection);
}

void BRController::onRefreshFromAnyThread() {
  if (!mShutdown) refreshView();
}

// Requests that arrive before the main thread picks them up are merged into one: 500, 200 and 800
// ms start the timer with 200. A negative delay counts as 0, since -1 is the mark for no request
// pending.
void BRController::scheduleRefreshView(int ms) {
  bool wake = false;
  {
    std::lock_guard<std::mutex> lock(mHandOverLock);
    wake = mPendingRefreshMs < 0;
    // The shortest delay asked for wins.
    mPendingRefreshMs = mPendingRefreshMs < 0 ? std::max(0, ms) : std::min(mPendingRefreshMs, std::max(0, ms));
  }
  if (wake) QMetaObject::invokeMethod(this, "onScheduledRefresh", Qt::QueuedConnection);
}

void BRController::onScheduledRefresh() {
  int ms = -1;
  {
    std::lock_guard<std::mutex> lock(mHandOverLock);
    // The swap puts -1 back, so the next request wakes the main thread again.
    std::swap(ms, mPendingRefreshMs);
  }
  // A timer still running from an earlier batch is started over with the new delay.
  if (!mShutdown && ms >= 0) mScheduledRefreshTimer.start(ms);
}

BRResultsOverlay* BRController::resultsOverlay() const { return mResultsOverlay.data(); }
