// Sampling the geometry stage: the level window, the blitter or warp, and the turn into the
// output's orientation.
#include "QVStackGeometrySampler.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <vector>

#include "QVLog.h"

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
}  // namespace

int QVStackGeometrySampler::sampleBent(int32_t y0, int32_t y1, float* out, int64_t rowFloats) const {
  const _QVRect& region = fGeometry.region;
  const int32_t width = region.width, rows = y1 - y0;
  // Where each output pixel's channels land in the level (continuous, pixel centres at +0.5).
  // Pixels the transform puts nothing into are black (kept apart, their place unused).
  // Every place is written below (those of empty pixels as 0): the buffer is not cleared first.
  const std::unique_ptr<double[]> where(new double[size_t(width) * size_t(rows) * 6]);
  std::vector<uint8_t> empty(size_t(width) * size_t(rows), 0);
  double minX = HUGE_VAL, minY = HUGE_VAL, maxX = -HUGE_VAL, maxY = -HUGE_VAL;
  const QVStackGeometry& g = fGeometry;
  // The lens model is evaluated exactly at every kBentStep-th column of a row and at the row's
  // last pixel, and interpolated linearly between where the whole span lies inside the photo (the
  // map is smooth there: the error is far below a hundredth of a pixel); elsewhere every pixel.
  constexpr int32_t kBentStep = 8;
  std::vector<double> sensor(size_t(width) * 2);
  for (int32_t y = 0; y < rows; ++y) {
    double* rowWhere = where.get() + size_t(y) * size_t(width) * 6;
    uint8_t* rowEmpty = empty.data() + size_t(y) * size_t(width);
    for (int32_t x = 0; x < width; ++x) {
      const double px = region.x + x + 0.5, py = y0 + y + 0.5;
      if (!g.sensorOf(px, py, sensor[2 * size_t(x)], sensor[2 * size_t(x) + 1])) rowEmpty[x] = 1;
    }
    for (int32_t x0 = 0; x0 < width; x0 += kBentStep) {
      const int32_t x1 = std::min(width - 1, x0 + kBentStep);
      bool inside = true;
      for (int32_t x = x0; x <= x1 && inside; ++x) inside = !rowEmpty[x];
      if (inside && x1 > x0) {
        double* a = rowWhere + size_t(x0) * 6;
        double* b = rowWhere + size_t(x1) * 6;
        g.recorded(sensor[2 * size_t(x0)], sensor[2 * size_t(x0) + 1], a);
        g.recorded(sensor[2 * size_t(x1)], sensor[2 * size_t(x1) + 1], b);
        for (int32_t x = x0 + 1; x < x1; ++x) {
          const double t = double(x - x0) / double(x1 - x0);
          double* w = rowWhere + size_t(x) * 6;
          for (int k = 0; k < 6; ++k) w[k] = a[k] + (b[k] - a[k]) * t;
        }
      } else {
        for (int32_t x = x0; x <= x1; ++x)
          if (!rowEmpty[x]) g.recorded(sensor[2 * size_t(x)], sensor[2 * size_t(x) + 1], rowWhere + size_t(x) * 6);
      }
    }
    // Into the level's pixels, while the row is at hand.
    for (int32_t x = 0; x < width; ++x) {
      double* w = rowWhere + size_t(x) * 6;
      if (rowEmpty[x]) {
        std::fill_n(w, 6, 0.0);
        continue;
      }
      for (int c = 0; c < 3; ++c) {
        const double lx = w[2 * c] * fKX, ly = w[2 * c + 1] * fKY;
        w[2 * c] = lx;
        w[2 * c + 1] = ly;
        minX = std::min(minX, lx), maxX = std::max(maxX, lx);
        minY = std::min(minY, ly), maxY = std::max(maxY, ly);
      }
    }
  }
  if (minX > maxX) {  // nothing of the photo in these rows
    for (int32_t y = 0; y < rows; ++y) std::fill_n(out + int64_t(y) * rowFloats, size_t(width) * 3, 0.0f);
    return 0;
  }
  if (!std::isfinite(minX) || !std::isfinite(minY) || !std::isfinite(maxX) || !std::isfinite(maxY))
    return kQVResultBadParam;
  // The level window the samples need, edges replicated: clamped to the level.
  const _QVRect bounds = QVImageGetBounds(fLevel);
  const int32_t bx1 = bounds.x + bounds.width - 1, by1 = bounds.y + bounds.height - 1;
  auto clampX = [&](double v) { return int32_t(std::clamp<double>(v, bounds.x, bx1)); };
  auto clampY = [&](double v) { return int32_t(std::clamp<double>(v, bounds.y, by1)); };
  const int32_t wx0 = clampX(std::floor(minX - 0.5) - 1), wx1 = clampX(std::floor(maxX - 0.5) + 2);
  const int32_t wy0 = clampY(std::floor(minY - 0.5) - 1), wy1 = clampY(std::floor(maxY - 0.5) + 2);
  const int32_t ww = wx1 - wx0 + 1, wh = wy1 - wy0 + 1;
  const int32_t planes = QVImageGetNumPlanes(fLevel);
  std::vector<uint16_t> window(size_t(ww) * size_t(wh) * size_t(planes));
  if (int err = QVImageRead(fLevel, {wx0, wy0, ww, wh}, 0, -1, window.data(), int64_t(ww) * planes * 2)) return err;
  const size_t stride = size_t(ww) * size_t(planes);
  for (int32_t y = 0; y < rows; ++y) {
    float* row = out + int64_t(y) * rowFloats;
    for (int32_t x = 0; x < width; ++x) {
      const double* w = where.get() + (size_t(y) * size_t(width) + size_t(x)) * 6;
      float* o = row + int64_t(x) * 3;
      if (empty[size_t(y) * size_t(width) + size_t(x)]) {
        o[0] = o[1] = o[2] = 0.0f;
        continue;
      }
      // One set of weights serves every channel recorded at the same place (no fringe profile).
      const bool together = w[0] == w[2] && w[1] == w[3] && w[4] == w[2] && w[5] == w[3];
      for (int c = together ? 1 : 0; c < (together ? 2 : 3); ++c) {
        const double fx = w[2 * c] - 0.5, fy = w[2 * c + 1] - 0.5;
        const double ix = std::floor(fx), iy = std::floor(fy);
        // The taps in single precision (the places stay in double: they are what must be exact).
        float wx[4], wy[4];
        CubicWeights(float(fx - ix), wx);
        CubicWeights(float(fy - iy), wy);
        // Inside the window no tap needs its clamp.
        const int32_t tx = int32_t(ix) - 1, ty = int32_t(iy) - 1;
        const bool inner = ix - 1 >= wx0 && ix + 2 <= wx1 && iy - 1 >= wy0 && iy + 2 <= wy1;
        size_t cols[4], lines[4];
        for (int k = 0; k < 4; ++k) {
          cols[k] = size_t((inner ? tx + k : clampX(ix - 1 + k)) - wx0) * size_t(planes);
          lines[k] = size_t((inner ? ty + k : clampY(iy - 1 + k)) - wy0) * stride;
        }
        float sum[3] = {0, 0, 0};
        for (int j = 0; j < 4; ++j) {
          const uint16_t* line = window.data() + lines[j];
          for (int k = 0; k < 4; ++k) {
            const float weight = wy[j] * wx[k];
            const uint16_t* p = line + cols[k];
            sum[0] += weight * p[0];
            sum[1] += weight * p[1];
            sum[2] += weight * p[2];
          }
        }
        if (together)
          for (int k = 0; k < 3; ++k) o[k] = std::clamp(sum[k] * kToUnit, 0.0f, 1.0f);
        else
          o[c] = std::clamp(sum[c] * kToUnit, 0.0f, 1.0f);
      }
    }
  }
  return 0;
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
