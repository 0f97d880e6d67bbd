// Automatic colour responses and tone of the black and white effect.
#include "QVStackAutoBlackAndWhite.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "QVStackAutoTone.h"
#include "QVStackColour.h"

namespace stackautobw {

// Turns a small render's pixels into values for the black and white effect. ColourResponses sums
// saturation and luminance per colour band, ranks the bands that hold enough colour by mean
// luminance and spreads their tones apart. Tone runs the pixels through the plan's own grey
// conversion, sorts the greys and reads the automatic tone formulas from them. No state is kept
// between the two, so the plan given to Tone must already hold the responses or mixer it is to be
// measured with.
std::array<float, 6> ColourResponses(const std::vector<float>& rgb) {
  std::array<double, 6> share{}, level{}, weight{};
  const size_t n = rgb.size() / 3;
  for (size_t i = 0; i < n; ++i) {
    const float* px = rgb.data() + 3 * i;
    if (!std::isfinite(px[0]) || !std::isfinite(px[1]) || !std::isfinite(px[2])) continue;
    const float mx = std::max({px[0], px[1], px[2]}), mn = std::min({px[0], px[1], px[2]});
    // Black and grey pixels have no hue, but they still count in n, so the 2 % share below is of
    // the whole picture.
    if (!(mx > 0.0f) || !(mx > mn)) continue;
    const float s = std::min(1.0f, (mx - std::max(mn, 0.0f)) / mx);
    const float y = stackcolour::kLumaR * px[0] + stackcolour::kLumaG * px[1] + stackcolour::kLumaB * px[2];
    const float band = stackblackandwhite::Hue(px, mx, mn) / 60.0f;
    // The remainder closes the hue circle: at 330 degrees band is 5.5, so bands 5 and 0 get half
    // each.
    const int lower = int(std::floor(band)) % 6;
    const float t = band - std::floor(band);
    const std::pair<int, float> weights[2] = {{lower, 1.0f - t}, {(lower + 1) % 6, t}};
    for (const auto& [b, w] : weights) {
      share[size_t(b)] += double(s) * w;
      level[size_t(b)] += double(s) * w * std::max(y, 0.0f);
      weight[size_t(b)] += w;
    }
  }
  std::array<float, 6> out{};
  std::vector<int> colours;
  // A positive level implies a positive share, so mean() has a non-zero divisor and can be one
  // itself.
  for (int b = 0; b < 6; ++b)
    if (n > 0 && share[size_t(b)] >= 0.02 * double(n) && level[size_t(b)] > 0.0) colours.push_back(b);
  const auto mean = [&](int b) { return level[size_t(b)] / share[size_t(b)]; };
  std::stable_sort(colours.begin(), colours.end(), [&](int a, int b) { return mean(a) < mean(b); });
  const double m = double(colours.size());
  for (size_t k = 0; k < colours.size(); ++k) {
    const int b = colours[k];
    const double tone = 0.3 + 0.5 * (double(k) + 0.5) / m;
    const double saturation = share[size_t(b)] / weight[size_t(b)];
    // A single colour gets tone 0.55, and 0.55^2.2 is about 0.268; with mean 0.2 and saturation
    // 0.5, r is about 0.34 and the response 0.17.
    const double r = (std::pow(tone, 2.2) / mean(b) - 1.0) / (2.0 * saturation);
    out[size_t(b)] = float(std::clamp(r, -1.0, 1.0) / 2.0);
  }
  return out;
}

std::array<float, 6> Tone(const std::vector<float>& rgb, const QVStackBlackAndWhitePlan& plan) {
  // The conversion alone: no brightness, contrast, tone or toning.
  QVStackBlackAndWhitePlan conversion = stackblackandwhite::MakePlan(plan.responses, 0.0f, 0.0f);
  conversion.mixer = plan.mixer;
  conversion.mixerWeights = plan.mixerWeights;
  const size_t n = rgb.size() / 3;
  std::vector<float> greys;
  greys.reserve(n);
  for (size_t i = 0; i < n; ++i) {
    float px[3] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2]};
    // A NaN among the greys would break the ordering std::sort relies on.
    if (!std::isfinite(px[0]) || !std::isfinite(px[1]) || !std::isfinite(px[2])) continue;
    stackblackandwhite::Apply(conversion, px);
    greys.push_back(std::max(px[0], 0.0f));
  }
  std::sort(greys.begin(), greys.end());
  // The brightness reaches a stop either way; the other values are found at its gain.
  const stackautotone::ToneValues v = stackautotone::FromSortedLuminance(greys.data(), greys.size(), 1.0);
  if (greys.empty()) return {};
  using stackautotone::ToneIndex;
  return {std::clamp(v[ToneIndex::kExposure], -1.0f, 1.0f), 0.0f, v[ToneIndex::kHighlights],
          v[ToneIndex::kShadows], v[ToneIndex::kWhites], v[ToneIndex::kBlacks]};
}

}  // namespace stackautobw
