// A catalogue album: a named collection of photos the user keeps by hand.
#pragma once

#include "QVExploreBaseItem.h"

class QVExploreAlbum : public QVExploreBaseItem {
 public:
  QVExploreAlbum() : QVExploreBaseItem(kExploreItemAlbum) {}

 protected:
  ~QVExploreAlbum() override = default;
};
