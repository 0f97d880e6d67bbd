// Core threads: starting, identity, stacks, sleeping and priority levels.
#include <gtest/gtest.h>

#include <CoreFoundation/CFDate.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>

#include "CBaseThread.h"
#include "CBaseThreadPriority.h"
#include "QVProcess.h"
#include "QVThread.h"
#include "ThreadTestSupport.h"

namespace {

struct StartRecord {
  QVThreadRef seenHandle = nullptr;
  void* seenContext = nullptr;
  uint32_t threadID = 0;
  uint32_t processThreadID = 0;
  int priorityBefore = -1;
  int priorityAfterSeven = -1;
  TestCounter done;
};

void* RecordingEntry(QVThreadRef thread, void* context) {
  auto* r = static_cast<StartRecord*>(context);
  r->seenHandle = thread;
  r->seenContext = context;
  r->threadID = QVThreadGetCurrentThreadID();
  r->processThreadID = QVProcessGetCurrentThreadID();
  r->priorityBefore = QVThreadSetPriority(7);  // out of range: normal
  r->priorityAfterSeven = QVThreadSetPriority(kQVThreadPriorityLowest);
  r->done.Add();
  return nullptr;
}

TEST(Thread, StartRunsTheEntryOnAnotherThreadAtTheLowestLevel) {
  StartRecord r;
  QVThreadRef thread = QVThreadCreate();
  ASSERT_NE(thread, nullptr);
  ASSERT_EQ(QVThreadStart(thread, &RecordingEntry, &r), 0);
  ASSERT_TRUE(r.done.WaitFor(1));
  EXPECT_EQ(r.seenHandle, thread);
  EXPECT_EQ(r.seenContext, &r);
  EXPECT_NE(r.threadID, QVThreadGetCurrentThreadID());
  EXPECT_EQ(r.threadID, r.processThreadID);
  // A fresh core thread is already at the lowest level; 7 set normal.
  EXPECT_EQ(r.priorityBefore, kQVThreadPriorityLowest);
  EXPECT_EQ(r.priorityAfterSeven, kQVThreadPriorityNormal);
  QVThreadRelease(thread);
}

TEST(Thread, ThreadHoldsItsObjectWhileItRuns) {
  TestGate gate;
  TestCounter started;
  struct Ctx {
    TestGate* gate;
    TestCounter* started;
  } ctx{&gate, &started};
  auto* thread = new CBaseThread;
  ASSERT_EQ(thread->Start(
                [](QVThreadRef, void* c) -> void* {
                  auto* x = static_cast<Ctx*>(c);
                  x->started->Add();
                  x->gate->Pass();
                  return nullptr;
                },
                &ctx),
            0);
  ASSERT_TRUE(started.WaitFor(1));
  EXPECT_EQ(thread->RefCount(), 2);
  gate.Open();
  // The thread drops its reference as its last act.
  for (int i = 0; i < 5000 && thread->RefCount() != 1; ++i) QVThreadSleep(1);
  EXPECT_EQ(thread->RefCount(), 1);
  thread->Release();
}

TEST(Thread, NullEntryWithoutPoolJobEndsAtOnce) {
  auto* thread = new CBaseThread;
  ASSERT_EQ(thread->Start(nullptr, nullptr), 0);
  for (int i = 0; i < 5000 && thread->RefCount() != 1; ++i) QVThreadSleep(1);
  EXPECT_EQ(thread->RefCount(), 1);
  thread->Release();
}

TEST(Thread, StartReturnsTheSystemErrorWhenNoThreadCanBeMade) {
  std::atomic<int> ran{0};
  QVThreadRef thread = QVThreadCreate();
  ASSERT_NE(thread, nullptr);
  {
    ThreadCreationRefused refused;
    EXPECT_EQ(QVThreadStart(
                  thread,
                  [](QVThreadRef, void* c) -> void* {
                    static_cast<std::atomic<int>*>(c)->fetch_add(1);
                    return nullptr;
                  },
                  &ran),
              EAGAIN);
  }
  // The reference taken for the thread that never ran is given back.
  EXPECT_EQ(CBaseThread::From(thread)->RefCount(), 1);
  QVThreadSleep(50);
  EXPECT_EQ(ran.load(), 0);
  QVThreadRelease(thread);
}

TEST(Thread, MainThreadIdIsTheProcessId) {
  EXPECT_EQ(QVThreadGetCurrentThreadID(), static_cast<uint32_t>(getpid()));
  EXPECT_TRUE(QVProcessGetIsMainThread());
}

TEST(Thread, StackBaseAndSizeEncloseTheCurrentFrame) {
  auto* base = static_cast<char*>(QVThreadGetCurrentThreadBaseAddress());
  size_t size = QVThreadGetCurrentThreadStackSize();
  ASSERT_NE(base, nullptr);
  ASSERT_GT(size, 0u);
  // Sanitizers may keep locals on a separate stack; the frame pointer is always real.
  auto* frame = static_cast<char*>(__builtin_frame_address(0));
  EXPECT_LE(frame, base);
  EXPECT_GE(frame, base - size);
}

TEST(Thread, SleepWaitsWholeSecondsPlusMilliseconds) {
  double start = CFAbsoluteTimeGetCurrent();
  EXPECT_EQ(QVThreadSleep(1020), 0);
  double elapsed = CFAbsoluteTimeGetCurrent() - start;
  EXPECT_GE(elapsed, 1.019);
  EXPECT_LT(elapsed, 3.0);
}

TEST(ThreadPriority, TableFromPolicyBounds) {
  struct Case {
    int lowest, normal, highest;
    int below, above;
  } cases[] = {
      {1, 31, 63, 16, 47},  // halves on either side of normal
      {0, 0, 0, 0, 0},      // one priority only: everything coincides
      {1, 2, 99, 2, 50},    // below normal would equal lowest: falls back to normal
      {1, 98, 99, 49, 98},  // above normal would equal highest: falls back to normal
  };
  for (const Case& c : cases) {
    CBaseThreadPriorityTable t = CBaseThreadPriorityTable::Make(c.lowest, c.normal, c.highest);
    EXPECT_EQ(t.level[1], c.below) << c.lowest << " " << c.normal << " " << c.highest;
    EXPECT_EQ(t.level[3], c.above) << c.lowest << " " << c.normal << " " << c.highest;
    EXPECT_EQ(t.single, c.lowest == c.highest);
  }
}

TEST(ThreadPriority, ClassifyChecksBelowAndAboveFirst) {
  CBaseThreadPriorityTable t = CBaseThreadPriorityTable::Make(1, 31, 63);
  EXPECT_EQ(t.Classify(1), 0);
  EXPECT_EQ(t.Classify(16), 1);
  EXPECT_EQ(t.Classify(31), 2);
  EXPECT_EQ(t.Classify(47), 3);
  EXPECT_EQ(t.Classify(63), 4);
  EXPECT_EQ(t.Classify(20), 2);
  // Where below normal falls back to normal, normal classifies as below normal.
  CBaseThreadPriorityTable f = CBaseThreadPriorityTable::Make(1, 2, 99);
  EXPECT_EQ(f.Classify(2), 1);
}

TEST(ThreadPriority, LevelsRoundTripOnTheCallingThread) {
  std::atomic<int> results[3] = {-1, -1, -1};
  std::thread([&] {
    results[0] = QVThreadSetPriority(kQVThreadPriorityHighest);
    results[1] = QVThreadSetPriority(kQVThreadPriorityAboveNormal);
    results[2] = QVThreadSetPriority(kQVThreadPriorityNormal);
  }).join();
  EXPECT_EQ(results[0], kQVThreadPriorityNormal);  // a thread the core did not start
  EXPECT_EQ(results[1], kQVThreadPriorityHighest);
  EXPECT_EQ(results[2], kQVThreadPriorityAboveNormal);
}

}  // namespace
