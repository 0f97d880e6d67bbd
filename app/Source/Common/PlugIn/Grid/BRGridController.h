// The browse module's main thumbnail grid: opens containers (synchronously under a modal
// progress or through a background grid job), runs searches and quick filters over the result
// it shows, and keeps the grid updates and retries paced by their timers.
#pragma once

#include <QHash>
#include <QList>
#include <QMutex>
#include <QPointF>
#include <QSet>
#include <QTimer>
#include <shared_mutex>

#include <atomic>
#include <mutex>
#include <string>
#include <vector>

#include "BRGridControllerBase.h"
#include "IBRGridSearches.h"
#include "ZarvoBrowserOpenParams.h"

class BRFilmstripLeader;
struct _QVExploreServiceChange;
class BRInitGridJob;
class QVExploreBaseItem;
struct QVPreviewSvcInfo;
class QVExploreSearchNode;
class QVPreviewSvcEntry;
struct QVPreviewSvcInfo;
struct __QVProgress;

class BRGridController : public BRGridControllerBase, public IBRGridSearches {
  Q_OBJECT

 public:
  // IBRGridSearches::SearchParams_t: a search of the catalogue for the grid.
  using SearchParams_t = IBRGridSearches::SearchParams_t;

  // Holds the preview service's state machine paused while a grid is being filled.
  class GridInitializer {
   public:
    explicit GridInitializer(BRGridController* controller);
    ~GridInitializer();
    GridInitializer(const GridInitializer&) = delete;
    GridInitializer& operator=(const GridInitializer&) = delete;
    int search(SearchParams_t& params);
    QList<QVExploreKey> keys() const;
    int initGrid();

   private:
    BRGridController* fController;
    QVExploreResultView* fResultView = nullptr;
  };

  BRGridController(IBRController* controller, int arg, ZarvoGraphicsView* view, BRModelAdaptor* model,
                   QObject* parent = nullptr);
  ~BRGridController() override;

  void gridControllerSetup(bool shared) override;
  void gridControllerCleanup() override;
  void activate() override;
  void deactivate() override;
  void shutdown();
  bool isShutdown() const;

  // The browser controller's refresh and rebuild of the grid, as the view strategies ask them.
  void scheduleRefreshGrid(int ms) override { ZarvoBrowserController::scheduleRefreshGrid(ms); }
  void reinitGrid() override { ZarvoBrowserController::reinitGrid(); }

  // ---- opening and searching ----
  int openContainer(const ZarvoBrowserOpenParams_t& request);
  void asyncSearchDone(BRInitGridJob* job);
  int initGridWithResults(QVExploreResultView* view, const ZarvoBrowserOpenParams_t* request);
  // The search and its filter; the result also becomes the grid's (one reference for the caller).
  // With useSearchCommand, on the user-interface thread, searches take turns: one asked while a
  // search command's window runs its loop starts no loop of its own but becomes the next search
  // (in place of any asked before it), the running one stops, and the call that started the turn
  // runs the newest and returns its result; the call asked meanwhile returns 1007 with none.
  int searchAdvanced(SearchParams_t& params, QVExploreResultView*& out);
  // Whether a turn of search commands runs (user-interface thread).
  bool searchTurnRunning() const { return fSearchTurn.running; }
  int searchAdvancedImpl(SearchParams_t& params, QVExploreResultView*& out) const;
  int filterAdvanced(QVExploreSearchNode* filter, QVExploreResultView* view, QVExploreResultView*& out) const;
  int performSearchAdvanced(SearchParams_t& params) override;
  void performSearchAdvancedWithDelay(QVExploreSearchNode* searchNode, QVExploreSearchNode* filterNode,
                                      int delayMs) override;
  int performFilterAdvanced(QVExploreSearchNode* filter) override;
  void resetFilter() override;
  // Adds a catalogue item found after the listing to the shown result in sort order; with last
  // the grid shows it at once. 0 (also when the grid holds it already), 1005 without an item.
  int addResult(QVExploreBaseItem* item, bool last);

  // ---- keeping the view across a rebuild (BRGridControllerEnsureVisible.cpp) ----
  // The key's index in grid order (-1 when the grid does not hold it).
  int getGridItemPosition(const QVExploreKey& key) const;
  // The top left of the key's cell in viewport coordinates (null when not held).
  QPointF browserItemViewportPosition(const QVExploreKey& key) const;
  // Scrolls so that the key's cell begins offset pixels below the viewport's top.
  void scrollItemToTopOffset(const QVExploreKey& key, int offset);
  // Brings the key into view in the follower grids, and in this one when self is set.
  void ensureVisibleAllInstances(const QVExploreKey& key, bool self);

  // ---- the result ----
  // Main thread: valid for the event being served (a replaced view is released after it).
  QVExploreResultView* resultView() const override;
  bool resultContains(const QVExploreKey& key) const override;
  QList<QVExploreKey> getKeysInCachedResults() const override;
  int offlineMatches() const;
  QVExploreKey browseLocation() override;
  BRFilmstripLeader* filmstripLeader() const { return mFilmstripLeader; }

  // ---- grid updates ----
  void updateGridImpl(bool resetScroll) override;
  int updateForModelChanges() override;
  void updatePositions(bool resized) override;
  int numberOfThumbsToPreview() const;
  // The most thumbnails preflighted for a machine of physicalBytes of memory (0: this machine's).
  static int calculateMaxNumberOfThumbsToPreview(int64_t physicalBytes = 0);
  int gridUpdatesForTesting() const { return fGridUpdates.load(); }
  bool lastGridUpdateResetForTesting() const { return fLastUpdateReset; }
  QTimer* retryTimer() { return &mRetryTimer; }
  QTimer* updateGridTimer() { return &mUpdateGridTimer; }

  // ---- subclass operations of the base ----
  void changeSort(const QVExploreSortParams& params, bool store) override;
  bool photoHasGroupedRawPlusJpg(const QVExploreKey& key) override;
  bool photoHasStelvoSettings(const QVExploreKey& key) override;
  QList<QVExploreKey> groupedJpgKeysForRawKeys(const QList<QVExploreKey>& keys) override;
  QVExploreKey groupedJpgKeyForRawKey(const QVExploreKey& key) override;
  // Before a move, trash, delete or rename of files: the grid's preview jobs are dropped and
  // waited for (at most 30 s) under the progress window.
  virtual void nonShareableFileOpBegin();

  // ---- preview results and preflight (BRGridControllerPreviews.cpp) ----
  // The statistics of the browse module's performance overlay.
  struct _BrowsePerformanceStats {
    int32_t cacheSize = 0;
    int32_t queuedTasks = 0;
    int64_t totalJobTime = 0;
    int32_t thumbnails = 0;
    int64_t thumbnailJobTime = 0;
    double averageThumbnailJobTime = 0;
    int64_t previewJobTime = 0;
    double averagePreviewJobTime = 0;
    int64_t compositeTime = 0;
    double averageCompositeTime = 0;
    int64_t reserved = 0;
    int32_t averageFourthTime = 0;
  };
  // Any thread (the preview service's): a finished or failed job of the grid's photos.
  void onNewImageReady(const QVPreviewSvcInfo& info);
  void onPreviewError(const QVPreviewSvcInfo& info);
  void handleMissingPreview(const QVExploreKey& key);
  // The report says the preview is missing (the status 2 of a failed job).
  static bool previewMissing(const QVPreviewSvcInfo& info);
  // Main thread: a preview another part of the application pushes into the grid.
  void updateFromPreviewSvc(QVPreviewSvcEntry* entry, const std::string& kind, bool force);
  void resizeReadyClient(const QVExploreKey& key, int serial, const QString& label, void* context) override;
  BRGridControllerBase* getFollowingController(void* context) const;
  void scheduleBrowserItemUpdate2(const QVExploreKey& key, const QString& label) override;
  // Main thread: these containers were given the photo standing for them (the model already
  // holds it): the photos join the visible keys, so their finished previews are kept, and the
  // containers' cells, here and in the strip, are drawn again.
  void containerPhotosChosen(const QList<QVExploreKey>& containers);
  // Any thread (background discovery's callback): photo was chosen for the container it stands
  // for (the model holds the pair). Its preview is queued now only while the container's cell
  // is in the look-ahead; the others' when they scroll there. 0.
  int containerPhotoFound(QVExploreBaseItem* photo);
  // Main thread, at every change of the look-ahead: the previews of the photos chosen for the
  // containers in it that were not asked for yet.
  void queueLookAheadContainerPhotos();
  // Tests: the containers whose photo's preview was queued since the grid was last filled.
  QList<QVExploreKey> containerPhotosQueuedForTesting() const;
  void preflightPreviews();
  void preflightPreviewsNow(int before, int after);
  QSet<QString> allDisplayProfiles() const;
  void setCacheSize() override;
  void clearCache();
  void onPreviewModeChanged(int mode);
  int previewMode() const { return mPreviewMode; }
  using BRGridControllerBase::updatePreviewCacheHints;
  int updatePreviewCacheHints(bool increment) override;
  void scrollBarMovedSelf(int value) override;
  void suspendLoadingPreviews();
  void resumeLoadingPreviews() {}
  void generatePerformanceStats(_BrowsePerformanceStats& stats);
  // Follower grids that show this grid's result (each keeps its own cells and render context),
  // starting with this grid's cell style and scene.
  void addFollower(BRGridControllerBase* follower);
  // Visible in this grid or in any follower (any thread).
  bool isKeyVisible(const QVExploreKey& key) override;
  // Takes the follower out and lets the model adaptor forget its exact preview sizes.
  void removeFollower(BRGridControllerBase* follower);
  // The followers show this grid's scene (after every grid update; resetScroll as given).
  void updateFollowers(bool resetScroll);
  // This grid's scene, then every follower's.
  void setScene(ZarvoBrowserControllerScene* scene, bool resetScroll) override;
  // The cell style of this grid and every follower (a follower added later starts with it).
  void setCellStyle(const ZarvoBrowserTheme& theme);
  void refreshDisplayProfile() override;
  QList<BRGridControllerBase*> followers() const;
  // The container last opened, for the preview service's threads (the kit's key is the main thread's).
  void rememberOpenedContainer(const QVExploreKey& key);
  QVExploreKey openedContainer() const;
  // ---- catalogue changes (BRGridControllerChanges.cpp) ----
  // A catalogue change for a key the grid holds (main thread): a changed folder cell redrawn; a
  // photo whose metadata another command changed is checked against the filter again (the grid's
  // own edit command re-filters by itself). handled: whether the change was the grid's.
  void onExploreServiceDataChanged(const _QVExploreServiceChange& change, bool& handled);
  // Any thread: the cell of oldKey takes newKey (on the main thread, queued).
  void scheduleRekey(const QVExploreKey& oldKey, const QVExploreKey& newKey) { emit rekeySignal(oldKey, newKey); }

  // The keys the last preflight collected (tests).
  std::vector<QVExploreKey> lastPreflightKeysForTesting() const;

 signals:
  void rekeySignal(const QVExploreKey& oldKey, const QVExploreKey& newKey);
  void scheduleUpdateGrid(bool resetScroll);
  void updateBrowserItemFilterSignal(const QVExploreKey& key);

 public slots:
  int performSearch();
  void startUpdateGridTimer(bool resetScroll);
  void onRetryRefresh();
  void onRekey(const QVExploreKey& oldKey, const QVExploreKey& newKey) { rekey(oldKey, newKey); }
  // A photo that may no longer match the filter: its badges redrawn when it does, else the view
  // listed again without it.
  void updateBrowserItemFilterSlot(const QVExploreKey& key);

 private:
  // Replaces the shown result (one reference taken); the old one is released on the main
  // thread after the event that replaced it.
  void replaceResultView(QVExploreResultView* view);
  int createSceneHelper(const QList<QVExploreKey>& keys, ZarvoBrowserControllerScene*& scene);
  void releaseLater(QVExploreResultView* view);
  Q_INVOKABLE void releaseReplacedViews();
  // The re-sorted result shown (all of it, or the keys a filter shows); main thread.
  Q_INVOKABLE int showSortedResult(bool force);

  QTimer mUpdateGridTimer;
  bool mUpdateGridResetScroll = false;
  std::atomic<QVExploreResultView*> mResultView{nullptr};
  mutable std::shared_mutex mResultViewLock;
  BRFilmstripLeader* mFilmstripLeader = nullptr;
  int mPreviewMode = 2;
  QList<BRGridControllerBase*> mFollowers;
  mutable std::shared_mutex mFollowersLock;
  QList<QVExploreKey> mRetryKeys;
  QMutex mRetryKeysLock;
  QTimer mRetryTimer;
  std::mutex fReplacedLock;
  QList<QVExploreResultView*> fReplacedViews;
  std::atomic<int> fGridUpdates{0};
  bool fLastUpdateReset = false;
  // Preview results and preflight.
  mutable std::mutex fOpenedLock;
  QVExploreKey fOpenedContainer;
  mutable std::mutex fPreflightKeysLock;
  std::vector<QVExploreKey> fLastPreflightKeys;
  // The photo whose preview was queued for each container, so that each is asked for once
  // (a cell that later misses its picture asks again by its paint).
  bool markContainerPhotoAsked(const QVExploreKey& container, const QVExploreKey& photo);
  mutable std::mutex fContainerPhotosLock;
  QHash<QVExploreKey, QVExploreKey> fContainerPhotosAsked;
  // The cataloguer held back for the first screen (BRGridControllerCatalogerHold.cpp): while the
  // adaptor holds it, a 50 ms check releases it once every visible cell holds its picture. Any
  // thread: from another it is queued to the grid's by name.
  Q_INVOKABLE void watchFirstScreenForCataloger();
  QTimer* mCatalogerHoldPoll = nullptr;
  // One search of searchAdvanced without turns.
  int searchAdvancedOnce(SearchParams_t& params, QVExploreResultView*& out);
  // The turn of search commands (user-interface thread only): the newest search asked while one
  // ran, its nodes held with a reference each, and the stop flag of the search running.
  struct SearchTurn {
    bool running = false;
    bool hasNext = false;
    QVExploreSearchNode* nextSearch = nullptr;
    QVExploreSearchNode* nextFilter = nullptr;
    __QVProgress* stop = nullptr;
  };
  SearchTurn fSearchTurn;
};
