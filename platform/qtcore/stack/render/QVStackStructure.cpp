// The structure stage.
#include "QVStackStructure.h"

#include <algorithm>
#include <cmath>

#include "QVStackColour.h"

namespace stackstructure {

namespace {
// Log luminance in fixed point (1/65536 of a stop): box sums are exact integers, so a running
// sum gives the same result wherever a line starts.
constexpr float kFixed = 65536.0f;

// std::lround of a float, inline: truncated, then moved by one where the rest is half or more.
// Exact below 2^23 (the rest is then a float's exact difference); the library takes the others.
int32_t RoundHalfAway(float v) {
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
void BoxRow(const int32_t* in, int32_t* out, int32_t n, int32_t radius, const BoxDivider& divide) {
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
void BoxColumns(const int32_t* in, int32_t* out, int32_t width, int32_t n, int32_t radius, const BoxDivider& divide,
                int64_t* sums) {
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
}  // namespace

void ApplyStructure(const QVStackStructurePlan& plan, int32_t width, int32_t height, int32_t first, int32_t last,
                    float* rows, Scratch* scratch) {
  if (!plan.active() || width <= 0 || last <= first) return;
  (void)height;
  const int32_t n = last - first;
  const size_t count = size_t(width) * size_t(n);
  Scratch own;
  Scratch& s = scratch ? *scratch : own;
  int32_t* const level = s.level.get(count);
  int32_t* const blur = s.blur.get(count);
  int32_t* const tmp = s.tmp.get(count);
  int64_t* const sums = s.sums.get(size_t(width));
  for (size_t i = 0; i < count; ++i) {
    const float* v = rows + 3 * i;
    const float y = stackcolour::kLumaR * v[0] + stackcolour::kLumaG * v[1] + stackcolour::kLumaB * v[2];
    level[i] = RoundHalfAway(std::log2(std::clamp(y, 1e-4f, 1e4f)) * kFixed);
  }
  // Along the rows, then down the columns, twice. The band's rows stand in for the image's: the
  // caller hands a halo of 2 radius rows, and at the image's edges the band's edge is the image's.
  const int32_t r = plan.radius;
  const BoxDivider divide(r);
  const int32_t* from = level;
  for (int pass = 0; pass < 2; ++pass) {
    for (int32_t y = 0; y < n; ++y)
      BoxRow(from + size_t(y) * size_t(width), tmp + size_t(y) * size_t(width), width, r, divide);
    BoxColumns(tmp, blur, width, n, r, divide, sums);
    from = blur;
  }
  const float a = 0.75f * plan.amount / kFixed;
  for (size_t i = 0; i < count; ++i) {
    const float gain = std::exp2(std::clamp(a * float(level[i] - blur[i]), -2.0f, 2.0f));
    float* v = rows + 3 * i;
    v[0] *= gain;
    v[1] *= gain;
    v[2] *= gain;
  }
}

}  // namespace stackstructure
