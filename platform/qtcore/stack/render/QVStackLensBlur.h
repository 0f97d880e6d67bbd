// The effects' lens blur: the photo as an open lens draws what lies out of focus, with the
// aperture's shape, bright highlights spread into its shape, brightness, contrast and a grain.
//   Aperture: the points (dx, dy) of the disc of radius R whose distance r / R from the middle is
//   at most b(t) = (1 - m) p(t) + m, for the angle t, the polygon of n blades
//   p(t) = cos(pi / n) / cos(((t + pi / 2) mod (2 pi / n)) - pi / n) (a flat blade at the bottom)
//   and m = (curvature + 1) / 2 (-1 straight blades, 1 a circle); each row dy of it is filled from
//   its leftmost to its rightmost point.
//   Kernel: K = A_R + c (A_R - A_0.6R) for the aperture A of that radius, c = -0.8 q above 0 and
//   -q below for the optic quality q (-1..1): a higher quality weighs the middle (a creamy blur),
//   a lower one the rim.
//   Blooming: each pixel weighs w = 1 + 30 f h^2 in the kernel's mean, h = clamp((Y - 0.5) / 0.5,
//   0, 1) of its luminance Y, f the blooming (0..10): p' = sum K w p / sum K w, so a flat area
//   stays as it is and a highlight fills the aperture's shape around itself.
//   Then p'' = 0.18 (2^b p' / 0.18)^(1 + 0.5 k) (b the brightness, k the contrast, -1..1; 0 and
//   below stay 0), and a grain g n sqrt(max(p'', 0)) 0.08 for the grain g (0..1) and a noise n in
//   -1..1 of the pixel's place on the output.
// Samples beyond a row repeat its edge pixel, beyond the band's rows its edge rows; the caller's
// halo makes those the image's. The sums run row by row, so the bytes never depend on the band.
#pragma once

#include <cstdint>

struct QVStackLensBlurPlan {
  int32_t radius = 0;  // R, output pixels
  int32_t sides = 9;   // blades, 3..11
  float curvature = 0, quality = 0;  // -1..1
  float blooming = 1;                // 0..10
  float brightness = 0, contrast = 0;  // -1..1
  float grain = 0;                     // 0..1
  int32_t x0 = 0, y0 = 0;  // the place on the output of the rows' pixel (0, 0), for the grain
  bool active() const { return radius > 0 || brightness != 0 || contrast != 0 || grain > 0; }
  int32_t halo() const { return radius; }
};

namespace stacklensblur {

// The aperture's rows: for dy = -R..R the leftmost and rightmost dx inside it (left > right: an
// empty row), 2 (2R + 1) values.
void ApertureRows(int32_t radius, int32_t sides, float curvature, int32_t* spans);

// rows holds the rows [first, last) of an image `width` pixels wide (three floats a pixel,
// packed); changes them in place. Rows [first + halo, last - halo) (or to the image's edge) come
// out as a render of the whole image gives them.
void Apply(const QVStackLensBlurPlan& plan, int32_t width, int32_t first, int32_t last, float* rows);

}  // namespace stacklensblur
