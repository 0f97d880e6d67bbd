// Recursive mutexes, the scope guard and broadcast condition variables.
#include <gtest/gtest.h>

#include <CoreFoundation/CFDate.h>

#include <atomic>
#include <cerrno>
#include <thread>
#include <vector>

#include "CBaseCondition.h"
#include "QVThread.h"
#include "ThreadTestSupport.h"

namespace {

TEST(Mutex, ReferenceCountFollowsRetainAndRelease) {
  QVMutexRef m = QVMutexCreate();
  ASSERT_NE(m, nullptr);
  EXPECT_EQ(QVMutexRefCount(m), 1);
  QVMutexRetain(m);
  EXPECT_EQ(QVMutexRefCount(m), 2);
  QVMutexRelease(m);
  EXPECT_EQ(QVMutexRefCount(m), 1);
  QVMutexRelease(m);
}

TEST(Mutex, TryLockIsRecursiveAndNeedsOneMoreUnlock) {
  QVMutexRef m = QVMutexCreate();
  ASSERT_EQ(QVMutexLock(m), 0);
  EXPECT_TRUE(QVMutexTryLock(m));
  EXPECT_EQ(QVMutexUnlock(m), 0);
  // Still held once: another thread cannot take it.
  bool otherGot = true;
  std::thread([&] { otherGot = QVMutexTryLock(m); }).join();
  EXPECT_FALSE(otherGot);
  EXPECT_EQ(QVMutexUnlock(m), 0);
  std::thread([&] {
    otherGot = QVMutexTryLock(m);
    if (otherGot) QVMutexUnlock(m);
  }).join();
  EXPECT_TRUE(otherGot);
  QVMutexRelease(m);
}

// GCC names ThreadSanitizer builds with a macro, clang through __has_feature.
#if defined(__SANITIZE_THREAD__)
#define ZELK_TEST_UNDER_TSAN 1
#elif defined(__has_feature)
#if __has_feature(thread_sanitizer)
#define ZELK_TEST_UNDER_TSAN 1
#endif
#endif

TEST(Mutex, UnlockByNonOwnerReturnsThePlatformError) {
#ifdef ZELK_TEST_UNDER_TSAN
  GTEST_SKIP() << "ThreadSanitizer reports the deliberate misuse; the address-sanitizer tree runs this check";
#endif
  QVMutexRef m = QVMutexCreate();
  EXPECT_EQ(QVMutexUnlock(m), EPERM);
  QVMutexRelease(m);
}

TEST(Mutex, NullHandlesAreRefused) {
  EXPECT_EQ(QVMutexLock(nullptr), kQVResultBadParam);
  EXPECT_FALSE(QVMutexTryLock(nullptr));
  EXPECT_EQ(QVConditionWait(nullptr, nullptr), kQVResultBadParam);
}

TEST(Mutex, ExcludesConcurrentIncrements) {
  QVMutexRef m = QVMutexCreate();
  int counter = 0;
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&] {
      for (int i = 0; i < 2000; ++i) {
        StMutexLocker outer(m);
        StMutexLocker inner(m);  // recursive
        ++counter;
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(counter, 8000);
  QVMutexRelease(m);
}

TEST(MutexLocker, NullMutexLocksNothing) {
  StMutexLocker guard(nullptr);
  EXPECT_FALSE(guard.IsLocked());
  EXPECT_EQ(guard.Unlock(), 0);
  StMutexLocker empty;
  EXPECT_EQ(empty.LockMutex(nullptr), 0);
}

// Whether another thread can take the mutex right now.
bool FreeForOthers(QVMutexRef m) {
  bool got = false;
  std::thread([&] {
    got = QVMutexTryLock(m);
    if (got) QVMutexUnlock(m);
  }).join();
  return got;
}

TEST(MutexLocker, UnlockAndLockReleaseExactlyOnce) {
  QVMutexRef m = QVMutexCreate();
  // The test holds the mutex once around each guard: a guard that released more than it
  // holds would leave it free for others.
  QVMutexLock(m);
  {
    StMutexLocker guard(m);
    guard.Unlock();
  }
  EXPECT_FALSE(FreeForOthers(m));
  {
    StMutexLocker guard(m);
    guard.Unlock();
    guard.Lock();
  }
  EXPECT_FALSE(FreeForOthers(m));
  QVMutexUnlock(m);
  EXPECT_TRUE(FreeForOthers(m));
  {
    StMutexLocker guard(m);
    guard.Unlock();
    EXPECT_TRUE(FreeForOthers(m));
    guard.Lock();
    EXPECT_FALSE(FreeForOthers(m));
  }
  EXPECT_TRUE(FreeForOthers(m));
  {
    StMutexLocker guard;
    EXPECT_EQ(guard.LockMutex(m), 0);
    EXPECT_FALSE(FreeForOthers(m));
  }
  EXPECT_TRUE(FreeForOthers(m));
  QVMutexRelease(m);
}

TEST(Condition, SignalWakesEveryWaiter) {
  QVMutexRef m = QVMutexCreate();
  QVConditionRef c = QVConditionCreate();
  bool go = false;
  TestCounter waiting, woken;
  std::vector<std::thread> threads;
  for (int t = 0; t < 3; ++t)
    threads.emplace_back([&] {
      StMutexLocker lock(m);
      waiting.Add();
      while (!go) QVConditionWait(c, m);
      woken.Add();
    });
  ASSERT_TRUE(waiting.WaitFor(3));
  {
    StMutexLocker lock(m);
    go = true;
    QVConditionSignal(c);  // one signal, three waiters
  }
  EXPECT_TRUE(woken.WaitFor(3));
  for (auto& t : threads) t.join();
  QVConditionRelease(c);
  QVMutexRelease(m);
}

TEST(Condition, TimedWaitOfZeroTimesOutAtOnceAndHoldsTheMutex) {
  QVMutexRef m = QVMutexCreate();
  QVConditionRef c = QVConditionCreate();
  QVMutexLock(m);
  EXPECT_EQ(QVConditionTimedWait(c, m, 0), ETIMEDOUT);
  EXPECT_FALSE(FreeForOthers(m));
  QVMutexUnlock(m);
  QVConditionRelease(c);
  QVMutexRelease(m);
}

TEST(Condition, TimedWaitReturnsZeroWhenSignalled) {
  QVMutexRef m = QVMutexCreate();
  QVConditionRef c = QVConditionCreate();
  for (int ms : {-1, 60000}) {
    bool ready = false;
    TestCounter waiting;
    int result = -2;
    std::thread waiter([&] {
      StMutexLocker lock(m);
      waiting.Add();
      while (!ready) result = QVConditionTimedWait(c, m, ms);
    });
    ASSERT_TRUE(waiting.WaitFor(1));
    {
      StMutexLocker lock(m);
      ready = true;
      QVConditionSignal(c);
    }
    waiter.join();
    EXPECT_EQ(result, 0) << ms;
  }
  QVConditionRelease(c);
  QVMutexRelease(m);
}

TEST(Condition, TimedWaitRunsOutAfterItsTime) {
  QVMutexRef m = QVMutexCreate();
  QVConditionRef c = QVConditionCreate();
  QVMutexLock(m);
  double start = CFAbsoluteTimeGetCurrent();
  EXPECT_EQ(QVConditionTimedWait(c, m, 120), ETIMEDOUT);
  EXPECT_GE(CFAbsoluteTimeGetCurrent() - start, 0.119);
  QVMutexUnlock(m);
  QVConditionRelease(c);
  QVMutexRelease(m);
}

TEST(Condition, DeadlineSplitsSecondsAndNanoseconds) {
  struct Case {
    double now;
    uint32_t ms;
    time_t sec;
    long nsec;
  } cases[] = {
      {1000.0, 1500, 1001, 500000000},
      {1000.25, 0, 1000, 250000000},
      {1000.0, 2999, 1002, 999000000},
  };
  for (const Case& c : cases) {
    timespec ts = CBaseCondition::Deadline(c.now, c.ms);
    EXPECT_EQ(ts.tv_sec, c.sec) << c.ms;
    EXPECT_NEAR(ts.tv_nsec, c.nsec, 1000) << c.ms;
  }
}

TEST(Condition, WaiterKeepsTheMutexAlive) {
  QVMutexRef m = QVMutexCreate();
  QVConditionRef c = QVConditionCreate();
  QVMutexLock(m);
  std::atomic<int32_t> during{0};
  std::thread observer([&] {
    // Runs while the main thread waits, once it can take the mutex.
    StMutexLocker lock(m);
    during = QVMutexRefCount(m);
    QVConditionSignal(c);
  });
  while (during.load() == 0) QVConditionTimedWait(c, m, 1000);
  QVMutexUnlock(m);
  observer.join();
  EXPECT_EQ(during.load(), 2);
  EXPECT_EQ(QVMutexRefCount(m), 1);
  QVConditionRelease(c);
  QVMutexRelease(m);
}

}  // namespace
