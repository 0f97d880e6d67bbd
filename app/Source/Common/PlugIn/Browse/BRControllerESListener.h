// The browse controller's listener on the catalogue's change bus: a reference-counted object
// with a back-pointer that shut-down clears after unregistering it; batches arrive on the bus thread.
#pragma once

#include <QList>

#include <atomic>

#include "QVExploreService.h"
#include "QVExploreServiceChange.h"

class BRController;

class BRControllerESListener : public QVExploreService::IListener {
 public:
  explicit BRControllerESListener(BRController* controller) : fController(controller) {}
  void message(const QList<_QVExploreServiceChange>& changes) override;
  void clearController() { fController.store(nullptr); }
  BRController* controller() const { return fController.load(); }

 private:
  std::atomic<BRController*> fController;
};
