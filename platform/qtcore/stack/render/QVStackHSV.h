// Hue, saturation and value of three linear floats and back, for the stages that move colours by
// their hue: h 0..360 (0 for a grey), s = (v - max(min, 0)) / v in 0..1, v the largest channel.
#pragma once

#include <algorithm>
#include <cmath>

namespace stackhsv {

struct HSV {
  float h = 0, s = 0, v = 0;
};

inline HSV FromRGB(const float* px) {
  const float v = std::max({px[0], px[1], px[2]}), mn = std::min({px[0], px[1], px[2]});
  HSV out;
  out.v = v;
  if (!(v > 0.0f) || v <= mn) return out;
  out.s = std::min(1.0f, (v - std::max(mn, 0.0f)) / v);
  const float d = v - mn;
  float h;
  if (v == px[0]) h = (px[1] - px[2]) / d;
  else if (v == px[1]) h = 2.0f + (px[2] - px[0]) / d;
  else h = 4.0f + (px[0] - px[1]) / d;
  h *= 60.0f;
  out.h = h < 0.0f ? h + 360.0f : h;
  return out;
}

// The colour of hue h (any value, taken round the circle), saturation s and value v.
inline void ToRGB(float h, float s, float v, float* px) {
  h = std::fmod(h, 360.0f);
  if (!std::isfinite(h)) h = 0.0f;
  if (h < 0.0f) h += 360.0f;
  const float sector = h / 60.0f;
  const int i = int(sector) % 6;
  const float f = sector - std::floor(sector);
  const float p = v * (1.0f - s), q = v * (1.0f - s * f), r = v * (1.0f - s * (1.0f - f));
  switch (i) {
    case 0: px[0] = v, px[1] = r, px[2] = p; break;
    case 1: px[0] = q, px[1] = v, px[2] = p; break;
    case 2: px[0] = p, px[1] = v, px[2] = r; break;
    case 3: px[0] = p, px[1] = q, px[2] = v; break;
    case 4: px[0] = r, px[1] = p, px[2] = v; break;
    default: px[0] = v, px[1] = p, px[2] = q; break;
  }
}

// The signed turn from hue a to hue b in degrees (-180, 180].
inline float Turn(float a, float b) {
  float d = std::fmod(b - a, 360.0f);
  if (d > 180.0f) d -= 360.0f;
  if (d <= -180.0f) d += 360.0f;
  return d;
}

}  // namespace stackhsv
