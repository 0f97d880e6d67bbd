// The browse module's hub: owns the grid controller and its model adaptor, listens to the
// catalogue and preview services, and turns each navigation into the grid's contents.
#pragma once

#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <atomic>

#include "BRLocationSource.h"
#include "BRNavigationLock.h"
#include "IBRController.h"
#include "IPreviewSvcListener.h"
#include "QVExploreKey.h"
#include "QVExploreServiceChange.h"
#include "QVQtPath.h"

class BRControllerESListener;
class BRGridView;
class BRInitGridJob;
class QVBackgroundTaskMgr;
class QVExploreService;
class QVPreviewSvc;

class BRController : public QObject, public IBRController, public IPreviewSvcListener {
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
  void reprioritizeProcessingForViewChange(const QList<QVExploreKey>&) override {}
  int rotate(const QList<QVExploreKey>&, QVCoreRotateDirection) override { return 0; }
  bool photoHasSettings(const QVExploreKey&) override { return false; }
  bool photoHasStelvoSettings(const QVExploreKey&) override { return false; }
  int viewPhotosCount() override;
  int rebalanceCatalogPriorities(const QList<QVExploreKey>&) override { return 0; }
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

  // ---- IPreviewSvcListener ----
  void previewReady(const QVPreviewSvcInfo& info) override;
  void previewError(const QVPreviewSvcInfo& info) override;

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
};
