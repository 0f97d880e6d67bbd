// The main grid over the real catalogue, preview service and kit, with a recording browse
// controller: opening synchronously and asynchronously, every visible cell reaching a current
// picture, a deleted photo, priorities, stale resizes and the trace's resize signal, the delayed
// grid update, the memory-based preview count, the visible-key cache, item counts, filters over
// the unfiltered result, the search command's window and its turns (the newest search asked while
// one runs replaces the next and stops the running one), and the idle rule (no timer or preview-thread wake-ups while nothing
// changes).
#include <gtest/gtest.h>

#include <QApplication>
#include <QColor>
#include <QDir>
#include <QImage>
#include <QElapsedTimer>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTimer>
#include <QTest>
#include <QThread>

#include <algorithm>
#include <atomic>
#include <mutex>
#include <thread>

#include "BRGridController.h"
#include "BRInitGridJob.h"
#include "BRModelAdapterPreviewThread.h"
#include "BRModelAdaptor.h"
#include "BRSearchAdvancedCmd.h"
#include "BRViewLocation.h"
#include "BrowseFixtures.h"
#include "BrowseGridSupport.h"
#include "IBRController.h"
#include "QVExploreResultView.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVPreviewSvcParams.h"
#include "ZarvoBrowserCache.h"
#include "ZarvoBrowserControllerScene.h"
#include "ZarvoBrowserModelItemFile.h"
#include "ZarvoGraphicsView.h"
#include "ZarvoProgressMgr.h"

namespace {

// Answers the grid's questions and applies nothing; records what it was told. Every call the
// grid makes of it comes on the main thread.
class RecordingController : public browsetest::GridBrowseController {
 public:
  RecordingController() { clientID = 7; }
  void setFolderViewNeedsRescan() override { ++rescans; }
  void reprioritizeProcessingForViewChange(const QList<QVExploreKey>& keys) override {
    std::lock_guard<std::mutex> hold(lock);
    reprioritized = keys;
  }

  int rescans = 0;
  std::mutex lock;
  QList<QVExploreKey> reprioritized;
};

// Records the item updates finished resizes ask for, and on which thread.
class RecordingGrid : public BRGridController {
 public:
  using BRGridController::BRGridController;
  void scheduleBrowserItemUpdate2(const QVExploreKey& key, const QString& label) override {
    {
      std::lock_guard<std::mutex> hold(updatesLock);
      updates << key;
      if (QThread::currentThread() == qApp->thread()) ++onMainThread;
    }
    BRGridController::scheduleBrowserItemUpdate2(key, label);
  }
  QList<QVExploreKey> takeUpdates() {
    std::lock_guard<std::mutex> hold(updatesLock);
    QList<QVExploreKey> out;
    out.swap(updates);
    return out;
  }
  std::mutex updatesLock;
  QList<QVExploreKey> updates;
  int onMainThread = 0;
};

class GridController : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    browsetest::ServicesTest::SetUp();
    fAdaptor = std::make_unique<BRModelAdaptor>();
    fController.adaptor = fAdaptor.get();
    fController.folder = fRootKey;
    fView = std::make_unique<ZarvoGraphicsView>();
    fView->resize(800, 600);
    fGrid = std::make_unique<RecordingGrid>(&fController, 0, fView.get(), fAdaptor.get());
    fController.grid = fGrid.get();
    fGrid->gridControllerSetup(false);
    fGrid->setCellSize(QSize(150, 100));
    fView->show();
    fAdaptor->activate();
    fGrid->activate();
  }
  void TearDown() override {
    fGrid->deactivate();
    fGrid->shutdown();
    fAdaptor->shutdown();
    fGrid.reset();
    fView.reset();
    fAdaptor.reset();
    browsetest::ServicesTest::TearDown();
  }
  ZarvoBrowserOpenParams_t Request(bool async) const {
    ZarvoBrowserOpenParams_t request;
    request.containerKey = fRootKey;
    request.asynchronous = async;
    return request;
  }
  // Paints until every visible cell holds a picture made for its photo's serial (or time is up).
  bool WaitFirstScreen(int ms = 30000) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
      fView->viewport()->repaint();
      QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
      const QList<QVExploreKey> visible = fGrid->visibleKeys();
      // The picture area of a cell, as the grid asked the adaptor for it.
      QSize box;
      if (!fAdaptor->getExactPreviewSize(fGrid->renderContext(), false, box)) continue;
      int current = 0;
      int photos = 0;
      for (const QVExploreKey& key : visible) {
        if (fAdaptor->getTypeByID(key) != kExploreItemPhoto) continue;
        ++photos;
        int seen = -1;
        bool stale = false;
        if (!fGrid->cache()->get(key, box, fGrid->renderContext(), seen, stale).isNull() &&
            seen >= fAdaptor->serial(key))
          ++current;
      }
      if (photos > 0 && current == photos) return true;
      QThread::msleep(20);
    }
    std::map<QVExploreKey, unsigned long> failures;
    fAdaptor->getDrawFailures(failures);
    ADD_FAILURE() << "visible " << fGrid->visibleKeys().size() << " cached " << fGrid->cache()->count()
                  << " resizes " << fGrid->cache()->resizesDone() << " failures " << failures.size() << " jobs "
                  << fAdaptor->previewThread()->jobsAcceptedForTesting() << " bound " << fGrid->boundItemCount()
                  << " cell " << fGrid->renderContext()->pixelSize().width();
    return false;
  }
  RecordingController fController;
  std::unique_ptr<BRModelAdaptor> fAdaptor;
  std::unique_ptr<ZarvoGraphicsView> fView;
  std::unique_ptr<RecordingGrid> fGrid;
};

TEST_F(GridController, WithoutBrowseControllerOpenIs1026) {
  BRGridController lone(nullptr, 0, fView.get(), fAdaptor.get());
  EXPECT_EQ(lone.openContainer(Request(false)), 1026);
  EXPECT_EQ(lone.count(), 0);
}

TEST_F(GridController, SynchronousAndAsynchronousOpensGiveTheSameKeys) {
  ASSERT_EQ(fGrid->openContainer(Request(false)), 0);
  const QList<QVExploreKey> synchronous = fGrid->keys();
  ASSERT_FALSE(synchronous.isEmpty());
  EXPECT_TRUE(synchronous.contains(keyOf(jpeg(1))));
  {
    std::lock_guard<std::mutex> hold(fController.lock);
    EXPECT_EQ(fController.reprioritized, synchronous);
  }
  // The asynchronous open returns at once and leaves the old scene until the job's result.
  fGrid->setScene(nullptr, true);
  ASSERT_EQ(fGrid->openContainer(Request(true)), 0);
  EXPECT_EQ(fGrid->count(), 0);
  QVRef<QVExploreSearchNode> node(fController.createSearchParams());
  QVExploreResultView* view = nullptr;
  ASSERT_EQ(fAdaptor->searchAdvanced(node.get(), false, nullptr, view), 0);
  BRInitGridJob job;
  job.setResultView(view);
  job.setOpenParams(Request(true));
  view->Release();
  fGrid->asyncSearchDone(&job);
  EXPECT_EQ(fGrid->keys(), synchronous);
}

TEST_F(GridController, VisibleCellsReachCurrentPicturesAndAMissingPhotoFails) {
  ASSERT_EQ(fGrid->openContainer(Request(false)), 0);
  EXPECT_TRUE(WaitFirstScreen());
  EXPECT_GT(fGrid->onMainThread, 0) << "finished resizes reach the item update on the main thread";
  // A photo deleted on disk shows the unavailable picture and enters the draw failures.
  const QVExploreKey gone = keyOf(jpeg(1));
  ASSERT_TRUE(QFile::remove(jpeg(1)));
  fAdaptor->imageForItem(gone, fGrid->renderContext(), fGrid->cellSize(), false);
  EXPECT_EQ(fAdaptor->lastPictureKindForTesting(), BRModelAdaptor::kPictureUnavailable);
  std::map<QVExploreKey, unsigned long> failures;
  fAdaptor->getDrawFailures(failures);
  EXPECT_EQ(failures.count(gone), 1u);
}

// More photos than the cache's floor of 30, all shown at once without a scroll bar (so neither the
// view's size nor the column count changes when they arrive): each gets its picture once. A cache
// sized before the cells were shown evicted a shown picture for every one it took, without end.
TEST_F(GridController, MorePhotosThanTheCacheFloorAllShownGetTheirPicturesOnce) {
  const QString folder = qEnvironmentVariable("ZELK_HOME") + QStringLiteral("/many");
  ASSERT_TRUE(QDir().mkpath(folder));
  constexpr int kPhotos = 40;
  for (int i = 0; i < kPhotos; ++i) {
    QImage image(320, 240, QImage::Format_RGB32);
    image.fill(QColor(i * 6, 90, 140));
    ASSERT_TRUE(image.save(folder + QStringLiteral("/m%1.jpg").arg(i, 2, 10, QLatin1Char('0')), "JPEG"));
  }
  QVExploreService::ExploreParams explore;
  QVExploreKey folderKey;
  ASSERT_EQ(QVExploreService::sharedInstance()->explore(QVQtPath(folder, true), QVQtPathFilter(), explore, nullptr,
                                                        &folderKey),
            0);
  fController.folder = folderKey;
  fView->resize(1600, 1000);  // ten columns of 150 x 100 cells, every photo on the first screen
  QCoreApplication::processEvents();
  ZarvoBrowserOpenParams_t request = Request(false);
  request.containerKey = folderKey;
  ASSERT_EQ(fGrid->openContainer(request), 0);
  ASSERT_EQ(fGrid->count(), kPhotos);
  ASSERT_TRUE(WaitFirstScreen());
  EXPECT_EQ(fGrid->visibleKeys().size(), kPhotos);
  EXPECT_GE(fGrid->cache()->capacity(), kPhotos);
  // Settled: no picture is asked for again.
  const int64_t resizes = fGrid->cache()->resizesDone();
  QTest::qWait(500);
  EXPECT_EQ(fGrid->cache()->resizesDone(), resizes);
  EXPECT_LE(resizes, 2 * kPhotos);
}

TEST_F(GridController, PrioritiesOfJobs) {
  const QVExploreKey shown(1, 1), hidden(1, 2);
  const QSet<QVExploreKey> visible{shown};
  struct Row {
    QVExploreKey key;
    int kinds;
    int priority;
  };
  const Row rows[] = {{shown, 8, 120}, {hidden, 8, 100}, {shown, 4, 20}, {hidden, 4, 10}, {shown, 8 | 4, 120}};
  for (const Row& r : rows) EXPECT_EQ(BRGridControllerBase::priorityForJob(visible, r.key, r.kinds), r.priority);
  EXPECT_EQ(BRGridControllerBase::kPriorityService, 0);
}

TEST_F(GridController, StaleResizesDroppedUnlessTheDrawKeepsFailing) {
  const QVExploreKey key = keyOf(jpeg(2));
  const QString guid = fAdaptor->getObjectGuidByID(key);
  for (int i = 0; i < 4; ++i) fAdaptor->makeSerial(guid);
  const int current = fAdaptor->serial(key);
  fGrid->takeUpdates();
  fGrid->resizeReady(key, current - 1, QString(), fGrid->renderContext());
  EXPECT_TRUE(fGrid->takeUpdates().isEmpty());
  fGrid->resizeReady(key, current, QString(), fGrid->renderContext());
  EXPECT_EQ(fGrid->takeUpdates(), QList<QVExploreKey>{key});
  // Past the failure threshold (a second of processor time) a stale resize is taken.
  fAdaptor->setDrawFailure(key, true);
  const clock_t start = clock();
  volatile double sink = 0;
  while (double(clock() - start) / CLOCKS_PER_SEC < 1.2) sink = sink + 1;
  fGrid->resizeReady(key, current - 1, QString(), fGrid->renderContext());
  EXPECT_EQ(fGrid->takeUpdates(), QList<QVExploreKey>{key});
}

// The navigation trace checks its first screen when a picture reaches one of the grid's own
// cells: a current resize of its own context says so once, on the main thread; a stale one, or
// one for another view's context, says nothing.
TEST_F(GridController, OwnResizeDeliveredOnlyForTheGridsOwnCurrentPictures) {
  const QVExploreKey key = keyOf(jpeg(3));
  const QString guid = fAdaptor->getObjectGuidByID(key);
  fAdaptor->makeSerial(guid);
  const int current = fAdaptor->serial(key);
  int otherContext = 0;
  struct Row {
    int serial;
    void* context;
    bool offMain;
    int emitted;
  };
  const Row rows[] = {{current, fGrid->renderContext(), false, 1},
                      {current - 1, fGrid->renderContext(), false, 0},
                      {current, &otherContext, false, 0},
                      {current, fGrid->renderContext(), true, 1}};
  for (const Row& r : rows) {
    QSignalSpy spy(fGrid.get(), &BRGridControllerBase::ownResizeDelivered);
    fGrid->takeUpdates();
    if (r.offMain)
      std::thread([&] { fGrid->resizeReady(key, r.serial, QString(), r.context); }).join();
    else
      fGrid->resizeReady(key, r.serial, QString(), r.context);
    QCoreApplication::processEvents();
    EXPECT_EQ(spy.count(), r.emitted) << "serial " << r.serial << (r.offMain ? " off the main thread" : "");
    EXPECT_EQ(fGrid->takeUpdates().size(), r.emitted);
  }
}

TEST_F(GridController, BetterPreviewOfAPhotoScrolledAwayIsDropped) {
  ASSERT_EQ(fGrid->openContainer(Request(false)), 0);
  fAdaptor->setContextCacheEntry(fGrid->renderContext(), fGrid->renderContext()->pixelSize(), QString(), false);
  fGrid->addPreviewUpdateAvailable(QVExploreKey(1, 999999), std::string());
  EXPECT_EQ(fGrid->pendingPreviewUpdates(), 1);
  EXPECT_TRUE(browsetest::WaitFor([&] { return fGrid->pendingPreviewUpdates() == 0; }, 5000));
  EXPECT_TRUE(browsetest::WaitFor([&] { return !fGrid->previewQualityTimerActive(); }, 5000));
}

TEST_F(GridController, UpdatesWithin500msMergeAndKeepTheReset) {
  const int before = fGrid->gridUpdatesForTesting();
  emit fGrid->scheduleUpdateGrid(false);
  emit fGrid->scheduleUpdateGrid(true);
  emit fGrid->scheduleUpdateGrid(false);
  emit fGrid->scheduleUpdateGrid(false);
  QTest::qWait(900);
  EXPECT_EQ(fGrid->gridUpdatesForTesting(), before + 1);
  EXPECT_TRUE(fGrid->lastGridUpdateResetForTesting());
}

TEST_F(GridController, ThumbsToPreviewFollowTheMemory) {
  EXPECT_EQ(BRGridController::calculateMaxNumberOfThumbsToPreview(int64_t(8e9)), 450);
  EXPECT_EQ(BRGridController::calculateMaxNumberOfThumbsToPreview(int64_t(15.2e9)), 900);
  EXPECT_EQ(BRGridController::calculateMaxNumberOfThumbsToPreview(int64_t(32e9)), 1300);
  EXPECT_LE(fGrid->numberOfThumbsToPreview(), fGrid->count());
}

TEST_F(GridController, VisibleKeyCacheTakesTheFirstPreviewPhotoBeforeItsContainer) {
  ASSERT_EQ(fGrid->openContainer(Request(false)), 0);
  const QVExploreKey sub = fAdaptor->getObjectIDByPath(QVQtPath(fRoot + "/sub", true));
  ASSERT_TRUE(fGrid->visibleKeys().contains(sub));
  const QVExploreKey first(1, 888001);
  fAdaptor->setAdditionalVisibleKeys(sub, first);
  // Off the main thread: the old cache answers and the counter stays.
  bool seenOffMain = true;
  std::thread([&] { seenOffMain = fGrid->isKeyVisible(first); }).join();
  EXPECT_FALSE(seenOffMain);
  EXPECT_GT(fAdaptor->additionalKeysChangeCount(), 0);
  EXPECT_TRUE(fGrid->isKeyVisible(first));
  EXPECT_EQ(fAdaptor->additionalKeysChangeCount(), 0);
  const QList<QVExploreKey> cached = fGrid->cachedVisibleKeys();
  EXPECT_EQ(cached.indexOf(first) + 1, cached.indexOf(sub));
}

// Back in the parent folder with nothing selected, the sub-folder the user came from is selected.
TEST_F(GridController, SubFolderSelectedAfterReturningToItsParent) {
  ASSERT_EQ(fGrid->openContainer(Request(false)), 0);
  const QVExploreKey sub = fAdaptor->getObjectIDByPath(QVQtPath(fRoot + "/sub", true));
  ASSERT_TRUE(sub.isValid());
  EXPECT_TRUE(fGrid->selectionKeys().isEmpty());
  fController.folder = sub;
  ZarvoBrowserOpenParams_t into = Request(false);
  into.containerKey = sub;
  ASSERT_EQ(fGrid->openContainer(into), 0);
  EXPECT_EQ(fGrid->count(), 2);
  fController.folder = fRootKey;
  ASSERT_EQ(fGrid->openContainer(Request(false)), 0);
  EXPECT_EQ(fGrid->selectionKeys(), QList<QVExploreKey>{sub});
}

TEST_F(GridController, CountsOfKeyCollections) {
  int photos = 0, folders = 0, layered = 0, extras = 0;
  const QVExploreKey sub = fAdaptor->getObjectIDByPath(QVQtPath(fRoot + "/sub", true));
  fGrid->countKeyCollectionByAttribute({keyOf(jpeg(1)), keyOf(jpeg(2)), sub}, photos, folders, layered, extras);
  EXPECT_EQ(photos, 2);
  EXPECT_EQ(folders, 1);
  EXPECT_EQ(layered, 0);
  EXPECT_EQ(extras, 0);
}

TEST_F(GridController, SceneRowsAndColumns) {
  auto* scene = new ZarvoBrowserControllerScene();
  for (int i = 1; i <= 10; ++i) {
    auto* item = new ZarvoBrowserModelItemFile();
    item->setKey(QVExploreKey(1, 500000 + i));
    scene->push_back(item);
    item->Release();
  }
  fGrid->setNumColumns(5);
  fGrid->setScene(scene, true);
  EXPECT_GE(fGrid->numRows(), 3);
  const int capacity = fGrid->cache()->capacity();
  fGrid->setNumColumns(fGrid->numColumns());  // unchanged: no cache resize
  EXPECT_EQ(fGrid->cache()->capacity(), capacity);
  scene->Release();
}

TEST_F(GridController, FiltersApplyToTheUnfilteredResult) {
  ASSERT_EQ(fGrid->openContainer(Request(false)), 0);
  const int all = fGrid->count();
  QVRef<QVExploreSearchNode> none(new QVExploreSearchNode());
  ASSERT_EQ(fGrid->performFilterAdvanced(none.get()), 0);
  const int once = fGrid->count();
  ASSERT_EQ(fGrid->performFilterAdvanced(none.get()), 0);
  EXPECT_EQ(fGrid->count(), once);
  EXPECT_EQ(fGrid->getKeysInCachedResults().size(), all) << "the shown result stays unfiltered";
  fGrid->resetFilter();
  EXPECT_EQ(fGrid->count(), all);
}

TEST_F(GridController, IdleGridDoesNotWakeUntilANewPreviewIsAnnounced) {
  ASSERT_EQ(fGrid->openContainer(Request(false)), 0);
  ASSERT_TRUE(WaitFirstScreen());
  // Let the last updates settle, then count wake-ups over 2 s of waiting on a signal.
  QTest::qWait(500);
  const int64_t quality = fGrid->previewQualityTicks();
  const int64_t reorder = fGrid->reorderTicks();
  const int64_t update = fGrid->updateTicks();
  const int64_t thread = fAdaptor->previewThread()->wakeupsForTesting();
  QSignalSpy never(fGrid.get(), &BRGridController::rekeySignal);
  EXPECT_FALSE(never.wait(2000));
  EXPECT_EQ(fGrid->previewQualityTicks(), quality);
  EXPECT_EQ(fGrid->reorderTicks(), reorder);
  EXPECT_EQ(fGrid->updateTicks(), update);
  EXPECT_EQ(fAdaptor->previewThread()->wakeupsForTesting(), thread);
  fGrid->addPreviewUpdateAvailable(keyOf(jpeg(2)), std::string());
  EXPECT_TRUE(browsetest::WaitFor([&] { return fGrid->previewQualityTicks() > quality; }, 2000));
}


// The search command's thread held at its search until the test lets it go; each search it
// reaches is counted. Removed with the object.
class HeldSearches {
 public:
  HeldSearches() {
    BRSearchAdvancedCmd::setBeforeSearchForTesting([this] {
      const int index = reached.fetch_add(1);
      QElapsedTimer clock;
      clock.start();
      while (released.load() <= index && clock.elapsed() < 60000) QThread::msleep(2);
    });
  }
  ~HeldSearches() { BRSearchAdvancedCmd::setBeforeSearchForTesting(nullptr); }
  std::atomic<int> reached{0};
  std::atomic<int> released{0};
};

QVRef<QVExploreSearchNode> RatedAtLeast(int rating) {
  QVRef<QVExploreSearchNode> node(new QVExploreSearchNode());
  node->leftParams().setRating({rating}, kSearchOpGreaterThanOrEqual);
  return node;
}

QList<QVExploreKey> SortedKeys(QVExploreResultView* view) {
  QList<QVExploreKey> keys = view ? view->keys() : QList<QVExploreKey>();
  std::sort(keys.begin(), keys.end());
  return keys;
}

QList<QVExploreKey> SearchedDirectly(QVExploreSearchNode* node) {
  QVExploreResultView* view = nullptr;
  EXPECT_EQ(QVExploreService::sharedInstance()->searchAdvancedSync(node, nullptr, &view), 0);
  const QList<QVExploreKey> keys = SortedKeys(view);
  if (view) view->Release();
  return keys;
}

// A search that takes long shows the "Searching" window with its stage and no Cancel, over a loop
// that returns with the search's result; the grid then shows that result.
TEST_F(GridController, ASearchCommandShowsSearchingAndHandsBackItsResult) {
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  const int delay = progress->delay();
  progress->setDelay(0);
  HeldSearches held;
  QStringList texts;
  bool cancelShown = true;
  QTimer look;
  QObject::connect(&look, &QTimer::timeout, [&] {
    QWidget* window = progress->progressWindow();
    if (!window || held.reached.load() < 1 || held.released.load() > 0) return;
    QApplication::processEvents();
    for (QLabel* label : window->findChildren<QLabel*>()) texts << label->text();
    cancelShown = false;
    for (QPushButton* button : window->findChildren<QPushButton*>()) cancelShown |= button->isVisible();
    held.released.store(1);
  });
  look.start(5);
  QVRef<QVExploreSearchNode> node = RatedAtLeast(3);
  IBRGridSearches::SearchParams_t params;
  params.searchNode = node.get();
  params.useSearchCommand = true;
  QVExploreResultView* view = nullptr;
  const int rc = fGrid->searchAdvanced(params, view);
  look.stop();
  progress->setDelay(delay);
  EXPECT_EQ(rc, 0);
  EXPECT_TRUE(texts.contains(QStringLiteral("Searching"))) << texts.join('|').toStdString();
  EXPECT_TRUE(texts.contains(QStringLiteral("Searching..."))) << texts.join('|').toStdString();
  EXPECT_FALSE(cancelShown) << "the search cannot be cancelled from its window";
  EXPECT_FALSE(progress->progressRunning());
  const QList<QVExploreKey> expected = SearchedDirectly(node.get());
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_EQ(SortedKeys(view), expected);
  EXPECT_EQ(SortedKeys(fGrid->resultView()), expected);
  if (view) view->Release();
}

// Searches asked while one runs (as typing asks them from inside its window's loop) start no loop
// of their own: each returns at once, the newest replaces the one waiting, the running one stops,
// and the first call comes back with the newest's result. Only the first and the newest search.
TEST_F(GridController, TheNewestSearchAskedWhileOneRunsWinsAndStopsIt) {
  HeldSearches held;
  QVRef<QVExploreSearchNode> first = RatedAtLeast(1);
  QVRef<QVExploreSearchNode> middle = RatedAtLeast(3);
  QVRef<QVExploreSearchNode> newest = RatedAtLeast(5);
  std::vector<int> nestedCodes;
  int nestedViews = 0;
  bool heldWhileAsked = true;
  QTimer ask;
  QObject::connect(&ask, &QTimer::timeout, [&] {
    if (held.reached.load() < 1 || !nestedCodes.empty()) return;
    for (QVExploreSearchNode* node : {middle.get(), newest.get()}) {
      IBRGridSearches::SearchParams_t params;
      params.searchNode = node;
      params.useSearchCommand = true;
      QVExploreResultView* view = nullptr;
      nestedCodes.push_back(fGrid->searchAdvanced(params, view));
      if (view) {
        ++nestedViews;
        view->Release();
      }
      // Had it run a loop of its own it would have waited for the held search.
      heldWhileAsked &= held.released.load() == 0;
    }
    held.released.store(1000);
  });
  ask.start(5);
  IBRGridSearches::SearchParams_t params;
  params.searchNode = first.get();
  params.useSearchCommand = true;
  QVExploreResultView* view = nullptr;
  const int rc = fGrid->searchAdvanced(params, view);
  ask.stop();
  EXPECT_EQ(rc, 0);
  EXPECT_EQ(nestedCodes, (std::vector<int>{1007, 1007}));
  EXPECT_EQ(nestedViews, 0);
  EXPECT_TRUE(heldWhileAsked);
  EXPECT_EQ(held.reached.load(), 2) << "the first search, stopped, then the newest; the middle one never ran";
  const QList<QVExploreKey> expected = SearchedDirectly(newest.get());
  ASSERT_FALSE(expected.isEmpty());
  EXPECT_NE(expected, SearchedDirectly(first.get()));
  EXPECT_EQ(SortedKeys(view), expected);
  EXPECT_EQ(SortedKeys(fGrid->resultView()), expected);
  EXPECT_FALSE(fGrid->searchTurnRunning());
  if (view) view->Release();
}

// Inside another progress window's loop a search asked for the command runs without a window and
// loop of its own, and is not skipped.
TEST_F(GridController, ASearchInsideAnotherProgressRunsWithoutAWindowOfItsOwn) {
  HeldSearches held;
  held.released.store(1000);
  ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
  const int other = progress->beginProgress(nullptr, 0);
  QVRef<QVExploreSearchNode> node = RatedAtLeast(3);
  IBRGridSearches::SearchParams_t params;
  params.searchNode = node.get();
  params.useSearchCommand = true;
  QVExploreResultView* view = nullptr;
  EXPECT_EQ(fGrid->searchAdvanced(params, view), 0);
  progress->endProgress(other);
  EXPECT_EQ(held.reached.load(), 0) << "no search command ran";
  EXPECT_EQ(SortedKeys(view), SearchedDirectly(node.get()));
  if (view) view->Release();
}

}  // namespace
