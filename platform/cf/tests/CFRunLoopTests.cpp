// Tests of CFRunLoop: functions performed on a worker's run loop and on the main run loop
// (with and without a Qt application), time-outs and stopping from another thread.
#include "CFTestSupport.h"

#include <gtest/gtest.h>

#include <QCoreApplication>
#include <atomic>
#include <future>
#include <thread>
#include <vector>

using namespace cftest;

namespace {

struct Record {
  std::atomic<int> calls{0};
  std::thread::id ranOn;
  std::vector<int> order;
};

void Note(void* ctx) {
  auto* r = static_cast<Record*>(ctx);
  r->ranOn = std::this_thread::get_id();
  r->calls++;
}

}  // namespace

TEST(CFRunLoop, PerformOnAWorkerThread) {
  Record record;
  std::promise<CFRunLoopRef> loopReady;
  std::atomic<CFRunLoopRunResult> result{0};
  std::thread::id workerId;
  std::thread worker([&] {
    workerId = std::this_thread::get_id();
    CFRunLoopRef rl = CFRunLoopGetCurrent();
    EXPECT_NE(rl, CFRunLoopGetMain());
    CFRetain(rl);
    loopReady.set_value(rl);
    result = CFRunLoopRunInMode(kCFRunLoopDefaultMode, 10.0, true);
  });
  CFRunLoopRef rl = loopReady.get_future().get();
  CFRunLoopPerformFunction(rl, Note, &record);
  worker.join();
  CFRelease(rl);  // the worker's run loop outlived its thread through this reference
  EXPECT_EQ(result.load(), kCFRunLoopRunHandledSource);
  EXPECT_EQ(record.calls, 1);
  EXPECT_EQ(record.ranOn, workerId);
}

TEST(CFRunLoop, PerformOnTheMainLoopFromAnotherThread) {
  ASSERT_EQ(QCoreApplication::instance(), nullptr);
  EXPECT_EQ(CFRunLoopGetCurrent(), CFRunLoopGetMain());  // the test body runs on the main thread
  Record record;
  std::thread poster([&] { CFRunLoopPerformFunction(CFRunLoopGetMain(), Note, &record); });
  EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 10.0, true), kCFRunLoopRunHandledSource);
  poster.join();
  EXPECT_EQ(record.calls, 1);
  EXPECT_EQ(record.ranOn, std::this_thread::get_id());
}

TEST(CFRunLoop, TimeOutsAndEmptyRuns) {
  EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false), kCFRunLoopRunFinished);
  EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0.05, false), kCFRunLoopRunTimedOut);
  Record record;
  CFRunLoopPerformFunction(CFRunLoopGetCurrent(), Note, &record);
  CFRunLoopPerformFunction(CFRunLoopGetCurrent(), Note, &record);
  // A zero-length run still drains what is queued.
  EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 0, false), kCFRunLoopRunTimedOut);
  EXPECT_EQ(record.calls, 2);
  EXPECT_EQ(CFRunLoopCopyCurrentMode(CFRunLoopGetCurrent()), nullptr);
}

TEST(CFRunLoop, StopEndsRunFromAnotherThread) {
  std::promise<CFRunLoopRef> loopReady;
  std::atomic<bool> returned{false};
  std::thread worker([&] {
    CFRunLoopRef rl = CFRunLoopGetCurrent();
    CFRetain(rl);
    loopReady.set_value(rl);
    CFRunLoopRun();  // until stopped
    returned = true;
  });
  CFRunLoopRef rl = loopReady.get_future().get();
  // Functions run while the loop runs; the last one reports the mode it ran in.
  struct Probe {
    CFRunLoopRef rl;
    std::promise<std::string> mode;
  } probe{rl, {}};
  CFRunLoopPerformFunction(
      rl,
      [](void* ctx) {
        auto* p = static_cast<Probe*>(ctx);
        Ref mode(CFRunLoopCopyCurrentMode(p->rl));
        p->mode.set_value(Text(mode));
      },
      &probe);
  EXPECT_EQ(probe.mode.get_future().get(), "kCFRunLoopDefaultMode");
  CFRunLoopWakeUp(rl);  // waking alone does not end the run
  CFRunLoopStop(rl);
  worker.join();
  EXPECT_TRUE(returned);
  CFRelease(rl);
}

TEST(CFRunLoop, MainLoopPostsToQtWhenAnApplicationExists) {
  Record early;
  CFRunLoopPerformFunction(CFRunLoopGetMain(), Note, &early);  // queued before Qt exists
  int argc = 1;
  char name[] = "cf_tests";
  char* argv[] = {name, nullptr};
  {
    QCoreApplication app(argc, argv);
    Record late;
    std::thread poster([&] { CFRunLoopPerformFunction(CFRunLoopGetMain(), Note, &late); });
    poster.join();
    EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 10.0, true), kCFRunLoopRunHandledSource);
    EXPECT_EQ(early.calls, 1);  // the earlier function keeps its place in line
    if (late.calls == 0) {
      EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 10.0, true), kCFRunLoopRunHandledSource);
    }
    EXPECT_EQ(late.calls, 1);
    EXPECT_EQ(late.ranOn, std::this_thread::get_id());

    // Functions also run from the application's own event loop.
    Record viaExec;
    std::thread again([&] {
      CFRunLoopPerformFunction(CFRunLoopGetMain(), Note, &viaExec);
      CFRunLoopPerformFunction(
          CFRunLoopGetMain(), [](void*) { QCoreApplication::quit(); }, nullptr);
    });
    again.join();
    app.exec();
    EXPECT_EQ(viaExec.calls, 1);

    // Stop from another thread ends a nested run.
    std::thread stopper([] {
      std::this_thread::sleep_for(std::chrono::milliseconds(50));
      CFRunLoopStop(CFRunLoopGetMain());
    });
    EXPECT_EQ(CFRunLoopRunInMode(kCFRunLoopDefaultMode, 10.0, false), kCFRunLoopRunStopped);
    stopper.join();
  }
}
