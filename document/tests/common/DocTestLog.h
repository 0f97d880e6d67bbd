// Log capture for the document framework's tests: collects the lines logged while it lives
// and counts the failure events of one code.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <mutex>
#include <string>
#include <vector>

#include "QVLog.h"

class DocLogCapture {
 public:
  DocLogCapture() {
    fSink = QVLoggerCreate();
    QVLoggerProcs procs{&DocLogCapture::OnLog, nullptr, nullptr};
    QVLoggerSetProcs(fSink, &procs, this);
    QVLogAddLogger(fSink);
  }
  ~DocLogCapture() {
    QVLogRemoveLogger(fSink);
    QVLoggerRelease(fSink);
  }
  // How many "Event (code)" lines were logged.
  int Events(int code) const {
    std::lock_guard<std::mutex> lock(fMutex);
    std::string key = "Event (" + std::to_string(code) + ")";
    int n = 0;
    for (const std::string& line : fLines)
      if (line.find(key) != std::string::npos) ++n;
    return n;
  }
  // How many lines contain the text.
  int Lines(const std::string& text) const {
    std::lock_guard<std::mutex> lock(fMutex);
    int n = 0;
    for (const std::string& line : fLines)
      if (line.find(text) != std::string::npos) ++n;
    return n;
  }
  void Clear() {
    std::lock_guard<std::mutex> lock(fMutex);
    fLines.clear();
  }

 private:
  static void OnLog(void* context, CFStringRef line) {
    auto* self = static_cast<DocLogCapture*>(context);
    char buf[1024] = {};
    CFStringGetCString(line, buf, sizeof buf, kCFStringEncodingUTF8);
    std::lock_guard<std::mutex> lock(self->fMutex);
    self->fLines.emplace_back(buf);
  }
  QVLoggerRef fSink;
  mutable std::mutex fMutex;
  std::vector<std::string> fLines;
};
