// The sync service's listener on the catalogue's change bus, made by the browse controller when
// sync can be used: it hears the batches; what sync does with them is the sync panes' own (later).
#pragma once

#include <QList>

#include <atomic>

#include "QVExploreService.h"
#include "QVExploreServiceChange.h"

class BRController;

class BRDevivIzuvaraListener : public QVExploreService::IListener {
 public:
  explicit BRDevivIzuvaraListener(BRController* controller) : fController(controller) {}
  void message(const QList<_QVExploreServiceChange>& changes) override;
  void clearController() { fController.store(nullptr); }
  // The batches the bus delivered (any thread).
  int batchesHeard() const { return fBatches.load(); }

 private:
  std::atomic<BRController*> fController;
  std::atomic<int> fBatches{0};
};
