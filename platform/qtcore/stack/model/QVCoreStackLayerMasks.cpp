// Layer mask pixels.
#include "QVCoreStackLayerMasks.h"

#include <QPointF>
#include <QSizeF>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "QVCoreImage.h"
#include "QVCoreStackCropInfo.h"
#include "QVImage.h"
#include "QVLog.h"
#include "render/QVStackSky.h"

// A mask of 255 throughout, or a null image for an empty size.
QImage QVCoreStackLayerMasks::revealAll(const QSize& size) {
  if (size.isEmpty()) return {};
  QImage mask(size, QImage::Format_Grayscale8);
  mask.fill(255);
  return mask;
}

QImage QVCoreStackLayerMasks::inverted(const QImage& mask) {
  if (mask.isNull()) return {};
  // invertPixels works in place on this copy; the caller's mask keeps its values.
  QImage out = mask.convertToFormat(QImage::Format_Grayscale8);
  out.invertPixels();
  return out;
}

// The average grey from 0 to 255, and 0 for no mask.
double QVCoreStackLayerMasks::mean(const QImage& mask) {
  if (mask.isNull()) return 0.0;
  const QImage grey = mask.convertToFormat(QImage::Format_Grayscale8);
  // 64 bits are needed: an all-white mask passes the 32-bit signed range at about 8.4 million
  // pixels.
  qint64 sum = 0;
  for (int y = 0; y < grey.height(); ++y)
    for (int x = 0; x < grey.width(); ++x) sum += grey.constScanLine(y)[x];
  return double(sum) / (double(grey.width()) * grey.height());
}

// Stretches to the size without keeping proportions, so mask and target cover the same area edge
// to edge. A null mask or an empty size gives the mask back as it came.
QImage QVCoreStackLayerMasks::fitted(const QImage& mask, const QSize& size) {
  if (mask.isNull() || size.isEmpty() || mask.size() == size) return mask;
  return mask.scaled(size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
}

// Makes a mask from the render's brightness, read row by row at the render's own size and only
// then fitted to size. The weights are applied to the stored values as they are, without undoing
// any gamma. Any read error gives a null image rather than a partly filled mask.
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
    // Reads three neighbouring planes from lo on, interleaved, into a row with no padding; the
    // pixel offsets below depend on that layout.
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
          // The buffer is made of bytes, so the 16-bit value is copied out rather than read
          // through a cast pointer.
          std::memcpy(&v, at, 2);
          rgb[c] = v / 65535.0;
        } else {
          rgb[c] = *at / 255.0;
        }
      }
      const double luma = 0.2126 * rgb[0] + 0.7152 * rgb[1] + 0.0722 * rgb[2];
      // The weights add up to 1, so the result stays within 0 to 255; adding 0.5 rounds it. Pure
      // green gives 0.7152 * 255 + 0.5 = 182.9, stored as 182.
      out[x] = uchar(luma * 255.0 + 0.5);
    }
  }
  return fitted(mask, size);
}

// Gives an 8-bit render as interleaved linear floats from 0 to 1, three per pixel. The three
// outputs change only when every row was read.
bool QVCoreStackLayerMasks::linearRGB(const QVCoreImage* render, std::vector<float>& rgb, int32_t& width,
                                      int32_t& height) {
  QVImageRef pixels = render ? render->image() : nullptr;
  if (!pixels || QVImageGetDepth(pixels) != 8 || QVImageGetNumPlanes(pixels) < 3) return false;
  const _QVRect b = QVImageGetBounds(pixels);
  if (b.width <= 0 || b.height <= 0) return false;
  const int32_t lo = QVImageGetLoPlane(pixels);
  std::vector<uint8_t> row(size_t(b.width) * 3);
  std::vector<float> made(size_t(b.width) * size_t(b.height) * 3);
  float light[256];
  // With 256 possible inputs the power is worked out once per value instead of once per sample. A
  // stored 128 becomes about 0.22.
  for (int v = 0; v < 256; ++v) light[v] = std::pow(float(v) / 255.0f, 2.2f);
  for (int32_t y = 0; y < b.height; ++y) {
    const _QVRect line{b.x, b.y + y, b.width, 1};
    if (int err = QVImageRead(pixels, line, lo, lo + 2, row.data(), int64_t(row.size()))) {
      QV_LOG_EVENT(err);
      return false;
    }
    float* out = made.data() + size_t(y) * size_t(b.width) * 3;
    for (size_t i = 0; i < row.size(); ++i) out[i] = light[row[i]];
  }
  rgb = std::move(made);
  width = b.width;
  height = b.height;
  return true;
}

// The render's first three planes as an opaque RGB32 picture at its own size. Renders of other
// depths, or with fewer than three planes, give null.
QImage QVCoreStackLayerMasks::colours(const QVCoreImage* render) {
  QVImageRef pixels = render ? render->image() : nullptr;
  if (!pixels || QVImageGetDepth(pixels) != 8 || QVImageGetNumPlanes(pixels) < 3) return {};
  const _QVRect b = QVImageGetBounds(pixels);
  if (b.width <= 0 || b.height <= 0) return {};
  const int32_t lo = QVImageGetLoPlane(pixels);
  std::vector<uint8_t> row(size_t(b.width) * 3);
  QImage out(b.width, b.height, QImage::Format_RGB32);
  if (out.isNull()) return {};
  for (int32_t y = 0; y < b.height; ++y) {
    const _QVRect line{b.x, b.y + y, b.width, 1};
    if (int err = QVImageRead(pixels, line, lo, lo + 2, row.data(), int64_t(row.size()))) {
      QV_LOG_EVENT(err);
      return {};
    }
    auto* to = reinterpret_cast<QRgb*>(out.scanLine(y));
    for (int32_t x = 0; x < b.width; ++x) to[x] = qRgb(row[size_t(x) * 3], row[size_t(x) * 3 + 1], row[size_t(x) * 3 + 2]);
  }
  return out;
}

// The sky mask as grey, where 255 is full sky. FindSky reports its own width and height, so the
// mask is made at that size and fitted afterwards.
QImage QVCoreStackLayerMasks::sky(const QVCoreImage* render, const QSize& size) {
  std::vector<float> rgb;
  _QVRect b{0, 0, 0, 0};
  if (!linearRGB(render, rgb, b.width, b.height)) return {};
  const std::shared_ptr<const stacksky::Mask> found = stacksky::FindSky(rgb.data(), b.width, b.height, 0);
  // The negated comparison also turns away a NaN horizon.
  if (!found || !(found->horizon > 0.0f) || found->width <= 0 || found->height <= 0) return {};
  QImage mask(found->width, found->height, QImage::Format_Grayscale8);
  for (int32_t y = 0; y < found->height; ++y) {
    uchar* out = mask.scanLine(y);
    for (int32_t x = 0; x < found->width; ++x) {
      const float v = found->sky[size_t(y) * size_t(found->width) + size_t(x)];
      out[x] = uchar(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f));
    }
  }
  return fitted(mask, size);
}

// Lays a rendered frame, which may show only a turned crop, back over the whole photo at the
// mask's size. Each mask pixel is followed to photo coordinates, then into the crop's own axes,
// then to the nearest frame pixel.
QImage QVCoreStackLayerMasks::ofRenderFrame(const QImage& frame, const QSize& photo, const QSize& size,
                                            const QVCoreStackCropInfo& crop) {
  if (frame.isNull() || photo.isEmpty() || size.isEmpty()) return {};
  // An RGB32 frame keeps its colours and gives an RGB32 result; every other format is handled as
  // grey.
  const bool colour = frame.format() == QImage::Format_RGB32;
  const QImage grey = colour ? frame : frame.convertToFormat(QImage::Format_Grayscale8);
  // The frame at 100 %: the crop's rectangle, or the whole photo without a crop.
  QPointF centre(photo.width() * 0.5, photo.height() * 0.5);
  QSizeF shown(photo);
  double angle = 0;
  if (crop.applied && !crop.isEmpty()) {
    centre = QPointF(crop.rect.x + crop.rect.width * 0.5, crop.rect.y + crop.rect.height * 0.5);
    shown = QSizeF(crop.rect.width, crop.rect.height);
    angle = double(crop.angle) * M_PI / 180.0;
  }
  const double c = std::cos(angle), s = std::sin(angle);
  // kx and ky are photo pixels per mask pixel, fx and fy frame pixels per shown photo pixel. A
  // 4000 wide photo with a 1000 wide mask gives kx = 4; a 2000 wide frame of a 1000 wide crop
  // gives fx = 2.
  const double kx = double(photo.width()) / size.width(), ky = double(photo.height()) / size.height();
  const double fx = grey.width() / shown.width(), fy = grey.height() / shown.height();
  QImage mask(size, colour ? QImage::Format_RGB32 : QImage::Format_Grayscale8);
  if (mask.isNull()) return {};
  for (int y = 0; y < size.height(); ++y) {
    uchar* row = mask.scanLine(y);
    auto* rgbRow = reinterpret_cast<QRgb*>(row);
    for (int x = 0; x < size.width(); ++x) {
      // The half places the sample at the pixel's centre. With a 400 wide photo, no crop and a 100
      // wide mask, x = 10 gives 10.5 * 4 - 200 = -158; a 200 wide frame then has rx = (-158 + 200)
      // * 0.5 = 21.
      const double dx = (x + 0.5) * kx - centre.x(), dy = (y + 0.5) * ky - centre.y();
      const double rx = (c * dx + s * dy + shown.width() * 0.5) * fx,
                   ry = (-s * dx + c * dy + shown.height() * 0.5) * fy;
      // Places outside the crop take the nearest edge pixel of the frame, so the mask has no
      // undefined area.
      const int px = std::clamp(int(std::floor(rx)), 0, grey.width() - 1);
      const int py = std::clamp(int(std::floor(ry)), 0, grey.height() - 1);
      if (colour)
        rgbRow[x] = reinterpret_cast<const QRgb*>(grey.constScanLine(py))[px];
      else
        row[x] = grey.constScanLine(py)[px];
    }
  }
  return mask;
}
