// The view strategy of the overview of the albums: its place in the classification and its commands; it
// claims no key and lists nothing until its container is built.
#pragma once

#include "BROverviewViewStrategy.h"

class BRTopAlbumsViewStrategy : public BROverviewViewStrategy {
 public:
  explicit BRTopAlbumsViewStrategy(BRController* controller) : BROverviewViewStrategy(controller) {}

  int searchOrder() const override { return 25; }
  BRViewStrategyType type() const override { return kBRViewStrategyTopAlbums; }
  bool canSetUserMetaData() const override { return false; }
  bool canSetColor() const override { return true; }
};
