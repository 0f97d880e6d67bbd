// Log sinks and the process-wide log manager that formats each message into
// one line and hands it to every registered sink, in the order they were added.
#pragma once

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include <cstdarg>
#include <mutex>

#include "CBaseCore.h"
#include "QVLog.h"

class CBaseLogger : public CBaseCore {
 public:
  ~CBaseLogger() override = 0;
  virtual void Log(CFStringRef line) = 0;
  virtual int Startup() = 0;
  virtual void Shutdown() = 0;
};

class CBaseLoggerExternal : public CBaseLogger {
 public:
  void SetProcs(const QVLoggerProcs* procs, void* context);
  void Log(CFStringRef line) override;
  int Startup() override;
  void Shutdown() override;

 private:
  QVLoggerProcs fProcs{nullptr, nullptr, nullptr};
  void* fContext = nullptr;
};

class CBaseLogMgr {
 public:
  static CBaseLogMgr& GetSharedInstance();
  virtual ~CBaseLogMgr();

  void SetSource(CFStringRef source);
  void AddLogger(CBaseLogger* logger);
  void RemoveLogger(CBaseLogger* logger);
  void RemoveAllLoggers();
  bool HasLoggers();

  void Log(const QVLogStyle& style, CFStringRef source, int errorNumber, CFStringRef format, va_list args);
  void LogNoArgs(const QVLogStyle& style, CFStringRef source, int errorNumber, CFStringRef text);

  // Builds one line from already formatted text; null when it cannot be built.
  CFStringRef CreateMessageNoArgs(const QVLogStyle& style, CFStringRef source, int errorNumber, CFStringRef text);

  int Level() const { return fLevel; }

 private:
  CBaseLogMgr();
  void Write(CFStringRef line);
  // Builds the line for already formatted text and hands it to every sink.
  void WriteLine(const QVLogStyle& style, CFStringRef source, int errorNumber, CFStringRef text);

  CFMutableArrayRef fLoggers;
  std::recursive_mutex fLock;
  const int fLevel = 4;
  CFStringRef fSource = nullptr;
};
