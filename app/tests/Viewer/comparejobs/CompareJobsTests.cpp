// The compare load thread: a newer job of a photo replaces the waiting one unless that one is
// better or of newer settings, a job pushed while its photo's build runs runs afterwards, a
// failing build never calls its completion, shutdown waits for the running job and its
// completion; and the real build of a document's picture.
#include <gtest/gtest.h>

#include <QElapsedTimer>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <vector>

#include "BRCompareViewLoadCmd.h"
#include "BRCompareViewLoadCmdJob.h"
#include "QVCoreViewDataProvider.h"
#include "QVDoc.h"
#include "QVImage.h"

namespace {

// Records runs in order; a job may wait at a gate and may fail.
struct Journal {
  std::mutex mutex;
  std::condition_variable cv;
  std::vector<int> runs;
  std::vector<int> completions;
  bool open = true;
  bool started = false;
};

class TestJob : public BRCompareViewLoadCmdJob {
 public:
  TestJob(Journal& journal, int id, int photo, bool fail = false) : fJournal(journal), fId(id), fFail(fail) {
    key = QVExploreKey(1, photo);
    completion = [&journal, id](BRCompareViewLoadCmdJob*) {
      std::lock_guard<std::mutex> hold(journal.mutex);
      journal.completions.push_back(id);
      journal.cv.notify_all();
    };
  }

 protected:
  int build(QVCoreViewDataProvider*& out) override {
    out = nullptr;
    std::unique_lock<std::mutex> hold(fJournal.mutex);
    fJournal.runs.push_back(fId);
    fJournal.started = true;
    fJournal.cv.notify_all();
    fJournal.cv.wait(hold, [this] { return fJournal.open; });
    return fFail ? 1026 : 0;
  }

 private:
  Journal& fJournal;
  int fId;
  bool fFail;
};

bool WaitFor(Journal& journal, size_t completions) {
  std::unique_lock<std::mutex> hold(journal.mutex);
  return journal.cv.wait_for(hold, std::chrono::seconds(20), [&] { return journal.completions.size() >= completions; });
}

TEST(CompareJobs, ANewerJobOfAPhotoReplacesTheWaitingOne) {
  Journal journal;
  BRCompareViewLoadCmd thread;
  QVRef<TestJob> first(new TestJob(journal, 1, 7)), second(new TestJob(journal, 2, 7)), other(new TestJob(journal, 3, 8));
  thread.pushJob(first.get());
  thread.pushJob(other.get());
  thread.pushJob(second.get());
  EXPECT_EQ(thread.queuedCount(), 2);
  EXPECT_EQ(thread.findJob(QVExploreKey(1, 7)), second.get());
  thread.initialize();
  ASSERT_TRUE(WaitFor(journal, 2));
  thread.shutdown();
  EXPECT_EQ(journal.runs, (std::vector<int>{3, 2}));
  EXPECT_EQ(first->RefCount(), 1) << "the queue let go of the replaced job";
}

// Renders of one photo finish in any order (an embedded preview queued first may come after the
// half-size render): the waiting job is the best of the photo's newest settings.
TEST(CompareJobs, TheWaitingJobOfAPhotoIsTheBestOfItsNewestSettings) {
  struct Case {
    const char* what;
    int waitingQuality, waitingGeneration, pushedQuality, pushedGeneration;
    int runs;  // the job that runs: 1 the waiting one, 2 the pushed one
  };
  const Case cases[] = {
      {"a better picture of the same settings waits on", 4, 0, 2, 0, 1},
      {"an equal picture of the same settings replaces it", 2, 0, 2, 0, 2},
      {"a better picture replaces it", 2, 0, 4, 0, 2},
      {"a picture of newer settings replaces a better one", 4, 0, 2, 1, 2},
      {"a picture of older settings is dropped", 2, 1, 4, 0, 1},
  };
  for (const Case& c : cases) {
    Journal journal;
    BRCompareViewLoadCmd thread;
    QVRef<TestJob> waiting(new TestJob(journal, 1, 7)), pushed(new TestJob(journal, 2, 7));
    waiting->quality = c.waitingQuality;
    waiting->generation = c.waitingGeneration;
    pushed->quality = c.pushedQuality;
    pushed->generation = c.pushedGeneration;
    thread.pushJob(waiting.get());
    thread.pushJob(pushed.get());
    EXPECT_EQ(thread.queuedCount(), 1) << c.what;
    thread.initialize();
    ASSERT_TRUE(WaitFor(journal, 1)) << c.what;
    thread.shutdown();
    EXPECT_EQ(journal.runs, std::vector<int>{c.runs}) << c.what;
    EXPECT_EQ((c.runs == 1 ? pushed : waiting)->RefCount(), 1) << c.what << ": the queue holds no dropped job";
  }
}

TEST(CompareJobs, APushDuringItsPhotosRunRunsAfterwards) {
  Journal journal;
  journal.open = false;
  BRCompareViewLoadCmd thread;
  thread.initialize();
  QVRef<TestJob> running(new TestJob(journal, 1, 7)), next(new TestJob(journal, 2, 7));
  thread.pushJob(running.get());
  {
    std::unique_lock<std::mutex> hold(journal.mutex);
    ASSERT_TRUE(journal.cv.wait_for(hold, std::chrono::seconds(20), [&] { return journal.started; }));
  }
  thread.pushJob(next.get());
  {
    std::lock_guard<std::mutex> hold(journal.mutex);
    journal.open = true;
    journal.cv.notify_all();
  }
  ASSERT_TRUE(WaitFor(journal, 2));
  EXPECT_EQ(journal.runs, (std::vector<int>{1, 2}));
}

TEST(CompareJobs, AFailingBuildNeverCompletesAndShutdownWaitsForTheRunningJob) {
  Journal journal;
  journal.open = false;
  BRCompareViewLoadCmd thread;
  thread.initialize();
  QVRef<TestJob> failing(new TestJob(journal, 1, 7, true)), running(new TestJob(journal, 2, 8)),
      waiting(new TestJob(journal, 3, 9));
  thread.pushJob(failing.get());
  thread.pushJob(running.get());
  thread.pushJob(waiting.get());
  {
    std::lock_guard<std::mutex> hold(journal.mutex);
    journal.open = true;
    journal.cv.notify_all();
  }
  ASSERT_TRUE(WaitFor(journal, 1));
  thread.shutdown();
  std::lock_guard<std::mutex> hold(journal.mutex);
  EXPECT_EQ(journal.completions.front(), 2) << "the failed build called no completion";
  EXPECT_EQ(std::count(journal.completions.begin(), journal.completions.end(), 1), 0);
  // Whatever ran had its completion before shutdown returned; nothing after.
  EXPECT_EQ(journal.completions.size(), journal.runs.size() - 1);
}

TEST(CompareJobs, ShutdownOfAnIdleThreadIsPrompt) {
  BRCompareViewLoadCmd thread;
  thread.initialize();
  QElapsedTimer clock;
  clock.start();
  thread.shutdown();
  EXPECT_LT(clock.elapsed(), 2000);
  thread.shutdown();  // again: nothing
}

TEST(CompareJobs, TheBuildMapsTheDocumentsPictureOntoThePhotosSize) {
  QVDocRef doc = QVDocCreate();
  ASSERT_NE(doc, nullptr);
  QVImageRef image = nullptr;
  ASSERT_EQ(QVImageCreateWithParams2(_QVRect{0, 0, 300, 200}, 8, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image), 0);
  QVDocSetCompositeImage(doc, image);
  QVRef<BRCompareViewLoadCmdJob> job(new BRCompareViewLoadCmdJob());
  job->setDoc(doc);
  job->canvasSize = _QVSize{6000, 4000};
  ASSERT_EQ(job->run(), 0);
  ASSERT_NE(job->docCtrlr(), nullptr);
  const _QVRectF rect = job->docCtrlr()->filteredImageRectAt100();
  EXPECT_EQ(rect.width, 6000.0f);
  EXPECT_EQ(rect.height, 4000.0f);
  QVRef<BRCompareViewLoadCmdJob> empty(new BRCompareViewLoadCmdJob());
  EXPECT_EQ(empty->run(), 1026);
  EXPECT_EQ(empty->docCtrlr(), nullptr);
  QVImageRelease(image);
  QVDocRelease(doc);
}

}  // namespace
