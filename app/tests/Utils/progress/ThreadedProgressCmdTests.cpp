// The threaded progress command: the job runs on the command's thread with the progress run's
// progress object, its code comes back from execute (1007 after Cancel, 0 without a job), and
// the run begins and ends even when the job returns before the modal loop starts.
#include <gtest/gtest.h>

#include <QElapsedTimer>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QTest>
#include <QThread>
#include <QTimer>

#include <atomic>
#include <chrono>
#include <thread>

#include "HMThreadedProgressCmd.h"
#include "QVProgress.h"
#include "ZarvoProgressMgr.h"

namespace {

using namespace std::chrono_literals;

class ThreadedProgressCmdTest : public ::testing::Test {
 protected:
  // The manager is shared by the tests, so a delay set in one would carry over into the next
  // without this.
  void SetUp() override { fMgr->setDelay(500); }
  // Waits on the job's thread until the user-interface thread lets it go (or 10 s pass).
  static void Hold(const std::atomic<bool>& release) {
    // The limit lets a test whose release never comes fail on its expectations instead of hanging.
    for (int i = 0; i < 10000 && !release; ++i) std::this_thread::sleep_for(1ms);
  }
  ZarvoProgressMgr* fMgr = ZarvoProgressMgr::sharedInstance();
};

TEST_F(ThreadedProgressCmdTest, JobsCodeComesBackAndTheRunBeginsAndEnds) {
  // A loop that missed an end made before it began would wait out this delay and more.
  fMgr->setDelay(5000);
  struct Case {
    const char* name;
    bool withJob;
    int code;
  };
  // The codes 42 and 1003 must come through execute() unchanged; without a job nothing supplies a
  // code and 0 is expected.
  for (const Case& c : {Case{"an empty job", false, 0}, Case{"a job that returns at once", true, 42},
                        Case{"a failing job", true, 1003}}) {
    SCOPED_TRACE(c.name);
    // Plain bools serve here because the job writes them and the test reads them only after
    // execute() has returned.
    bool runningDuringJob = false;
    bool hadProgress = false;
    bool otherThread = false;
    HMThreadedProgressCmd::Job job;
    if (c.withJob) {
      // The other variables are captured by reference, which is sound because they outlive the
      // blocking execute() call.
      job = [&, code = c.code](__QVProgress* progress) {
        runningDuringJob = fMgr->progressRunning();
        hadProgress = progress != nullptr;
        otherThread = QThread::currentThread() != qApp->thread();
        return code;
      };
    }
    HMThreadedProgressCmd cmd;
    QElapsedTimer clock;
    clock.start();
    EXPECT_EQ(cmd.execute("Preparing", false, job, nullptr), c.code);
    // The limit lies below the 5000 ms delay, so a loop that waited the delay out would fail here.
    EXPECT_LT(clock.elapsed(), 4000) << "the loop returns once the job has ended the run";
    EXPECT_FALSE(fMgr->progressRunning()) << "the run has ended";
    EXPECT_TRUE(cmd.isFinished());
    EXPECT_EQ(fMgr->title(), "Preparing");
    if (c.withJob) {
      EXPECT_TRUE(runningDuringJob);
      EXPECT_TRUE(hadProgress);
      EXPECT_TRUE(otherThread);
    }
  }
}

TEST_F(ThreadedProgressCmdTest, CancelledJobReturns1007) {
  fMgr->setDelay(0);
  // Polled: on a loaded machine the window may show well after the job has started.
  bool clicked = false;
  // execute() blocks this thread in its modal loop, so the click has to come from a timer that
  // fires inside that loop.
  QTimer poll;
  poll.callOnTimeout([&] {
    QWidget* window = fMgr->progressWindow();
    if (clicked || !window) return;
    auto* cancel = window->findChild<QPushButton*>("cancelButton");
    // The button can exist while hidden, so being found is not enough to click it.
    if (!cancel || !cancel->isVisible()) return;
    QTest::mouseClick(cancel, Qt::LeftButton);
    clicked = true;
  });
  poll.start(20);
  HMThreadedProgressCmd cmd;
  // Must come before execute(): cancel is off by default, and with the button hidden the poll
  // would never click.
  cmd.setCancelEnabled(true);
  const int result = cmd.execute(
      "Exporting", false,
      [](__QVProgress* progress) {
        // If no cancel arrives, the job gives up after at least 10 s and returns 0, which fails
        // the check for 1007.
        for (int i = 0; i < 10000; ++i) {
          if (QVProgressGetCancel(progress)) return 1007;
          std::this_thread::sleep_for(1ms);
        }
        return 0;
      },
      nullptr);
  EXPECT_TRUE(clicked);
  EXPECT_EQ(result, 1007);
}

TEST_F(ThreadedProgressCmdTest, WindowShowsAfterTheDelayWithoutCancelUnlessEnabled) {
  fMgr->setDelay(300);
  std::atomic<bool> release{false};
  // Each flag starts at the opposite of what is expected, so a timer callback that never runs
  // fails the test rather than passing it.
  bool shownEarly = true;
  bool shownLate = false;
  bool cancelShown = true;
  QString title;
  // The two looks fall on either side of the 300 ms delay, at 100 ms and 800 ms; both timers are
  // set before execute() and fire in its loop.
  QTimer::singleShot(100, [&] { shownEarly = fMgr->progressWindow() != nullptr; });
  QTimer::singleShot(800, [&] {
    if (QWidget* window = fMgr->progressWindow()) {
      shownLate = window->isVisible();
      cancelShown = window->findChild<QPushButton*>("cancelButton")->isVisible();
      title = window->findChild<QLabel*>("titleLabel")->text();
    }
    // Set even when no window was found, so that the job ends at once and execute() can return.
    release = true;
  });
  HMThreadedProgressCmd cmd;
  EXPECT_EQ(cmd.execute(
                "Repairing Folders", false,
                [&](__QVProgress*) {
                  Hold(release);
                  return 7;
                },
                nullptr),
            7);
  EXPECT_FALSE(shownEarly);
  EXPECT_TRUE(shownLate);
  EXPECT_FALSE(cancelShown) << "cancel is off unless the caller enables it";
  EXPECT_EQ(title, "Repairing Folders");
}

TEST_F(ThreadedProgressCmdTest, BarFollowsTheJobOrShowsABusyIndicator) {
  struct Case {
    bool indeterminate;
    int maximum;
    int value;
  };
  fMgr->setDelay(0);
  // Both cases send the same reports, 5 of 8 steps. The indeterminate run must keep the maximum at
  // 0, which makes QProgressBar draw a busy indicator.
  for (const Case& c : {Case{false, 8, 5}, Case{true, 0, 0}}) {
    SCOPED_TRACE(c.indeterminate ? "indeterminate" : "determinate");
    std::atomic<bool> announced{false};
    std::atomic<bool> release{false};
    // Neither case expects -1, so a bar that was never read cannot pass for a match.
    int maximum = -1, value = -1;
    QTimer poll;
    poll.callOnTimeout([&] {
      QWidget* window = fMgr->progressWindow();
      // The window may show before the job has reported, so the bar is read only once both have
      // happened.
      if (!window || !announced) return;
      QCoreApplication::processEvents();  // the refresh queued by the last announcement
      auto* bar = window->findChild<QProgressBar*>("progressBar");
      maximum = bar->maximum();
      value = bar->value();
      release = true;
    });
    poll.start(20);
    HMThreadedProgressCmd cmd;
    cmd.execute(
        "Ingesting Presets", c.indeterminate,
        [&](__QVProgress* progress) {
          QVProgressDoProgressBeginStage(progress, 0, nullptr, 8);
          QVProgressDoProgressUpdateStage(progress, 5);
          // Set after both reports, so the poll cannot read the bar between them; the hold that
          // follows keeps the run, and with it the window, going until the bar has been read.
          announced = true;
          Hold(release);
          return 0;
        },
        nullptr);
    EXPECT_EQ(maximum, c.maximum);
    if (!c.indeterminate) {
      EXPECT_EQ(value, c.value);
    }
  }
}

}  // namespace
