// The browse controller's listener on the preset service's change bus: a reference-counted object
// with a back-pointer that shut-down clears after unregistering it; batches arrive on the bus thread.
#pragma once

#include <atomic>
#include <vector>

#include "QVNDService.h"
#include "QVNDServiceMsg.h"

class BRController;

class BRControllerNDListener : public QVNDService::Bus::IQVMessageBusListener {
 public:
  explicit BRControllerNDListener(BRController* controller) : fController(controller) {}
  void message(const std::vector<QVNDServiceMsg>& messages) override;
  void clearController() { fController.store(nullptr); }

 private:
  std::atomic<BRController*> fController;
};
