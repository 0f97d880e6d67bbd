// The develop's per-pixel stage in float, linear light: white balance and camera matrix in one
// 3 x 3 matrix with exposure, clipped pixels to neutral, the tone table on luminance (ratios
// kept), the channel curves, the effects curves blended over their input, saturation and vibrance.
#pragma once

#include <cstdint>

#include "QVStackPlan.h"

namespace stackdevelop {

// n pixels of stage 1 (three floats 0..1 each) into linear ProPhoto (in and out may be the same).
void DevelopRow(const QVStackDevelopPlan& plan, const float* in, float* out, int32_t n);

// Share of a pixel that counts as clipped, from its largest stage-1 channel: 0 below 98 % of
// the clip level, rising to 1 at it.
inline float ClipWeight(float largest) {
  const float w = (largest - 0.98f) * 50.0f;
  return w <= 0.0f ? 0.0f : (w >= 1.0f ? 1.0f : w);
}

// How much a colour (linear ProPhoto, judged in linear sRGB through the matrix m) is a skin hue
// (red above green above blue, green a third or so of the way from blue to red): 1 at the
// middle of the band, 0 outside it.
inline float SkinWeight(const float* m, float pr, float pg, float pb) {
  const float r = m[0] * pr + m[1] * pg + m[2] * pb, g = m[3] * pr + m[4] * pg + m[5] * pb,
              b = m[6] * pr + m[7] * pg + m[8] * pb;
  if (!(r > g && g >= b) || r <= 0.0f) return 0.0f;
  const float h = (g - b) / (r - b);
  const float t = (h - 0.35f) / 0.3f;
  if (t <= -1.0f || t >= 1.0f) return 0.0f;
  const float u = 1.0f - t * t;
  return u * u;
}

}  // namespace stackdevelop
