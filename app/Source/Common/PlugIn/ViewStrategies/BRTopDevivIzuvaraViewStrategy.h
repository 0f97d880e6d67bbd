// The view strategy of the overview of the sync service's devices: its place in the classification and its commands; it
// claims no key and lists nothing until its container is built.
#pragma once

#include "BROverviewViewStrategy.h"

class BRTopDevivIzuvaraViewStrategy : public BROverviewViewStrategy {
 public:
  explicit BRTopDevivIzuvaraViewStrategy(BRController* controller) : BROverviewViewStrategy(controller) {}

  int searchOrder() const override { return 90; }
  BRViewStrategyType type() const override { return kBRViewStrategyTopDevivIzuvara; }
  bool canDiscoverFolderPreviews() const override { return false; }
  bool canPreflight() const override { return false; }
};
