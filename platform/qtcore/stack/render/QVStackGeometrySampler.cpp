// Sampling the geometry stage: the level window, the blitter or warp, and the turn into the
// output's orientation.
#include "QVStackGeometrySampler.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <vector>

#include "QVLog.h"
#include "QVStackBentPlaces.h"
#include "QVStackBicubicRow.h"

namespace {
constexpr double kExact = 1e-7;
constexpr float kToUnit = 1.0f / 65535.0f;
// Places past this are no position of any level (a map gone wrong): refused.
constexpr double kFarPlace = 1e9;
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
  Scratch& working = scratch ? *scratch : own;
  const int err = fMethod == Method::kBent      ? sampleBent(y0, y1, out, rowFloats, working)
                  : fMethod == Method::kBicubic ? sampleWarp(y0, y1, out, rowFloats)
                                                : sampleAxisAligned(y0, y1, out, rowFloats, working);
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
  if (!fTransposed && !fFlipX && !fFlipY) {
    // Upright: each output row is one run of the band's row, three samples of each pixel.
    const size_t width = size_t(turned.width);
    for (int32_t y = y0; y < y1; ++y) {
      float* row = out + int64_t(y - y0) * rowFloats;
      const uint16_t* p = pixels + size_t(y - y0) * width * size_t(planes);
      if (planes == 3) {
        for (size_t k = 0; k < width * 3; ++k) row[k] = p[k] * kToUnit;
      } else {
        for (size_t k = 0; k < width; ++k, p += planes) {
          row[3 * k] = p[0] * kToUnit;
          row[3 * k + 1] = p[1] * kToUnit;
          row[3 * k + 2] = p[2] * kToUnit;
        }
      }
    }
    return 0;
  }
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

int QVStackGeometrySampler::sampleBent(int32_t y0, int32_t y1, float* out, int64_t rowFloats, Scratch& scratch) const {
  const int32_t width = fGeometry.region.width;
  // Where each output pixel's channels land in the level (continuous, pixel centres at +0.5),
  // a row at a time, sampled while the row is at hand. Pixels the transform puts nothing into
  // are black (their place unused, read only where the row marks the pixel covered).
  double* const where = scratch.places.get(size_t(width) * 6);
  uint8_t* const empty = scratch.empty.get(size_t(width));
  QVStackBentPlaces places(fGeometry, fKX, fKY);
  const _QVRect bounds = QVImageGetBounds(fLevel);
  const int32_t planes = QVImageGetNumPlanes(fLevel);
  stackbicubic::Source source;
  source.planes = size_t(planes);
  source.edgeX0 = bounds.x, source.edgeY0 = bounds.y;
  source.edgeX1 = bounds.x + bounds.width - 1, source.edgeY1 = bounds.y + bounds.height - 1;
  // The level's own memory where it is one buffer of 16-bit pixels.
  const bool direct = QVImageIsContiguous(fLevel) && QVImageGetDepth(fLevel) == 16 && planes >= 3 &&
                      QVImageGetColBytes(fLevel) == planes * 2 && QVImageGetRowBytes(fLevel) % 2 == 0;
  const void* locked = direct ? QVImageLockBuffer(fLevel) : nullptr;
  // Otherwise a window of the level, read once for the band: where the nodes of the band's cells
  // say its places lie. A pixel whose taps pass it (it is an estimate) has the window made again
  // from every place of the band, as tight as the taps need, and the band sampled again.
  auto readWindow = [&](const double extent[4]) -> int {
    auto clampX = [&](double v) { return int32_t(std::clamp<double>(v, source.edgeX0, source.edgeX1)); };
    auto clampY = [&](double v) { return int32_t(std::clamp<double>(v, source.edgeY0, source.edgeY1)); };
    source.x0 = clampX(std::floor(extent[0] - 0.5) - 1), source.x1 = clampX(std::floor(extent[2] - 0.5) + 2);
    source.y0 = clampY(std::floor(extent[1] - 0.5) - 1), source.y1 = clampY(std::floor(extent[3] - 0.5) + 2);
    const int32_t ww = source.x1 - source.x0 + 1, wh = source.y1 - source.y0 + 1;
    // Written whole by the read before a tap reads it. Memory new to the buffer is touched here,
    // where the bands fault its pages in side by side, not inside the read of a level in tiles,
    // which holds the level's lock the other bands' reads wait for.
    const size_t samples = size_t(ww) * size_t(wh) * size_t(planes), had = scratch.source.capacity();
    uint16_t* window = scratch.source.get(samples);
    if (scratch.source.capacity() != had) std::memset(window, 0, samples * sizeof(uint16_t));
    source.pixels = window;
    source.stride = size_t(ww) * size_t(planes);
    return QVImageRead(fLevel, {source.x0, source.y0, ww, wh}, 0, -1, window, int64_t(ww) * planes * 2);
  };
  auto far = [](const double extent[4]) {
    return !(std::fabs(extent[0]) < kFarPlace && std::fabs(extent[1]) < kFarPlace && std::fabs(extent[2]) < kFarPlace &&
             std::fabs(extent[3]) < kFarPlace);
  };
  // Every place of the band: false when the photo covers none of its pixels.
  auto exactExtent = [&](double extent[4]) {
    extent[0] = extent[1] = HUGE_VAL, extent[2] = extent[3] = -HUGE_VAL;
    for (int32_t y = y0; y < y1; ++y) {
      places.row(y, where, empty);
      for (int32_t x = 0; x < width; ++x) {
        if (empty[size_t(x)]) continue;
        const double* w = where + size_t(x) * 6;
        for (int c = 0; c < 3; ++c) {
          extent[0] = std::min(extent[0], w[2 * c]), extent[2] = std::max(extent[2], w[2 * c]);
          extent[1] = std::min(extent[1], w[2 * c + 1]), extent[3] = std::max(extent[3], w[2 * c + 1]);
        }
      }
    }
    return extent[0] <= extent[2];
  };
  bool estimated = false;
  if (locked) {
    source.pixels = static_cast<const uint16_t*>(locked);
    source.stride = size_t(QVImageGetRowBytes(fLevel)) / 2;
    source.x0 = source.edgeX0, source.y0 = source.edgeY0, source.x1 = source.edgeX1, source.y1 = source.edgeY1;
  } else {
    double extent[4];
    estimated = places.extent(y0, y1, extent) && !far(extent);
    if (!estimated) {
      if (!exactExtent(extent)) {  // nothing of the photo in these rows
        for (int32_t y = 0; y < y1 - y0; ++y) std::fill_n(out + int64_t(y) * rowFloats, size_t(width) * 3, 0.0f);
        return 0;
      }
      if (far(extent)) return kQVResultBadParam;
    }
    if (int err = readWindow(extent)) return err;
  }
  int err = 0;
  for (int32_t y = y0; y < y1 && !err; ++y) {
    places.row(y, where, empty);
    const stackbicubic::RowResult result =
        stackbicubic::SampleRow(source, where, empty, width, out + int64_t(y - y0) * rowFloats, fWide);
    if (result == stackbicubic::RowResult::kShort && estimated) {
      estimated = false;
      double extent[4];
      // The band has a pixel of the photo (this one): a window of every place, then from its top.
      exactExtent(extent);
      if (far(extent)) {
        err = kQVResultBadParam;
      } else {
        err = readWindow(extent);
        y = y0 - 1;
      }
    } else if (result != stackbicubic::RowResult::kDone) {
      err = kQVResultBadParam;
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
