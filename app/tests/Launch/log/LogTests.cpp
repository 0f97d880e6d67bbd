// The application log: the cut to the newest 20,000,000 bytes (and what it leaves alone), the
// launch lines in the product's log file, the screen lines, and Qt's messages logged unchanged.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QGuiApplication>
#include <QScreen>

#include <string>

#include "HMLog.h"
#include "QVQtSysInfo.h"
#include "WidgetTestSupport.h"
#include "ZelkTestSupport.h"

namespace {

// Checks the log by its results on disk, on stderr and in a captured log. The file tests write
// bytes with markers at known offsets, or start with no file, run HMLogTruncateFile or
// HMLogInitialize, then read the file back. Where HMLogInitialize opened the product's log, the
// loggers are removed before reading, which closes the file. The last test also swaps Qt's message
// handler and the debug-build setting, both shared by the whole process, and puts them back.
std::string LogTestPath(const std::string& name) { return widgettest::HomePath() + "/" + name; }

CFURLRef LogTestURL(const std::string& path) { return zelktest::FileURL(path); }

std::string LogTestRead(const std::string& path) { return zelktest::ReadFile(path); }

TEST(Log, TheCutKeepsTheNewestBytesAndLeavesSmallerFilesAlone) {
  struct Case {
    const char* name;
    size_t size;
    size_t expectedSize;
  } cases[] = {
      {"one byte over", size_t(kHMLogKeepBytes) + 1, size_t(kHMLogKeepBytes)},
      {"exactly the limit", size_t(kHMLogKeepBytes), size_t(kHMLogKeepBytes)},
      {"small", 10, 10},
  };
  for (const Case& c : cases) {
    const std::string path = LogTestPath("log.txt");
    std::string bytes(c.size, 'Y');
    bytes.front() = 'X';
    // X, A and Z mark the first, second and last byte, so a case needs at least three bytes. One
    // byte over the limit, the cut drops X and A comes first; at ten bytes, XAYYYYYYYZ stays
    // whole.
    bytes[1] = 'A';
    bytes.back() = 'Z';
    zelktest::WriteFile(path, bytes);
    CFHolder<CFURLRef> url(LogTestURL(path));
    EXPECT_EQ(HMLogTruncateFile(url.get()), 0);
    const std::string after = LogTestRead(path);
    ASSERT_EQ(after.size(), c.expectedSize) << c.name;
    EXPECT_EQ(after, bytes.substr(c.size - c.expectedSize)) << c.name;
    if (c.size > c.expectedSize) EXPECT_EQ(after.front(), 'A') << "begins with the byte that was at offset 1";
    EXPECT_EQ(after.back(), 'Z') << c.name;
  }
}

TEST(Log, AMissingLogIsCreatedPrivateAndALinkIsNotFollowed) {
  const std::string path = LogTestPath("new Log.txt");
  CFHolder<CFURLRef> url(LogTestURL(path));
  EXPECT_EQ(HMLogTruncateFile(url.get()), 0);
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  EXPECT_EQ(st.st_size, 0);

  // A planted link to a large file: the target is neither cut nor changed.
  const std::string target = LogTestPath("target");
  // Five bytes over the limit, so a cut made through the link would shorten the target by five and
  // show in its size.
  const std::string big(size_t(kHMLogKeepBytes) + 5, 'T');
  zelktest::WriteFile(target, big);
  const std::string link = LogTestPath("linked Log.txt");
  ASSERT_EQ(symlink(target.c_str(), link.c_str()), 0);
  CFHolder<CFURLRef> linkURL(LogTestURL(link));
  EXPECT_EQ(HMLogTruncateFile(linkURL.get()), 0);
  EXPECT_EQ(LogTestRead(target).size(), big.size());
}

TEST(Log, TheProductLogHoldsTheLaunchLines) {
  QVProductRef product = QVProductGetProductByID(1, nullptr);
  ASSERT_NE(product, nullptr);
  HMLogInitialize(product);
  CFURLRef url = nullptr;
  ASSERT_EQ(QVProductGetLogFilePathCopy(product, &url), 0);
  // The path comes from a Copy function, so the caller owns the reference; the holder releases it
  // when the test ends.
  CFHolder<CFURLRef> held(url);
  const std::string path = zelktest::Path(url);
  // rfind from position 0 can match only at the start, so this demands a path that begins with the
  // test home.
  EXPECT_EQ(path.rfind(widgettest::HomePath(), 0), 0u) << path;
  EXPECT_NE(path.find(" Log.txt"), std::string::npos) << path;
  QVLogRemoveAllLoggers();  // closes the file sink, which writes as it goes
  const std::string log = LogTestRead(path);
  for (const char* line : {"Starting build: ", "LibRaw: ", "OS: ", "Model: "}) {
    EXPECT_NE(log.find(line), std::string::npos) << line << " in\n" << log;
  }
  EXPECT_NE(log.find("OS: " + QVQtSysInfo::osName().toStdString() + " "), std::string::npos) << log;
  QString cpu;
  // Compares two truths: the CPU line must be there exactly when cpuDescription returns 0, so a
  // machine without a description passes too.
  EXPECT_EQ(log.find("CPU 0: ") != std::string::npos, QVQtSysInfo::cpuDescription(cpu) == 0) << log;
  struct stat st;
  ASSERT_EQ(stat(path.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
}

// A start over a log of 20,000,001 bytes keeps its newest 20,000,000 and adds the launch lines:
// the file sink appends to what the cut kept rather than starting the file afresh.
TEST(Log, AStartKeepsTheNewestBytesOfALargeLog) {
  QVProductRef product = QVProductGetProductByID(1, nullptr);
  ASSERT_NE(product, nullptr);
  CFURLRef url = nullptr;
  ASSERT_EQ(QVProductGetLogFilePathCopy(product, &url), 0);
  CFHolder<CFURLRef> held(url);
  const std::string path = zelktest::Path(url);
  {
    std::string old(20000001, 'Y');
    // X sits at offset 0, W at 1 and Z at 20,000,000. Dropping one byte moves W to 0 and Z to
    // 19,999,999, the offsets read below.
    old.front() = 'X';
    old[1] = 'W';
    old.back() = 'Z';
    zelktest::WriteFile(path, old);
  }
  HMLogInitialize(product);
  QVLogRemoveAllLoggers();
  const std::string log = LogTestRead(path);
  ASSERT_GT(log.size(), 20000000u);
  EXPECT_EQ(log[0], 'W');
  EXPECT_EQ(log[19999999], 'Z');
  // The search starts behind the kept bytes, so only a line appended after them counts.
  EXPECT_NE(log.find("Starting build: ", 20000000), std::string::npos);
}

TEST(Log, WithoutALogPathOnlyTheConsoleSaysSo) {
  testing::internal::CaptureStderr();
  HMLogInitialize(nullptr);
  // The whole of stderr is compared, so one more line would fail the test.
  EXPECT_EQ(testing::internal::GetCapturedStderr(),
            "Could not initialize logging, QVProductGetLogFilePathCopy returned: 1005\n");
}

TEST(Log, ScreenLinesNameEveryScreen) {
  zelktest::LogCapture log;
  HMLogScreenInfo();
  const auto screens = QGuiApplication::screens();
  EXPECT_TRUE(log.Contains("ScreenInfo - Number of screens: " + std::to_string(screens.size())));
  QScreen* first = screens.front();
  const std::string expected = "ScreenInfo - [0] " + first->name().toStdString() +
                               ", size: " + std::to_string(first->size().width()) + "x" +
                               std::to_string(first->size().height()) + ", devicePixelRatio: ";
  EXPECT_TRUE(log.Contains(expected)) << log.All();
}

TEST(Log, QtMessagesReachTheLogUnchanged) {
  struct Case {
    int release;
    const char* source;
  } cases[] = {{0, "Debug - "}, {1, "Zelk* - "}};
  QtMessageHandler previous = qInstallMessageHandler(QDebugMessageOutput);
  for (const Case& c : cases) {
    zelktest::LogCapture log;
    QVQtSysInfo::forceDebugBuild(c.release ? 0 : 1);
    // The printf rules turn this into 100% done, %d left. If the handler used that text as a
    // format again, the %d would be read as a placeholder with no argument behind it.
    qWarning("100%% done, %s", "%d left");
    qDebug() << "plain";
    EXPECT_TRUE(log.Contains(std::string(c.source) + "100% done, %d left\n")) << log.All();
    EXPECT_FALSE(log.Contains("%%")) << log.All();
    EXPECT_TRUE(log.Contains(std::string(c.source) + "plain\n")) << log.All();
  }
  QVQtSysInfo::forceDebugBuild(-1);
  qInstallMessageHandler(previous);
}

}  // namespace
