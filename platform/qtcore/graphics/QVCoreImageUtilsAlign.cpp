// The aligner of layers: each image's luminance handed to the OpenCV module's enhanced-correlation
// search of a Euclidean motion over a luminance pyramid, features matched where it fails.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

#include "QVCoreImageUtils.h"
#include "QVImage.h"
#include "QVLog.h"
#include "QVOpenCVModule.h"

namespace {
// The image's luminance as 32-bit floats 0-1 (Rec. 601 weights; a grey image as it is), rows of
// the image's width.
int Luminance(QVImageRef image, float* out) {
  const _QVRect b = QVImageGetBounds(image);
  const int32_t depth = QVImageGetDepth(image), planes = QVImageGetNumPlanes(image), lo = QVImageGetLoPlane(image);
  if ((depth != 8 && depth != 16) || planes < 1 || b.width <= 0 || b.height <= 0) return 1005;
  // With three or more planes the first three are read as colour; with one or two only the first
  // is, so an alpha plane never enters the luminance.
  const int colours = planes >= 3 ? 3 : 1;
  const size_t bytes = size_t(depth / 8);
  // Rows are packed without padding: 100 pixels of 16-bit RGB take 100 x 3 x 2 = 600 bytes.
  const int64_t rowBytes = int64_t(b.width) * colours * int64_t(bytes);
  std::vector<uint8_t> row(static_cast<size_t>(rowBytes));
  const double full = depth == 16 ? 65535.0 : 255.0;
  for (int32_t y = 0; y < b.height; ++y) {
    // The row is counted from the image's own origin, so images placed differently still fill
    // their planes from index 0.
    if (int err = QVImageRead(image, _QVRect{b.x, b.y + y, b.width, 1}, lo, lo + colours - 1, row.data(), rowBytes))
      return err;
    float* to = out + size_t(y) * size_t(b.width);
    for (int32_t x = 0; x < b.width; ++x) {
      double v[3] = {0, 0, 0};
      for (int c = 0; c < colours; ++c) {
        const uint8_t* at = row.data() + (size_t(x) * size_t(colours) + size_t(c)) * bytes;
        if (depth == 16) {
          uint16_t s;
          // Copied out because the byte buffer is not typed as 16-bit samples.
          std::memcpy(&s, at, 2);
          v[c] = s / full;
        } else {
          v[c] = *at / full;
        }
      }
      // The weights add up to 1, so white gives 1; pure red gives 0.299.
      to[x] = float(colours == 3 ? 0.299 * v[0] + 0.587 * v[1] + 0.114 * v[2] : v[0]);
    }
  }
  return 0;
}
}  // namespace

int QVCoreImageUtils::alignImages(const AlignParams& params, const std::vector<QVImageRef>& images,
                                  int32_t& outReference, std::vector<Matrix4>& outMatrices,
                                  std::vector<float>& outValues) {
  outMatrices.clear();
  outValues.clear();
  const int32_t count = int32_t(images.size());
  // Any negative reference means the first image. The resolved index is handed back even when a
  // check below fails.
  const int32_t reference = params.reference < 0 ? 0 : params.reference;
  outReference = reference;
  if (count < 2 || params.motion != 1 || reference >= count || params.levels < 1 || params.iterations < 1) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  for (QVImageRef image : images) {
    const _QVRect a = QVImageGetBounds(images[0]), b = image ? QVImageGetBounds(image) : _QVRect{};
    // Size and depth must match the first image's, but origins may differ. Whether the depth is
    // one that can be read is left to Luminance.
    if (!image || a.width != b.width || a.height != b.height || QVImageGetDepth(image) != QVImageGetDepth(images[0])) {
      QV_LOG_EVENT(1005);
      return 1005;
    }
  }
  const QVOpenCVCalls* opencv = QVOpenCVModule::calls();
  if (!opencv) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const _QVRect bounds = QVImageGetBounds(images[0]);
  // The module pulls each image's luminance through the callback, which needs room for width x
  // height floats and passes on Luminance's error code. The callback holds the image list by
  // reference, so it is valid only during this call.
  const int err = opencv->align(
      count, reference, bounds.width, bounds.height, params.levels, params.iterations, params.epsilon,
      [&images](int32_t i, float* plane) { return Luminance(images[size_t(i)], plane); }, outMatrices, outValues);
  if (err) {
    QV_LOG_EVENT(err);
    return err;
  }
  return 0;
}
