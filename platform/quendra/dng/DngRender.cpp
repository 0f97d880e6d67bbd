// The memory image a render writes into: its own buffer when it has one, else a scratch copy.
#include "DngRender.h"

namespace quendra {

int RenderTarget::Create(const RenderShape& shape) {
  const _QVRect bounds{0, 0, static_cast<int32_t>(shape.width), static_cast<int32_t>(shape.height)};
  const int32_t planes = static_cast<int32_t>(shape.Planes());
  if (int err = QVImageCreateWithParams2(bounds, shape.depth, planes, kQVColorSpaceRGB, shape.alpha ? 1 : 0,
                                         kQVImageDataSourceMemory, &fImage))
    return err;
  const int64_t packedRow = int64_t{shape.width} * planes * (shape.depth / 8);
  fBase = static_cast<uint8_t*>(QVImageLockBuffer(fImage));
  if (fBase && QVImageGetColBytes(fImage) == planes * (shape.depth / 8) && QVImageGetRowBytes(fImage) >= packedRow) {
    fLocked = true;
    fRowBytes = QVImageGetRowBytes(fImage);
    return 0;
  }
  if (fBase) QVImageUnlockBuffer(fImage);
  fScratch.assign(static_cast<size_t>(packedRow) * shape.height, 0);
  fBase = fScratch.data();
  fRowBytes = packedRow;
  return 0;
}

RenderTarget::~RenderTarget() {
  if (!fImage) return;
  if (fLocked) QVImageUnlockBuffer(fImage);
  QVImageRelease(fImage);
}

int RenderTarget::Finish(QVImageRef* outImage) {
  if (!fLocked) {
    if (int err = QVImageWrite2(fImage, QVImageGetBounds(fImage), 0, -1, fScratch.data(), 0, 0)) return err;
    fScratch = {};
  } else {
    QVImageUnlockBuffer(fImage);
    fLocked = false;
  }
  *outImage = fImage;
  fImage = nullptr;
  return 0;
}

}  // namespace quendra
