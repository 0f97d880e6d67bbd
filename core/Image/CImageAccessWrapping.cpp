// The mirroring image reader: rectangles inside contiguous image memory are served in
// place, others are assembled in a buffer from image rows, the outside mirrored at the
// image's edges as many times as the margin needs.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "CImageAccessSupport.h"
#include "ImageRects.h"
#include "QVImage.h"
#include "QVImageAccess.h"

QVImageAccessWrapping::QVImageAccessWrapping(struct __QVImage* image) : fImage(image) {
  if (!image) return;
  QVImageRetain(image);
  fBounds = QVImageGetBounds(image);
  fRowBytes = QVImageGetRowBytes(image);
  fPixelBytes = QVImageGetColBytes(image);
  fMemory = static_cast<uint8_t*>(QVImageLockBuffer(image));
}

QVImageAccessWrapping::QVImageAccessWrapping(const _QVRect& bounds, int32_t rowBytes, int32_t pixelBytes, void* buffer)
    : fBounds(bounds), fRowBytes(rowBytes), fPixelBytes(pixelBytes), fMemory(static_cast<uint8_t*>(buffer)) {}

QVImageAccessWrapping::~QVImageAccessWrapping() {
  std::free(fRectBuffer);
  std::free(fRowBuffer);
  if (fImage) {
    if (fMemory) QVImageUnlockBuffer(fImage);
    QVImageRelease(fImage);
  }
}

int32_t QVImageAccessWrapping::Mirror(int64_t i, int32_t n) {
  if (n <= 1) return 0;
  const int64_t period = 2 * (int64_t{n} - 1);
  int64_t m = i % period;
  if (m < 0) m += period;
  return static_cast<int32_t>(m < n ? m : period - m);
}

void* QVImageAccessWrapping::AllocRect(const _QVRect& rect, int32_t* outRowBytes) {
  const int64_t rowBytes = int64_t{std::max(0, rect.width)} * fPixelBytes;
  if (rowBytes > INT32_MAX) ImageAccessFail(kQVResultBadParam);
  const uint64_t needed = static_cast<uint64_t>(rowBytes) * static_cast<uint64_t>(std::max(0, rect.height));
  ImageAccessReserve(&fRectBuffer, &fRectCapacity, needed);
  if (outRowBytes) *outRowBytes = static_cast<int32_t>(rowBytes);
  return fRectBuffer;
}

const uint8_t* QVImageAccessWrapping::RowBuffer(int32_t y) {
  if (fMemory) return fMemory + int64_t{y - fBounds.y} * fRowBytes;
  if (!fImage) ImageAccessFail(kQVResultBadParam);
  if (fRowBufferValid && fRowBufferRow == y) return fRowBuffer;
  if (!fRowBuffer) {
    fRowBuffer = static_cast<uint8_t*>(std::malloc(std::max<size_t>(size_t(fBounds.width) * fPixelBytes, 1)));
    if (!fRowBuffer) ImageAccessFail(kQVResultNoMemory);
  }
  fRowBufferValid = false;
  const int err =
      QVImageRead2(fImage, {fBounds.x, y, fBounds.width, 1}, QVImageGetLoPlane(fImage), -1, fRowBuffer, 0, 0);
  if (err != 0) ImageAccessFail(err);
  fRowBufferRow = y;
  fRowBufferValid = true;
  return fRowBuffer;
}

const void* QVImageAccessWrapping::ReadRect(const _QVRect& q, int32_t* outRowBytes) {
  fRowBufferValid = false;  // the image may have changed since the last read
  if (RectIsEmpty(q) || RectIsEmpty(fBounds)) return AllocRect({q.x, q.y, 0, 0}, outRowBytes);
  const bool inside = RectEquals(ClipRect(q, fBounds), q);
  if (inside && fMemory) {
    if (outRowBytes) *outRowBytes = fRowBytes;
    return fMemory + int64_t{q.y - fBounds.y} * fRowBytes + int64_t{q.x - fBounds.x} * fPixelBytes;
  }
  int32_t rowBytes = 0;
  auto* out = static_cast<uint8_t*>(AllocRect(q, &rowBytes));
  if (outRowBytes) *outRowBytes = rowBytes;
  if (inside) {
    if (!fImage) ImageAccessFail(kQVResultBadParam);
    const int err = QVImageRead2(fImage, q, QVImageGetLoPlane(fImage), -1, out, rowBytes, 0);
    if (err != 0) ImageAccessFail(err);
    return out;
  }
  // The part of each row inside the image is one copy; every other column mirrors.
  const int64_t right = int64_t{fBounds.x} + fBounds.width;
  const int64_t spanStart = std::max<int64_t>(q.x, fBounds.x);
  const int64_t spanEnd = std::min<int64_t>(int64_t{q.x} + q.width, right);
  const size_t pixel = static_cast<size_t>(fPixelBytes);
  const bool span = spanStart < spanEnd;
  const int64_t leftEnd = span ? spanStart - q.x : q.width;   // columns [0, leftEnd) mirror
  const int64_t rightBegin = span ? spanEnd - q.x : q.width;  // and [rightBegin, width)
  auto mirrorColumns = [&](uint8_t* line, const uint8_t* source, int64_t from, int64_t to) {
    for (int64_t j = from; j < to; ++j)
      std::memcpy(line + j * pixel, source + int64_t{Mirror(q.x + j - fBounds.x, fBounds.width)} * pixel, pixel);
  };
  for (int32_t k = 0; k < q.height; ++k) {
    const int32_t sourceRow = fBounds.y + Mirror(int64_t{q.y} + k - fBounds.y, fBounds.height);
    const uint8_t* source = RowBuffer(sourceRow);
    uint8_t* line = out + int64_t{k} * rowBytes;
    if (span)
      std::memcpy(line + leftEnd * pixel, source + (spanStart - fBounds.x) * pixel,
                  size_t(spanEnd - spanStart) * pixel);
    mirrorColumns(line, source, 0, leftEnd);
    mirrorColumns(line, source, rightBegin, q.width);
  }
  return out;
}

const void* QVImageAccessWrapping::ReadRow(int32_t y, int32_t x, int32_t width) {
  return ReadRect({x, y, width, 1}, nullptr);
}
