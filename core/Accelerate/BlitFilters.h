// The filter kernels of the own blitters: linear, cubic (Mitchell-Netravali,
// B = C = 1/2) and three-lobe Lanczos, as functions of the distance in pixels.
#pragma once

#include <cmath>

inline float linearFilter(float x) {
  x = std::fabs(x);
  return x < 1.0f ? 1.0f - x : 0.0f;
}

inline float cubicFilter(float x) {
  x = std::fabs(x);
  const float x2 = x * x, x3 = x2 * x;
  if (x < 1.0f) return (4.5f * x3 - 9.0f * x2 + 5.0f) / 6.0f;
  if (x < 2.0f) return (-3.5f * x3 + 18.0f * x2 - 30.0f * x + 16.0f) / 6.0f;
  return 0.0f;
}

inline float lanczos3Filter(float x) {
  x = std::fabs(x);
  if (x < 0.000001f) return 1.0f;
  if (x >= 3.0f) return 0.0f;
  const float a = 3.1415927f * x;
  return 3.0f * std::sin(a) * std::sin(a / 3.0f) / (a * a);
}
