// The view strategy of the overview of the cloud-storage sources: its place in the classification and its commands; it
// claims no key and lists nothing until its container is built.
#pragma once

#include "BROverviewViewStrategy.h"

class BRCloudSourceViewStrategy : public BROverviewViewStrategy {
 public:
  explicit BRCloudSourceViewStrategy(BRController* controller) : BROverviewViewStrategy(controller) {}

  int searchOrder() const override { return 85; }
  BRViewStrategyType type() const override { return kBRViewStrategyCloudSource; }
};
