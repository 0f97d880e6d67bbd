// Fitting and turning a preview with the core's resampling blitters.
#include "QVPreviewResize.h"

#include <QTransform>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace {

// 8-bit RGB of a picture whose pixels are RGB with a fourth byte (RGBX8888): the fourth byte of
// each pixel dropped row by row, in one pass. On a little-endian machine four pixels at a time:
// two 8-byte words in, their six colour bytes each packed and stored as 8 + 4 bytes.
QImage PreviewResizeDropFourth(const QImage& picture) {
  QImage rgb(picture.size(), QImage::Format_RGB888);
  if (rgb.isNull()) return rgb;
  const int width = picture.width();
  for (int y = 0; y < picture.height(); ++y) {
    const uchar* from = picture.constScanLine(y);
    uchar* to = rgb.scanLine(y);
    int x = 0;
    if constexpr (std::endian::native == std::endian::little) {
      for (; x + 4 <= width; x += 4, from += 16, to += 12) {
        uint64_t a, b;
        std::memcpy(&a, from, 8);
        std::memcpy(&b, from + 8, 8);
        const uint64_t first = (a & 0xFFFFFFu) | ((a >> 8) & 0xFFFFFF000000u);
        const uint64_t second = (b & 0xFFFFFFu) | ((b >> 8) & 0xFFFFFF000000u);
        const uint64_t low = first | (second << 48);
        const uint32_t high = uint32_t(second >> 16);
        std::memcpy(to, &low, 8);
        std::memcpy(to + 8, &high, 4);
      }
    }
    for (; x < width; ++x, from += 4, to += 3) {
      to[0] = from[0];
      to[1] = from[1];
      to[2] = from[2];
    }
  }
  return rgb;
}

}  // namespace

QSize QVPreviewResize::fittedSize(QSize source, QSize box, int orientation) {
  if (source.isEmpty() || box.isEmpty()) return QSize();
  const bool swap = orientation >= 5 && orientation <= 8;
  // The box as the unturned picture sees it.
  const QSize frame = swap ? box.transposed() : box;
  if (source.width() <= frame.width() && source.height() <= frame.height()) return source;
  const double scale = std::min(double(frame.width()) / source.width(), double(frame.height()) / source.height());
  const int w = std::max(1, int(std::lround(source.width() * scale)));
  const int h = std::max(1, int(std::lround(source.height() * scale)));
  return QSize(std::min(w, frame.width()), std::min(h, frame.height()));
}

QImage QVPreviewResize::orient(const QImage& picture, int orientation) {
  switch (orientation) {
    case 2:
      return picture.mirrored(true, false);
    case 3:
      return picture.transformed(QTransform().rotate(180));
    case 4:
      return picture.mirrored(false, true);
    case 5:  // transpose (the top left stays): mirrored left to right, then a quarter turn anticlockwise
      return picture.mirrored(true, false).transformed(QTransform().rotate(-90));
    case 6:
      return picture.transformed(QTransform().rotate(90));
    case 7:  // transverse (the top left goes to the bottom right): mirrored, then a quarter turn clockwise
      return picture.mirrored(true, false).transformed(QTransform().rotate(90));
    case 8:
      return picture.transformed(QTransform().rotate(-90));
    default:
      return picture;
  }
}

QVAccelerateBlitMode QVPreviewResize::fitMode(QSize source, QSize target) {
  const double factor = double(source.width()) / target.width();
  return factor > 2.0 ? kQVAccelerateBlitModeCubic : kQVAccelerateBlitModeLanczos3;
}

int QVPreviewResize::resizeAndOrient(const QImage& picture, QSize box, int orientation, QImage* out) {
  if (picture.isNull() || box.isEmpty() || !out) return 1005;
  // 8-bit RGB with an opaque fourth byte is resampled as it is (four channels) and only the
  // fitted picture is made RGB: no whole-size conversion before the shrink.
  const bool fourBytes = picture.format() == QImage::Format_RGBX8888;
  const QImage source =
      picture.format() == QImage::Format_RGB888 || fourBytes ? picture : picture.convertToFormat(QImage::Format_RGB888);
  const int channels = fourBytes ? 4 : 3;
  const QSize target = fittedSize(source.size(), box, orientation);
  if (target.isEmpty()) return 1005;
  QImage fitted;
  if (target == source.size()) {
    fitted = fourBytes ? PreviewResizeDropFourth(source) : source;
    if (fitted.isNull()) return 1002;
  } else {
    const QVAccelerateBlitMode mode = fitMode(source.size(), target);
    const _QVRect from{0, 0, source.width(), source.height()};
    const _QVRect to{0, 0, target.width(), target.height()};
    QVBlitterRef blitter = nullptr;
    if (int err = QVBlitterCreate(from, to, uint32_t(channels), 8, mode, &blitter)) return err;
    fitted = QImage(target, fourBytes ? QImage::Format_RGBX8888 : QImage::Format_RGB888);
    if (fitted.isNull()) {
      QVBlitterRelease(blitter);
      return 1002;
    }
    _QVRect core{}, filter{};
    int err = QVBlitterGetSourceROI(blitter, to, &core, &filter);
    if (!err) {
      const uint8_t* origin = source.constScanLine(filter.y) + size_t(filter.x) * size_t(channels);
      err = QVBlitterBlit(blitter, origin, uint32_t(source.bytesPerLine()), core, filter, fitted.scanLine(0),
                          uint32_t(fitted.bytesPerLine()), to);
    }
    QVBlitterRelease(blitter);
    if (err) return err;
    if (fourBytes) fitted = PreviewResizeDropFourth(fitted);
    if (fitted.isNull()) return 1002;
  }
  *out = orient(fitted, orientation);
  return 0;
}
