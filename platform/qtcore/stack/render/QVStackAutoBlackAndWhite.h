// Automatic black and white from the pixels the effect is given (linear working-space floats of a
// small render): formulas only, the same pixels giving the same values.
//   Colour response: each pixel of saturation s, luminance y and hue h adds s w_b(h) to band b's
//   share S_b and s w_b(h) y to its level (w_b the effect's band weights, QVStackBlackAndWhite.h);
//   Y_b = level / S_b, and s_b = S_b / sum of w_b(h) is the band's mean saturation. The bands whose
//   share is at least 2 % of the pixels are the photo's colours: sorted by Y_b, the k-th of m gets
//   the tone T_k = 0.3 + 0.5 (k + 0.5) / m (display levels), and its response is half of what
//   brings its mean grey y (1 + 2 s_b r) to T_k^2.2: r_b = clamp((T_k^2.2 / Y_b - 1) / (2 s_b), -1, 1) / 2.
//   The colours' greys so spread apart in their own order; the other bands stay 0.
//   Tone: the grey of each pixel by the effect's conversion (its responses or channel mixer, no
//   brightness, contrast or tone), sorted, through the automatic tone's formulas
//   (QVStackAutoTone.h) with the exposure kept within a stop: brightness = clamp(exposure, -1, 1),
//   whites, blacks, highlights and shadows as those give them at that gain, contrast 0.
#pragma once

#include <array>
#include <vector>

#include "QVStackBlackAndWhite.h"

namespace stackautobw {

// The six responses (red, yellow, green, aqua, blue, magenta) of the pixels (r, g, b triples).
std::array<float, 6> ColourResponses(const std::vector<float>& rgb);
// The tone (brightness, contrast, highlights, shadows, whites, blacks) of the pixels' greys by the
// conversion of `plan` (its responses or its channel mixer).
std::array<float, 6> Tone(const std::vector<float>& rgb, const QVStackBlackAndWhitePlan& plan);

}  // namespace stackautobw
