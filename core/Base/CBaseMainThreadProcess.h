// One main-thread job: a function, its context and a parameter dictionary that the job
// owns and releases when it is destroyed.
#pragma once

#include <CoreFoundation/CFBase.h>

#include "CBaseCore.h"
#include "QVProcess.h"

class CBaseMainThreadProcess : public CBaseCore {
 public:
  // Takes over the caller's reference to params (may be null).
  CBaseMainThreadProcess(QVMainThreadProc proc, void* context, CFDictionaryRef params)
      : fProc(proc), fContext(context), fParams(params) {}
  ~CBaseMainThreadProcess() override {
    if (fParams) CFRelease(fParams);
  }
  void Run() { fProc(fContext, fParams); }

 private:
  QVMainThreadProc fProc;
  void* fContext;
  CFDictionaryRef fParams;
};
