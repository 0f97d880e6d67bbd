// The edit module's first-run controller: no greeting; it only clears its first-run flag.
#pragma once

#include "IQVFirstRunController.h"

class HMFirstRunControllerEdit : public IQVFirstRunController {
  Q_OBJECT

 public:
  using IQVFirstRunController::IQVFirstRunController;
  void runFirstRunGreeting(bool force) override;
  void setFirstRunDone() override;
};
