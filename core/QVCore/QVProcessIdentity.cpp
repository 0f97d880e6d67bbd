// Exported process identity: process and thread ids, the main thread, the GPU and filter
// threads, sandboxing, the user, the command line and the stack dump.
#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFString.h>
#include <execinfo.h>
#include <pwd.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <string>
#include <vector>

#include "BaseProcessList.h"
#include "QVGuard.h"
#include "QVLog.h"
#include "QVProcess.h"

namespace {
std::atomic<uint32_t> sMainThreadID{0};
std::atomic<uint32_t> sGPUThreadID{0};
std::atomic<uint32_t> sFilterThreadID{0};
std::atomic<CFStringRef> sUserName{nullptr};

constexpr int kMaxStackFrames = 128;

CFStringRef CreateStringFromBytes(const std::string& bytes) {
  CFStringRef s = CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.data()),
                                          static_cast<CFIndex>(bytes.size()), kCFStringEncodingUTF8, false);
  if (!s)
    s = CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(bytes.data()),
                                static_cast<CFIndex>(bytes.size()), kCFStringEncodingISOLatin1, false);
  return s;
}
}  // namespace

extern "C" {

int QVProcessInit(void) {
  // There is no windowing framework to load here; the first caller is the main thread.
  uint32_t expected = 0;
  sMainThreadID.compare_exchange_strong(expected, static_cast<uint32_t>(gettid()));
  return 0;
}

int32_t QVProcessGetPID(void) { return static_cast<int32_t>(getpid()); }

bool QVProcessHasEnded(int32_t pid) { return BaseProcessEnded(static_cast<pid_t>(pid)); }

uint32_t QVProcessGetCurrentThreadID(void) { return static_cast<uint32_t>(gettid()); }

bool QVProcessGetIsMainThread(void) { return gettid() == getpid(); }

uint32_t QVProcessGetMainThreadID(void) { return sMainThreadID.load(); }

void QVProcessSetGPUThreadID(uint32_t threadID) { sGPUThreadID = threadID; }

uint32_t QVProcessGetGPUThreadID(void) { return sGPUThreadID; }

bool QVProcessGetIsGPUThread(void) { return QVProcessGetCurrentThreadID() == sGPUThreadID; }

void QVProcessSetQVFilterThreadID(uint32_t threadID) { sFilterThreadID = threadID; }

uint32_t QVProcessGetQVFilterThreadID(void) { return sFilterThreadID; }

bool QVProcessGetIsQVFilterThread(void) { return QVProcessGetCurrentThreadID() == sFilterThreadID; }

bool QVProcessGetSandboxed(void) {
  // Tested once: the folders and routes chosen from the answer must not change under a
  // running process.
  static const bool sSandboxed = std::getenv("APP_SANDBOX_CONTAINER_ID") != nullptr;
  return sSandboxed;
}

CFStringRef QVProcessGetUserName(void) {
  if (CFStringRef cached = sUserName.load(std::memory_order_acquire)) return cached;
  return QVGuardValue<CFStringRef>(nullptr, [] {
    std::string name;
    std::vector<char> buffer(16384);
    passwd entry;
    passwd* found = nullptr;
    if (getpwuid_r(getuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_name)
      name = found->pw_name;
    if (name.empty())
      if (const char* env = std::getenv("LOGNAME")) name = env;
    if (name.empty()) return static_cast<CFStringRef>(nullptr);
    CFStringRef made = CreateStringFromBytes(name);
    CFStringRef expected = nullptr;
    if (made && !sUserName.compare_exchange_strong(expected, made)) {
      CFRelease(made);  // another thread cached it first
      return expected;
    }
    return made;
  });
}

CFMutableArrayRef QVProcessGetCmdLineCopy(void) {
  return QVGuardValue<CFMutableArrayRef>(nullptr, [] {
    std::vector<std::string> args = BaseProcessCommandLine(getpid());
    CFMutableArrayRef array = CFArrayCreateMutable(kCFAllocatorDefault, 0, &kCFTypeArrayCallBacks);
    if (!array) return array;
    for (size_t i = 1; i < args.size(); ++i) {
      CFStringRef arg = CreateStringFromBytes(args[i]);
      if (!arg) continue;
      CFArrayAppendValue(array, arg);
      CFRelease(arg);
    }
    return array;
  });
}

void QVProcessDumpStack(const char* title, int maxDepth) {
  QVGuard([&] {
    void* frames[kMaxStackFrames];
    int depth = std::clamp(maxDepth, 0, kMaxStackFrames);
    int count = depth > 0 ? backtrace(frames, depth) : 0;
    char** symbols = count > 0 ? backtrace_symbols(frames, count) : nullptr;
    std::string text = "\n********** Begin Stack Dump - ";
    text += title ? title : "";
    text += "\n";
    for (int i = 0; symbols && i < count; ++i) {
      text += symbols[i];
      text += "\n";
    }
    text += "********** End Stack Dump\n";
    std::free(symbols);
    QVLogUTF8("%s", text.c_str());
    return 0;
  });
}

}  // extern "C"
