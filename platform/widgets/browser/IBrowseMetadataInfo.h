// Questions about a photo that a strip's or grid's metadata delegate asks its information source.
#pragma once

#include "QVExploreKey.h"

class IBrowseMetadataInfo {
 public:
  virtual ~IBrowseMetadataInfo() = default;
  virtual bool photoHasSettings(const QVExploreKey& key) = 0;
  virtual bool photoHasGroupedRawPlusJpg(const QVExploreKey& key) = 0;
  virtual bool photoHasStelvoSettings(const QVExploreKey& key) = 0;
};
