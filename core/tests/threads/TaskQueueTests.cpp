// Task queues: priority order, keys and ids, the waiting limit, serial single-slot
// queues, GPU slots, stopping and removal.
#include <gtest/gtest.h>

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFString.h>

#include <atomic>
#include <string>
#include <thread>

#include "CBaseTask.h"
#include "CBaseTaskQueue.h"
#include "QVThread.h"
#include "ThreadTestSupport.h"
#include "ZelkTestSupport.h"

namespace {

// A task that runs through leaves four of these, in the order p, r, o, c, each with the id of the
// thread that did that phase.
struct Event {
  int tag;
  char phase;  // 'p'reprocess, 'r'un, 'o' postprocess, 'c'omplete
  uint32_t tid;
  bool operator==(const Event&) const = default;
};

// Logs the queue's two hooks around Run into the same log the tasks use, so one sequence shows how
// the phases interleave. The log is borrowed and must outlive the queue.
class RecordingQueue : public CBaseTaskQueue {
 public:
  explicit RecordingQueue(TestLog<Event>* events) : fEvents(events) {}
  void PreprocessTask(CBaseTask* task) override;
  void PostprocessTask(CBaseTask* task) override;

 private:
  TestLog<Event>* fEvents;
};

// The gate, the started counter and fWaitForStop are plain fields read on the running thread, so
// they must be set before the task is pushed.
class TestTask : public CBaseTask {
 public:
  TestTask(int tag, TestLog<Event>* events, TestCounter* completed)
      : fTag(tag), fEvents(events), fCompleted(completed) {}
  void Run() override {
    // Stored before the start is counted, so a test that has waited on fStarted can read the slot
    // while the task is still held at its gate.
    fRunSlot = GetGPUSlot();
    if (fStarted) fStarted->Add();
    if (fGate) fGate->Pass();
    if (fWaitForStop)
      for (int i = 0; i < 10000 && !GetStop(); ++i) QVThreadSleep(1);
    // Read after the waiting, so a task held up until a stop records true, and so does one that
    // starts only after the stop began.
    fSawStop = GetStop();
    fEvents->Add({fTag, 'r', QVThreadGetCurrentThreadID()});
  }
  void TaskComplete() override {
    // Logged before the count rises, so whoever waits on fCompleted finds all events of the
    // finished tasks in the log.
    fEvents->Add({fTag, 'c', QVThreadGetCurrentThreadID()});
    fCompleted->Add();
  }
  void MakeGPUTask() { SetGPUTask(true); }

  int fTag;
  TestLog<Event>* fEvents;
  TestCounter* fCompleted;
  TestCounter* fStarted = nullptr;
  TestGate* fGate = nullptr;
  bool fWaitForStop = false;
  std::atomic<bool> fSawStop{false};
  // -2 means that Run has not started. It has to differ from -1, which stands for a plain slot,
  // and from GPU slot numbers, which start at 0.
  std::atomic<int32_t> fRunSlot{-2};
};

// The downcast is valid because the tests push nothing but TestTask objects onto this queue.
void RecordingQueue::PreprocessTask(CBaseTask* task) {
  fEvents->Add({static_cast<TestTask*>(task)->fTag, 'p', QVThreadGetCurrentThreadID()});
}
void RecordingQueue::PostprocessTask(CBaseTask* task) {
  fEvents->Add({static_cast<TestTask*>(task)->fTag, 'o', QVThreadGetCurrentThreadID()});
}

// The 'r' event is written at the end of Run, so this is the order in which runs ended. With a
// single slot that equals the order in which they started.
std::vector<int> RunOrder(TestLog<Event>& events) {
  std::vector<int> order;
  for (const Event& e : events.Values())
    if (e.phase == 'r') order.push_back(e.tag);
  return order;
}

bool SameString(CFStringRef a, const char* b) { return a && zelktest::Text(a) == b; }

// A queue of the given slots with a first task that holds the scheduler (or its slot)
// until the gate opens, so that later pushes stay queued.
struct Fixture {
  TestLog<Event> events;
  TestCounter completed, started;
  TestGate gate;
  RecordingQueue* queue = new RecordingQueue(&events);
  std::vector<TestTask*> tasks;

  // A maxQueued of 0 sets no waiting limit: tests using it queue three or more tasks behind a
  // blocked one without blocking themselves.
  Fixture(const char* name, int32_t maxQueued, int32_t threads, int32_t gpuSlots = 0) {
    CFStringRef n = CFStringCreateWithCString(nullptr, name, kCFStringEncodingUTF8);
    queue->InitializeWithGPUTasks(n, maxQueued, threads, gpuSlots);
    CFRelease(n);
  }
  ~Fixture() {
    // Must come before Stop, which waits for the tasks to run; a task still at the gate would hold
    // it up until the gate's own timeout of 10 seconds.
    gate.Open();
    queue->Stop();
    queue->WaitForRunningTasksToComplete();
    queue->Release();
    // These are the references from Make. Holding them to the end lets tests read a task after the
    // queue has finished with it.
    for (TestTask* t : tasks) t->Release();
  }
  TestTask* Make(int tag, uint32_t priority = 0) {
    auto* t = new TestTask(tag, &events, &completed);
    t->SetPriority(priority);
    tasks.push_back(t);
    return t;
  }
  // Pushes a task that blocks until the gate opens, and waits until it runs.
  TestTask* Block(int tag = 0) {
    TestTask* t = Make(tag);
    t->fGate = &gate;
    t->fStarted = &started;
    // The counter is never reset, so the target is taken before the push: three calls in a row
    // wait for 1, 2 and 3.
    int target = started.Count() + 1;
    EXPECT_EQ(queue->Push(t), 0);
    EXPECT_TRUE(started.WaitFor(target));
    return t;
  }
};

TEST(TaskQueue, HigherPriorityFirstThenPushOrder) {
  Fixture f("Order", 0, 1);
  f.Block(0);
  // Pushed as 1, 51, 52, 3 while task 0 holds the only slot. Priority 5 goes first and keeps its
  // push order (51, 52), then priority 3, then 1.
  for (auto [tag, priority] : {std::pair{1, 1u}, {51, 5u}, {52, 5u}, {3, 3u}}) f.queue->Push(f.Make(tag, priority));
  f.gate.Open();
  ASSERT_TRUE(f.completed.WaitFor(5));
  EXPECT_EQ(RunOrder(f.events), (std::vector<int>{0, 51, 52, 3, 1}));
}

TEST(TaskQueue, PrioritiesCompareUnsigned) {
  Fixture f("Unsigned", 0, 1);
  f.Block(0);
  f.queue->Push(f.Make(1, 1u));
  // Read as a signed number this would be -1 and sort behind priority 1.
  f.queue->Push(f.Make(2, 0xFFFFFFFFu));
  f.gate.Open();
  ASSERT_TRUE(f.completed.WaitFor(3));
  EXPECT_EQ(RunOrder(f.events), (std::vector<int>{0, 2, 1}));
}

TEST(TaskQueue, KeysAreQueueIdAndCounter) {
  Fixture f("MsgBroadcaster", 0, 1);
  TestTask* first = f.Block(0);
  TestTask* second = f.Make(1);
  f.queue->Push(second);
  EXPECT_TRUE(SameString(first->GetKey(), "MsgBroadcaster-0"));
  EXPECT_EQ(first->GetID(), 0);
  EXPECT_TRUE(SameString(second->GetKey(), "MsgBroadcaster-1"));
  EXPECT_EQ(second->GetID(), 1);
  // Not strictly less, because two pushes close together may read the same clock value.
  EXPECT_LE(first->GetSubmitTime(), second->GetSubmitTime());
}

TEST(TaskQueue, WaitingLimitBlocksAPushBeyondMaximumPlusOne) {
  Fixture f("Limit", 1, 1);
  f.Block(0);
  EXPECT_EQ(f.queue->Push(f.Make(1)), 0);
  EXPECT_EQ(f.queue->Push(f.Make(2)), 0);  // two wait: the maximum plus one
  TestTask* third = f.Make(3);
  std::atomic<bool> returned{false};
  // This push blocks, so it needs its own thread; the test thread must stay free to open the gate.
  std::thread pusher([&] {
    f.queue->Push(third);
    returned = true;
  });
  QVThreadSleep(200);
  EXPECT_FALSE(returned);
  EXPECT_EQ(third->GetID(), -1);  // not queued yet
  f.gate.Open();
  pusher.join();
  EXPECT_TRUE(returned);
  ASSERT_TRUE(f.completed.WaitFor(4));
  EXPECT_EQ(RunOrder(f.events), (std::vector<int>{0, 1, 2, 3}));
}

TEST(TaskQueue, SingleSlotRunsEachTaskWhollyOnTheSchedulerBeforeTheNext) {
  Fixture f("Serial", 0, 1);
  f.Block(0);
  for (int tag = 1; tag <= 3; ++tag) f.queue->Push(f.Make(tag));
  f.gate.Open();
  ASSERT_TRUE(f.completed.WaitFor(4));
  f.queue->WaitForRunningTasksToComplete();
  std::vector<Event> events = f.events.Values();
  // Four tasks with four phases each. Event 6, for example, belongs to task 6 / 4 = 1 and is phase
  // 6 % 4 = 2, the postprocess.
  ASSERT_EQ(events.size(), 16u);
  uint32_t scheduler = events[0].tid;
  const char phases[] = {'p', 'r', 'o', 'c'};
  for (size_t i = 0; i < events.size(); ++i) {
    EXPECT_EQ(events[i].tag, static_cast<int>(i / 4));
    EXPECT_EQ(events[i].phase, phases[i % 4]);
    EXPECT_EQ(events[i].tid, scheduler);
  }
}

TEST(TaskQueue, SeveralSlotsRunTogether) {
  Fixture f("Parallel", 0, 3);
  for (int tag = 0; tag < 3; ++tag) f.Block(tag);  // each waits at the gate in its own slot
  // Nothing is waiting here, so the count of 3 shows that running tasks are included.
  EXPECT_EQ(f.queue->TaskCount(), 3);
  f.gate.Open();
  ASSERT_TRUE(f.completed.WaitFor(3));
}

TEST(TaskQueue, GPUTaskPrefersGPUSlotAndFallsBackToAPlainSlot) {
  Fixture f("GPU", 0, 2, 1);
  TestTask* a = f.Make(1);
  a->MakeGPUTask();
  a->fGate = &f.gate;
  a->fStarted = &f.started;
  f.queue->Push(a);
  ASSERT_TRUE(f.started.WaitFor(1));
  EXPECT_EQ(a->fRunSlot, 0);  // slot 0 although both plain slots were free
  TestTask* b = f.Make(2);
  b->MakeGPUTask();
  f.queue->Push(b);
  // Task 1 is still at the gate, so the first completion can only be that of task 2.
  ASSERT_TRUE(f.completed.WaitFor(1));
  // The single GPU slot is taken by task 1, so task 2 runs in a plain slot.
  EXPECT_EQ(b->fRunSlot, -1);
  f.gate.Open();
  ASSERT_TRUE(f.completed.WaitFor(2));
}

TEST(TaskQueue, StopRunsQueuedTasksWithTheirStopFlagThenRefusesPushes) {
  Fixture f("Stop", 0, 1);
  TestTask* running = f.Make(0);
  // Stop blocks this thread until the task ends, so nobody could open a gate for it; the task has
  // to react to its stop flag instead.
  running->fWaitForStop = true;
  running->fStarted = &f.started;
  f.queue->Push(running);
  ASSERT_TRUE(f.started.WaitFor(1));
  for (int tag = 1; tag <= 3; ++tag) f.queue->Push(f.Make(tag));
  f.queue->Stop();
  // Stop returned only after every task ran, each seeing its stop flag.
  EXPECT_EQ(f.completed.Count(), 4);
  EXPECT_EQ(f.queue->TaskCount(), 0);
  for (TestTask* t : f.tasks) EXPECT_TRUE(t->fSawStop) << t->fTag;
  f.queue->Stop();  // returns at once
  TestTask* late = f.Make(9);
  // A refused task is not queued and stays usable: the same object is accepted below once the
  // queue has been started again.
  EXPECT_EQ(f.queue->Push(late), 1025);
  EXPECT_EQ(f.queue->TaskCount(), 0);
  EXPECT_EQ(f.queue->Start(), 0);
  EXPECT_EQ(f.queue->Push(late), 0);
  ASSERT_TRUE(f.completed.WaitFor(5));
}

TEST(TaskQueue, StopReleasesAPushWaitingForSpace) {
  Fixture f("StopWaiting", 1, 1);
  TestTask* running = f.Make(0);
  running->fWaitForStop = true;
  running->fStarted = &f.started;
  f.queue->Push(running);
  ASSERT_TRUE(f.started.WaitFor(1));
  f.queue->Push(f.Make(1));
  // Tasks 1 and 2 fill the limit of 1 plus one, so the next push has to wait.
  f.queue->Push(f.Make(2));
  TestTask* blocked = f.Make(3);
  std::atomic<int> result{-1};
  std::thread pusher([&] { result = f.queue->Push(blocked); });
  QVThreadSleep(100);
  f.queue->Stop();
  // The join makes sure the result is final before it is judged.
  pusher.join();
  // Either it got in before the stop took hold (and ran), or it was refused.
  if (result == 0)
    EXPECT_EQ(f.completed.Count(), 4);
  else
    EXPECT_EQ(result, 1025);
}

TEST(TaskQueue, RemoveQueuedTasksOnlyLeavesTheRunningTask) {
  Fixture f("Remove", 0, 1);
  f.Block(0);
  f.queue->Push(f.Make(1));
  f.queue->Push(f.Make(2));
  EXPECT_EQ(f.queue->TaskCount(), 3);
  f.queue->RemoveQueuedTasksOnly();
  EXPECT_EQ(f.queue->TaskCount(), 1);
  f.gate.Open();
  f.queue->WaitForRunningTasksToComplete();
  EXPECT_EQ(RunOrder(f.events), (std::vector<int>{0}));
  // Removed tasks neither run nor get TaskComplete; only task 0 is counted.
  EXPECT_EQ(f.completed.Count(), 1);
}

TEST(TaskQueue, RemoveQueuedTaskMatchesTheKeyObjectItself) {
  Fixture f("RemoveOne", 0, 1);
  f.Block(0);
  TestTask* a = f.Make(1);
  TestTask* b = f.Make(2);
  f.queue->Push(a);
  f.queue->Push(b);
  // A mutable copy is sure to be a separate object, while an immutable copy may be the same string
  // retained once more.
  CFStringRef lookalike = CFStringCreateMutableCopy(nullptr, 0, a->GetKey());
  ASSERT_NE(lookalike, a->GetKey());
  f.queue->RemoveQueuedTask(lookalike);
  EXPECT_EQ(f.queue->TaskCount(), 3);
  CFRelease(lookalike);
  f.queue->RemoveQueuedTask(a->GetKey());
  EXPECT_EQ(f.queue->TaskCount(), 2);
  f.gate.Open();
  f.queue->WaitForRunningTasksToComplete();
  EXPECT_EQ(RunOrder(f.events), (std::vector<int>{0, 2}));
}

TEST(TaskQueue, CopiesHoldTheirTasks) {
  Fixture f("Copies", 0, 1);
  TestTask* running = f.Block(0);
  TestTask* queued = f.Make(1);
  f.queue->Push(queued);
  CFArrayRef q = f.queue->GetQueuedTasksCopy();
  CFArrayRef r = f.queue->GetRunningTasksCopy();
  ASSERT_EQ(CFArrayGetCount(q), 1);
  ASSERT_EQ(CFArrayGetCount(r), 1);
  EXPECT_EQ(CFArrayGetValueAtIndex(q, 0), queued);
  EXPECT_EQ(CFArrayGetValueAtIndex(r, 0), running);
  // Includes the reference held by the copied array. The closed gate keeps the scheduler from
  // changing the count between the two readings.
  int32_t before = queued->RefCount();
  CFRelease(q);
  EXPECT_EQ(queued->RefCount(), before - 1);
  CFRelease(r);
}

TEST(TaskQueue, PushTasksQueuesAnArrayInOrder) {
  Fixture f("Array", 0, 1);
  f.Block(0);
  CFMutableArrayRef array = CFArrayCreateMutable(nullptr, 0, &CBaseCore::sArrayCallbacks);
  for (int tag = 1; tag <= 3; ++tag) CFArrayAppendValue(array, f.Make(tag));
  EXPECT_EQ(f.queue->PushTasks(array), 0);
  // The queued tasks must not depend on the array, which goes away before any of them can run.
  CFRelease(array);
  f.gate.Open();
  ASSERT_TRUE(f.completed.WaitFor(4));
  EXPECT_EQ(RunOrder(f.events), (std::vector<int>{0, 1, 2, 3}));
}

TEST(TaskQueue, ResetMakesATaskPushableAgain) {
  Fixture f("Reset", 0, 1);
  TestTask* t = f.Make(1);
  t->SetPriority(7);
  f.queue->Push(t);
  ASSERT_TRUE(f.completed.WaitFor(1));
  // The completion is counted inside TaskComplete, while the queue is still handling the task.
  // Resetting it before this wait could collide with that.
  f.queue->WaitForRunningTasksToComplete();
  t->Reset();
  EXPECT_EQ(t->GetKey(), nullptr);
  EXPECT_EQ(t->GetID(), -1);
  EXPECT_EQ(t->GetPriority(), 0u);
  f.queue->Push(t);
  ASSERT_TRUE(f.completed.WaitFor(2));
  // The counter belongs to the queue and goes on after a reset, so the second push gets 1 and not
  // 0 again.
  EXPECT_TRUE(SameString(t->GetKey(), "Reset-1"));
}

TEST(TaskQueueDump, ListsQueuedTasksInOrderWithTheirNames) {
  Fixture f("Dump", 0, 1);
  f.Block(0);
  TestTask* named = f.Make(1, 9);
  named->SetDisplayName(CFSTR("Import"));
  f.queue->Push(f.Make(2, 3));
  f.queue->Push(named);
  testing::internal::CaptureStderr();
  f.queue->DumpQueuedTasks();
  std::string text = testing::internal::GetCapturedStderr();
  // Import was pushed last and so has id 2, but priority 9 puts it before 3. The name part is left
  // out where none was set, and the running task Dump-0 is not listed.
  EXPECT_EQ(text,
            "DumpQueuedTasks - Start\n"
            "Id: Dump-2, Priority: 9 Name:Import\n"
            "Id: Dump-1, Priority: 3\n"
            "DumpQueuedTasks - End\n");
}

}  // namespace
