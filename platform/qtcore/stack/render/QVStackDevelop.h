// The develop's per-pixel stage in float, linear light: white balance and camera matrix in one
// 3 x 3 matrix with exposure, clipped pixels to neutral, the tone table on luminance (ratios
// kept), the channel curves, saturation and vibrance.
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

}  // namespace stackdevelop
