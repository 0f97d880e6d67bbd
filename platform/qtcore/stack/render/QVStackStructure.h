// The develop's structure stage: local contrast of log luminance over a band with a halo.
//   L = log2(max(y, 1e-4)); B = L blurred by a box of the plan's radius applied twice in each
//   direction (rows beyond the image repeat its edge); each pixel is multiplied by
//   2^(clamp(0.75 a (L - B), -2, 2) + clamp(c (log2 0.18 - B), -1, 1)) for the amount a and the
//   compression c (0 but in the effects' HDR look), so without compression flat areas stay.
#pragma once

#include <cstdint>

#include "QVStackBoxBlur.h"
#include "QVStackPlan.h"

namespace stackstructure {

// The stage's working values for one band (shared with the glow stage).
using Scratch = stackboxblur::Scratch;

// rows holds the developed rows [first, last) of an image `height` rows high and `width` pixels
// wide (three floats a pixel, packed); changes them in place. Rows [first + halo, last - halo)
// (or to the image's edge) come out as a render of the whole image gives them; the sums run in
// the same order whatever the band, so the bytes never depend on it.
// scratch: the working values, or null for ones of the call's own.
void ApplyStructure(const QVStackStructurePlan& plan, int32_t width, int32_t height, int32_t first, int32_t last,
                    float* rows, Scratch* scratch = nullptr);

}  // namespace stackstructure
