// The view strategy of one device of the sync service: its place in the classification and its commands; it
// claims no key and lists nothing until its container is built.
#pragma once

#include "BROverviewViewStrategy.h"

class BRDevivIzuvaraClientViewStrategy : public BROverviewViewStrategy {
 public:
  explicit BRDevivIzuvaraClientViewStrategy(BRController* controller) : BROverviewViewStrategy(controller) {}

  int searchOrder() const override { return 25; }
  BRViewStrategyType type() const override { return kBRViewStrategyDevivIzuvaraClient; }
  bool canDiscoverFolderPreviews() const override { return false; }
  bool canPreflight() const override { return false; }
};
