// The browse controller's members, construction, model set-up and destruction, and the
// interface answers that are its own (the grid, the model, the search and filter nodes).
#include "BRController.h"
#include "BRPlugin.h"

#include "BRBrowseOptionsBar.h"
#include "BRComputeQueue.h"
#include "BRControllerESListener.h"
#include "BRGridController.h"
#include "BRGridView.h"
#include "BRInitGridJob.h"
#include "BRModelAdaptor.h"
#include "BRPreviewGeneratorBridge.h"
#include "BRViewLocation.h"
#include "BRViewStrategyFactory.h"
#include "HMEmitter.h"
#include "HMSettings.h"
#include "HMUtils.h"
#include "QVConfig.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVExploreSortParams.h"
#include "QVImageCache.h"
#include "QVPreviewSvc.h"

namespace {
// The catalogue's change batches reach the controller at most this often.
constexpr int kBRControllerCatalogueInterval = 100;
// A burst of refresh requests ends in one refresh this long after the last.
constexpr int kBRControllerRefreshDelay = 800;
// How often the sidecar conflicts gathered are settled.
constexpr int kBRControllerSidecarConflictInterval = 1000;
}  // namespace

BRController::BRController(KTZHost* host, QObject* parent) : BRController(host, nullptr, parent) {}

BRController::BRController(KTZHost* host, BRModelAdaptor* model, QObject* parent)
    : QObject(parent), IPreviewSvcListener(QStringLiteral("BRController")), mHost(host) {
  qRegisterMetaType<BRInitGridJob*>("BRInitGridJob*");
  qRegisterMetaType<QVExploreKey>();
  mLocation = new BRViewLocation();
  mComputeQueue = new BRComputeQueue(this, this);
  // The preview service tells the controller of finished and failed previews.
  mPreviewSvc = QVPreviewSvc::sharedInstanceAddRef();
  if (mPreviewSvc) mPreviewSvc->addListener(this);
  mGeneralLogging = QVConfig::sharedInstance()->valueBool(QStringLiteral("browse"), QStringLiteral("general_logging"));
  mSyncDebug = QVConfig::sharedInstance()->valueBool(QStringLiteral("browse"), QStringLiteral("sync_debug"));
  mBrowseModel = model;
  initializeModel();
  // The grid's own preview requests go under the client this controller listens as: requests
  // under any other client finish unheard and their cells wait for a picture for ever.
  mBrowseModel->setPreviewClientId(previewClientID());
  mViewStrategies = BRViewStrategyFactory::makeStrategies(this);
  mExploreService = QVExploreService::sharedInstanceAddRef();
  startServiceListeners();
  if (mExploreService) {
    mESListener = new BRControllerESListener(this);
    mExploreService->addListener(mESListener, kBRControllerCatalogueInterval);
  }
  // The watched-content cache always, then the fast-browse cache when it is enabled.
  initializeWatchedContentDiskCache();
  if (HMSettings::sharedInstance()->browseDiskCacheEnabled()) initializeDiskCache();
  connect(this, &BRController::asyncSearchDone, this, &BRController::onAsyncSearchDone, Qt::QueuedConnection);
  connect(this, &BRController::needsRefreshView, this, &BRController::onNeedsRefreshView, Qt::QueuedConnection);
  mRefreshViewTimer.setObjectName(QStringLiteral("mRefreshViewTimer"));
  mRefreshViewTimer.setSingleShot(true);
  mRefreshViewTimer.setInterval(kBRControllerRefreshDelay);
  connect(&mRefreshViewTimer, &QTimer::timeout, this, &BRController::onRefreshViewTimer);
  mSidecarConflictTimer.setObjectName(QStringLiteral("mSidecarConflictTimer"));
  mSidecarConflictTimer.setInterval(kBRControllerSidecarConflictInterval);
  connect(&mSidecarConflictTimer, &QTimer::timeout, this, &BRController::onResolveSidecarConflicts);
  // The grid refresh that strategies and catalogue changes schedule.
  connect(this, &BRController::addResultAsyncSignal, this, &BRController::onAddResultAsync, Qt::QueuedConnection);
  mScheduledRefreshTimer.setObjectName(QStringLiteral("mScheduledRefreshTimer"));
  mScheduledRefreshTimer.setSingleShot(true);
  connect(&mScheduledRefreshTimer, &QTimer::timeout, this, [this] {
    if (!mShutdown) refreshView();
  });
  createMenuContexts();
  // The sync service's reset reaches the browse once its own work is done.
  connect(this, &BRController::zelksyncReset, this, &BRController::handleZelksyncReset, Qt::QueuedConnection);
  logCatalogFolders();
}

BRController::~BRController() {
  if (!mShutdown) shutdown();
  releaseMenuContexts();
  // The browse history's edits name this controller and its grid.
  if (BRPlugin* plugin = BRPlugin::existingInstance()) plugin->clearUndoStack();
  setSelectedMetaDataProperties(nullptr);
  deleteUnownedShortcuts();
  destroyViews();
  if (mGridController) mGridController->Release();
  mGridController = nullptr;
  delete mBrowseModel;
  mBrowseModel = nullptr;
  if (mLocation) mLocation->Release();
  mLocation = nullptr;
  for (auto& entry : mViewStrategies) delete entry.second;
  mViewStrategies.clear();
  delete mBrowseOptionsBar;
  mBrowseOptionsBar = nullptr;
  if (mFilterCopy) mFilterCopy->Release();
  mFilterCopy = nullptr;
  if (mComputeQueue) mComputeQueue->Release();
  mComputeQueue = nullptr;
  std::lock_guard<std::mutex> hold(mDiskCacheLock);
  if (mBrowseCache) mBrowseCache->Release();
  if (mWatchedCache) mWatchedCache->Release();
  mBrowseCache = nullptr;
  mWatchedCache = nullptr;
}

void BRController::initializeModel() {
  if (!mBrowseModel) mBrowseModel = new BRModelAdaptor();
  // The grid's requests carry their photo's disk caches, made from the item they have read.
  mBrowseModel->setCacheCollectionMaker(
      [this](const QVExploreKey& key, QVExploreBaseItem* item) { return createCacheCollectionForPhoto(key, item); });
  connect(mBrowseModel, &ZarvoBrowserModel::itemImageReadySignal, this, &BRController::onItemImageReady);
  loadSortFromSettings();
  connect(HMEmitter::getSharedInstance(), &HMEmitter::browseShowFolderPreviewsPrefsChanged, this, [this] {
    if (mActive && mGridController) mGridController->updateGridImpl(false);
  });
}

void BRController::trace(const QString& text) const {
  if (HMUtils::startupTraceEnabled()) HMUtils::extraLoggingForStartupCrash(text);
}

QVExploreKey BRController::mostSelectedKey() const {
  return mGridController ? mGridController->mostSelectedKey() : QVExploreKey();
}

QList<QVExploreKey> BRController::getSelectedKeys(bool supportedOnly) const {
  if (!mGridController) return {};
  QList<QVExploreKey> keys = mGridController->selectionKeys();
  if (!supportedOnly || !mExploreService) return keys;
  QList<QVExploreKey> supported;
  for (const QVExploreKey& key : keys)
    if (mExploreService->isPhotoAnalog(key) || mExploreService->isVideoAnalog(key)) supported.append(key);
  return supported;
}

void BRController::setSearchNode(QVExploreSearchNode* node) {
  if (mBrowseModel) mBrowseModel->setSearchNode(node);
}

QVExploreSearchNode* BRController::filterNodeAddRef() {
  return mBrowseModel ? mBrowseModel->filterNodeAddRef() : nullptr;
}

QVExploreSearchNode* BRController::searchNodeAddRef() {
  return mBrowseModel ? mBrowseModel->searchNodeAddRef() : nullptr;
}

IBRGridSearches* BRController::gridSearches() const { return mGridController; }

int BRController::stopPreviewProcessing(const QString& folderPath, bool recursive) {
  return mPreviewBridge ? mPreviewBridge->stopPreviewProcessing(folderPath, recursive) : 0;
}

void BRController::setFilterNode(QVExploreSearchNode* node) {
  if (mBrowseModel) mBrowseModel->setFilterNode(node);
  QVExploreSearchNode* copy = node ? node->deepCopy() : nullptr;
  std::lock_guard<std::mutex> lock(mFilterCopyLock);
  if (mFilterCopy) mFilterCopy->Release();
  mFilterCopy = copy;
}

int BRController::viewPhotosCount() {
  if (!mGridController || !mExploreService) return 0;
  // The grid model keeps each listed key's type from the listing: no catalogue read per cell
  // (a listing of 2,000 folders read 2,000 rows three times on each fill, for the three views'
  // messages).
  int photos = 0;
  for (const QVExploreKey& key : mGridController->keys()) {
    const int type = mBrowseModel ? mBrowseModel->getTypeByID(key) : 0;
    if (mBrowseModel ? QVExploreService::isPhotoAnalog(type) : mExploreService->isPhotoAnalog(key)) ++photos;
  }
  return photos;
}
