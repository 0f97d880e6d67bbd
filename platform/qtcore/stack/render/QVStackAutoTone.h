// Automatic tone from the photo's own pixels: the seven tone values that put its luminance
// histogram (the mips' smallest level, developed as the recipe's white balance and camera matrix
// give it, without exposure) where a pleasant photo has it. No learned model: formulas only.
//   exposure   = log2(0.18 / median), in -5..5
//   with p(q) the q-quantile of luminance times 2^exposure:
//   whites     = clamp((0.90 - p(0.995)) / 0.90, -1, 1)   (the 0.5 % top tail to 0.90)
//   blacks     = clamp((0.002 - p(0.005)) / 0.02, -1, 1)  (the 0.5 % bottom tail to 0.002)
//   highlights = clamp((0.45 - p(0.75)) / 0.45, -1, 0)    (a bright upper quartile is held back)
//   shadows    = clamp((0.06 - p(0.25)) / 0.06, 0, 1)     (a dark lower quartile is opened)
//   contrast = midtones = 0. Deterministic: the same photo gives the same values.
// "AI Match" fits the seven values so the photo's rendered luminance histogram lies on the one of
// its embedded preview (the camera's own rendering), again with formulas only. With s(q) the
// photo's q-quantile as above, p(q) the preview's (linear luminance of its sRGB pixels) and
//   out(s; v) = min(1, g·s·2^ToneShift(log2(g·s)))   with g = 2^exposure
// the develop's tone of a level, the values minimise
//   Σ_q (log2 out(s(q); v) - log2 p(q))² + 0.02·Σ v_i²   (the six sliders, not exposure)
// over q = 0.01, 0.05, 0.1, 0.2 ... 0.8, 0.9, 0.95, 0.99, levels floored at 2^-10 (what 8 bits
// tell apart), by a coordinate search: from exposure log2(p(0.5) / s(0.5)) and the sliders at 0,
// each value in turn moved by ±0.2, then 0.1, 0.05 and 0.025 while that lowers the sum.
#pragma once

#include <array>
#include <vector>

#include <QImage>

#include "QVStackRecipe.h"

namespace stackautotone {

// The order of the values: blacks, whites, exposure, contrast, shadows, midtones, highlights.
using ToneValues = std::array<float, 7>;
enum ToneIndex { kBlacks = 0, kWhites, kExposure, kContrast, kShadows, kMidtones, kHighlights };

// 0; 1026 when the source holds no decoded pixels, 1005 when the smallest level has none usable.
int Estimate(const QVStackRecipe& recipe, ToneValues& out);
// The values of a sorted luminance list (test seam of the formulas above); the exposure, and the
// gain the other values are found at, kept within -exposureLimit..exposureLimit.
ToneValues FromSortedLuminance(const float* sorted, size_t n, double exposureLimit = 5.0);

// The sorted linear luminance of a picture's sRGB pixels (an embedded preview); empty for none.
std::vector<float> PictureLuminance(const QImage& picture);
// The develop's output level of a scene level under the values (what the match compares).
double TonedLevel(double level, const ToneValues& values);
// The values that bring the sorted scene luminance onto the sorted preview luminance (test seam
// of the match above); all 0 when either list is empty.
ToneValues MatchSortedLuminance(const float* scene, size_t n, const float* preview, size_t m);
// The match of the recipe's photo to its preview's sorted luminance: 0; 1026 without decoded
// pixels or without a preview, 1005 as Estimate.
int Match(const QVStackRecipe& recipe, const std::vector<float>& previewSorted, ToneValues& out);

// Automatic colour: the temperature and tint (-1..1, the local adjustments' white shift,
// QVStackLocal.h) that bring the mean of the photo's unclipped, not black pixels at the smallest
// level to neutral (red and blue equal to green), by a coordinate search from 0 in steps of 0.2
// halved down to 0.002. 0; 1026 without decoded pixels, 1005 when no pixel has a colour to read.
int EstimateColour(const QVStackRecipe& recipe, float& temperature, float& tint);
// The same for a grey point: the 3 x 3 pixels of the smallest level around (x, y), shares of the
// stored photo's sides, made neutral. 1005 outside the photo or when one of them is clipped or black.
int EstimateGreyPoint(const QVStackRecipe& recipe, float x, float y, float& temperature, float& tint);

}  // namespace stackautotone
