// The edit-stack document controller that module runs and switch records pass along. Opaque
// here: only its reference count is used until the edit-stack model arrives.
#pragma once

#include "CBaseCore.h"

class QVCoreStackDocCtrlr : public CBaseCore {
 public:
  QVCoreStackDocCtrlr() = default;

 protected:
  ~QVCoreStackDocCtrlr() override = default;
};
