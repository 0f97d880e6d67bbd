// The image mode conversion of the effects framework, as far as the application uses it: the
// luminosity of an RGB image.
#include <cstdint>
#include <vector>

#include "QVEffects.h"
#include "QVGeometry.h"
#include "QVLog.h"

int QVEffectsConvertImageMode(QVImageRef source, QVImageRef destination, int32_t mode) {
  if (!source || !destination) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  if (mode != kQVEffectsModeLuminosity) {
    QV_LOG_EVENT(1025);
    return 1025;
  }
  const _QVRect bounds = QVImageGetBounds(source);
  const _QVRect target = QVImageGetBounds(destination);
  const int32_t planes = QVImageGetNumPlanes(source), depth = QVImageGetDepth(source);
  const int32_t outDepth = QVImageGetDepth(destination);
  // The origins must agree as well as the sizes, because one line rectangle addresses both images
  // below. A fourth source plane is allowed, but its samples take no part in the result.
  if (planes < 3 || planes > 4 || QVImageGetNumPlanes(destination) != 1 || bounds.x != target.x ||
      bounds.y != target.y || bounds.width != target.width || bounds.height != target.height) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  if ((depth != 8 && depth != 16) || (outDepth != 8 && outDepth != 16)) {
    QV_LOG_EVENT(1025);
    return 1025;
  }
  // The buffers hold a single row and are used again for each, so memory grows with the width and
  // not with the height.
  const size_t width = static_cast<size_t>(bounds.width);
  std::vector<uint8_t> in(width * planes * (depth / 8));
  std::vector<uint8_t> out(width * (outDepth / 8));
  const double inFull = depth == 8 ? 255.0 : 65535.0, outFull = outDepth == 8 ? 255.0 : 65535.0;
  for (int32_t y = 0; y < bounds.height; ++y) {
    // Rows are counted from the bounds' own origin, which need not be 0.
    const _QVRect line = QVRectMake(bounds.x, bounds.y + y, bounds.width, 1);
    int err = QVImageRead(source, line, 0, -1, in.data(), 0);
    if (err != 0) return err;
    for (size_t x = 0; x < width; ++x) {
      double rgb[3];
      for (int c = 0; c < 3; ++c) {
        const size_t at = x * planes + c;
        rgb[c] = depth == 8 ? in[at] : reinterpret_cast<const uint16_t*>(in.data())[at];
      }
      // The three weights add up to 1, so white lands on the output's full value. The added half
      // makes the truncating casts round: 8-bit pure red gives 0.299 x 255 + 0.5 = 76.745, stored
      // as 76, and in a 16-bit destination 19595.465, stored as 19595.
      const double luma = (0.299 * rgb[0] + 0.587 * rgb[1] + 0.114 * rgb[2]) / inFull * outFull + 0.5;
      if (outDepth == 8)
        out[x] = static_cast<uint8_t>(luma);
      else
        reinterpret_cast<uint16_t*>(out.data())[x] = static_cast<uint16_t>(luma);
    }
    err = QVImageWrite(destination, line, 0, -1, out.data(), 0);
    // A failure part way down leaves the rows above it already written in the destination.
    if (err != 0) return err;
  }
  return 0;
}
