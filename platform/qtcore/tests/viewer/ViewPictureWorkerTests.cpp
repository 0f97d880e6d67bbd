// The view's picture worker: its tasks run one at a time in the order given on one thread below
// the interface's priority; going away, it finishes the task under way and drops the waiting
// ones unrun, letting go of what they hold.
#include <gtest/gtest.h>

#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include "render/QVCoreViewPictureWorker.h"

namespace {

int OwnNice() { return getpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid))); }

TEST(ViewPictureWorker, RunsTasksInOrderOnOneThreadBelowTheCallersPriority) {
  const int process = OwnNice();
  std::mutex lock;
  std::condition_variable done;
  std::vector<int> order;
  std::vector<std::thread::id> threads;
  std::vector<int> nices;
  {
    QVCoreViewPictureWorker worker;
    for (int i = 0; i < 20; ++i)
      worker.push([&, i] {
        std::lock_guard<std::mutex> guard(lock);
        order.push_back(i);
        threads.push_back(std::this_thread::get_id());
        nices.push_back(OwnNice());
        done.notify_all();
      });
    std::unique_lock<std::mutex> wait(lock);
    ASSERT_TRUE(done.wait_for(wait, std::chrono::minutes(1), [&] { return order.size() == 20; }));
  }
  for (int i = 0; i < 20; ++i) EXPECT_EQ(order[size_t(i)], i);
  EXPECT_TRUE(std::all_of(threads.begin(), threads.end(), [&](std::thread::id t) { return t == threads[0]; }));
  EXPECT_NE(threads[0], std::this_thread::get_id());
  EXPECT_TRUE(std::all_of(nices.begin(), nices.end(),
                          [&](int n) { return n == std::min(process + QVCoreViewPictureWorker::kNiceSteps, 19); }));
  EXPECT_EQ(OwnNice(), process);
}

TEST(ViewPictureWorker, GoingAwayFinishesTheRunningTaskAndDropsTheWaitingOnes) {
  std::atomic<bool> started{false}, release{false}, finished{false};
  std::atomic<int> laterRuns{0};
  auto held = std::make_shared<int>(7);
  std::thread letGo;
  {
    QVCoreViewPictureWorker worker;
    worker.push([&] {
      started = true;
      while (!release) std::this_thread::yield();
      finished = true;
    });
    for (int i = 0; i < 5; ++i) worker.push([&, held] { ++laterRuns; });
    EXPECT_EQ(held.use_count(), 6);
    while (!started) std::this_thread::yield();
    // The running task ends once the waiting ones are dropped, which happens as the worker goes.
    letGo = std::thread([&] {
      while (held.use_count() != 1) std::this_thread::yield();
      release = true;
    });
  }
  letGo.join();
  EXPECT_TRUE(finished);
  EXPECT_EQ(laterRuns, 0);
  EXPECT_EQ(held.use_count(), 1);
}

}  // namespace
