// The start-up trace: silent by default; with ZELK_STARTUP_TRACE set, one line per step on
// standard error, in order, timed in milliseconds from the process's start.
#include <gtest/gtest.h>

#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>

#include "HMUtils.h"

namespace {

// What a new process of this test program writes to standard error while it runs the
// disabled test below, with the trace variable as given (null: unset).
QString TraceOfChild(const char* value) {
  QProcess child;
  QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
  environment.remove("ZELK_STARTUP_TRACE");
  if (value) environment.insert("ZELK_STARTUP_TRACE", value);
  child.setProcessEnvironment(environment);
  child.start("/proc/self/exe",
              {"--gtest_also_run_disabled_tests", "--gtest_filter=StartupTraceChild.DISABLED_ThreeSteps"});
  EXPECT_TRUE(child.waitForFinished(60000));
  EXPECT_EQ(child.exitCode(), 0);
  return QString::fromUtf8(child.readAllStandardError());
}

TEST(StartupTrace, LinesInOrderWithTimesFromTheProcessStart) {
  QString text = TraceOfChild("1");
  QStringList lines = text.split('\n', Qt::SkipEmptyParts);
  ASSERT_EQ(lines.size(), 3) << text.toStdString();
  const char* steps[] = {"HMApplication init>", "HMMainWindow initializeServices>", "HMApplication exec>"};
  QRegularExpression form("^(\\d+) (.*)$");
  long long previous = -1;
  for (int i = 0; i < 3; ++i) {
    QRegularExpressionMatch match = form.match(lines[i]);
    ASSERT_TRUE(match.hasMatch()) << lines[i].toStdString();
    EXPECT_EQ(match.captured(2), steps[i]);
    long long ms = match.captured(1).toLongLong();
    EXPECT_GE(ms, previous);
    EXPECT_LT(ms, 600000);  // counted from this process's start, not from the machine's
    previous = ms;
  }
}

TEST(StartupTrace, SilentWithoutTheVariableOrWithItEmpty) {
  EXPECT_EQ(TraceOfChild(nullptr), "");
  EXPECT_EQ(TraceOfChild(""), "");
}

TEST(StartupTraceChild, DISABLED_ThreeSteps) {
  HMUtils::extraLoggingForStartupCrash("HMApplication init>");
  HMUtils::extraLoggingForStartupCrash("HMMainWindow initializeServices>");
  HMUtils::extraLoggingForStartupCrash("HMApplication exec>");
}

}  // namespace
