// The RAW+JPEG pair questions the file operations ask of the browse grid: the other member of a
// key's pair, and the JPEG of a raw key.
#pragma once

#include "QVExploreKey.h"

class BRGridController;

class BRQueryToolsForRawPlusJpg {
 public:
  // grid is borrowed and may be null.
  explicit BRQueryToolsForRawPlusJpg(BRGridController* grid) : mGrid(grid) {}
  virtual ~BRQueryToolsForRawPlusJpg() = default;
  // The pair's other member: the raw key's JPEG, or the JPEG key's raw; invalid without a grid,
  // for an invalid key, or for a key of no pair.
  virtual QVExploreKey otherGroupedKey(const QVExploreKey& key) const;
  // The raw key's JPEG; invalid without a grid or for an invalid key.
  virtual QVExploreKey jpgKeyForRawKey(const QVExploreKey& key) const;

 private:
  BRGridController* mGrid;
};
