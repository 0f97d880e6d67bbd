// The effects' textures, borders, sun flares and weathers: a picture laid over the output frame
// through the effects' blend, and a weather's fog.
//   The picture covers the whole output frame; a point (u, v) of the frame (shares of its sides)
//   is first moved by the picture's centre (cx, cy) to (u - cx + 0.5, v - cy + 0.5), then turned a quarter clockwise
//   per rotation, mirrored by the flips, then read at
//   ((u' - 0.5) / scale + 0.5, (v' - 0.5) / scale + 0.5) (scale 0.1..4: below 1 a repeating
//   picture repeats, above 1 it is enlarged about the centre; a picture that does not repeat is
//   transparent outside itself), bilinearly. A pixel p (linear floats, clamped to 0..1) becomes
//   p + opacity a (blend(mode, p, t) - p) for the picture's value t and alpha a. Besides the
//   effects' blend modes, hard light is overlay with the two sides swapped and colour keeps the
//   pixel's luminance Y under the picture's colour: t + (Y(p) - Y(t)).
//   Before the blend the picture's value is toned: brightness b (-1..1) moves t toward white by b
//   (t + b (1 - t)) or toward black (t (1 + b)); saturation s (-1..1) makes it Y + (1 + s)(t - Y)
//   about its luminance Y; a hue shift h (-1..1) turns it about the grey axis by h 180 degrees;
//   invert makes it 1 - t; colourize by the amount a moves it toward the colour C that keeps its
//   luminance (C + Y(t) - Y(C), as the colour mode), t + a (that - t). Values held to 0..1 after
//   each move.
//   A weather's fog, laid before its picture, makes a pixel p + w (1 - p): white by the weight w,
//   the fog's amount times its gradient's coverage at the pixel (QVStackPhotoFilter.h's Place).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

#include "QVEffects.h"

// A texture or border picture in the develop's linear colour, three floats a pixel, row by row,
// and its alpha (0..1, one a pixel; empty: opaque).
struct QVStackTexture {
  int32_t width = 0, height = 0;
  std::vector<float> values;
  std::vector<float> alpha;
};

namespace stacktexture {

// The tone of a picture's values before their blend (see the head of this file): the hue turn as
// its matrix's three distinct terms, the colourize colour in the develop's linear colour.
struct Tone {
  float brightness = 0.0f, saturation = 0.0f;
  bool hue = false;
  float turn[3] = {1.0f, 0.0f, 0.0f};
  bool invert = false;
  float colorize = 0.0f;
  float color[3] = {0.0f, 0.0f, 0.0f};
  bool active() const { return brightness != 0.0f || saturation != 0.0f || hue || invert || colorize > 0.0f; }
};

// The tone of those settings: the hue shift -1..1, the colourize colour in the develop's linear
// colour and its amount 0..1 (0: none); values outside their reach are held to it.
Tone MakeTone(float brightness, float saturation, float hueShift, bool invert, float colorizeAmount,
              const float color[3]);
// A picture's value t (three linear floats) toned.
void ApplyTone(const Tone& tone, float* t);

// The two modes the picture's blend adds to the effects' own.
constexpr uint32_t kBlendHardLight = 0x684c6974;  // 'hLit'
constexpr uint32_t kBlendColor = 0x636f6c72;      // 'colr'

// The point (u, v) of the frame, in 0..1, where the picture is read: rotation quarter turns
// clockwise (0..3), then the flips.
inline void Orient(double& u, double& v, int32_t rotation, bool flipH, bool flipV) {
  // The picture turned clockwise: the frame's point (u, v) shows the picture's (v, 1 - u).
  for (int32_t r = ((rotation % 4) + 4) % 4; r > 0; --r) {
    const double t = u;
    u = v;
    v = 1.0 - t;
  }
  if (flipH) u = 1.0 - u;
  if (flipV) v = 1.0 - v;
}

// The picture's value at (u, v) of the frame (after Orient) at that scale, bilinearly, repeated
// or transparent outside; its alpha is the result.
inline float Sample(const QVStackTexture& t, double u, double v, float scale, bool repeat, float* out) {
  const double s = std::clamp(scale, 0.1f, 4.0f);
  const double x = ((u - 0.5) / s + 0.5) * t.width - 0.5, y = ((v - 0.5) / s + 0.5) * t.height - 0.5;
  const double fx = std::floor(x), fy = std::floor(y);
  const double ax = x - fx, ay = y - fy;
  auto place = [repeat](int64_t i, int32_t n) {
    if (!repeat) return size_t(std::clamp<int64_t>(i, 0, n - 1));
    const int64_t m = i % n;
    return size_t(m < 0 ? m + n : m);
  };
  const size_t x0 = place(int64_t(fx), t.width), x1 = place(int64_t(fx) + 1, t.width);
  const size_t y0 = place(int64_t(fy), t.height), y1 = place(int64_t(fy) + 1, t.height);
  const size_t w = size_t(t.width);
  const auto mix = [&](const float* values, size_t stride, size_t c) {
    const double a = values[stride * (y0 * w + x0) + c], b = values[stride * (y0 * w + x1) + c];
    const double d = values[stride * (y1 * w + x0) + c], e = values[stride * (y1 * w + x1) + c];
    return float((a + (b - a) * ax) * (1.0 - ay) + (d + (e - d) * ax) * ay);
  };
  for (size_t c = 0; c < 3; ++c) out[c] = mix(t.values.data(), 3, c);
  float alpha = t.alpha.empty() ? 1.0f : mix(t.alpha.data(), 1, 0);
  // Outside a picture that does not repeat: nothing of it.
  if (!repeat && (x < -0.5 || y < -0.5 || x > t.width - 0.5 || y > t.height - 0.5)) alpha = 0.0f;
  return alpha;
}

// One pixel (three linear floats) with the picture's value t blended over it at that opacity.
void Blend(float* px, const float* t, uint32_t mode, float opacity);

// One pixel (three linear floats) under fog of the weight w (0..1).
inline void Fog(float* px, float w) {
  for (int c = 0; c < 3; ++c) px[c] += w * (1.0f - px[c]);
}

}  // namespace stacktexture
