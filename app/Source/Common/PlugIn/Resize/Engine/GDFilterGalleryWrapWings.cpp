// The screen render of the gallery wrap: the mirror of each edge region, its blur and tint, and
// the photo over the middle.
#include "GDFilterGalleryWrapWings.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "QVLog.h"
#include "YBCustomDataSource.h"
#include "YBImageTile.h"

namespace {
// The photo's coordinate a wrapped coordinate shows: itself inside, mirrored across the edge
// outside, the distance scaled by step.
int32_t WingSource(int32_t v, int32_t n, double step) {
  // The first pixel outside shows the edge pixel itself: v = -1 gives 0, and v = -10 gives 9 at
  // step 1 but 2 at step 0.25. The minimum keeps a wing wider than the photo on its last pixel: n
  // = 5, v = -20 gives 4.
  if (v < 0) return std::min(n - 1, int32_t(std::floor((-v - 1) * step)));
  // The same at the far edge: with n = 100, v = 109 gives 90 at step 1 and 97 at step 0.25.
  if (v >= n) return std::max(0, n - 1 - int32_t(std::floor((v - n) * step)));
  return v;
}
}  // namespace

int GDFilterGalleryWrapWings::previewImage(QVImageRef input, QVImageRef* outImage) const {
  if (!outImage) return 1005;
  *outImage = nullptr;
  const int planeBytes = input ? QVImageGetPlaneBytes(input) : 0;
  if (!input || (planeBytes != 1 && planeBytes != 2)) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const _QVRect bounds = QVImageGetBounds(input);
  const double scaled = double(wrapSize) * double(scaleFactor);
  const int32_t t = std::isfinite(scaled) && scaled > 0 ? int32_t(scaled) : 0;
  const int planes = QVImageGetNumPlanes(input);
  const int32_t W = bounds.width, H = bounds.height, OW = W + 2 * t, OH = H + 2 * t;
  const size_t pixel = size_t(planes) * size_t(planeBytes);
  // Rows are packed without padding, so a pixel's offset is (y * W + x) * pixel; 16-bit samples in
  // three planes make pixel 6 bytes.
  std::vector<uint8_t> photo(size_t(W) * size_t(H) * pixel);
  if (int err = QVImageRead(input, bounds, 0, planes - 1, photo.data(), int64_t(W) * int64_t(pixel))) {
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  YBImageTile wrapped;
  const bool alpha = QVImageGetTransparency(input) != 0 && planes > 1;
  if (wrapped.init(YBScene{1, 1, 0, 0, double(OW), double(OH)}, planes, planeBytes, alpha) != 0 ||
      wrapped.realloc() != 0) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  const double step = stretch ? 0.25 : 1.0;
  uint8_t* out = wrapped.bits();
  // Fills the middle as well as the wings, because the blur mixes neighbours across the photo's
  // edge and needs real pixels there.
  for (int32_t y = 0; y < OH; ++y) {
    const int32_t sy = WingSource(y - t, H, step);
    for (int32_t x = 0; x < OW; ++x) {
      const int32_t sx = WingSource(x - t, W, step);
      std::memcpy(out + (size_t(y) * size_t(OW) + size_t(x)) * pixel,
                  photo.data() + (size_t(sy) * size_t(W) + size_t(sx)) * pixel, pixel);
    }
  }
  // Softened and tinted, then the photo over the middle, sharp and untinted.
  if (soft) (void)YBCustomDataSource::BoxBlur(wrapped, int(scaleFactor * 5.0f));
  // A tint alpha of 0 or less leaves the wings uncoloured. The last argument is the largest sample
  // value for the picture's depth.
  if (color[3] > 0.0f) YBCustomDataSource::CompositeWithColor(wrapped, color, planeBytes == 1 ? 255.0 : 65535.0);
  // Has to come after blur and tint, which work on the whole tile; each row of the photo
  // overwrites W pixels starting at column t of row y + t.
  for (int32_t y = 0; y < H; ++y)
    std::memcpy(out + ((size_t(y) + size_t(t)) * size_t(OW) + size_t(t)) * pixel,
                photo.data() + size_t(y) * size_t(W) * pixel, size_t(W) * pixel);
  // The output image is made only once the tile is finished, so the earlier error returns have
  // nothing to release. A failed write below must release it.
  QVImageRef image = nullptr;
  if (QVImageCreateWithParams2({0, 0, OW, OH}, QVImageGetDepth(input), planes, QVImageGetColorSpaceType(input),
                               QVImageGetTransparency(input), kQVImageDataSourceMemory, &image) != 0 ||
      !image) {
    QV_LOG_EVENT(1002);
    return 1002;
  }
  if (int err = QVImageWrite(image, {0, 0, OW, OH}, 0, planes - 1, out, int64_t(OW) * int64_t(pixel))) {
    QVImageRelease(image);
    if (err != 1007) QV_LOG_EVENT(err);
    return err;
  }
  *outImage = image;
  return 0;
}
