// Exported logging functions: formatted and plain messages, failure events,
// the UTF-8 trace and sink management.
#include "QVLog.h"

#include <cstdio>
#include <cstring>
#include <mutex>

#include "BaseCF.h"
#include "CBaseLogger.h"

namespace {

QVLogStyle StyleAtLevel(int level) {
  QVLogStyle style = QVLogGetDefaultLogStyle();
  style.level = level;
  return style;
}

const char* LastPathComponent(const char* path) {
  if (!path) return "";
  const char* slash = std::strrchr(path, '/');
  return slash ? slash + 1 : path;
}

CFStringRef CreateEventText(int code, const char* file, int line) {
  char text[512];
  std::snprintf(text, sizeof text, "Event (%d) on line %d of %s", code, line, LastPathComponent(file));
  return CFStringCreateWithCString(kCFAllocatorDefault, text, kCFStringEncodingUTF8);
}

// Length of buf[0..len) without a multi-byte sequence that was cut short.
size_t TrimIncompleteUTF8(const char* buf, size_t len) {
  size_t i = len;
  size_t back = 0;
  while (i > 0 && back < 4 && (static_cast<unsigned char>(buf[i - 1]) & 0xC0) == 0x80) {
    --i;
    ++back;
  }
  if (i == 0) return len;
  unsigned char lead = static_cast<unsigned char>(buf[i - 1]);
  size_t need = lead >= 0xF0 ? 4 : lead >= 0xE0 ? 3 : lead >= 0xC0 ? 2 : 1;
  if (need > 1 && back + 1 < need) return i - 1;
  return len;
}

// Guards the trace buffer of QVLogUTF8.
std::mutex& TraceLock() {
  static std::mutex* lock = new std::mutex();
  return *lock;
}

// Logging reports nothing to its callers: a message whose line cannot be built (no
// memory, a sink that throws) is dropped, and nothing crosses the C interface.
template <class F>
void Quietly(F&& body) noexcept {
  try {
    body();
  } catch (...) {
  }
}

// "Event (code) on line n of file" at the given level, with the given source or the default.
void LogEventText(int level, CFStringRef source, int code, const char* file, int line) {
  Quietly([&] {
    CFHolder<CFStringRef> text(CreateEventText(code, file, line));
    if (text) CBaseLogMgr::GetSharedInstance().LogNoArgs(StyleAtLevel(level), source, 0, text.get());
  });
}

constexpr size_t kTraceBufferSize = 1048576;
int gDebugAssert = 1;

}  // namespace

extern "C" {

QVLogStyle QVLogGetDefaultLogStyle(void) {
  QVLogStyle style;
  style.newline = true;
  style.timeStamp = true;
  style.threadMark = false;
  style.indentation = false;
  style.indentationWrap = false;
  style.level = 4;
  return style;
}

void QVLogV(CFStringRef format, va_list args) {
  Quietly([&] { CBaseLogMgr::GetSharedInstance().Log(QVLogGetDefaultLogStyle(), nullptr, 0, format, args); });
}

void QVLog(CFStringRef format, ...) {
  va_list args;
  va_start(args, format);
  QVLogV(format, args);
  va_end(args);
}

void QVLogNoArgs(CFStringRef text) {
  Quietly([&] { CBaseLogMgr::GetSharedInstance().LogNoArgs(QVLogGetDefaultLogStyle(), nullptr, 0, text); });
}

void QVLogWithStyle(const QVLogStyle* style, CFStringRef format, ...) {
  if (!style) return;
  va_list args;
  va_start(args, format);
  Quietly([&] { CBaseLogMgr::GetSharedInstance().Log(*style, nullptr, 0, format, args); });
  va_end(args);
}

void QVLogWithParams(int level, CFStringRef source, int errorNumber, CFStringRef format, ...) {
  va_list args;
  va_start(args, format);
  Quietly([&] { CBaseLogMgr::GetSharedInstance().Log(StyleAtLevel(level), source, errorNumber, format, args); });
  va_end(args);
}

void QVLogUTF8(const char* format, ...) {
  if (!format) return;
  va_list args;
  va_start(args, format);
  Quietly([&] {
    CFHolder<CFStringRef> text;
    {
      // The lock guards the shared buffer only. It is given back before the line goes to
      // the sinks, so it is never held together with the manager's lock: a sink that
      // traces from its own Log cannot deadlock against another thread's trace.
      std::lock_guard<std::mutex> lock(TraceLock());
      static char* buffer = new char[kTraceBufferSize];
      int n = std::vsnprintf(buffer, kTraceBufferSize, format, args);
      if (n < 0) return;
      size_t len = static_cast<size_t>(n);
      if (len > kTraceBufferSize - 2) len = TrimIncompleteUTF8(buffer, kTraceBufferSize - 2);
      text.reset(CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(buffer),
                                         static_cast<CFIndex>(len), kCFStringEncodingUTF8, false));
    }
    if (!text) return;  // not valid UTF-8
    CBaseLogMgr::GetSharedInstance().LogNoArgs(QVLogGetDefaultLogStyle(), nullptr, 0, text.get());
  });
  va_end(args);
}

void QVLogError(CFStringRef source, int code, const char* file, int line) { LogEventText(1, source, code, file, line); }

void QVLogEvent(int code, const char* file, int line) {
  if (code == kQVResultCancelled) return;  // a user's cancel is passed up, never logged
  LogEventText(4, nullptr, code, file, line);
}

void QVLogAddLogger(QVLoggerRef logger) {
  if (!logger) return;
  Quietly([&] { CBaseLogMgr::GetSharedInstance().AddLogger(reinterpret_cast<CBaseLogger*>(logger)); });
}

void QVLogRemoveLogger(QVLoggerRef logger) {
  if (!logger) return;
  Quietly([&] { CBaseLogMgr::GetSharedInstance().RemoveLogger(reinterpret_cast<CBaseLogger*>(logger)); });
}

void QVLogRemoveAllLoggers(void) {
  Quietly([] { CBaseLogMgr::GetSharedInstance().RemoveAllLoggers(); });
}

void QVLogSetSource(CFStringRef source) {
  Quietly([&] { CBaseLogMgr::GetSharedInstance().SetSource(source); });
}

void QVLogSetDebugAssert(int on) { __atomic_store_n(&gDebugAssert, on != 0, __ATOMIC_RELAXED); }

int QVLogGetDebugAssert(void) { return __atomic_load_n(&gDebugAssert, __ATOMIC_RELAXED); }

QVLoggerRef QVLoggerCreate(void) {
  CBaseLoggerExternal* logger = new (std::nothrow) CBaseLoggerExternal();
  return reinterpret_cast<QVLoggerRef>(static_cast<CBaseLogger*>(logger));
}

void QVLoggerRetain(QVLoggerRef logger) { reinterpret_cast<CBaseLogger*>(logger)->AddRef(); }

void QVLoggerRelease(QVLoggerRef logger) { reinterpret_cast<CBaseLogger*>(logger)->Release(); }

void QVLoggerSetProcs(QVLoggerRef logger, const QVLoggerProcs* procs, void* context) {
  if (!logger) return;
  auto* external = dynamic_cast<CBaseLoggerExternal*>(reinterpret_cast<CBaseLogger*>(logger));
  if (external) external->SetProcs(procs, context);
}

}  // extern "C"
