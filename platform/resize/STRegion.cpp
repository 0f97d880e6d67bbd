// Scaling a region of an image through the scaler calls: the whole image in one run (the enlarger
// mirrors at its edges), or a part with an 8-pixel margin: only the source piece under it is read,
// its margins beyond the image mirrored by the tile blitter, and only the part is written.
#include "STRegion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "STEnlarger.h"
#include "YBBlitter.h"
#include "YBScene.h"

namespace {
// The scaler's interleaved layout for the pixels, 0 when it takes none.
int32_t LayoutFor(const _QVImageCreateParams& p) {
  if (p.colorSpaceType != kQVColorSpaceRGB) return 0;
  if (p.depth == 8 && p.channels == 3) return kSTLayoutInterleaved + kSTFormatRGB8;
  if (p.depth == 8 && p.channels == 4) return kSTLayoutInterleaved + kSTFormatRGBA8;
  if (p.depth == 16 && p.channels == 3) return kSTLayoutInterleaved + kSTFormatRGB16;
  if (p.depth == 16 && p.channels == 4) return kSTLayoutInterleaved + kSTFormatRGBA16;
  return 0;
}

int CancelAnswer(void* context) {
  auto progress = static_cast<QVProgressRef>(context);
  return progress && QVProgressGetCancel(progress) ? 1 : 0;
}

// One stretch of a margin beyond an image's edge along an axis: where it lies in the tile, where
// its pixels are read in the tile (inside the image), how many, and whether reversed.
struct MarginRun {
  int32_t to, from, length;
  bool mirrored;
};

// The runs that fill the margins before and after an image of n pixels along an axis, whose first
// pixel lies at `first` in the tile: each margin reads the image mirrored at its edge, then
// straight, then mirrored again (the mirrored extension repeats every 2n pixels).
std::vector<MarginRun> MarginRuns(int32_t first, int32_t n, int32_t before, int32_t after) {
  std::vector<MarginRun> runs;
  // Run k (from 1) covers the distances (k - 1) n + 1 .. k n from the edge before the image and
  // (k - 1) n .. k n - 1 after it; `into` is how far into its n pixels the run starts.
  for (int32_t done = 0, k = 1; done < before; ++k) {
    const int32_t take = std::min(n, before - done), into = done - (k - 1) * n;
    const bool mirrored = k % 2 == 1;
    runs.push_back({first - done - take, first + (mirrored ? into : n - into - take), take, mirrored});
    done += take;
  }
  for (int32_t done = 0, k = 1; done < after; ++k) {
    const int32_t take = std::min(n, after - done), into = done - (k - 1) * n;
    const bool mirrored = k % 2 == 1;
    runs.push_back({first + n + done, first + (mirrored ? n - into - take : into), take, mirrored});
    done += take;
  }
  return runs;
}

// Along one axis: the image [lo, lo + n) and a rectangle [at, at + length) that meets it. The part
// of the image read is what the rectangle covers and what its margins mirror (the image's first
// pixels for a margin before it, its last ones for a margin after); the span is that part and
// the rectangle together. Margins before and after, in pixels.
struct AxisSpan {
  int32_t readFrom, readTo, spanFrom, spanTo, before, after;
};

AxisSpan Span(int32_t lo, int32_t n, int32_t at, int32_t length) {
  AxisSpan a{};
  a.before = std::max(0, lo - at);
  a.after = std::max(0, at + length - (lo + n));
  a.readFrom = std::max(lo, at);
  a.readTo = std::min(lo + n, at + length);
  if (a.before > 0) a.readTo = std::max(a.readTo, lo + std::min(a.before, n));
  if (a.after > 0) a.readFrom = std::min(a.readFrom, lo + n - std::min(a.after, n));
  a.spanFrom = std::min(at, a.readFrom);
  a.spanTo = std::max(at + length, a.readTo);
  return a;
}
}  // namespace

int STRegion::readMirrored(QVImageRef image, _QVRect rect, YBImageTile& outTile, _QVRect within) {
  if (!image || rect.width <= 0 || rect.height <= 0) return 1005;
  _QVImageCreateParams params{};
  if (int err = QVImageGetCreateParams(image, &params)) return err;
  const _QVRect whole = QVImageGetBounds(image);
  const _QVRect bounds = within.width > 0 && within.height > 0 ? within : whole;
  const _QVRect inWhole = intersect(bounds, whole);
  if (inWhole.x != bounds.x || inWhole.y != bounds.y || inWhole.width != bounds.width ||
      inWhole.height != bounds.height)
    return 1005;
  if (bounds.width <= 0 || bounds.height <= 0 || (params.depth != 8 && params.depth != 16) ||
      !intersect(rect, bounds).width)
    return 1005;
  const AxisSpan ax = Span(bounds.x, bounds.width, rect.x, rect.width);
  const AxisSpan ay = Span(bounds.y, bounds.height, rect.y, rect.height);
  // The span's tile: the rectangle's own when what its margins mirror lies inside it (all but
  // rectangles narrower than their margins), else a wider one cut to the rectangle at the end.
  const _QVRect span{ax.spanFrom, ay.spanFrom, ax.spanTo - ax.spanFrom, ay.spanTo - ay.spanFrom};
  const bool own = span.x == rect.x && span.y == rect.y && span.width == rect.width && span.height == rect.height;
  YBImageTile wide;
  YBImageTile& tile = own ? outTile : wide;
  const auto sceneOf = [](_QVRect r) { return YBScene{1, 1, double(r.x), double(r.y), double(r.width), double(r.height)}; };
  if (int err = tile.init(sceneOf(span), params.channels, params.depth / 8, params.channels == 4)) return err;
  if (int err = tile.realloc()) return err;
  const int pixelBytes = tile.pixelBytes(), rowBytes = tile.rowBytes();
  uint8_t* bits = tile.bits();
  const _QVRect read{ax.readFrom, ay.readFrom, ax.readTo - ax.readFrom, ay.readTo - ay.readFrom};
  if (int err = QVImageRead(image, read, 0, params.channels - 1,
                            bits + size_t(read.y - span.y) * rowBytes + size_t(read.x - span.x) * pixelBytes, rowBytes))
    return err;
  // The margins left and right over the rows read, then above and below over whole rows.
  const int planeBytes = tile.planeBytes(), planes = tile.planes();
  const int32_t rowsFrom = read.y - span.y;
  for (const MarginRun& r : MarginRuns(bounds.x - span.x, bounds.width, ax.before, ax.after))
    if (int err = YBBlitter::blit(bits, {r.to, rowsFrom, r.length, read.height}, rowBytes, bits,
                                  {r.from, rowsFrom, r.length, read.height}, rowBytes, planeBytes, planes, kBlitModeCopy,
                                  r.mirrored ? YBBlitter::kMirrorLeftRight : YBBlitter::kMirrorNone))
      return err;
  for (const MarginRun& r : MarginRuns(bounds.y - span.y, bounds.height, ay.before, ay.after))
    if (int err = YBBlitter::blit(bits, {0, r.to, span.width, r.length}, rowBytes, bits, {0, r.from, span.width, r.length},
                                  rowBytes, planeBytes, planes, kBlitModeCopy,
                                  r.mirrored ? YBBlitter::kMirrorTopBottom : YBBlitter::kMirrorNone))
      return err;
  if (own) return 0;
  if (int err = outTile.init(sceneOf(rect), params.channels, params.depth / 8, params.channels == 4)) return err;
  if (int err = outTile.realloc()) return err;
  return outTile.subTileFromTile(wide);
}

namespace {
bool Same(_QVRect a, _QVRect b) { return a.x == b.x && a.y == b.y && a.width == b.width && a.height == b.height; }

// One scaler run from source pixels (sw x sh) into destination pixels (dw x dh).
int RunScaler(STScaleControlStruct control, int32_t layout, const void* source, int32_t sourceRowBytes, int sw, int sh,
              void* destination, int32_t destinationRowBytes, int dw, int dh, QVProgressRef progress) {
  control.cancel = CancelAnswer;
  control.cancelContext = progress;
  STScalerRef scaler = nullptr;
  if (int err = STOpenScaler(&control, &scaler)) return err;
  STStartScaleRecord start{};
  start.size = sizeof(start);
  start.sourceWidth = sw, start.sourceHeight = sh;
  start.destinationWidth = dw, start.destinationHeight = dh;
  start.layout = layout;
  start.alphaFlag = (layout & 0xff) == kSTFormatRGBA8 || (layout & 0xff) == kSTFormatRGBA16 ? 1 : 0;
  start.flag16 = (layout & 0xff) >= kSTFormatRGB16 ? 16 : 0;
  start.one = 1;
  int err = STStartScale(scaler, &start);
  if (err == 0) {
    const void* sources[2] = {source, nullptr};
    void* destinations[2] = {destination, nullptr};
    int32_t sourceBytes = sourceRowBytes, destinationBytes = destinationRowBytes;
    STScaleImageRecord scale{};
    scale.size = sizeof(scale);
    scale.source = sources, scale.sourceRowBytes = &sourceBytes;
    scale.destination = destinations, scale.destinationRowBytes = &destinationBytes;
    scale.two = 2;
    err = STScaleImage(scaler, &scale);
    if (int end = STEndScale(scaler); err == 0) err = end;
  }
  STCloseScaler(scaler);
  return err;
}
}  // namespace

_QVRect STRegion::intersect(_QVRect a, _QVRect b) {
  const int32_t x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
  const int32_t x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
  if (x1 <= x0 || y1 <= y0) return {0, 0, 0, 0};
  return {x0, y0, x1 - x0, y1 - y0};
}

int STRegion::scale(const STScaleControlStruct& control, QVImageRef input, QVImageRef destination, _QVRect rect,
                    double scale, QVProgressRef progress, _QVRect within) {
  if (!input || !destination || !(scale > 0)) return 1005;
  const _QVRect inputBounds = QVImageGetBounds(input);
  if (within.width <= 0 || within.height <= 0) within = inputBounds;
  if (!Same(intersect(within, inputBounds), within)) return 1005;
  _QVImageCreateParams params{};
  if (int err = QVImageGetCreateParams(destination, &params)) return err;
  const int32_t layout = LayoutFor(params);
  if (!layout) return 1004;
  const int pixelBytes = params.depth / 8 * params.channels;
  const _QVRect sourceBounds = within, destinationBounds = QVImageGetBounds(destination);
  if (Same(STRegion::intersect(rect, destinationBounds), destinationBounds)) {
    // The whole image in one run: the scaler mirrors at the edges itself. The source's own memory when it is laid out
    // as the destination is; else a packed copy.
    const bool direct = QVImageIsContiguous(input) && QVImageGetDepth(input) == params.depth &&
                        QVImageGetNumPlanes(input) == params.channels;
    const void* lockedPixels = direct ? QVImageLockBuffer(input) : nullptr;
    const bool locked = lockedPixels != nullptr;
    // The part's first pixel in the input's own memory (its rows stay the input's).
    const void* sourcePixels =
        locked ? static_cast<const uint8_t*>(lockedPixels) +
                     (int64_t(within.y - inputBounds.y) * QVImageGetRowBytes(input) +
                      int64_t(within.x - inputBounds.x) * pixelBytes)
               : nullptr;
    std::vector<uint8_t> source;
    int64_t sourceRowBytes = locked ? QVImageGetRowBytes(input) : int64_t(sourceBounds.width) * pixelBytes;
    if (!sourcePixels) {
      sourceRowBytes = int64_t(sourceBounds.width) * pixelBytes;
      source.resize(size_t(sourceRowBytes) * sourceBounds.height);
      if (int err = QVImageRead(input, sourceBounds, 0, params.channels - 1, source.data(), sourceRowBytes)) {
        return err;
      }
      sourcePixels = source.data();
    }
    void* out = QVImageIsContiguous(destination) ? QVImageLockBuffer(destination) : nullptr;
    std::vector<uint8_t> buffer;
    const int64_t rowBytes = out ? QVImageGetRowBytes(destination) : int64_t(destinationBounds.width) * pixelBytes;
    if (!out) {
      buffer.assign(size_t(rowBytes) * destinationBounds.height, 0xFF);
      out = buffer.data();
    }
    int err = RunScaler(control, layout, sourcePixels, int32_t(sourceRowBytes), sourceBounds.width, sourceBounds.height,
                        out, int32_t(rowBytes), destinationBounds.width, destinationBounds.height, progress);
    if (locked) QVImageUnlockBuffer(input);
    if (buffer.empty()) {
      QVImageUnlockBuffer(destination);
    } else if (err != 1007) {
      const int written =
          QVImageWrite2(destination, destinationBounds, 0, params.channels - 1, buffer.data(), rowBytes, 0);
      if (err == 0) err = written;
    }
    return err;
  }
  // A part: its rectangle grown by 8 pixels, from the source piece under it, read mirrored.
  const _QVRect d = STRegion::intersect(rect, destinationBounds);
  if (!d.width) return 0;
  const _QVRect grown{d.x - 8, d.y - 8, d.width + 16, d.height + 16};
  const double inv = 1.0 / scale;
  const int32_t sx0 = int32_t(std::floor(grown.x * inv)), sy0 = int32_t(std::floor(grown.y * inv));
  const int32_t sx1 = int32_t(std::ceil((grown.x + grown.width) * inv));
  const int32_t sy1 = int32_t(std::ceil((grown.y + grown.height) * inv));
  const _QVRect s{sx0, sy0, sx1 - sx0, sy1 - sy0};
  YBImageTile piece;
  // (Read from the part's place in the input, mirrored at the part's edges.)
  if (int err = readMirrored(input, {s.x + within.x, s.y + within.y, s.width, s.height}, piece, within)) return err;
  if (piece.pixelBytes() != pixelBytes) return 1004;  // the source's samples are not the destination's
  // The piece scaled: the tile of the destination pixels its scene covers at the scale.
  YBImageTile scaled;
  int err = scaled.init({scale, scale, double(s.x), double(s.y), double(s.width), double(s.height)}, piece.planes(),
                        piece.planeBytes(), piece.alpha());
  if (err == 0) err = scaled.realloc();
  if (err) return err;
  const _QVRect e = scaled.pixelRect();
  scaled.fill(0xFF);
  err = RunScaler(control, layout, piece.bits(), piece.rowBytes(), s.width, s.height, scaled.bits(), scaled.rowBytes(),
                  e.width, e.height, progress);
  if (err == 1007) return err;
  const uint8_t* first = scaled.bits() + size_t(d.y - e.y) * scaled.rowBytes() + size_t(d.x - e.x) * pixelBytes;
  const int written = QVImageWrite2(destination, d, 0, params.channels - 1, first, scaled.rowBytes(), 0);
  return err ? err : written;
}
