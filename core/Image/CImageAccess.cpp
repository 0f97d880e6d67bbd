// The read-write image accessor: pixels served in place from contiguous image memory or
// through one reusable buffer, the outside of the image filled by a caller's pixel or by
// repeating the edge pixels, changed buffers written back on the next flush.
#include <algorithm>
#include <climits>
#include <cstdlib>
#include <cstring>

#include "CImageAccessSupport.h"
#include "QVImage.h"
#include "QVImageAccess.h"

namespace {

int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX)); }

// Floor and ceiling divisions for a positive divisor.
int32_t DivDown(int32_t v, int32_t k) { return v >= 0 ? v / k : -((-int64_t{v} + k - 1) / k); }
int32_t DivUp(int32_t v, int32_t k) { return v > 0 ? static_cast<int32_t>((int64_t{v} + k - 1) / k) : v / k; }

// One axis of the part of a rectangle read from the image: image positions [first, end),
// landing at buffer index at. A rectangle wholly beyond one edge reads the image's nearest
// row or column into the buffer's nearest one.
struct ReadSpan {
  int32_t first, end, at;
};

ReadSpan SpanOf(int32_t insideFirst, int32_t insideEnd, int32_t start, int32_t count, int32_t edgeFirst,
                int32_t edgeEnd) {
  if (insideEnd > insideFirst) return {insideFirst, insideEnd, insideFirst - start};
  if (start >= edgeEnd) return {edgeEnd - 1, edgeEnd, 0};
  return {edgeFirst, edgeFirst + 1, count - 1};
}

}  // namespace

// ---- VRect ----

QVImageAccess::VRect QVImageAccess::VRect::FromRect(const _QVRect& r) {
  return VRect(r.y, r.x, Clamp32(int64_t{r.y} + r.height), Clamp32(int64_t{r.x} + r.width));
}

QVImageAccess::VRect QVImageAccess::VRect::Intersect(const VRect& o) const {
  VRect i;
  i.top = std::max(top, o.top);
  i.left = std::max(left, o.left);
  i.bottom = std::max(i.top, std::min(bottom, o.bottom));
  i.right = std::max(i.left, std::min(right, o.right));
  return i;
}

QVImageAccess::VRect QVImageAccess::VRect::Union(const VRect& o) const {
  return VRect(std::min(top, o.top), std::min(left, o.left), std::max(bottom, o.bottom), std::max(right, o.right));
}

QVImageAccess::VRect QVImageAccess::VRect::operator*(int32_t k) const {
  return VRect(Clamp32(int64_t{top} * k), Clamp32(int64_t{left} * k), Clamp32(int64_t{bottom} * k),
               Clamp32(int64_t{right} * k));
}

QVImageAccess::VRect QVImageAccess::VRect::operator/(int32_t k) const {
  if (k <= 0) return *this;
  return VRect(DivDown(top, k), DivDown(left, k), DivUp(bottom, k), DivUp(right, k));
}

// ---- lifetime ----

QVImageAccess::QVImageAccess() { Init(); }

QVImageAccess::QVImageAccess(struct __QVImage* image, const void* fillPixel, bool copyAllChannels) {
  Init();
  SetImage(image, fillPixel, copyAllChannels);
}

QVImageAccess::QVImageAccess(const QVImageAccess& other) {
  Init();
  fImage = other.fImage;
  fEdges = other.fEdges;
  fRowBytes = other.fRowBytes;
  fPixelBytes = other.fPixelBytes;
  fColourBytes = other.fColourBytes;
  fFillPixel = other.fFillPixel;
  if (fImage) {
    QVImageRetain(fImage);
    fMemory = static_cast<uint8_t*>(QVImageLockBuffer(fImage));
  }
}

QVImageAccess::~QVImageAccess() {
  try {
    Dispose();
  } catch (...) {
    // The failed write-back was logged where it happened; a destructor cannot report it.
  }
}

void QVImageAccess::Init() {
  fImage = nullptr;
  fEdges = VRect();
  fOneRow = false;
  fRowBytes = fPixelBytes = fColourBytes = 0;
  fMemory = nullptr;
  fFillPixel = nullptr;
  fState = 0;
  fBuffer = nullptr;
  fCapacity = 0;
  fCurrent = VRect();
  fDirect = false;
}

void QVImageAccess::SetImage(struct __QVImage* image, const void* fillPixel, bool copyAllChannels) {
  Dispose();
  fImage = image;
  fFillPixel = static_cast<const uint8_t*>(fillPixel);
  if (!image) return;
  QVImageRetain(image);
  fEdges = VRect::FromRect(QVImageGetBounds(image));
  fRowBytes = QVImageGetRowBytes(image);
  fPixelBytes = QVImageGetColBytes(image);
  const int32_t alpha = QVImageGetTransparency(image) ? 1 : 0;
  fColourBytes =
      copyAllChannels ? fPixelBytes : std::max(0, QVImageGetNumPlanes(image) - alpha) * QVImageGetPlaneBytes(image);
  fMemory = static_cast<uint8_t*>(QVImageLockBuffer(image));
}

void QVImageAccess::Dispose() {
  int failure = 0;
  try {
    FlushBuffer();
  } catch (int code) {
    failure = code;
  }
  std::free(fBuffer);
  if (fImage) {
    if (fMemory) QVImageUnlockBuffer(fImage);
    QVImageRelease(fImage);
  }
  Init();
  if (failure) throw failure;
}

// ---- rectangles ----

QVImageAccess::VRect QVImageAccess::RowToRect(int32_t y, int32_t x, int32_t width) const {
  const int32_t left = x == kImageLeft ? fEdges.left : x;
  const int32_t right = width < 0 ? fEdges.right : Clamp32(int64_t{left} + width);
  return VRect(y, left, Clamp32(int64_t{y} + 1), right);
}

void* QVImageAccess::GetAddressInMemory(const VRect& r, int32_t* outRowBytes) const {
  if (!fMemory || !(r.Intersect(fEdges) == r) || (fOneRow && r.Height() > 1)) return nullptr;
  if (outRowBytes) *outRowBytes = fRowBytes;
  return fMemory + int64_t{r.top - fEdges.top} * fRowBytes + int64_t{r.left - fEdges.left} * fPixelBytes;
}

void* QVImageAccess::AllocBuffer(const VRect& r, int32_t* outRowBytes) {
  const int64_t width = std::max(0, r.Width()), height = std::max(0, r.Height());
  const int64_t rowBytes = width * fPixelBytes;
  if (rowBytes > INT32_MAX) ImageAccessFail(kQVResultBadParam);
  const uint64_t needed = static_cast<uint64_t>(rowBytes) * static_cast<uint64_t>(height);
  ImageAccessReserve(&fBuffer, &fCapacity, needed);
  fCurrent = r;
  if (outRowBytes) *outRowBytes = static_cast<int32_t>(rowBytes);
  return fBuffer;
}

// ---- reads ----

void QVImageAccess::ColourOnly(uint8_t* pixel, const uint8_t* from) const {
  std::memmove(pixel, from, static_cast<size_t>(fColourBytes));
  std::memset(pixel + fColourBytes, 0, static_cast<size_t>(fPixelBytes - fColourBytes));
}

void* QVImageAccess::ReadRect(const _QVRect& rect, int32_t* outRowBytes) {
  FlushBuffer();
  const VRect r = VRect::FromRect(rect);
  if (void* direct = GetAddressInMemory(r, outRowBytes)) {
    fCurrent = r;
    fState = 1;
    fDirect = true;
    return direct;
  }
  if (!fImage) return fBuffer;
  fState = 0;
  fDirect = false;
  int32_t rowBytes = 0;
  AllocBuffer(r, &rowBytes);
  if (outRowBytes) *outRowBytes = rowBytes;
  const VRect inside = r.Intersect(fEdges);
  const bool whollyInside = inside == r;
  if (r.IsEmpty()) {
    fState = 1;
    return fBuffer;
  }
  if (fFillPixel && !whollyInside) {
    const int64_t total = int64_t{rowBytes} * r.Height();
    for (int64_t at = 0; at < total; at += fPixelBytes)
      std::memcpy(fBuffer + at, fFillPixel, static_cast<size_t>(fPixelBytes));
    if (inside.IsEmpty()) {
      fState = 1;
      return fBuffer;
    }
  }
  if (fEdges.IsEmpty()) {
    std::memset(fBuffer, 0, static_cast<size_t>(uint64_t(rowBytes) * r.Height()));
    fState = 1;
    return fBuffer;
  }
  // The part read from the image and where it lands in the buffer.
  const ReadSpan rows = SpanOf(inside.top, inside.bottom, r.top, r.Height(), fEdges.top, fEdges.bottom);
  const ReadSpan columns = SpanOf(inside.left, inside.right, r.left, r.Width(), fEdges.left, fEdges.right);
  const int32_t readTop = rows.first, readBottom = rows.end, bufRow = rows.at;
  const int32_t readLeft = columns.first, readRight = columns.end, bufCol = columns.at;
  uint8_t* at = fBuffer + int64_t{bufRow} * rowBytes + int64_t{bufCol} * fPixelBytes;
  const int err = QVImageRead2(fImage, {readLeft, readTop, readRight - readLeft, readBottom - readTop},
                               QVImageGetLoPlane(fImage), -1, at, rowBytes, 0);
  if (err != 0) ImageAccessFail(err);
  if (!fFillPixel)
    FillOutside(r, bufRow, bufRow + (readBottom - readTop) - 1, bufCol, bufCol + (readRight - readLeft) - 1);
  fState = 1;
  return fBuffer;
}

// Repeats the edge pixels that were read into the parts of r outside the image: columns
// first (in the rows read), then whole rows above and below; of a repeated pixel only the
// colour bytes are taken, the rest (the alpha sample) is 0.
void QVImageAccess::FillOutside(const VRect& r, int32_t firstReadRow, int32_t lastReadRow, int32_t firstReadCol,
                                int32_t lastReadCol) {
  const int32_t w = r.Width(), h = r.Height();
  const int64_t rowBytes = int64_t{w} * fPixelBytes;
  const int32_t leftCount = std::clamp(fEdges.left - r.left, 0, w);
  const int32_t rightStart = std::clamp(fEdges.right - r.left, 0, w);
  uint8_t edge[64];
  uint8_t* pixel = fPixelBytes <= int32_t(sizeof edge) ? edge : static_cast<uint8_t*>(std::malloc(fPixelBytes));
  if (!pixel) ImageAccessFail(kQVResultNoMemory);
  // Columns [from, to) of a read row take the colour of its pixel at column source.
  auto repeat = [&](uint8_t* line, int32_t source, int32_t from, int32_t to) {
    if (from >= to) return;
    ColourOnly(pixel, line + int64_t{source} * fPixelBytes);
    for (int32_t c = from; c < to; ++c) std::memcpy(line + int64_t{c} * fPixelBytes, pixel, fPixelBytes);
  };
  for (int32_t row = firstReadRow; row <= lastReadRow; ++row) {
    uint8_t* line = fBuffer + row * rowBytes;
    repeat(line, firstReadCol, 0, leftCount);
    repeat(line, lastReadCol, rightStart, w);
  }
  if (pixel != edge) std::free(pixel);
  // Buffer row target takes the colour of row source; rows [from, to) become copies of it.
  auto repeatRow = [&](int32_t target, int32_t source, int32_t from, int32_t to) {
    uint8_t* line = fBuffer + target * rowBytes;
    const uint8_t* in = fBuffer + source * rowBytes;
    for (int32_t c = 0; c < w; ++c) ColourOnly(line + int64_t{c} * fPixelBytes, in + int64_t{c} * fPixelBytes);
    for (int32_t row = from; row < to; ++row) std::memcpy(fBuffer + row * rowBytes, line, size_t(rowBytes));
  };
  const int32_t aboveCount = std::clamp(fEdges.top - r.top, 0, h);
  if (aboveCount > 0) repeatRow(0, firstReadRow, 1, aboveCount);
  const int32_t belowStart = std::clamp(fEdges.bottom - r.top, 0, h);
  if (belowStart < h) repeatRow(h - 1, lastReadRow, belowStart, h - 1);
}

void* QVImageAccess::ReadRow(int32_t y, int32_t x, int32_t width) {
  const VRect r = RowToRect(y, x, width);
  return ReadRect({r.left, r.top, r.Width(), 1}, nullptr);
}

void* QVImageAccess::ReadWriteRect(const _QVRect& rect, int32_t* outRowBytes) {
  void* pixels = ReadRect(rect, outRowBytes);
  if (pixels) fState = 2;
  return pixels;
}

void* QVImageAccess::ReadWriteRow(int32_t y, int32_t x, int32_t width) {
  const VRect r = RowToRect(y, x, width);
  return ReadWriteRect({r.left, r.top, r.Width(), 1}, nullptr);
}

// ---- writes ----

void* QVImageAccess::WriteRect(const _QVRect& rect, int32_t* outRowBytes) {
  FlushBuffer();
  const VRect r = VRect::FromRect(rect);
  void* pixels = GetAddressInMemory(r, outRowBytes);
  fDirect = pixels != nullptr;
  if (pixels)
    fCurrent = r;
  else
    pixels = AllocBuffer(r, outRowBytes);
  fState = 2;
  return pixels;
}

void* QVImageAccess::WriteRow(int32_t y, int32_t x, int32_t width) {
  const VRect r = RowToRect(y, x, width);
  return WriteRect({r.left, r.top, r.Width(), 1}, nullptr);
}

void QVImageAccess::FlushBuffer() {
  if (fState != 2) return;
  fState = 1;
  const VRect i = fCurrent.Intersect(fEdges);
  if (i.IsEmpty() || fDirect || !fImage) return;
  const int64_t bufferRowBytes = int64_t{fCurrent.Width()} * fPixelBytes;
  const uint8_t* from =
      fBuffer + int64_t{i.top - fCurrent.top} * bufferRowBytes + int64_t{i.left - fCurrent.left} * fPixelBytes;
  const int64_t rowBytes = i.Width() == fCurrent.Width() ? -1 : bufferRowBytes;
  const int err =
      QVImageWrite2(fImage, {i.left, i.top, i.Width(), i.Height()}, QVImageGetLoPlane(fImage), -1, from, rowBytes, 0);
  if (err != 0) ImageAccessFail(err);
}
