// The single-photo view's loader over the real catalogue and preview service: requests held the
// fit delay and merged, the deliberate open due at once, the shown photo dropping waiting
// neighbours, one 100 % job at a time and its priorities, other clients' results, failures, the
// tables forgotten on deactivation, and a loop that sleeps while nothing is due and is woken only
// by a request due before it wakes by itself.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QTest>

#include <atomic>
#include <memory>
#include <condition_variable>
#include <mutex>
#include <string>
#include <vector>

#include "BRDetailViewLoader.h"
#include "BrowseFixtures.h"
#include "EventWaits.h"
#include "IDetailViewLoaderListener.h"
#include "QVPreviewSvc.h"
#include "QVPreviewSvcRunnable.h"

namespace {

// What the loader hands on, by kind, with the job's flags and priority.
class Recording : public IDetailViewLoaderListener {
 public:
  struct Heard {
    std::string kind;
    QVExploreKey key;
    int32_t flags = 0;
    int32_t priority = 0;
  };
  void error(const QVExploreKey& key) override { add({"error", key}); }
  void notSupported(const QVExploreKey& key) override { add({"notSupported", key}); }
  void previewReady(const QVExploreKey& key, QVPreviewSvcRunnable* job) override { add(heard("ready", key, job)); }
  void lowResPreviewReady(const QVExploreKey& key, QVPreviewSvcRunnable* job) override {
    add(heard("lowRes", key, job));
  }
  // A deep copy (no list shared with the service's threads).
  std::vector<Heard> all() const {
    std::lock_guard<std::mutex> hold(fLock);
    return fHeard;
  }
  int count(const std::string& kind) const {
    int n = 0;
    for (const Heard& h : all()) n += h.kind == kind ? 1 : 0;
    return n;
  }

 private:
  static Heard heard(const char* kind, const QVExploreKey& key, QVPreviewSvcRunnable* job) {
    Heard h{kind, key};
    if (job && job->params()) {
      h.flags = job->params()->fFlags;
      h.priority = job->params()->fPriority;
    }
    return h;
  }
  void add(const Heard& h) {
    std::lock_guard<std::mutex> hold(fLock);
    fHeard.push_back(h);
  }
  mutable std::mutex fLock;
  std::vector<Heard> fHeard;
};

class DetailLoader : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    browsetest::ServicesTest::SetUp();
    loader = std::make_unique<BRDetailViewLoader>([this] { return fast.load(); });
    loader->setListener(&listener);
  }
  void TearDown() override {
    // No decoder hook of a test outlives it (the hooks share their state with the workers).
    QVPreviewSvc::setDecoderHookForTesting(nullptr);
    loader->deactivate();
    loader.reset();
    browsetest::ServicesTest::TearDown();
  }
  // Every decode the service starts, by file name.
  void countDecodes() {
    QVPreviewSvc::setDecoderHookForTesting([this](const QVPreviewSvcParams& p) {
      std::lock_guard<std::mutex> hold(decodeLock);
      decodes << p.fPath.filename();
      return 0;
    });
  }
  QStringList decoded() {
    std::lock_guard<std::mutex> hold(decodeLock);
    return decodes;
  }
  std::atomic<bool> fast{false};
  Recording listener;
  std::unique_ptr<BRDetailViewLoader> loader;
  std::mutex decodeLock;
  QStringList decodes;
  const QSize kFit{800, 600};
};

TEST_F(DetailLoader, TheDeliberateOpenIsDueAtOnceAndQuickStepsWait) {
  countDecodes();
  loader->activate();
  bool corrupt = true;
  QElapsedTimer clock;
  clock.start();
  // Right after activation the shown photo's request becomes a job at once.
  ASSERT_EQ(loader->loadFit(keyOf(jpeg(1)), kFit, true, true, corrupt), 0);
  EXPECT_FALSE(corrupt);
  ASSERT_TRUE(apptest::WaitFor([&] { return listener.count("ready") == 1; }, 20000));
  EXPECT_LT(clock.elapsed(), 5000);
  EXPECT_EQ(listener.all().front().priority, 120);
  EXPECT_EQ(listener.all().front().flags, 0x4);
  // Quick steps: the first step after a pause is due at once, the photos passed over within the
  // delay after it get no job, the last one gets its job once the delay passed.
  // The loader's thread takes the first step's request before the next step (a person's steps
  // are that far apart): a request still waiting is dropped by the next step of the shown photo.
  loader->setFitDelayForTesting(2000);
  QTest::qWait(2100);  // the pause before the steps
  ASSERT_EQ(loader->loadFit(keyOf(jpeg(2)), kFit, true, true, corrupt), 0);
  ASSERT_TRUE(apptest::WaitFor([&] { return loader->pendingCount() == 0; }, 1500)) << "due at once, not after the delay";
  for (int i = 3; i <= 5; ++i) ASSERT_EQ(loader->loadFit(keyOf(jpeg(i)), kFit, true, true, corrupt), 0);
  ASSERT_TRUE(apptest::WaitFor([&] { return listener.count("ready") == 3; }, 20000));
  QList<QVExploreKey> ready;
  for (const Recording::Heard& h : listener.all()) ready << h.key;
  EXPECT_TRUE(ready.contains(keyOf(jpeg(2))));
  EXPECT_TRUE(ready.contains(keyOf(jpeg(5))));
  EXPECT_EQ(loader->pendingCount(), 0);
  const QStringList seen = decoded();
  for (int i = 3; i <= 4; ++i)
    EXPECT_FALSE(seen.contains(QFileInfo(jpeg(i)).fileName())) << "a photo only passed over is never decoded";
}

TEST_F(DetailLoader, TwoRequestsOfOnePhotoMakeOneJobAndTheShownPhotoDropsWaitingNeighbours) {
  countDecodes();
  loader->activate();
  bool corrupt = false;
  const QVExploreKey shown = keyOf(jpeg(6));
  // The first shown request after activation is due at once: make it, then ask neighbours.
  ASSERT_EQ(loader->loadFit(shown, kFit, true, true, corrupt), 0);
  ASSERT_TRUE(apptest::WaitFor([&] { return listener.count("ready") == 1; }, 20000));
  loader->setFitDelayForTesting(2000);
  ASSERT_EQ(loader->loadFit(keyOf(jpeg(7)), kFit, true, false, corrupt), 0);
  ASSERT_EQ(loader->loadFit(keyOf(jpeg(7)), kFit, true, false, corrupt), 0);
  ASSERT_EQ(loader->loadFit(keyOf(jpeg(8)), kFit, true, false, corrupt), 0);
  EXPECT_EQ(loader->pendingCount(), 2) << "the same photo waits once";
  ASSERT_EQ(loader->loadFit(keyOf(jpeg(9)), kFit, true, true, corrupt), 0);
  EXPECT_LE(loader->pendingCount(), 1) << "the newly shown photo drops the waiting neighbours";
  ASSERT_TRUE(apptest::WaitFor([&] { return listener.count("ready") == 2; }, 20000));
  EXPECT_EQ(listener.all().back().key, keyOf(jpeg(9)));
  EXPECT_EQ(decoded().count(QFileInfo(jpeg(7)).fileName()), 0);
  EXPECT_EQ(decoded().count(QFileInfo(jpeg(8)).fileName()), 0);
}

TEST_F(DetailLoader, OneActualPixelsJobAtATimeWithRisingPriorities) {
  // The decoder waits until released, so the first job is still running when asked again.
  auto open = std::make_shared<std::atomic<bool>>(false);
  QVPreviewSvc::setDecoderHookForTesting([open](const QVPreviewSvcParams&) {
    for (int i = 0; i < 6000 && !open->load(); ++i) QThread::msleep(5);
    return 0;
  });
  loader->activate();
  bool corrupt = false;
  const QVExploreKey a = keyOf(jpeg(1)), b = keyOf(jpeg(2));
  ASSERT_EQ(loader->loadActualPixels(a, corrupt), 0);
  const int64_t first = loader->currentCompositeJob();
  ASSERT_NE(first, 0);
  ASSERT_EQ(loader->loadActualPixels(a, corrupt), 0);
  EXPECT_EQ(loader->currentCompositeJob(), first) << "the same photo: the job already running";
  ASSERT_EQ(loader->loadActualPixels(b, corrupt), 0);
  EXPECT_NE(loader->currentCompositeJob(), first) << "another photo: the first job cancelled";
  open->store(true);
  ASSERT_TRUE(apptest::WaitFor([&] { return listener.count("ready") >= 1; }, 20000));
  const Recording::Heard last = listener.all().back();
  EXPECT_EQ(last.key, b);
  EXPECT_EQ(last.flags, 0x80);
  EXPECT_EQ(last.priority, 122);
  ASSERT_TRUE(apptest::WaitFor([&] { return loader->currentCompositeJob() == 0; }, 20000));
  // Deactivation forgets everything; the 100 % priority starts again at 121.
  loader->deactivate();
  EXPECT_EQ(loader->pendingCount(), 0);
  EXPECT_EQ(loader->fitJobCount(), 0);
  loader->activate();
  ASSERT_EQ(loader->loadActualPixels(a, corrupt), 0);
  ASSERT_TRUE(apptest::WaitFor([&] { return listener.count("ready") >= 2; }, 20000));
  EXPECT_EQ(listener.all().back().priority, 121);
}

TEST_F(DetailLoader, AFailedJobReachesErrorAndItsFitJobStaysUntilDeactivation) {
  QVPreviewSvc::setDecoderHookForTesting([](const QVPreviewSvcParams&) { return 1026; });
  loader->activate();
  bool corrupt = false;
  const QVExploreKey key = keyOf(jpeg(3));
  ASSERT_EQ(loader->loadFit(key, kFit, true, true, corrupt), 0);
  ASSERT_TRUE(apptest::WaitFor([&] { return listener.count("error") == 1; }, 20000));
  EXPECT_EQ(listener.all().front().key, key);
  EXPECT_NE(loader->fitJobOf(key), 0) << "no retry storm on a broken file";
  loader->deactivate();
  EXPECT_EQ(loader->fitJobOf(key), 0);
}

TEST_F(DetailLoader, TheShownPhotoGoesBeforeQueuedJobsOfTheSamePriority) {
  // Both workers held on two jobs; forty grid-like jobs of priority 120 queued behind them; then
  // the shown photo's fit (also 120) is the next one decoded.
  // Shared with the hook, which the workers may still run after the test's body (their queued jobs).
  struct Gate {
    std::mutex lock;
    std::condition_variable changed;
    bool open = false;
    int arrived = 0;
    QStringList order;
  };
  auto gate = std::make_shared<Gate>();
  QVPreviewSvc::setDecoderHookForTesting([gate](const QVPreviewSvcParams& p) {
    std::unique_lock<std::mutex> hold(gate->lock);
    gate->order << p.fPath.filename();
    ++gate->arrived;
    gate->changed.notify_all();
    gate->changed.wait_for(hold, std::chrono::seconds(30), [&] { return gate->open; });
    return 0;
  });
  QVPreviewSvc* service = QVPreviewSvc::sharedInstance();
  QList<QVRef<QVPreviewSvcParams>> grid;
  for (int round = 0; round < 4; ++round)
    for (int i = 1; i <= 10; ++i) {
      QVRef<QVPreviewSvcParams> params(new QVPreviewSvcParams(QVQtPath(jpeg(i))));
      params->fKey = keyOf(jpeg(i));
      params->fSize = QSize(100 + round, 100 + round);
      params->fPriority = 120;
      params->fClientID = 77;
      params->fFlags = QVPreviewSvcParams::kFlagSkipMemoryCache;
      ASSERT_EQ(service->queueJob(params.get()), 0);
      grid << params;
    }
  {
    std::unique_lock<std::mutex> hold(gate->lock);
    ASSERT_TRUE(gate->changed.wait_for(hold, std::chrono::seconds(30), [&] { return gate->arrived >= 2; }));
  }
  loader->activate();
  bool corrupt = false;
  const QVExploreKey shown = keyOf(jpeg(12));
  ASSERT_EQ(loader->loadFit(shown, kFit, true, true, corrupt), 0);
  ASSERT_TRUE(apptest::WaitFor([&] { return loader->fitJobOf(shown) != 0; }, 10000));
  {
    std::lock_guard<std::mutex> hold(gate->lock);
    gate->open = true;
    gate->changed.notify_all();
  }
  ASSERT_TRUE(apptest::WaitFor([&] { return listener.count("ready") == 1; }, 30000));
  std::lock_guard<std::mutex> hold(gate->lock);
  ASSERT_GE(gate->order.size(), 3);
  EXPECT_TRUE(gate->order.mid(2, 2).contains(QFileInfo(jpeg(12)).fileName())) << gate->order.join(' ').toStdString();
}

// A photo asked for again after its answer gets a new job each time: an answer that comes before
// the service has handed back the job's number (the memory cache answers that quickly) leaves no
// job entered for the photo, which would stand for a job that no longer runs.
TEST_F(DetailLoader, EachAnswerLeavesNoJobEnteredForItsPhoto) {
  loader->setFitDelayForTesting(0);
  loader->activate();
  const QVExploreKey key = keyOf(jpeg(3));
  for (int round = 1; round <= 30; ++round) {
    bool corrupt = false;
    ASSERT_EQ(loader->loadFit(key, kFit, true, true, corrupt), 0) << round;
    ASSERT_TRUE(apptest::WaitFor([&] { return listener.count("ready") == round; }, 20000))
        << "round " << round << ": " << listener.count("ready") << " answers";
    ASSERT_TRUE(apptest::WaitFor([&] { return loader->fitJobCount() == 0; }, 5000))
        << "round " << round << ": job " << loader->fitJobOf(key) << " still entered";
  }
}

TEST_F(DetailLoader, OnlyARequestDueBeforeTheLoopWakesWakesIt) {
  // Each step asks for the shown photo and its neighbours: a wake-up of the loop for a request it
  // would not yet take only hands it the main thread's processor.
  loader->activate();
  bool corrupt = false;
  ASSERT_EQ(loader->loadFit(keyOf(jpeg(1)), kFit, true, true, corrupt), 0);
  ASSERT_TRUE(apptest::WaitFor([&] { return listener.count("ready") == 1; }, 20000));
  ASSERT_TRUE(apptest::WaitFor([&] { return loader->pendingCount() == 0; }, 5000));
  loader->setFitDelayForTesting(1500);
  const struct {
    const char* what;
    int photo;
    bool current;
    bool wakes;
  } rows[] = {
      {"the first neighbour, to a loop asleep until a request comes", 2, false, true},
      {"a second neighbour, due after the first", 3, false, false},
      {"a third", 4, false, false},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    QTest::qWait(50);  // the loop back asleep
    const int before = loader->wakeCount();
    ASSERT_EQ(loader->loadFit(keyOf(jpeg(row.photo)), kFit, true, row.current, corrupt), 0);
    QTest::qWait(50);
    EXPECT_EQ(loader->wakeCount() > before, row.wakes);
  }
  // Each comes due in its turn all the same.
  ASSERT_TRUE(apptest::WaitFor([&] { return listener.count("ready") == 4; }, 20000));
  EXPECT_EQ(loader->pendingCount(), 0);
}

TEST_F(DetailLoader, TheLoopSleepsWhileNothingIsDue) {
  loader->activate();
  bool corrupt = false;
  ASSERT_EQ(loader->loadFit(keyOf(jpeg(4)), kFit, true, true, corrupt), 0);
  ASSERT_TRUE(apptest::WaitFor([&] { return listener.count("ready") == 1; }, 20000));
  ASSERT_TRUE(apptest::WaitFor([&] { return loader->pendingCount() == 0; }, 5000));
  const int before = loader->wakeCount();
  QTest::qWait(1500);  // the idle span measured, not a wait for an event
  EXPECT_LE(loader->wakeCount() - before, 1) << "an idle loader does not wake";
  // A deactivation ends the loop within its bound.
  QElapsedTimer clock;
  clock.start();
  loader->deactivate();
  EXPECT_LT(clock.elapsed(), 1000);
  EXPECT_FALSE(loader->loopRunning());
}

}  // namespace
