// The preview queue: run order by priority, key order and client priority; cancelled jobs
// never call back; requests for the same preview join one render; the decoder never runs on
// the caller's thread.
#include <sys/stat.h>

#include <QDir>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <atomic>
#include <set>
#include <thread>

#include "PreviewServiceTestSupport.h"
#include "QVImageLimits.h"

using previewtest::Recorder;
using previewtest::ServiceTest;

namespace {

class PreviewQueueTest : public ServiceTest {
 protected:
  // The files a..f (tiny JPEGs) and a hook that records the run order and fails each job
  // at once (no decode needed to see the order).
  void SetUp() override {
    ServiceTest::SetUp();
    for (const char* name : {"a", "b", "c", "d", "e", "f"}) makeJpeg(QString(name) + ".jpg", 8, 8);
    QVPreviewSvc::setDecoderHookForTesting([this](const QVPreviewSvcParams& p) {
      std::lock_guard<std::mutex> hold(fOrderLock);
      fOrder.push_back(p.fPath.baseName().toStdString());
      fThreads.insert(std::this_thread::get_id());
      return 9000;
    });
  }
  std::vector<std::string> order() {
    std::lock_guard<std::mutex> hold(fOrderLock);
    return fOrder;
  }
  std::mutex fOrderLock;
  std::vector<std::string> fOrder;
  std::set<std::thread::id> fThreads;
};

struct OrderCase {
  const char* name;
  std::vector<std::pair<const char*, int>> jobs;  // file, priority (client 1)
  std::function<void(QVPreviewSvc*, PreviewQueueTest*)> change;
  std::vector<std::string> expected;
};

TEST_F(PreviewQueueTest, RunOrderFollowsPrioritiesKeyOrderAndCallbacks) {
  const std::vector<OrderCase> cases = {
      {"priority, then queue order", {{"a", 10}, {"b", 20}, {"c", 10}, {"d", 30}}, nullptr, {"d", "b", "a", "c"}},
      {"reorderJobsByKey within equal priority",
       {{"a", 10}, {"b", 10}, {"c", 10}, {"d", 5}},
       [](QVPreviewSvc* s, PreviewQueueTest* t) {
         s->reorderJobsByKey({t->keyOf(t->path("d.jpg")), t->keyOf(t->path("c.jpg")), t->keyOf(t->path("a.jpg"))});
       },
       {"c", "a", "b", "d"}},
      {"setPriorityByCallback, one sort",
       {{"a", 10}, {"b", 10}, {"c", 10}},
       [](QVPreviewSvc* s, PreviewQueueTest*) {
         int calls = 0;
         s->setPriorityByCallback(1, [&](QVPreviewSvcParams* p, int32_t& priority) {
           ++calls;
           priority = p->fPath.baseName() == "c" ? 40 : p->fPath.baseName() == "b" ? 30 : 1;
         });
         EXPECT_EQ(calls, 3);
       },
       {"c", "b", "a"}},
  };
  Recorder recorder;
  size_t expectedCalls = 0;
  for (const OrderCase& c : cases) {
    SCOPED_TRACE(c.name);
    {
      std::lock_guard<std::mutex> hold(fOrderLock);
      fOrder.clear();
    }
    fService->pause();
    fService->setMaxThreadsForClient(1, 1);  // one at a time: the order is the queue's
    std::vector<QVRef<QVPreviewSvcParams>> held;
    for (const auto& [file, priority] : c.jobs) {
      held.push_back(request(path(QString(file) + ".jpg"), QSize(64, 64), recorder, priority));
      ASSERT_EQ(fService->queueJob(held.back().get()), 0);
      EXPECT_GT(held.back()->fJobNumber, 0);
    }
    if (c.change) c.change(fService, this);
    fService->resume();
    expectedCalls += c.jobs.size();
    ASSERT_TRUE(recorder.waitFor(expectedCalls));
    EXPECT_EQ(order(), c.expected);
  }
}

TEST_F(PreviewQueueTest, TheServicesOwnJobsGoLastAtPriorityZero) {
  Recorder recorder;
  fService->pause();
  std::vector<QVRef<QVPreviewSvcParams>> held;
  for (const char* file : {"a", "b"})
    held.push_back(request(path(QString(file) + ".jpg"), QSize(64, 64), recorder, 10, fService->fClientID));
  for (const char* file : {"c", "d"})
    held.push_back(request(path(QString(file) + ".jpg"), QSize(64, 64), recorder, 5, 1));
  for (auto& p : held) ASSERT_EQ(fService->queueJob(p.get()), 0);
  fService->setPriorityByClientID(fService->fClientID, 0);
  fService->setMaxThreadsForClient(0, 1);
  fService->setMaxThreadsForClient(1, 1);
  fService->pauseByClient(0);
  fService->resume();
  ASSERT_TRUE(recorder.waitFor(2));
  fService->resumeByClient(0);
  ASSERT_TRUE(recorder.waitFor(4));
  const auto run = order();
  EXPECT_EQ(std::set<std::string>(run.begin(), run.begin() + 2), (std::set<std::string>{"c", "d"}));
  // The hook never ran on the thread that queued.
  EXPECT_EQ(fThreads.count(std::this_thread::get_id()), 0u);
}

TEST_F(PreviewQueueTest, ACancelledJobNeverCallsBackQueuedOrRunning) {
  Recorder recorder;
  // Queued: cancelled before a worker takes it.
  fService->pause();
  auto queued = request(path("a.jpg"), QSize(64, 64), recorder);
  ASSERT_EQ(fService->queueJob(queued.get()), 0);
  EXPECT_EQ(fService->cancelJob(queued->fJobNumber), 0);
  EXPECT_EQ(fService->cancelJob(queued->fJobNumber), QVPreviewSvc::kErrNotFound);
  // Running: the hook holds the render while it is cancelled.
  std::mutex gate;
  std::condition_variable opened;
  bool inside = false, open = false, left = false;
  QVPreviewSvc::setDecoderHookForTesting([&](const QVPreviewSvcParams& p) {
    if (p.fPath.baseName() != "b") return 0;
    std::unique_lock<std::mutex> hold(gate);
    inside = true;
    opened.notify_all();
    opened.wait(hold, [&] { return open; });
    left = true;
    opened.notify_all();
    return 0;
  });
  auto running = request(path("b.jpg"), QSize(64, 64), recorder);
  ASSERT_EQ(fService->queueJob(running.get()), 0);
  fService->resume();
  {
    std::unique_lock<std::mutex> hold(gate);
    ASSERT_TRUE(opened.wait_for(hold, std::chrono::seconds(180), [&] { return inside; }));
  }
  EXPECT_EQ(fService->cancelJob(running->fJobNumber), 0);
  {
    std::lock_guard<std::mutex> hold(gate);
    open = true;
  }
  opened.notify_all();
  // A later job's callback comes; the cancelled ones' never do.
  auto later = request(path("c.jpg"), QSize(64, 64), recorder);
  ASSERT_EQ(fService->queueJob(later.get()), 0);
  ASSERT_TRUE(recorder.waitFor(1));
  waitIdle({keyOf(path("a.jpg")), keyOf(path("b.jpg")), keyOf(path("c.jpg"))});
  // The cancelled render no longer counts as a job, so its worker may still be leaving the hook,
  // whose gate lives on this stack: wait for it to be out.
  {
    std::unique_lock<std::mutex> hold(gate);
    ASSERT_TRUE(opened.wait_for(hold, std::chrono::seconds(180), [&] { return left; }));
  }
  const auto calls = recorder.calls();
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].job, later->fJobNumber);
  EXPECT_EQ(calls[0].result, 0);
}

TEST_F(PreviewQueueTest, RequestsForTheSamePreviewJoinOneRender) {
  std::atomic<int> renders{0};
  QVPreviewSvc::setDecoderHookForTesting([&](const QVPreviewSvcParams&) {
    ++renders;
    return 0;
  });
  Recorder recorder;
  fService->pause();
  auto first = request(path("a.jpg"), QSize(64, 64), recorder, 10, 1);
  auto second = request(path("a.jpg"), QSize(64, 64), recorder, 20, 2);
  auto otherSize = request(path("a.jpg"), QSize(32, 32), recorder, 10, 1);
  for (auto* p : {first.get(), second.get(), otherSize.get()}) ASSERT_EQ(fService->queueJob(p), 0);
  EXPECT_EQ(fService->getJobCountForKey(keyOf(path("a.jpg"))), 3);
  EXPECT_EQ(fService->queuedJobCount(), 2);
  fService->resume();
  ASSERT_TRUE(recorder.waitFor(3));
  waitIdle({keyOf(path("a.jpg"))});
  EXPECT_EQ(renders.load(), 2);
  EXPECT_EQ(recorder.callsOf(first->fJobNumber).size(), 1u);
  EXPECT_EQ(recorder.callsOf(second->fJobNumber).size(), 1u);
  ASSERT_EQ(recorder.callsOf(otherSize->fJobNumber).size(), 1u);
  EXPECT_EQ(recorder.callsOf(otherSize->fJobNumber)[0].size, QSize(8, 8));  // never enlarged
}

// The workers' own nice value, as the kernel shows it (field 19 of the thread's stat). Threads
// that earlier tests' decoders started from a worker inherit its nice value and may live on,
// so the workers are the threads at nice 10 beyond those present without a service.
TEST_F(PreviewQueueTest, WorkersRunAtNiceTen) {
  auto threadsAtNiceTen = [] {
    QSet<QString> out;
    QDir tasks("/proc/self/task");
    for (const QString& tid : tasks.entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
      QFile stat(tasks.filePath(tid) + "/stat");
      if (!stat.open(QIODevice::ReadOnly)) continue;
      const QByteArray text = stat.readAll();
      // After the command's closing parenthesis: state is field 3, nice field 19.
      const QList<QByteArray> fields = text.mid(text.lastIndexOf(')') + 2).split(' ');
      if (fields.size() > 16 && fields[16].toInt() == 10) out.insert(tid);
    }
    return out;
  };
  ServiceTest::TearDown();
  const QSet<QString> without = threadsAtNiceTen();
  ServiceTest::SetUp();
  EXPECT_EQ(fService->workerCount(), 2);
  int niceTen = 0;
  for (int i = 0; i < 500 && niceTen < 2; ++i) {
    niceTen = int((threadsAtNiceTen() - without).size());
    if (niceTen < 2) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  }
  EXPECT_EQ(niceTen, 2);
}

TEST_F(PreviewQueueTest, BadRequestsAreRefused) {
  Recorder recorder;
  auto empty = request(path("a.jpg"), QSize(0, 0), recorder);
  EXPECT_EQ(fService->queueJob(empty.get()), QVPreviewSvc::kErrBadParameter);
  QVRef<QVPreviewSvcParams> noPath(new QVPreviewSvcParams(QVQtPath()));
  noPath->fKey = QVExploreKey(1, 5);
  noPath->fSize = QSize(10, 10);
  EXPECT_EQ(fService->queueJob(noPath.get()), QVPreviewSvc::kErrBadParameter);
  auto noKey = request(path("a.jpg"), QSize(10, 10), recorder);
  noKey->fKey = QVExploreKey();
  EXPECT_EQ(fService->queueJob(noKey.get()), QVPreviewSvc::kErrBadParameter);
  const int64_t limit = QVImageGetPixelLimit();
  ASSERT_EQ(QVImageSetPixelLimit(1000), 0);
  auto huge = request(path("a.jpg"), QSize(100, 100), recorder);
  EXPECT_EQ(fService->queueJob(huge.get()), QVPreviewSvc::kErrTooLarge);
  QVImageSetPixelLimit(limit);
}

// Pauses nest: a document load pausing generation while a grid listing on a worker pauses and
// resumes it around its folder walk must not let generation go on at the listing's resume. Many
// threads pair pause and resume at once under an outer pause; the job waits for the outer resume.
TEST_F(PreviewQueueTest, NestedPausesHoldUntilTheOuterResume) {
  Recorder recorder;
  fService->resume();  // a resume without a pause changes nothing
  EXPECT_EQ(fService->pauseCount(), 0);
  fService->pause();  // the outer pause
  std::vector<std::thread> threads;
  for (int t = 0; t < 6; ++t)
    threads.emplace_back([this] {
      for (int i = 0; i < 200; ++i) {
        fService->pause();
        fService->resume();
      }
    });
  fService->pause();  // an inner pair on this thread too
  auto held = request(path("a.jpg"), QSize(64, 64), recorder);
  ASSERT_EQ(fService->queueJob(held.get()), 0);
  fService->resume();
  for (std::thread& thread : threads) thread.join();
  EXPECT_TRUE(fService->isPaused());
  EXPECT_EQ(fService->pauseCount(), 1);
  // A negative check needs some time: the workers would take the job within milliseconds.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(recorder.calls().empty()) << "the job ran before the outer resume";
  fService->resume();
  EXPECT_FALSE(fService->isPaused());
  ASSERT_TRUE(recorder.waitFor(1));
  EXPECT_EQ(order(), std::vector<std::string>{"a"});
}

// Jobs queued while the state machines are paused (a grid filling) wait, and every one of them
// runs once they resume.
TEST_F(PreviewQueueTest, PausedStateMachinesHoldNewJobsUntilTheyResume) {
  Recorder recorder;
  fService->pauseFSM();
  std::vector<QVRef<QVPreviewSvcParams>> held;
  for (const char* name : {"a.jpg", "b.jpg", "c.jpg"}) {
    held.push_back(request(path(name), QSize(64, 64), recorder));
    ASSERT_EQ(fService->queueJob(held.back().get()), 0);
  }
  // A negative check needs some time: the workers would take a job within milliseconds.
  std::this_thread::sleep_for(std::chrono::milliseconds(300));
  EXPECT_TRUE(recorder.calls().empty()) << "a job ran while the state machines were paused";
  fService->resumeFSM();
  ASSERT_TRUE(recorder.waitFor(3));
  std::vector<std::string> ran = order();  // two workers: the order within is theirs
  std::sort(ran.begin(), ran.end());
  EXPECT_EQ(ran, (std::vector<std::string>{"a", "b", "c"}));
}

}  // namespace
