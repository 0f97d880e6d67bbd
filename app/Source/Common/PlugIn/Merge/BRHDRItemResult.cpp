// The merged result of a bracket set, made by its key-frame bracket: the merged samples tone
// encoded for display and the full-size document the result is saved from.
#include <algorithm>
#include <array>
#include <cmath>
#include <thread>

#include "BRHDRItem.h"
#include "QVColorProfile.h"
#include "QVDoc.h"
#include "QVImage.h"
#include "QVLayer.h"
#include "QVLog.h"

namespace {

// Linear 16-bit samples to sRGB-encoded ones.
const std::array<uint16_t, 65536>& resultSrgbTable() {
  static const std::array<uint16_t, 65536> table = [] {
    std::array<uint16_t, 65536> made{};
    for (int i = 0; i < 65536; ++i) {
      const double v = i / 65535.0;
      const double encoded = v <= 0.0031308 ? v * 12.92 : 1.055 * std::pow(v, 1.0 / 2.4) - 0.055;
      made[static_cast<size_t>(i)] = static_cast<uint16_t>(std::lround(std::clamp(encoded, 0.0, 1.0) * 65535.0));
    }
    return made;
  }();
  return table;
}

// Values up to the knee (of the base's white) keep the base exposure's brightness.
constexpr double kResultKnee = 0.6;

// The roll-off above the knee: y = k + (1 - k) ln(1 + a (x - k)) / ln(1 + a (W - k)), W the
// brightest value the merge holds (its 99.9th percentile: a few specular points do not squeeze
// the rest), with a chosen so that the slope at the knee is 1 (no kink).
struct ResultRollOff {
  double a = 0;
  double norm = 1;  // (1 - k) / ln(1 + a (W - k))
  bool active = false;

  explicit ResultRollOff(double white) {
    if (white <= 1.0) return;
    const double span = white - kResultKnee;
    const auto slope = [&](double v) { return (1.0 - kResultKnee) * v / std::log1p(v * span); };
    // The slope at the knee grows with a, from (1 - k) / (W - k) < 1 towards infinity.
    double lo = 1e-9, hi = 1.0;
    while (slope(hi) < 1.0 && hi < 1e12) hi *= 2;
    for (int i = 0; i < 80; ++i) {
      const double mid = 0.5 * (lo + hi);
      (slope(mid) < 1.0 ? lo : hi) = mid;
    }
    a = 0.5 * (lo + hi);
    norm = (1.0 - kResultKnee) / std::log1p(a * span);
    active = true;
  }
  double operator()(double x) const {
    if (!active || x <= kResultKnee) return x;
    return kResultKnee + norm * std::log1p(a * (x - kResultKnee));
  }
};

// The stored peak (brightest channel) that the share of pixels given lies at or under.
double resultBrightest(const std::vector<uint16_t>& merged, double share) {
  std::vector<uint32_t> counts(65536, 0);
  const size_t pixels = merged.size() / 3;
  for (size_t i = 0; i < pixels; ++i)
    ++counts[std::max({merged[i * 3], merged[i * 3 + 1], merged[i * 3 + 2]})];
  const double wanted = share * static_cast<double>(pixels);
  double seen = 0;
  for (size_t level = 0; level < counts.size(); ++level) {
    seen += counts[level];
    if (seen >= wanted) return static_cast<double>(level);
  }
  return 65535.0;
}

}  // namespace

bool BRHDRItem::createPostProcessedMergedPixels(const std::vector<uint16_t>& merged, int32_t width, int32_t height,
                                                float mergeExposure, std::vector<uint16_t>& outPixels) {
  outPixels.clear();
  const size_t samples = static_cast<size_t>(std::max(width, 0)) * static_cast<size_t>(std::max(height, 0)) * 3;
  if (width < 1 || height < 1 || merged.size() != samples) return false;
  // A stored 65535 is 2^m times the base's white.
  const double toBase = std::exp2(static_cast<double>(std::max(mergeExposure, 0.f))) / 65535.0;
  const ResultRollOff rollOff(resultBrightest(merged, 0.999) * toBase);
  const std::array<uint16_t, 65536>& encode = resultSrgbTable();
  outPixels.resize(samples);
  const auto band = [&](int32_t first, int32_t last) {
    for (int32_t y = first; y < last; ++y) {
      const size_t row = static_cast<size_t>(y) * static_cast<size_t>(width) * 3;
      for (int32_t x = 0; x < width; ++x) {
        const uint16_t* in = merged.data() + row + static_cast<size_t>(x) * 3;
        uint16_t* out = outPixels.data() + row + static_cast<size_t>(x) * 3;
        const double peak = std::max({in[0], in[1], in[2]}) * toBase;
        // The brightest channel is rolled off and the other two follow it: the hue stays.
        const double scale = peak > kResultKnee ? rollOff(peak) / peak : 1.0;
        for (int c = 0; c < 3; ++c) {
          const double v = std::clamp(in[c] * toBase * scale, 0.0, 1.0);
          out[c] = encode[static_cast<size_t>(std::lround(v * 65535.0))];
        }
      }
    }
  };
  const int32_t threads = std::clamp(static_cast<int32_t>(std::thread::hardware_concurrency()), 1, std::max(1, height / 64));
  std::vector<std::thread> pool;
  const int32_t step = (height + threads - 1) / threads;
  for (int32_t first = 0; first < height; first += step) pool.emplace_back(band, first, std::min(height, first + step));
  for (std::thread& thread : pool) thread.join();
  return true;
}

int BRHDRItem::createFullSizeDoc(const std::vector<uint16_t>& merged, int32_t width, int32_t height,
                                 QVDocRef& outDoc) const {
  outDoc = nullptr;
  std::vector<uint16_t> pixels;
  if (!createPostProcessedMergedPixels(merged, width, height, fMergeExposure, pixels)) {
    QV_LOG_EVENT(1026);
    return 1026;
  }
  const _QVRect bounds{0, 0, width, height};
  QVImageRef image = nullptr;
  int err = QVImageCreateWithParams2(bounds, 16, 3, kQVColorSpaceRGB, 0, kQVImageDataSourceMemory, &image);
  if (err == 0 && !image) err = 1002;
  if (err == 0) err = QVImageWrite2(image, bounds, 0, -1, pixels.data(), 0, 0);
  pixels = {};
  QVDocRef doc = err == 0 ? QVDocCreateWithParams(bounds, kQVColorSpaceRGB, 16, 3, 1, 72.0, 72.0) : nullptr;
  QVLayerRef layer = doc ? QVDocAddLayerParams(doc, CFSTR("Background"), bounds, true, 0, 0, -1) : nullptr;
  if (err == 0 && !layer) err = 1002;
  if (err == 0) {
    QVLayerSetImage(layer, image);
    QVColorProfileRef profile = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
    QVDocSetColorProfile(doc, profile);
    if (profile) QVColorProfileRelease(profile);
    outDoc = doc;
    doc = nullptr;
  }
  if (doc) QVDocRelease(doc);
  if (image) QVImageRelease(image);
  if (err != 0 && err != 1007) QV_LOG_EVENT(err);
  return err;
}
