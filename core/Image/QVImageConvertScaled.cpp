// Derived images: copies into another storage kind, sub-images, scaled copies and mip
// chains, and the small comparisons and the sharpening hook that go with them.
#include <atomic>
#include <cstdlib>

#include "QVBase.h"
#include "QVGeometry.h"
#include "QVGuard.h"
#include "QVImageHandle.h"
#include "QVUtilsValues.h"

namespace {

// Shared by the whole process and atomic, so it can be replaced while other threads create images.
// Null means no sharpening is installed.
std::atomic<QVImageSharpenPixelsCallback> sSharpen{nullptr};

// A new image with the parameters of image except bounds and kind, filled from the whole
// of image (or from its rect) by one blit.
int CreateBlitted(QVImageRef image, const _QVRect& from, const _QVRect& bounds, QVImageDataSourceType kind,
                  int32_t option, QVBlitMode mode, QVImageRef* outImage) {
  return QVGuard([&]() -> int {
    ImageHandleHolder made;
    // Source and target rectangles are separate: equal ones copy pixels in place, different sizes
    // make the blit scale. *outImage is written only on success, so callers clear it beforehand.
    int err = ImageHandleCreateLike(image, bounds, kind, made.out());
    if (err == 0) err = QVImageBlit3(image, from, made.get(), bounds, option, mode, nullptr);
    QV_LOG_EVENT(err);
    return err != 0 ? err : made.HandOut(outImage);
  });
}

// The image itself when it has the storage kind, else a copy of that kind.
int CopyToKind(QVImageRef image, QVImageDataSourceType kind, QVImageRef* outImage) {
  QV_REQUIRE_ARG(outImage, kQVResultBadParam);
  *outImage = nullptr;
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  if (QVImageGetDataSourceType(image) == kind) return ImageHandleSame(image, outImage);
  const _QVRect b = QVImageGetBounds(image);
  // The same rectangle on both sides means no scaling; only the storage kind changes.
  return CreateBlitted(image, b, b, kind, 1, kQVBlitModeBilinear, outImage);
}

// The size of mip level for a side: t(side x 1 / 2^level + 0.5), before the zero-to-one rule.
int32_t MipSide(int32_t side, float magnification) {
  // Rounds halves up: 100 at 1/8 is 12.5 and gives 13. A side below half a pixel gives 0, as with
  // 5 at 1/16, and the callers treat that 0 differently.
  const float product = static_cast<float>(side) * magnification;
  return static_cast<int32_t>(static_cast<double>(product) + 0.5);
}

}  // namespace

extern "C" {

int QVImageCreateMemImageFromImage(QVImageRef image, QVImageRef* outImage) {
  return CopyToKind(image, kQVImageDataSourceMemory, outImage);
}

int QVImageCreatFileImageFromImage(QVImageRef image, QVImageRef* outImage) {
  return CopyToKind(image, kQVImageDataSourceTiled, outImage);
}

int QVImageCreateSubImageFromImage(QVImageRef image, _QVRect rect, QVImageRef* outImage) {
  QV_REQUIRE_ARG(outImage, kQVResultBadParam);
  *outImage = nullptr;
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  // The rectangle is also the bounds of the result, so pixels keep their coordinates and the
  // origin is that of rect, not 0, 0.
  return CreateBlitted(image, rect, rect, QVImageGetDataSourceType(image), 1, kQVBlitModeBilinear, outImage);
}

_QVRect QVImageCreateScaledR(_QVRect rect, float scale) {
  const _QVRectF f = {static_cast<float>(rect.x) * scale, static_cast<float>(rect.y) * scale,
                      static_cast<float>(rect.width) * scale, static_cast<float>(rect.height) * scale};
  _QVRect r = QVRectFToQVRectISQ(f);
  // A very small scale still leaves at least one pixel on each side.
  if (r.width == 0) r.width = 1;
  if (r.height == 0) r.height = 1;
  // When both sides end up within one pixel of the original, the original size is restored: 100 x
  // 80 at 0.995 stays 100 x 80, and so does 2 x 2 at 0.5. The position remains scaled. The
  // difference is taken in 64 bits so that it cannot overflow.
  if (std::abs(int64_t{r.width} - rect.width) <= 1 && std::abs(int64_t{r.height} - rect.height) <= 1) {
    r.width = rect.width;
    r.height = rect.height;
  }
  return r;
}

int QVImageCreateScaledImage2(QVImageRef image, int32_t option, QVBlitMode mode, QVImageRef* outImage, float scale) {
  QV_REQUIRE_ARG(outImage, kQVResultBadParam);
  *outImage = nullptr;
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  const _QVRect b = QVImageGetBounds(image);
  const _QVRect scaled = QVImageCreateScaledR(b, scale);
  // A scale that changes nothing after rounding shares the source instead of resampling it.
  if (QVRectEqual(scaled, b)) return ImageHandleSame(image, outImage);
  return CreateBlitted(image, b, scaled, QVImageGetDataSourceType(image), option, mode, outImage);
}

int QVImageCreateScaledImage(QVImageRef image, QVImageRef* outImage, float scale) {
  return QVImageCreateScaledImage2(image, 1, kQVBlitModeBilinear2, outImage, scale);
}

int QVImageCreateScaledImageToBounds(QVImageRef image, _QVRect bounds, QVBlitMode mode, QVImageRef* outImage) {
  QV_REQUIRE_ARG(outImage, kQVResultBadParam);
  *outImage = nullptr;
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  const _QVRect b = QVImageGetBounds(image);
  // Both rectangles must start at 0, 0. Unlike the scaling by factor, equal sizes get no shortcut
  // here: a new image is still made.
  if (b.x != 0 || b.y != 0 || bounds.x != 0 || bounds.y != 0) {
    QV_LOG_EVENT(kQVResultInconsistent);
    return kQVResultInconsistent;
  }
  return CreateBlitted(image, b, bounds, QVImageGetDataSourceType(image), 1, mode, outImage);
}

int QVImageCreateOneMip(QVImageRef image, int32_t level, QVImageRef* outImage) {
  QV_REQUIRE_ARG(outImage, kQVResultBadParam);
  *outImage = nullptr;
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  const _QVRect b = QVImageGetBounds(image);
  const float m = QVUtilsLevelToMag(level);
  // The result starts at 0, 0 wherever the source lies, and a side that rounds to 0 becomes 1: 100
  // x 3 at level 3 gives 13 x 1.
  const _QVRect mip = {0, 0, std::max(1, MipSide(b.width, m)), std::max(1, MipSide(b.height, m))};
  return CreateBlitted(image, b, mip, QVImageGetDataSourceType(image), 1, kQVBlitModeBilinear2, outImage);
}

int QVImageCreateMips(QVImageRef image, CFMutableArrayRef* outMips) {
  QV_REQUIRE_ARG(outMips, kQVResultBadParam);
  *outMips = nullptr;
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  CFMutableArrayRef mips = CFArrayCreateMutable(kCFAllocatorDefault, 0, QVUtilsGetArrayCallbacks());
  if (!mips) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  // Entry 0 is the source itself, so an entry's index is its mip level.
  CFArrayAppendValue(mips, image);
  const _QVRect b = QVImageGetBounds(image);
  int err = 0;
  for (int32_t level = 1; level <= 19; ++level) {
    const float m = QVUtilsLevelToMag(level);
    // The chain ends where a side would round to 0, before QVImageCreateOneMip could raise it to
    // 1. For 8 x 8 the levels are 4, 2, 1 and 1 (0.5 rounds up), and level 5 stops, leaving five
    // entries with the source.
    if (MipSide(b.width, m) == 0 || MipSide(b.height, m) == 0) break;
    QVImageRef mip = nullptr;
    // Each level is scaled from the full image, not from the level before it, so resampling errors
    // do not add up.
    if ((err = QVImageCreateOneMip(image, level, &mip)) != 0) {
      QV_LOG_EVENT(err);
      break;
    }
    CFArrayAppendValue(mips, mip);
    // Drops the reference that came from creating the mip; from here on the array is what holds
    // it.
    QVImageRelease(mip);
  }
  *outMips = mips;
  // After a failed level the array has still been handed out with the levels made so far, so the
  // caller has to release it even when the result is not 0.
  return err;
}

bool QVImageCorrectApsectRatio(QVImageRef image, int32_t* width, int32_t* height) {
  if (!image) return true;
  QV_REQUIRE_ARG(width, true);
  QV_REQUIRE_ARG(height, true);
  // Sides compared instead of divided: w / h >= 1 is w >= h for positive sides.
  const int32_t iw = QVImageGetWidth(image), ih = QVImageGetHeight(image);
  // A square on either side counts as both wide and tall, so it matches any orientation.
  const bool wideBoth = *width >= *height && iw >= ih;
  const bool tallBoth = *width <= *height && iw <= ih;
  if (wideBoth || tallBoth) return true;
  // Only the orientation is adjusted: 400 x 300 against an image of 600 x 800 becomes 300 x 400,
  // and false tells the caller about the swap.
  std::swap(*width, *height);
  return false;
}

bool QVImageEqual2(QVImageRef a, QVImageRef b) {
  // Logs and carries on: a null image counts as depth 0, no planes and empty bounds, so two nulls
  // are equal.
  if (!a || !b) QV_LOG_EVENT(kQVResultBadParam);
  const _QVRect none = {0, 0, 0, 0};
  const int32_t depthA = a ? QVImageGetDepth(a) : 0, depthB = b ? QVImageGetDepth(b) : 0;
  const int32_t planesA = a ? QVImageGetNumPlanes(a) : 0, planesB = b ? QVImageGetNumPlanes(b) : 0;
  // Equality means the same format and bounds; pixels are not compared.
  return depthA == depthB && planesA == planesB &&
         QVRectEqual(a ? QVImageGetBounds(a) : none, b ? QVImageGetBounds(b) : none);
}

void QVImageSetSharpenPixelsCB(QVImageSharpenPixelsCallback callback) { sSharpen.store(callback); }

int QVImageCreateSharpendImage(QVImageRef image, int32_t parameter, bool flag, QVImageRef* outImage) {
  if (!image) {
    QV_LOG_EVENT(kQVResultInvalidRequest);
    return kQVResultInvalidRequest;
  }
  QV_REQUIRE_ARG(outImage, kQVResultBadParam);
  *outImage = nullptr;
  // Read once into a local, so the test and the call use the same callback even if it is replaced
  // in between.
  const QVImageSharpenPixelsCallback sharpen = sSharpen.load();
  if (!sharpen) return ImageHandleSame(image, outImage);
  const int err = sharpen(image, parameter, flag, outImage);
  QV_LOG_EVENT(err);
  return err;
}

}  // extern "C"
