// A straightforward reference of the affine warp's formulas for the tests: the weighted sums
// as written, in double precision, their terms added in the order written (truncation with a
// margin that stands in for exact arithmetic), with the three edge rules and the sample
// conversions.
#pragma once

#include <algorithm>
#include <cmath>
#include <type_traits>
#include <vector>

#include "QVAffineTransform.h"
#include "QVImage.h"

template <class T>
constexpr double kFullOf = std::is_same_v<T, float> ? 1.0 : (sizeof(T) == 1 ? 255.0 : 65535.0);

struct WarpSource {
  _QVRect bounds;
  int planes;
  bool alpha;
};

template <class S>
double SourceSample(const std::vector<S>& src, const WarpSource& s, const float* edges, int x, int y, int k) {
  const bool inside =
      x >= s.bounds.x && y >= s.bounds.y && x < s.bounds.x + s.bounds.width && y < s.bounds.y + s.bounds.height;
  const bool isAlpha = s.alpha && k == s.planes - 1;
  const bool background = edges && edges != kReplicatingEdges;
  if (!inside) {
    if (background) {
      if (isAlpha) return 0;
      const double p = std::clamp(double(edges[k]), 0.0, 1.0);
      return std::is_same_v<S, float> ? double(edges[k]) : std::trunc(float(p) * float(kFullOf<S>));
    }
    if (isAlpha && edges != kReplicatingEdges) return 0;
    x = std::clamp(x, s.bounds.x, s.bounds.x + s.bounds.width - 1);
    y = std::clamp(y, s.bounds.y, s.bounds.y + s.bounds.height - 1);
  }
  return double(src[(size_t(y - s.bounds.y) * s.bounds.width + (x - s.bounds.x)) * s.planes + k]);
}

template <class S, class D>
D ConvertSample(double v, int method) {
  if constexpr (std::is_same_v<D, float>) {
    double r = std::is_same_v<S, float> ? v : v / kFullOf<S>;
    if (method == 3) r = std::clamp(r, 0.0, 1.0);
    return float(r);
  } else {
    double r;
    if constexpr (std::is_same_v<S, D>)
      r = v;
    else if constexpr (std::is_same_v<S, float>)
      r = v * kFullOf<D>;
    else if constexpr (sizeof(S) == 1)
      r = v * 257.0;
    else
      r = v / 257.0;
    // Exact arithmetic gives flat areas their own value; the margin stands in for it.
    return D(std::trunc(std::clamp(r + 1e-7, 0.0, kFullOf<D>)));
  }
}

inline void CatmullRomWeights(double t, double w[4]) {
  w[0] = -0.5 * t + t * t - 0.5 * t * t * t;
  w[1] = 1 - 2.5 * t * t + 1.5 * t * t * t;
  w[2] = 0.5 * t + 2 * t * t - 1.5 * t * t * t;
  w[3] = -0.5 * t * t + 0.5 * t * t * t;
}

// The destination after the warp; pixels outside destRect or the destination stay as in dst.
// interior, when given, is set per destination pixel: 1 where every tap of the sample lies
// inside the source and no index was held to the box (no edge rule took part).
template <class S, class D>
std::vector<D> ReferenceWarp(const std::vector<S>& src, const WarpSource& s, std::vector<D> dst, _QVRect dstBounds,
                             int dstPlanes, _QVRect destRect, QVAffineTransform t, const float* edges, int method,
                             std::vector<char>* interior = nullptr) {
  if (interior) interior->assign(size_t(dstBounds.width) * dstBounds.height, 0);
  const QVAffineTransform m = QVAffineTransformInvert(t);
  _QVRect box = QVAffineTransformTransformRect(destRect, m);
  box.width = std::max(box.width, 1);
  box.height = std::max(box.height, 1);
  const int L = box.x, T = box.y, R = box.x + box.width, B = box.y + box.height;
  for (int y = destRect.y; y < destRect.y + destRect.height; ++y) {
    for (int x = destRect.x; x < destRect.x + destRect.width; ++x) {
      if (x < dstBounds.x || y < dstBounds.y || x >= dstBounds.x + dstBounds.width ||
          y >= dstBounds.y + dstBounds.height)
        continue;
      D* out = &dst[(size_t(y - dstBounds.y) * dstBounds.width + (x - dstBounds.x)) * dstPlanes];
      const float xc = float(x) + 0.5f, yc = float(y) + 0.5f;
      const float sx = m.a * xc + m.b * yc + m.tx - 0.5f;
      const float sy = m.c * xc + m.d * yc + m.ty - 0.5f;
      if (interior) {
        // Taps from lo to hi around the floored (or rounded) position, by method.
        const int lo = method == 3 ? -1 : 0, hi = method == 1 ? 0 : (method == 2 ? 1 : 2);
        const int fx = method == 1 ? int(std::round(sx)) : int(std::floor(sx));
        const int fy = method == 1 ? int(std::round(sy)) : int(std::floor(sy));
        const int boxLo = method == 2 ? 1 : 0;
        const bool held = fx < L - boxLo || fx > R - 1 || fy < T - boxLo || fy > B - 1;
        const bool inside = fx + lo >= s.bounds.x && fx + hi < s.bounds.x + s.bounds.width && fy + lo >= s.bounds.y &&
                            fy + hi < s.bounds.y + s.bounds.height;
        (*interior)[size_t(y - dstBounds.y) * dstBounds.width + (x - dstBounds.x)] = !held && inside;
      }
      for (int k = 0; k < s.planes; ++k) {
        auto p = [&](int px, int py) { return SourceSample(src, s, edges, px, py, k); };
        double v;
        if (method == 1) {
          const int ix = std::clamp(int(std::round(sx)), L, R - 1), iy = std::clamp(int(std::round(sy)), T, B - 1);
          v = p(ix, iy);
          if constexpr (std::is_same_v<S, D>) {
            out[k] = D(v);
            continue;
          }
        } else if (method == 2) {
          const int ix = std::clamp(int(std::floor(sx)), L - 1, R - 1);
          const int iy = std::clamp(int(std::floor(sy)), T - 1, B - 1);
          const double fx = double(sx) - ix, fy = double(sy) - iy;
          v = (1 - fx) * (1 - fy) * p(ix, iy) + fx * (1 - fy) * p(ix + 1, iy) + (1 - fx) * fy * p(ix, iy + 1) +
              fx * fy * p(ix + 1, iy + 1);
        } else {
          const int ix = std::clamp(int(std::floor(sx)), L, R - 1), iy = std::clamp(int(std::floor(sy)), T, B - 1);
          double wx[4], wy[4];
          CatmullRomWeights(double(sx) - ix, wx);
          CatmullRomWeights(double(sy) - iy, wy);
          v = 0;
          for (int r = 0; r < 4; ++r) {
            double h = 0;
            for (int c = 0; c < 4; ++c) h += wx[c] * p(ix - 1 + c, iy - 1 + r);
            v += wy[r] * h;
          }
        }
        out[k] = ConvertSample<S, D>(v, method);
      }
      if (dstPlanes > s.planes) out[s.planes] = D(kFullOf<D>);
    }
  }
  return dst;
}
