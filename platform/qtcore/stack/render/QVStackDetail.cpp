// Noise reduction and sharpening of a band: planar luminance and opponent channels, separable
// filters with edge rows and columns repeated.
#include "QVStackDetail.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "QVStackColour.h"

namespace stackdetail {

namespace {
using stackcolour::kLumaB;
using stackcolour::kLumaG;
using stackcolour::kLumaR;

// A plane of rows [first, last) of the image; reads repeat the image's edge rows and columns.
// Rows are written before they are read, so the storage is not cleared first.
struct Plane {
  int32_t width = 0, height = 0, first = 0, last = 0;
  std::unique_ptr<float[]> data;

  Plane(int32_t w, int32_t h, int32_t f, int32_t l)
      : width(w), height(h), first(f), last(l), data(new float[size_t(w) * size_t(std::max(1, l - f))]) {}
  float* Row(int32_t y) { return data.get() + size_t(y - first) * size_t(width); }
  const float* Clamped(int32_t y) const {
    const int32_t c = std::clamp(std::clamp(y, 0, height - 1), first, last - 1);
    return data.get() + size_t(c - first) * size_t(width);
  }
};

// The IEEE square root of a number that is not negative (or NaN), without the library's error path.
float SquareRoot(float v) {
#if defined(__SSE2__)
  return _mm_cvtss_f32(_mm_sqrt_ss(_mm_set_ss(v)));
#else
  return std::sqrt(v);
#endif
}

std::vector<float> GaussianTaps(float sigma, int32_t& radius) {
  radius = std::max(1, int32_t(std::ceil(3.0f * sigma)));
  std::vector<float> taps(size_t(2 * radius + 1));
  double sum = 0;
  for (int32_t i = -radius; i <= radius; ++i)
    sum += taps[size_t(i + radius)] = float(std::exp(-0.5 * i * i / (sigma * sigma)));
  for (float& t : taps) t = float(t / sum);
  return taps;
}

// A separable Gaussian of rows [y0, y1) of in into out (same geometry as in).
void Gaussian(const Plane& in, Plane& out, float sigma, int32_t y0, int32_t y1) {
  int32_t radius = 0;
  const std::vector<float> taps = GaussianTaps(sigma, radius);
  const int32_t w = in.width;
  // Horizontal for the rows the vertical pass reads, then vertical.
  const int32_t h0 = std::max(in.first, y0 - radius), h1 = std::min(in.last, y1 + radius);
  Plane horizontal(w, in.height, h0, h1);
  const float* t = taps.data() + radius;
  for (int32_t y = h0; y < h1; ++y) {
    const float* src = in.Clamped(y);
    float* dst = horizontal.Row(y);
    // The edges repeat their pixels; the interior reads without bounds to keep.
    auto edge = [&](int32_t x) {
      float sum = 0.0f;
      for (int32_t k = -radius; k <= radius; ++k) sum += t[k] * src[std::clamp(x + k, 0, w - 1)];
      dst[x] = sum;
    };
    const int32_t inner0 = std::min(radius, w), inner1 = std::max(inner0, w - radius);
    for (int32_t x = 0; x < inner0; ++x) edge(x);
    int32_t x = inner0;
#if defined(__SSE2__)
    // Four pixels at once, each summed tap by tap from zero in the same order as one alone.
    for (; x + 4 <= inner1; x += 4) {
      __m128 sum = _mm_setzero_ps();
      for (int32_t k = -radius; k <= radius; ++k)
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(t[k]), _mm_loadu_ps(src + x + k)));
      _mm_storeu_ps(dst + x, sum);
    }
#endif
    for (; x < inner1; ++x) {
      float sum = 0.0f;
      for (int32_t k = -radius; k <= radius; ++k) sum += t[k] * src[x + k];
      dst[x] = sum;
    }
    for (x = inner1; x < w; ++x) edge(x);
  }
  std::vector<const float*> rows(taps.size());
  for (int32_t y = y0; y < y1; ++y) {
    for (int32_t k = -radius; k <= radius; ++k) rows[size_t(k + radius)] = horizontal.Clamped(y + k);
    float* dst = out.Row(y);
    // Tap by tap (the same order of sums for every pixel), four pixels at once held in a register.
    int32_t x = 0;
#if defined(__SSE2__)
    for (; x + 4 <= w; x += 4) {
      __m128 sum = _mm_mul_ps(_mm_set1_ps(taps[0]), _mm_loadu_ps(rows[0] + x));
      for (size_t k = 1; k < taps.size(); ++k)
        sum = _mm_add_ps(sum, _mm_mul_ps(_mm_set1_ps(taps[k]), _mm_loadu_ps(rows[k] + x)));
      _mm_storeu_ps(dst + x, sum);
    }
#endif
    for (; x < w; ++x) {
      float sum = taps[0] * rows[0][x];
      for (size_t k = 1; k < taps.size(); ++k) sum += taps[k] * rows[k][x];
      dst[x] = sum;
    }
  }
}

// The sharpening's mask of one row from the blurred rows at, above and below it: the gradient's
// length through a smooth step from half the threshold to one and a half.
float EdgeMaskAt(float left, float right, float up, float down, float threshold) {
  const float gx = 0.5f * (right - left);
  const float gy = 0.5f * (down - up);
  const float t = (std::sqrt(gx * gx + gy * gy) - 0.5f * threshold) / threshold;
  return t <= 0 ? 0.0f : (t >= 1 ? 1.0f : t * t * (3 - 2 * t));
}

void EdgeMaskRow(const float* bl, const float* up, const float* down, int32_t w, float threshold, float* out) {
  if (w <= 0) return;
  out[0] = EdgeMaskAt(bl[0], bl[std::min(1, w - 1)], up[0], down[0], threshold);
  int32_t x = 1;
#if defined(__SSE2__)
  // The same operations on four pixels; the square root and division are IEEE's, as one alone.
  const __m128 half = _mm_set1_ps(0.5f), offset = _mm_set1_ps(0.5f * threshold), divisor = _mm_set1_ps(threshold);
  const __m128 zero = _mm_setzero_ps(), one = _mm_set1_ps(1.0f), two = _mm_set1_ps(2.0f), three = _mm_set1_ps(3.0f);
  for (; x + 4 <= w - 1; x += 4) {
    const __m128 gx = _mm_mul_ps(half, _mm_sub_ps(_mm_loadu_ps(bl + x + 1), _mm_loadu_ps(bl + x - 1)));
    const __m128 gy = _mm_mul_ps(half, _mm_sub_ps(_mm_loadu_ps(down + x), _mm_loadu_ps(up + x)));
    const __m128 length = _mm_sqrt_ps(_mm_add_ps(_mm_mul_ps(gx, gx), _mm_mul_ps(gy, gy)));
    const __m128 t = _mm_div_ps(_mm_sub_ps(length, offset), divisor);
    __m128 m = _mm_mul_ps(_mm_mul_ps(t, t), _mm_sub_ps(three, _mm_mul_ps(two, t)));
    const __m128 high = _mm_cmpge_ps(t, one), low = _mm_cmple_ps(t, zero);
    m = _mm_or_ps(_mm_and_ps(high, one), _mm_andnot_ps(high, m));
    m = _mm_andnot_ps(low, m);
    _mm_storeu_ps(out + x, m);
  }
#endif
  for (; x < w - 1; ++x) out[x] = EdgeMaskAt(bl[x - 1], bl[x + 1], up[x], down[x], threshold);
  if (w > 1) out[w - 1] = EdgeMaskAt(bl[w - 2], bl[w - 1], up[w - 1], down[w - 1], threshold);
}

// The mean of each (2r + 1)^2 window of rows [y0, y1): horizontal sums from running sums over
// the whole row, vertical sums added in a fixed order.
void BoxMean(const Plane& in, Plane& out, int32_t r, int32_t y0, int32_t y1) {
  const int32_t w = in.width;
  const int32_t h0 = std::max(in.first, y0 - r), h1 = std::min(in.last, y1 + r);
  Plane horizontal(w, in.height, h0, h1);
  std::vector<double> prefix(size_t(w + 2 * r + 1));
  for (int32_t y = h0; y < h1; ++y) {
    const float* src = in.Clamped(y);
    prefix[0] = 0;
    for (int32_t e = -r; e < w + r; ++e)
      prefix[size_t(e + r + 1)] = prefix[size_t(e + r)] + src[std::clamp(e, 0, w - 1)];
    float* dst = horizontal.Row(y);
    for (int32_t x = 0; x < w; ++x) dst[x] = float(prefix[size_t(x + 2 * r + 1)] - prefix[size_t(x)]);
  }
  const float scale = 1.0f / float((2 * r + 1) * (2 * r + 1));
  std::vector<const float*> rows(size_t(2 * r + 1));
  for (int32_t y = y0; y < y1; ++y) {
    for (int32_t k = -r; k <= r; ++k) rows[size_t(k + r)] = horizontal.Clamped(y + k);
    float* dst = out.Row(y);
    std::copy_n(rows[0], w, dst);
    for (size_t k = 1; k < rows.size(); ++k) {
      const float* row = rows[k];
      for (int32_t x = 0; x < w; ++x) dst[x] += row[x];
    }
    for (int32_t x = 0; x < w; ++x) dst[x] *= scale;
  }
}
// A bilateral filter of rows [y0, y1) of in into out, mixed over in by mix: a square window of
// radius r with spatial sigma r / 2, range weights from a table over |difference| / rangeSigma
// (none past four sigmas), sums in a fixed order so every band gives the same bytes.
void Bilateral(const Plane& in, Plane& out, int32_t r, float rangeSigma, float mix, int32_t y0, int32_t y1) {
  constexpr int32_t kRangeSteps = 256;
  constexpr float kRangeReach = 4.0f;
  float range[kRangeSteps + 1];
  for (int32_t i = 0; i <= kRangeSteps; ++i) {
    const float u = kRangeReach * float(i) / kRangeSteps;
    range[i] = i == kRangeSteps ? 0.0f : std::exp(-0.5f * u * u);
  }
  const float sigma = std::max(0.5f, 0.5f * float(r));
  std::vector<float> spatial(size_t(2 * r + 1) * size_t(2 * r + 1));
  for (int32_t dy = -r; dy <= r; ++dy)
    for (int32_t dx = -r; dx <= r; ++dx)
      spatial[size_t(dy + r) * size_t(2 * r + 1) + size_t(dx + r)] =
          std::exp(-0.5f * float(dx * dx + dy * dy) / (sigma * sigma));
  const float toStep = rangeSigma > 0 ? kRangeSteps / (kRangeReach * rangeSigma) : 0.0f;
  const int32_t w = in.width;
  std::vector<const float*> rows(size_t(2 * r + 1));
  for (int32_t y = y0; y < y1; ++y) {
    for (int32_t k = -r; k <= r; ++k) rows[size_t(k + r)] = in.Clamped(y + k);
    const float* centre = rows[size_t(r)];
    float* dst = out.Row(y);
    for (int32_t x = 0; x < w; ++x) {
      const float v = centre[x];
      float sum = 0.0f, weights = 0.0f;
      for (int32_t dy = 0; dy <= 2 * r; ++dy) {
        const float* row = rows[size_t(dy)];
        const float* taps = spatial.data() + size_t(dy) * size_t(2 * r + 1);
        for (int32_t dx = -r; dx <= r; ++dx) {
          const float n = row[std::clamp(x + dx, 0, w - 1)];
          const float step = std::min(float(kRangeSteps), std::fabs(n - v) * toStep);
          const float weight = taps[dx + r] * range[int32_t(step)];
          sum += weight * n;
          weights += weight;
        }
      }
      dst[x] = v + mix * (sum / weights - v);
    }
  }
}
}  // namespace

void ApplyDetail(const QVStackDetailPlan& plan, int32_t width, int32_t height, int32_t first, int32_t last,
                 const float* rows, int32_t y0, int32_t y1, float* out) {
  const int32_t w = width;
  // Planes: luminance (as its square root) and the two opponent channels R - Y, B - Y.
  Plane s(w, height, first, last), d1(w, height, first, last), d2(w, height, first, last);
  for (int32_t y = first; y < last; ++y) {
    const float* p = rows + size_t(y - first) * size_t(w) * 3;
    float *ps = s.Row(y), *p1 = d1.Row(y), *p2 = d2.Row(y);
    for (int32_t x = 0; x < w; ++x) {
      const float r = p[3 * x], g = p[3 * x + 1], b = p[3 * x + 2];
      const float luma = kLumaR * r + kLumaG * g + kLumaB * b;
      ps[x] = SquareRoot(std::max(0.0f, luma));
      p1[x] = r - luma;
      p2[x] = b - luma;
    }
  }
  // Chroma: the opponent channels blurred, mixed by the amount (without it, the channels as they are).
  const bool chroma = plan.chromaAmount > 0;
  Plane c1(w, height, y0, chroma ? y1 : y0), c2(w, height, y0, chroma ? y1 : y0);
  if (chroma) {
    Gaussian(d1, c1, plan.chromaSigma, y0, y1);
    Gaussian(d2, c2, plan.chromaSigma, y0, y1);
    for (int32_t y = y0; y < y1; ++y) {
      const float *o1 = d1.Clamped(y), *o2 = d2.Clamped(y);
      float *n1 = c1.Row(y), *n2 = c2.Row(y);
      for (int32_t x = 0; x < w; ++x) {
        n1[x] = o1[x] + plan.chromaAmount * (n1[x] - o1[x]);
        n2[x] = o2[x] + plan.chromaAmount * (n2[x] - o2[x]);
      }
    }
  }
  Plane& chroma1 = chroma ? c1 : d1;
  Plane& chroma2 = chroma ? c2 : d2;
  // Luminance: the self-guided filter, its rows as far as sharpening reads them.
  using Preview = QVStackRecipe::DetailPreview;
  const bool edges = plan.preview == Preview::kEdges;
  const bool sharpen = plan.sharpenAmount > 0 || edges;
  const int32_t sharpenReach = sharpen ? plan.sharpenHalo : 0;
  const int32_t l0 = std::max(first, y0 - sharpenReach), l1 = std::min(last, y1 + sharpenReach);
  // Without noise reduction the smoothed rows are the square root's own, read where they lie:
  // their reads past [l0, l1) clamp alike, as those reach past it only where it ends with the band.
  const bool reduce = plan.lumaAmount > 0;
  Plane smooth(w, height, l0, reduce ? l1 : l0);
  if (plan.lumaAmount > 0 && plan.lumaBilateral) {
    Bilateral(s, smooth, plan.lumaRadius, plan.lumaRangeSigma, std::min(1.0f, 1.5f * plan.lumaAmount), l0, l1);
  } else if (plan.lumaAmount > 0) {
    const int32_t r = plan.lumaRadius;
    const int32_t m0 = std::max(first, l0 - r), m1 = std::min(last, l1 + r);
    Plane squares(w, height, first, last), mean(w, height, m0, m1), meanSquares(w, height, m0, m1);
    for (int32_t y = first; y < last; ++y) {
      const float* src = s.Row(y);
      float* dst = squares.Row(y);
      for (int32_t x = 0; x < w; ++x) dst[x] = src[x] * src[x];
    }
    BoxMean(s, mean, r, m0, m1);
    BoxMean(squares, meanSquares, r, m0, m1);
    Plane a(w, height, m0, m1), b(w, height, m0, m1);
    for (int32_t y = m0; y < m1; ++y) {
      const float *mu = mean.Row(y), *mu2 = meanSquares.Row(y);
      float *pa = a.Row(y), *pb = b.Row(y);
      for (int32_t x = 0; x < w; ++x) {
        const float variance = std::max(0.0f, mu2[x] - mu[x] * mu[x]);
        pa[x] = variance / (variance + plan.lumaEpsilon);
        pb[x] = mu[x] - pa[x] * mu[x];
      }
    }
    Plane meanA(w, height, l0, l1), meanB(w, height, l0, l1);
    BoxMean(a, meanA, r, l0, l1);
    BoxMean(b, meanB, r, l0, l1);
    const float mix = std::min(1.0f, 1.5f * plan.lumaAmount);
    for (int32_t y = l0; y < l1; ++y) {
      const float *src = s.Clamped(y), *pa = meanA.Row(y), *pb = meanB.Row(y);
      float* dst = smooth.Row(y);
      for (int32_t x = 0; x < w; ++x) dst[x] = src[x] + mix * (pa[x] * src[x] + pb[x] - src[x]);
    }
  }
  const Plane& smoothed = reduce ? smooth : s;
  // Sharpening: the unsharp mask of the smoothed square root, masked by its local gradient.
  Plane sharp(w, height, y0, y1);
  std::unique_ptr<Plane> edgeMask;
  if (edges) edgeMask = std::make_unique<Plane>(w, height, y0, y1);
  if (sharpen) {
    Plane blur(w, height, std::max(l0, y0 - 1), std::min(l1, y1 + 1));
    Gaussian(smoothed, blur, plan.sharpenSigma, blur.first, blur.last);
    std::vector<float> maskRow(edgeMask ? 0 : size_t(w));
    for (int32_t y = y0; y < y1; ++y) {
      const float *src = smoothed.Clamped(y), *bl = blur.Clamped(y);
      float* dst = sharp.Row(y);
      float* mask = edgeMask ? edgeMask->Row(y) : maskRow.data();
      if (plan.maskThreshold > 0)
        EdgeMaskRow(bl, blur.Clamped(y - 1), blur.Clamped(y + 1), w, plan.maskThreshold, mask);
      else
        std::fill_n(mask, w, 1.0f);
      const float amount = plan.sharpenAmount;
      for (int32_t x = 0; x < w; ++x) dst[x] = src[x] + amount * mask[x] * (src[x] - bl[x]);
    }
  } else {
    for (int32_t y = y0; y < y1; ++y) std::copy_n(smoothed.Clamped(y), w, sharp.Row(y));
  }
  // Back to RGB: the new luminance with the new opponent channels (a preview: one grey of them).
  for (int32_t y = y0; y < y1; ++y) {
    const float *ps = sharp.Row(y), *p1 = chroma1.Clamped(y), *p2 = chroma2.Clamped(y);
    float* o = out + size_t(y - y0) * size_t(w) * 3;
    if (plan.preview != Preview::kNone) {
      const float* m = edgeMask ? edgeMask->Row(y) : nullptr;
      for (int32_t x = 0; x < w; ++x) {
        const float v = std::max(0.0f, ps[x]);
        float grey = v * v;
        if (plan.preview == Preview::kChroma) grey = std::min(1.0f, 2.0f * std::sqrt(p1[x] * p1[x] + p2[x] * p2[x]));
        if (m) grey = m[x];
        o[3 * x] = o[3 * x + 1] = o[3 * x + 2] = grey;
      }
      continue;
    }
    for (int32_t x = 0; x < w; ++x) {
      const float v = std::max(0.0f, ps[x]);
      const float luma = v * v;
      const float r = luma + p1[x], b = luma + p2[x];
      o[3 * x] = r;
      o[3 * x + 1] = luma - (kLumaR * p1[x] + kLumaB * p2[x]) / kLumaG;
      o[3 * x + 2] = b;
    }
  }
}

}  // namespace stackdetail
