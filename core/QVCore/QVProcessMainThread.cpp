// Exported main-thread jobs.
#include "QVGuard.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVProcessRunner17.h"

extern "C" {

int QVProcessRunOnMainThread(QVMainThreadProc proc, void* context, CFDictionaryRef params) {
  return QVProcessRunOnMainThread2(proc, context, params, 0);
}

int QVProcessRunOnMainThread2(QVMainThreadProc proc, void* context, CFDictionaryRef params, uint32_t wait) {
  if (!proc) {
    if (params) CFRelease(params);
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&] { return QVProcessRunner17::Shared()->RunProc(proc, context, params, wait != 0); });
}

}  // extern "C"
