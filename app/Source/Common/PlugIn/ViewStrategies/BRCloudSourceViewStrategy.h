// The view strategy of the overview of the cloud-storage sources: the local folders of the
// storage services the sources model finds (less the hidden ones) as its container's entries.
#pragma once

#include "BROverviewViewStrategy.h"

class BRCloudSourceViewStrategy : public BROverviewViewStrategy {
 public:
  explicit BRCloudSourceViewStrategy(IBRController* controller);

  int searchOrder() const override { return 85; }
  BRViewStrategyType type() const override { return kBRViewStrategyCloudSource; }
  int open(BRViewLocation* where) override;
  bool buildBreadcrumbs(BRBreadcrumbMgr* mgr) override;
};
