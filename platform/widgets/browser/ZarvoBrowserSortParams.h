// How a grid model orders its items: the sort type (8 the custom order, 4 the name: the
// default), the direction, whether folders come after the other items, whether the user changed
// it, and the container whose custom order applies.
#pragma once

#include "QVExploreKey.h"

struct ZarvoBrowserSortParams {
  static constexpr int kSortCustom = 8;
  static constexpr int kSortName = 4;
  int sortType = kSortName;
  bool ascending = true;
  bool foldersAfter = false;
  bool changed = false;
  QVExploreKey customOrderKey;
};
