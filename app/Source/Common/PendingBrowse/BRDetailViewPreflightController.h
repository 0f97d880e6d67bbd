// Stand-in of the single-photo view's preflight until it is built: told every move and every
// photo loaded, it preloads no neighbour.
#pragma once

#include "QVExploreKey.h"

class BRDetailViewPreflightController {
 public:
  void hintLoad(const QVExploreKey&, const QVExploreKey&) {}
  void hintNext() {}
  void hintPrevious() {}
  void clearHints() {}
  void initialPreflight() {}
  void proxyLoaded() {}
  void fitLoaded() {}
  void fullLoaded() {}
};
