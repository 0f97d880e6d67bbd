// The edit-stack document controller that module runs and switch records pass along. Opaque
// here: only its reference count is used until the edit-stack model arrives.
#pragma once

#include "CBaseCore.h"

class QVCoreStackDocCtrlr : public CBaseCore {
 public:
  QVCoreStackDocCtrlr() = default;

  // A new controller over the same stack (the copy flag: its state copied too), one reference
  // for the caller in *outCopy (null first); the code a test set in createCopyResult, else 0.
  int createCopy(bool copyState, QVCoreStackDocCtrlr** outCopy) const {
    if (!outCopy) return 1005;
    *outCopy = nullptr;
    if (createCopyResult != 0) return createCopyResult;
    auto* copy = new QVCoreStackDocCtrlr();
    copy->copiedWithState = copyState;
    copy->copiedFrom = this;
    *outCopy = copy;
    return 0;
  }
  // Tests: what createCopy answers, and what a copy records of how it was made.
  int createCopyResult = 0;
  bool copiedWithState = false;
  const QVCoreStackDocCtrlr* copiedFrom = nullptr;

 protected:
  ~QVCoreStackDocCtrlr() override = default;
};
