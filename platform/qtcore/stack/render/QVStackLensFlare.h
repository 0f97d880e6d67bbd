// The effects' lens flare: light drawn from a light source over the output frame, a sun spot with
// rays or a lens flare with ghosts along the line through the camera centre, and glare rings.
//   Distances are in shares of the frame's height, so the flare stays round on any frame. With the
//   light source L and the pixel P (x scaled by the frame's aspect), d = |P - L| and the size s
//   (0..1) gives the core's radius r = 0.03 + 0.12 s. Every flare has the core
//   exp(-(d / r)^2) in warm white (1, 0.92, 0.8) and a halo 0.35 exp(-d / 3r).
//   A sun spot (style 0) adds n rays (0..100): 0.6 |cos(n a / 2)|^48 exp(-d / 8r) at the angle a
//   of P about L.
//   A lens flare (style 1) adds five ghosts at L + t (C - L) for the camera centre C and
//   t = 0.6, 1.0, 1.35, 1.7, 2.2: soft discs of radius k r (k = 1.4, 0.5, 2.2, 0.8, 3.0), each
//   0.18 (1 - smoothstep(0.7 kr, kr, |P - G|)) in its tint; with rings, a ring of radius 6r about L,
//   0.25 exp(-((d - 6r) / 0.4r)^2) in pale blue.
//   The light t is screened over the pixel p at the amount: p + amount (1 - (1 - p)(1 - t) - p).
//   The pane's tone then applies to every pixel, flare and photo alike (Tone below): the vibrance
//   V (-1..1) moves each channel from the pixel's mean m by (1 + V (1 - s)) for its saturation
//   s = (max - min) / max, so dull colours change most; the fade F (0..1) lifts the shadows for a
//   matte look, p + 0.08 F (1 - p)^2; the bloom B (0..1) pushes the brightest parts past white,
//   p (1 + 0.6 B smoothstep(0.45, 1, m)).
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace stacklensflare {

// A lens flare's settings: style 0 sun spot, 1 lens flare; the light source and camera centre as
// shares of the frame's sides (the light source may stand outside the frame).
struct Flare {
  int32_t style = 1;
  int32_t rays = 12;
  float size = 0.5f;
  bool rings = false;
  float lightX = 0.25f, lightY = 0.25f;
  float cameraX = 0.5f, cameraY = 0.5f;
  // The tone over the whole frame: vibrance -1..1, shadow fade and highlight bloom 0..1.
  float vibrance = 0.0f, fade = 0.0f, bloom = 0.0f;
  bool toned() const { return vibrance != 0.0f || fade > 0.0f || bloom > 0.0f; }
};

inline double SmoothStep(double a, double b, double x) {
  const double t = std::clamp((x - a) / (b - a), 0.0, 1.0);
  return t * t * (3.0 - 2.0 * t);
}

// The flare's light (three linear floats, 0..1 each) at the frame's point (u, v) (shares of its
// sides) on a frame of that aspect (width / height).
inline void Light(const Flare& f, double u, double v, double aspect, float* out) {
  const double px = u * aspect, py = v, lx = double(f.lightX) * aspect, ly = f.lightY;
  const double r = 0.03 + 0.12 * std::clamp(double(f.size), 0.0, 1.0);
  const double dx = px - lx, dy = py - ly, d = std::sqrt(dx * dx + dy * dy);
  const double core = std::exp(-(d / r) * (d / r)) + 0.35 * std::exp(-d / (3.0 * r));
  double light[3] = {core, 0.92 * core, 0.8 * core};
  if (f.style == 0) {
    const int32_t n = std::clamp(f.rays, 0, 100);
    if (n > 0 && d > 0.0) {
      const double a = std::atan2(dy, dx);
      const double ray = 0.6 * std::pow(std::abs(std::cos(0.5 * double(n) * a)), 48.0) * std::exp(-d / (8.0 * r));
      for (int c = 0; c < 3; ++c) light[c] += ray * (c == 0 ? 1.0 : c == 1 ? 0.92 : 0.8);
    }
  } else {
    static constexpr double kAt[5] = {0.6, 1.0, 1.35, 1.7, 2.2};
    static constexpr double kRadius[5] = {1.4, 0.5, 2.2, 0.8, 3.0};
    static constexpr double kTint[5][3] = {
        {0.9, 0.6, 0.3}, {0.5, 0.9, 0.6}, {0.4, 0.6, 1.0}, {1.0, 0.5, 0.7}, {0.6, 0.7, 1.0}};
    const double cx = double(f.cameraX) * aspect, cy = f.cameraY;
    for (int k = 0; k < 5; ++k) {
      const double gx = lx + kAt[k] * (cx - lx), gy = ly + kAt[k] * (cy - ly);
      const double gd = std::hypot(px - gx, py - gy), gr = kRadius[k] * r;
      const double ghost = 0.18 * (1.0 - SmoothStep(0.7 * gr, gr, gd));
      for (int c = 0; c < 3; ++c) light[c] += ghost * kTint[k][c];
    }
    if (f.rings) {
      const double e = (d - 6.0 * r) / (0.4 * r), ring = 0.25 * std::exp(-e * e);
      light[0] += 0.7 * ring, light[1] += 0.85 * ring, light[2] += ring;
    }
  }
  for (int c = 0; c < 3; ++c) out[c] = float(std::clamp(light[c], 0.0, 1.0));
}

// The flare's tone on one pixel (three linear floats), as the header's formulas give.
inline void Tone(const Flare& f, float* p) {
  const float hi = std::max({p[0], p[1], p[2]}), lo = std::min({p[0], p[1], p[2]});
  const float mean = (p[0] + p[1] + p[2]) / 3.0f;
  if (f.vibrance != 0.0f) {
    const float saturation = hi > 1e-6f ? std::clamp((hi - lo) / hi, 0.0f, 1.0f) : 0.0f;
    const float k = 1.0f + std::clamp(f.vibrance, -1.0f, 1.0f) * (1.0f - saturation);
    for (int c = 0; c < 3; ++c) p[c] = std::max(0.0f, mean + (p[c] - mean) * k);
  }
  if (f.fade > 0.0f) {
    const float lift = 0.08f * std::clamp(f.fade, 0.0f, 1.0f);
    for (int c = 0; c < 3; ++c) {
      const float rest = 1.0f - std::clamp(p[c], 0.0f, 1.0f);
      p[c] += lift * rest * rest;
    }
  }
  if (f.bloom > 0.0f) {
    const float gain = 1.0f + 0.6f * std::clamp(f.bloom, 0.0f, 1.0f) * float(SmoothStep(0.45, 1.0, mean));
    for (int c = 0; c < 3; ++c) p[c] *= gain;
  }
}

}  // namespace stacklensflare
