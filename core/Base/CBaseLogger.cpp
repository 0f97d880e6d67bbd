// The log manager: line building (indentation, thread mark, time stamp and
// source, text, error number) and delivery to the sinks under one lock.
#include "CBaseLogger.h"

#include <sys/time.h>

#include <cstring>
#include <map>

#include "BaseCF.h"
#include "BaseLogStamp.h"
#include "QVProcess.h"

CBaseLogger::~CBaseLogger() {}

void CBaseLoggerExternal::SetProcs(const QVLoggerProcs* procs, void* context) {
  fProcs = procs ? *procs : QVLoggerProcs{nullptr, nullptr, nullptr};
  fContext = context;
}

void CBaseLoggerExternal::Log(CFStringRef line) {
  if (fProcs.log) fProcs.log(fContext, line);
}

int CBaseLoggerExternal::Startup() {
  if (fProcs.startup) fProcs.startup(fContext);
  return 0;
}

void CBaseLoggerExternal::Shutdown() {
  if (fProcs.shutdown) fProcs.shutdown(fContext);
}

namespace {

// Per-thread indentation, assigned the first time a thread logs with the flag.
struct IndentTable {
  std::map<uint32_t, int32_t> spaces;
  int32_t next = 0;

  int32_t For(uint32_t tid, bool wrap) {
    auto it = spaces.find(tid);
    if (it != spaces.end()) return it->second;
    int32_t value = next;
    spaces.emplace(tid, value);
    next = (wrap && value >= 100) ? 1 : value + 1;
    return value;
  }
};

IndentTable& Indents() {
  static IndentTable table;
  return table;
}

void AppendUTF8(CFMutableStringRef s, const char* text) { CFStringAppendCString(s, text, kCFStringEncodingUTF8); }

}  // namespace

CBaseLogMgr& CBaseLogMgr::GetSharedInstance() {
  // Made once on first use and never destroyed: threads may log during exit.
  static CBaseLogMgr* manager = new CBaseLogMgr();
  return *manager;
}

CBaseLogMgr::CBaseLogMgr() : fLoggers(CFArrayCreateMutable(kCFAllocatorDefault, 0, &CBaseCore::sArrayCallbacks)) {}

CBaseLogMgr::~CBaseLogMgr() {
  if (fLoggers) CFRelease(fLoggers);
  if (fSource) CFRelease(fSource);
}

void CBaseLogMgr::SetSource(CFStringRef source) {
  std::lock_guard<std::recursive_mutex> lock(fLock);
  if (source) CFRetain(source);
  if (fSource) CFRelease(fSource);
  fSource = source;
}

void CBaseLogMgr::AddLogger(CBaseLogger* logger) {
  std::lock_guard<std::recursive_mutex> lock(fLock);
  if (logger->Startup() == 0) CFArrayAppendValue(fLoggers, logger);
}

void CBaseLogMgr::RemoveLogger(CBaseLogger* logger) {
  std::lock_guard<std::recursive_mutex> lock(fLock);
  CFIndex n = CFArrayGetCount(fLoggers);
  for (CFIndex i = 0; i < n; ++i) {
    if (CFArrayGetValueAtIndex(fLoggers, i) == logger) {
      logger->Shutdown();
      CFArrayRemoveValueAtIndex(fLoggers, i);
      return;
    }
  }
}

void CBaseLogMgr::RemoveAllLoggers() {
  std::lock_guard<std::recursive_mutex> lock(fLock);
  CFArrayRemoveAllValues(fLoggers);
}

bool CBaseLogMgr::HasLoggers() {
  std::lock_guard<std::recursive_mutex> lock(fLock);
  return CFArrayGetCount(fLoggers) > 0;
}

CFStringRef CBaseLogMgr::CreateMessageNoArgs(const QVLogStyle& style, CFStringRef source, int errorNumber,
                                             CFStringRef text) {
  if (!text) return nullptr;
  CFHolder<CFMutableStringRef> holder(CFStringCreateMutable(kCFAllocatorDefault, 0));
  CFMutableStringRef line = holder.get();
  if (!line) return nullptr;

  if (style.indentation) {
    int32_t spaces = Indents().For(QVProcessGetCurrentThreadID(), style.indentationWrap);
    for (int32_t i = 0; i < spaces; ++i) AppendUTF8(line, " ");
  }
  if (style.threadMark) {
    char mark[32];
    std::snprintf(mark, sizeof mark, "[%c%d] ", QVProcessGetIsMainThread() ? 'm' : ' ',
                  static_cast<int>(QVProcessGetCurrentThreadID()));
    AppendUTF8(line, mark);
  }
  if (style.timeStamp) {
    struct timeval tv;
    gettimeofday(&tv, nullptr);
    AppendUTF8(line, BaseLogStamp(tv).c_str());
    CFStringRef src = source ? source : (fSource ? fSource : CFSTR("Zelk"));
    CFStringAppend(line, src);
    AppendUTF8(line, " - ");
  }
  CFStringAppend(line, text);
  if (errorNumber != 0) {
    char err[48];
    std::snprintf(err, sizeof err, " Error Number = %d", errorNumber);
    AppendUTF8(line, err);
  }
  // A text that already ends its line gets no second line break (no empty line after it).
  const CFIndex length = CFStringGetLength(line);
  if (style.newline && (length == 0 || CFStringGetCharacterAtIndex(line, length - 1) != '\n')) AppendUTF8(line, "\n");
  return holder.release();
}

void CBaseLogMgr::Write(CFStringRef line) {
  CFIndex n = CFArrayGetCount(fLoggers);
  for (CFIndex i = 0; i < n; ++i) {
    auto* logger = static_cast<CBaseLogger*>(const_cast<void*>(CFArrayGetValueAtIndex(fLoggers, i)));
    logger->Log(line);
  }
}

void CBaseLogMgr::Log(const QVLogStyle& style, CFStringRef source, int errorNumber, CFStringRef format, va_list args) {
  if (style.level > fLevel || !format) return;
  std::lock_guard<std::recursive_mutex> lock(fLock);
  CFHolder<CFStringRef> text(CFStringCreateWithFormatAndArguments(kCFAllocatorDefault, nullptr, format, args));
  if (text) WriteLine(style, source, errorNumber, text.get());
}

void CBaseLogMgr::LogNoArgs(const QVLogStyle& style, CFStringRef source, int errorNumber, CFStringRef text) {
  if (style.level > fLevel || !text) return;
  std::lock_guard<std::recursive_mutex> lock(fLock);
  WriteLine(style, source, errorNumber, text);
}

void CBaseLogMgr::WriteLine(const QVLogStyle& style, CFStringRef source, int errorNumber, CFStringRef text) {
  // Held so that a sink that throws does not leak the line.
  CFHolder<CFStringRef> line(CreateMessageNoArgs(style, source, errorNumber, text));
  if (line) Write(line.get());
}
