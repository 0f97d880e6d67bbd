// The crash reporter stand-in: what it was told, null against empty values, a shut-down only
// after a start, and the test crash ending the process by SIGSEGV.
#include <gtest/gtest.h>
#include <signal.h>
#include <stdlib.h>

#include "QVCrashReport.h"

namespace {

TEST(CrashReport, KeepsWhatItIsToldFromStartupToShutdown) {
  QVCrashReportReset();
  QVCrashReportShutdown();
  EXPECT_EQ(QVCrashReportGetState().shutdowns, 0) << "nothing to shut down before a start";
  QVCrashReportSetUserName(QString());
  QVCrashReportSetUserEmail(QStringLiteral(""));
  QVCrashReportStartup("uuid-1", "Zelk Lumora", 2, 3, true);
  QVCrashReportState state = QVCrashReportGetState();
  EXPECT_TRUE(state.running);
  EXPECT_TRUE(state.userName.isNull());
  EXPECT_FALSE(state.userEmail.isNull());
  EXPECT_EQ(state.usageID, "uuid-1");
  EXPECT_EQ(state.productKey, "Zelk Lumora");
  EXPECT_EQ(state.mode, 2);
  EXPECT_EQ(state.editionKind, 3);
  EXPECT_TRUE(state.consent);
  QVCrashReportShutdown();
  state = QVCrashReportGetState();
  EXPECT_FALSE(state.running);
  EXPECT_EQ(state.startups, 1);
  EXPECT_EQ(state.shutdowns, 1);
}

TEST(CrashReportDeathTest, TestCrashEndsTheProcessBySegmentationFault) {
  // The child is this program started again: the sanitizer must leave SIGSEGV to the process.
  setenv("ASAN_OPTIONS", "handle_segv=0:allow_user_segv_handler=1", 1);
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  EXPECT_EXIT(QVCrashReportTestCrash(), testing::KilledBySignal(SIGSEGV), "");
}

}  // namespace
