// The sync service's listener on the catalogue's change bus, made by the browse controller when
// sync can be used: a synced object's new preview reaches the grid or the preview cache, and a
// changed device of the account refreshes the sources panes.
#pragma once

#include <QList>

#include <atomic>

#include "QVExploreService.h"
#include "QVExploreServiceChange.h"

class IBRController;

class BRDevivIzuvaraListener : public QVExploreService::IListener {
 public:
  explicit BRDevivIzuvaraListener(IBRController* controller) : fController(controller) {}
  void message(const QList<_QVExploreServiceChange>& changes) override;
  void clearController() { fController.store(nullptr); }
  // The batches the bus delivered, the previews passed on and the devices whose change was
  // passed on (any thread).
  int batchesHeard() const { return fBatches.load(); }
  int previewsPassedOn() const { return fPreviews.load(); }
  int clientsPassedOn() const { return fClients.load(); }

 private:
  std::atomic<IBRController*> fController;
  std::atomic<int> fBatches{0};
  std::atomic<int> fPreviews{0};
  std::atomic<int> fClients{0};
};
