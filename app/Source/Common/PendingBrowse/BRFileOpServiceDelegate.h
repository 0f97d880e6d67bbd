// Stand-in of the browse module's delegate of the file-operation service until browse state
// restored with its view is built: made at the module's start-up and handed to the service,
// active while the module is, taken back at shut-down (journalled). It answers nothing yet.
#pragma once

#include "PendingStartupStubs.h"

class BRController;
class BRPlugin;

class BRFileOpServiceDelegate : public HMFileOpServiceDelegate {
 public:
  BRFileOpServiceDelegate(BRPlugin* plugin, BRController* controller);
  ~BRFileOpServiceDelegate() override;
  void activate() { fActive = true; }
  void deactivate() { fActive = false; }
  bool isActive() const { return fActive; }

 private:
  bool fActive = false;
};
