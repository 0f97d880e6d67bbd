// The browse controller's views and services beside the grid over their life cycle: the browse
// preview, the detail, compare and map view controllers, the watcher of browsed folders and the
// catalogue's preview generator made at start-up; the browse menus made at the first activation,
// added at every activation and removed at every deactivation; all of them stopped at shut-down.
#include "BRCompareController.h"
#include "BRCommonMetadataController.h"
#include "BRController.h"
#include "BRDetailViewController.h"
#include "BRDetailViewIterator.h"
#include "BRGridController.h"
#include "BRMapView.h"
#include "BRMapViewController.h"
#include "BRMenuController.h"
#include "BRModelAdaptor.h"
#include "BRPlugin.h"
#include "BRPreview.h"
#include "BRResultsOverlay.h"
#include "BRPreviewGeneratorBridge.h"
#include "BRPreviewWatcher.h"
#include "BRSearchDlg.h"
#include "BRSelectableFavoriteStrategy.h"
#include "HMPlugin.h"
#include "HMPluginMgr.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "KTZHost.h"
#include "QVConfig.h"
#include "QVCoreTypes.h"
#include "QVExploreFolder.h"
#include "QVExploreService.h"
#include "QVLog.h"
#include "QVPreviewSvc.h"

namespace {
// Folder changes reach the watcher's callback this long after the last of a burst.
constexpr int kBRPreviewWatcherDelay = 2000;
}  // namespace

QString BRController::hostDisplayProfile() const {
  QString profile;
  if (QWidget* window = mHost ? mHost->hostWindow() : nullptr) HMUtils::GetWidgetColorProfileName(window, profile);
  return profile;
}

void BRController::syncCommonMetadataControls() {
  if (!mCommonMetadata) return;
  // The single-photo, compare and map views drive the controls themselves.
  const bool grid = mActive && !mDetailViewActive && !mCompareViewActive && !mMapViewActive;
  if (!mShutdown && (grid || mEditModuleShown))
    mCommonMetadata->activate();
  else
    mCommonMetadata->deactivate();
}

void BRController::startupViews() {
  mBrowsePreview = new BRPreview(this, mGridController);
  mResultsOverlay = new BRResultsOverlay(this);
  connect(mResultsOverlay, &BRResultsOverlay::resetButton, this, &BRController::onResultsOverlayClose);
  const QString profile = hostDisplayProfile();
  mDetailViewController = new BRDetailViewController(this, mHost);
  if (mGridController) {
    mDetailViewIterator = new BRDetailViewIterator(mGridController, mBrowseModel);
    connect(mDetailViewIterator, &BRDetailViewIterator::imageChanged, this, &BRController::onDetailViewImageChanged,
            Qt::QueuedConnection);
    connect(mDetailViewIterator, &BRDetailViewIterator::emptySelection, this, &BRController::onDetailViewSelectionEmpty);
    mDetailViewController->setIterator(mDetailViewIterator);
  }
  // The view is active exactly while the single-photo view is the one shown.
  connect(this, &BRController::viewModeChanged, this, [this](int mode) {
    if (mode == 1 || mode == 2)
      activateDetailView();
    else
      deactivateDetailView();
    syncCommonMetadataControls();
  });
  // The common controls show the selection's values each time its merged record is made again.
  mCommonMetadata = new BRCommonMetadataController(this);
  connect(this, &BRController::updateMetaDataPane, mCommonMetadata, &BRCommonMetadataController::selectionDidChange);
  // The edit and resize modules show the same controls, for the photo the browse selection gave them.
  connect(HMPluginMgr::sharedInstance(), &HMPluginMgr::pluginSwitched, this, [this](HMPlugin* module) {
    mEditModuleShown = module && (module->isProcess() || module->isResize());
    syncCommonMetadataControls();
  });
  mDetailViewController->loadConfig(QVConfig::sharedInstance(), QStringLiteral("primary"));
  mDetailViewController->setDisplayProfile(profile);
  connect(mDetailViewController, &BRDetailViewController::titleChanged, this, &BRController::rebuildBreadcrumbs);
  mCompareController = new BRCompareController(this);
  mCompareController->setFilmstrip(mHost ? mHost->filmstrip() : nullptr);
  mCompareController->loadConfig(QVConfig::sharedInstance());
  mCompareController->setDisplayProfile(profile);
  connect(mCompareController, &BRCompareController::titleChanged, this, &BRController::rebuildBreadcrumbs);
  if (auto* mapView = mHost ? dynamic_cast<BRMapView*>(mHost->getViewByIndex(kKTZViewMap)) : nullptr) {
    mMapViewController = new BRMapViewController(mapView, this);
    mMapViewController->loadConfig(QVConfig::sharedInstance());
    mMapViewController->setTaskMgr(mHost->taskMgr());
    mapView->startup(mMapViewController);
  }
  mPreviewWatcher = new BRPreviewWatcher(this, kBRPreviewWatcherDelay, [] {});
}

void BRController::registerWatchedFolderListener() {
  mPreviewBridge = new BRPreviewGeneratorBridge(mExploreService, mPreviewSvc);
  mPreviewBridge->setDiskCacheParams(watchedCacheParams().get());
  _QVSize standard{}, large{};
  HMUtils::calculateMaxPreviewSize(standard, large);
  mPreviewBridge->setMaxPreviewSize(QSize(int(standard.width), int(standard.height)));
  HMSettings* settings = HMSettings::sharedInstance();
  if (!settings || settings->indexingLevel() == 1) {
    QVRef<BRSelectableFavoriteStrategy> strategy(new BRSelectableFavoriteStrategy(mExploreService, mPreviewSvc));
    strategy->setPreviewSizes(QSize(int(standard.width), int(standard.height)),
                              QSize(int(large.width), int(large.height)));
    strategy->setPriorityFunction([this](const QVExploreKey& key) { return getCatalogPreviewPriority(key); });
    mPreviewBridge->setStrategy(strategy.get());
  }
  if (mExploreService) mExploreService->setPreviewGenerator(mPreviewBridge);
  mPreviewBridge->loadConfig(QVConfig::sharedInstance());
  // The catalogued roots that keep previews are scanned again in the background: what changed
  // while the program was closed is catalogued, and the generator makes the previews missing.
  QList<QVExploreKey> roots, keeping;
  if (mExploreService && mExploreService->getRootCatalogedFolders(&roots) == 0)
    for (const QVExploreKey& root : std::as_const(roots)) {
      int32_t policy = 0;
      if (mExploreService->catalogPreviewPolicy(root, &policy) == 0 && policy != kQVExploreCatalogPreviewPolicyNone)
        keeping << root;
    }
  if (!keeping.isEmpty()) {
    const int rc = mExploreService->catalog(keeping, 0);
    if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  }
}

void BRController::connectSearchDialogToPreview() {
  if (mBrowsePreview)
    connect(mBrowsePreview, &BRPreview::keyOpen, BRSearchDlg::sharedInstance(), &BRSearchDlg::onLocationChanged);
}

int BRController::addBrowseMenus() {
  if (!mMenuController) {
    mMenuController = new BRMenuController(this);
    mMenuController->initializeMenus();
    // The Edit menu follows each push, undo and redo of the browse history.
    connect(BRPlugin::sharedInstance()->undoStack(), &KTZUndoStack::undoCommandPushed, mMenuController,
            &BRMenuController::onUndoOrRedo);
    connect(BRPlugin::sharedInstance()->undoStack(), &QUndoStack::indexChanged, mMenuController,
            &BRMenuController::onUndoOrRedo);
  }
  const int rc = mMenuController->addMenus();
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  return rc;
}

int BRController::removeBrowseMenus() {
  const int rc = mMenuController ? mMenuController->removeMenus() : 0;
  if (rc != 0 && rc != 1007) QVLogEvent(rc, __FILE__, __LINE__);
  return rc;
}

void BRController::shutdownViewControllers() {
  deactivateDetailView();
  if (mDetailViewController) mDetailViewController->shutdown();
  if (mMapViewController) mMapViewController->shutdown();
}

void BRController::shutdownPreviewBridge() {
  if (!mPreviewBridge) return;
  // The catalogue asks it for nothing more; its queued jobs go with it.
  if (mExploreService) mExploreService->setPreviewGenerator(nullptr);
  if (auto* strategy = dynamic_cast<BRSelectableFavoriteStrategy*>(mPreviewBridge->strategy()))
    strategy->setPriorityFunction(nullptr);  // it asked this controller
  mPreviewBridge->setShuttingDown();
  if (mPreviewSvc && mPreviewBridge->previewClientID() != -1)
    mPreviewSvc->cancelJobByClientID(mPreviewBridge->previewClientID());
  mPreviewBridge->Release();
  mPreviewBridge = nullptr;
}

void BRController::shutdownPreviewWatcher() {
  if (!mPreviewWatcher) return;
  mPreviewWatcher->unwatchPaths();
  mPreviewWatcher->Release();
  mPreviewWatcher = nullptr;
}

void BRController::destroyViews() {
  if (mMenuController) {
    mMenuController->destroyMenus();
    mMenuController->Release();
    mMenuController = nullptr;
  }
  delete mCommonMetadata;
  mCommonMetadata = nullptr;
  delete mDetailViewController;
  mDetailViewController = nullptr;
  delete mDetailViewIterator;
  mDetailViewIterator = nullptr;
  delete mCompareController;
  mCompareController = nullptr;
  delete mMapViewController;
  mMapViewController = nullptr;
  delete mBrowsePreview;
  mBrowsePreview = nullptr;
  delete mResultsOverlay.data();
}
