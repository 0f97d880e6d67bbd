// QVLogAddFileLogger: adds a file sink for the given log file, or for the shared default
// log file when the process has no sink yet; QVLogAddFileLoggerKeeping with a larger restart size.
#include "CBaseLogger.h"
#include "CBaseLoggerFile.h"
#include "QVGuard.h"
#include "QVLog.h"

namespace {
void AddLogFileSink(CFURLRef url, int64_t restartBytes) {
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
    sink->SetRestartSize(restartBytes);
    manager.AddLogger(sink.get());  // the sinks array keeps its own reference when the sink starts
    return 0;
  });
}
}  // namespace

extern "C" void QVLogAddFileLogger(CFURLRef url) { AddLogFileSink(url, CBaseLoggerFile::kRestartSize); }

extern "C" void QVLogAddFileLoggerKeeping(CFURLRef url, int64_t restartBytes) {
  if (!url) {
    QV_LOG_EVENT(kQVResultBadParam);
    return;
  }
  AddLogFileSink(url, restartBytes > CBaseLoggerFile::kRestartSize ? restartBytes : CBaseLoggerFile::kRestartSize);
}
