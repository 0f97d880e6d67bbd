// Process identity: thread ids, the main thread, GPU and filter thread ids, sandboxing,
// the command line, the version number and the stack dump.
#include <gtest/gtest.h>

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFString.h>
#include <unistd.h>

#include <cstdlib>
#include <mutex>
#include <string>
#include <thread>

#include "BaseProcessVersion.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVThread.h"
#include "ZelkTestSupport.h"

namespace {

using zelktest::LogCapture;
using zelktest::Text;

TEST(ProcessIdentity, ThreadIdsAgreeAndTheMainThreadIsKnown) {
  EXPECT_EQ(QVProcessInit(), 0);
  EXPECT_EQ(QVProcessGetPID(), getpid());
  EXPECT_EQ(QVProcessGetCurrentThreadID(), QVThreadGetCurrentThreadID());
  EXPECT_TRUE(QVProcessGetIsMainThread());
  EXPECT_EQ(QVProcessGetMainThreadID(), QVProcessGetCurrentThreadID());
  uint32_t otherID = 0;
  bool otherIsMain = true;
  std::thread([&] {
    QVProcessInit();  // only the first call records the main thread
    otherID = QVProcessGetCurrentThreadID();
    otherIsMain = QVProcessGetIsMainThread();
  }).join();
  EXPECT_NE(otherID, QVProcessGetCurrentThreadID());
  EXPECT_FALSE(otherIsMain);
  EXPECT_EQ(QVProcessGetMainThreadID(), static_cast<uint32_t>(getpid()));
}

TEST(ProcessIdentity, GPUAndFilterThreadsAreCompared) {
  QVProcessSetGPUThreadID(QVProcessGetCurrentThreadID());
  QVProcessSetQVFilterThreadID(12345);
  EXPECT_TRUE(QVProcessGetIsGPUThread());
  EXPECT_FALSE(QVProcessGetIsQVFilterThread());
  EXPECT_EQ(QVProcessGetQVFilterThreadID(), 12345u);
  bool gpuElsewhere = true;
  std::thread([&] { gpuElsewhere = QVProcessGetIsGPUThread(); }).join();
  EXPECT_FALSE(gpuElsewhere);
  QVProcessSetGPUThreadID(0);
  QVProcessSetQVFilterThreadID(0);
}

// The answer with the variable set is checked in a process of its own (the products'
// sandbox cross-check through qvtool); here the first answer must survive a change.
TEST(ProcessIdentity, SandboxAnswerIsKeptWhenTheEnvironmentChanges) {
  const bool first = QVProcessGetSandboxed();
  EXPECT_EQ(first, std::getenv("APP_SANDBOX_CONTAINER_ID") != nullptr);
  if (first)
    unsetenv("APP_SANDBOX_CONTAINER_ID");
  else
    setenv("APP_SANDBOX_CONTAINER_ID", "x", 1);
  EXPECT_EQ(QVProcessGetSandboxed(), first);
  if (first)
    setenv("APP_SANDBOX_CONTAINER_ID", "x", 1);
  else
    unsetenv("APP_SANDBOX_CONTAINER_ID");
}

TEST(ProcessIdentity, CommandLineLeavesOutTheProgram) {
  CFMutableArrayRef args = QVProcessGetCmdLineCopy();
  ASSERT_NE(args, nullptr);
  // gtest was started by ctest with a filter argument, or by hand without any.
  for (CFIndex i = 0; i < CFArrayGetCount(args); ++i)
    EXPECT_EQ(Text(static_cast<CFStringRef>(CFArrayGetValueAtIndex(args, i))).find("core_process_tests"),
              std::string::npos);
  CFRelease(args);
}

TEST(ProcessIdentity, UserNameIsCachedAndBorrowed) {
  CFStringRef a = QVProcessGetUserName();
  ASSERT_NE(a, nullptr);
  EXPECT_EQ(a, QVProcessGetUserName());
  EXPECT_GT(CFStringGetLength(a), 0);
}

TEST(ProcessVersion, VersionNumberTable) {
  struct Case {
    const char* version;
    uint32_t number;
    const char* logged;  // part of a logged message, or null
  } cases[] = {
      {"17.2.1", 1721, nullptr},
      {"17.12", 1820, nullptr},
      {"17.0", 1700, nullptr},
      {"17.0.0.9", 1700, nullptr},
      {"17.x.1", 1700, "Could not convert 'x' to integer at index 1 in version string '17.x.1'."},
      {"0.0", 0, "Version should not be zero."},
  };
  for (const Case& c : cases) {
    LogCapture log;
    CFStringRef version = CFStringCreateWithCString(nullptr, c.version, kCFStringEncodingUTF8);
    EXPECT_EQ(BaseProcessVersionNumber(version), c.number) << c.version;
    CFRelease(version);
    if (c.logged) {
      EXPECT_NE(log.All().find(c.logged), std::string::npos) << c.version << ": " << log.All();
    }
  }
}

TEST(ProcessVersion, MainBundleValues) {
  CFStringRef version = QVProcessGetAppVersion();
  ASSERT_NE(version, nullptr);
  EXPECT_EQ(version, QVProcessGetAppVersion());
  EXPECT_EQ(QVProcessGetAppVersionBCD(), BaseProcessVersionNumber(version));
  ASSERT_NE(QVProcessGetBuildString(), nullptr);
  EXPECT_EQ(Text(QVProcessGetBuildString()).rfind(Text(version) + ".", 0), 0u);
  EXPECT_NE(QVProcessGetCopyrightString(), nullptr);
  CFURLRef url = QVProcessCreateCurrentProcessPath();
  EXPECT_NE(url, nullptr);
  if (url) CFRelease(url);
}

// Recurses depth frames, then dumps the stack from the bottom.
__attribute__((noinline)) int DumpAtDepth(int depth) {
  if (depth == 0) {
    QVProcessDumpStack("deep", 500);
    return 0;
  }
  volatile int keep = DumpAtDepth(depth - 1);  // not a tail call
  return keep + 1;
}

TEST(ProcessDiagnostics, StackDumpIsOneMessageOfAtMost128Frames) {
  LogCapture log;
  DumpAtDepth(200);
  std::string text = log.All();
  size_t begin = text.find("********** Begin Stack Dump - deep\n");
  size_t end = text.find("********** End Stack Dump\n");
  ASSERT_NE(begin, std::string::npos) << text;
  ASSERT_NE(end, std::string::npos);
  std::string frames = text.substr(begin, end - begin);
  size_t lines = 0;
  for (char ch : frames) lines += ch == '\n';
  EXPECT_EQ(lines, 129u);  // the title line and 128 frames of the 200 and more
}

}  // namespace
