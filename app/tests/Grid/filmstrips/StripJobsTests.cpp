// The picture jobs a filmstrip's cells queue in the browse model adaptor: a strip that goes, or
// leaves its leader, takes its pending jobs with it (none runs on its freed render context), and a
// strip that outlives its grid's model adaptor reaches nothing of it on its way out.
#include <gtest/gtest.h>

#include <QSize>

#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <vector>

#include "BRFilmstripLeader.h"
#include "BRModelAdapterPreviewThread.h"
#include "BRModelAdaptor.h"
#include "BrowseFixtures.h"
#include "ZarvoBrowserRenderContext.h"
#include "ZarvoFilmstripController.h"
#include "ZarvoFilmstripModel.h"
#include "ZarvoGraphicsView.h"

namespace {

using Job = BRModelAdapterPreviewThread::Job;

// Runs the adaptor's jobs in place of its own thread: each job reads its render context (as the
// adaptor's does), and while held the handler blocks, so the jobs queued meanwhile stay pending.
class HeldJobs {
 public:
  BRModelAdapterPreviewThread::Handler handler() {
    return [this](const Job& job) {
      std::unique_lock<std::mutex> lock(fLock);
      fRunning = true;
      fChanged.notify_all();
      fChanged.wait(lock, [&] { return !fHeld; });
      fRun.push_back({job.key.identifier(), job.context ? job.context->cellSize : QSize()});
      fRunning = false;
      fChanged.notify_all();
    };
  }
  void hold(bool held) {
    std::lock_guard<std::mutex> lock(fLock);
    fHeld = held;
    fChanged.notify_all();
  }
  bool waitRunning() {
    std::unique_lock<std::mutex> lock(fLock);
    return fChanged.wait_for(lock, std::chrono::seconds(30), [&] { return fRunning; });
  }
  bool waitFor(size_t n) {
    std::unique_lock<std::mutex> lock(fLock);
    return fChanged.wait_for(lock, std::chrono::seconds(30), [&] { return fRun.size() >= n && !fRunning; });
  }
  // The keys run, with the cell size their context held then.
  std::vector<std::pair<qint64, QSize>> run() {
    std::lock_guard<std::mutex> lock(fLock);
    return fRun;
  }

 private:
  std::mutex fLock;
  std::condition_variable fChanged;
  std::vector<std::pair<qint64, QSize>> fRun;
  bool fHeld = false;
  bool fRunning = false;
};

class StripJobs : public browsetest::ServicesTest {
 protected:
  void SetUp() override {
    browsetest::ServicesTest::SetUp();
    fAdaptor = std::make_unique<BRModelAdaptor>();
    fThread = new BRModelAdapterPreviewThread(fJobs.handler());
    fAdaptor->setPreviewThreadForTesting(fThread);
    fLeader = new BRFilmstripLeader(nullptr, fAdaptor.get(), nullptr);
    fGrid.cellSize = QSize(111, 111);
  }
  void TearDown() override {
    fJobs.hold(false);
    if (fLeader) fLeader->Release();
    if (fAdaptor) fAdaptor->shutdown();
    fAdaptor.reset();
    browsetest::ServicesTest::TearDown();
  }
  // A strip following the leader, its view and model owned by the test.
  ZarvoFilmstripController* makeStrip() {
    auto* strip = new ZarvoFilmstripController(fView.get(), fModel.get(), nullptr, false);
    strip->initController();
    strip->renderContext()->cellSize = QSize(222, 222);
    strip->setLeader(fLeader);
    return strip;
  }
  // A job of the grid runs (held) while the strip's and the grid's next ones wait behind it.
  void queueBehindARunningJob(ZarvoFilmstripController* strip) {
    fJobs.hold(true);
    fThread->queueJob(QVExploreKey(1, 1), QSize(1, 1), {}, &fGrid, false, QString(), false);
    ASSERT_TRUE(fJobs.waitRunning());
    for (qint64 key = 10; key < 13; ++key)
      fThread->queueJob(QVExploreKey(1, key), QSize(1, 1), {}, strip->renderContext(), false, QString(), false);
    fThread->queueJob(QVExploreKey(1, 2), QSize(1, 1), {}, &fGrid, false, QString(), false);
    ASSERT_EQ(fThread->pendingCountForTesting(), 4);
  }

  std::unique_ptr<BRModelAdaptor> fAdaptor;
  BRModelAdapterPreviewThread* fThread = nullptr;  // the adaptor's
  HeldJobs fJobs;
  BRFilmstripLeader* fLeader = nullptr;
  ZarvoBrowserRenderContext fGrid;
  std::unique_ptr<ZarvoGraphicsView> fView = std::make_unique<ZarvoGraphicsView>();
  std::unique_ptr<ZarvoFilmstripModel> fModel = std::make_unique<ZarvoFilmstripModel>();
};

// The strip's three jobs are dropped however it parts from the leader; the grid's two run, and
// only with the grid's context.
TEST_F(StripJobs, AStripThatGoesOrLeavesItsLeaderTakesItsQueuedJobs) {
  struct Row {
    const char* what;
    int act;  // 0 the strip is destroyed, 1 it follows another leader, 2 it follows none
  } rows[] = {
      {"the strip destroyed", 0},
      {"the strip given another leader", 1},
      {"the strip left without a leader", 2},
  };
  size_t ran = 0;
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    ZarvoFilmstripController* strip = makeStrip();
    queueBehindARunningJob(strip);
    BRFilmstripLeader* other = nullptr;
    if (row.act == 0) {
      strip->Release();
      strip = nullptr;
    } else if (row.act == 1) {
      other = new BRFilmstripLeader(nullptr, nullptr, nullptr);
      strip->setLeader(other);
    } else {
      strip->setLeader(nullptr);
    }
    EXPECT_EQ(fThread->pendingCountForTesting(), 1) << "only the grid's job is left";
    fJobs.hold(false);
    ran += 2;
    ASSERT_TRUE(fJobs.waitFor(ran));
    const std::vector<std::pair<qint64, QSize>> jobs = fJobs.run();
    ASSERT_EQ(jobs.size(), ran);
    for (size_t i = ran - 2; i < ran; ++i) EXPECT_EQ(jobs[i].second, QSize(111, 111)) << "key " << jobs[i].first;
    if (strip) strip->Release();
    if (other) other->Release();
  }
}

// The grid goes first and detaches the leader, then its model adaptor goes (its thread with it);
// the strip still holds the leader: it draws nothing, and on its way out reaches no freed object.
TEST_F(StripJobs, AStripOutlivingItsGridsModelReachesNothingOfIt) {
  ZarvoFilmstripController* strip = makeStrip();
  queueBehindARunningJob(strip);
  fLeader->detach();
  fJobs.hold(false);
  fAdaptor->shutdown();
  fAdaptor.reset();
  bool available = true;
  int serial = -1;
  EXPECT_TRUE(
      fLeader->image(QVExploreKey(1, 10), QSize(64, 64), strip->renderContext(), false, available, serial).isNull());
  strip->Release();
  // The strip's jobs queued before the grid went may run before the thread stops (the strip was
  // still there); whatever ran read a context that was alive: the grid's or the strip's.
  for (const auto& job : fJobs.run())
    EXPECT_TRUE(job.second == QSize(111, 111) || job.second == QSize(222, 222)) << "key " << job.first;
}

}  // namespace
