// An image pool: ready paged images of one size and format, kept resident and filled with
// 0xFF, handed out first-in first-out and topped up by update.
#pragma once

#include <CoreFoundation/CFArray.h>

#include "CBaseCore.h"
#include "QVImagePool.h"

class ImagePool : public CBaseCore {
 public:
  ImagePool();
  ~ImagePool() override;

  int update(int32_t count, const _QVRect& rect, int32_t depth, int32_t planes, QVColorSpaceType colorSpace,
             int32_t transparency);
  int acquire(struct __QVImage** outImage);
  int32_t Count() const;

 private:
  int MakeImage(struct __QVImage** outImage) const;

  CFMutableArrayRef fImages = nullptr;
  _QVRect fRect = {0, 0, 0, 0};
  int32_t fDepth = 0;
  int32_t fPlanes = 0;
  QVColorSpaceType fColorSpace = 0;
  int32_t fTransparency = 0;
};

inline ImagePool* PoolOf(QVImagePoolRef pool) { return reinterpret_cast<ImagePool*>(pool); }
