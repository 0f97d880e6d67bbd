// Stands in for the preview framework's mask-image helpers.
#include "QVPreviewMask.h"

#include <algorithm>
#include <cstdint>
#include <vector>

#include "QVGeometry.h"
#include "QVLog.h"

int QVPreviewMaskFillMaskImage(QVImageRef image, float value, bool) {
  if (!image) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // At least one plane is assumed, so the colour array handed to the fill has an element. Each
  // plane gets the same value, clamped first to 0 to 1.
  const int32_t planes = std::max(1, QVImageGetNumPlanes(image));
  std::vector<float> values(static_cast<size_t>(planes), std::clamp(value, 0.0f, 1.0f));
  return QVImageFillColor(image, values.data(), QVImageGetLoPlane(image), -1);
}

int QVPreviewMaskMergeMaskImages(QVImageRef first, QVImageRef second, QVImageRef destination) {
  if (!first || !second || !destination) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const _QVRect bounds = QVImageGetBounds(first);
  const int32_t depth = QVImageGetDepth(first);
  // One row rectangle and one buffer width serve all three images below, which holds only when
  // bounds, depth and the single plane agree.
  if (!QVRectEqual(bounds, QVImageGetBounds(second)) || !QVRectEqual(bounds, QVImageGetBounds(destination)) ||
      depth != QVImageGetDepth(second) || depth != QVImageGetDepth(destination) || QVImageGetNumPlanes(first) != 1 ||
      QVImageGetNumPlanes(second) != 1 || QVImageGetNumPlanes(destination) != 1) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  if (depth != 8 && depth != 16) {
    QV_LOG_EVENT(1025);
    return 1025;
  }
  const size_t width = static_cast<size_t>(std::max(0, bounds.width));
  const uint32_t full = depth == 8 ? 255u : 65535u;
  std::vector<uint16_t> a(width), b(width);
  std::vector<uint8_t> a8(width), b8(width);
  // Both source rows are read before the destination row is written, so the destination may be one
  // of the sources. An error midway returns at once and leaves the rows above already merged.
  for (int32_t y = 0; y < bounds.height; ++y) {
    const _QVRect row = QVRectMake(bounds.x, bounds.y + y, bounds.width, 1);
    int err = 0;
    if (depth == 8) {
      err = QVImageRead(first, row, 0, -1, a8.data(), 0);
      if (err == 0) err = QVImageRead(second, row, 0, -1, b8.data(), 0);
      if (err != 0) return err;
      // Adding half the full scale rounds to nearest: 200 x 150 = 30000, plus 127, over 255 gives
      // 118, where plain division gives 117. A full sample of 255 leaves the other unchanged.
      for (size_t x = 0; x < width; ++x) a8[x] = static_cast<uint8_t>((uint32_t(a8[x]) * b8[x] + full / 2) / full);
      err = QVImageWrite(destination, row, 0, -1, a8.data(), 0);
    } else {
      err = QVImageRead(first, row, 0, -1, a.data(), 0);
      if (err == 0) err = QVImageRead(second, row, 0, -1, b.data(), 0);
      if (err != 0) return err;
      // Without the cast both uint16_t values would promote to int, and 65535 x 65535 = 4294836225
      // is past its range.
      for (size_t x = 0; x < width; ++x) a[x] = static_cast<uint16_t>((uint64_t(a[x]) * b[x] + full / 2) / full);
      err = QVImageWrite(destination, row, 0, -1, a.data(), 0);
    }
    if (err != 0) return err;
  }
  return 0;
}

namespace {

int QVPreviewMaskCopy(QVImageRef source, QVImageRef destination) {
  if (!source || !destination) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // An image converted onto itself already holds the result, so the blit is skipped.
  if (source == destination) return 0;
  return QVImageBlit(source, QVImageGetBounds(source), destination, QVImageGetBounds(destination),
                     kQVBlitModeBilinear2);
}

}  // namespace

int QVPreviewMaskConvertTrimaskMaskImageToNormal(QVImageRef source, QVImageRef destination) {
  return QVPreviewMaskCopy(source, destination);
}

int QVPreviewMaskConvertNormalMaskImageToTrimask(QVImageRef source, QVImageRef destination) {
  return QVPreviewMaskCopy(source, destination);
}
