// The effects' blur stage, one of five kinds over the linear rows of a band:
//   Gaussian: three box passes of radius r = max(1, round(R / 3)) along the rows and down the
//     columns (R the plan's radius; three passes come within a few per cent of a Gaussian of
//     sigma r); box: one such pass of radius R. Both in fixed point (values held to 0..64), so
//     the bytes never depend on where a band starts.
//   motion: the mean of T samples (bilinear) on the line through the pixel at the plan's angle
//     (degrees, 0 to the right, counter-clockwise), spread evenly over the distance D with the
//     pixel in the middle; T = min(D + 1, 2 + round(62 s)) for the smoothing s (0..1): few
//     samples leave separate copies, many a smooth streak.
//   radial (zoom): sample k of T = 2 + round(62 q) (q the quality 0..1) at
//     c + (p - c)(1 - z k / (T - 1)), c the centre, z the zoom (0..0.5), weighted
//     1 - 0.9 s k / (T - 1) for the smoothing s (0..1), so a smoother blur fades its far end.
//   surface: an edge-keeping blur, a pass along the rows then one down the columns over radius R,
//     each sample weighted exp(-(dY)^2 / (2 t^2)) by its luminance difference dY from the pixel,
//     t = 0.005 + 0.25 threshold: edges stronger than t stay.
// Samples beyond the band's rows repeat its edge rows; the caller's halo makes those the image's.
#pragma once

#include <cstdint>

#include "QVStackBoxBlur.h"
#include "QVStackScratchBuffer.h"

// One blur, in output pixels.
struct QVStackBlurPlan {
  enum Kind : int32_t { kGaussian = 0, kMotion = 1, kRadial = 2, kSurface = 3, kBox = 4 };
  int32_t kind = kGaussian;
  int32_t radius = 0;               // Gaussian, box, surface: R; motion: the distance D
  float angle = 0;                  // motion, degrees
  float smoothing = 0;              // motion, radial: 0..1
  float zoom = 0;                   // radial: 0..0.5
  float quality = 0;                // radial: 0..1
  double centerX = 0, centerY = 0;  // radial: the centre in the output rows' pixels
  float threshold = 0;              // surface: 0..1
  int32_t rows = 0;                 // radial: the output's height (its halo reaches no further)
  bool active() const { return kind == kRadial ? zoom > 0 : radius > 0; }
  // Rows of input a band needs on each side.
  int32_t halo() const;
};

namespace stackblur {

// The stage's working values for one band.
struct Scratch {
  stackboxblur::Scratch box;
  QVStackScratchBuffer<float> copy, luma;
};

// rows holds the rows [first, last) of an image `width` pixels wide (three floats a pixel,
// packed); changes them in place. Rows [first + halo, last - halo) (or to the image's edge) come
// out as a render of the whole image gives them. scratch: the working values, or null.
void ApplyBlur(const QVStackBlurPlan& plan, int32_t width, int32_t first, int32_t last, float* rows,
               Scratch* scratch = nullptr);

}  // namespace stackblur
