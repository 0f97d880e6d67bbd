// The view strategy of one other device of the sync service: its folder held while it is shown,
// the roots it publishes as its listing, its breadcrumbs (the devices overview, the device) and
// the service's messages about it; none of the listing's commands apply.
#pragma once

#include "BRHeldContainer.h"
#include "BROverviewViewStrategy.h"

class BRDevivIzuvaraClientViewStrategy : public BROverviewViewStrategy {
 public:
  explicit BRDevivIzuvaraClientViewStrategy(IBRController* controller)
      : BROverviewViewStrategy(controller, QString(), QString()) {}

  int searchOrder() const override { return 25; }
  BRViewStrategyType type() const override { return kBRViewStrategyDevivIzuvaraClient; }
  bool canDiscoverFolderPreviews() const override { return false; }
  bool canPreflight() const override { return false; }
  QVExploreKey viewKey() override { return QVExploreKey(); }
  // A device folder: its parent is the sync-devices overview's container.
  bool isTypeOf(const QVExploreKey& key) override;
  // The location's device folder read and held: 0, 1063 without a catalogue, or the read's code.
  int open(BRViewLocation* where) override;
  void deactivate() override;
  bool buildBreadcrumbs(BRBreadcrumbMgr* mgr) override;
  void exploreMessage(const _QVExploreServiceChange& change) override;
  // The device's published roots.
  QVExploreSearchNode* createSearchParams() override;

 private:
  BRHeldContainer mClientFolder;
};
