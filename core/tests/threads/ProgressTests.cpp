// Progress objects: announcements reach the watcher, its 1007 cancels, cancel callbacks
// hear every change of the flag, also from other threads.
#include <gtest/gtest.h>

#include <CoreFoundation/CFString.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "QVProgress.h"
#include "ThreadTestSupport.h"

namespace {

// The tests pass this as the context of QVProgressSetCB, and Watch gets it back through
// QVProgressGetContext. It must stay alive for as long as announcements are made on the progress
// object.
struct Watcher {
  std::vector<QVProgressCmdType> commands;
  int answer = 0;
  // Borrowed, not retained, and overwritten by each command, so a test compares it before making
  // its next announcement.
  CFStringRef nameSeen = nullptr;
};

// The answer is what the announcing call gets back: 0 lets the work go on, 1007 also sets the
// cancel flag, and 1003 is handed through without cancelling.
int Watch(QVProgressRef p, QVProgressCmdType command) {
  auto* w = static_cast<Watcher*>(QVProgressGetContext(p));
  w->commands.push_back(command);
  w->nameSeen = QVProgressGetStageName(p);
  return w->answer;
}

// Gets one entry per callback, so the size counts the notifications and the values give their
// order. It has no lock and is used only where the flag changes on the test's own thread.
struct CancelLog {
  std::vector<bool> states;
};

void OnCancel(QVProgressRef, void* context, bool cancelled) {
  static_cast<CancelLog*>(context)->states.push_back(cancelled);
}

// Each test gets its own progress object, so no cancel flag, watcher or callback carries over from
// another test.
class Progress : public ::testing::Test {
 protected:
  void SetUp() override { p = QVProgressCreate(); }
  void TearDown() override { QVProgressRelease(p); }
  QVProgressRef p = nullptr;
};

TEST_F(Progress, WatcherCancelOnUpdateCancelsAndNotifiesOnce) {
  Watcher w;
  w.answer = 1007;
  CancelLog a, b;
  QVProgressSetCB(p, &Watch, &w);
  QVProgressAddCancelCB(p, &OnCancel, &a);
  QVProgressAddCancelCB(p, &OnCancel, &b);
  EXPECT_EQ(QVProgressDoProgressUpdateStage(p, 3), 1007);
  EXPECT_TRUE(QVProgressGetCancel(p));
  // The new value is kept even though the same call ended in a cancel.
  EXPECT_EQ(QVProgressGetStageValue(p), 3);
  // Comparing the whole vector also catches a repeated notification, which would give {true,
  // true}.
  EXPECT_EQ(a.states, std::vector<bool>{true});
  EXPECT_EQ(b.states, std::vector<bool>{true});
}

TEST_F(Progress, SetCancelNotifiesOnlyOnChange) {
  CancelLog log;
  QVProgressAddCancelCB(p, &OnCancel, &log);
  QVProgressSetCancel(p, true);
  // The flag is already true, so this call must add no second entry to the log.
  QVProgressSetCancel(p, true);
  EXPECT_EQ(log.states, std::vector<bool>{true});
  QVProgressSetCancel(p, false);
  EXPECT_EQ(log.states, (std::vector<bool>{true, false}));
  EXPECT_FALSE(QVProgressGetCancel(p));
}

// The registrations are a, b, a. Taking out one pair of OnCancel and a leaves one for each log,
// hence one entry each. Removal by function alone could drop b, and removal of every match would
// leave a empty.
TEST_F(Progress, SameFunctionTwoContextsAndRemovingOnePair) {
  CancelLog a, b;
  QVProgressAddCancelCB(p, &OnCancel, &a);
  QVProgressAddCancelCB(p, &OnCancel, &b);
  QVProgressAddCancelCB(p, &OnCancel, &a);     // duplicates are allowed
  QVProgressRemoveCancelCB(p, &OnCancel, &a);  // removes the first pair only
  QVProgressSetCancel(p, true);
  EXPECT_EQ(a.states.size(), 1u);
  EXPECT_EQ(b.states.size(), 1u);
}

TEST_F(Progress, BeginStageSetsDataBeforeTheWatcherSeesIt) {
  Watcher w;
  QVProgressSetCB(p, &Watch, &w);
  // A value other than 0 is needed here, or the later check could not show that beginning a stage
  // resets it.
  QVProgressSetStageValue(p, 5);
  EXPECT_EQ(QVProgressDoProgressBeginStage(p, 2, CFSTR("Reading"), 10), 0);
  EXPECT_EQ(QVProgressGetStage(p), 2);
  EXPECT_EQ(QVProgressGetStageCount(p), 10);
  EXPECT_EQ(QVProgressGetStageValue(p), 0);
  ASSERT_EQ(w.commands, std::vector<QVProgressCmdType>{kQVProgressBeginStage});
  ASSERT_NE(w.nameSeen, nullptr);
  EXPECT_EQ(CFStringCompare(w.nameSeen, CFSTR("Reading"), 0), kCFCompareEqualTo);
  EXPECT_EQ(QVProgressDoProgressEndStage(p), 0);
  EXPECT_EQ(QVProgressDoProgress(p, kQVProgressEnd), 0);
  // The same record in numbers: 1 is the begin-stage command checked above, 3 came from ending the
  // stage and 4 is kQVProgressEnd.
  EXPECT_EQ(w.commands, (std::vector<QVProgressCmdType>{1, 3, 4}));
}

TEST_F(Progress, WithoutWatcherNothingCancels) {
  EXPECT_EQ(QVProgressDoProgress(p, kQVProgressBegin), 0);
  EXPECT_EQ(QVProgressDoProgressBeginStage(p, 1, nullptr, 3), 0);
  EXPECT_EQ(QVProgressDoProgressUpdateStage(p, 1), 0);
  EXPECT_EQ(QVProgressDoProgressEndStage(p), 0);
  EXPECT_FALSE(QVProgressGetCancel(p));
}

TEST_F(Progress, OtherWatcherErrorsPassThroughWithoutCancelling) {
  Watcher w;
  w.answer = 1003;
  QVProgressSetCB(p, &Watch, &w);
  EXPECT_EQ(QVProgressDoProgressUpdateStage(p, 1), 1003);
  EXPECT_FALSE(QVProgressGetCancel(p));
}

TEST_F(Progress, TitleAndRefconAreKept) {
  QVProgressSetTitle(p, CFSTR("Export"));
  EXPECT_EQ(CFStringCompare(QVProgressGetTitle(p), CFSTR("Export"), 0), kCFCompareEqualTo);
  QVProgressSetTitle(p, nullptr);
  EXPECT_EQ(QVProgressGetTitle(p), nullptr);
  QVProgressSetRefcon(p, 42);
  EXPECT_EQ(QVProgressGetRefcon(p), 42);
}

TEST(ProgressNull, NullObjectAnswersQuietly) {
  EXPECT_EQ(QVProgressDoProgressBeginStage(nullptr, 1, nullptr, 1), 0);
  EXPECT_EQ(QVProgressDoProgressUpdateStage(nullptr, 1), 0);
  EXPECT_EQ(QVProgressDoProgressEndStage(nullptr), 0);
  QVProgressSetCancel(nullptr, true);
  // OnCancel would write through its null context if it ever ran, so this also relies on nothing
  // being registered or called.
  QVProgressAddCancelCB(nullptr, &OnCancel, nullptr);
  QVProgressRemoveCancelCB(nullptr, &OnCancel, nullptr);
  EXPECT_FALSE(QVProgressGetCancel(nullptr));
}

// A worker announces and polls while another thread cancels.
struct Shared {
  std::atomic<int> callbacks{0};
  std::thread::id callbackThread;  // written and read on the cancelling thread, then joined
  std::thread::id canceller;
};

// Reads the flag back from inside the callback, which holds only if the new state is stored before
// the callbacks run.
void CountCancel(QVProgressRef p, void* context, bool cancelled) {
  auto* s = static_cast<Shared*>(context);
  ++s->callbacks;
  s->callbackThread = std::this_thread::get_id();
  EXPECT_EQ(QVProgressGetCancel(p), cancelled);  // the lock is recursive
}

// Answers 0 each time, so a cancel seen by the worker can come only from the other thread.
int CountingWatcher(QVProgressRef, QVProgressCmdType) { return 0; }

TEST_F(Progress, CancelFromAnotherThreadStopsAPollingWorker) {
  Shared shared;
  QVProgressSetCB(p, &CountingWatcher, nullptr);
  QVProgressAddCancelCB(p, &CountCancel, &shared);
  TestCounter working;
  // The worker polls until it sees the cancel; the deadline only keeps a broken flag
  // from hanging the run (a count bound would let a fast worker finish before the
  // canceller is scheduled).
  std::atomic<bool> sawCancel{false};
  std::thread worker([&] {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    QVProgressDoProgressBeginStage(p, 1, CFSTR("Work"), 1000000);
    for (int i = 0; std::chrono::steady_clock::now() < deadline; ++i) {
      if (QVProgressGetCancel(p)) {
        sawCancel = true;
        break;
      }
      QVProgressDoProgressUpdateStage(p, i % 1000000);
      // Signals once, after the eleventh update, so the cancel arrives while the worker is already
      // in its loop.
      if (i == 10) working.Add();
    }
    QVProgressDoProgressEndStage(p);
  });
  ASSERT_TRUE(working.WaitFor(1));
  std::thread canceller([&] {
    shared.canceller = std::this_thread::get_id();
    QVProgressSetCancel(p, true);
  });
  canceller.join();
  worker.join();
  // Tells a cancel that was seen from a loop that merely ran into its deadline.
  EXPECT_TRUE(sawCancel.load());
  EXPECT_EQ(shared.callbacks.load(), 1);
  // Callbacks run on the thread that called QVProgressSetCancel, not on the one doing the work.
  EXPECT_EQ(shared.callbackThread, shared.canceller);
}

}  // namespace
