// The mean colour of a part of an image, as the eyedroppers sample it: each pixel weighted by
// its alpha and an optional mask.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <vector>

#include "QVEffects.h"
#include "QVGeometry.h"
#include "QVLog.h"

namespace {

// One sample as a fraction 0..1 (floats as they are, unclipped).
float SampleAt(const uint8_t* row, int32_t index, int32_t depth) {
  switch (depth) {
    case 8:
      return float(row[index]) / 255.0f;
    case 16: {
      uint16_t v;
      std::memcpy(&v, row + size_t(index) * 2, 2);
      return float(v) / 65535.0f;
    }
    // Only 32-bit floats arrive here: the caller admits images of 8, 16 or 32 bits and masks of 8
    // or 16.
    default: {
      float v;
      std::memcpy(&v, row + size_t(index) * 4, 4);
      return v;
    }
  }
}

}  // namespace

int QVEffectsGetAvgColor(QVImageRef image, QVImageRef mask, _QVRect rect, float outRGB[3], float* outCoverage) {
  if (!image || !outRGB || !outCoverage) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  // Cleared before the remaining checks, so an error or an empty area leaves zeros, not the
  // caller's old values.
  outRGB[0] = outRGB[1] = outRGB[2] = 0.0f;
  *outCoverage = 0.0f;
  const int32_t depth = QVImageGetDepth(image);
  const int32_t planes = QVImageGetNumPlanes(image);
  if ((depth != 8 && depth != 16 && depth != 32) || planes < 1) {
    QV_LOG_EVENT(1025);
    return 1025;
  }
  const _QVRect bounds = QVImageGetBounds(image);
  const _QVRect area = QVRectIntersect(rect, bounds);
  // An empty overlap is a success with coverage 0, and leaving here keeps the division by the
  // pixel count below from dividing by 0.
  if (area.width <= 0 || area.height <= 0) return 0;
  if (mask && (QVImageGetNumPlanes(mask) != 1 || (QVImageGetDepth(mask) != 8 && QVImageGetDepth(mask) != 16) ||
               !QVRectEqual(QVImageGetBounds(mask), bounds))) {
    QV_LOG_EVENT(1005);
    return 1005;
  }
  const bool grey = QVImageGetColorSpaceType(image) == kQVColorSpaceGray;
  const bool alpha = QVImageGetTransparency(image) != 0 && planes > 1;
  // The transparency plane is not counted as a colour: four planes with alpha give 3, a grey image
  // gives 1 whatever else it holds.
  const int32_t colours = grey ? 1 : std::min<int32_t>(3, alpha ? planes - 1 : planes);
  const size_t pixels = size_t(area.width) * size_t(area.height);
  std::vector<uint8_t> samples(pixels * size_t(planes) * size_t(depth / 8));
  if (int err = QVImageRead(image, area, 0, -1, samples.data(), 0)) return err;
  std::vector<uint8_t> weights;
  const int32_t maskDepth = mask ? QVImageGetDepth(mask) : 8;
  if (mask) {
    weights.resize(pixels * size_t(maskDepth / 8));
    // The mask has the image's bounds, so reading the same area makes its sample i belong to pixel
    // i.
    if (int err = QVImageRead(mask, area, 0, -1, weights.data(), 0)) return err;
  }
  // For example, a pixel of red 1 at alpha 1 and one of red 0 at alpha 0.5 give a sum of 1 and a
  // weight of 1.5: the mean red is 0.667 and the coverage 1.5 / 2 = 0.75.
  double sum[3] = {0, 0, 0}, weight = 0;
  for (size_t i = 0; i < pixels; ++i) {
    const uint8_t* pixel = samples.data() + i * size_t(planes) * size_t(depth / 8);
    // Each pixel counts as far as it is seen: its alpha, times the mask.
    double w = alpha ? std::clamp(SampleAt(pixel, planes - 1, depth), 0.0f, 1.0f) : 1.0;
    if (mask) w *= SampleAt(weights.data(), int32_t(i), maskDepth);
    if (w <= 0) continue;
    // The plane index stops at the last colour plane, so a grey image repeats its plane 0 three
    // times and alpha is not averaged as a colour.
    for (int32_t c = 0; c < 3; ++c) sum[c] += w * SampleAt(pixel, std::min(c, colours - 1), depth);
    weight += w;
  }
  *outCoverage = float(weight / double(pixels));
  // With no weight at all the colour stays at the zeros set at the start.
  if (weight > 0)
    for (int c = 0; c < 3; ++c) outRGB[c] = float(sum[c] / weight);
  return 0;
}
