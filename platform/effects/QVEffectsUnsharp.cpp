// The separable Gaussian of a float plane that the mask's feather and output sharpening share,
// and the unsharp mask of 8- or 16-bit interleaved pixels: in + amount * (in - blur) wherever the
// difference passes the threshold, each channel on its own.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "QVEffects.h"

namespace {
// One pass of a Gaussian of standard deviation sigma along rows or columns of a width x height
// plane; the samples past an edge repeat the edge's.
void GaussPass(std::vector<float>& plane, int32_t width, int32_t height, float sigma, bool columns) {
  const int32_t radius = std::max(1, int32_t(std::ceil(3.5f * sigma)));
  std::vector<float> kernel(static_cast<size_t>(2 * radius + 1));
  double sum = 0;
  for (int32_t k = -radius; k <= radius; ++k) {
    kernel[size_t(k + radius)] = float(std::exp(-0.5 * double(k) * k / (double(sigma) * sigma)));
    sum += kernel[size_t(k + radius)];
  }
  for (float& k : kernel) k = float(k / sum);
  const int32_t lines = columns ? width : height, length = columns ? height : width;
  const size_t step = columns ? size_t(width) : 1;
  std::vector<float> line(static_cast<size_t>(length));
  for (int32_t l = 0; l < lines; ++l) {
    float* base = plane.data() + (columns ? size_t(l) : size_t(l) * size_t(width));
    for (int32_t i = 0; i < length; ++i) line[size_t(i)] = base[size_t(i) * step];
    for (int32_t i = 0; i < length; ++i) {
      float acc = 0;
      for (int32_t k = -radius; k <= radius; ++k)
        acc += kernel[size_t(k + radius)] * line[size_t(std::clamp(i + k, 0, length - 1))];
      base[size_t(i) * step] = acc;
    }
  }
}
}  // namespace

void QVEffectsGaussianBlurPlane(std::vector<float>& plane, int32_t width, int32_t height, float sigma) {
  if (sigma <= 0.0f || width <= 0 || height <= 0 || plane.size() < size_t(width) * size_t(height)) return;
  GaussPass(plane, width, height, sigma, false);
  GaussPass(plane, width, height, sigma, true);
}

namespace {
// The widest Gaussian an unsharp mask takes (its standard deviation in pixels).
constexpr float kUnsharpMaxSigma = 1000.0f;

// The unsharp mask over interleaved samples of one type (8 or 16 bits), levels up to top.
template <typename Sample>
int UnsharpMask(Sample* pixels, int32_t width, int32_t height, int32_t bytesPerLine, int32_t channels, float amount,
                float sigma, float threshold, long top) {
  if (!pixels || width <= 0 || height <= 0 || channels <= 0 ||
      int64_t(bytesPerLine) < int64_t(width) * channels * int64_t(sizeof(Sample)))
    return 1005;
  // Figures from a stored preset: a radius sizes the kernel, so one past any photo's use is refused.
  if (!std::isfinite(amount) || !std::isfinite(sigma) || !std::isfinite(threshold) || sigma > kUnsharpMaxSigma)
    return 1005;
  if (amount <= 0.0f || sigma <= 0.0f) return 0;
  auto* bytes = reinterpret_cast<uint8_t*>(pixels);
  std::vector<float> plane(size_t(width) * size_t(height)), blurred;
  for (int32_t c = 0; c < channels; ++c) {
    for (int32_t y = 0; y < height; ++y) {
      const auto* row = reinterpret_cast<const Sample*>(bytes + size_t(y) * size_t(bytesPerLine));
      for (int32_t x = 0; x < width; ++x) plane[size_t(y) * size_t(width) + size_t(x)] = row[size_t(x) * channels + c];
    }
    blurred = plane;
    QVEffectsGaussianBlurPlane(blurred, width, height, sigma);
    for (int32_t y = 0; y < height; ++y) {
      auto* row = reinterpret_cast<Sample*>(bytes + size_t(y) * size_t(bytesPerLine));
      for (int32_t x = 0; x < width; ++x) {
        const size_t i = size_t(y) * size_t(width) + size_t(x);
        const float detail = plane[i] - blurred[i];
        if (std::fabs(detail) <= threshold) continue;
        row[size_t(x) * channels + c] = Sample(std::clamp(std::lround(plane[i] + amount * detail), 0L, top));
      }
    }
  }
  return 0;
}
}  // namespace

int QVEffectsUnsharpMask(uint8_t* pixels, int32_t width, int32_t height, int32_t bytesPerLine, int32_t channels,
                         float amount, float sigma, float threshold) {
  return UnsharpMask(pixels, width, height, bytesPerLine, channels, amount, sigma, threshold, 255L);
}

int QVEffectsUnsharpMask16(uint16_t* pixels, int32_t width, int32_t height, int32_t bytesPerLine, int32_t channels,
                           float amount, float sigma, float threshold) {
  // The threshold is in 8-bit levels whatever the depth: the same edges pass at either.
  return UnsharpMask(pixels, width, height, bytesPerLine, channels, amount, sigma, threshold * 257.0f, 65535L);
}
