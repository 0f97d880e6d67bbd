// The scaler's blits: a copy or a bilinear resample of one rectangle into another, mirrored.
#include "YBBlitter.h"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {
// A 16-bit sample is copied out bytewise because its address need not be even; it is read in the
// machine's byte order.
inline double Sample(const uint8_t* row, int32_t x, int plane, int planes, int planeBytes) {
  const uint8_t* at = row + (size_t(x) * planes + plane) * planeBytes;
  if (planeBytes == 1) return *at;
  uint16_t v;
  std::memcpy(&v, at, 2);
  return v;
}

// Rounds to the nearest whole value, then clamps to the sample's range: for 8 bits 254.6 gives 255
// and 300 gives 255. Without the clamp the conversion to an unsigned type would be undefined for
// values outside its range.
inline void Store(uint8_t* row, int32_t x, int plane, int planes, int planeBytes, double value) {
  uint8_t* at = row + (size_t(x) * planes + plane) * planeBytes;
  const double top = planeBytes == 1 ? 255.0 : 65535.0;
  const double v = std::clamp(std::round(value), 0.0, top);
  if (planeBytes == 1) {
    *at = uint8_t(v);
  } else {
    const uint16_t s = uint16_t(v);
    std::memcpy(at, &s, 2);
  }
}

// Only the right edge can be checked against the buffer. The number of rows is not passed in, so
// the caller must make sure the rectangle's bottom lies inside it.
bool Fits(_QVRect rect, int rowBytes, int pixelBytes) {
  return rect.x >= 0 && rect.y >= 0 && rect.width > 0 && rect.height > 0 &&
         int64_t(rect.x + rect.width) * pixelBytes <= int64_t(rowBytes);
}
}  // namespace

// Walks the destination and fetches for each pixel what it needs from the source. Both may be the
// same buffer, as in STRegion::readMirrored, as long as the two rectangles share no pixels;
// otherwise later pixels could read ones already overwritten.
int YBBlitter::blit(uint8_t* destination, _QVRect destinationRect, int destinationRowBytes, const uint8_t* source,
                    _QVRect sourceRect, int sourceRowBytes, int planeBytes, int planes, BlitMode mode, int mirror) {
  const int pixelBytes = planes * planeBytes;
  if (!destination || !source || (planeBytes != 1 && planeBytes != 2) || planes < 1 || planes > 4 || mirror < 0 ||
      mirror > 3 || (mode != kBlitModeCopy && mode != kBlitModeResample) ||
      !Fits(destinationRect, destinationRowBytes, pixelBytes) || !Fits(sourceRect, sourceRowBytes, pixelBytes))
    return 1005;
  // A copy uses destination offsets directly as source offsets, so unequal sizes could read
  // outside the source rectangle.
  if (mode == kBlitModeCopy &&
      (destinationRect.width != sourceRect.width || destinationRect.height != sourceRect.height))
    return 1005;
  const bool flipX = mirror & kMirrorLeftRight, flipY = mirror & kMirrorTopBottom;
  // Source pixels per destination pixel. Positions are mapped between pixel centres: 2 pixels
  // enlarged to 4 give a step of 0.5 and positions -0.25, 0.25, 0.75 and 1.25, of which the first
  // and last are clamped to 0 and 1.
  const double sx = double(sourceRect.width) / destinationRect.width;
  const double sy = double(sourceRect.height) / destinationRect.height;
  for (int32_t y = 0; y < destinationRect.height; ++y) {
    uint8_t* out = destination + size_t(destinationRect.y + y) * size_t(destinationRowBytes);
    // Mirroring turns the destination index round before it is mapped, so it works alike for
    // copying and resampling: in a height of 4, row 0 reads as row 3.
    const int32_t yy = flipY ? destinationRect.height - 1 - y : y;
    // The source row (and the next, with the weight between them) this row reads.
    double fy = mode == kBlitModeCopy ? yy : std::clamp((yy + 0.5) * sy - 0.5, 0.0, double(sourceRect.height - 1));
    const int32_t y0 = int32_t(std::floor(fy)), y1 = std::min(y0 + 1, sourceRect.height - 1);
    const double wy = fy - y0;
    const uint8_t* row0 = source + size_t(sourceRect.y + y0) * size_t(sourceRowBytes);
    const uint8_t* row1 = source + size_t(sourceRect.y + y1) * size_t(sourceRowBytes);
    for (int32_t x = 0; x < destinationRect.width; ++x) {
      const int32_t xx = flipX ? destinationRect.width - 1 - x : x;
      double fx = mode == kBlitModeCopy ? xx : std::clamp((xx + 0.5) * sx - 0.5, 0.0, double(sourceRect.width - 1));
      // The right neighbour stops at the rectangle's last column, so pixels beside the source
      // rectangle never blend in. In a copy fx is whole and wx is 0, which returns the sample
      // unchanged.
      const int32_t x0 = int32_t(std::floor(fx)), x1 = std::min(x0 + 1, sourceRect.width - 1);
      const double wx = fx - x0;
      for (int p = 0; p < planes; ++p) {
        const double a = Sample(row0, sourceRect.x + x0, p, planes, planeBytes);
        const double b = Sample(row0, sourceRect.x + x1, p, planes, planeBytes);
        const double c = Sample(row1, sourceRect.x + x0, p, planes, planeBytes);
        const double d = Sample(row1, sourceRect.x + x1, p, planes, planeBytes);
        // Blends along x in both rows, then between the rows. With 10 and 20 above, 30 and 40
        // below, wx 0.25 and wy 0.5, top is 12.5, bottom 32.5 and the result 22.5, stored as 23.
        const double top = a + (b - a) * wx, bottom = c + (d - c) * wx;
        Store(out, destinationRect.x + x, p, planes, planeBytes, top + (bottom - top) * wy);
      }
    }
  }
  return 0;
}
