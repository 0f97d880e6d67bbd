// Exported handling of other applications: launching with posix_spawn, finding this
// user's running applications in /proc, killing and watching them.
#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFNumber.h>
#include <CoreFoundation/CFSet.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>
#include <signal.h>
#include <strings.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <string>
#include <vector>

#include "BaseCF.h"
#include "BaseProcessList.h"
#include "BaseSpawn.h"
#include "QVGuard.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVProcessRunner17.h"

namespace {

std::string FilePath(CFURLRef url) {
  CFURLRef absolute = CFURLCopyAbsoluteURL(url);
  if (!absolute) return {};
  CFStringRef path = CFURLCopyFileSystemPath(absolute, kCFURLPOSIXPathStyle);
  CFRelease(absolute);
  std::string result = BaseUTF8(path);
  if (path) CFRelease(path);
  return result;
}

std::string BaseName(const std::string& path) {
  size_t slash = path.find_last_of('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}

// An application matches an identifier by its program name: the whole identifier or its
// last dot-separated part, ignoring case ("com.example.Viewer" matches "viewer").
bool MatchesAppID(pid_t pid, const std::string& appID) {
  std::string name = BaseName(BaseProcessExecutablePath(pid));
  if (name.empty()) {
    std::vector<std::string> args = BaseProcessCommandLine(pid);
    if (!args.empty()) name = BaseName(args[0]);
  }
  if (name.empty()) return false;
  size_t dot = appID.find_last_of('.');
  std::string last = dot == std::string::npos ? appID : appID.substr(dot + 1);
  return strcasecmp(name.c_str(), appID.c_str()) == 0 || (!last.empty() && strcasecmp(name.c_str(), last.c_str()) == 0);
}

// Launches program with argv; 0 and the child's id, or the system error number.
int Spawn(const std::string& program, const std::vector<std::string>& args, pid_t* outPID) {
  std::vector<char*> argv;
  argv.push_back(const_cast<char*>(program.c_str()));
  for (const std::string& a : args) argv.push_back(const_cast<char*>(a.c_str()));
  argv.push_back(nullptr);

  return BaseSpawnDetached(program.c_str(), argv.data(), false, outPID);
}

// A running application of this user started from program (compared as resolved paths);
// 0 when none.
pid_t RunningInstance(const std::string& program) {
  char resolved[PATH_MAX];
  if (!realpath(program.c_str(), resolved)) return 0;
  for (pid_t pid : BaseProcessListApplications())
    if (BaseProcessExecutablePath(pid) == resolved) return pid;
  return 0;
}
}  // namespace

extern "C" {

int QVProcessLaunchApplication2(CFURLRef application, CFArrayRef arguments, uint32_t flags, int32_t* outPID) {
  if (outPID) *outPID = 0;
  if (!application) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&] {
    std::vector<std::string> documents, strings;
    CFIndex count = arguments ? CFArrayGetCount(arguments) : 0;
    for (CFIndex i = 0; i < count; ++i) {
      CFTypeRef value = CFArrayGetValueAtIndex(arguments, i);
      if (!value) continue;
      if (CFGetTypeID(value) == CFURLGetTypeID())
        documents.push_back(FilePath(static_cast<CFURLRef>(value)));
      else if (CFGetTypeID(value) == CFStringGetTypeID())
        strings.push_back(BaseUTF8(static_cast<CFStringRef>(value)));
    }
    // Every launch here returns once the program runs, so the asynchronous options need
    // nothing more; hiding has no meaning here (see QVProcess.h).
    std::string program = FilePath(application);
    if (program.empty()) return static_cast<int>(ENOENT);
    // Without the new-instance option an application that runs already is the one meant:
    // its id comes back and nothing starts. Documents and arguments cannot be handed to a
    // running process here, so a launch that carries any starts a process to take them.
    if (!(flags & kQVProcessLaunchNewInstance) && documents.empty() && strings.empty()) {
      if (pid_t running = RunningInstance(program)) {
        if (outPID) *outPID = static_cast<int32_t>(running);
        return 0;
      }
    }
    // Documents are opened by passing their paths when no arguments are given; with
    // arguments, only the arguments are passed.
    const std::vector<std::string>& args = strings.empty() ? documents : strings;
    pid_t pid = 0;
    int err = Spawn(program, args, &pid);
    if (err != 0) return err;
    QVProcessRunner17::Shared()->AdoptChild(pid);  // reaped when it ends
    if (outPID) *outPID = static_cast<int32_t>(pid);
    return 0;
  });
}

int QVProcessLaunchApplication(CFURLRef application, CFArrayRef arguments) {
  return QVProcessLaunchApplication2(application, arguments, kQVProcessLaunchAsync, nullptr);
}

int32_t QVProcessGetPIDWithAppID(CFStringRef bundleID) {
  if (!bundleID) {
    QV_LOG_EVENT(kQVResultBadParam);
    return 0;
  }
  return QVGuardValue<int32_t>(0, [&] {
    std::string appID = BaseUTF8(bundleID);
    if (appID.empty()) return int32_t{0};
    int32_t found = 0;
    for (pid_t pid : BaseProcessListApplications())
      if (MatchesAppID(pid, appID)) found = static_cast<int32_t>(pid);
    return found;
  });
}

CFSetRef QVProcessGetPIDSCopy(void) {
  return QVGuardValue<CFSetRef>(nullptr, [] {
    CFMutableSetRef set = CFSetCreateMutable(kCFAllocatorDefault, 0, &kCFTypeSetCallBacks);
    if (!set) return static_cast<CFSetRef>(nullptr);
    for (pid_t pid : BaseProcessListApplications()) {
      int32_t value = static_cast<int32_t>(pid);
      CFNumberRef number = CFNumberCreate(kCFAllocatorDefault, kCFNumberSInt32Type, &value);
      if (!number) continue;
      CFSetAddValue(set, number);
      CFRelease(number);
    }
    return static_cast<CFSetRef>(set);
  });
}

int QVProcessKill(int32_t pid) {
  // 0 and negative ids would reach whole process groups or every process.
  if (pid <= 0) {
    QV_LOG_EVENT(kQVResultBadParam);
    errno = EINVAL;
    return -1;
  }
  return kill(static_cast<pid_t>(pid), SIGKILL);
}

int QVProcessWatchProcessTermination(uint32_t pid, QVProcessTerminationProc proc, void* context) {
  if (!proc) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  if (pid == 0 || pid > static_cast<uint32_t>(INT32_MAX)) return 0;  // no such application
  return QVGuard([&] {
    QVProcessRunner17::Shared()->WatchProcessPID(static_cast<pid_t>(pid), proc, context);
    return 0;
  });
}

}  // extern "C"
