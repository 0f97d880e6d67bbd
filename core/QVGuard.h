// Keeps C++ exceptions from crossing the exported C interface: a body run
// through QVGuard answers a result code instead of throwing.
#pragma once

#include <new>
#include <utility>

#include "QVCoreTypes.h"
#include "QVLog.h"

// Checks a required pointer argument of an exported function: a null one is
// logged as event 1005 and the function returns `result` (empty for void).
#define QV_REQUIRE_ARG(ptr, result)    \
  do {                                 \
    if (!(ptr)) {                      \
      QV_LOG_EVENT(kQVResultBadParam); \
      return result;                   \
    }                                  \
  } while (0)

// Runs body (returning int); bad_alloc becomes -108, an integer throw its own
// code, anything else 1001. Each is logged where it is caught.
template <class F>
int QVGuard(F&& body, const char* file = __builtin_FILE(), int line = __builtin_LINE()) noexcept {
  int code;
  try {
    return std::forward<F>(body)();
  } catch (const std::bad_alloc&) {
    code = kQVResultNoMemory;
  } catch (int thrown) {
    code = thrown;
  } catch (...) {
    code = kQVResultUnhandled;
  }
  if (code != kQVResultCancelled) QVLogEvent(code, file, line);
  return code;
}

// For exported functions that return a value rather than a code.
template <class R, class F>
R QVGuardValue(R onFailure, F&& body, const char* file = __builtin_FILE(), int line = __builtin_LINE()) noexcept {
  try {
    return std::forward<F>(body)();
  } catch (...) {
    QVLogEvent(kQVResultUnhandled, file, line);
    return onFailure;
  }
}
