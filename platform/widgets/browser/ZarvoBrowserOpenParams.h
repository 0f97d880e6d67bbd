// What a grid is asked to open: the container, whether to explore its folder first and how,
// whether the search runs in the background, whether the grid scrolls back to its start and what
// is selected after loading.
#pragma once

#include <QList>

#include "QVExploreKey.h"

struct ZarvoBrowserOpenParams_t {
  QVExploreKey containerKey;
  bool exploreFirst = false;
  int exploreOption = 0;
  int exploreMode = 0;
  bool asynchronous = false;
  bool resetScroll = true;
  // After loading: the first item selected when no key is to be selected, the keys selected,
  // the one made most selected, and whether it is scrolled into view.
  bool selectFirst = false;
  QList<QVExploreKey> keysToSelect;
  QVExploreKey mostSelectedKey;
  bool scrollToMostSelected = false;

  // A request for the container with what is selected after loading; the most selected key is
  // scrolled into view when there is one.
  static ZarvoBrowserOpenParams_t withSelection(const QVExploreKey& container, bool selectFirst,
                                                const QList<QVExploreKey>& keysToSelect,
                                                const QVExploreKey& mostSelected) {
    ZarvoBrowserOpenParams_t request;
    request.containerKey = container;
    request.selectFirst = selectFirst;
    request.keysToSelect = keysToSelect;
    request.mostSelectedKey = mostSelected;
    request.scrollToMostSelected = mostSelected.isValid();
    return request;
  }
};
