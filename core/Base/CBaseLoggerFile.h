// The file sink of the log: appends each line to a private log file and flushes it; the
// file starts afresh when it has grown beyond the restart size as the sink is added.
#pragma once

#include <CoreFoundation/CFURL.h>

#include <cstdint>

#include "CBaseLogger.h"

class CBaseStreamFile;

class CBaseLoggerFile : public CBaseLogger {
 public:
  static constexpr int64_t kRestartSize = 5000000;

  CBaseLoggerFile();
  ~CBaseLoggerFile() override;

  void SetPath(CFURLRef url);
  // A larger size for a log its owner trims itself before adding the sink.
  void SetRestartSize(int64_t bytes) { fRestartSize = bytes; }

  void Log(CFStringRef line) override;
  // Opens the file: "w" when it is larger than the restart size, else "a". 0 or the
  // stream's open result.
  int Startup() override;
  void Shutdown() override;

 private:
  CBaseStreamFile* fStream;
  int64_t fRestartSize = kRestartSize;
};
