// The browse grid's refresh over the real catalogue and task manager: three refreshes while a
// listing is stuck in a slow exploration (only the last fills, the window never waits), the
// empty grid's messages, the count texts, the selection after loading with what the module
// buttons are told, the results overlay, single results and the filter, the job's name, the
// photos-seen count, and filter and search texts taken literally.
#include <gtest/gtest.h>

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTimer>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <thread>

#include "BRBrowseOptionsBar.h"
#include "BRController.h"
#include "BRFilterSearchCriteriaEditor.h"
#include "BRGridController.h"
#include "BRGridControllerLatencyMonitor.h"
#include "BRListingChanges.h"
#include "BRMainThreadSteps.h"
#include "BRModelAdaptor.h"
#include "BRSearchDlg.h"
#include "BrowseFixtures.h"
#include "BrowserItem.h"
#include "IQVBackgroundTaskProgressWidget.h"
#include "QVExploreSearchNode.h"
#include "QVExploreService.h"
#include "QVPreviewSvc.h"
#include "QVProgress.h"
#include "SettingsTestSupport.h"

namespace {

using browsetest::BrowseWithTasks;
using browsetest::ServicesTest;
using browsetest::WaitFor;

// How long a stuck exploration goes on after its job was cancelled: far longer than a refresh
// call's own work under the thread checker on a loaded machine (401 ms seen), so a call that
// waited for a stuck listing is still told from one that did not.
constexpr int kStuckAfterCancelMs = 1500;

// A model whose first `slow` explorations are stuck: each waits for its job's cancel flag and
// then goes on for kStuckAfterCancelMs more before it gives up, as a listing of a slow network folder would.
class SlowExploreModel : public BRModelAdaptor {
 public:
  // gateNext: the listing after the slow ones waits for fRelease before it lists.
  explicit SlowExploreModel(int slow, bool gateNext = false) : fSlow(slow), fGateNext(gateNext) {}
  int explorePath(const QVQtPath& path, const QVQtPathFilter& filter, int a, bool option, int mode, bool limited,
                  int limit, __QVProgress* progress, QVExploreKey& key) override {
    QElapsedTimer clock;
    clock.start();
    const int call = fCalls.fetch_add(1);
    if (call >= fSlow) {
      if (fGateNext && call == fSlow)
        while (!fRelease.load() && clock.elapsed() < 20000) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return BRModelAdaptor::explorePath(path, filter, a, option, mode, limited, limit, progress, key);
    }
    fHeld.fetch_add(1);
    while (!(progress && QVProgressGetCancel(progress)) && clock.elapsed() < 20000)
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    std::this_thread::sleep_for(std::chrono::milliseconds(kStuckAfterCancelMs));
    return 1007;
  }
  std::atomic<int> fHeld{0};
  std::atomic<bool> fRelease{false};

 private:
  const int fSlow;
  const bool fGateNext;
  std::atomic<int> fCalls{0};
};

// The ended jobs as the task manager's workers report them.
struct EndedJobs {
  void connect(BRController* controller) {
    QObject::connect(
        controller, &BRController::searchJobEnded, controller,
        [this](quint64 generation, int status) {
          std::lock_guard<std::mutex> lock(mutex);
          statuses[generation] = status;
        },
        Qt::DirectConnection);
  }
  int status(quint64 generation) {
    std::lock_guard<std::mutex> lock(mutex);
    return statuses.value(generation, -1);
  }
  // A standard lock: the thread checker sees it.
  std::mutex mutex;
  QHash<quint64, int> statuses;
};

class BrowseRefresh : public ServicesTest {
 protected:
  void SetUp() override {
    apptest::ConfigureEdition();
    BRSearchDlg::sharedInstance()->setCriteria(nullptr);
    ServicesTest::SetUp();
  }
  void TearDown() override {
    BRSearchDlg::sharedInstance()->setCriteria(nullptr);
    ServicesTest::TearDown();
  }
  // A folder the catalogue has not seen: the fixture's JPEGs (p05 rated 5 in its file) and copies
  // of p01 up to `files`; whether every copy was made.
  bool fillNeverSeen(const QString& folder, int files) const {
    if (!QDir().mkpath(folder)) return false;
    for (int i = 1; i <= 12; ++i)
      if (!QFile::copy(jpeg(i), folder + QStringLiteral("/p%1.jpg").arg(i, 2, 10, QLatin1Char('0')))) return false;
    for (int i = 12; i < files; ++i)
      if (!QFile::copy(jpeg(1), folder + QStringLiteral("/q%1.jpg").arg(i, 5, 10, QLatin1Char('0')))) return false;
    return true;
  }
  static QVExploreSearchNode* ratingAtLeast(int rating) {
    auto* node = new QVExploreSearchNode();
    node->leftParams().setRating({rating}, kSearchOpGreaterThanOrEqual);
    return node;
  }
};

// Three refreshes while the listings are stuck in a slow exploration: the first two end
// cancelled (1007), only the third fills the grid, and the main thread never stops for more
// than 50 ms (a heartbeat every 5 ms measures it).
TEST_F(BrowseRefresh, ThreeRefreshesWhileAListingIsStuckOnlyTheLastFillsAndTheWindowNeverWaits) {
  // The last listing waits until the heartbeat is read: its fill is the window's own work, which
  // a slow machine can stretch past the stuck time.
  auto* model = new SlowExploreModel(2, true);
  BrowseWithTasks browse(model);
  BRController& controller = *browse.controller;
  EndedJobs ended;
  ended.connect(&controller);
  ASSERT_EQ(controller.openKey(fRootKey), 0);
  ASSERT_TRUE(browse.waitListed());
  const int full = controller.gridController()->count();
  ASSERT_GT(full, 0);
  controller.refreshViewTimer()->stop();

  qint64 longest = 0;
  QElapsedTimer beat;
  QTimer heartbeat;
  heartbeat.setInterval(5);
  QObject::connect(&heartbeat, &QTimer::timeout, [&] { longest = std::max(longest, beat.restart()); });
  ZarvoBrowserOpenParams_t request;
  request.containerKey = fRootKey;
  request.exploreFirst = true;
  // The machine's own jitter: the heartbeat's longest gap over an idle stretch first.
  beat.start();
  heartbeat.start();
  WaitFor([] { return false; }, 300);
  const qint64 idle = longest;
  longest = 0;
  const quint64 first = controller.gridGeneration() + 1;
  // Each refresh holds the window for its own work only: the cancelled listings are not waited for.
  qint64 longestCall = 0;
  QElapsedTimer call;
  auto refresh = [&] {
    call.start();
    const int rc = controller.refreshView(request);
    longestCall = std::max(longestCall, call.elapsed());
    return rc;
  };
  ASSERT_EQ(refresh(), 0);
  ASSERT_TRUE(WaitFor([&] { return model->fHeld.load() == 1; }, 10000));
  ASSERT_EQ(refresh(), 0);
  ASSERT_TRUE(WaitFor([&] { return model->fHeld.load() == 2; }, 10000));
  ASSERT_EQ(refresh(), 0);
  WaitFor([] { return false; }, 100);
  heartbeat.stop();
  model->fRelease = true;
  const quint64 third = first + 2;
  EXPECT_EQ(controller.gridGeneration(), third);
  ASSERT_TRUE(browse.waitListed());
  EXPECT_EQ(controller.filledGeneration(), third);
  ASSERT_TRUE(WaitFor([&] { return ended.status(first) != -1 && ended.status(first + 1) != -1; }, 10000));
  EXPECT_EQ(ended.status(first), 1007);
  EXPECT_EQ(ended.status(first + 1), 1007);
  EXPECT_EQ(ended.status(third), 0);
  EXPECT_EQ(controller.gridController()->count(), full);
  // A call that waited for a stuck listing would take at least its kStuckAfterCancelMs; its own
  // work (a cancel waits at most 25 ms) takes a few milliseconds, stretched by a loaded machine or
  // the thread checker (401 ms seen).
  EXPECT_LT(longestCall, kStuckAfterCancelMs)
      << "a refresh call while the older listings are stuck (idle heartbeat gap: " << idle << " ms)";
  // The heartbeat never waited for a stuck listing. (A loaded machine delays the heartbeat by
  // itself, by as much as the idle stretch shows, so its gap is bounded by the stuck time.)
  EXPECT_LT(longest, kStuckAfterCancelMs)
      << "the main thread's longest gap during the three refreshes (idle: " << idle << " ms)";
}

// A folder never seen, under the name order, is listed once: from its directory entries first,
// and when the catalogue has read the files' metadata (their own ratings) the cells take it in
// place; neither the listing's own additions nor the reading's announcements (one "rebuild all"
// above 5,000 files) list it again. The listing is no task of the user's: a quit does not ask.
// The second case lowers that rule's 5,000 to 600 for itself: its 601 files take the paths 5,001
// would (the first screen's 512 records read whole and a batch of listed ones after them, two
// jobs of rows from directory entries, one "rebuild all") at an eighth of the files.
TEST_F(BrowseRefresh, AFolderNeverSeenIsListedOnceAndItsRecordsArriveInPlace) {
  ASSERT_EQ(QVExploreService::rebuildAllChanges(), 5000) << "the product's rule";
  struct Case {
    const char* what;
    int files;
    int rebuildAllAbove;  // 0: the product's
  } cases[] = {{"a folder of 40 files", 40, 0},
               {"more files than the catalogue announces one by one", 601, 600}};
  struct Restore {
    ~Restore() { QVExploreService::setRebuildAllChangesForTesting(0); }
  } restore;
  ASSERT_EQ(QVExploreService::sharedInstance()->runLoaderThread(), 0);
  int n = 0;
  for (const Case& c : cases) {
    QVExploreService::setRebuildAllChangesForTesting(c.rebuildAllAbove);
    const QString folder = browsetest::Home() + QStringLiteral("/never-seen-%1").arg(n++);
    ASSERT_TRUE(fillNeverSeen(folder, c.files)) << c.what;
    BrowseWithTasks browse;
    BRController& controller = *browse.controller;
    BRGridController* grid = controller.gridController();
    ASSERT_TRUE(BRListingChanges::orderFromDirectoryEntries(controller.sortType())) << c.what;
    ASSERT_EQ(controller.openPath(QVQtPath(folder, true)), 0) << c.what;
    EXPECT_EQ(browse.host.taskMgr()->runningJobsAskingAtQuit(), 0) << c.what;
    ASSERT_TRUE(browse.waitListed(60000)) << c.what;
    EXPECT_EQ(grid->count(), c.files) << c.what;
    ASSERT_TRUE(WaitFor([&] { return controller.listedRecordsTakenInPlaceForTesting() == 1; }, 120000)) << c.what;
    // Every change of the listing and of the reading has been heard by now (the folder's
    // announcement comes last) and what they queued has run: none asked for another listing.
    QCoreApplication::processEvents();
    EXPECT_EQ(controller.gridGeneration(), 1u) << c.what;
    EXPECT_FALSE(controller.refreshViewTimer()->isActive()) << c.what;
    EXPECT_EQ(controller.refreshViewCountForTesting(), 0) << c.what;
    const QVExploreKey rated = keyOf(folder + "/p05.jpg");
    BItemMetadataParams params;
    ASSERT_EQ(grid->getMetadataParams(rated, params), 0) << c.what;
    EXPECT_EQ(params.rating, 5) << c.what << ": the file's own rating, read after the listing";
    if (BrowserItem* cell = grid->itemForKey(rated)) {
      EXPECT_TRUE(WaitFor([&] { return cell->metadata().rating == 5; }, 5000)) << c.what << ": its cell's record";
    }
  }
}

// The navigation trace names what held the main thread: the named step with the largest own time
// (an inner step's time is not its outer step's) and the event that ran longest, by its
// receiver's class; nothing is timed before start or after stop.
TEST(BrowseRefreshTrace, TheLongestGapsCauseIsNamed) {
  const auto busy = [](int ms) {
    QElapsedTimer clock;
    clock.start();
    while (clock.elapsed() < ms) {
    }
  };
  BRMainThreadSteps* steps = BRMainThreadSteps::instance();
  {
    const BRTraceStep ignored("before start");
    busy(30);
  }
  steps->start();
  EXPECT_TRUE(steps->take().step.isEmpty()) << "a step before start is not timed";
  {
    const BRTraceStep outer("openKey");
    busy(10);
    {
      const BRTraceStep inner("openContainer");
      busy(60);
    }
  }
  BRMainThreadSteps::Cause cause = steps->take();
  EXPECT_EQ(cause.step, QStringLiteral("openKey > openContainer"));
  EXPECT_GE(cause.stepMs, 60);
  EXPECT_LT(cause.stepMs, 60 + 1000);
  {
    const BRTraceStep outer("onAsyncSearchDone");
    busy(70);
    const BRTraceStep inner("grid asyncSearchDone");
    busy(5);
  }
  EXPECT_EQ(steps->take().step, QStringLiteral("onAsyncSearchDone")) << "its own time, not its inner step's";
  // A queued call that keeps the thread 60 ms, delivered to a timer object.
  QTimer receiver;
  QMetaObject::invokeMethod(
      &receiver, [&] { busy(60); }, Qt::QueuedConnection);
  QCoreApplication::processEvents();
  QCoreApplication::processEvents();
  cause = steps->take();
  EXPECT_TRUE(cause.event.startsWith(QStringLiteral("QTimer "))) << cause.event.toStdString();
  EXPECT_GE(cause.eventMs, 60);
  EXPECT_TRUE(cause.text().contains(QStringLiteral("event QTimer "))) << cause.text().toStdString();
  // A flood of short queued calls holds the thread as one long call does: named by their total.
  for (int i = 0; i < 20; ++i) QMetaObject::invokeMethod(&receiver, [&] { busy(4); }, Qt::QueuedConnection);
  QCoreApplication::processEvents();
  cause = steps->take();
  // Each call is short beside their total (a busy machine may stretch any one of them).
  EXPECT_LT(cause.eventMs, cause.busiestMs) << cause.text().toStdString();
  const QString metaCall = QStringLiteral("type %1").arg(int(QEvent::MetaCall));
  EXPECT_EQ(cause.busiest, metaCall) << cause.text().toStdString();
  EXPECT_EQ(cause.busiestCount, 20) << cause.text().toStdString();
  EXPECT_GE(cause.busiestMs, 80) << cause.text().toStdString();
  EXPECT_TRUE(cause.text().contains(QStringLiteral("most in all 20 events of ") + metaCall)) << cause.text().toStdString();
  // An event sent from inside a step is the step's time, not the event's.
  {
    const BRTraceStep outer("rebuildBreadcrumbs");
    QEvent palette(QEvent::PaletteChange);
    QCoreApplication::sendEvent(&receiver, &palette);
    busy(60);
  }
  cause = steps->take();
  EXPECT_EQ(cause.step, QStringLiteral("rebuildBreadcrumbs"));
  EXPECT_LT(cause.eventMs, 30) << cause.text().toStdString();
  steps->stop();
  {
    const BRTraceStep ignored("after stop");
    busy(30);
  }
  EXPECT_TRUE(steps->take().step.isEmpty()) << "a step after stop is not timed";
}

// A folder never seen: the catalogue reads its files' metadata only after the grid's first screen
// holds its pictures (the reading would compete with the visible cells' previews), or, when no
// first screen comes, once the hold's time is up; the records arrive in the cells either way.
TEST_F(BrowseRefresh, TheMetadataOfAFolderNeverSeenIsReadAfterTheFirstScreen) {
  struct Case {
    const char* what;
    bool decodes;  // whether the previews are made (otherwise every decode waits)
  } cases[] = {{"the first screen comes", true}, {"no first screen", false}};
  ASSERT_EQ(QVExploreService::sharedInstance()->runLoaderThread(), 0);
  int n = 0;
  for (const Case& c : cases) {
    const QString folder = browsetest::Home() + QStringLiteral("/held-%1").arg(n++);
    ASSERT_TRUE(fillNeverSeen(folder, 12)) << c.what;
    auto gate = std::make_shared<std::atomic<bool>>(c.decodes);
    QVPreviewSvc::setDecoderHookForTesting([gate](const QVPreviewSvcParams&) {
      while (!gate->load()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
      return 0;
    });
    {
      BrowseWithTasks browse;
      BRController& controller = *browse.controller;
      BRGridController* grid = controller.gridController();
      BRModelAdaptor* model = controller.browseModel();
      QElapsedTimer clock;
      clock.start();
      ASSERT_EQ(controller.openPath(QVQtPath(folder, true)), 0) << c.what;
      ASSERT_TRUE(browse.waitListed(60000)) << c.what;
      const QVExploreKey rated = keyOf(folder + "/p05.jpg");
      BItemMetadataParams params;
      if (!c.decodes) {
        // (With the previews made, the first screen may already have let the reading go.)
        EXPECT_TRUE(model->catalogerHeld()) << c.what;
        // No record yet (1016) or one without the file's own rating.
        const int rc = grid->getMetadataParams(rated, params);
        EXPECT_TRUE(rc == 1016 || (rc == 0 && params.rating != 5))
            << c.what << ": read while the first screen waits for its previews (" << rc << ")";
      }
      bool screenDone = false;
      ASSERT_TRUE(WaitFor(
          [&] {
            browse.view.viewport()->repaint();
            screenDone = BRGridControllerLatencyMonitor::firstScreen(*grid, *model).complete();
            return !model->catalogerHeld();
          },
          BRModelAdaptor::kCatalogerHoldMs + 30000))
          << c.what;
      if (c.decodes) {
        // Released by the first screen, unless a slow machine let the hold's time pass first.
        EXPECT_TRUE(screenDone || clock.elapsed() >= BRModelAdaptor::kCatalogerHoldMs) << c.what;
      } else {
        EXPECT_FALSE(screenDone) << c.what;
        EXPECT_GE(clock.elapsed(), BRModelAdaptor::kCatalogerHoldMs) << c.what << ": released before its time";
      }
      ASSERT_TRUE(WaitFor(
          [&] {
            BItemMetadataParams now;
            return grid->getMetadataParams(rated, now) == 0 && now.rating == 5;
          },
          120000))
          << c.what << ": the file's own rating, read after the hold";
      gate->store(true);
    }
    QVPreviewSvc::setDecoderHookForTesting(nullptr);
  }
}

// A refresh asked before anything is shown (a catalogue change at start-up) lists nothing, rather
// than the whole catalogue under a scope without a container.
TEST_F(BrowseRefresh, ARefreshBeforeAnythingIsShownListsNothing) {
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  EXPECT_EQ(controller.refreshView(), 0);
  EXPECT_EQ(controller.gridGeneration(), 0u);
  EXPECT_EQ(controller.gridController()->count(), 0);
}

// The count texts of the options bar, by view and counts.
TEST(BrowseRefreshTexts, CountTexts) {
  using Counts = BRController::ItemCounts;
  struct Row {
    const char* what;
    Counts counts;
    const char* text;
  } rows[] = {
      {"an empty grid", {ZarvoViewModeWidget::GridMode, 0, 0, 0, 0, 0, 0}, "0 Items"},
      {"one item", {ZarvoViewModeWidget::GridMode, 0, 0, 1, 0, 0, 0}, "1 Item"},
      {"nothing selected of 17", {ZarvoViewModeWidget::GridMode, 0, 0, 17, 0, 0, 0}, "17 Items"},
      {"two selected in the grid", {ZarvoViewModeWidget::GridMode, 2, 2, 17, 0, 0, 0}, "2 Selected - 17 Total"},
      {"the map view counts no selection", {ZarvoViewModeWidget::MapMode, 0, 3, 17, 0, 0, 0}, "17 Items"},
      {"the compare view at the second of three",
       {ZarvoViewModeWidget::CompareMode, 3, 3, 17, 2, 0, 0},
       "2 of 3 Selected - 17 Total"},
      {"the detail view stepping through four, current not in them",
       {ZarvoViewModeWidget::DetailMode, 4, 4, 17, -1, 0, 0},
       "4 of 4 Selected - 17 Total"},
      {"the compare view without a current photo", {ZarvoViewModeWidget::CompareMode, 2, 2, 17, 0, 0, 0},
       "1 of 2 Selected - 17 Total"},
      {"the detail view of one photo", {ZarvoViewModeWidget::DetailMode, 17, 1, 17, 0, 5, 17}, "5 of 17"},
  };
  for (const Row& row : rows)
    EXPECT_EQ(BRController::numberOfItemsText(row.counts), QString::fromUtf8(row.text)) << row.what;
}

// The empty grid's message and the count text through real listings: an empty folder, a
// filter that leaves nothing, a folder of one photo, a selection.
TEST_F(BrowseRefresh, EmptyGridMessagesAndTheCountText) {
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  BRGridController* grid = controller.gridController();
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot + "/empty", true)), 0);
  ASSERT_TRUE(browse.waitListed());
  EXPECT_EQ(grid->count(), 0);
  EXPECT_EQ(grid->message(), QStringLiteral("No Photos Found"));
  EXPECT_EQ(controller.optionsBar()->numberOfItemsText(), QStringLiteral("0 Items"));

  ASSERT_EQ(controller.openPath(QVQtPath(fRoot + "/sub", true)), 0);
  ASSERT_TRUE(browse.waitListed());
  EXPECT_EQ(grid->count(), 2);
  EXPECT_FALSE(grid->messageVisible());
  QVExploreSearchNode* filter = ratingAtLeast(5);
  controller.setFilterNode(filter);
  filter->Release();
  ASSERT_EQ(controller.refreshView(), 0);
  ASSERT_TRUE(browse.waitListed());
  EXPECT_EQ(grid->count(), 0);
  EXPECT_EQ(grid->message(), QStringLiteral("No Results Found")) << "a filter is active";

  ASSERT_TRUE(QDir().mkpath(fRoot + "/one"));
  ASSERT_TRUE(QFile::copy(jpeg(1), fRoot + "/one/only.jpg"));
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot + "/one", true)), 0);
  ASSERT_TRUE(browse.waitListed());
  EXPECT_EQ(grid->count(), 1) << "a new location starts without the filter";
  EXPECT_EQ(controller.optionsBar()->numberOfItemsText(), QStringLiteral("1 Selected - 1 Total")) << "selected first";
  grid->clearSelection();
  EXPECT_EQ(controller.optionsBar()->numberOfItemsText(), QStringLiteral("1 Item"));

  ASSERT_EQ(controller.openKey(fRootKey), 0);
  ASSERT_TRUE(browse.waitListed());
  const int total = grid->count();
  EXPECT_EQ(controller.totalItemCount(), total);
  grid->clearSelection();
  EXPECT_EQ(controller.optionsBar()->numberOfItemsText(), QStringLiteral("%1 Items").arg(total));
  ASSERT_EQ(grid->selectKeys({keyOf(jpeg(2)), keyOf(jpeg(3))}, keyOf(jpeg(3))), 2);
  EXPECT_EQ(controller.optionsBar()->numberOfItemsText(), QStringLiteral("2 Selected - %1 Total").arg(total));
}

// The selection after loading, with what the module buttons are told.
TEST_F(BrowseRefresh, SelectionAfterLoading) {
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  BRGridController* grid = controller.gridController();
  QList<std::pair<bool, int>> told;
  controller.setPluginsEnabledHandler([&](bool enabled, int flag) { told.append({enabled, flag}); });
  ASSERT_EQ(controller.openKey(fRootKey), 0);
  ASSERT_TRUE(browse.waitListed());
  const QVExploreKey p2 = keyOf(jpeg(2)), p3 = keyOf(jpeg(3)), p4 = keyOf(jpeg(4));
  struct Row {
    const char* what;
    bool selectFirst;
    QList<QVExploreKey> keys;
    QVExploreKey most;
    QList<QVExploreKey> before;  // selected before the listing
    QList<QVExploreKey> selected;
    QVExploreKey mostAfter;
    std::pair<bool, int> told;
  } rows[] = {
      {"select first, nothing to select", true, {}, {}, {}, {QVExploreKey()}, QVExploreKey(), {true, -1}},
      {"nothing asked, nothing selected", false, {}, {}, {}, {}, QVExploreKey(), {false, -1}},
      {"one key to select", false, {p2}, {}, {}, {p2}, p2, {true, -1}},
      {"several keys and a most-selected one", false, {p2, p3}, p4, {}, {p2, p3, p4}, p4, {true, -1}},
  };
  for (Row& row : rows) {
    grid->clearSelection();
    if (!row.before.isEmpty()) grid->selectKeys(row.before, row.before.last());
    told.clear();
    ZarvoBrowserOpenParams_t request;
    request.containerKey = fRootKey;
    request.selectFirst = row.selectFirst;
    request.keysToSelect = row.keys;
    request.mostSelectedKey = row.most;
    // A refresh keeps the selection it can: the job's parameters decide what is selected after.
    ASSERT_EQ(controller.refreshView(request), 0) << row.what;
    ASSERT_TRUE(browse.waitListed()) << row.what;
    if (row.selectFirst) {
      row.selected = {grid->keyAt(0)};
      row.mostAfter = grid->keyAt(0);
    }
    QList<QVExploreKey> selected = grid->selectionKeys();
    std::sort(selected.begin(), selected.end());
    std::sort(row.selected.begin(), row.selected.end());
    EXPECT_EQ(selected, row.selected) << row.what;
    EXPECT_EQ(grid->mostSelectedKey(), row.mostAfter) << row.what;
    ASSERT_EQ(told.size(), 1) << row.what;
    EXPECT_EQ(told.first(), row.told) << row.what;
  }
}

// The overlay names a filter before a search; its first close clears the filter, the second
// the search.
TEST_F(BrowseRefresh, TheResultsOverlay) {
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  ASSERT_EQ(controller.openKey(fRootKey), 0);
  ASSERT_TRUE(browse.waitListed());
  controller.updateResultsOverlay();
  EXPECT_FALSE(controller.resultsOverlayVisible());
  QVExploreSearchNode* search = ratingAtLeast(2);
  search->setCatalog(true);
  BRSearchDlg::sharedInstance()->setCriteria(search);
  search->Release();
  QVExploreSearchNode* filter = ratingAtLeast(4);
  controller.setFilterNode(filter);
  filter->Release();
  controller.updateResultsOverlay();
  EXPECT_TRUE(controller.resultsOverlayVisible());
  EXPECT_EQ(controller.resultsOverlayText(), QStringLiteral("Filtered Results"));
  controller.onResultsOverlayClose();
  EXPECT_TRUE(controller.resultsOverlayVisible());
  EXPECT_EQ(controller.resultsOverlayText(), QStringLiteral("Search Results"));
  EXPECT_TRUE(BRSearchDlg::sharedInstance()->hasAdvancedCriteria()) << "the first close keeps the search";
  controller.onResultsOverlayClose();
  EXPECT_FALSE(controller.resultsOverlayVisible());
  EXPECT_FALSE(BRSearchDlg::sharedInstance()->hasAdvancedCriteria());
  ASSERT_TRUE(browse.waitListed());
}

// A photo found after the listing joins the grid only when it passes the filter; each listing
// adds its cells to the photos seen in browse; the job runs under its name.
TEST_F(BrowseRefresh, SingleResultsTheFilterThePhotosSeenAndTheJobName) {
  class Widget : public IQVBackgroundTaskProgressWidget {
   public:
    void setTaskMgr(QVBackgroundTaskMgr*) override {}
    void addJob(const QString& name, int, bool) override {
      std::lock_guard<std::mutex> lock(mutex);
      names << name;
    }
    void removeJob(const QString&) override {}
    void progressUpdate(const QString&, int, int, const QString&) override {}
    QStringList seen() {
      std::lock_guard<std::mutex> lock(mutex);
      return names;
    }
    std::mutex mutex;
    QStringList names;
  };
  BrowseWithTasks browse;
  auto* widget = new Widget();
  browse.host.taskMgr()->setProggressWidget(widget);
  BRController& controller = *browse.controller;
  BRGridController* grid = controller.gridController();
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot + "/sub", true)), 0);
  ASSERT_TRUE(browse.waitListed());
  EXPECT_TRUE(widget->seen().contains(QStringLiteral("Browse.View")));
  EXPECT_EQ(controller.photosSeenInBrowse(), 2);
  ASSERT_EQ(controller.refreshView(), 0);
  ASSERT_TRUE(browse.waitListed());
  EXPECT_EQ(controller.photosSeenInBrowse(), 4) << "grows by the grid's count at each listing";

  controller.refreshViewTimer()->stop();
  const QString unrated = fRoot + "/sub/late.jpg";
  ASSERT_TRUE(QFile::copy(fRoot + "/sub/s1.jpg", unrated));
  QVExploreKey late;
  ASSERT_EQ(QVExploreService::sharedInstance()->catalogFileSync(QVQtPath(unrated), &late), 0);
  QVExploreSearchNode* filter = ratingAtLeast(3);
  controller.setFilterNode(filter);
  filter->Release();
  bool matches = true;
  EXPECT_EQ(controller.keyMatchesFilter(late, matches), 0);
  EXPECT_FALSE(matches);
  EXPECT_EQ(controller.addResultAsync(late, true), 0);
  WaitFor([] { return false; }, 300);
  EXPECT_FALSE(grid->keys().contains(late)) << "a single result that fails the filter is not added";
  controller.setFilterNode(nullptr);
  EXPECT_EQ(controller.addResultAsync(late, true), 0);
  ASSERT_TRUE(WaitFor([&] { return grid->keys().contains(late); }, 3000));
  EXPECT_EQ(grid->count(), 3);
  EXPECT_EQ(controller.totalItemCount(), 3);
  grid->clearSelection();
  EXPECT_EQ(controller.optionsBar()->numberOfItemsText(), QStringLiteral("3 Items"));
  browse.host.taskMgr()->setProggressWidget(nullptr);
  widget->Release();
}

// The search window's rules over the current photos narrow the grid to the photos they match
// (a file rule too, not only the bar's kind); an emptied window gives every photo back, and a
// locked rule goes on narrowing the next folder.
TEST_F(BrowseRefresh, TheSearchWindowsRulesOverTheCurrentPhotosNarrowTheGrid) {
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  BRGridController* grid = controller.gridController();
  BRSearchDlg* dialog = BRSearchDlg::sharedInstance();
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot, true)), 0);
  ASSERT_TRUE(browse.waitListed());
  const int total = grid->count();
  ASSERT_GT(total, 3);
  ASSERT_TRUE(dialog->setSource(BRSearchDlg::kCurrentPhotos));
  const QList<QVExploreKey> wanted{keyOf(jpeg(10)), keyOf(jpeg(11)), keyOf(jpeg(12))};
  struct Case {
    int32_t field;
    int32_t op;
    QString text;
    QList<QVExploreKey> keys;
  };
  for (const Case& c : {Case{QVExploreSearch::kFieldName, kSearchOpContains, QStringLiteral("p1"), wanted},
                        Case{QVExploreSearch::kFieldName, kSearchOpContains, QStringLiteral("nothing"), {}},
                        Case{QVExploreSearch::kFieldEverything, kSearchOpContains, QStringLiteral("p1"), wanted}}) {
    dialog->reset(false);
    dialog->addCriteriaEditor(c.field, c.op)->setValue(c.text);
    dialog->emitCriteriaUpdate();
    ASSERT_TRUE(browse.waitListed()) << c.text.toStdString();
    QList<QVExploreKey> keys = grid->keys();
    std::sort(keys.begin(), keys.end());
    QList<QVExploreKey> expected = c.keys;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(keys, expected) << c.field << " " << c.text.toStdString();
  }
  dialog->reset(true);
  ASSERT_TRUE(browse.waitListed());
  EXPECT_EQ(grid->count(), total) << "no rule: every photo";

  // Locked, the rule holds in the next folder (sub holds s1.jpg ...).
  dialog->addCriteriaEditor(QVExploreSearch::kFieldName, kSearchOpContains)->setValue(QStringLiteral("s1"));
  dialog->setLockVisible(true);
  dialog->setLockedForTesting(true);
  dialog->emitCriteriaUpdate();
  ASSERT_TRUE(browse.waitListed());
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot + "/sub", true)), 0);
  ASSERT_TRUE(browse.waitListed());
  EXPECT_EQ(grid->keys(), QList<QVExploreKey>{keyOf(fRoot + "/sub/s1.jpg")});
  dialog->setLockedForTesting(false);
  dialog->reset(false);
}

// A filter's text and a search's value holding %, _, ' and " match themselves only.
TEST_F(BrowseRefresh, FilterAndSearchTextsAreTakenLiterally) {
  const QString odd = QStringLiteral("a50%_'x\".jpg");
  ASSERT_TRUE(QDir().mkpath(fRoot + "/odd"));
  for (const QString& name : {odd, QStringLiteral("a50ab'x\".jpg"), QStringLiteral("a50%_x.jpg")})
    ASSERT_TRUE(QFile::copy(jpeg(1), fRoot + "/odd/" + name));
  BrowseWithTasks browse;
  BRController& controller = *browse.controller;
  BRGridController* grid = controller.gridController();
  ASSERT_EQ(controller.openPath(QVQtPath(fRoot + "/odd", true)), 0);
  ASSERT_TRUE(browse.waitListed());
  ASSERT_EQ(grid->count(), 3);
  const QVExploreKey wanted = keyOf(fRoot + "/odd/" + odd);
  auto* filter = new QVExploreSearchNode();
  filter->leftParams().setEverything(QStringLiteral("50%_'x\""), kSearchOpContains);
  controller.setFilterNode(filter);
  ASSERT_EQ(controller.refreshView(), 0);
  ASSERT_TRUE(browse.waitListed());
  EXPECT_EQ(grid->keys(), QList<QVExploreKey>{wanted}) << "the filter bar's text";
  // The same text as a catalogue search (compiled to SQL with bound values).
  filter->setCatalog(true);
  controller.setFilterNode(nullptr);
  controller.setCurrentViewStrategyType(kBRViewStrategySearch, false);
  IBRViewStrategy* search = controller.getCurrentViewStrategy();
  ASSERT_EQ(search->open(controller.location()), 0);
  search->searchAdvanced(filter, kBRSearchModeSearch);
  EXPECT_EQ(grid->keys(), QList<QVExploreKey>{wanted}) << "the search's value";
  filter->Release();
}

}  // namespace
