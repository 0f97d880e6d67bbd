// The develop's neighbourhood stage: chroma noise reduction (a Gaussian of the opponent channels),
// luminance noise reduction (a guided filter of the square root of luminance; "2017": a bilateral
// one) and sharpening (an unsharp mask of the same, masked in flat areas), over a band with a halo;
// or its previews, a grey of the luminance, of the chroma or of the sharpening's edge mask.
#pragma once

#include <cstdint>

#include "QVStackPlan.h"

namespace stackdetail {

// rows holds the developed rows [first, last) of an image `height` rows high and `width`
// pixels wide (three floats a pixel, packed); first <= y0 - halo and last >= y1 + halo unless
// the image ends there (rows beyond its edges repeat the edge rows). Writes rows [y0, y1) into
// out (packed). Every output pixel depends on its neighbourhood alone, not on the band.
void ApplyDetail(const QVStackDetailPlan& plan, int32_t width, int32_t height, int32_t first, int32_t last,
                 const float* rows, int32_t y0, int32_t y1, float* out);

}  // namespace stackdetail
