// Other applications: launching with documents or arguments, finding running
// applications, watching for their end and killing them.
#include <gtest/gtest.h>

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFNumber.h>
#include <CoreFoundation/CFSet.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <cstdlib>
#include <fstream>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "QVProcess.h"
#include "QVProcessRunner17.h"
#include "ZelkTestSupport.h"

namespace {

using zelktest::Exists;
using zelktest::FileURL;

// Arguments of mixed kinds; the array holds them.
CFArrayRef Args(std::initializer_list<CFTypeRef> values) {
  CFMutableArrayRef a = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  for (CFTypeRef v : values) {
    CFArrayAppendValue(a, v);
    CFRelease(v);
  }
  return a;
}

// Signalled by the termination callback.
struct Ended {
  std::mutex mutex;
  std::condition_variable cond;
  int calls = 0;
  bool WaitFor(int n, int ms = 10000) {
    std::unique_lock<std::mutex> lock(mutex);
    return cond.wait_for(lock, std::chrono::milliseconds(ms), [&] { return calls >= n; });
  }
};

void OnEnded(void* context) {
  auto* e = static_cast<Ended*>(context);
  std::lock_guard<std::mutex> lock(e->mutex);
  ++e->calls;
  e->cond.notify_all();
}

// Each test runs in its own temporary ZELK_HOME.
class ProcessApps : public ::testing::Test {
 protected:
  int Launch(const std::string& program, CFArrayRef args) {
    CFURLRef app = FileURL(program);
    int32_t pid = 0;
    int err = QVProcessLaunchApplication2(app, args, kQVProcessLaunchAsync, &pid);
    CFRelease(app);
    if (err == 0) {
      EXPECT_GT(pid, 0);
    }
    return err;
  }
  // A copy of sleep under a name of its own (so that no other process matches it) started for
  // 30 s as an application; its id, or 0 after a failed assertion.
  int32_t LaunchNamedSleep(const std::string& name) {
    std::string program = dir + "/" + name;
    EXPECT_EQ(std::system(("cp /bin/sleep '" + program + "'").c_str()), 0);
    CFURLRef app = FileURL(program);
    CFArrayRef args = Args({BaseCreateString("30")});
    int32_t pid = 0;
    EXPECT_EQ(QVProcessLaunchApplication2(app, args, 0x10200, &pid), 0);
    CFRelease(args);
    CFRelease(app);
    return pid;
  }
  zelktest::TempHome home{"qvprocess"};
  std::string dir = home.Path();
};

// The launched program works on its own; wait (bounded) for what it makes.
bool AppearsWithin10s(const std::string& path, size_t size = 0) {
  struct stat st;
  for (int i = 0; i < 10000; ++i) {
    if (stat(path.c_str(), &st) == 0 && static_cast<size_t>(st.st_size) >= size) return true;
    usleep(1000);
  }
  return false;
}

TEST_F(ProcessApps, DocumentsOnlyAreOpenedWithTheApplication) {
  std::string from = dir + "/from.txt", to = dir + "/to.txt";
  std::ofstream(from) << "hello";
  // cp given the two documents copies the first onto the second.
  CFArrayRef args = Args({FileURL(from), FileURL(to)});
  EXPECT_EQ(Launch("/bin/cp", args), 0);
  CFRelease(args);
  ASSERT_TRUE(AppearsWithin10s(to, 5));
  std::ifstream in(to);
  std::string text;
  in >> text;
  EXPECT_EQ(text, "hello");
}

TEST_F(ProcessApps, WithArgumentsTheDocumentsAreNotPassed) {
  std::string doc = dir + "/document", arg = dir + "/argument";
  CFArrayRef args = Args({FileURL(doc), BaseCreateString(arg)});
  EXPECT_EQ(Launch("/usr/bin/touch", args), 0);
  CFRelease(args);
  EXPECT_TRUE(AppearsWithin10s(arg));
  EXPECT_FALSE(Exists(doc));
}

TEST_F(ProcessApps, LaunchOfAMissingProgramReturnsTheSystemError) {
  CFURLRef app = FileURL(dir + "/no-such-program");
  int32_t pid = -1;
  EXPECT_EQ(QVProcessLaunchApplication2(app, nullptr, 0x10200, &pid), ENOENT);
  EXPECT_EQ(pid, 0);
  CFRelease(app);
}

// Without the new-instance option a plain launch of an application that runs already gives
// the running one's id; with it, or with anything to hand over, a process starts. The hidden
// option changes nothing.
TEST_F(ProcessApps, NewInstanceStartsASecondProcessOtherwiseTheRunningOneIsMeant) {
  const std::string program = dir + "/qvonce" + std::to_string(getpid());
  ASSERT_EQ(std::system(("cp /bin/sleep '" + program + "'").c_str()), 0);
  CFURLRef app = FileURL(program);
  CFArrayRef args = Args({BaseCreateString("30")});
  int32_t first = 0;
  ASSERT_EQ(QVProcessLaunchApplication2(app, args, kQVProcessLaunchAsync, &first), 0);
  ASSERT_GT(first, 0);
  int32_t again = 0;
  ASSERT_EQ(QVProcessLaunchApplication2(app, args, kQVProcessLaunchAsync, &again), 0);
  EXPECT_NE(again, first) << "arguments cannot reach a running process: a new one takes them";
  QVProcessKill(again);
  struct Case {
    uint32_t flags;
    bool newProcess;
  } cases[] = {{kQVProcessLaunchAsync, false},
               {0x10200, false},
               {kQVProcessLaunchNewInstance, true},
               {kQVProcessLaunchAsync | kQVProcessLaunchNewInstance, true}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.flags);
    int32_t pid = 0;
    ASSERT_EQ(QVProcessLaunchApplication2(app, nullptr, c.flags, &pid), 0);
    if (c.newProcess)
      EXPECT_TRUE(pid > 0 && pid != first);  // sleep without arguments ends at once
    else
      EXPECT_EQ(pid, first);
  }
  QVProcessKill(first);
  CFRelease(args);
  CFRelease(app);
}

TEST_F(ProcessApps, RunningApplicationIsListedFoundWatchedAndKilled) {
  std::string name = "qvsleep" + std::to_string(getpid());
  int32_t pid = LaunchNamedSleep(name);
  ASSERT_GT(pid, 0);

  CFSetRef pids = QVProcessGetPIDSCopy();
  ASSERT_NE(pids, nullptr);
  CFNumberRef number = CFNumberCreate(nullptr, kCFNumberSInt32Type, &pid);
  EXPECT_TRUE(CFSetContainsValue(pids, number));
  int32_t self = getpid();
  CFNumberRef selfNumber = CFNumberCreate(nullptr, kCFNumberSInt32Type, &self);
  EXPECT_TRUE(CFSetContainsValue(pids, selfNumber));
  CFRelease(selfNumber);
  CFRelease(number);
  CFRelease(pids);

  // The identifier matches the program name, whole or by its last part, ignoring case.
  std::string upper = name;
  for (char& ch : upper) ch = static_cast<char>(toupper(ch));
  CFStringRef appID = BaseCreateString("org.example." + upper);
  CFStringRef plainID = BaseCreateString(name);
  EXPECT_EQ(QVProcessGetPIDWithAppID(appID), pid);
  EXPECT_EQ(QVProcessGetPIDWithAppID(plainID), pid);
  EXPECT_EQ(QVProcessGetPIDWithAppID(CFSTR("org.example.no-such-app")), 0);

  Ended ended;
  EXPECT_EQ(QVProcessWatchProcessTermination(static_cast<uint32_t>(pid), &OnEnded, &ended), 0);
  // A second watch of the same process is ignored.
  EXPECT_EQ(QVProcessWatchProcessTermination(static_cast<uint32_t>(pid), &OnEnded, &ended), 0);
  EXPECT_EQ(QVProcessKill(pid), 0);
  ASSERT_TRUE(ended.WaitFor(1));
  // Reaped: the id no longer names a process of ours (a loaded machine may take seconds).
  for (int i = 0; i < 10000 && QVProcessGetPIDWithAppID(plainID) == pid; ++i) usleep(1000);
  EXPECT_EQ(QVProcessGetPIDWithAppID(plainID), 0);
  EXPECT_EQ(ended.calls, 1);
  CFRelease(appID);
  CFRelease(plainID);
}

// Other processes ending while the list is read (a busy machine) never hide a running one.
TEST_F(ProcessApps, ApplicationIsFoundWhileOtherProcessesComeAndGo) {
  std::string name = "qvchurn" + std::to_string(getpid());
  int32_t pid = LaunchNamedSleep(name);
  ASSERT_GT(pid, 0);

  std::atomic<bool> stop{false};
  std::vector<std::thread> churn;
  for (int t = 0; t < 2; ++t)
    churn.emplace_back([&stop] {
      while (!stop) {
        pid_t child = fork();
        if (child == 0) _exit(0);
        if (child > 0) waitpid(child, nullptr, 0);
      }
    });
  CFStringRef plainID = BaseCreateString(name);
  int missed = 0;
  for (int i = 0; i < 30; ++i)
    if (QVProcessGetPIDWithAppID(plainID) != pid) ++missed;
  stop = true;
  for (std::thread& thread : churn) thread.join();
  EXPECT_EQ(missed, 0);
  CFRelease(plainID);
  QVProcessKill(pid);
}

TEST_F(ProcessApps, WatchingNoApplicationNeverCalls) {
  Ended ended;
  // A child an earlier case killed stays watched until it is reaped (a loaded machine may take
  // seconds); the count is read once nothing is left over.
  for (int i = 0; i < 10000 && QVProcessRunner17::Shared()->WatchCount() > 0; ++i) usleep(1000);
  int before = QVProcessRunner17::Shared()->WatchCount();
  EXPECT_EQ(QVProcessWatchProcessTermination(0x7FFFFFF0u, &OnEnded, &ended), 0);
  EXPECT_EQ(QVProcessRunner17::Shared()->WatchCount(), before);
  EXPECT_EQ(QVProcessWatchProcessTermination(getpid(), nullptr, nullptr), kQVResultBadParam);
}

TEST_F(ProcessApps, KillRefusesGroupAndBroadcastIds) {
  EXPECT_EQ(QVProcessKill(0), -1);
  EXPECT_EQ(QVProcessKill(-1), -1);
}

}  // namespace
