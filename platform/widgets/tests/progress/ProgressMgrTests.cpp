// The progress manager: a window that shows only after the delay, a modal loop that returns once
// its run has ended (from a worker too, also before the loop began), Cancel that sets the run's
// progress object's cancel flag, and stages announced by a worker shown in the window (also
// while the worker keeps renaming its stage).
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>
#include <QTimer>
#include <QWidget>

#include <atomic>
#include <chrono>
#include <thread>

#include "QVProgress.h"
#include "ZarvoProgressMgr.h"

namespace {

using namespace std::chrono_literals;

// Drives the one shared progress manager through a begin, a blocking runProgress on the test's own
// thread and an end, often called from fWorker. While the loop blocks the test body, the checks
// run inside it as timer callbacks: single shots for fixed moments, polls where the moment depends
// on load. The callbacks store what they saw in locals of the test, which are compared after the
// loop has returned. The manager outlives a test, so delay and title are set anew before each one
// and leftover runs are ended after it.
class ProgressMgrTest : public ::testing::Test {
 protected:
  void SetUp() override {
    fMgr->setDelay(500);
    fMgr->setTitle("Working");
  }
  void TearDown() override {
    // The worker is joined before leftover runs are ended, so it cannot begin or end a run while
    // the loop below drains them. A test that started no worker, or joined it itself, leaves
    // nothing joinable.
    if (fWorker.joinable()) fWorker.join();
    while (fMgr->progressRunning()) fMgr->endProgress();
  }
  // Starts a worker thread; TearDown joins it.
  void Work(std::function<void()> body) { fWorker = std::thread(std::move(body)); }
  // Calls check on the user-interface thread after ms, while a loop runs.
  static void At(int ms, std::function<void()> check) { QTimer::singleShot(ms, std::move(check)); }

  ZarvoProgressMgr* fMgr = ZarvoProgressMgr::sharedInstance();
  // Holds one worker at a time: assigning to a std::thread that is still joinable terminates the
  // program, so a second Work in a test needs a join first.
  std::thread fWorker;
};

TEST_F(ProgressMgrTest, WindowShowsOnlyAfterTheDelayAndTheLoopEndsWhenAWorkerEndsTheRun) {
  EXPECT_EQ(fMgr->delay(), 500);
  fMgr->setDelay(300);
  QWidget parent;
  const int handle = fMgr->beginProgress(&parent, 0);
  EXPECT_GT(handle, 0);
  EXPECT_TRUE(fMgr->progressRunning());
  std::atomic<bool> release{false};
  Work([&] {
    while (!release) std::this_thread::sleep_for(1ms);
    fMgr->endProgress(handle);
  });
  // Starts at the failing value, so a check that never ran cannot pass for a hidden window.
  bool shownEarly = true;
  bool shownLate = false;
  QString title;
  // 100 ms lies well before the 300 ms delay and 800 ms well after it, which leaves room for late
  // timers on both sides.
  At(100, [&] { shownEarly = fMgr->progressWindow(handle) != nullptr; });
  At(800, [&] {
    QWidget* window = fMgr->progressWindow(handle);
    shownLate = window && window->isVisible();
    if (window) title = window->findChild<QLabel*>("titleLabel")->text();
    release = true;
  });
  QElapsedTimer clock;
  clock.start();
  fMgr->runProgress(handle);
  // The worker ends the run only after the 800 ms check sets release. The clock starts after that
  // timer was armed, hence the slightly lower bound of 750.
  EXPECT_GE(clock.elapsed(), 750);
  EXPECT_FALSE(shownEarly);
  EXPECT_TRUE(shownLate);
  EXPECT_EQ(title, "Working");
  EXPECT_FALSE(fMgr->progressRunning());
  EXPECT_EQ(fMgr->progressWindow(handle), nullptr);
}

TEST_F(ProgressMgrTest, AnEndBeforeTheLoopIsLatched) {
  struct Case {
    const char* name;
    bool fromWorker;
  };
  for (const Case& c : {Case{"from a worker", true}, Case{"on the user-interface thread", false}}) {
    SCOPED_TRACE(c.name);
    const int handle = fMgr->beginProgress(nullptr, 0);
    if (c.fromWorker) {
      Work([&] { fMgr->endProgress(handle); });
      // Joining here puts the worker's end wholly before runProgress, and frees fWorker again.
      fWorker.join();
    } else {
      fMgr->endProgress(handle);
    }
    fMgr->endProgress(handle);  // ending an ended run does nothing
    EXPECT_FALSE(fMgr->progressRunning());
    QElapsedTimer clock;
    clock.start();
    fMgr->runProgress(handle);
    // 400 is below the 500 ms delay from SetUp, so a loop that waited for the window to come due
    // would fail.
    EXPECT_LT(clock.elapsed(), 400) << "the loop returns at once";
    QCoreApplication::processEvents();  // the queued end of the worker finds nothing to close
    EXPECT_EQ(fMgr->progressWindow(handle), nullptr);
  }
}

TEST_F(ProgressMgrTest, CancelSetsTheRunsCancelFlag) {
  fMgr->setDelay(0);
  const int handle = fMgr->beginProgress(nullptr, 0);
  fMgr->setCancelEnabled(true);
  // The test holds its own reference until the release at the end, since the flag is read again
  // after the run has ended.
  QVProgressRef progress = fMgr->copyCurrentProgress();
  ASSERT_NE(progress, nullptr);
  Work([&] {
    while (!QVProgressGetCancel(progress)) std::this_thread::sleep_for(1ms);
    fMgr->endProgress(handle);
  });
  // Polled: on a loaded machine the window may show late.
  bool clicked = false;
  QTimer poll;
  poll.callOnTimeout([&] {
    QWidget* window = fMgr->progressWindow(handle);
    auto* cancel = window ? window->findChild<QPushButton*>("cancelButton") : nullptr;
    // The poll goes on firing until the loop returns, so clicked keeps it from pressing the button
    // twice.
    if (clicked || !cancel || !cancel->isVisible()) return;
    QTest::mouseClick(cancel, Qt::LeftButton);
    clicked = true;
  });
  poll.start(20);
  // A failure above must not leave the loop running forever.
  bool rescued = false;
  QTimer safety;
  // Setting the flag lets the worker end the run and the loop return. The flag would then look
  // right without any click, so rescued tells the two apart.
  safety.callOnTimeout([&] {
    rescued = true;
    QVProgressSetCancel(progress, true);
  });
  safety.start(5000);
  fMgr->runProgress(handle);
  EXPECT_TRUE(clicked);
  EXPECT_FALSE(rescued);
  EXPECT_TRUE(QVProgressGetCancel(progress));
  QVProgressRelease(progress);
}

TEST_F(ProgressMgrTest, CancelButtonShowsOnlyWhenEnabledAndVisible) {
  struct Case {
    bool enabled, visible, shown;
  };
  fMgr->setDelay(0);
  for (const Case& c : {Case{true, true, true}, Case{false, true, false}, Case{true, false, false}}) {
    SCOPED_TRACE(testing::Message() << "enabled " << c.enabled << " visible " << c.visible);
    const int handle = fMgr->beginProgress(nullptr, 0);
    fMgr->setCancelEnabled(c.enabled);
    fMgr->setCancelVisible(c.visible);
    // Starts as the opposite of the expected value, so the case fails if the callback never runs.
    bool shown = !c.shown;
    At(30, [&] {
      QWidget* window = fMgr->progressWindow(handle);
      shown = window && window->findChild<QPushButton*>("cancelButton")->isVisible();
      fMgr->endProgress(handle);
    });
    fMgr->runProgress(handle);
    EXPECT_EQ(shown, c.shown);
  }
}

TEST_F(ProgressMgrTest, StagesFromAWorkerReachTheWindow) {
  fMgr->setDelay(0);
  const int handle = fMgr->beginProgress(nullptr, 0);
  std::atomic<bool> seen{false};
  int beginResult = -1;
  Work([&] {
    beginResult = fMgr->beginStage(0, "Reading", 10);
    QVProgressRef progress = fMgr->copyCurrentProgress();
    QVProgressDoProgressUpdateStage(progress, 4);
    QVProgressRelease(progress);
    while (!seen) std::this_thread::sleep_for(1ms);
    fMgr->endProgress(handle);
  });
  int value = -1, maximum = -1;
  QString stage;
  QTimer poll;
  poll.callOnTimeout([&] {
    QWidget* window = fMgr->progressWindow(handle);
    if (!window) return;
    auto* bar = window->findChild<QProgressBar*>("progressBar");
    value = bar->value();
    maximum = bar->maximum();
    stage = window->findChild<QLabel*>("stageLabel")->text();
    // Setting seen lets the worker end the run. If 4 never arrives, the poll gives up after some
    // 300 ticks of 10 ms, about 3 s, and the expectations below report the failure instead of a
    // hang.
    if (value == 4 || poll.property("ticks").toInt() > 300) seen = true;
    poll.setProperty("ticks", poll.property("ticks").toInt() + 1);
  });
  poll.start(10);
  fMgr->runProgress(handle);
  // beginResult is a plain int written by the worker; the join orders that write before the read
  // below.
  fWorker.join();
  EXPECT_EQ(beginResult, 0);
  EXPECT_EQ(value, 4);
  EXPECT_EQ(maximum, 10);
  EXPECT_EQ(stage, "Reading");
}

TEST_F(ProgressMgrTest, AStageRenamedWhileTheWindowRefreshesIsReadWhole) {
  fMgr->setDelay(0);
  const int handle = fMgr->beginProgress(nullptr, 0);
  std::atomic<bool> refreshed{false};
  // The renaming stops only when 20000 names are through and the poll has set refreshed, so reads
  // and renames overlap however fast either side is.
  Work([&] {
    // Each name is held by the progress object alone once the next one replaces it.
    for (int i = 0; i < 20000 || !refreshed; ++i) fMgr->beginStage(i, QStringLiteral("Stage %1").arg(i), 10);
    fMgr->endProgress(handle);
  });
  QStringList seen;
  QTimer poll;
  poll.callOnTimeout([&] {
    if (QWidget* window = fMgr->progressWindow(handle)) {
      seen << window->findChild<QLabel*>("stageLabel")->text();
      // True from the 21st reading on.
      if (seen.size() > 20) refreshed = true;
    }
  });
  poll.start(1);
  fMgr->runProgress(handle);
  fWorker.join();
  ASSERT_FALSE(seen.isEmpty());
  // An empty label is accepted because a poll may read it before a stage has reached the window.
  for (const QString& text : seen) EXPECT_TRUE(text.isEmpty() || text.startsWith("Stage ")) << text.toStdString();
}

TEST_F(ProgressMgrTest, IndeterminateRunWithoutHandleBeginsItsOwnRun) {
  fMgr->setDelay(0);
  ASSERT_FALSE(fMgr->progressRunning());
  int minimum = -1, maximum = -1;
  QString title;
  // Armed before the run exists, because the call below blocks and hands out no handle; the
  // callback therefore asks for the window without one.
  At(30, [&] {
    QWidget* window = fMgr->progressWindow();
    ASSERT_NE(window, nullptr);
    auto* bar = window->findChild<QProgressBar*>("progressBar");
    minimum = bar->minimum();
    maximum = bar->maximum();
    title = window->findChild<QLabel*>("titleLabel")->text();
    Work([&] { fMgr->endProgress(); });
  });
  fMgr->runProgressIndeterminate("Sorting");
  EXPECT_EQ(minimum, 0);
  // Qt draws a bar whose minimum and maximum are both 0 as busy, without a percentage.
  EXPECT_EQ(maximum, 0) << "a busy indicator";
  EXPECT_EQ(title, "Sorting");
  EXPECT_FALSE(fMgr->progressRunning());
}

TEST_F(ProgressMgrTest, StageWithoutRunAndCancelledStage) {
  // With no run the result is 0, the same as for a stage begun in a live run, so 0 alone does not
  // prove that a stage was recorded.
  EXPECT_EQ(fMgr->beginStage(0, "Nothing", 3), 0);
  EXPECT_EQ(fMgr->copyCurrentProgress(), nullptr);
  fMgr->beginProgress(nullptr, 0);
  QVProgressRef progress = fMgr->copyCurrentProgress();
  QVProgressSetCancel(progress, true);
  // Once the cancel flag is set, beginStage answers 1007 instead of 0, so a caller can learn of
  // the cancel from the result.
  EXPECT_EQ(fMgr->beginStage(0, "Reading", 3), 1007);
  QVProgressRelease(progress);
  fMgr->endProgress();
}

}  // namespace
