// Box passes over fixed-point planes, shared by the neighbourhood stages (structure, glow): the
// sums are exact integers, so a running sum gives the same result wherever a band starts.
#pragma once

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>

#include "QVStackScratchBuffer.h"

namespace stackboxblur {

// A stage's working planes for one band, kept by a caller that runs band after band so that none
// is made afresh (every element is written before it is read).
struct Scratch {
  QVStackScratchBuffer<int32_t> level, blur, tmp;
  QVStackScratchBuffer<int64_t> sums;
  QVStackScratchBuffer<int32_t> square;  // the structure stage's fourth plane
};

// The planes of a band of count values, width a row, taken from the scratch.
struct Planes {
  int32_t* level;
  int32_t* blur;
  int32_t* tmp;
  int64_t* sums;
};
inline Planes Take(Scratch& s, size_t count, int32_t width) {
  return {s.level.get(count), s.blur.get(count), s.tmp.get(count), s.sums.get(size_t(width))};
}

// std::lround of a float, inline: truncated, then moved by one where the rest is half or more.
// Exact below 2^23 (the rest is then a float's exact difference); the library takes the others.
inline int32_t RoundHalfAway(float v) {
  if (!(std::fabs(v) < 8388608.0f)) return int32_t(std::lround(v));
  int32_t t = int32_t(v);
  const float rest = v - float(t);
  if (rest >= 0.5f)
    ++t;
  else if (rest <= -0.5f)
    --t;
  return t;
}

// sum / taps rounded to nearest, halves away from zero, by a multiplication: the quotient of
// the double reciprocal is off by at most one, which the integer check mends.
struct BoxDivider {
  int64_t taps;
  int64_t half;
  double inverse;

  explicit BoxDivider(int32_t radius) : taps(2 * int64_t(radius) + 1), half(taps / 2), inverse(1.0 / double(taps)) {}

  int32_t operator()(int64_t sum) const {
    const int64_t n = (sum >= 0 ? sum : -sum) + half;
    int64_t q = int64_t(double(n) * inverse);
    if (q * taps > n)
      --q;
    else if ((q + 1) * taps <= n)
      ++q;
    return int32_t(sum >= 0 ? q : -q);
  }
};

// One box pass along a row of n values, edges repeated.
inline void BoxRow(const int32_t* in, int32_t* out, int32_t n, int32_t radius, const BoxDivider& divide) {
  auto at = [&](int32_t i) { return int64_t(in[std::clamp(i, 0, n - 1)]); };
  int64_t sum = 0;
  for (int32_t k = -radius; k <= radius; ++k) sum += at(k);
  // Inside the row no index needs its clamp.
  const int32_t inner0 = std::min(n, radius), inner1 = std::max(inner0, n - radius - 1);
  int32_t i = 0;
  for (; i < inner0; ++i) {
    out[i] = divide(sum);
    sum += at(i + radius + 1) - at(i - radius);
  }
  for (; i < inner1; ++i) {
    out[i] = divide(sum);
    sum += int64_t(in[i + radius + 1]) - int64_t(in[i - radius]);
  }
  for (; i < n; ++i) {
    out[i] = divide(sum);
    sum += at(i + radius + 1) - at(i - radius);
  }
}

// One box pass down the columns of a block of n rows, edges repeated: the running sums of a
// whole row at once, so the block is read row by row.
inline void BoxColumns(const int32_t* in, int32_t* out, int32_t width, int32_t n, int32_t radius,
                       const BoxDivider& divide, int64_t* sums) {
  const size_t w = size_t(width);
  auto row = [&](int32_t i) { return in + size_t(std::clamp(i, 0, n - 1)) * w; };
  std::fill(sums, sums + w, int64_t(0));
  for (int32_t k = -radius; k <= radius; ++k) {
    const int32_t* r = row(k);
    for (size_t x = 0; x < w; ++x) sums[x] += r[x];
  }
  for (int32_t i = 0; i < n; ++i) {
    int32_t* o = out + size_t(i) * w;
    for (size_t x = 0; x < w; ++x) o[x] = divide(sums[x]);
    const int32_t *enter = row(i + radius + 1), *leave = row(i - radius);
    for (size_t x = 0; x < w; ++x) sums[x] += int64_t(enter[x]) - int64_t(leave[x]);
  }
}

// Two box passes of the radius along the rows and down the columns of a width x n block, from
// `from` into `blur` (tmp: a block of the same size); the block's rows stand in for the image's,
// so a caller hands a halo of 2 radius rows. `from` may be `blur` itself.
inline void BlurTwice(const int32_t* from, int32_t* blur, int32_t* tmp, int32_t width, int32_t n, int32_t radius,
                      int64_t* sums) {
  const BoxDivider divide(radius);
  for (int pass = 0; pass < 2; ++pass) {
    for (int32_t y = 0; y < n; ++y)
      BoxRow(from + size_t(y) * size_t(width), tmp + size_t(y) * size_t(width), width, radius, divide);
    BoxColumns(tmp, blur, width, n, radius, divide, sums);
    from = blur;
  }
}

}  // namespace stackboxblur
