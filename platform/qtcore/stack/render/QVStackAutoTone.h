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
#pragma once

#include <array>

#include "QVStackRecipe.h"

namespace stackautotone {

// The order of the values: blacks, whites, exposure, contrast, shadows, midtones, highlights.
using ToneValues = std::array<float, 7>;
enum ToneIndex { kBlacks = 0, kWhites, kExposure, kContrast, kShadows, kMidtones, kHighlights };

// 0; 1026 when the source holds no decoded pixels, 1005 when the smallest level has none usable.
int Estimate(const QVStackRecipe& recipe, ToneValues& out);
// The values of a sorted luminance list (test seam of the formulas above).
ToneValues FromSortedLuminance(const float* sorted, size_t n);

}  // namespace stackautotone
