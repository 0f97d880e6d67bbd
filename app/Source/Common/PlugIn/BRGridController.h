// The browse module's main thumbnail grid: opens containers (synchronously under a modal
// progress or through a background grid job), runs searches and quick filters over the result
// it shows, and keeps the grid updates and retries paced by their timers.
#pragma once

#include <QList>
#include <QMutex>
#include <QReadWriteLock>
#include <QTimer>

#include <atomic>
#include <mutex>
#include <string>

#include "BRGridControllerBase.h"
#include "ZarvoBrowserOpenParams.h"

class BRFilmstripLeader;
class BRInitGridJob;
class QVExploreSearchNode;
class QVPreviewSvcEntry;
struct QVPreviewSvcInfo;
struct __QVProgress;

class BRGridController : public BRGridControllerBase {
  Q_OBJECT

 public:
  struct SearchParams_t {
    QVExploreSearchNode* searchNode = nullptr;
    QVExploreSearchNode* filterNode = nullptr;
    bool useSearchCommand = false;
    __QVProgress* progress = nullptr;
  };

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

  // ---- opening and searching ----
  int openContainer(const ZarvoBrowserOpenParams_t& request);
  void asyncSearchDone(BRInitGridJob* job);
  int initGridWithResults(QVExploreResultView* view, const ZarvoBrowserOpenParams_t* request);
  int searchAdvanced(SearchParams_t& params, QVExploreResultView*& out);
  int searchAdvancedImpl(SearchParams_t& params, QVExploreResultView*& out) const;
  int filterAdvanced(QVExploreSearchNode* filter, QVExploreResultView* view, QVExploreResultView*& out) const;
  int performSearchAdvanced(SearchParams_t& params);
  void performSearchAdvancedWithDelay(QVExploreSearchNode* searchNode, QVExploreSearchNode* filterNode, int delayMs);
  int performFilterAdvanced(QVExploreSearchNode* filter);
  void resetFilter();

  // ---- the result ----
  // Main thread: valid for the event being served (a replaced view is released after it).
  QVExploreResultView* resultView() const override;
  bool resultContains(const QVExploreKey& key) const;
  QList<QVExploreKey> getKeysInCachedResults() const;
  int offlineMatches() const;
  QVExploreKey browseLocation() override;
  BRFilmstripLeader* filmstripLeader() const { return mFilmstripLeader; }

  // ---- grid updates ----
  void updateGridImpl(bool resetScroll) override;
  int updateForModelChanges() override;
  void updatePositions(bool resized) override;
  void setCacheSize() override;
  int numberOfThumbsToPreview() const;
  // The most thumbnails preflighted for a machine of physicalBytes of memory (0: this machine's).
  static int calculateMaxNumberOfThumbsToPreview(int64_t physicalBytes = 0);
  int gridUpdatesForTesting() const { return fGridUpdates.load(); }
  bool lastGridUpdateResetForTesting() const { return fLastUpdateReset; }
  QTimer* retryTimer() { return &mRetryTimer; }
  QTimer* updateGridTimer() { return &mUpdateGridTimer; }

  // ---- preview results (BRGridControllerPreviews.cpp); any thread ----
  // A finished preview of the service goes to the thumbnail cache for every render context.
  void onNewImageReady(const QVPreviewSvcInfo& info);
  // A failed preview marks the photo's cell as drawn without one.
  void onPreviewError(const QVPreviewSvcInfo& info);
  void updateFromPreviewSvc(QVPreviewSvcEntry* entry, const std::string& settingsUuid, bool flag);

  // ---- subclass operations of the base ----
  void changeSort(const QVExploreSortParams& params, bool store) override;
  bool photoHasGroupedRawPlusJpg(const QVExploreKey& key) override;
  bool photoHasStelvoSettings(const QVExploreKey& key) override;
  QList<QVExploreKey> groupedJpgKeysForRawKeys(const QList<QVExploreKey>& keys) override;
  QVExploreKey groupedJpgKeyForRawKey(const QVExploreKey& key) override;

 signals:
  void rekeySignal(const QVExploreKey& oldKey, const QVExploreKey& newKey);
  void scheduleUpdateGrid(bool resetScroll);
  void updateBrowserItemFilterSignal(const QVExploreKey& key);

 public slots:
  int performSearch();
  void startUpdateGridTimer(bool resetScroll);
  void onRetryRefresh();
  void onRekey(const QVExploreKey& oldKey, const QVExploreKey& newKey) { rekey(oldKey, newKey); }

 private:
  // Replaces the shown result (one reference taken); the old one is released on the main
  // thread after the event that replaced it.
  void replaceResultView(QVExploreResultView* view);
  int createSceneHelper(const QList<QVExploreKey>& keys, ZarvoBrowserControllerScene*& scene);
  void releaseLater(QVExploreResultView* view);
  Q_INVOKABLE void releaseReplacedViews();

  QTimer mUpdateGridTimer;
  bool mUpdateGridResetScroll = false;
  std::atomic<QVExploreResultView*> mResultView{nullptr};
  mutable QReadWriteLock mResultViewLock;
  BRFilmstripLeader* mFilmstripLeader = nullptr;
  int mPreviewMode = 2;
  QList<BRGridControllerBase*> mFollowers;
  mutable QReadWriteLock mFollowersLock;
  QList<QVExploreKey> mRetryKeys;
  QMutex mRetryKeysLock;
  QTimer mRetryTimer;
  std::mutex fReplacedLock;
  QList<QVExploreResultView*> fReplacedViews;
  std::atomic<int> fGridUpdates{0};
  bool fLastUpdateReset = false;
};
