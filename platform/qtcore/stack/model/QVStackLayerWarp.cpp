// Layer transforms over renders and masks.
#include "model/QVStackLayerWarp.h"

#include <cmath>
#include <cstdint>
#include <cstring>
#include <vector>

#include "QVLog.h"
#include "QVOpenCVModule.h"

namespace {
// The 2 x 3 map of a layer's pixels at the render's scale under its transform about the middle c
// of the layer's whole output: p' = c + L (p - c) + t, L the scaled turn; from source pixels that
// begin at `from` in that output to target pixels that begin at `to`.
struct WarpMap {
  double m[6];
};

WarpMap WarpMatrix(const QVOrientation& t, float scale, double cx, double cy, _QVPointF from, _QVPointF to) {
  const double a = double(t.angle) * M_PI / 180.0;
  const double l00 = t.scaleX * std::cos(a), l01 = -t.scaleY * std::sin(a);
  const double l10 = t.scaleX * std::sin(a), l11 = t.scaleY * std::cos(a);
  WarpMap m{};
  m.m[0] = l00;
  m.m[1] = l01;
  m.m[3] = l10;
  m.m[4] = l11;
  // q' + to = c + L (q + from - c) + t
  m.m[2] = cx - (l00 * cx + l01 * cy) + double(t.translationX) * scale + l00 * from.x + l01 * from.y - to.x;
  m.m[5] = cy - (l10 * cx + l11 * cy) + double(t.translationY) * scale + l10 * from.x + l11 * from.y - to.y;
  return m;
}

// The render under the map into an RGBA picture of size (width, height), then into a new image
// of those bounds. 0, 1005 for another depth, 1003, read codes.
int WarpInto(QVImageRef image, const WarpMap& map, _QVRect bounds, QVImageRef* outImage) {
  *outImage = nullptr;
  const _QVRect b = QVImageGetBounds(image);
  const int32_t depth = QVImageGetDepth(image), planes = QVImageGetNumPlanes(image), lo = QVImageGetLoPlane(image);
  if ((depth != 8 && depth != 16) || planes < 3 || b.width <= 0 || b.height <= 0 || bounds.width <= 0 ||
      bounds.height <= 0) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const QVOpenCVCalls* opencv = QVOpenCVModule::calls();
  if (!opencv) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const size_t sample = depth == 16 ? 2 : 1;
  const int read = planes >= 4 ? 4 : 3;
  const size_t sourceRow = size_t(b.width) * 4 * sample;
  std::vector<uint8_t> source(sourceRow * size_t(b.height));
  if (int err =
          QVImageRead(image, b, lo, lo + read - 1, source.data(), int64_t(size_t(b.width) * size_t(read) * sample))) {
    QV_LOG_EVENT(err);
    return err;
  }
  if (read == 3) {
    // Spread from three samples a pixel to four in place, from the end, the alpha at full.
    const size_t count = size_t(b.width) * size_t(b.height);
    const uint16_t full16 = 65535;
    for (size_t i = count; i-- > 0;) {
      uint8_t* to = source.data() + i * 4 * sample;
      std::memmove(to, source.data() + i * 3 * sample, 3 * sample);
      if (sample == 2)
        std::memcpy(to + 6, &full16, 2);
      else
        to[3] = 255;
    }
  }
  const size_t targetRow = size_t(bounds.width) * 4 * sample;
  std::vector<uint8_t> warped(targetRow * size_t(bounds.height));
  opencv->warpAffine(source.data(), sourceRow, b.width, b.height, 4, depth, map.m, warped.data(), targetRow,
                     bounds.width, bounds.height);
  QVImageRef out = nullptr;
  int err = QVImageCreateWithParams2(bounds, depth, 4, kQVColorSpaceRGB, 1, kQVImageDataSourceMemory, &out);
  if (err == 0 && !out) err = 1003;
  if (err == 0) err = QVImageWrite(out, bounds, QVImageGetLoPlane(out), -1, warped.data(), int64_t(targetRow));
  if (err) {
    if (out) QVImageRelease(out);
    QV_LOG_EVENT(err);
    return err;
  }
  *outImage = out;
  return 0;
}

QImage WarpMaskInto(const QImage& mask, const WarpMap& map, int width, int height) {
  if (mask.isNull() || width <= 0 || height <= 0) return QImage();
  const QVOpenCVCalls* opencv = QVOpenCVModule::calls();
  if (!opencv) return QImage();
  QImage out(width, height, QImage::Format_Grayscale8);
  if (out.isNull()) return QImage();
  opencv->warpAffine(mask.constBits(), size_t(mask.bytesPerLine()), mask.width(), mask.height(), 1, 8, map.m,
                     out.bits(), size_t(out.bytesPerLine()), width, height);
  return out;
}
}  // namespace

int QVStackWarpLayerImage(QVImageRef image, const QVOrientation& transform, float scale, QVImageRef* outImage) {
  *outImage = nullptr;
  const _QVRect b = QVImageGetBounds(image);
  return WarpInto(image, WarpMatrix(transform, scale, b.width * 0.5, b.height * 0.5, {0, 0}, {0, 0}), b, outImage);
}

QImage QVStackWarpLayerMask(const QImage& mask, const QVOrientation& transform, float scale) {
  if (mask.isNull()) return mask;
  return WarpMaskInto(mask, WarpMatrix(transform, scale, mask.width() * 0.5, mask.height() * 0.5, {0, 0}, {0, 0}),
                      mask.width(), mask.height());
}

int QVStackWarpLayerPart(QVImageRef image, const QVOrientation& transform, float scale, _QVSizeF whole, _QVPointF from,
                         _QVRect target, QVImageRef* outImage) {
  *outImage = nullptr;
  const WarpMap map =
      WarpMatrix(transform, scale, whole.width * 0.5, whole.height * 0.5, from, {float(target.x), float(target.y)});
  return WarpInto(image, map, {0, 0, target.width, target.height}, outImage);
}

QImage QVStackWarpLayerMaskPart(const QImage& mask, const QVOrientation& transform, float scale, _QVSizeF whole,
                                _QVPointF from, _QVRect target) {
  const WarpMap map =
      WarpMatrix(transform, scale, whole.width * 0.5, whole.height * 0.5, from, {float(target.x), float(target.y)});
  return WarpMaskInto(mask, map, target.width, target.height);
}
