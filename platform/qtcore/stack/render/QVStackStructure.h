// The develop's structure stage: local contrast of log luminance over a band with a halo.
//   L = log2(max(y, 1e-4)); M(p) = p blurred by a box of the plan's radius applied twice in each
//   direction (rows beyond the image repeat its edge). The base keeps edges: v = max(M(L^2) -
//   M(L)^2, 0) the window's variance, a = v / (v + e) for e = (3/8 stop)^2, base = a L + (1 - a)
//   M(L). Texture (v well below e) keeps the local mean as its base; a strong edge (a black bar
//   beside grey) keeps the pixel itself, so no halo runs along it. Each pixel is multiplied by
//   2^(clamp(0.75 a (L - base), -2, 2) + clamp(c (log2 0.18 - base), -1, 1)) for the amount a and
//   the compression c (0 but in the effects' HDR look), so without compression flat areas stay.
#pragma once

#include <cstdint>

#include "QVStackBoxBlur.h"
#include "QVStackPlan.h"

namespace stackstructure {

// The stage's working values for one band (shared with the glow stage).
using Scratch = stackboxblur::Scratch;

// Fixed point of the stage's planes: L in 1/65536 of a stop, L^2 of L in 1/256 of a stop (the sums of box passes are exact integers, so a running sum gives the same result
// wherever a line starts).
constexpr float kFixed = 65536.0f;
constexpr int32_t kSquareShift = 8;
constexpr double kEdgeVariance = 96.0 * 96.0;  // (3/8 stop)^2 in the square's units

// rows holds the developed rows [first, last) of an image `height` rows high and `width` pixels
// wide (three floats a pixel, packed); changes them in place. Rows [first + halo, last - halo)
// (or to the image's edge) come out as a render of the whole image gives them; the sums run in
// the same order whatever the band, so the bytes never depend on it.
// scratch: the working values, or null for ones of the call's own.
void ApplyStructure(const QVStackStructurePlan& plan, int32_t width, int32_t height, int32_t first, int32_t last,
                    float* rows, Scratch* scratch = nullptr);

}  // namespace stackstructure
