// The blit workers' keeps: each worker of the pool has one object of a kind, the same one in
// every job it takes and no other worker's; a thread that is no worker has none.
#include <gtest/gtest.h>

#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "BlitThreads.h"

namespace {

struct KeepA {
  int uses = 0;
};
struct KeepB {
  int uses = 0;
};

struct KeepsSeen {
  std::mutex mutex;
  std::condition_variable joined;
  std::set<std::thread::id> threads;
  std::map<std::thread::id, KeepA*> a;  // the workers' keeps, by thread
  std::map<std::thread::id, KeepB*> b;
  bool mixed = false;  // one worker handed two keeps of a kind
};

// One job of `items` items on up to 3 threads; each thread's first item waits (up to a minute)
// until another thread has joined, so that the job reaches a worker and not the caller alone.
void RunKeepJob(KeepsSeen& seen, int items) {
  BlitParallelFor(items, 3, [&](int64_t, int slot) {
    const std::thread::id me = std::this_thread::get_id();
    KeepA* a = slot > 0 ? BlitWorkerKeep<KeepA>() : nullptr;
    KeepB* b = slot > 0 ? BlitWorkerKeep<KeepB>() : nullptr;
    if (a != nullptr) ++a->uses;
    std::unique_lock<std::mutex> lock(seen.mutex);
    const bool first = seen.threads.insert(me).second;
    if (slot > 0) {
      auto [ia, newA] = seen.a.emplace(me, a);
      auto [ib, newB] = seen.b.emplace(me, b);
      if ((!newA && ia->second != a) || (!newB && ib->second != b)) seen.mixed = true;
    }
    seen.joined.notify_all();
    if (first) seen.joined.wait_for(lock, std::chrono::minutes(1), [&] { return seen.threads.size() >= 2; });
  });
}

TEST(BlitWorkerKeep, OnePerWorkerKeptFromJobToJob) {
  EXPECT_EQ(BlitWorkerKeep<KeepA>(), nullptr) << "the test's own thread is no worker";
  KeepsSeen seen;
  RunKeepJob(seen, 64);
  ASSERT_FALSE(seen.a.empty()) << "no worker took an item";
  // A second job: a worker that takes part again finds the keeps it had (seen.mixed otherwise).
  seen.threads.clear();
  RunKeepJob(seen, 64);
  EXPECT_FALSE(seen.mixed) << "a worker was handed another keep of a kind in a later job";
  std::set<KeepA*> as;
  std::set<KeepB*> bs;
  for (const auto& [thread, keep] : seen.a) {
    ASSERT_NE(keep, nullptr);
    EXPECT_GT(keep->uses, 0);
    as.insert(keep);
  }
  for (const auto& [thread, keep] : seen.b) {
    ASSERT_NE(keep, nullptr);
    bs.insert(keep);
    EXPECT_NE(static_cast<void*>(keep), static_cast<void*>(seen.a[thread])) << "two kinds share one keep";
  }
  EXPECT_EQ(as.size(), seen.a.size()) << "two workers share a keep";
  EXPECT_EQ(bs.size(), seen.b.size()) << "two workers share a keep";
  EXPECT_EQ(BlitWorkerKeep<KeepA>(), nullptr) << "the caller took a worker's keep";
}

}  // namespace
