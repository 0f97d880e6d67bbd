// A straightforward resampler written from the filter formulas (float sums,
// rounded to the nearest value and clamped after each pass), and helpers to run the blitter through
// its C interface the way the image records do.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <random>
#include <vector>

#include "QVBlitter.h"

namespace blittest {

// Computes the expected result of a resample in plain float arithmetic and drives the blitter over
// the same images. Reference asks Taps for each output position's weights, which come from Kernel,
// and rounds each pass with Store. BlitWhole and BlitTiled first ask the blitter which source
// region a destination rectangle needs, then blit from it; MaxDiff compares the results. Mode is
// both the choice of kernel and its radius in source pixels, so 1, 2 and 3 are the values for
// which Kernel and Taps agree. The order of the float operations matters, because callers expect a
// difference of zero.
inline float Kernel(int mode, float x) {
  x = std::fabs(x);
  switch (mode) {
    case 1:
      return x < 1 ? 1 - x : 0;
    case 2:
      // The two pieces meet at x = 1 with 1/12, and the value at 0 is 5/6, so this kernel softens
      // slightly even at equal sizes: the weights are 1/12, 5/6, 1/12.
      if (x < 1) return (4.5f * (x * x * x) - 9 * (x * x) + 5) / 6;
      if (x < 2) return (-3.5f * (x * x * x) + 18 * (x * x) - 30 * x + 16) / 6;
      return 0;
    default: {
      // The formula below would divide 0 by 0 here.
      if (x < 0.000001f) return 1;
      if (x >= 3) return 0;
      const float a = 3.1415927f * x;
      return 3 * std::sin(a) * std::sin(a / 3) / (a * a);
    }
  }
}

// Normalised weights of output pixel i: pairs of (clamped source index, weight).
inline std::vector<std::pair<int64_t, float>> Taps(int mode, int64_t i, int64_t out, int64_t in) {
  // A shrink widens the kernel by f so that every source pixel counts. Mode 1, 4 pixels to 2, i =
  // 0: s = 0.5, f = 2, c = 0.5, m runs from -2 to 2, and the normalised weights are 0, 0.125,
  // 0.375, 0.375, 0.125.
  const float radius = static_cast<float>(mode);
  const float s = static_cast<float>(out) / static_cast<float>(in);
  const float f = s < 1 ? 1 / s : 1;
  const float support = f * radius;
  const float c = (static_cast<float>(i) + 0.5f) / s - 0.5f;
  const int64_t lo = static_cast<int64_t>(std::floor(c - support));
  const int64_t hi = static_cast<int64_t>(std::ceil(c + support));
  std::vector<std::pair<int64_t, float>> taps;
  float sum = 0;
  for (int64_t m = lo; m < hi; ++m) {
    const float w = Kernel(mode, (c - static_cast<float>(m)) / f);
    // Positions off the image repeat the edge pixel. Repeated indexes stay separate entries, since
    // merging them would change the order of the float sums.
    taps.push_back({std::clamp<int64_t>(m, 0, in - 1), w});
    sum += w;
  }
  const float factor = sum > 0 ? 1 / sum : 0;
  for (auto& t : taps) t.second *= factor;
  return taps;
}

template <class T>
T Store(float v) {
  const float max = sizeof(T) == 1 ? 255.0f : 65535.0f;
  v += 0.5f;  // then truncated: the nearest value, half up
  // Clamping must come before the cast, as converting a float outside T's range is undefined. For
  // 8 bits, 254.5 gives 255 and -3 gives 0.
  return static_cast<T>(v < 0.0f ? 0.0f : (v > max ? max : v));
}

// Whole-image resample, horizontal pass then vertical pass. The loops read through plain
// pointers: the tests compile without optimisation, where each container access is a call.
template <class T>
std::vector<T> Reference(const std::vector<T>& src, int sw, int sh, int C, int dw, int dh, int mode) {
  // The intermediate image has the destination's width and the source's height, and holds values
  // already rounded to T; keeping floats between the passes would give other results.
  std::vector<T> mid(static_cast<size_t>(dw) * sh * C), out(static_cast<size_t>(dw) * dh * C);
  const T* in = src.data();
  T* between = mid.data();
  for (int x = 0; x < dw; ++x) {
    const auto taps = Taps(mode, x, dw, sw);
    const std::pair<int64_t, float>* tap = taps.data();
    const size_t count = taps.size();
    for (int y = 0; y < sh; ++y)
      for (int c = 0; c < C; ++c) {
        float sum = 0;
        for (size_t k = 0; k < count; ++k)
          sum += tap[k].second * static_cast<float>(in[(static_cast<size_t>(y) * sw + tap[k].first) * C + c]);
        between[(static_cast<size_t>(y) * dw + x) * C + c] = Store<T>(sum);
      }
  }
  T* result = out.data();
  for (int y = 0; y < dh; ++y) {
    const auto taps = Taps(mode, y, dh, sh);
    const std::pair<int64_t, float>* tap = taps.data();
    const size_t count = taps.size();
    for (int x = 0; x < dw; ++x)
      for (int c = 0; c < C; ++c) {
        float sum = 0;
        for (size_t k = 0; k < count; ++k)
          sum += tap[k].second * static_cast<float>(between[(static_cast<size_t>(tap[k].first) * dw + x) * C + c]);
        result[(static_cast<size_t>(y) * dw + x) * C + c] = Store<T>(sum);
      }
  }
  return out;
}

template <class T>
std::vector<T> RandomImage(int w, int h, int C, uint32_t seed, bool smooth) {
  std::mt19937 rng(seed);
  const uint32_t max = sizeof(T) == 1 ? 255 : 65535;
  std::vector<T> img(static_cast<size_t>(w) * h * C);
  if (!smooth) {
    for (auto& v : img) v = static_cast<T>(rng() % (max + 1));
    return img;
  }
  std::uniform_real_distribution<float> phase(0, 6.28f);
  // One phase per channel, so C may be at most 4.
  const float p[4] = {phase(rng), phase(rng), phase(rng), phase(rng)};
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x)
      for (int c = 0; c < C; ++c) {
        // The value stays between 0.05 and 0.99, so the cast to T needs no clamp.
        const float v = 0.5f + 0.45f * std::sin(0.11f * x + 0.07f * y + p[c]) + 0.04f * ((rng() % 1000) / 1000.0f);
        img[(static_cast<size_t>(y) * w + x) * C + c] = static_cast<T>(v * max);
      }
  return img;
}

// One blit of the whole destination from the whole source.
template <class T>
int BlitWhole(QVBlitterRef b, const std::vector<T>& src, int sw, int sh, int C, std::vector<T>& dst, int dw, int dh) {
  _QVRect core, filter;
  const _QVRect rect = {0, 0, dw, dh};
  int err = QVBlitterGetSourceROI(b, rect, &core, &filter);
  if (err) return err;
  dst.assign(static_cast<size_t>(dw) * dh * C, 0);
  // The blitter takes a pointer to the filter region's first pixel, not the image's, while the
  // stride remains that of a full source row.
  const T* origin = src.data() + (static_cast<size_t>(filter.y) * sw + filter.x) * C;
  return QVBlitterBlit(b, origin, static_cast<uint32_t>(sw * C * sizeof(T)), core, filter, dst.data(),
                       static_cast<uint32_t>(dw * C * sizeof(T)), rect);
}

// Tile by tile, each tile's filter region copied into a buffer of its own.
template <class T>
int BlitTiled(QVBlitterRef b, const std::vector<T>& src, int sw, int C, std::vector<T>& dst, int dw, int dh, int tile) {
  dst.assign(static_cast<size_t>(dw) * dh * C, 0);
  for (int ty = 0; ty < dh; ty += tile)
    for (int tx = 0; tx < dw; tx += tile) {
      // Tiles at the right and bottom are cut to fit: with dw = 32 and tile = 7 the last one
      // starts at 28 and is 4 wide.
      const _QVRect rect = {tx, ty, std::min(tile, dw - tx), std::min(tile, dh - ty)};
      _QVRect core, filter;
      int err = QVBlitterGetSourceROI(b, rect, &core, &filter);
      if (err) return err;
      // The buffer holds exactly the filter region, so the blit has no neighbouring image pixels
      // around it to draw on.
      std::vector<T> buf(static_cast<size_t>(filter.width) * filter.height * C);
      for (int y = 0; y < filter.height; ++y)
        std::copy_n(src.data() + (static_cast<size_t>(filter.y + y) * sw + filter.x) * C,
                    static_cast<size_t>(filter.width) * C, buf.data() + static_cast<size_t>(y) * filter.width * C);
      T* out = dst.data() + (static_cast<size_t>(ty) * dw + tx) * C;
      err = QVBlitterBlit(b, buf.data(), static_cast<uint32_t>(filter.width * C * sizeof(T)), core, filter, out,
                          static_cast<uint32_t>(dw * C * sizeof(T)), rect);
      if (err) return err;
    }
  return 0;
}

template <class T>
int MaxDiff(const std::vector<T>& a, const std::vector<T>& b) {
  int m = 0;
  const T* pa = a.data();
  const T* pb = b.data();
  // b must be at least as long as a, since only a's length is used; an empty a gives 0.
  for (size_t i = 0, n = a.size(); i < n; ++i) {
    const int d = int(pa[i]) > int(pb[i]) ? int(pa[i]) - int(pb[i]) : int(pb[i]) - int(pa[i]);
    if (d > m) m = d;
  }
  return m;
}

}  // namespace blittest
