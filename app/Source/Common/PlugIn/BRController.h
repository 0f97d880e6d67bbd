// The browse module's hub: owns the grid controller and its model adaptor, listens to the
// catalogue and preview services, and turns each navigation into the grid's contents.
#pragma once

#include <QDateTime>
#include <QImage>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

#include <atomic>
#include <memory>
#include <mutex>
#include <string>

#include "BRLocationSource.h"
#include "BRNavigationLock.h"
#include "IBRController.h"
#include "IPreviewSvcDiskCacheProvider.h"
#include "IPreviewSvcListener.h"
#include "QVExploreKey.h"
#include "QVExploreServiceChange.h"
#include "QVQtPath.h"

class BRComputeQueue;
class BRControllerESListener;
class BRGridView;
class BRInitGridJob;
class QVBackgroundTaskMgr;
class QVExploreBaseItem;
class QVExploreService;
class QVImageCache;
class QVImageCacheCollection;
class QVImageCacheParams;
class QVPreviewSvc;
class QVPreviewSvcEntry;
class QVPreviewSvcParams;
class ZarvoProgressMgr;

class BRController : public QObject,
                     public IBRController,
                     public IPreviewSvcListener,
                     public IPreviewSvcDiskCacheProvider {
  Q_OBJECT

 public:
  // host may be null (tests of the life cycle without a window).
  explicit BRController(KTZHost* host, QObject* parent = nullptr);
  ~BRController() override;

  // ---- life cycle (BRControllerLifecycle.cpp) ----
  int startup(BRGridView* view);
  int activate();
  int deactivate();
  int shutdown();
  bool isActive() const { return mActive; }
  bool isStarted() const { return mStarted; }

  // ---- navigation (BRControllerNavigation.cpp) ----
  // 0; 1063 without a catalogue (not logged); 1005 for an unset key; 1026 for a folder the
  // catalogue does not return; 1001 for a key of a kind no view claims; -1 while another
  // navigation holds the lock. Opening the folder already shown answers 0 unless forced.
  int openKey(const QVExploreKey& key, bool force = false, BRLocationSource source = kLocSourceUnknown);
  int openFolder(const QVExploreKey& key, bool force = false);
  // A folder opens (catalogued first when it is not); a file opens its folder and selects it.
  int openPath(const QVQtPath& path, BRLocationSource source = kLocSourceUnknown);
  // The path form callers outside the module use (the first-run greeting passes false for both);
  // search and selection are not reset here yet: the folder opens as by the form above.
  int openPath(const QVQtPath& path, bool resetSearch, bool selectFirst);
  // One photo opened for a single-photo edit in the module manager's edit module.
  void editSingleImage(const QVQtPath& photo);
  // The settings' default photo location, else Pictures, else the Desktop.
  int openDefaultPath();
  void setLocationSource(BRLocationSource source);
  BRLocationSource locationSource() const { return mLocationSource; }
  // Stores the location under "BrowseLastBrowsedPath" (and the store when save is set).
  void persistBrowseLocation(BRViewLocation* location, bool save);
  BRNavigationLock& navigationLock() { return mNavigationLock; }
  // The grid jobs started so far; a finished job of an older generation is dropped.
  quint64 gridGeneration() const { return mGridGeneration.load(); }
  QList<QVExploreKey> getSelectedKeys(bool supportedOnly) const;
  // The folder path the view shows (empty when it shows none).
  QString currentViewPath() const;
  // A folder of the view was renamed: the view follows it to the new path.
  void updateViewAfterFolderRename(const QString& viewPath, const QString& oldPath, const QString& newPath);

  // ---- IBRController ----
  int getPreviewSvcClientID() const override { return previewClientID(); }
  KTZHost* host() const override { return mHost; }
  BRGridController* gridController() const override { return mGridController; }
  QVExploreKey mostSelectedKey() const override;
  bool isShutdown() const override { return mShutdown.load(); }
  void setFolderViewNeedsRescan() override { mFolderViewNeedsRescan = true; }
  int pushBrowseItemMetaDataChange(const QList<QVExploreKey>&, const BItemMetadataParams&) override { return 0; }
  void rebuildBreadcrumbs() override {}
  void updateNavigationButtonStates() override {}
  void setSortParams(const QVExploreSortParams& params, bool store) override;
  QVExploreSearchNode* createSearchParams() override;
  void setSearchNode(QVExploreSearchNode* node) override;
  QVExploreSearchNode* filterNodeAddRef() override;
  void setFilterNode(QVExploreSearchNode* node) override;
  int refreshView() override;
  int refreshView(const ZarvoBrowserOpenParams_t& request) override;
  BRModelAdaptor* browseModel() const override { return mBrowseModel; }
  void reprioritizeProcessingForViewChange(const QList<QVExploreKey>& keys) override;
  int rotate(const QList<QVExploreKey>&, QVCoreRotateDirection) override { return 0; }
  bool photoHasSettings(const QVExploreKey&) override { return false; }
  bool photoHasStelvoSettings(const QVExploreKey&) override { return false; }
  int viewPhotosCount() override;
  int rebalanceCatalogPriorities(const QList<QVExploreKey>& keys) override;
  int addUrlsToAlbum(const QVExploreKey&, const QList<QUrl>&, bool) override { return 0; }
  void returnToView() override {}
  BRViewLocation* location() const override { return mLocation; }
  void metadataEdit(const QList<QVExploreKey>&, const BItemMetadataParams&) override {}
  int keyMatchesFilter(const QVExploreKey&, bool& matches) override {
    matches = true;
    return 0;
  }
  void onSortChanged(bool) override {}
  void onFilmstripSelectionChanged() override {}
  IBRViewStrategy* getCurrentViewStrategy() const override { return nullptr; }
  void jumpToParentDir() override;

  // ---- the preview service's partner (BRControllerPreviews.cpp) ----
  // On the service's threads: the photo-settings lookup follows the settings each preview was
  // rendered with; previews of the grid's clients go on to the grid.
  void previewReady(const QVPreviewSvcInfo& info) override;
  void previewError(const QVPreviewSvcInfo& info) override;
  // The watched-content, fast-browse and cloud caches of a photo; the import browser's jobs
  // only read them.
  bool createCacheCollection(const QVExploreKey& key, const QString& clientName, QVImageCacheCollection*& outCollection,
                             bool& outWriteBack) override;
  // Clients whose previews reach the grid: "Preflight", "FSM", names beginning with "BrowseGridView".
  static bool isGridPreviewClient(const QString& clientName);
  void updateFromPreviewSvc(QVPreviewSvcEntry* entry, const std::string& settingsUuid, bool flag);
  // 15 visible and captured less than 14 days before now, 10 visible, 5 recent, else 0.
  int getCatalogPreviewPriority(const QVExploreKey& key);
  static int catalogPreviewPriority(bool visible, const QDateTime& capture, const QDateTime& now);
  void pauseCatalogPreviewGeneration(bool pause) override;
  void kickStartCatalog();
  QTimer* kickStartTimer() const { return mKickStartTimer; }
  // One reference for the caller; null without the catalogue.
  QVImageCacheCollection* createCacheCollectionForPhoto(const QVExploreKey& key, QVExploreBaseItem* photo);
  // kinds and wanted go to both caches' readCopy; the fast-browse picture counts only when it
  // is of the kind wanted.
  int getCachedImage(const QVExploreKey& key, int32_t kinds, int32_t wanted, const QString& profile, QImage& outImage);
  int invalidatePreview(const QVExploreKey& key, bool diskToo, bool serviceToo);
  int invalidatePreview(const QString& guid, bool diskToo, bool serviceToo);
  int invalidatePreview2(const QVExploreKey& key, bool diskToo, bool serviceToo, bool gridToo);
  int invalidatePreviewImpl(const QVExploreKey& key, bool diskToo, bool serviceToo, bool gridToo);
  void removeFromLocalResizedImageCache(const QVExploreKey& key);
  int clearPreviewServiceEntries();
  // A photo processed again: the views' cached settings dropped, its GUID to the reprocess queue.
  void addToReprocessList(const QString& guid);
  void addToSkipReprocessList(const QString& guid);
  // Clears the processing errors and the "errors while processing" state of the photos; only
  // the photos changed are written back.
  int resetProcessingErrors(const QStringList& guids);
  BRComputeQueue* computeQueue() const { return mComputeQueue; }

  // ---- browse disk caches (BRControllerDiskCaches.cpp) ----
  int initializeDiskCache();
  int initializeWatchedContentDiskCache();
  // The fast-browse parameters (cache folder and database from one resolved base, the limit,
  // kinds 8 and 4); the cache is opened once. 1005 for a size of 0.
  int makeDiskCacheParams(std::shared_ptr<const QVImageCacheParams>& out);
  // The browse disk-cache base plus subPath, each level made 0700 and never through a link.
  int makeDiskCacheLocation(QVQtPath& out, const QString& subPath);
  static QString getFastBrowseCacheSubPath();
  static QString getWatchedContentBrowseCacheSubPath();
  QVQtPath getFastBrowseCacheDbPath();
  QVQtPath getWatchedContentBrowseCacheDbPath();
  void setDiskCacheEnabled(bool enabled);
  int moveFastBrowseCacheLocation(const QVQtPath& base, ZarvoProgressMgr* progress);
  int moveWatchedContentCacheLocation(const QVQtPath& base, ZarvoProgressMgr* progress);
  void removePhotoFromDiskCache(const QVExploreKey& key);
  // The caches' parameters and the caches (null while disabled or not opened).
  std::shared_ptr<const QVImageCacheParams> browseCacheParams() const;
  std::shared_ptr<const QVImageCacheParams> watchedCacheParams() const;
  QVImageCache* browseCache() const;
  QVImageCache* watchedCache() const;

  // ---- service messages (BRControllerListeners.cpp) ----
  // A batch of catalogue changes, on the bus thread.
  void message(const QList<_QVExploreServiceChange>& changes);
  int refreshViewCountForTesting() const { return mRefreshViews; }
  QTimer* refreshViewTimer() { return &mRefreshViewTimer; }

 signals:
  void asyncSearchDone(BRInitGridJob* job);
  void selectDefaultPathSignal();
  void needsRefreshView();

 public slots:
  // ---- browse disk caches ----
  void onClearRamCache();
  void onImageCacheWriteError(int code);
  void onFavoritesDiskCacheInventoryFinished();
  // ---- the preview service's partner ----
  void onKickStartCatalog();

 public slots:
  void onAsyncSearchDone(BRInitGridJob* job);
  void onNeedsRefreshView();
  void onRefreshViewTimer();

 private:
  void initializeModel();
  int startGridJob(const ZarvoBrowserOpenParams_t& request);
  void cancelGridJobs(bool wait);
  void trace(const QString& text) const;
  void traceFirstScreen(quint64 generation);

  KTZHost* mHost = nullptr;
  BRGridController* mGridController = nullptr;
  BRModelAdaptor* mBrowseModel = nullptr;
  BRViewLocation* mLocation = nullptr;
  QVPreviewSvc* mPreviewSvc = nullptr;
  QVExploreService* mExploreService = nullptr;
  BRControllerESListener* mESListener = nullptr;
  QVBackgroundTaskMgr* mTaskMgr = nullptr;
  QPointer<BRGridView> mGridView;
  BRLocationSource mLocationSource = kLocSourceUnknown;
  BRNavigationLock mNavigationLock;
  QTimer mRefreshViewTimer;
  std::atomic<quint64> mGridGeneration{0};
  QList<int> mGridJobs;
  bool mActive = false;
  bool mStarted = false;
  // Read by the bus thread's batches too.
  std::atomic<bool> mShutdown{false};
  bool mFolderViewNeedsRescan = false;
  bool mGeneralLogging = false;
  bool mFirstOpenSinceStartup = true;
  int mRefreshViews = 0;

  // ---- browse disk caches ----
  QVQtPath cacheBase() const;
  int moveCacheLocation(const std::shared_ptr<const QVImageCacheParams>& params, const QVQtPath& base,
                        const QString& folderName, ZarvoProgressMgr* progress, bool fastBrowse);
  // Guards the four members below: the preview service's threads read them.
  mutable std::mutex mDiskCacheLock;
  std::shared_ptr<const QVImageCacheParams> mBrowseCacheParams;
  QVImageCache* mBrowseCache = nullptr;
  std::shared_ptr<const QVImageCacheParams> mWatchedCacheParams;
  QVImageCache* mWatchedCache = nullptr;
  // Taken only by a try (test and set): one out-of-space check at a time, also when the check's
  // own box lets a second error in on the same thread (a mutex may not be tried by its owner).
  std::atomic<bool> mCacheWriteErrorBusy{false};
  // Set once the cache volume was found full: the fast-browse cache stays off for the run.
  bool mCacheVolumeFull = false;

  // ---- the preview service's partner ----
  QTimer* mKickStartTimer = nullptr;
  BRComputeQueue* mComputeQueue = nullptr;
};
