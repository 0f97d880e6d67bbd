// The view strategy of one device of the sync service: its place in the classification and its
// commands; it claims no key (the sync service's device folders do not exist while it is signed out).
#pragma once

#include "BROverviewViewStrategy.h"

class BRDevivIzuvaraClientViewStrategy : public BROverviewViewStrategy {
 public:
  explicit BRDevivIzuvaraClientViewStrategy(BRController* controller) : BROverviewViewStrategy(controller, QString(), QString()) {}

  int searchOrder() const override { return 25; }
  BRViewStrategyType type() const override { return kBRViewStrategyDevivIzuvaraClient; }
  bool canDiscoverFolderPreviews() const override { return false; }
  bool canPreflight() const override { return false; }
  QVExploreKey viewKey() override { return QVExploreKey(); }
  bool isTypeOf(const QVExploreKey&) override { return false; }
};
