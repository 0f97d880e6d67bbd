// Sampling the geometry stage: the level window, the blitter or warp, and the turn into the
// output's orientation.
#include "QVStackGeometrySampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "QVLog.h"
#include "QVStackBentPlaces.h"

namespace {
constexpr double kExact = 1e-7;
constexpr float kToUnit = 1.0f / 65535.0f;
// The core's warp spreads a rectangle of this many pixels or more over threads of its own.
constexpr int32_t kWarpPiecePixels = 1 << 16;

bool IsWhole(double v) { return std::fabs(v - std::round(v)) < 1e-6; }
}  // namespace

QVStackGeometrySampler::~QVStackGeometrySampler() {
  if (fBlitter) QVBlitterRelease(fBlitter);
  if (fLevel) QVImageRelease(fLevel);
}

int QVStackGeometrySampler::prepare(const QVStackGeometry& g, QVImageRef level, double kx, double ky) {
  fGeometry = g;
  fLevel = QVImageRetain(level);
  fA = g.a * kx, fB = g.b * kx, fTX = g.tx * kx;
  fC = g.c * ky, fD = g.d * ky, fTY = g.ty * ky;
  fKX = kx, fKY = ky;
  const _QVRect bounds = QVImageGetBounds(level);
  if (g.bent()) {
    fMethod = Method::kBent;
    return 0;
  }
  if (!g.axisAligned) {
    fMethod = Method::kBicubic;
    return 0;
  }
  fTransposed = std::fabs(fA) < kExact;
  const double sx = fTransposed ? fB : fA, sy = fTransposed ? fC : fD;  // level per output pixel
  fFlipX = sx < 0;
  fFlipY = sy < 0;
  fTurnedWidth = fTransposed ? g.outHeight : g.outWidth;
  fTurnedHeight = fTransposed ? g.outWidth : g.outHeight;
  // The level window the whole output covers.
  const double xs[2] = {fTX, fTX + (fTransposed ? fB * g.outHeight : fA * g.outWidth)};
  const double ys[2] = {fTY, fTY + (fTransposed ? fC * g.outWidth : fD * g.outHeight)};
  const double x0 = std::min(xs[0], xs[1]), x1 = std::max(xs[0], xs[1]);
  const double y0 = std::min(ys[0], ys[1]), y1 = std::max(ys[0], ys[1]);
  const bool unit = std::fabs(std::fabs(sx) - 1.0) < kExact && std::fabs(std::fabs(sy) - 1.0) < kExact;
  if (unit && IsWhole(x0) && IsWhole(y0) && x0 >= bounds.x - 1e-6 && y0 >= bounds.y - 1e-6 &&
      x1 <= bounds.x + bounds.width + 1e-6 && y1 <= bounds.y + bounds.height + 1e-6) {
    fMethod = Method::kCopy;
    fWindow = {int32_t(std::lround(x0)), int32_t(std::lround(y0)), fTurnedWidth, fTurnedHeight};
    return 0;
  }
  // sx and sy are level pixels per output pixel: above 1 a reduction, which Lanczos-3 filters. An
  // enlargement on either axis, or a crop reaching past the level (a filled crop, whose part of
  // the level the resampling blitter would stretch over the whole output), takes the bicubic warp.
  const bool inside = x0 >= bounds.x - 1e-6 && y0 >= bounds.y - 1e-6 && x1 <= bounds.x + bounds.width + 1e-6 &&
                      y1 <= bounds.y + bounds.height + 1e-6;
  if (std::fabs(sx) < 1.0 - kExact || std::fabs(sy) < 1.0 - kExact || QVImageGetDepth(level) != 16 || !inside) {
    fMethod = Method::kBicubic;
    return 0;
  }
  const int32_t wx0 = std::max<int32_t>(bounds.x, int32_t(std::lround(x0)));
  const int32_t wy0 = std::max<int32_t>(bounds.y, int32_t(std::lround(y0)));
  const int32_t wx1 = std::min<int32_t>(bounds.x + bounds.width, int32_t(std::lround(x1)));
  const int32_t wy1 = std::min<int32_t>(bounds.y + bounds.height, int32_t(std::lround(y1)));
  fWindow = {wx0, wy0, std::max(1, wx1 - wx0), std::max(1, wy1 - wy0)};
  fMethod = Method::kLanczos;
  return QVBlitterCreate({0, 0, fWindow.width, fWindow.height}, {0, 0, fTurnedWidth, fTurnedHeight},
                         uint32_t(QVImageGetNumPlanes(level)), 16, kQVAccelerateBlitModeLanczos3, &fBlitter);
}

int QVStackGeometrySampler::sampleRows(int32_t y0, int32_t y1, float* out, int64_t rowFloats, Scratch* scratch) const {
  if (y1 <= y0) return 0;
  Scratch own;
  const int err = fMethod == Method::kBent      ? sampleBent(y0, y1, out, rowFloats)
                  : fMethod == Method::kBicubic ? sampleWarp(y0, y1, out, rowFloats)
                                                : sampleAxisAligned(y0, y1, out, rowFloats, scratch ? *scratch : own);
  if (err == 0 && fGeometry.vignette != 0) applyVignette(y0, y1, out, rowFloats);
  return err;
}

int QVStackGeometrySampler::sampleAxisAligned(int32_t y0, int32_t y1, float* out, int64_t rowFloats,
                                              Scratch& scratch) const {
  const _QVRect& region = fGeometry.region;
  // The band in the level's orientation: i along level x, j along level y.
  const int32_t ox0 = region.x, ox1 = region.x + region.width;
  int32_t i0, i1, j0, j1;
  auto span = [](int32_t a, int32_t b, bool flip, int32_t n, int32_t& lo, int32_t& hi) {
    lo = flip ? n - b : a;
    hi = flip ? n - a : b;
  };
  if (!fTransposed) {
    span(ox0, ox1, fFlipX, fTurnedWidth, i0, i1);
    span(y0, y1, fFlipY, fTurnedHeight, j0, j1);
  } else {
    span(y0, y1, fFlipX, fTurnedWidth, i0, i1);
    span(ox0, ox1, fFlipY, fTurnedHeight, j0, j1);
  }
  const _QVRect turned{i0, j0, i1 - i0, j1 - j0};
  const int32_t planes = QVImageGetNumPlanes(fLevel);
  // Both buffers are written whole (the read or the blit) before they are read.
  uint16_t* pixels = scratch.pixels.get(size_t(turned.width) * size_t(turned.height) * size_t(planes));
  int err = 0;
  if (fMethod == Method::kCopy) {
    err = QVImageRead(fLevel, {fWindow.x + turned.x, fWindow.y + turned.y, turned.width, turned.height}, 0, -1, pixels,
                      int64_t(turned.width) * planes * 2);
  } else {
    _QVRect core{}, filter{};
    err = QVBlitterGetSourceROI(fBlitter, turned, &core, &filter);
    const uint16_t* source = nullptr;
    if (!err) {
      uint16_t* read = scratch.source.get(size_t(filter.width) * size_t(filter.height) * size_t(planes));
      err = QVImageRead(fLevel, {fWindow.x + filter.x, fWindow.y + filter.y, filter.width, filter.height}, 0, -1, read,
                        int64_t(filter.width) * planes * 2);
      source = read;
    }
    if (!err)
      err = QVBlitterBlit(fBlitter, source, uint32_t(filter.width * planes * 2), core, filter, pixels,
                          uint32_t(turned.width * planes * 2), turned);
  }
  if (err) return err;
  // Into the output's orientation, as floats.
  for (int32_t y = y0; y < y1; ++y) {
    float* row = out + int64_t(y - y0) * rowFloats;
    for (int32_t x = ox0; x < ox1; ++x) {
      int32_t i, j;
      if (!fTransposed) {
        i = fFlipX ? fTurnedWidth - 1 - x : x;
        j = fFlipY ? fTurnedHeight - 1 - y : y;
      } else {
        i = fFlipX ? fTurnedWidth - 1 - y : y;
        j = fFlipY ? fTurnedHeight - 1 - x : x;
      }
      const uint16_t* p =
          pixels + (size_t(j - turned.y) * size_t(turned.width) + size_t(i - turned.x)) * size_t(planes);
      float* o = row + int64_t(x - ox0) * 3;
      o[0] = p[0] * kToUnit;
      o[1] = p[1] * kToUnit;
      o[2] = p[2] * kToUnit;
    }
  }
  return 0;
}

int QVStackGeometrySampler::sampleWarp(int32_t y0, int32_t y1, float* out, int64_t rowFloats) const {
  const _QVRect& region = fGeometry.region;
  // The warp writes a float image over the caller's rows; it takes the map level -> output.
  const double det = fA * fD - fB * fC;
  if (!(std::fabs(det) > 0)) return kQVResultBadParam;
  const double ia = fD / det, ib = -fB / det, ic = -fC / det, id = fA / det;
  const QVAffineTransform toOutput{
      float(ia), float(ib), float(ic), float(id), float(-(ia * fTX + ib * fTY)), float(-(ic * fTX + id * fTY))};
  // Pieces small enough that the warp does not start threads of its own: the bands are already
  // spread over the processors.
  const int32_t pieceRows = std::max(1, (kWarpPiecePixels - 1) / std::max(1, region.width));
  std::vector<float> packed;
  for (int32_t top = y0; top < y1; top += pieceRows) {
    const _QVRect piece{region.x, top, region.width, std::min(pieceRows, y1 - top)};
    float* rows = out + int64_t(top - y0) * rowFloats;
    float* target = rows;
    if (rowFloats != int64_t(region.width) * 3) {
      packed.resize(size_t(piece.width) * size_t(piece.height) * 3);
      target = packed.data();
    }
    QVImageRef image = nullptr;
    int err = QVImageCreateMemory(piece, 32, 3, kQVColorSpaceRGB, 0, target, &image);
    if (!err) err = QVImageTransformImageWithMethodReplicatingEdges(fLevel, image, piece, toOutput, 3);
    if (image) QVImageRelease(image);
    if (err) return err;
    if (target != rows)
      for (int32_t r = 0; r < piece.height; ++r)
        std::copy_n(packed.data() + size_t(r) * size_t(piece.width) * 3, size_t(piece.width) * 3,
                    rows + int64_t(r) * rowFloats);
  }
  return 0;
}

namespace {
// Catmull-Rom weights of the four pixels around a position t (0..1) past the second.
void CubicWeights(float t, float w[4]) {
  const float t2 = t * t, t3 = t2 * t;
  w[0] = -0.5f * t3 + t2 - 0.5f * t;
  w[1] = 1.5f * t3 - 2.5f * t2 + 1.0f;
  w[2] = -1.5f * t3 + 2.0f * t2 + 0.5f * t;
  w[3] = 0.5f * t3 - 0.5f * t2;
}

// The level's pixels the bent map's taps read: the level's own memory where it has one, a
// window read for the band otherwise; x0..x1 and y0..y1 (inclusive) are the level's pixels it
// holds, whose edges taps past them replicate.
struct BentSource {
  const uint16_t* pixels = nullptr;  // the pixel (x0, y0)
  size_t stride = 0;                 // samples a row
  size_t planes = 3;
  int32_t x0 = 0, y0 = 0, x1 = 0, y1 = 0;
};

// Places past this are no position of any level (a map gone wrong): refused.
constexpr double kFarPlace = 1e9;

// The bicubic sample at the level place (lx, ly) (pixel centres at +0.5): of every channel into
// o[0..2] (kAll), or of channel c alone into o[c]. False for a place no level has.
template <bool kAll>
bool BicubicAt(const BentSource& s, double lx, double ly, int c, float* o) {
  const double fx = lx - 0.5, fy = ly - 0.5;
  if (!(std::fabs(fx) < kFarPlace && std::fabs(fy) < kFarPlace)) return false;
  const double ix = std::floor(fx), iy = std::floor(fy);
  // The taps in single precision (the places stay in double: they are what must be exact).
  float wx[4], wy[4];
  CubicWeights(float(fx - ix), wx);
  CubicWeights(float(fy - iy), wy);
  const int32_t tx = int32_t(ix) - 1, ty = int32_t(iy) - 1;
  // Inside the source no tap needs its clamp.
  const bool inner = tx >= s.x0 && tx + 3 <= s.x1 && ty >= s.y0 && ty + 3 <= s.y1;
  size_t cols[4], lines[4];
  for (int k = 0; k < 4; ++k) {
    cols[k] = size_t((inner ? tx + k : std::clamp(tx + k, s.x0, s.x1)) - s.x0) * s.planes;
    lines[k] = size_t((inner ? ty + k : std::clamp(ty + k, s.y0, s.y1)) - s.y0) * s.stride;
  }
  if constexpr (kAll) {
    float sums[3] = {0, 0, 0};
    for (int j = 0; j < 4; ++j) {
      const uint16_t* line = s.pixels + lines[j];
      for (int k = 0; k < 4; ++k) {
        const float weight = wy[j] * wx[k];
        const uint16_t* p = line + cols[k];
        sums[0] += weight * p[0];
        sums[1] += weight * p[1];
        sums[2] += weight * p[2];
      }
    }
    for (int k = 0; k < 3; ++k) o[k] = std::clamp(sums[k] * kToUnit, 0.0f, 1.0f);
  } else {
    float sum = 0;
    for (int j = 0; j < 4; ++j) {
      const uint16_t* line = s.pixels + lines[j] + c;
      for (int k = 0; k < 4; ++k) sum += wy[j] * wx[k] * line[cols[k]];
    }
    o[c] = std::clamp(sum * kToUnit, 0.0f, 1.0f);
  }
  return true;
}

#if defined(__SSE2__)
// CubicWeights of four positions at once, lane by lane in the same operations.
void CubicWeightsLanes(__m128 t, __m128 w[4]) {
  const __m128 t2 = _mm_mul_ps(t, t), t3 = _mm_mul_ps(t2, t);
  auto k = [](float v) { return _mm_set1_ps(v); };
  w[0] = _mm_sub_ps(_mm_add_ps(_mm_mul_ps(k(-0.5f), t3), t2), _mm_mul_ps(k(0.5f), t));
  w[1] = _mm_add_ps(_mm_sub_ps(_mm_mul_ps(k(1.5f), t3), _mm_mul_ps(k(2.5f), t2)), k(1.0f));
  w[2] = _mm_add_ps(_mm_add_ps(_mm_mul_ps(k(-1.5f), t3), _mm_mul_ps(k(2.0f), t2)), _mm_mul_ps(k(0.5f), t));
  w[3] = _mm_sub_ps(_mm_mul_ps(k(0.5f), t3), _mm_mul_ps(k(0.5f), t2));
}

// The taps x0.., y0.. (nx by ny, 4 or 5) summed lane by lane with the weights of each lane
// across and down, the first three lanes into o[0..2].
[[gnu::always_inline]] inline void SumTaps(const BentSource& s, int32_t x0, int32_t y0, int32_t nx, int32_t ny,
                                           const __m128 lanesX[5], const __m128 lanesY[5], float* o) {
  const bool inner = x0 >= s.x0 && x0 + nx - 1 <= s.x1 && y0 >= s.y0 && y0 + ny - 1 <= s.y1;
  size_t cols[5], lines[5];
  for (int k = 0; k < nx; ++k) cols[k] = size_t((inner ? x0 + k : std::clamp(x0 + k, s.x0, s.x1)) - s.x0) * s.planes;
  for (int k = 0; k < ny; ++k) lines[k] = size_t((inner ? y0 + k : std::clamp(y0 + k, s.y0, s.y1)) - s.y0) * s.stride;
  // Separable: each row's taps across, then the rows down, in pairs (short chains of sums).
  const __m128i zero = _mm_setzero_si128();
  auto tap = [&](const uint16_t* line, int k) {
    const uint16_t* p = line + cols[k];
    uint32_t redGreen;
    std::memcpy(&redGreen, p, sizeof redGreen);
    const __m128i v = _mm_insert_epi16(_mm_cvtsi32_si128(int32_t(redGreen)), p[2], 2);
    return _mm_mul_ps(lanesX[k], _mm_cvtepi32_ps(_mm_unpacklo_epi16(v, zero)));
  };
  __m128 even = _mm_setzero_ps(), odd = _mm_setzero_ps();
  for (int j = 0; j < ny; ++j) {
    const uint16_t* line = s.pixels + lines[j];
    __m128 across = _mm_add_ps(_mm_add_ps(tap(line, 0), tap(line, 2)), _mm_add_ps(tap(line, 1), tap(line, 3)));
    if (nx == 5) across = _mm_add_ps(across, tap(line, 4));
    const __m128 weighted = _mm_mul_ps(lanesY[j], across);
    if (j % 2)
      odd = _mm_add_ps(odd, weighted);
    else
      even = _mm_add_ps(even, weighted);
  }
  const __m128 sum = _mm_add_ps(even, odd);
  alignas(16) float sums[4];
  _mm_store_ps(sums, sum);
  for (int c = 0; c < 3; ++c) o[c] = std::clamp(sums[c] * kToUnit, 0.0f, 1.0f);
}

// The bicubic sample of all three channels at the one place (lx, ly): 1, or 0 for a place no
// level has. The same floats as BicubicLanesAt with the three places equal.
int BicubicSharedAt(const BentSource& s, double lx, double ly, float* o) {
  const double fx = lx - 0.5, fy = ly - 0.5;
  if (!(std::fabs(fx) < kFarPlace && std::fabs(fy) < kFarPlace)) return 0;
  const double ix = std::floor(fx), iy = std::floor(fy);
  __m128 wx[5], wy[5];
  CubicWeightsLanes(_mm_set1_ps(float(fx - ix)), wx);
  CubicWeightsLanes(_mm_set1_ps(float(fy - iy)), wy);
  SumTaps(s, int32_t(ix) - 1, int32_t(iy) - 1, 4, 4, wx, wy, o);
  return 1;
}

// The three channels' bicubic samples at their places w (x then y of red, green, blue) side by
// side in one vector, over the union of the channels' 4 x 4 taps, a channel's weight 0 on the
// taps that are not its own. 1 done, 0 a
// place no level has, -1 channels too far apart for one 5 x 5 union (sampled one by one then).
int BicubicLanesAt(const BentSource& s, const double w[6], float* o) {
  double f[6], base[6];
  for (int i = 0; i < 6; ++i) {
    f[i] = w[i] - 0.5;
    if (!(std::fabs(f[i]) < kFarPlace)) return 0;
    base[i] = std::floor(f[i]);
  }
  int32_t tx[3], ty[3];
  for (int c = 0; c < 3; ++c) tx[c] = int32_t(base[2 * c]) - 1, ty[c] = int32_t(base[2 * c + 1]) - 1;
  const int32_t x0 = std::min({tx[0], tx[1], tx[2]}), y0 = std::min({ty[0], ty[1], ty[2]});
  const int32_t nx = std::max({tx[0], tx[1], tx[2]}) - x0 + 4, ny = std::max({ty[0], ty[1], ty[2]}) - y0 + 4;
  if (nx > 5 || ny > 5) return -1;
  __m128 wx[4], wy[4];
  CubicWeightsLanes(_mm_setr_ps(float(f[0] - base[0]), float(f[2] - base[2]), float(f[4] - base[4]), 0.0f), wx);
  CubicWeightsLanes(_mm_setr_ps(float(f[1] - base[1]), float(f[3] - base[3]), float(f[5] - base[5]), 0.0f), wy);
  // Each channel's weights at its own offset inside the union (where the channels share their
  // taps, the weights as they are).
  __m128 lanesX[5], lanesY[5];
  auto spread = [](const __m128 own[4], const int32_t offsets[3], int32_t n, __m128 lanes[5]) {
    if (n == 4) {
      std::copy_n(own, 4, lanes);
      return;
    }
    // Offsets 0 or 1: a lane's weight k of the union is its own k, or its own k - 1.
    const __m128i at = _mm_setr_epi32(offsets[0], offsets[1], offsets[2], 0);
    const __m128 first = _mm_castsi128_ps(_mm_cmpeq_epi32(at, _mm_setzero_si128()));
    const __m128 second = _mm_castsi128_ps(_mm_cmpeq_epi32(at, _mm_set1_epi32(1)));
    for (int k = 0; k < 5; ++k) {
      const __m128 mine = k < 4 ? _mm_and_ps(first, own[k]) : _mm_setzero_ps();
      lanes[k] = k > 0 ? _mm_or_ps(mine, _mm_and_ps(second, own[k - 1])) : mine;
    }
  };
  const int32_t offsetsX[3] = {tx[0] - x0, tx[1] - x0, tx[2] - x0}, offsetsY[3] = {ty[0] - y0, ty[1] - y0, ty[2] - y0};
  spread(wx, offsetsX, nx, lanesX);
  spread(wy, offsetsY, ny, lanesY);
  SumTaps(s, x0, y0, nx, ny, lanesX, lanesY, o);
  return 1;
}
#endif
}  // namespace

int QVStackGeometrySampler::sampleBent(int32_t y0, int32_t y1, float* out, int64_t rowFloats) const {
  const int32_t width = fGeometry.region.width;
  // Where each output pixel's channels land in the level (continuous, pixel centres at +0.5),
  // a row at a time, sampled while the row is at hand. Pixels the transform puts nothing into
  // are black (their place unused).
  std::vector<double> where(size_t(width) * 6);
  std::vector<uint8_t> empty(static_cast<size_t>(width));
  QVStackBentPlaces places(fGeometry, fKX, fKY);
  const _QVRect bounds = QVImageGetBounds(fLevel);
  const int32_t planes = QVImageGetNumPlanes(fLevel);
  BentSource source;
  source.planes = size_t(planes);
  // The level's own memory where it is one buffer of 16-bit pixels.
  const bool direct = QVImageIsContiguous(fLevel) && QVImageGetDepth(fLevel) == 16 && planes >= 3 &&
                      QVImageGetColBytes(fLevel) == planes * 2 && QVImageGetRowBytes(fLevel) % 2 == 0;
  const void* locked = direct ? QVImageLockBuffer(fLevel) : nullptr;
  std::vector<uint16_t> window;
  if (locked) {
    source.pixels = static_cast<const uint16_t*>(locked);
    source.stride = size_t(QVImageGetRowBytes(fLevel)) / 2;
    source.x0 = bounds.x, source.y0 = bounds.y;
    source.x1 = bounds.x + bounds.width - 1, source.y1 = bounds.y + bounds.height - 1;
  } else {
    // Otherwise the window of the level the band's places need, edges replicated, read once.
    double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
    for (int32_t y = y0; y < y1; ++y) {
      places.row(y, where.data(), empty.data());
      for (int32_t x = 0; x < width; ++x) {
        if (empty[size_t(x)]) continue;
        const double* w = where.data() + size_t(x) * 6;
        for (int c = 0; c < 3; ++c) {
          minX = std::min(minX, w[2 * c]), maxX = std::max(maxX, w[2 * c]);
          minY = std::min(minY, w[2 * c + 1]), maxY = std::max(maxY, w[2 * c + 1]);
        }
      }
    }
    if (minX > maxX) {  // nothing of the photo in these rows
      for (int32_t y = 0; y < y1 - y0; ++y) std::fill_n(out + int64_t(y) * rowFloats, size_t(width) * 3, 0.0f);
      return 0;
    }
    if (!(std::fabs(minX) < kFarPlace && std::fabs(maxX) < kFarPlace && std::fabs(minY) < kFarPlace &&
          std::fabs(maxY) < kFarPlace))
      return kQVResultBadParam;
    const int32_t bx1 = bounds.x + bounds.width - 1, by1 = bounds.y + bounds.height - 1;
    auto clampX = [&](double v) { return int32_t(std::clamp<double>(v, bounds.x, bx1)); };
    auto clampY = [&](double v) { return int32_t(std::clamp<double>(v, bounds.y, by1)); };
    source.x0 = clampX(std::floor(minX - 0.5) - 1), source.x1 = clampX(std::floor(maxX - 0.5) + 2);
    source.y0 = clampY(std::floor(minY - 0.5) - 1), source.y1 = clampY(std::floor(maxY - 0.5) + 2);
    const int32_t ww = source.x1 - source.x0 + 1, wh = source.y1 - source.y0 + 1;
    window.resize(size_t(ww) * size_t(wh) * size_t(planes));
    if (int err = QVImageRead(fLevel, {source.x0, source.y0, ww, wh}, 0, -1, window.data(), int64_t(ww) * planes * 2))
      return err;
    source.pixels = window.data();
    source.stride = size_t(ww) * size_t(planes);
  }
  int err = 0;
  for (int32_t y = y0; y < y1 && !err; ++y) {
    places.row(y, where.data(), empty.data());
    float* row = out + int64_t(y - y0) * rowFloats;
    for (int32_t x = 0; x < width; ++x) {
      float* o = row + int64_t(x) * 3;
      if (empty[size_t(x)]) {
        o[0] = o[1] = o[2] = 0.0f;
        continue;
      }
      const double* w = where.data() + size_t(x) * 6;
#if defined(__SSE2__)
      const bool shared = w[0] == w[2] && w[1] == w[3] && w[4] == w[2] && w[5] == w[3];
      const int lanes = shared ? BicubicSharedAt(source, w[2], w[3], o) : BicubicLanesAt(source, w, o);
      const bool placed =
          lanes == 1 || (lanes == -1 && BicubicAt<false>(source, w[0], w[1], 0, o) &&
                         BicubicAt<false>(source, w[2], w[3], 1, o) && BicubicAt<false>(source, w[4], w[5], 2, o));
#else
      // One set of weights serves every channel recorded at the same place (no fringe profile).
      const bool together = w[0] == w[2] && w[1] == w[3] && w[4] == w[2] && w[5] == w[3];
      const bool placed = together ? BicubicAt<true>(source, w[2], w[3], 0, o)
                                   : BicubicAt<false>(source, w[0], w[1], 0, o) &&
                                         BicubicAt<false>(source, w[2], w[3], 1, o) &&
                                         BicubicAt<false>(source, w[4], w[5], 2, o);
#endif
      if (!placed) {
        err = kQVResultBadParam;
        break;
      }
    }
  }
  if (locked) QVImageUnlockBuffer(fLevel);
  return err;
}

void QVStackGeometrySampler::applyVignette(int32_t y0, int32_t y1, float* out, int64_t rowFloats) const {
  const _QVRect& region = fGeometry.region;
  const QVStackGeometry& g = fGeometry;
  for (int32_t y = y0; y < y1; ++y) {
    float* row = out + int64_t(y - y0) * rowFloats;
    for (int32_t x = 0; x < region.width; ++x) {
      const double px = region.x + x + 0.5, py = y + 0.5;
      double at[6], sx = 0, sy = 0;
      if (!g.sensorOf(px, py, sx, sy)) continue;
      g.recorded(sx, sy, at);
      const float gain = float(g.vignetteGain(at[2], at[3]));
      for (int c = 0; c < 3; ++c) row[x * 3 + c] *= gain;
    }
  }
}
