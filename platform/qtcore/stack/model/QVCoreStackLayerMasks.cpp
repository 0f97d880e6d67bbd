// Layer mask pixels.
#include "QVCoreStackLayerMasks.h"

#include <cstring>
#include <vector>

#include "QVCoreImage.h"
#include "QVImage.h"
#include "QVLog.h"

QImage QVCoreStackLayerMasks::revealAll(const QSize& size) {
  if (size.isEmpty()) return {};
  QImage mask(size, QImage::Format_Grayscale8);
  mask.fill(255);
  return mask;
}

QImage QVCoreStackLayerMasks::inverted(const QImage& mask) {
  if (mask.isNull()) return {};
  QImage out = mask.convertToFormat(QImage::Format_Grayscale8);
  out.invertPixels();
  return out;
}

double QVCoreStackLayerMasks::mean(const QImage& mask) {
  if (mask.isNull()) return 0.0;
  const QImage grey = mask.convertToFormat(QImage::Format_Grayscale8);
  qint64 sum = 0;
  for (int y = 0; y < grey.height(); ++y)
    for (int x = 0; x < grey.width(); ++x) sum += grey.constScanLine(y)[x];
  return double(sum) / (double(grey.width()) * grey.height());
}

QImage QVCoreStackLayerMasks::fitted(const QImage& mask, const QSize& size) {
  if (mask.isNull() || size.isEmpty() || mask.size() == size) return mask;
  return mask.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

QImage QVCoreStackLayerMasks::luminosity(const QVCoreImage* render, const QSize& size) {
  QVImageRef pixels = render ? render->image() : nullptr;
  if (!pixels) return {};
  const int32_t depth = QVImageGetDepth(pixels);
  const int32_t lo = QVImageGetLoPlane(pixels);
  if ((depth != 8 && depth != 16) || QVImageGetNumPlanes(pixels) < 3) {
    QV_LOG_EVENT(1025);
    return {};
  }
  const _QVRect bounds = QVImageGetBounds(pixels);
  if (bounds.width <= 0 || bounds.height <= 0) return {};
  QImage mask(bounds.width, bounds.height, QImage::Format_Grayscale8);
  const size_t bytes = size_t(depth / 8);
  const int64_t rowBytes = int64_t(bounds.width) * 3 * int64_t(bytes);
  std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
  for (int32_t y = 0; y < bounds.height; ++y) {
    const _QVRect line{bounds.x, bounds.y + y, bounds.width, 1};
    if (int err = QVImageRead(pixels, line, lo, lo + 2, row.data(), rowBytes)) {
      QV_LOG_EVENT(err);
      return {};
    }
    uchar* out = mask.scanLine(y);
    for (int32_t x = 0; x < bounds.width; ++x) {
      double rgb[3];
      for (int c = 0; c < 3; ++c) {
        const uint8_t* at = row.data() + (size_t(x) * 3 + size_t(c)) * bytes;
        if (depth == 16) {
          uint16_t v;
          std::memcpy(&v, at, 2);
          rgb[c] = v / 65535.0;
        } else {
          rgb[c] = *at / 255.0;
        }
      }
      const double luma = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
      out[x] = uchar(luma * 255.0 + 0.5);
    }
  }
  return fitted(mask, size);
}
