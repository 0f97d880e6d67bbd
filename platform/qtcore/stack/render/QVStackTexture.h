// The effects' textures: a picture laid over the output frame through the effects' blend.
//   The texture covers the whole output frame; a point (u, v) of the frame (shares of its sides)
//   is turned a quarter clockwise per rotation, mirrored by the flips, then read at
//   ((u' - 0.5) / scale + 0.5, (v' - 0.5) / scale + 0.5), the picture repeated (scale 0.1..4: below
//   1 the texture repeats, above 1 it is enlarged about the centre), bilinearly. A pixel p (linear
//   floats, clamped to 0..1) becomes p + opacity (blend(mode, p, t) - p) for the texture's value t.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "QVEffects.h"

// A texture picture in the develop's linear colour, three floats a pixel, row by row.
struct QVStackTexture {
  int32_t width = 0, height = 0;
  std::vector<float> values;
};

namespace stacktexture {

// The blend of a texture mode: 0 normal, 1 subtle (soft light), 2 lighter (screen), 3 darker
// (multiply), 4 replace (overlay: the texture's light and shade over the photo's mid-tones).
inline uint32_t BlendMode(int32_t mode) {
  switch (mode) {
    case 1:
      return kQVEffectsBlendSoftLight;
    case 2:
      return kQVEffectsBlendScreen;
    case 3:
      return kQVEffectsBlendMultiply;
    case 4:
      return kQVEffectsBlendOverlay;
    default:
      return kQVEffectsBlendNormal;
  }
}

// The point (u, v) of the frame, in 0..1, where the texture is read: rotation quarter turns
// clockwise (0..3), then the flips.
inline void Orient(double& u, double& v, int32_t rotation, bool flipH, bool flipV) {
  // The texture turned clockwise: the frame's point (u, v) shows the texture's (v, 1 - u).
  for (int32_t r = ((rotation % 4) + 4) % 4; r > 0; --r) {
    const double t = u;
    u = v;
    v = 1.0 - t;
  }
  if (flipH) u = 1.0 - u;
  if (flipV) v = 1.0 - v;
}

// The texture's value at (u, v) of the frame (after Orient) at that scale, bilinearly, repeated.
inline void Sample(const QVStackTexture& t, double u, double v, float scale, float* out) {
  const double s = std::clamp(scale, 0.1f, 4.0f);
  const double x = ((u - 0.5) / s + 0.5) * t.width - 0.5, y = ((v - 0.5) / s + 0.5) * t.height - 0.5;
  const double fx = std::floor(x), fy = std::floor(y);
  const double ax = x - fx, ay = y - fy;
  auto wrap = [](int64_t i, int32_t n) {
    const int64_t m = i % n;
    return size_t(m < 0 ? m + n : m);
  };
  const size_t x0 = wrap(int64_t(fx), t.width), x1 = wrap(int64_t(fx) + 1, t.width);
  const size_t y0 = wrap(int64_t(fy), t.height), y1 = wrap(int64_t(fy) + 1, t.height);
  const size_t w = size_t(t.width);
  for (int c = 0; c < 3; ++c) {
    const double a = t.values[3 * (y0 * w + x0) + size_t(c)], b = t.values[3 * (y0 * w + x1) + size_t(c)];
    const double d = t.values[3 * (y1 * w + x0) + size_t(c)], e = t.values[3 * (y1 * w + x1) + size_t(c)];
    out[c] = float((a + (b - a) * ax) * (1.0 - ay) + (d + (e - d) * ax) * ay);
  }
}

// One pixel (three linear floats) with the texture's value t blended over it at that opacity.
inline void Blend(float* px, const float* t, uint32_t mode, float opacity) {
  for (int c = 0; c < 3; ++c) {
    const float below = std::clamp(px[c], 0.0f, 1.0f);
    px[c] = below + opacity * (QVEffectsBlendSample(mode, below, std::clamp(t[c], 0.0f, 1.0f)) - below);
  }
}

}  // namespace stacktexture
