// Main-thread jobs: they run on the process's main thread, in the order posted, with
// their parameter dictionary, and a waiting post returns only after its job has run.
#include <gtest/gtest.h>

#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFRunLoop.h>
#include <CoreFoundation/CFString.h>
#include <unistd.h>

#include <atomic>
#include <thread>

#include "QVProcess.h"
#include "QVProcessRunner17.h"
#include "QVThread.h"
#include "ThreadTestSupport.h"

namespace {

struct JobRecord {
  std::atomic<bool> ran{false};
  std::atomic<bool> onMainThread{false};
  std::atomic<bool> sawValue{false};
  TestLog<int>* order = nullptr;
  int tag = 0;
};

void RecordJob(void* context, CFDictionaryRef params) {
  auto* r = static_cast<JobRecord*>(context);
  r->onMainThread = QVThreadGetCurrentThreadID() == static_cast<uint32_t>(getpid());
  if (params) {
    auto value = static_cast<CFStringRef>(CFDictionaryGetValue(params, CFSTR("key")));
    r->sawValue = value && CFStringCompare(value, CFSTR("value"), 0) == kCFCompareEqualTo;
  }
  if (r->order) r->order->Add(r->tag);
  r->ran = true;
}

CFMutableDictionaryRef MakeParams() {
  CFMutableDictionaryRef d =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  CFDictionarySetValue(d, CFSTR("key"), CFSTR("value"));
  return d;
}

// Runs the main run loop until done() holds or about ten seconds pass.
template <class F>
bool RunMainLoopUntil(F done) {
  for (int i = 0; i < 1000 && !done(); ++i) CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.01, false);
  return done();
}

TEST(MainThreadJob, WaitingPostFromAWorkerReturnsAfterItsJobRanOnTheMainThread) {
  JobRecord r;
  std::atomic<bool> returned{false};
  std::atomic<bool> ranBeforeReturn{false};
  std::thread worker([&] {
    QVProcessRunOnMainThread2(&RecordJob, &r, MakeParams(), 1);
    ranBeforeReturn = r.ran.load();
    returned = true;
  });
  EXPECT_TRUE(RunMainLoopUntil([&] { return returned.load(); }));
  worker.join();
  EXPECT_TRUE(ranBeforeReturn);
  EXPECT_TRUE(r.onMainThread);
  EXPECT_TRUE(r.sawValue);
}

TEST(MainThreadJob, PostWithoutWaitRunsLaterAndReleasesTheDictionary) {
  JobRecord r;
  CFMutableDictionaryRef params = MakeParams();
  CFRetain(params);  // the test's own look at it; the job takes the other reference
  ASSERT_EQ(QVProcessRunOnMainThread(&RecordJob, &r, params), 0);
  EXPECT_FALSE(r.ran);
  EXPECT_EQ(CFGetRetainCount(params), 2);
  EXPECT_TRUE(RunMainLoopUntil([&] { return r.ran.load(); }));
  EXPECT_TRUE(r.sawValue);
  EXPECT_EQ(CFGetRetainCount(params), 1);
  CFRelease(params);
}

TEST(MainThreadJob, WaitingPostOnTheMainThreadRunsInsideTheCall) {
  JobRecord r;
  ASSERT_EQ(QVProcessRunOnMainThread2(&RecordJob, &r, nullptr, 1), 0);
  EXPECT_TRUE(r.ran);
  EXPECT_TRUE(r.onMainThread);
}

TEST(MainThreadJob, FirstRunTakesEveryPendingJobInOrder) {
  TestLog<int> order;
  JobRecord a, b;
  a.order = b.order = &order;
  a.tag = 1;
  b.tag = 2;
  QVProcessRunOnMainThread(&RecordJob, &a, nullptr);
  QVProcessRunOnMainThread(&RecordJob, &b, nullptr);
  EXPECT_EQ(QVProcessRunner17::Shared()->PendingJobCount(), 2);
  QVProcessRunner17::Shared()->Run();
  EXPECT_EQ(order.Values(), (std::vector<int>{1, 2}));
  EXPECT_EQ(QVProcessRunner17::Shared()->PendingJobCount(), 0);
  // The two runs the posts asked for find nothing more to do.
  CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false);
  EXPECT_EQ(order.Values().size(), 2u);
}

struct NestingJob {
  TestLog<int>* order;
  JobRecord inner;
};

// Posts another job with wait while it runs on the main thread: that job runs inside the
// post, and the running job itself is not run a second time.
void PostingJob(void* context, CFDictionaryRef) {
  auto* job = static_cast<NestingJob*>(context);
  job->order->Add(1);
  QVProcessRunOnMainThread2(&RecordJob, &job->inner, nullptr, 1);
  job->order->Add(3);
}

TEST(MainThreadJob, JobPostingWithWaitFromTheMainThreadRunsOnlyOnce) {
  TestLog<int> order;
  NestingJob job{&order, {}};
  job.inner.order = &order;
  job.inner.tag = 2;
  ASSERT_EQ(QVProcessRunOnMainThread2(&PostingJob, &job, nullptr, 1), 0);
  EXPECT_EQ(order.Values(), (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(QVProcessRunner17::Shared()->PendingJobCount(), 0);
}

TEST(MainThreadJob, JobsFromManyThreadsAllRunOnTheMainThread) {
  constexpr int kThreads = 4;
  JobRecord records[kThreads];
  std::atomic<int> returned{0};
  std::vector<std::thread> threads;
  for (int i = 0; i < kThreads; ++i)
    threads.emplace_back([&, i] {
      QVProcessRunOnMainThread2(&RecordJob, &records[i], nullptr, i % 2);
      ++returned;
    });
  EXPECT_TRUE(RunMainLoopUntil([&] {
    if (returned.load() < kThreads) return false;
    for (auto& r : records)
      if (!r.ran) return false;
    return true;
  }));
  for (auto& t : threads) t.join();
  for (auto& r : records) EXPECT_TRUE(r.onMainThread);
}

}  // namespace
