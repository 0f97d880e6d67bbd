// Image conversions: one-channel masks from images, RGB images with alpha from masks, and
// copies without the alpha channel.
#include <cstring>

#include "ImageBuffer.h"
#include "QVGuard.h"
#include "QVImageHandle.h"

extern "C" {

// Makes a gray image of the source's depth and bounds from its first plane. An image with fewer
// than two planes is handed back itself with one more reference, so the result may share pixels
// with the source.
int QVImageCreateMaskImageFromImage(QVImageRef image, QVImageRef* outImage) {
  QV_REQUIRE_ARG(outImage, kQVResultBadParam);
  *outImage = nullptr;
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  if (QVImageGetNumPlanes(image) < 2) return ImageHandleSame(image, outImage);
  return QVGuard([&]() -> int {
    const _QVRect bounds = QVImageGetBounds(image);
    ImageHandleHolder made;
    // Memory storage is requested whatever the source uses, because the pixels are then read
    // directly into the locked buffer.
    int err = ImageHandleCreate(bounds, QVImageGetDepth(image), 1, kQVColorSpaceGray, 0, kQVImageDataSourceMemory,
                                made.out());
    if (err != 0) {
      QV_LOG_EVENT(err);
      return err;
    }
    // The first channel straight into the mask's own memory.
    void* pixels = QVImageLockBuffer(made.get());
    const int32_t lo = QVImageGetLoPlane(image);
    // Passing lo twice limits the read to one plane. The row stride is the mask's own, so each row
    // lands where the mask expects it.
    err = QVImageRead2(image, bounds, lo, lo, pixels, QVImageGetRowBytes(made.get()), 0);
    // Unlocked before the result is examined, so a failed read also gives the lock back.
    QVImageUnlockBuffer(made.get());
    QV_LOG_EVENT(err);
    return err != 0 ? err : made.HandOut(outImage);
  });
}

int QVImageCreateRGBMaskImage(QVImageRef image, QVImageRef* outImage) {
  QV_REQUIRE_ARG(outImage, kQVResultBadParam);
  *outImage = nullptr;
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  // Only a one-plane image is expanded; any other is returned as it is.
  if (QVImageGetNumPlanes(image) != 1) return ImageHandleSame(image, outImage);
  return QVGuard([&]() -> int {
    const _QVRect bounds = QVImageGetBounds(image);
    // Samples are copied as plain bytes of this size, so the loop needs no case for each depth.
    const int32_t sampleBytes = QVImageGetPlaneBytes(image);
    ImageHandleHolder made;
    int err = ImageHandleCreate(bounds, QVImageGetDepth(image), 4, kQVColorSpaceRGB, 1, QVImageGetDataSourceType(image),
                                made.out());
    if (err != 0) {
      QV_LOG_EVENT(err);
      return err;
    }
    ImageBuffer mask, rgb;
    if (!mask.Reserve(uint64_t(bounds.width) * sampleBytes) || !rgb.Reserve(uint64_t(bounds.width) * 3 * sampleBytes)) {
      QV_LOG_EVENT(kQVResultNotCreated);
      return kQVResultNotCreated;
    }
    for (int32_t y = 0; y < bounds.height; ++y) {
      const _QVRect line = {bounds.x, bounds.y + y, bounds.width, 1};
      // Errors leave the loop instead of the function, so they all reach the one log call below.
      if ((err = QVImageRead2(image, line, QVImageGetLoPlane(image), -1, mask.data(), 0, 0)) != 0) break;
      // Each mask sample is repeated three times: with 2-byte samples, pixel 5 is read from byte
      // 10 and written to bytes 30 to 35.
      for (int64_t x = 0; x < bounds.width; ++x)
        for (int32_t k = 0; k < 3; ++k)
          std::memcpy(rgb.data() + (x * 3 + k) * sampleBytes, mask.data() + x * sampleBytes, size_t(sampleBytes));
      // Planes 0 to 2 only; the alpha plane is filled afterwards in one call.
      if ((err = QVImageWrite2(made.get(), line, 0, 2, rgb.data(), 0, 0)) != 0) break;
    }
    const float opaque = 1.0f;
    // Plane 3 becomes fully opaque, and only when every row has succeeded.
    if (err == 0) err = QVImageFillColor(made.get(), &opaque, 3, 3);
    QV_LOG_EVENT(err);
    return err != 0 ? err : made.HandOut(outImage);
  });
}

int QVImageCreateCopyRemoveTransparency(QVImageRef image, QVImageRef* outImage) {
  // A null image returns here before *outImage is cleared, so the caller's old value stays in
  // place.
  if (!image || !outImage) {
    QV_LOG_EVENT(kQVResultInvalidRequest);
    return kQVResultInvalidRequest;
  }
  *outImage = nullptr;
  if (QVImageGetTransparency(image) == 0) return ImageHandleSame(image, outImage);
  return QVGuard([&]() -> int {
    const _QVRect bounds = QVImageGetBounds(image);
    const int32_t planes = QVImageGetNumPlanes(image);
    // Four planes lose the last one. Any other count is kept whole, and only the transparency
    // value of the copy becomes 0.
    const int32_t kept = planes == 4 ? 3 : planes;
    ImageHandleHolder made;
    int err = ImageHandleCreate(bounds, QVImageGetDepth(image), kept, QVImageGetColorSpaceType(image), 0,
                                kQVImageDataSourceMemory, made.out());
    if (err != 0) {
      QV_LOG_EVENT(err);
      return err;
    }
    ImageBuffer row;
    // Sized by the pixel of the new image, since the reads below fetch just the planes that are
    // kept.
    if (!row.Reserve(uint64_t(bounds.width) * QVImageGetColBytes(made.get()))) {
      QV_LOG_EVENT(kQVResultNotCreated);
      return kQVResultNotCreated;
    }
    const int32_t lo = QVImageGetLoPlane(image);
    for (int32_t y = 0; y < bounds.height && err == 0; ++y) {
      const _QVRect line = {bounds.x, bounds.y + y, bounds.width, 1};
      // With lo 0 and three kept planes this reads planes 0 to 2.
      err = QVImageRead2(image, line, lo, lo + kept - 1, row.data(), 0, 0);
      if (err == 0) err = QVImageWrite2(made.get(), line, 0, -1, row.data(), 0, 0);
    }
    QV_LOG_EVENT(err);
    return err != 0 ? err : made.HandOut(outImage);
  });
}

}  // extern "C"
