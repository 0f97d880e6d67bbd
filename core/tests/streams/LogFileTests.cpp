// The log file sink: every line reaches the file at once, the file is private, it restarts
// only when larger than 5,000,000 bytes as the sink is added, and the default-file rule.
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "QVLog.h"
#include "ZelkTestSupport.h"

namespace {

using zelktest::ReadFile;
using zelktest::TempHome;

void AddFileSink(const TempHome& home, const std::string& name) {
  CFURLRef url = zelktest::FileURL(home.File(name));
  QVLogAddFileLogger(url);
  CFRelease(url);
}

class LogFile : public ::testing::Test {
 protected:
  void TearDown() override { QVLogRemoveAllLoggers(); }
  TempHome home;
};

}  // namespace

TEST_F(LogFile, EachLineIsInTheFileAtOnceAndTheFileIsPrivate) {
  AddFileSink(home, "app.log");
  QVLogEvent(1005, "/src/core/Part.cpp", 52);
  // Read while the sink is still open: the line was flushed.
  std::string text = ReadFile(home.File("app.log"));
  EXPECT_NE(text.find("Zelk - Event (1005) on line 52 of Part.cpp\n"), std::string::npos) << text;
  QVLogNoArgs(CFSTR("second"));
  EXPECT_NE(ReadFile(home.File("app.log")).find("second\n"), std::string::npos);

  struct stat info {};
  ASSERT_EQ(stat(home.File("app.log").c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 0777, 0600u);
}

TEST_F(LogFile, RestartsOnlyWhenLargerThanTheRestartSize) {
  struct Case {
    size_t size;
    bool restarted;
  } cases[] = {{5000001, true}, {5000000, false}, {0, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.size);
    std::string path = home.File("big.log");
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << std::string(c.size, 'x');
    }
    AddFileSink(home, "big.log");
    QVLogNoArgs(CFSTR("after restart check"));
    QVLogRemoveAllLoggers();
    std::string text = ReadFile(path);
    if (c.restarted) {
      EXPECT_LT(text.size(), 200u);
      EXPECT_EQ(text.find('x'), std::string::npos);
    } else {
      EXPECT_GT(text.size(), c.size);
      EXPECT_EQ(text.compare(0, c.size, std::string(c.size, 'x')), 0);
    }
    EXPECT_NE(text.find("after restart check\n"), std::string::npos);
  }
}

// A log its owner keeps to a larger size is appended to up to that size; the usual size stays
// the least.
TEST_F(LogFile, AKeptLogRestartsOnlyBeyondItsOwnSize) {
  struct Case {
    size_t size;
    int64_t keep;
    bool restarted;
  } cases[] = {{5000001, 20000000, false}, {20000001, 20000000, true}, {5000001, 1000, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.size << " bytes kept to " << c.keep);
    const std::string path = home.File("kept.log");
    {
      std::ofstream out(path, std::ios::binary | std::ios::trunc);
      out << std::string(c.size, 'x');
    }
    CFURLRef url = zelktest::FileURL(path);
    QVLogAddFileLoggerKeeping(url, c.keep);
    CFRelease(url);
    QVLogNoArgs(CFSTR("after restart check"));
    QVLogRemoveAllLoggers();
    const std::string text = ReadFile(path);
    EXPECT_EQ(text.size() < 200u, c.restarted);
    EXPECT_NE(text.find("after restart check\n"), std::string::npos);
  }
}

TEST_F(LogFile, DefaultFileOnlyWhenNoSinkIsRegistered) {
  CFURLRef defaultURL = nullptr;
  ASSERT_EQ(QVLogGetLogFilePathCopy(nullptr, CFSTR("zarvoLog.txt"), &defaultURL), 0);
  char path[4096] = {};
  ASSERT_TRUE(CFURLGetFileSystemRepresentation(defaultURL, true, reinterpret_cast<UInt8*>(path), sizeof path));
  CFRelease(defaultURL);

  QVLoggerRef other = QVLoggerCreate();
  QVLogAddLogger(other);
  QVLogAddFileLogger(nullptr);
  QVLogNoArgs(CFSTR("only to the other sink"));
  EXPECT_NE(access(path, F_OK), 0) << "a process with a sink adds no default file sink";
  QVLogRemoveAllLoggers();
  QVLoggerRelease(other);

  QVLogAddFileLogger(nullptr);
  QVLogNoArgs(CFSTR("to the shared file"));
  EXPECT_NE(ReadFile(path).find("to the shared file\n"), std::string::npos);
}

TEST_F(LogFile, NeverWritesThroughASymbolicLink) {
  std::string target = home.File("elsewhere.txt");
  ASSERT_EQ(symlink(target.c_str(), home.File("link.log").c_str()), 0);
  AddFileSink(home, "link.log");
  QVLogNoArgs(CFSTR("must not arrive"));
  EXPECT_NE(access(target.c_str(), F_OK), 0);
}
