// The model adaptor's preview thread: one pending job per photo and render context (the same
// size from another context keeps the first), batches taken whole, clear between passes, a render
// context that goes away losing its jobs and waiting for the one running, nothing
// after shutdown, no wake-ups while idle; clear and shutdown racing the main thread's queueing.
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <mutex>
#include <thread>
#include <vector>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "BRModelAdapterPreviewThread.h"
#include "ZarvoBrowserRenderContext.h"

namespace {

using Job = BRModelAdapterPreviewThread::Job;

// Records the jobs run; while held, the handler blocks (so jobs queued meanwhile stay pending).
class Recorder {
 public:
  BRModelAdapterPreviewThread::Handler handler() {
    return [this](const Job& job) {
      std::unique_lock<std::mutex> hold(fLock);
      fRunning = true;
      fChanged.notify_all();
      fChanged.wait(hold, [&] { return !fHeld; });
      fJobs.push_back(job);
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
    std::unique_lock<std::mutex> hold(fLock);
    return fChanged.wait_for(hold, std::chrono::seconds(10), [&] { return fRunning; });
  }
  bool waitFor(size_t n, int ms = 10000) {
    std::unique_lock<std::mutex> hold(fLock);
    return fChanged.wait_for(hold, std::chrono::milliseconds(ms), [&] { return fJobs.size() >= n; });
  }
  std::vector<Job> jobs() {
    std::lock_guard<std::mutex> lock(fLock);
    return fJobs;
  }

 private:
  std::mutex fLock;
  std::condition_variable fChanged;
  std::vector<Job> fJobs;
  bool fHeld = false;
  bool fRunning = false;
};

struct Request {
  qint64 key;
  int size;
  int context;  // index into the contexts
};

struct SetCase {
  const char* name;
  std::vector<Request> requests;
  // (key, context) of the jobs left pending, in request order
  std::vector<std::pair<qint64, int>> pending;
};

TEST(PreviewThread, OneJobPerPhotoAndContext) {
  const SetCase cases[] = {
      {"same key and context", {{1, 100, 0}, {1, 200, 0}}, {{1, 0}}},
      {"same key and size from another context keeps the first", {{1, 100, 0}, {1, 100, 1}}, {{1, 0}}},
      {"same key, other size, other context", {{1, 100, 0}, {1, 200, 1}}, {{1, 0}, {1, 1}}},
      {"other keys", {{1, 100, 0}, {2, 100, 0}, {3, 100, 1}}, {{1, 0}, {2, 0}, {3, 1}}},
  };
  ZarvoBrowserRenderContext contexts[2];
  for (const SetCase& c : cases) {
    SCOPED_TRACE(c.name);
    Recorder recorder;
    BRModelAdapterPreviewThread thread(recorder.handler());
    recorder.hold(true);
    thread.queueJob(QVExploreKey(1, 999), QSize(1, 1), {}, nullptr, false, QString(), false);
    ASSERT_TRUE(recorder.waitRunning());  // the thread is inside the blocker's job
    for (const Request& r : c.requests)
      thread.queueJob(QVExploreKey(1, r.key), QSize(r.size, r.size), {}, &contexts[r.context], false, "ref", true);
    EXPECT_EQ(thread.pendingCountForTesting(), static_cast<int>(c.pending.size()));
    recorder.hold(false);
    ASSERT_TRUE(recorder.waitFor(1 + c.pending.size()));
    std::vector<std::pair<qint64, int>> ran;
    for (const Job& job : recorder.jobs())
      if (job.key.identifier() != 999) ran.emplace_back(job.key.identifier(), job.context == &contexts[1] ? 1 : 0);
    std::sort(ran.begin(), ran.end());
    std::vector<std::pair<qint64, int>> expected = c.pending;
    std::sort(expected.begin(), expected.end());
    EXPECT_EQ(ran, expected);
    thread.shutdown();
  }
}

TEST(PreviewThread, ArgumentsPassThroughUnchanged) {
  Recorder recorder;
  BRModelAdapterPreviewThread thread(recorder.handler());
  ZarvoBrowserRenderContext context;
  thread.queueJob(QVExploreKey(1, 5), QSize(1024, 768), {"sRGB"}, &context, true, "child", true);
  ASSERT_TRUE(recorder.waitFor(1));
  const Job job = recorder.jobs().front();
  EXPECT_EQ(job.key, QVExploreKey(1, 5));
  EXPECT_EQ(job.size, QSize(1024, 768));
  EXPECT_EQ(job.transforms, QSet<QString>{"sRGB"});
  EXPECT_EQ(job.context, &context);
  EXPECT_TRUE(job.flag);
  EXPECT_EQ(job.text, "child");
  EXPECT_TRUE(job.flag2);
  thread.shutdown();
}

// The thread hands every cell's request to the preview service, so it runs at the niceness of
// the thread that made it (the main thread's), not at the workers' lower one.
TEST(PreviewThread, RunsAtTheNicenessOfItsMaker) {
  std::mutex lock;
  std::condition_variable ran;
  int seen = -100;
  BRModelAdapterPreviewThread thread([&](const Job&) {
    const int nice = getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)));
    std::lock_guard<std::mutex> hold(lock);
    seen = nice;
    ran.notify_all();
  });
  thread.queueJob(QVExploreKey(1, 5), QSize(1, 1), {}, nullptr, false, QString(), false);
  std::unique_lock<std::mutex> hold(lock);
  ASSERT_TRUE(ran.wait_for(hold, std::chrono::seconds(10), [&] { return seen != -100; }));
  EXPECT_EQ(seen, getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))));
  hold.unlock();
  thread.shutdown();
}

TEST(PreviewThread, ClearDropsPendingAndTheBatchUnderWayCompletes) {
  Recorder recorder;
  BRModelAdapterPreviewThread thread(recorder.handler());
  recorder.hold(true);
  thread.queueJob(QVExploreKey(1, 1), QSize(1, 1), {}, nullptr, false, QString(), false);
  ASSERT_TRUE(recorder.waitRunning());
  thread.queueJob(QVExploreKey(1, 2), QSize(1, 1), {}, nullptr, false, QString(), false);
  thread.clear();
  EXPECT_EQ(thread.pendingCountForTesting(), 0);
  recorder.hold(false);
  ASSERT_TRUE(recorder.waitFor(1));
  // A job queued later is taken at once.
  thread.queueJob(QVExploreKey(1, 3), QSize(1, 1), {}, nullptr, false, QString(), false);
  ASSERT_TRUE(recorder.waitFor(2));
  const std::vector<Job> jobs = recorder.jobs();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].key.identifier(), 1);
  EXPECT_EQ(jobs[1].key.identifier(), 3);
  thread.shutdown();
}

TEST(PreviewThread, AForgottenContextLosesItsJobsAndItsRunningJobIsWaitedFor) {
  Recorder recorder;
  BRModelAdapterPreviewThread thread(recorder.handler());
  ZarvoBrowserRenderContext gone, kept;
  recorder.hold(true);
  thread.queueJob(QVExploreKey(1, 1), QSize(1, 1), {}, &gone, false, QString(), false);
  ASSERT_TRUE(recorder.waitRunning());
  thread.queueJob(QVExploreKey(1, 2), QSize(1, 1), {}, &gone, false, QString(), false);
  thread.queueJob(QVExploreKey(1, 3), QSize(1, 1), {}, &kept, false, QString(), false);
  // The grid of "gone" goes away while one of its jobs runs: forgetting waits for that job.
  std::atomic<bool> forgotten{false};
  std::thread owner([&] {
    thread.forgetContext(&gone);
    forgotten = true;
  });
  std::this_thread::sleep_for(std::chrono::milliseconds(100));
  EXPECT_FALSE(forgotten.load()) << "returned while a job of the context ran";
  recorder.hold(false);
  owner.join();
  EXPECT_TRUE(forgotten.load());
  ASSERT_TRUE(recorder.waitFor(2));
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  const std::vector<Job> jobs = recorder.jobs();
  ASSERT_EQ(jobs.size(), 2u);
  EXPECT_EQ(jobs[0].key.identifier(), 1);
  EXPECT_EQ(jobs[1].key.identifier(), 3);
  EXPECT_EQ(jobs[1].context, &kept);
  thread.shutdown();
}

TEST(PreviewThread, NothingAfterShutdown) {
  Recorder recorder;
  BRModelAdapterPreviewThread thread(recorder.handler());
  thread.shutdown();
  EXPECT_TRUE(thread.isFinished());
  thread.queueJob(QVExploreKey(1, 1), QSize(1, 1), {}, nullptr, false, QString(), false);
  EXPECT_EQ(thread.pendingCountForTesting(), 0);
  EXPECT_EQ(thread.jobsRunForTesting(), 0);
}

TEST(PreviewThread, IdleThreadDoesNotWakeUntilAJobComes) {
  Recorder recorder;
  BRModelAdapterPreviewThread thread(recorder.handler());
  thread.queueJob(QVExploreKey(1, 1), QSize(1, 1), {}, nullptr, false, QString(), false);
  ASSERT_TRUE(recorder.waitFor(1));
  const int64_t wakeups = thread.wakeupsForTesting();
  // Waiting on the recorder's condition (not sleeping): no job comes, so none may run meanwhile.
  EXPECT_FALSE(recorder.waitFor(2, 2000)) << "no job was queued";
  EXPECT_EQ(thread.wakeupsForTesting(), wakeups);
  thread.queueJob(QVExploreKey(1, 2), QSize(1, 1), {}, nullptr, false, QString(), false);
  ASSERT_TRUE(recorder.waitFor(2));
  EXPECT_GT(thread.wakeupsForTesting(), wakeups);
  thread.shutdown();
}

TEST(PreviewThread, ClearAndShutdownRaceQueueing) {
  std::atomic<int> ran{0};
  BRModelAdapterPreviewThread thread([&](const Job&) { ran.fetch_add(1); });
  std::atomic<bool> stop{false};
  std::thread clearer([&] {
    while (!stop.load()) thread.clear();
  });
  for (int i = 0; i < 2000; ++i)
    thread.queueJob(QVExploreKey(1, i + 1), QSize(1, 1), {}, nullptr, false, QString(), false);
  stop.store(true);
  clearer.join();
  std::thread closer([&] { thread.shutdown(); });
  for (int i = 0; i < 2000; ++i)
    thread.queueJob(QVExploreKey(1, i + 5000), QSize(1, 1), {}, nullptr, false, QString(), false);
  closer.join();
  const int after = ran.load();
  thread.queueJob(QVExploreKey(1, 99999), QSize(1, 1), {}, nullptr, false, QString(), false);
  EXPECT_EQ(ran.load(), after);
  EXPECT_EQ(thread.pendingCountForTesting(), 0);
}

}  // namespace
