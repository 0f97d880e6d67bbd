// A photo or video of a grid's scene.
#include "ZarvoBrowserModelItemFile.h"

#include <algorithm>

ZarvoBrowserModelItemFile::ZarvoBrowserModelItemFile(const ZarvoBrowserItemSettings& settings)
    : ZarvoBrowserModelItem(kFile), fSettings(settings) {
  // A cell spans at least one column and has a positive aspect ratio.
  fSettings.columns = std::max(1, fSettings.columns);
  if (!(fSettings.aspectRatio > 0.0)) fSettings.aspectRatio = 1.0;
}

ZarvoBrowserModelItemFile::~ZarvoBrowserModelItemFile() = default;
