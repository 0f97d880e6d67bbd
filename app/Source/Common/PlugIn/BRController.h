// The browse module's hub: owns the grid controller and its model adaptor, listens to the
// catalogue and preview services, and turns each navigation into the grid's contents.
#pragma once

#include <QElapsedTimer>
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
#include "ZarvoBrowseFilter.h"

class BRBreadcrumbMgr;
class BRBrowseOptionsBar;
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
  void rebuildBreadcrumbs() override;
  void updateNavigationButtonStates() override;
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
  void returnToView() override;
  BRViewLocation* location() const override { return mLocation; }
  void metadataEdit(const QList<QVExploreKey>&, const BItemMetadataParams&) override {}
  int keyMatchesFilter(const QVExploreKey& key, bool& matches) override;
  void onSortChanged(bool resort) override;
  void onFilmstripSelectionChanged() override {}
  IBRViewStrategy* getCurrentViewStrategy() const override { return nullptr; }
  void jumpToParentDir() override;
  bool requiresResort(BREditMetaDataType type) const override;
  bool requiresReinit(BREditMetaDataType type) override;
  bool searchOrFilterActive() override;
  void pushActiveView(ViewMode mode) override;
  bool popActiveView() override;
  void clearPushedActiveView() override { mPushedViewMode = -1; }

  // ---- sort, filter and search parameters (BRControllerSort.cpp) ----
  // The sort types the View menu and "BrowseSortType" use, in one table with the catalogue's
  // sort types and the codes stored on containers (0 there: no order stored).
  struct SortTypeRow {
    int browseType;
    int32_t catalogueType;
    int32_t storedCode;
  };
  static const SortTypeRow* sortTypeRow(int browseType);
  static int browseTypeFromStoredCode(int32_t code);
  // The model's sort parameters as a new record (one reference for the caller).
  QVExploreSortParams* sortParams() const;
  int saveSort(const QVExploreSortParams& params);
  int loadSortOrder(const QVExploreKey& key, QVExploreSortParams& params, bool& found);
  void setSortType(int type);
  void setSortSubfoldersAtTheTop(bool atTop);
  void sortOptionsClicked(const QVExploreSortParams& params);
  void onSortChanged(BRGridController* grid, bool resort);
  void updateSortComboBox();
  void setShowSubFolders(bool show, bool refresh);
  void setShowSubFolder(bool show) { setShowSubFolders(show, true); }
  void hideShowShowfoldersContents();
  bool showSubFolders() const;
  bool canShowSubFolders() const;
  bool subFolderControlApplicable() const { return mSubFolderControlApplicable; }
  void shouldSubFolderViewBeActive(const QVExploreKey& key, bool force, bool& applicable, bool& active,
                                   QString& label);
  void updateShowSubfoldersUIControls(const QVExploreKey& key);
  QVExploreSearchNode* createViewSearchParams();
  QVExploreSearchNode* createFilterParams();
  void setFilter(QVExploreSearchNode* node, bool notify);
  void setFilterUserFlag(bool add, int flag);
  void setFilterRating(int rating);
  void setFilterRatingOperator(int op);
  void setFilterLabel(bool add, const QString& label);
  void onFilterTextSlot();
  void onResetFilter() {}
  void toggleAdvancedSearch();
  bool requiresResort(const BItemMetadataParams& change, const QVExploreSortParams& params) const;
  bool requiresReinit(BREditMetaDataType type, QVExploreSearchNode* node) const;
  static bool isSearch(const QVExploreSearchNode* node);
  ZarvoBrowseFilter* browseFilter() const { return mBrowseFilter.data(); }
  // The sort of the settings given to the model (start-up), and the sort box wired to it.
  void loadSortFromSettings();
  void startupFilterAndSort();
  void shutdownFilterAndSort();
  // The order a container stores, given to the model and the sort box (not stored back).
  void applyStoredSort(const QVExploreKey& key);
  void connectSortComboBox();

  // ---- grid view, active view, breadcrumbs and location queries (BRControllerGridView.cpp) ----
  void openGridView();
  void scheduleRebuildBreadcrumbs() { emit rebuildBreadcrumbsSignal(); }
  bool isFolderInView(const QVExploreKey& key);
  // The options bar and its breadcrumbs made at start-up, forgotten at shut-down.
  void startupOptionsBar();
  void shutdownOptionsBar();
  QVExploreKey currentViewKey() const;
  QVQtPath currentFolder() const;
  void getCurrentFolder(QString& text) const;
  bool isPathVisible(const QVQtPath& path) const;
  bool isDateAlbum() const;
  bool isTopLevelAlbum(const QVExploreKey& key) const;
  BRBreadcrumbMgr* breadcrumbMgr() const { return mBreadcrumbMgr; }
  BRBrowseOptionsBar* browseOptionsBar() const { return mBrowseOptionsBar; }
  int pushedViewModeForTesting() const { return mPushedViewMode; }
  // Which view covers the grid (the detail, compare and map views set these).
  void setViewFlagsForTesting(bool detail, bool compare, bool map) {
    mDetailViewActive = detail;
    mCompareViewActive = compare;
    mMapViewActive = map;
  }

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
  void rebuildBreadcrumbsSignal();
  void viewModeChanged(int mode);

 public slots:
  void onAsyncSearchDone(BRInitGridJob* job);
  void onNeedsRefreshView();
  void onRefreshViewTimer();
  void onFilterChanged();
  void onSearchDlgChanged();
  void onRebuildBreadcrumbs() { rebuildBreadcrumbs(); }
  void jumpToDirSlot(const QVExploreKey& key);
  void onLeftArrowClicked();
  void onRightArrowClicked();

 private:
  void initializeModel();
  int startGridJob(const ZarvoBrowserOpenParams_t& request);
  void cancelGridJobs(bool wait);
  void trace(const QString& text) const;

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

  // ---- sort, filter and search parameters ----
  void updateFilterBarState();
  // The current view strategy's answers (BRControllerViewStrategy.cpp): its type (0 none), and
  // whether it built the breadcrumbs itself.
  int currentStrategyType() const;
  bool strategyBuildsBreadcrumbs(BRBreadcrumbMgr* manager);
  bool mShowSubFolders = false;
  bool mSubFolderControlApplicable = false;
  QPointer<ZarvoBrowseFilter> mBrowseFilter;

  // ---- grid view, active view, breadcrumbs ----
  // The views that cover the grid, as far as the controller records them.
  int openDetailView();
  int openCompareView();
  // The first screen of a listing (test tooling, with the start-up trace only): the clock and
  // the main thread's 10 ms tick start at the navigation, the lines come when it is complete.
  void startNavigationTrace();
  void traceFirstScreenComplete(quint64 generation);
  QElapsedTimer mNavigationClock;
  QTimer* mGapTicker = nullptr;
  qint64 mLastTickMs = 0;
  qint64 mLongestGapMs = 0;
  bool navigationEnds(int& previous, int& next) const;
  int mPushedViewMode = -1;
  bool mSavedFilmstripExpanded = true;
  bool mDetailViewActive = false;
  bool mCompareViewActive = false;
  bool mMapViewActive = false;
  BRBreadcrumbMgr* mBreadcrumbMgr = nullptr;
  BRBrowseOptionsBar* mBrowseOptionsBar = nullptr;
  qint64 mOpenKeyStartMs = -1;
};
