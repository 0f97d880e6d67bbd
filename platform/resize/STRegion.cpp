// Scaling a region of an image through the scaler calls: the whole image in one run (the enlarger
// mirrors at its edges), or a part with an 8-pixel margin read mirrored, writing only the part.
#include "STRegion.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include "STEnlarger.h"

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

// The rectangle's pixels of the image, what lies outside it mirrored at its edges, packed.
int ReadMirrored(QVImageRef image, _QVRect rect, int channels, int pixelBytes, std::vector<uint8_t>& out) {
  const _QVRect bounds = QVImageGetBounds(image);
  std::vector<uint8_t> whole(size_t(bounds.width) * bounds.height * pixelBytes);
  if (int err = QVImageRead(image, bounds, 0, channels - 1, whole.data(), int64_t(bounds.width) * pixelBytes))
    return err;
  out.resize(size_t(rect.width) * rect.height * pixelBytes);
  for (int y = 0; y < rect.height; ++y) {
    const size_t line = size_t(STEnlarger::mirror(rect.y + y - bounds.y, bounds.height));
    const uint8_t* row = whole.data() + line * bounds.width * pixelBytes;
    uint8_t* to = out.data() + size_t(y) * rect.width * pixelBytes;
    for (int x = 0; x < rect.width; ++x)
      std::copy_n(row + size_t(STEnlarger::mirror(rect.x + x - bounds.x, bounds.width)) * pixelBytes, pixelBytes,
                  to + size_t(x) * pixelBytes);
  }
  return 0;
}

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
                    double scale, QVProgressRef progress) {
  if (!input || !destination || !(scale > 0)) return 1005;
  _QVImageCreateParams params{};
  if (int err = QVImageGetCreateParams(destination, &params)) return err;
  const int32_t layout = LayoutFor(params);
  if (!layout) return 1004;
  const int pixelBytes = params.depth / 8 * params.channels;
  const _QVRect sourceBounds = QVImageGetBounds(input), destinationBounds = QVImageGetBounds(destination);
  if (Same(STRegion::intersect(rect, destinationBounds), destinationBounds)) {
    // The whole image in one run: the scaler mirrors at the edges itself. The source's own memory when it is laid out
    // as the destination is; else a packed copy.
    const bool direct = QVImageIsContiguous(input) && QVImageGetDepth(input) == params.depth &&
                        QVImageGetNumPlanes(input) == params.channels;
    const void* sourcePixels = direct ? QVImageLockBuffer(input) : nullptr;
    const bool locked = sourcePixels != nullptr;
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
  // The destination the source piece maps onto, then the part of it the rectangle is.
  const int32_t ex0 = int32_t(std::lround(sx0 * scale)), ey0 = int32_t(std::lround(sy0 * scale));
  const int32_t ew = int32_t(std::lround(sx1 * scale)) - ex0, eh = int32_t(std::lround(sy1 * scale)) - ey0;
  std::vector<uint8_t> piece;
  if (int err = ReadMirrored(input, s, params.channels, pixelBytes, piece)) return err;
  std::vector<uint8_t> buffer(size_t(ew) * eh * pixelBytes, 0xFF);
  const int err = RunScaler(control, layout, piece.data(), s.width * pixelBytes, s.width, s.height, buffer.data(),
                            ew * pixelBytes, ew, eh, progress);
  if (err == 1007) return err;
  const uint8_t* first = buffer.data() + (size_t(d.y - ey0) * ew + size_t(d.x - ex0)) * pixelBytes;
  const int written = QVImageWrite2(destination, d, 0, params.channels - 1, first, int64_t(ew) * pixelBytes, 0);
  return err ? err : written;
}
