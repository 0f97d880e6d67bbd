// How a grid model orders its items: the sort type (8 the custom order), the direction, whether
// the user changed it, and the container whose custom order applies.
#pragma once

#include "QVExploreKey.h"

struct ZarvoBrowserSortParams {
  static constexpr int kSortCustom = 8;
  int sortType = 0;
  bool ascending = true;
  bool changed = false;
  QVExploreKey customOrderKey;
};
