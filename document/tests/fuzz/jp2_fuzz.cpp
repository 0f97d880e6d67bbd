// libFuzzer target over the JPEG 2000 codestream reader of the layered files' channels: the
// first byte picks the target image (size, planes, depth), the rest is the codestream.
#include <cstdint>

#include "CImageFormatJPEG2000.h"
#include "QVImageLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const bool limited = (QVImageSetPixelLimit(int64_t{4096} * 4096), true);
  (void)limited;
  const uint8_t mode = data[0];
  static const _QVSize kSizes[4] = {{32, 24}, {64, 64}, {1, 1}, {17, 5}};
  static const int32_t kPlanes[4] = {1, 3, 4, 2};
  const _QVSize target = kSizes[mode & 3];
  const int32_t planes = kPlanes[(mode >> 2) & 3];
  const int32_t depth = (mode & 16) ? 16 : 8;
  QVImageRef image = nullptr;
  if (QVImageCreateWithParams2({0, 0, target.width, target.height}, depth, planes, planes >= 3 ? 2 : 1,
                               planes % 2 == 0 ? 1 : 0, kQVImageDataSourceMemory, &image) != 0)
    return 0;
  CImageFormatJPEG2000::DecodeImage(data + 1, size - 1, image);
  QVImageRelease(image);
  return 0;
}
