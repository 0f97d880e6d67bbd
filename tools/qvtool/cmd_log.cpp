// qvtool log: adds a sink that writes each log line to standard error, then logs
// TEXT once, showing one line in the log format.
#include <cstdio>

#include <CoreFoundation/CFString.h>

#include "QVLog.h"
#include "QVToolCommands.h"
#include "QVUtilsString.h"

namespace {

void WriteLine(void*, CFStringRef line) {
  const std::string text = QVUtilsCFStringToStdString(line);
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
}

int RunLog(const qvtool::Invocation& call) {
  const qvtool::Args& args = call.args();
  CFStringRef text = CFStringCreateWithCString(kCFAllocatorDefault, args[0].c_str(), kCFStringEncodingUTF8);
  if (!text) {
    std::fprintf(stderr, "qvtool log: TEXT is not UTF-8\n");
    return 1;
  }
  QVLoggerRef sink = QVLoggerCreate();
  if (!sink) {
    CFRelease(text);
    return 1;
  }
  const QVLoggerProcs procs{WriteLine, nullptr, nullptr};
  QVLoggerSetProcs(sink, &procs, nullptr);
  QVLogAddLogger(sink);
  QVLogNoArgs(text);
  QVLogRemoveLogger(sink);
  QVLoggerRelease(sink);
  CFRelease(text);
  return 0;
}

}  // namespace

QVTOOL_COMMAND("log", "TEXT", "Logs TEXT once through the core's log, printing the line to standard error.", {}, 1, 1,
               RunLog);
