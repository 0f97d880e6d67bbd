// Fit-to-box resampling over the core's blitter.
#include "ZarvoBrowserResizer.h"

#include <algorithm>
#include <cmath>
#include <mutex>

#include "QVAccelerate.h"
#include "QVBlitter.h"
#include "QVImageLimits.h"

// Checks a picture against a box, works out the size that keeps the aspect ratio, and resamples to
// it. In resize, acceptable comes first, so the arithmetic and the blitter get non-empty sizes
// within the pixel limit. The picture is then converted to premultiplied ARGB32, whose 4 bytes per
// pixel the blit relies on. Each failure comes back as a null QImage, so a caller has to test the
// result.
bool ZarvoBrowserResizer::acceptable(const QImage& image, const QSize& box) {
  if (image.isNull() || image.width() <= 0 || image.height() <= 0) return false;
  if (box.width() <= 0 || box.height() <= 0) return false;
  const int64_t limit = QVImageGetPixelLimit();
  const int64_t boxPixels = static_cast<int64_t>(box.width()) * box.height();
  const int64_t imagePixels = static_cast<int64_t>(image.width()) * image.height();
  return boxPixels <= limit && imagePixels <= limit;
}

QSize ZarvoBrowserResizer::fittedSize(const QSize& image, const QSize& box) {
  if (image.isEmpty() || box.isEmpty()) return {};
  // The tighter side decides: 4000 x 3000 in a 200 x 200 box gives min(0.05, 0.067) = 0.05, so 200
  // x 150.
  const double scale =
      std::min(static_cast<double>(box.width()) / image.width(), static_cast<double>(box.height()) / image.height());
  // A very flat picture keeps one pixel: 10000 x 10 in 100 x 100 has a height of 0.1, which rounds
  // to 0 and is raised to 1.
  const int w = std::max(1, static_cast<int>(std::lround(image.width() * scale)));
  const int h = std::max(1, static_cast<int>(std::lround(image.height() * scale)));
  return {std::min(w, box.width()), std::min(h, box.height())};
}

QImage ZarvoBrowserResizer::resize(const QImage& image, const QSize& box) {
  if (!acceptable(image, box)) return {};
  static std::once_flag sInit;
  std::call_once(sInit, [] { QVAccelerateInit(); });
  const QImage source = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
  if (source.isNull()) return {};
  const QSize target = fittedSize(source.size(), box);
  if (target == source.size()) return source;
  QImage result(target, QImage::Format_ARGB32_Premultiplied);
  if (result.isNull()) return {};
  const bool bigShrink = source.width() > 2 * target.width() || source.height() > 2 * target.height();
  const QVAccelerateBlitMode mode = bigShrink ? kQVAccelerateBlitModeCubic : kQVAccelerateBlitModeLanczos3;
  QVBlitterRef blitter = nullptr;
  if (QVBlitterCreate({0, 0, source.width(), source.height()}, {0, 0, target.width(), target.height()}, 4, 8, mode,
                      &blitter) != 0) {
    return {};
  }
  const _QVRect rect = {0, 0, target.width(), target.height()};
  _QVRect core, region;
  int err = QVBlitterGetSourceROI(blitter, rect, &core, &region);
  if (err == 0) {
    // The pointer starts at the top left of the region the blitter asked for, not of the picture:
    // region.y rows down, region.x pixels across.
    const uchar* src =
        source.constBits() + static_cast<size_t>(region.y) * source.bytesPerLine() + static_cast<size_t>(region.x) * 4;
    err = QVBlitterBlit(blitter, src, static_cast<uint32_t>(source.bytesPerLine()), core, region, result.bits(),
                        static_cast<uint32_t>(result.bytesPerLine()), rect);
  }
  // Released before err is looked at, so a failed blit doesn't leak the blitter.
  QVBlitterRelease(blitter);
  if (err != 0) return {};
  return result;
}
