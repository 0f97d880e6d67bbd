// The row-sink record: the window of rows in waiting, the count of samples written to each of
// its rows, and the finished bands handed to the consumer as memory images over the window.
#include "CImageRecSink.h"

#include <algorithm>
#include <cstring>
#include <new>

#include "CImageRecMemory.h"
#include "ImageRects.h"
#include "QVLog.h"

CImageRecSink::CImageRecSink(QVImageRowSinkCallback callback, void* refCon) : fCallback(callback), fRefCon(refCon) {}

CImageRecSink::~CImageRecSink() {
  if (fWindow) fWindow->Release();
  if (fBand) fBand->Release();
}

int CImageRecSink::CreateInstance(const _QVRect&, int32_t, int32_t, QVColorSpaceType, int32_t, bool,
                                  CImageRec** outRecord) {
  if (outRecord) *outRecord = nullptr;
  QV_LOG_EVENT(kQVResultUnsupported);
  return kQVResultUnsupported;
}

int CImageRecSink::Initialize(const _QVRect& rect, int32_t depth, int32_t planes, QVColorSpaceType colorSpace,
                              int32_t transparency, QVImageDataSourceType dataSourceType, bool) {
  StMutexLocker lock(fMutex);
  if (!fCallback || depth < 8 || fWindow) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  if (int err = CImageRec::Initialize(rect, depth, planes, colorSpace, transparency, dataSourceType, false)) return err;
  auto* window = new (std::nothrow) CImageRecMemory();
  if (!window) return kQVResultNoMemory;
  // One row to begin with: the first write says how many rows a band of this decoder holds.
  const _QVRect first{rect.x, rect.y, rect.width, 1};
  if (int err = window->Initialize(first, depth, planes, colorSpace, transparency, kQVImageDataSourceMemory, true)) {
    window->Release();
    return err;
  }
  fWindow = window;
  fCapacity = 1;
  fTop = rect.y;
  fRowSamples = int64_t{rect.width} * planes;
  fWritten.assign(1, 0);
  return 0;
}

int32_t CImageRecSink::FinishedRows() const {
  int32_t rows = 0;
  while (rows < fCapacity && fWritten[size_t(rows)] >= fRowSamples) ++rows;
  return rows;
}

int CImageRecSink::Hand(int32_t count) {
  if (count <= 0) return 0;
  auto* base = static_cast<uint8_t*>(fWindow->LockBuffer());
  if (!fBand) fBand = new (std::nothrow) CImageRecMemory();
  if (!fBand || !base) return kQVResultNoMemory;
  // One band record over the window's rows, shaped anew for each band.
  const _QVRect rows{fBounds.x, fTop, fBounds.width, count};
  if (int err = fBand->Initialize(rows, fDepth, GetNumPlanes(), fColorSpace, fTransparency, kQVImageDataSourceMemory,
                                  false))
    return err;
  fBand->SetBuffer(base);
  if (int err = fCallback(HandleOf(this), HandleOf(fBand), fRefCon)) return err;
  // The rows left move to the window's top; the rows freed below them are new again.
  const size_t rowBytes = size_t(fRowBytes), kept = size_t(fCapacity - count);
  std::memmove(base, base + size_t(count) * rowBytes, kept * rowBytes);
  std::memset(base + kept * rowBytes, 0, size_t(count) * rowBytes);
  std::move(fWritten.begin() + count, fWritten.end(), fWritten.begin());
  std::fill(fWritten.begin() + ptrdiff_t(kept), fWritten.end(), 0);
  fTop += count;
  fWindow->AdjustOrigin({fBounds.x, fTop});
  return 0;
}

int CImageRecSink::Reserve(int32_t end) {
  if (end - fTop <= fCapacity) return 0;
  // A band taller than the window: the window takes its height (new rows read as zero).
  const int32_t capacity = std::min(end - fTop, fBounds.y + fBounds.height - fTop);
  if (int err = fWindow->AdjustBounds({fBounds.x, fTop, fBounds.width, capacity}, 0, GetNumPlanes() - 1)) return err;
  fWritten.resize(size_t(capacity), 0);
  fCapacity = capacity;
  return 0;
}

int CImageRecSink::Write(const _QVRect& rect, int32_t lo, int32_t hi, const void* buffer, int64_t rowBytes,
                         QVImageIOFlags flags) {
  StMutexLocker lock(fMutex);
  if (!RectInBounds(rect)) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  if (fFinished || rect.y < fTop) {
    QV_LOG_EVENT(kQVResultUnsupported);  // rows already handed on: a sink is written once, top to bottom
    return kQVResultUnsupported;
  }
  if (int err = Reserve(rect.y + rect.height)) return err;
  if (int err = fWindow->Write(rect, lo, hi, buffer, rowBytes, flags)) return err;
  const int32_t planes = GetNumPlanes();
  const int32_t last = hi == -1 ? planes - 1 : hi;
  int64_t samples = int64_t{last - lo + 1};
  if ((flags & kQVImageIOSetAlphaOpaque) && last < planes - 1) ++samples;  // the alpha the write set
  for (int32_t y = rect.y; y < rect.y + rect.height; ++y) {
    int64_t& written = fWritten[size_t(y - fTop)];
    written = std::min(fRowSamples, written + samples * rect.width);
  }
  return Hand(FinishedRows());
}

int CImageRecSink::Read(const _QVRect& rect, int32_t lo, int32_t hi, void* buffer, int64_t rowBytes,
                        QVImageIOFlags flags) {
  StMutexLocker lock(fMutex);
  if (rect.y < fTop || !RectInside(rect, fWindow ? fWindow->GetBounds() : _QVRect{})) {
    QV_LOG_EVENT(kQVResultUnsupported);
    return kQVResultUnsupported;
  }
  return fWindow->Read(rect, lo, hi, buffer, rowBytes, flags);
}

int CImageRecSink::Finish() {
  StMutexLocker lock(fMutex);
  if (fFinished) return 0;
  const int32_t bottom = fBounds.y + fBounds.height;
  while (fTop < bottom) {
    if (int err = Hand(std::min(fCapacity, bottom - fTop))) return err;
  }
  fFinished = true;
  return 0;
}
