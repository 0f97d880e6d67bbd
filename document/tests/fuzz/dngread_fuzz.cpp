// libFuzzer target over the DNG library's reading on a memory stream: the first byte picks the
// depth, transparency, whether camera-linear samples are asked for and whether the renders run
// on three threads; the rest is the file.
#include <CoreFoundation/CFData.h>

#include <cstdint>
#include <cstring>

#include "DngModule.h"
#include "QVImageLimits.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 1) return 0;
  static const bool limited = (QVImageSetPixelLimit(int64_t{2048} * 2048), true);
  (void)limited;
  const QVDNGModuleTable* dng = QVDNGModuleFunctions();
  const uint8_t mode = data[0];
  CFDataRef bytes = CFDataCreate(nullptr, data + 1, static_cast<CFIndex>(size - 1));
  QVStreamRef stream = QVStreamCreateForData(bytes);
  CFRelease(bytes);
  if (!stream || QVStreamOpen(stream) != 0) {
    if (stream) QVStreamRelease(stream);
    return 0;
  }
  QVDNGRef handle = dng->open(stream);
  QVStreamRelease(stream);
  if (dng->read2(handle, 0, (mode & 8) ? 3 : 1, nullptr) == 0) {
    _QVRect bounds;
    dng->getDimensions(handle, &bounds);
    _QVDNGMetaData record;
    std::memset(&record, 0, sizeof record);
    dng->getMetadata(handle, &record);
    dng->metadataRelease(&record);
    QVImageRef image = nullptr;
    if (dng->makeThumbnail(handle, &image) == 0 && image) QVImageRelease(image);
    image = nullptr;
    const int32_t depth = (mode & 1) ? 16 : 8;
    const bool alpha = (mode & 2) != 0;
    if ((mode & 4) ? dng->createLinearRGB(handle, depth, alpha, &image) == 0
                   : dng->createComposite(handle, depth, alpha, &image) == 0) {
      if (image) QVImageRelease(image);
    }
  }
  dng->release(handle);
  return 0;
}
