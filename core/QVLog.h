/* The process log: one formatted line per message handed to every registered
   sink, and QVLogEvent, the one-line trace of a failure code. */
#ifndef QVCORE_QVLOG_H
#define QVCORE_QVLOG_H

#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>
#include <stdarg.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

typedef struct QVLogStyle {
  bool newline;
  bool timeStamp;
  bool threadMark;
  bool indentation;
  bool indentationWrap;
  int32_t level;
} QVLogStyle;

typedef struct QVLoggerProcs {
  void (*log)(void* context, CFStringRef line);
  void (*startup)(void* context);
  void (*shutdown)(void* context);
} QVLoggerProcs;

typedef struct __QVLogger* QVLoggerRef;

QV_EXPORT QVLogStyle QVLogGetDefaultLogStyle(void);
QV_EXPORT void QVLog(CFStringRef format, ...);
QV_EXPORT void QVLogV(CFStringRef format, va_list args);
QV_EXPORT void QVLogNoArgs(CFStringRef text);
QV_EXPORT void QVLogWithStyle(const QVLogStyle* style, CFStringRef format, ...);
QV_EXPORT void QVLogWithParams(int level, CFStringRef source, int errorNumber, CFStringRef format, ...);
QV_EXPORT void QVLogUTF8(const char* format, ...) __attribute__((format(printf, 1, 2)));
QV_EXPORT void QVLogError(CFStringRef source, int code, const char* file, int line);
QV_EXPORT void QVLogEvent(int code, const char* file, int line);
QV_EXPORT void QVLogAddLogger(QVLoggerRef logger);
QV_EXPORT void QVLogRemoveLogger(QVLoggerRef logger);
QV_EXPORT void QVLogRemoveAllLoggers(void);
QV_EXPORT void QVLogAddFileLogger(CFURLRef url);
// The same for a log its owner keeps to a size of its own: the file starts afresh only when it is
// larger than restartBytes (at least the usual 5,000,000) as the sink is added.
QV_EXPORT void QVLogAddFileLoggerKeeping(CFURLRef url, int64_t restartBytes);
QV_EXPORT int QVLogGetLogFilePathCopy(CFStringRef subfolder, CFStringRef fileName, CFURLRef* outURL);
QV_EXPORT void QVLogSetSource(CFStringRef source);
QV_EXPORT void QVLogSetDebugAssert(int on);
QV_EXPORT int QVLogGetDebugAssert(void);

QV_EXPORT QVLoggerRef QVLoggerCreate(void);
QV_EXPORT void QVLoggerRetain(QVLoggerRef logger);
QV_EXPORT void QVLoggerRelease(QVLoggerRef logger);
QV_EXPORT void QVLoggerSetProcs(QVLoggerRef logger, const QVLoggerProcs* procs, void* context);

QV_EXTERN_C_END

/* Logs a failure code at the current source line; 1007 (cancelled) is never logged. */
#define QV_LOG_EVENT(code)                                                                       \
  do {                                                                                           \
    int qv_log_code_ = (code);                                                                   \
    if (qv_log_code_ != 0 && qv_log_code_ != 1007) QVLogEvent(qv_log_code_, __FILE__, __LINE__); \
  } while (0)

#endif
