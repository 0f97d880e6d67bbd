// Automatic tone from the smallest level's luminance histogram.
#include "QVStackAutoTone.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "QVCoreStackMips.h"
#include "QVStackColour.h"
#include "QVStackLocal.h"
#include "QVStackPlan.h"
#include "QVStackTone.h"

namespace stackautotone {

// Derives tone and white balance values from the photo's smallest mip level. SceneColours develops
// that level without exposure; Estimate and Match reduce it to sorted luminance, while
// EstimateColour and EstimateGreyPoint sum its readable pixels and pass them to NeutralShift. Tone
// values come either straight from quantile formulas or from a search that fits the photo's
// quantiles to a preview's. Luminance lists must be sorted ascending before they reach the
// quantile code, and error codes from the pixel reading pass through unchanged.
ToneValues FromSortedLuminance(const float* sorted, size_t n, double exposureLimit) {
  ToneValues v{};
  if (!sorted || n == 0) return v;
  // Takes the nearest rank without interpolating: with n = 10 and q = 0.5 the index is int(4.5 +
  // 0.5) = 5.
  auto quantile = [&](double q) { return double(sorted[std::min(n - 1, size_t(q * double(n - 1) + 0.5))]); };
  // The floor keeps the logarithm finite for a black picture, whose exposure then ends at the
  // limit.
  const double median = std::max(1e-5, quantile(0.5));
  // A median of 0.045 gives log2(4) = 2 stops, so the quantiles below are read at gain 4.
  const double exposure = std::clamp(std::log2(0.18 / median), -exposureLimit, exposureLimit);
  const double gain = std::exp2(exposure);
  auto p = [&](double q) { return quantile(q) * gain; };
  v[kExposure] = float(exposure);
  v[kWhites] = float(std::clamp((0.90 - p(0.995)) / 0.90, -1.0, 1.0));
  v[kBlacks] = float(std::clamp((0.002 - p(0.005)) / 0.02, -1.0, 1.0));
  // Can only darken: an upper quartile of 0.54 gives -0.2, one below 0.45 gives 0.
  v[kHighlights] = float(std::clamp((0.45 - p(0.75)) / 0.45, -1.0, 0.0));
  v[kShadows] = float(std::clamp((0.06 - p(0.25)) / 0.06, 0.0, 1.0));
  return v;
}

namespace {
// The photo's linear working-space colours at the smallest level, developed as the recipe's
// white balance and camera matrix give them, without exposure: 0, 1026, 1005.
int SceneColours(const QVStackRecipe& recipe, std::vector<float>& rgb, int* width = nullptr, int* height = nullptr) {
  rgb.clear();
  if (!recipe.source) return 1026;
  // Works on a copy so that the caller's recipe keeps its exposure.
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
  // Released before the error check, so the failing path gives the image back too.
  QVImageRelease(top);
  if (err || pixels.empty()) return 1005;
  if (width) *width = b.width;
  if (height) *height = b.height;
  const float* m = plan.develop.matrix.data();
  rgb.resize(pixels.size());
  for (size_t i = 0; i < pixels.size(); i += 3) {
    const float s[3] = {pixels[i] / 65535.0f, pixels[i + 1] / 65535.0f, pixels[i + 2] / 65535.0f};
    // The matrix is row-major, three factors for each output channel; results are not clamped and
    // may leave 0..1.
    for (int c = 0; c < 3; ++c) rgb[i + size_t(c)] = m[3 * c] * s[0] + m[3 * c + 1] * s[1] + m[3 * c + 2] * s[2];
  }
  return 0;
}

// The photo's sorted luminance at the smallest level, developed without exposure: 0, 1026, 1005.
int SceneLuminance(const QVStackRecipe& recipe, std::vector<float>& luminance) {
  luminance.clear();
  std::vector<float> rgb;
  if (int err = SceneColours(recipe, rgb)) return err;
  luminance.reserve(rgb.size() / 3);
  for (size_t i = 0; i < rgb.size(); i += 3)
    luminance.push_back(stackcolour::kLumaR * rgb[i] + stackcolour::kLumaG * rgb[i + 1] + stackcolour::kLumaB * rgb[i + 2]);
  std::sort(luminance.begin(), luminance.end());
  return luminance.empty() ? 1005 : 0;
}

// The quantiles the match compares, and the weight that keeps a slider the histogram does not
// need at 0.
constexpr double kMatchQuantiles[] = {0.01, 0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 0.95, 0.99};
constexpr double kMatchFloor = 1.0 / 1024.0;
constexpr double kMatchWeight = 0.02;

// Uses the same rank rule as FromSortedLuminance; n must not be 0, since n - 1 would wrap around.
double SortedQuantile(const float* sorted, size_t n, double q) {
  return double(sorted[std::min(n - 1, size_t(q * double(n - 1) + 0.5))]);
}

// The target is already in log2 while the scene levels are linear, because only the scene side
// changes from trial to trial.
double MatchCost(const std::vector<double>& scene, const std::vector<double>& target, const ToneValues& v) {
  double cost = 0.0;
  for (size_t i = 0; i < scene.size(); ++i) {
    const double d = std::log2(std::max(kMatchFloor, TonedLevel(scene[i], v))) - target[i];
    cost += d * d;
  }
  for (int k : {kBlacks, kWhites, kContrast, kShadows, kMidtones, kHighlights})
    cost += kMatchWeight * double(v[size_t(k)]) * double(v[size_t(k)]);
  return cost;
}
}  // namespace

int Estimate(const QVStackRecipe& recipe, ToneValues& out) {
  std::vector<float> luminance;
  if (int err = SceneLuminance(recipe, luminance)) return err;
  out = FromSortedLuminance(luminance.data(), luminance.size());
  return 0;
}

std::vector<float> PictureLuminance(const QImage& picture) {
  std::vector<float> out;
  if (picture.isNull()) return out;
  const QImage rgb = picture.convertToFormat(QImage::Format_RGB888);
  // One table entry per 8-bit value spares a power function for each channel of each pixel.
  float linear[256];
  for (int i = 0; i < 256; ++i) {
    const double c = i / 255.0;
    linear[i] = float(c <= 0.04045 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4));
  }
  out.reserve(size_t(rgb.width()) * size_t(rgb.height()));
  for (int y = 0; y < rgb.height(); ++y) {
    // Fetched anew for each row because QImage pads its scan lines to four bytes, so rows need not
    // follow each other directly.
    const uchar* row = rgb.constScanLine(y);
    for (int x = 0; x < rgb.width(); ++x, row += 3)
      out.push_back(0.2126f * linear[row[0]] + 0.7152f * linear[row[1]] + 0.0722f * linear[row[2]]);
  }
  std::sort(out.begin(), out.end());
  return out;
}

double TonedLevel(double level, const ToneValues& v) {
  // Zero and negative levels have no logarithm; the negated test also sends NaN here.
  if (!(level > 0.0)) return 0.0;
  QVStackRecipe sliders;
  sliders.contrast = v[kContrast];
  sliders.blacks = v[kBlacks];
  sliders.shadows = v[kShadows];
  sliders.midtones = v[kMidtones];
  sliders.highlights = v[kHighlights];
  sliders.whites = v[kWhites];
  // Exposure is applied as a gain before the shift is looked up, so the sliders act on the exposed
  // level: 0.1 at one stop is judged as 0.2.
  const double exposed = level * std::exp2(double(v[kExposure]));
  return std::min(1.0, exposed * std::exp2(stacktone::ToneShift(sliders, std::log2(exposed))));
}

ToneValues MatchSortedLuminance(const float* scene, size_t n, const float* preview, size_t m) {
  ToneValues v{};
  if (!scene || !preview || n == 0 || m == 0) return v;
  std::vector<double> levels, target;
  for (double q : kMatchQuantiles) {
    levels.push_back(std::max(1e-6, SortedQuantile(scene, n, q)));
    target.push_back(std::log2(std::max(kMatchFloor, SortedQuantile(preview, m, q))));
  }
  // The middle of the 13 quantiles is 0.5; the list must stay odd and symmetric for this to be the
  // median.
  const double median = levels[std::size(kMatchQuantiles) / 2];
  // Starting at the median's own offset leaves the search little to do: scene 0.05 against preview
  // 0.2 starts at 2 stops.
  v[kExposure] =
      float(std::clamp(std::log2(std::max(kMatchFloor, SortedQuantile(preview, m, 0.5)) / median), -5.0, 5.0));
  double best = MatchCost(levels, target, v);
  // The order the values are tried in: exposure first, then from the dark end up.
  const int order[] = {kExposure, kBlacks, kShadows, kMidtones, kContrast, kHighlights, kWhites};
  for (double step : {0.2, 0.1, 0.05, 0.025}) {
    // Repeats a step size until a whole round changes nothing; the cap bounds the time if tiny
    // gains keep coming.
    for (int round = 0, moved = 1; moved && round < 200; ++round) {
      moved = 0;
      for (int k : order) {
        const float limit = k == kExposure ? 5.0f : 1.0f;
        for (double sign : {1.0, -1.0}) {
          ToneValues trial = v;
          // At a limit the clamped trial equals v, gains nothing and is rejected below.
          trial[size_t(k)] = std::clamp(float(double(v[size_t(k)]) + sign * step), -limit, limit);
          const double cost = MatchCost(levels, target, trial);
          // The margin stops rounding noise from counting as progress.
          if (cost < best - 1e-9) {
            best = cost;
            v = trial;
            moved = 1;
            break;
          }
        }
      }
    }
  }
  return v;
}

int Match(const QVStackRecipe& recipe, const std::vector<float>& previewSorted, ToneValues& out) {
  if (previewSorted.empty()) return 1026;
  std::vector<float> luminance;
  if (int err = SceneLuminance(recipe, luminance)) return err;
  out = MatchSortedLuminance(luminance.data(), luminance.size(), previewSorted.data(), previewSorted.size());
  return 0;
}

namespace {
// A pixel with a colour to read: neither clipped nor black.
bool Readable(const float* px) {
  return std::max({px[0], px[1], px[2]}) < 0.98f && std::min({px[0], px[1], px[2]}) > 0.002f;
}
// Declared ahead because both colour estimates call it before its definition.
int NeutralShift(const double* mean, float& temperature, float& tint);
}  // namespace

int EstimateColour(const QVStackRecipe& recipe, float& temperature, float& tint) {
  std::vector<float> rgb;
  if (int err = SceneColours(recipe, rgb)) return err;
  double mean[3] = {0, 0, 0};
  size_t used = 0;
  for (size_t i = 0; i < rgb.size(); i += 3) {
    if (!Readable(&rgb[i])) continue;
    for (size_t c = 0; c < 3; ++c) mean[c] += double(rgb[i + c]);
    ++used;
  }
  if (used == 0) return 1005;
  // The sums are not divided by the pixel count: the cost compares channel ratios, which a common
  // factor leaves alone.
  return NeutralShift(mean, temperature, tint);
}

int EstimateGreyPoint(const QVStackRecipe& recipe, float x, float y, float& temperature, float& tint) {
  // Written as a negated range so that NaN coordinates are refused as well.
  if (!(x >= 0.0f && x <= 1.0f && y >= 0.0f && y <= 1.0f)) return 1005;
  std::vector<float> rgb;
  int width = 0, height = 0;
  if (int err = SceneColours(recipe, rgb, &width, &height)) return err;
  // A coordinate of exactly 1 would land one past the last pixel, hence the minimum.
  const int cx = std::min(width - 1, int(x * float(width))), cy = std::min(height - 1, int(y * float(height)));
  double mean[3] = {0, 0, 0};
  // The patch is cut at the borders, so a corner point reads four pixels instead of nine.
  for (int v = std::max(0, cy - 1); v <= std::min(height - 1, cy + 1); ++v)
    for (int u = std::max(0, cx - 1); u <= std::min(width - 1, cx + 1); ++u) {
      const float* px = &rgb[(size_t(v) * size_t(width) + size_t(u)) * 3];
      if (!Readable(px)) return 1005;  // a clipped or black patch says nothing of the light
      for (size_t c = 0; c < 3; ++c) mean[c] += double(px[c]);
    }
  return NeutralShift(mean, temperature, tint);
}

namespace {
int NeutralShift(const double* mean, float& temperature, float& tint) {
  auto cast = [&](float t, float n) {
    const std::array<float, 9> m = stacklocal::WhiteShift(t, n);
    double out[3];
    for (size_t r = 0; r < 3; ++r) out[r] = m[3 * r] * mean[0] + m[3 * r + 1] * mean[1] + m[3 * r + 2] * mean[2];
    // A shift that leaves no green gets a huge cost, which steers the search away and avoids the
    // division.
    if (!(out[1] > 0.0)) return 1e9;
    // Logarithms make opposite casts equal: red at twice green and at half green both cost about
    // 0.48.
    return std::pow(std::log(std::max(out[0], 1e-9) / out[1]), 2.0) + std::pow(std::log(std::max(out[2], 1e-9) / out[1]), 2.0);
  };
  float t = 0.0f, n = 0.0f;
  double best = cast(t, n);
  // Runs eight step sizes, from 0.2 down to about 0.0016.
  for (float step = 0.2f; step > 0.001f; step *= 0.5f) {
    for (bool moved = true; moved;) {
      moved = false;
      // Each accepted move becomes the base of the directions still to be tried in this pass.
      for (auto [dt, dn] : {std::pair{step, 0.0f}, std::pair{-step, 0.0f}, std::pair{0.0f, step}, std::pair{0.0f, -step}}) {
        const float ct = std::clamp(t + dt, -1.0f, 1.0f), cn = std::clamp(n + dn, -1.0f, 1.0f);
        if (const double c = cast(ct, cn); c < best - 1e-12) {
          best = c;
          t = ct;
          n = cn;
          moved = true;
        }
      }
    }
  }
  temperature = t;
  tint = n;
  return 0;
}
}  // namespace

}  // namespace stackautotone
