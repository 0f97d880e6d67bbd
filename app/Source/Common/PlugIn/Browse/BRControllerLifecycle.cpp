// The browse controller's start-up (the grid over the page's view), activation, deactivation
// and the ordered shut-down: listeners are unregistered before their back-pointers are cleared.
#include <QCoreApplication>

#include "BRBrowseOptionsBar.h"
#include "BRComputeQueue.h"
#include "BRController.h"
#include "BRPresetPictures.h"
#include "BRControllerESListener.h"
#include "BRFolderPreviewDiscoveryThread.h"
#include "BRGridController.h"
#include "BRGridView.h"
#include "BRInitGridJob.h"
#include "BRKeywordsPane.h"
#include "BRModelAdaptor.h"
#include "BRPreviewWatcher.h"
#include "BRSearchDlg.h"
#include "BRSecondaryWindowController.h"
#include "BRSourcesSharedModel.h"
#include "BRTopDevivIzuvaraViewStrategy.h"
#include "HMSettings.h"
#include "KTZHost.h"
#include "KTZPresetBrowser.h"
#include "QVBackgroundTaskMgr.h"
#include "QVDevivIzuvara.h"
#include "QVExploreService.h"
#include "QVImageCache.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"

int BRController::startup(BRGridView* view) {
  if (mStarted || mShutdown) return 0;
  if (const int rc = BRSourcesSharedModel::initialize(); rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  mGridView = view;
  mTaskMgr = mHost ? mHost->taskMgr() : nullptr;
  connectScreenChanges();
  if (view) {
    mGridController = new BRGridController(this, 0, view, mBrowseModel);
    view->startup(this, mGridController);
    mGridController->gridControllerSetup(false);
    applySavedCellStyle();
    connect(mGridController, &ZarvoBrowserController::browseItemSelectionChanged, this,
            &BRController::onSelectionChanged);
    connectGridActivation();
  }
  connect(this, &BRController::viewModeChanged, this, &BRController::traceViewMode);
  startupViews();
  // Every view of the photos starts on the window's display profile: the preview service keeps
  // one picture per photo, and a grid asking under another profile than the other views finds
  // none when theirs was made last (a renewed photo's cell would wait for good).
  updateDisplayProfiles();
  startupPanes();
  startupOptionsBar();
  registerWatchedFolderListener();
  startupFilterAndSort();
  connectSearchDialogToPreview();
  connect(this, &BRController::selectDefaultPathSignal, this, &BRController::openDefaultPath, Qt::QueuedConnection);
  // A sync service that can list its devices has their rows and folders ready before they are shown.
  if (QVDevivIzuvara::sharedInstance()->canBrowseDevices()) {
    if (BRSourcesSharedModel* shared = BRSourcesSharedModel::singleton()) shared->requestCloudScan();
    if (auto* devices = dynamic_cast<BRTopDevivIzuvaraViewStrategy*>(getViewStrategy(kBRViewStrategyTopDevivIzuvara)))
      if (const int rc = devices->initializeVirtualFolders(); rc != 0 && rc != 1007 && rc != 1081 && rc != 1095)
        QVLogEvent(rc, __FILE__, __LINE__);
  }
  startupSlideshow();
  mStarted = true;
  trace(QStringLiteral("browse: startup end"));
  return 0;
}

int BRController::activate() {
  if (mShutdown) return 0;
  if (!mActive) {
    mActive = true;
    if (mBrowseModel) mBrowseModel->activate();
    connectZoomSlider();
    mMetadataUpdateConnection = connect(this, &BRController::scheduleMetadataUpdate, this,
                                        &BRController::onUpdateMetaDataInfo, Qt::QueuedConnection);
    setupToolWellShortcuts();
    setupUtilityToolWellButtons();
    activatePanes();
    // The folder cells without a picture get their first photo's, found in the background; its
    // preview is made for the grid's cells, at once for the cells in the grid's look-ahead and
    // for the others when they scroll there.
    BRFolderPreviewDiscoveryThread::initialize(this, [this](QVExploreBaseItem* photo) {
      BRGridController* grid = mGridController;
      return grid ? grid->containerPhotoFound(photo) : 0;
    });
    if (mGridController) mGridController->activate();
    attachFilmstrip();
    pauseFileWatchers(false);
    // Started at every activation (a running thread stays as it is).
    if (mComputeQueue) mComputeQueue->start();
    if (mKeywordsPane) mKeywordsPane->activatePane();
    if (const int rc = addBrowseMenus()) return rc;
    activateLeftTabs();
    // The search window comes back when it was open as the module was left (or the program ended).
    if (HMSettings::sharedInstance()->searchDisplayVisible())
      if (BRSearchDlg* search = BRSearchDlg::sharedInstance()) search->showSearchWindow();
    if (mBrowseFilter) mBrowseFilter->show();
    if (KTZPresetBrowser* presets = mHost ? mHost->presetBrowser() : nullptr) presets->setListener(this);
    schedulePresetBrowserUpdate();
    syncCommonMetadataControls();
  }
  trace(QStringLiteral("browse: activate end"));
  return 0;
}

int BRController::deactivate() {
  if (mActive) {
    if (mBrowseFilter) mBrowseFilter->hide();
    if (BRSearchDlg* search = BRSearchDlg::existingInstance()) {
      const bool shown = search->isVisible();
      search->hideSearchWindow(false);
      HMSettings::sharedInstance()->setSearchDisplayVisible(shown);
    }
    if (const int rc = removeBrowseMenus()) return rc;
    mPresetBrowserUpdateTimer.stop();
    // The pictures the module asked for are dropped: the next module makes its own.
    if (mPresetPictures) mPresetPictures->clear();
    mSidecarConflictTimer.stop();
    if (KTZPresetBrowser* presets = mHost ? mHost->presetBrowser() : nullptr) presets->setListener(nullptr);
    if (KTZNavigatorCtrlr* navigator = mHost ? mHost->navigatorCtrlr() : nullptr)
      navigator->deactivateInfoNavigatorBrowse();
    mActive = false;
    syncCommonMetadataControls();
    if (mBrowseModel) mBrowseModel->deactivate();
    if (mHost) mHost->setToolWellAlwaysOn(false);
    tearDownUtilityToolWellButtons();
    deactivateLeftTabs();
    disconnectZoomSlider();
    disconnect(mMetadataUpdateConnection);
    savePaneStates();
    if (mGridController) mGridController->deactivate();
    pauseFileWatchers(true);
    deactivatePanes();
    // The module left: the single-photo view stops loading; its picture stays for the next module.
    deactivateDetailView(false);
  }
  trace(QStringLiteral("browse: deactivate end"));
  return 0;
}

int BRController::shutdown() {
  if (mShutdown) return 0;
  mShutdown = true;
  BRFolderPreviewDiscoveryThread::forgetController(this);
  shutdownSlideshow();
  // The second windows let go of the grid, model and views before they go.
  for (BRSecondaryWindowController* window : QList<BRSecondaryWindowController*>(mSecondaryWindows))
    window->onBrowseShutdown();
  mRefreshViewTimer.stop();
  mSidecarConflictTimer.stop();
  if (mActive) deactivate();
  shutdownPanes();
  disconnectScreenChanges();
  shutdownViewControllers();
  QVLogUTF8("BRController::shutdown() Stop ND Listener.\n");
  stopPresetListener();
  QVLogUTF8("BRController::shutdown() Stop Zelk Sync Listener.\n");
  stopSyncListener();
  QVLogUTF8("BRController::shutdown() Stop ES Listener.\n");
  if (mESListener) {
    // Unregistered first: once removeListener returns no batch is being delivered to it.
    if (mExploreService) mExploreService->removeListener(mESListener);
    mESListener->clearController();
    mESListener->Release();
    mESListener = nullptr;
  }
  QVLogUTF8("BRController::shutdown() Release ND Service.\n");
  releasePresetService();
  QVLogUTF8("BRController::shutdown() Stop PS Listener.\n");
  if (mKickStartTimer) {
    mKickStartTimer->stop();
    mKickStartTimer->deleteLater();
    mKickStartTimer = nullptr;
  }
  // No worker asks the controller for caches once this returns; what is queued is written.
  if (mPreviewSvc) mPreviewSvc->setPreflightDiskCacheProvider(nullptr);
  if (QVImageCache* cache = browseCache()) cache->sync();
  if (QVImageCache* cache = watchedCache()) cache->sync();
  if (mPreviewSvc) {
    mPreviewSvc->removeListener(this);
    mPreviewSvc->Release();
    mPreviewSvc = nullptr;
  }
  QVLogUTF8("BRController::shutdown() Stop Compute Queue.\n");
  if (mComputeQueue) mComputeQueue->shutdown();
  QVLogUTF8("BRController::shutdown() Stop Preview Bridge.\n");
  shutdownPreviewBridge();
  QVLogUTF8("BRController::shutdown() Shutdown Grid Controller.\n");
  cancelGridJobs(true);
  // The finished jobs' records already handed to this thread are released now (the hand-over
  // posts the call that delivers them).
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  QCoreApplication::sendPostedEvents(this, QEvent::MetaCall);
  {
    std::lock_guard<std::mutex> lock(mHandOverLock);
    for (BRInitGridJob* job : std::as_const(mFinishedJobs)) job->Release();
    mFinishedJobs.clear();
    mPendingResults.clear();
  }
  {
    std::lock_guard<std::mutex> lock(mGridJobsLock);
    for (BRInitGridJob* job : std::as_const(mGridJobs)) job->Release();
    mGridJobs.clear();
  }
  if (mGridController) mGridController->shutdown();
  if (mBrowseModel) mBrowseModel->shutdown();
  QVLogUTF8("BRController::shutdown() Stop FS watchers.\n");
  unwatchPaths();
  shutdownPreviewWatcher();
  mScheduledRefreshTimer.stop();
  if (mGridView) mGridView->shutdown();
  shutdownOptionsBar();
  shutdownFilterAndSort();
  destroyPanes();
  if (mExploreService) {
    mExploreService->Release();
    mExploreService = nullptr;
  }
  return 0;
}
