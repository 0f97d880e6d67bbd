// The view strategy of the overview of the local drives: its place in the classification and its commands; it
// claims no key and lists nothing until its container is built.
#pragma once

#include "BROverviewViewStrategy.h"

class BRTopDrivesViewStrategy : public BROverviewViewStrategy {
 public:
  explicit BRTopDrivesViewStrategy(BRController* controller) : BROverviewViewStrategy(controller) {}

  int searchOrder() const override { return 21; }
  BRViewStrategyType type() const override { return kBRViewStrategyTopDrives; }
};
