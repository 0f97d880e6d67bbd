// QVLogAddFileLogger: adds a file sink for the given log file, or for the shared default
// log file when the process has no sink yet.
#include "CBaseLogger.h"
#include "CBaseLoggerFile.h"
#include "QVGuard.h"
#include "QVLog.h"

extern "C" void QVLogAddFileLogger(CFURLRef url) {
  QVGuard([&] {
    CBaseLogMgr& manager = CBaseLogMgr::GetSharedInstance();
    CFURLRef path = nullptr;
    if (url) {
      path = static_cast<CFURLRef>(CFRetain(url));
    } else {
      if (manager.HasLoggers()) return 0;
      if (QVLogGetLogFilePathCopy(nullptr, CFSTR("zarvoLog.txt"), &path) != 0 || !path) return 0;
    }
    struct Holder {
      CFURLRef url;
      ~Holder() { CFRelease(url); }
    } holder{path};
    QVRef<CBaseLoggerFile> sink(new CBaseLoggerFile());
    sink->SetPath(path);
    manager.AddLogger(sink.get());  // the sinks array keeps its own reference when the sink starts
    return 0;
  });
}
