// Makes the browse controller's view strategies, one per kind of container, in their fixed
// order; the controller owns the map and the strategies.
#pragma once

#include <map>

#include "IBRViewStrategy.h"

class IBRController;

class BRViewStrategyFactory {
 public:
  using StrategyMap = std::map<BRViewStrategyType, IBRViewStrategy*>;
  static StrategyMap makeStrategies(IBRController* controller);
  // The order the factory makes them in.
  static const BRViewStrategyType kOrder[12];
};
