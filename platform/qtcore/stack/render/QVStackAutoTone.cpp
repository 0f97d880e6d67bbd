// Automatic tone from the smallest level's luminance histogram.
#include "QVStackAutoTone.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "QVCoreStackMips.h"
#include "QVStackColour.h"
#include "QVStackPlan.h"

namespace stackautotone {

ToneValues FromSortedLuminance(const float* sorted, size_t n) {
  ToneValues v{};
  if (!sorted || n == 0) return v;
  auto quantile = [&](double q) { return double(sorted[std::min(n - 1, size_t(q * double(n - 1) + 0.5))]); };
  const double median = std::max(1e-5, quantile(0.5));
  const double exposure = std::clamp(std::log2(0.18 / median), -5.0, 5.0);
  const double gain = std::exp2(exposure);
  auto p = [&](double q) { return quantile(q) * gain; };
  v[kExposure] = float(exposure);
  v[kWhites] = float(std::clamp((0.90 - p(0.995)) / 0.90, -1.0, 1.0));
  v[kBlacks] = float(std::clamp((0.002 - p(0.005)) / 0.02, -1.0, 1.0));
  v[kHighlights] = float(std::clamp((0.45 - p(0.75)) / 0.45, -1.0, 0.0));
  v[kShadows] = float(std::clamp((0.06 - p(0.25)) / 0.06, 0.0, 1.0));
  return v;
}

int Estimate(const QVStackRecipe& recipe, ToneValues& out) {
  if (!recipe.source) return 1026;
  QVStackRecipe plain = recipe;
  plain.exposure = 0.0f;
  QVStackPlan plan;
  if (int err = QVStackPlan::make(plain, plan)) return err;
  plan.resolveWhite();
  QVRef<QVCoreStackMips> levels = plain.source->mips();
  QVImageRef top = nullptr;
  if (!levels || levels->levelImage(levels->levelCount() - 1, top) != 0) return 1026;
  const _QVRect b = QVImageGetBounds(top);
  std::vector<uint16_t> pixels(size_t(b.width) * size_t(b.height) * 3);
  const int err = QVImageRead(top, b, 0, 2, pixels.data(), int64_t(b.width) * 6);
  QVImageRelease(top);
  if (err || pixels.empty()) return 1005;
  const float* m = plan.develop.matrix.data();
  std::vector<float> luminance;
  luminance.reserve(pixels.size() / 3);
  for (size_t i = 0; i < pixels.size(); i += 3) {
    const float s[3] = {pixels[i] / 65535.0f, pixels[i + 1] / 65535.0f, pixels[i + 2] / 65535.0f};
    float rgb[3];
    for (int c = 0; c < 3; ++c) rgb[c] = m[3 * c] * s[0] + m[3 * c + 1] * s[1] + m[3 * c + 2] * s[2];
    luminance.push_back(stackcolour::kLumaR * rgb[0] + stackcolour::kLumaG * rgb[1] + stackcolour::kLumaB * rgb[2]);
  }
  std::sort(luminance.begin(), luminance.end());
  out = FromSortedLuminance(luminance.data(), luminance.size());
  return 0;
}

}  // namespace stackautotone
