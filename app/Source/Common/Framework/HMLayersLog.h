// The failure lines of the layered document's classes: the event line where a failure is found
// (never for a cancel) and a trace line naming the class and method, both with the code.
#pragma once

#include <CoreFoundation/CFString.h>

#include "HMHostConfig.h"
#include "QVLog.h"

// The trace line at level 1 under the application's log source; the text is an argument of the
// line, never its format.
inline void HMLayersTrace(int code, const char* trace) {
  CFStringRef text = CFStringCreateWithCString(kCFAllocatorDefault, trace, kCFStringEncodingUTF8);
  QVLogWithParams(1, kDovraLayersStr, code, CFSTR("%@"), text);
  if (text) CFRelease(text);
}

// Both lines of a failure found here; a code of 0 logs nothing.
#define HM_LAYERS_FAIL(code, trace)   \
  do {                                \
    const int hm_code_ = (code);      \
    if (hm_code_ != 0) {              \
      QV_LOG_EVENT(hm_code_);         \
      HMLayersTrace(hm_code_, trace); \
    }                                 \
  } while (0)
