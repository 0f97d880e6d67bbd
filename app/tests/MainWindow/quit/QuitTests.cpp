// Closing the main window and quitting: refusal while processing, the question while jobs
// run, the closing flag on every road out, and the session's statistics in the log.
#include <gtest/gtest.h>

#include <QCloseEvent>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QSemaphore>
#include <QThread>

#include "EventWaits.h"
#include "HMBatchMgr.h"
#include "HMHostConfig.h"
#include "HMMainWindow.h"
#include "HMPluginWizard.h"
#include "HMSessionStats.h"
#include "IQVBackgroundTaskMgrImplementation.h"
#include "QVBackgroundTaskMgr.h"
#include "QVBackgroundTaskMgrJobParams.h"
#include "QVShortcutManager.h"
#include "ZarvoMessageBox.h"
#include "ZarvoProgressMgr.h"
#include "ZelkTestSupport.h"

namespace {

class Quit : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
    ZarvoMessageBox::setResponder([this](const ZarvoMessageBoxRecord& record) {
      fBoxes.push_back(record);
      return fAnswer;
    });
  }
  void TearDown() override {
    ZarvoMessageBox::setResponder({});
    HMPluginWizard::sharedInstance()->setRunningForTesting(false);
    HMBatchMgr::sharedInstance()->jobRunning = false;
    HMMainWindow::setSignalQuitForTesting(-1, 10000);
  }
  // Sends a close event; whether the window accepted it.
  static bool Close(HMMainWindow& window) {
    QCloseEvent event;
    QCoreApplication::sendEvent(&window, &event);
    return event.isAccepted();
  }

  std::vector<ZarvoMessageBoxRecord> fBoxes;
  QString fAnswer = QStringLiteral("OK");
};

// While a module batch runs or the batch manager has a job, closing is refused with a warning;
// the closing flag is down again afterwards, and the next close goes through.
TEST_F(Quit, RefusedWhileProcessing) {
  struct Case {
    const char* what;
    std::function<void(bool)> busy;
  } cases[] = {{"module batch", [](bool b) { HMPluginWizard::sharedInstance()->setRunningForTesting(b); }},
               {"batch manager", [](bool b) { HMBatchMgr::sharedInstance()->jobRunning = b; }}};
  for (const Case& c : cases) {
    HMMainWindow window;
    QVShortcutManager::instance()->registerListener(&window);
    fBoxes.clear();
    c.busy(true);
    EXPECT_FALSE(Close(window)) << c.what;
    EXPECT_FALSE(window.isClosing()) << c.what;
    ASSERT_EQ(fBoxes.size(), 1u) << c.what;
    EXPECT_EQ(fBoxes[0].title, HMHostConfig::sharedInstance()->productName());
    EXPECT_EQ(fBoxes[0].text,
              "You cannot quit the application while processing. Finish processing the selected photos and try again.");
    // A refused close leaves the window listening to the shortcut manager; a close that goes
    // through unregisters it.
    c.busy(false);
    EXPECT_TRUE(QVShortcutManager::instance()->isListener(&window)) << c.what;
    EXPECT_TRUE(Close(window)) << c.what;
    EXPECT_TRUE(window.isClosing()) << c.what;
    EXPECT_EQ(fBoxes.size(), 1u) << c.what;
    EXPECT_FALSE(QVShortcutManager::instance()->isListener(&window)) << c.what;
  }
}

// A job that runs until released.
class HeldJob : public IQVBackgroundTaskMgrImplementation {
 public:
  explicit HeldJob(QSemaphore* release) : fRelease(release) {}
  void run() override { fRelease->acquire(); }

 private:
  QSemaphore* fRelease;
};

// With a background job running, closing asks "Quit Confirmation": Cancel keeps the window
// (flag down), OK closes it; without jobs nothing is asked.
TEST_F(Quit, ConfirmationWhileJobsRun) {
  // Outlives the window, whose task manager waits for the job when it goes.
  QSemaphore release;
  HMMainWindow window;
  ASSERT_EQ(window.appDidFinishLaunching(false), 0);
  EXPECT_TRUE(window.taskMgrCanQuit());
  EXPECT_TRUE(fBoxes.empty());

  QVRef<HeldJob> job(new HeldJob(&release));
  QVRef<QVBackgroundTaskMgrJobParams> params(new QVBackgroundTaskMgrJobParams());
  params->name = QStringLiteral("Import");
  int id = 0;
  ASSERT_EQ(window.taskMgr()->addJob(job.get(), params.get(), &id), 0);
  ASSERT_EQ(window.taskMgr()->runningJobs(), 1);

  fAnswer = QStringLiteral("Cancel");
  EXPECT_FALSE(Close(window));
  EXPECT_FALSE(window.isClosing());
  ASSERT_EQ(fBoxes.size(), 1u);
  EXPECT_EQ(fBoxes[0].title, QString());
  EXPECT_EQ(fBoxes[0].text, "Quit Confirmation");
  EXPECT_EQ(fBoxes[0].informativeText,
            "One or more import or background tasks are running. Are you sure you want to quit?");

  fAnswer = QStringLiteral("OK");
  EXPECT_TRUE(Close(window));
  EXPECT_TRUE(window.isClosing());
  EXPECT_EQ(fBoxes.size(), 2u);
  release.release();
}

// A job of the window's own that the user did not start (the browse grid's listing: askAtQuit
// false) is cancelled at quit without the question; a job the user started beside it still asks.
TEST_F(Quit, TheWindowsOwnJobsDoNotAsk) {
  // Runs until its cancel flag is set (the task manager's shutdown sets it).
  class ListingJob : public IQVBackgroundTaskMgrImplementation {
   public:
    void run() override {
      fStarted.release();
      while (!QVProgressGetCancel(progress())) QThread::msleep(1);
    }
    QSemaphore fStarted;
  };
  QSemaphore release;
  HMMainWindow window;
  ASSERT_EQ(window.appDidFinishLaunching(false), 0);
  QVRef<ListingJob> listing(new ListingJob());
  QVRef<QVBackgroundTaskMgrJobParams> own(new QVBackgroundTaskMgrJobParams());
  own->name = QStringLiteral("Browse.View");
  own->askAtQuit = false;
  int id = 0;
  ASSERT_EQ(window.taskMgr()->addJob(listing.get(), own.get(), &id), 0);
  ASSERT_TRUE(listing->fStarted.tryAcquire(1, 10000));
  EXPECT_EQ(window.taskMgr()->runningJobs(), 1);
  EXPECT_EQ(window.taskMgr()->runningJobsAskingAtQuit(), 0);
  EXPECT_TRUE(window.taskMgrCanQuit());
  EXPECT_TRUE(fBoxes.empty());

  QVRef<HeldJob> job(new HeldJob(&release));
  QVRef<QVBackgroundTaskMgrJobParams> params(new QVBackgroundTaskMgrJobParams());
  params->name = QStringLiteral("Import");
  ASSERT_EQ(window.taskMgr()->addJob(job.get(), params.get(), &id), 0);
  EXPECT_EQ(window.taskMgr()->runningJobsAskingAtQuit(), 1);
  fAnswer = QStringLiteral("Cancel");
  EXPECT_FALSE(window.taskMgrCanQuit());
  EXPECT_EQ(fBoxes.size(), 1u);
  release.release();
  // The import ends; the listing runs on.
  QElapsedTimer clock;
  clock.start();
  while (window.taskMgr()->runningJobs() > 1 && clock.elapsed() < 60000) QThread::msleep(1);
  ASSERT_EQ(window.taskMgr()->runningJobs(), 1);
  fBoxes.clear();
  EXPECT_TRUE(Close(window));
  EXPECT_TRUE(fBoxes.empty());
}

// A quit asked by a signal asks nothing: while processing it goes on, and running jobs are
// cancelled their own way and waited for within the bound (a job that ignores its cancel
// holds the quit only that long); the log names what was cancelled.
TEST_F(Quit, ASignalsQuitAsksNothingAndCancelsTheJobs) {
  // Runs until its cancel flag is set, or (one that ignores it) until released.
  class SignalJob : public IQVBackgroundTaskMgrImplementation {
   public:
    SignalJob(bool heedsCancel, QSemaphore* release) : fHeeds(heedsCancel), fRelease(release) {}
    void run() override {
      fStarted.release();
      if (!fHeeds) fRelease->acquire();
      while (fHeeds && !QVProgressGetCancel(progress())) QThread::msleep(1);
    }
    QSemaphore fStarted;

   private:
    bool fHeeds;
    QSemaphore* fRelease;
  };
  struct Case {
    const char* what;
    bool processing;
    bool heedsCancel;
    const char* line;
  } cases[] = {
      {"an import that heeds its cancel", false, true, "Quit at a signal: cancelled 1 running job(s): Import."},
      {"a job that ignores it", false, false,
       "Quit at a signal: cancelled 1 running job(s): Import; still running after 300 ms."},
      {"a module batch", true, true, "Quit at a signal while processing: the processing ends."},
  };
  for (const Case& c : cases) {
    QSemaphore release;
    HMMainWindow::setSignalQuitForTesting(1, 300);
    HMMainWindow window;
    ASSERT_EQ(window.appDidFinishLaunching(false), 0) << c.what;
    QVRef<SignalJob> job(new SignalJob(c.heedsCancel, &release));
    QVRef<QVBackgroundTaskMgrJobParams> params(new QVBackgroundTaskMgrJobParams());
    params->name = QStringLiteral("Import");
    int id = 0;
    ASSERT_EQ(window.taskMgr()->addJob(job.get(), params.get(), &id), 0) << c.what;
    ASSERT_TRUE(job->fStarted.tryAcquire(1, 10000)) << c.what;
    HMPluginWizard::sharedInstance()->setRunningForTesting(c.processing);
    fBoxes.clear();
    zelktest::LogCapture log;
    QElapsedTimer clock;
    clock.start();
    EXPECT_TRUE(Close(window)) << c.what;
    EXPECT_LT(clock.elapsed(), 5000) << c.what;
    EXPECT_TRUE(fBoxes.empty()) << c.what;
    EXPECT_TRUE(log.Contains(c.line)) << c.what;
    if (c.heedsCancel) EXPECT_EQ(window.taskMgr()->runningJobs(), 0) << c.what;
    HMPluginWizard::sharedInstance()->setRunningForTesting(false);
    release.release();
  }
  // A quit by the user still asks.
  HMMainWindow::setSignalQuitForTesting(0);
  QSemaphore release;
  HMMainWindow window;
  ASSERT_EQ(window.appDidFinishLaunching(false), 0);
  QVRef<HeldJob> job(new HeldJob(&release));
  QVRef<QVBackgroundTaskMgrJobParams> params(new QVBackgroundTaskMgrJobParams());
  params->name = QStringLiteral("Import");
  int id = 0;
  ASSERT_EQ(window.taskMgr()->addJob(job.get(), params.get(), &id), 0);
  fBoxes.clear();
  fAnswer = QStringLiteral("Cancel");
  EXPECT_FALSE(window.taskMgrCanQuit());
  EXPECT_EQ(fBoxes.size(), 1u);
  release.release();
}

// A close while a progress runs (the edit module saving after Done) is refused. A signal's quit
// is not lost there: the window closes once the progress has ended. A user's close stays refused.
TEST_F(Quit, ASignalsCloseWaitsForTheRunningProgress) {
  struct Case {
    const char* what;
    int signal;
    bool closes;
  } cases[] = {{"a signal's quit", 1, true}, {"a user's close", 0, false}};
  for (const Case& c : cases) {
    HMMainWindow::setSignalQuitForTesting(c.signal, 300);
    HMMainWindow window;
    ASSERT_EQ(window.appDidFinishLaunching(false), 0) << c.what;
    ZarvoProgressMgr* progress = ZarvoProgressMgr::sharedInstance();
    const int run = progress->beginProgress(nullptr);
    zelktest::LogCapture log;
    EXPECT_FALSE(Close(window)) << c.what;
    apptest::WaitFor([] { return false; }, 300);
    EXPECT_FALSE(window.isClosing()) << c.what << ": not while the progress runs";
    progress->endProgress(run);
    EXPECT_EQ(apptest::WaitFor([&] { return window.isClosing(); }, c.closes ? 5000 : 500), c.closes) << c.what;
    EXPECT_EQ(log.Contains("Quit at a signal: waiting for the running progress to end."), c.closes) << c.what;
    EXPECT_TRUE(fBoxes.empty()) << c.what;
  }
}

// The road that never closes the window (a quit request, QCoreApplication::quit) still raises
// the closing flag; the volume listener goes and the session's lines are logged.
TEST_F(Quit, AboutToQuitRaisesTheFlagAndLogsTheSession) {
  HMMainWindow window;
  ASSERT_EQ(window.appDidFinishLaunching(false), 0);
  ASSERT_NE(window.volumeChangeListener(), nullptr);
  window.sessionStats().addPhotosSeenInBrowse(12);
  window.sessionStats().addPhotosExported(3);
  zelktest::LogCapture log;
  window.onAboutToQuit();
  EXPECT_TRUE(window.isClosing());
  EXPECT_EQ(window.volumeChangeListener(), nullptr);
  // The session's seconds are the clock's since the launch ended: whatever a loaded machine took.
  for (const char* line : {"Session Stats:", "Session time: ", " seconds", "Photos seen in browse: 12",
                           "Photos seen in edit: 0", "Photos imported: 0", "Photos exported: 3", "Photos published: 0"})
    EXPECT_TRUE(log.Contains(line)) << line;
  // After the flag a close goes straight to the shutdown of the window's services.
  HMBatchMgr::sharedInstance()->jobRunning = true;
  EXPECT_TRUE(Close(window));
  EXPECT_TRUE(fBoxes.empty());
}

// Whole seconds, rounded toward zero; each counter on its own line, in order.
TEST_F(Quit, SessionLines) {
  HMSessionStats stats;
  stats.addPhotosSeenInBrowse(1);
  stats.addPhotosSeenInEdit(2);
  stats.addPhotosImported(3);
  stats.addPhotosExported(4);
  stats.addPhotosPublished(5);
  EXPECT_EQ(stats.lines(59900), QStringList({"Session Stats:\n", "Session time: 59 seconds\n",
                                             "Photos seen in browse: 1\n", "Photos seen in edit: 2\n",
                                             "Photos imported: 3\n", "Photos exported: 4\n", "Photos published: 5\n"}));
  EXPECT_EQ(stats.lines(999).at(1), "Session time: 0 seconds\n");
  EXPECT_EQ(stats.sessionSeconds(), 0);
}

}  // namespace
