// What a filmstrip's leader tells the strip that follows it: the data set changed, a new picture
// of a key, an item changed, an item's metadata changed, a key was replaced.
#pragma once

#include "QVExploreKey.h"

class IFilmstripFollower {
 public:
  virtual ~IFilmstripFollower() = default;
  virtual void datasetChanged() = 0;
  virtual void newImageAvailable(const QVExploreKey& key) = 0;
  virtual void itemChanged(const QVExploreKey& key) = 0;
  virtual void itemMetadataChanged(const QVExploreKey& key) = 0;
  virtual void rekey(const QVExploreKey& oldKey, const QVExploreKey& newKey) = 0;
};
