// What a grid is asked to open: the container, whether to explore its folder first and how,
// whether the search runs in the background and whether the grid scrolls back to its start.
#pragma once

#include "QVExploreKey.h"

struct ZarvoBrowserOpenParams_t {
  QVExploreKey containerKey;
  bool exploreFirst = false;
  int exploreOption = 0;
  int exploreMode = 0;
  bool asynchronous = false;
  bool resetScroll = true;
};
