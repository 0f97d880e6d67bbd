// The view strategy of the overview of the local drives: the home folder and the mounted volumes
// that are online as the entries of its container, its breadcrumb, and volumes that come and go.
#pragma once

#include "BROverviewViewStrategy.h"

class BRTopDrivesViewStrategy : public BROverviewViewStrategy {
 public:
  explicit BRTopDrivesViewStrategy(IBRController* controller);

  int searchOrder() const override { return 21; }
  BRViewStrategyType type() const override { return kBRViewStrategyTopDrives; }
  int open(BRViewLocation* where) override;
  bool buildBreadcrumbs(BRBreadcrumbMgr* mgr) override;
  void exploreMessage(const _QVExploreServiceChange& change) override;

  // The catalogue bus's kinds of a volume that came online and of one that went.
  static constexpr int32_t kChangeVolumeOnline = 7;
  static constexpr int32_t kChangeVolumeOffline = 8;
};
