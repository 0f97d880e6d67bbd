// The document framework's image copied into an 8-bit RGB QImage.
#include "QVPreviewPicture.h"

#include <algorithm>
#include <climits>
#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "QVImageLimits.h"

bool QVPreviewPicture::withinPixelLimit(int64_t width, int64_t height) {
  if (width <= 0 || height <= 0) return false;
  const int64_t limit = QVImageGetPixelLimit();
  return width <= limit / height;
}

bool QVPreviewPicture::view(QVImageRef image, QImage* out) {
  if (!image || !out || !QVImageIsContiguous(image)) return false;
  const _QVRect bounds = QVImageGetBounds(image);
  if (bounds.width <= 0 || bounds.height <= 0 || !withinPixelLimit(bounds.width, bounds.height)) return false;
  if (QVImageGetDepth(image) != 8 || QVImageGetPlaneBytes(image) != 1) return false;
  if (QVImageGetColorSpaceType(image) != kQVColorSpaceRGB || QVImageGetLoPlane(image) != 0) return false;
  const int32_t planes = QVImageGetNumPlanes(image);
  const bool alpha = QVImageGetTransparency(image) != 0;
  // Three planes without transparency, or four whose fourth is the alpha the JPEG road made
  // opaque: the picture never carries transparency, so the fourth byte is ignored.
  if (!((planes == 3 && !alpha) || (planes == 4 && alpha))) return false;
  const int64_t rowBytes = QVImageGetRowBytes(image);
  if (rowBytes < int64_t(bounds.width) * planes || rowBytes > INT32_MAX) return false;
  const auto* pixels = static_cast<const uchar*>(QVImageLockBuffer(image));
  if (!pixels) return false;
  const QImage picture(pixels, bounds.width, bounds.height, qsizetype(rowBytes),
                       planes == 3 ? QImage::Format_RGB888 : QImage::Format_RGBX8888);
  if (picture.isNull()) {
    QVImageUnlockBuffer(image);
    return false;
  }
  *out = picture;
  return true;
}

int QVPreviewPicture::convertRows(QVImageRef image, _QVRect rows, uint32_t fullScale16, std::vector<uint8_t>& samples,
                                  uint8_t* out, int64_t outRowBytes) {
  if (fullScale16 == 0) fullScale16 = 65535;
  const int32_t width = rows.width;
  const int32_t planes = QVImageGetNumPlanes(image);
  const bool gray = QVImageGetColorSpaceType(image) == kQVColorSpaceGray || planes < 3;
  const int32_t channels = gray ? 1 : 3;
  // An image with transparency is shown over black: each colour weighed by its coverage (a
  // layer's soft mask over nothing beneath it falls off instead of ending at once).
  const bool alpha = QVImageGetTransparency(image) != 0 && planes > channels;
  const int32_t read = channels + (alpha ? 1 : 0);
  const int32_t planeBytes = QVImageGetPlaneBytes(image);
  if (planeBytes != 1 && planeBytes != 2 && planeBytes != 4) return 1005;
  const int64_t rowBytes = int64_t(width) * read * planeBytes;
  // One band of rows at a time, so a 16-bit or float image never needs a second full copy.
  constexpr int32_t kBandRows = 64;
  samples.resize(size_t(rowBytes) * size_t(std::min(kBandRows, rows.height)));
  // 16-bit samples of a picture larger than the table through a table of the same rounded
  // quotients (one division per level instead of one per sample).
  std::unique_ptr<uint8_t[]> levels;
  if (planeBytes == 2 && int64_t(width) * rows.height * channels > int64_t(1) << 16) {
    levels.reset(new uint8_t[65536]);
    for (uint32_t s = 0; s < 65536; ++s)
      levels[s] = uint8_t((std::min<uint32_t>(s, fullScale16) * 255 + fullScale16 / 2) / fullScale16);
  }
  // The sample at index i of a band's row as an 8-bit level.
  const auto level = [&](const uint8_t* src, int32_t i) -> uint8_t {
    if (planeBytes == 1) return src[i];
    if (planeBytes == 2) {
      uint16_t s;
      std::memcpy(&s, src + size_t(i) * 2, 2);
      return levels ? levels[s] : uint8_t((std::min<uint32_t>(s, fullScale16) * 255 + fullScale16 / 2) / fullScale16);
    }
    float f;
    std::memcpy(&f, src + size_t(i) * 4, 4);
    f = f < 0.f ? 0.f : (f > 1.f ? 1.f : f);
    return uint8_t(f * 255.f + 0.5f);
  };
  for (int32_t top = 0; top < rows.height; top += kBandRows) {
    const int32_t count = std::min(kBandRows, rows.height - top);
    const _QVRect rect{rows.x, rows.y + top, width, count};
    if (int err = QVImageRead(image, rect, 0, read - 1, samples.data(), rowBytes)) return err;
    for (int32_t r = 0; r < count; ++r) {
      uint8_t* dst = out + int64_t(top + r) * outRowBytes;
      const uint8_t* src = samples.data() + size_t(r) * size_t(rowBytes);
      for (int32_t x = 0; x < width; ++x) {
        const uint32_t a = alpha ? level(src, x * read + channels) : 255u;
        for (int32_t c = 0; c < 3; ++c) {
          const uint8_t v = level(src, x * read + (gray ? 0 : c));
          dst[x * 3 + c] = a == 255u ? v : uint8_t((uint32_t(v) * a + 127u) / 255u);
        }
      }
    }
  }
  return 0;
}

int QVPreviewPicture::fromImage(QVImageRef image, QImage* out, uint32_t fullScale16) {
  if (!image || !out) return 1005;
  const _QVRect bounds = QVImageGetBounds(image);
  const int32_t width = bounds.width, height = bounds.height;
  if (width <= 0 || height <= 0) return 1005;
  if (!withinPixelLimit(width, height) || width > 65535 || height > 65535) return 1002;
  const int32_t planeBytes = QVImageGetPlaneBytes(image);
  if (planeBytes != 1 && planeBytes != 2 && planeBytes != 4) return 1005;
  QImage picture(width, height, QImage::Format_RGB888);
  if (picture.isNull()) return 1002;
  std::vector<uint8_t> samples;
  if (int err = convertRows(image, bounds, fullScale16, samples, picture.bits(), picture.bytesPerLine())) return err;
  *out = picture;
  return 0;
}
