// The grain of film, shared by the effects' film-grain render and anything that previews it: a
// seeded noise fixed to the photo's pixels, added in a perceptual scale, strongest in mid-tones.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace stackfilmgrain {

// The side of a grain in pixels of the full photo for size 0..1 ("FilmGrainSize").
inline double GrainSide(float size) { return 0.75 + 3.25 * double(std::clamp(size, 0.0f, 1.0f)); }

// A lattice point's value in -1..1 (a 32-bit integer hash of the point and the seed).
inline double LatticeValue(int64_t x, int64_t y, uint32_t seed) {
  uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ seed * 0xcb1ab31fu;
  h ^= h >> 16;
  h *= 0x7feb352du;
  h ^= h >> 15;
  h *= 0x846ca68bu;
  h ^= h >> 16;
  return double(h) / 2147483647.5 - 1.0;
}

// The grain at point (x, y) of the full photo (pixels): value noise over a lattice of the grain's
// side, smoothly interpolated; -1..1.
inline double Noise(double x, double y, double side, uint32_t seed) {
  const double gx = x / side, gy = y / side;
  const double fx = std::floor(gx), fy = std::floor(gy);
  const int64_t ix = int64_t(fx), iy = int64_t(fy);
  double tx = gx - fx, ty = gy - fy;
  tx = tx * tx * (3.0 - 2.0 * tx);
  ty = ty * ty * (3.0 - 2.0 * ty);
  const double a = LatticeValue(ix, iy, seed), b = LatticeValue(ix + 1, iy, seed);
  const double c = LatticeValue(ix, iy + 1, seed), d = LatticeValue(ix + 1, iy + 1, seed);
  return (a + (b - a) * tx) + ((c + (d - c) * tx) - (a + (b - a) * tx)) * ty;
}

// A film's grain picture as a tile: its grey values about their mean, in -1..1, row by row.
struct Picture {
  int32_t width = 0, height = 0;
  std::vector<float> values;
};

// The side at which a picture's pixel is one grain: a picture's pixel is a pixel of the photo at
// the default size.
inline double PictureScale(double side) { return side / GrainSide(0.25f); }

// The picture's grain at point (x, y) of the full photo, the tile repeated; -1..1.
inline double PictureNoise(const Picture& picture, double x, double y, double side) {
  if (picture.width <= 0 || picture.height <= 0) return 0.0;
  const double scale = PictureScale(side);
  auto wrap = [](double v, int32_t n) {
    int64_t i = int64_t(std::floor(v)) % n;
    return i < 0 ? i + n : i;
  };
  const int64_t px = wrap(x / scale, picture.width), py = wrap(y / scale, picture.height);
  return double(picture.values[size_t(py) * size_t(picture.width) + size_t(px)]);
}

// A linear value with grain n (-1..1) of amount 0..1 ("FilmGrainAmount"): the grain moves the
// value's square root by up to 0.16 at full amount, most in the mid-tones, never below black.
inline float Apply(float linear, double n, float amount) {
  const double v = std::max(0.0, double(linear));
  const double g = std::sqrt(v);
  const double m = std::clamp(g, 0.0, 1.0);
  const double weight = 0.35 + 2.6 * m * (1.0 - m);
  const double moved = std::max(0.0, g + 0.16 * double(std::clamp(amount, 0.0f, 1.0f)) * weight * n);
  return float(moved * moved);
}

// One linear pixel (three channels) with grain n (-1..1) of amount 0..1: one grain for the three
// channels, the grain of black-and-white film, no colour noise.
inline void AddToPixel(float* p, double n, float amount) {
  const float luma = 0.2126f * p[0] + 0.7152f * p[1] + 0.0722f * p[2];
  if (luma <= 0.0f) return;
  const float gain = Apply(luma, n, amount) / luma;
  for (int c = 0; c < 3; ++c) p[c] *= gain;
}

}  // namespace stackfilmgrain
