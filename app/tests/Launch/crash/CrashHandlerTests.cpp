// The crash handler in a child process: two threads read photos, one faults while the other is
// still reading; the child dies by the signal and the last-run list names only the faulting
// thread's photo, replacing a planted link without touching its target. And the crash
// reporter's start with the user's details kept out of the log.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QImage>

#include <atomic>
#include <string>
#include <thread>

#include "HMBadFileTracker.h"
#include "HMCrashReport.h"
#include "HMHostConfig.h"
#include "HMSettings.h"
#include "QVCrashReport.h"
#include "QVDoc.h"
#include "QVImageFormat.h"
#include "QVProgress.h"
#include "WidgetTestSupport.h"
#include "ZelkTestSupport.h"

namespace {

std::atomic<bool> gCrashTestOtherReading{false};

// b's reader: once decoding (the file is listed from then on), says so and waits for good.
int CrashTestWaitForever(QVProgressRef, QVProgressCmdType command) {
  if (command == kQVProgressBegin) return 0;
  gCrashTestOtherReading = true;
  for (;;) pause();
}

// a's reader: once decoding, faults when b is being read too.
int CrashTestFault(QVProgressRef, QVProgressCmdType command) {
  if (command == kQVProgressBegin) return 0;
  while (!gCrashTestOtherReading) usleep(1000);
  raise(SIGSEGV);
  return 0;
}

// Reads the photo through the format layer, which lists it as being read by this thread.
void CrashTestRead(const std::string& path, QVProgressCallback callback) {
  QVProgressRef progress = QVProgressCreate();
  QVProgressSetCB(progress, callback, nullptr);
  CFHolder<CFURLRef> url(zelktest::FileURL(path));
  QVDocRef doc = nullptr;
  QVImageFormatCreateDocFromFile(url.get(), progress, nullptr, &doc);
}

// The child: the tracker first (it opens its folder), then the handler, then the two readers.
[[noreturn]] void CrashTestChild(const std::string& home) {
  setenv("ZELK_HOME", home.c_str(), 1);
  HMBadFileTracker::sharedInstance();
  installMacCrashHandler(osxCrashHandler);
  std::thread b(CrashTestRead, home + "/b.jpg", CrashTestWaitForever);
  std::thread a(CrashTestRead, home + "/a.jpg", CrashTestFault);
  a.join();
  b.join();
  std::exit(0);
}

TEST(CrashHandlerDeathTest, TheFaultingThreadsPhotoIsListedForTheNextStart) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The child is this program started again, running this test up to the statement: it takes
  // the parent's home from the environment and skips the set-up.
  const char* parentHome = getenv("ZELK_CRASH_TEST_HOME");
  const std::string home = parentHome ? parentHome : widgettest::HomePath();
  const std::string list = home + "/.local/share/Zelk/LastRunCorruptFiles.log";
  const std::string target = home + "/target";
  if (!parentHome) {
    ASSERT_EQ(HMBadFileTracker::sharedInstance()->appDataPath().toStdString() + "/LastRunCorruptFiles.log", list);
    QImage image(256, 256, QImage::Format_RGB32);
    image.fill(Qt::darkCyan);
    ASSERT_TRUE(image.save(QString::fromStdString(home + "/a.jpg"), "JPEG"));
    ASSERT_TRUE(image.save(QString::fromStdString(home + "/b.jpg"), "JPEG"));
    zelktest::WriteFile(target, "keep");
    ASSERT_EQ(symlink(target.c_str(), list.c_str()), 0);
    setenv("ZELK_CRASH_TEST_HOME", home.c_str(), 1);
    // The sanitizer must leave SIGSEGV to the handler.
    setenv("ASAN_OPTIONS", "handle_segv=0:allow_user_segv_handler=1", 1);
  }
  EXPECT_EXIT(CrashTestChild(home), testing::KilledBySignal(SIGSEGV), "");
  unsetenv("ZELK_CRASH_TEST_HOME");

  struct stat st;
  ASSERT_EQ(lstat(list.c_str(), &st), 0);
  EXPECT_TRUE(S_ISREG(st.st_mode)) << "the link was replaced";
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(zelktest::ReadFile(list), home + "/a.jpg\r\n");
  EXPECT_EQ(zelktest::ReadFile(target), "keep");
}

TEST(CrashReporting, TheReporterLearnsTheUserAndTheLogOnlyThatTheyAreKnown) {
  ASSERT_EQ(HMHostConfig::sharedInstance()->initialize(), 0);
  HMSettings* settings = HMSettings::sharedInstance();
  struct Case {
    const char* name;
    const char* email;
    int privacy;
  } cases[] = {{"", "", 0}, {"Ada Lovelace", "ada@example.org", 1}};
  for (const Case& c : cases) {
    QVCrashReportReset();
    settings->setCrashReportUserName(c.name);
    settings->setCrashReportUserEmail(c.email);
    settings->setAnalyticsPrivacyState(c.privacy);
    zelktest::LogCapture log;
    HMCrashInitializeReporting();
    const QVCrashReportState state = QVCrashReportGetState();
    EXPECT_TRUE(state.running);
    EXPECT_EQ(state.userName.isNull(), *c.name == 0) << c.name;
    EXPECT_EQ(state.userName, QString(c.name));
    EXPECT_EQ(state.userEmail.isNull(), *c.email == 0);
    EXPECT_EQ(state.usageID, settings->analyticsUUID());
    EXPECT_FALSE(state.usageID.isEmpty());
    EXPECT_EQ(state.consent, c.privacy == 0);
    EXPECT_EQ(state.mode, HMHostConfig::sharedInstance()->mode());
    EXPECT_TRUE(log.Contains("CrashReport - User ID: " + state.usageID.toStdString())) << log.All();
    EXPECT_EQ(log.Contains("CrashReport - User Name: set"), *c.name != 0) << log.All();
    EXPECT_EQ(log.Contains("CrashReport - User Email: set"), *c.email != 0) << log.All();
    EXPECT_FALSE(log.Contains("Ada") || log.Contains("example.org")) << log.All();
  }
  HMCrashSaveUserInfo("Grace", "");
  EXPECT_EQ(settings->crashReportUserName(), "Grace");
  EXPECT_EQ(settings->crashReportUserEmail(), "");
}

}  // namespace
