// The develop's per-pixel stage in float, linear light: white balance and camera matrix in one
// 3 x 3 matrix with exposure, clipped pixels to neutral, haze, the tone table on luminance
// (ratios kept), the channel curves, the effects curves blended over their input, saturation,
// vibrance and purity.
//   Clipped pixels blend to neutral by their largest channel's clip weight; with the hue
//   recovered, only by the weight of their smallest channel (a pixel clipped in one or two
//   channels keeps the hue its unclipped channels give it).
//   Haze h > 0 (airlight A, per channel, the brightest dark channels of the mips' smallest level;
//   haze floor f, the dark channel, in shares of A, that its darkest 1 % keep): the transmission
//   t = max(0.1, 1 - 0.95 h f) and x' = (x - A) / t + A, so the darkest pixels lose their veil;
//   h < 0 moves x toward A by -h / 2.
//   Purity (luminance y, l = sqrt(y)): chroma times (1 - p_h w_h / 2) (1 - p_s w_s / 2), with
//   w_h = smoothstep(0.5, 0.85, l) and w_s = 1 - smoothstep(0.2, 0.5, l): +1 halves the chroma of
//   the brightest tones (of the darkest), tones between are left alone.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "QVStackPlan.h"

namespace stackdevelop {

// n pixels of stage 1 (three floats 0..1 each) into linear ProPhoto (in and out may be the same).
// painted: null, or the n values (0..1) of the blended curves' painted mask at these pixels
// (QVStackDevelopPlan::painted's rows); overallPainted the same of the overall settings' mask.
void DevelopRow(const QVStackDevelopPlan& plan, const float* in, float* out, int32_t n, const float* painted = nullptr,
                const float* overallPainted = nullptr);

// Share of a pixel that counts as clipped, from its largest stage-1 channel: 0 below 98 % of
// the clip level, rising to 1 at it.
inline float Smoothstep(float a, float b, float x) {
  const float t = (x - a) / (b - a);
  const float u = t <= 0.0f ? 0.0f : (t >= 1.0f ? 1.0f : t);
  return u * u * (3.0f - 2.0f * u);
}

// The purity's chroma factor at luminance y for the highlights' and the shadows' purity (-1..1),
// as the header's formula: 1 where neither reaches.
inline float PurityGain(float highlights, float shadows, float y) {
  const float l = y <= 0.0f ? 0.0f : (y >= 1.0f ? 1.0f : std::sqrt(y));
  return (1.0f - 0.5f * highlights * Smoothstep(0.5f, 0.85f, l)) *
         (1.0f - 0.5f * shadows * (1.0f - Smoothstep(0.2f, 0.5f, l)));
}

// Haze of amount h (-1..1) taken from (or added to) one linear pixel against the airlight air
// (three channels) and the haze floor, as the develop does it (above); 0 leaves it alone.
inline void Dehaze(float h, const float* air, float hazeFloor, float& r, float& g, float& b) {
  if (h > 0.0f) {
    const float t = std::max(0.1f, 1.0f - 0.95f * h * hazeFloor);
    r = (r - air[0]) / t + air[0];
    g = (g - air[1]) / t + air[1];
    b = (b - air[2]) / t + air[2];
  } else if (h < 0.0f) {
    const float k = -0.5f * h;
    r += k * (air[0] - r);
    g += k * (air[1] - g);
    b += k * (air[2] - b);
  }
}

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

// The vibrance's gain on a pixel's chroma (linear ProPhoto r, g, b): 1 + v (1 - c) for the
// pixel's chroma c (0..1), and with protectSkin that move times 1 - 0.7 of its skin weight
// (m: linear ProPhoto to linear sRGB), so that skin keeps most of its colour.
inline float VibranceGain(float vibrance, bool protectSkin, const float* m, float r, float g, float b) {
  const float hi = std::max(r, std::max(g, b)), lo = std::min(r, std::min(g, b));
  const float chroma = hi > 0.0f ? std::clamp((hi - lo) / hi, 0.0f, 1.0f) : 0.0f;
  float v = vibrance * (1.0f - chroma);
  if (protectSkin) v *= 1.0f - 0.7f * SkinWeight(m, r, g, b);
  return 1.0f + v;
}

}  // namespace stackdevelop
