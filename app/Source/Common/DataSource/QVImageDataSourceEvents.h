// The companion interface of the mip-mapped image data source: told before a block of a level
// is read. The source itself never calls it; layers implement it as a no-op.
#pragma once

#include <cstdint>

#include "QVImage.h"

class QVImageDataSourceEvents {
 public:
  virtual ~QVImageDataSourceEvents() = default;
  virtual void WillGetBlock(QVImageRef image, int32_t level, const _QVRect& rect) = 0;
};
