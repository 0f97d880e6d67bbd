// The resize module's first-run controller: no greeting; it only clears its first-run flag.
#pragma once

#include "HMFirstRunControllerEdit.h"

class HMFirstRunControllerResize : public HMFirstRunControllerEdit {
  Q_OBJECT

 public:
  using HMFirstRunControllerEdit::HMFirstRunControllerEdit;
  void runFirstRunGreeting(bool force) override;
  void setFirstRunDone() override;
};
