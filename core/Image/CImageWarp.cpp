// The affine warp: preparation (inverse, source box, copy path, edge rule), one read of the
// source area (clipped to the source and the edge rule's nearest pixels; in place, the rule left
// to the kernels, when the source is in memory and its edges replicate) through an image access,
// and the destination rows, in bands over the blitters' threads when the rectangle is large.
#include "CImageWarp.h"

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <cstring>
#include <new>
#include <vector>

#include "BlitThreads.h"
#include "CImageWarpKernels.h"
#include "ImageBuffer.h"
#include "ImageRects.h"
#include "QVImageAccess.h"
#include "QVLog.h"

void CImageWarpLog(int code, int line) {
  if (code != 0 && code != kQVResultCancelled) QVLogEvent(code, "QVImageAffineTransform", line);
}

namespace {

// Destination rows are handed to threads in bands once the rectangle has this many pixels.
constexpr int64_t kThreadedPixels = 1 << 16;

// The whole-pixel part of a coefficient x 100, as the copy test compares it.
int32_t Percent(float coefficient) { return static_cast<int32_t>(coefficient * 100.0f); }

// The background of the edge rule in the source's sample type, alpha 0.
void MakeBackground(QVImageRef source, const float* colour, uint8_t* pixel) {
  const int32_t depth = QVImageGetDepth(source);
  const int32_t planes = QVImageGetNumPlanes(source);
  const int32_t colours = planes - (QVImageGetTransparency(source) ? 1 : 0);
  for (int32_t k = 0; k < planes; ++k) {
    const float p = k < colours ? colour[k] : 0.0f;
    // Truncated toward zero; values outside 0..1 are held to the sample's range.
    const float q = p > 0.0f ? std::min(p, 1.0f) : 0.0f;
    if (depth == 8)
      pixel[k] = static_cast<uint8_t>(q * 255.0f);
    else if (depth == 16)
      reinterpret_cast<uint16_t*>(pixel)[k] = static_cast<uint16_t>(q * 65535.0f);
    else
      reinterpret_cast<float*>(pixel)[k] = k < colours ? p : 0.0f;
  }
}

// rect grown by the given margins; false when an edge leaves the 32-bit range.
bool Grow(const _QVRect& rect, int32_t left, int32_t top, int32_t right, int32_t bottom, _QVRect* out) {
  const int64_t x = int64_t{rect.x} - left, y = int64_t{rect.y} - top;
  const int64_t w = int64_t{rect.width} + left + right, h = int64_t{rect.height} + top + bottom;
  if (x < INT32_MIN || y < INT32_MIN || x + w > INT32_MAX || y + h > INT32_MAX || w > INT32_MAX || h > INT32_MAX)
    return false;
  *out = {int32_t(x), int32_t(y), int32_t(w), int32_t(h)};
  return true;
}

// One axis of the source area to read. Each sample reads taps pixels onward from its first
// tap, which lies in [first, last]; the source covers [lo, hi). Every tap of a sample whose
// first tap lies at or before lo - taps, or at or after hi, lies beyond that edge, where the
// edge rule gives each row (or column) one value: the first tap is held to [lo - taps, hi]
// and only what the held taps reach is read, however far the area reaches beyond the source.
struct AxisClip {
  int32_t tapFirst, tapLast;  // what first taps are held to
  int32_t readFirst, readEnd;
};

AxisClip ClipAxis(int32_t first, int32_t last, int32_t lo, int32_t hi, int32_t taps) {
  const int64_t tapFirst = int64_t{lo} - taps, tapLast = std::max(lo, hi);
  const int64_t a = std::clamp<int64_t>(first, tapFirst, tapLast), b = std::clamp<int64_t>(last, tapFirst, tapLast);
  // Each bound lies between the area's and the source's edges: all fit in 32 bits.
  return {int32_t(std::max<int64_t>(tapFirst, INT32_MIN)), int32_t(tapLast), int32_t(a), int32_t(b + taps)};
}

}  // namespace

int CImageWarpCopy(QVImageRef source, QVImageRef destination, const _QVRect& srcRect, const _QVRect& dstRect) {
  // Only the part of the destination rectangle inside the destination is written.
  const _QVRect d = ClipRect(dstRect, QVImageGetBounds(destination));
  if (RectIsEmpty(d)) return 0;
  const _QVRect s = {srcRect.x + (d.x - dstRect.x), srcRect.y + (d.y - dstRect.y), d.width, d.height};
  const int64_t rowBytes = int64_t{QVImageGetColBytes(destination)} * d.width;
  ImageBuffer buffer;
  if (!buffer.Reserve(uint64_t(rowBytes) * uint64_t(d.height))) {
    QV_WARP_LOG(kQVResultNoMemory);
    return kQVResultNoMemory;
  }
  int err = QVImageRead2(source, s, QVImageGetLoPlane(source), -1, buffer.data(), rowBytes, 0);
  if (err == 0) err = QVImageWrite2(destination, d, QVImageGetLoPlane(destination), -1, buffer.data(), rowBytes, 0);
  QV_WARP_LOG(err);
  return err;
}

int CImageWarpTransform(QVImageRef source, QVImageRef destination, const _QVRect& destRect,
                        const QVAffineTransform& transform, const float* edges, int32_t method) {
  if (RectIsEmpty(destRect)) return 0;
  const QVAffineTransform inverse = QVAffineTransformInvert(transform);
  _QVRect box = QVAffineTransformTransformRect(destRect, inverse);
  const int32_t srcDepth = QVImageGetDepth(source), dstDepth = QVImageGetDepth(destination);
  const int32_t planes = QVImageGetNumPlanes(source), dstPlanes = QVImageGetNumPlanes(destination);

  if (srcDepth == dstDepth && planes == dstPlanes && Percent(inverse.a) == 100 && Percent(inverse.b) == 0 &&
      Percent(inverse.c) == 0 && Percent(inverse.d) == 100 && box.width == destRect.width &&
      box.height == destRect.height && RectInside(box, QVImageGetBounds(source)))
    return CImageWarpCopy(source, destination, box, destRect);

  if ((srcDepth != 8 && srcDepth != 16 && srcDepth != 32) || (dstDepth != 8 && dstDepth != 16 && dstDepth != 32))
    return kQVResultUnsupportedFormat;
  // The destination pixel holds the source's samples and at most one more.
  if (planes < 1 || (dstPlanes != planes && dstPlanes != planes + 1)) {
    QV_WARP_LOG(kQVResultBadParam);
    return kQVResultBadParam;
  }
  const CImageWarpRowFn kernel = CImageWarpGetRowFn(method, srcDepth, dstDepth, planes);
  if (!kernel) {
    QV_WARP_LOG(kQVResultBadParam);
    return kQVResultBadParam;
  }
  // A box that lost its last pixel to the rounding margin still samples one pixel.
  box.width = std::max(box.width, 1);
  box.height = std::max(box.height, 1);
  _QVRect area;
  const bool fits = method == 1   ? Grow(box, 0, 0, 0, 0, &area)
                    : method == 2 ? Grow(box, 1, 1, 1, 1, &area)
                                  : Grow(box, 1, 1, 2, 2, &area);
  if (!fits) {
    QV_WARP_LOG(kQVResultBadParam);
    return kQVResultBadParam;
  }

  uint8_t background[64] = {};
  const bool replicate = edges == kReplicatingEdges;
  const bool hasBackground = edges && !replicate;
  if (hasBackground) {
    if (QVImageGetColBytes(source) > int32_t(sizeof background)) {
      QV_WARP_LOG(kQVResultBadParam);
      return kQVResultBadParam;
    }
    MakeBackground(source, edges, background);
  }
  // Only the part of the area the source and the edge rule's nearest pixels cover is read:
  // memory follows the source pixels involved, not the area (a strong reduction or a long
  // thin source turned maps a small destination onto a vast area).
  const int32_t taps = method == 1 ? 1 : (method == 2 ? 2 : 4);
  const _QVRect bounds = QVImageGetBounds(source);
  const AxisClip cx = ClipAxis(area.x, area.x + area.width - taps, bounds.x, bounds.x + bounds.width, taps);
  const AxisClip cy = ClipAxis(area.y, area.y + area.height - taps, bounds.y, bounds.y + bounds.height, taps);
  _QVRect read = {cx.readFirst, cy.readFirst, cx.readEnd - cx.readFirst, cy.readEnd - cy.readFirst};
  QVImageAccess sourceAccess(source, hasBackground ? background : nullptr, replicate);
  // The replicating rule on a source kept in memory is applied in the kernels, by holding each
  // tap to the source's edge pixels: the part of the area inside the source is read in place
  // and nothing is copied. (The part inside is never empty: the held taps reach the source.)
  int32_t tapLeft = cx.tapFirst, tapRight = cx.tapLast, tapTop = cy.tapFirst, tapBottom = cy.tapLast, tapShift = 1;
  if (replicate) {
    const int32_t x0 = std::clamp(read.x, bounds.x, bounds.x + bounds.width - 1);
    const int32_t y0 = std::clamp(read.y, bounds.y, bounds.y + bounds.height - 1);
    const int32_t x1 = std::clamp(cx.readEnd, x0 + 1, bounds.x + bounds.width);
    const int32_t y1 = std::clamp(cy.readEnd, y0 + 1, bounds.y + bounds.height);
    const _QVRect inside = {x0, y0, x1 - x0, y1 - y0};
    if (sourceAccess.GetAddressInMemory(QVImageAccess::VRect::FromRect(inside), nullptr)) {
      read = inside;
      tapLeft = x0;
      tapRight = x1 - 1;
      tapTop = y0;
      tapBottom = y1 - 1;
      tapShift = 0;
    }
  }
  int32_t areaRowBytes = 0;
  const bool inPlace = sourceAccess.GetAddressInMemory(QVImageAccess::VRect::FromRect(read), nullptr) != nullptr;
  const auto* pixels = static_cast<const uint8_t*>(sourceAccess.ReadRect(read, &areaRowBytes));
  // A warp into its own source reads a copy, as it would from another image.
  ImageBuffer copy;
  if (source == destination && inPlace) {
    const int64_t rowBytes = int64_t{QVImageGetColBytes(source)} * read.width;
    if (!copy.Reserve(uint64_t(rowBytes) * uint64_t(read.height))) {
      QV_WARP_LOG(kQVResultNoMemory);
      return kQVResultNoMemory;
    }
    for (int32_t row = 0; row < read.height; ++row)
      std::memcpy(copy.data() + row * rowBytes, pixels + int64_t{row} * areaRowBytes, size_t(rowBytes));
    pixels = copy.data();
    areaRowBytes = int32_t(rowBytes);
  }
  CImageWarpRow job = {inverse, box,      pixels, areaRowBytes, read.x,   read.y,  planes,    dstPlanes,
                       tapLeft, tapRight, tapTop, tapBottom,    tapShift, nullptr, destRect.x};
  // Without rotation or shear each destination column has one source position for every row:
  // computed once here, not again for each row.
  std::vector<CImageWarpColumn> columns;
  if (method != 1 && CImageWarpIsAxisAligned(inverse)) {
    columns.resize(size_t(destRect.width));
    CImageWarpFillColumns(job, method, destRect.x, destRect.width, columns.data());
    job.columns = columns.data();
  }

  // Each band of rows has its own destination access, writing its rows back as it goes.
  const int32_t threads = source == destination ? 1 : std::max(1, BlitThreadsGetLimit());
  const bool threaded = threads > 1 && int64_t{destRect.width} * destRect.height >= kThreadedPixels;
  const int32_t bandRows = threaded ? std::max(8, destRect.height / (threads * 4)) : destRect.height;
  const int64_t bands = (int64_t{destRect.height} + bandRows - 1) / bandRows;
  std::atomic<int> failure{0};
  auto runBand = [&](int64_t band, int) {
    if (failure.load(std::memory_order_relaxed) != 0) return;
    int err = 0;
    try {
      QVImageAccess out(destination, nullptr, false);
      const int32_t first = destRect.y + static_cast<int32_t>(band * bandRows);
      const int32_t last =
          static_cast<int32_t>(std::min<int64_t>(int64_t{first} + bandRows, int64_t{destRect.y} + destRect.height));
      for (int32_t y = first; y < last; ++y)
        kernel(job, y, destRect.x, destRect.width, out.WriteRect({destRect.x, y, destRect.width, 1}, nullptr));
      out.Flush();
    } catch (int code) {
      err = code;
    } catch (const std::bad_alloc&) {
      err = kQVResultNoMemory;
    }
    if (err != 0) {
      int none = 0;
      failure.compare_exchange_strong(none, err);
    }
  };
  if (threaded)
    BlitParallelFor(bands, threads, runBand);
  else
    runBand(0, 0);
  const int err = failure.load();
  QV_WARP_LOG(err);
  return err;
}
