// The view strategy of the overview of the sync service's devices: its container and breadcrumb;
// while the sync service is signed out (no engine) it lists no device.
#pragma once

#include "BROverviewViewStrategy.h"

class BRTopDevivIzuvaraViewStrategy : public BROverviewViewStrategy {
 public:
  explicit BRTopDevivIzuvaraViewStrategy(BRController* controller);

  int searchOrder() const override { return 90; }
  BRViewStrategyType type() const override { return kBRViewStrategyTopDevivIzuvara; }
  bool canDiscoverFolderPreviews() const override { return false; }
  bool canPreflight() const override { return false; }
  int open(BRViewLocation* where) override;
  // Its own container stays with it (the generic rule takes the sync-devices location for a folder).
  bool changeViewTypes(QVExploreSearchNode* node, BRViewStrategyType& type) override;
  bool buildBreadcrumbs(BRBreadcrumbMgr* mgr) override;
};
