// In-memory and solid-fill records: one contiguous buffer (or none), row copies where no
// conversion is asked for, resampling straight into the buffer, half-float conversion.
#include "CImageRecMemory.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "CMemPool.h"
#include "ImageBuffer.h"
#include "ImageRects.h"
#include "ImageSampleIO.h"
#include "QVBlitter.h"
#include "QVImageConvertData.h"
#include "QVLog.h"
#include "QVProgress.h"

namespace {

// The bytes of source rows a resampling blit from a paged image reads at a time.
constexpr int64_t kBlitBandBytes = int64_t{4} << 20;

// The rows a copy between two buffers moves between two looks at the progress (its cancel).
constexpr int32_t kCopyRowsPerStep = 512;

// The checks every rectangle read or write of a record starts with: a rectangle inside
// the bounds, a buffer, and buffer rows at least one caller row long.
int CheckAccess(const _QVRect& rect, const _QVRect& bounds, const void* buffer, int64_t rowBytes, int32_t pixelBytes) {
  // A rowBytes below 1 stands for packed rows, so there is no length to check. Otherwise 100
  // pixels of 4 bytes need at least 400: 399 is refused, 0 is accepted.
  if (!buffer || !RectInside(rect, bounds) || (rowBytes >= 1 && rowBytes < int64_t{pixelBytes} * rect.width)) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return 0;
}

}  // namespace

CImageRecMemory::CImageRecMemory() { InitMemory(); }

// Three kinds of buffer end differently: one allocated here goes back to the pool or the heap, one
// set by the caller goes to the callback if there is one, and without a callback it is left to the
// caller.
CImageRecMemory::~CImageRecMemory() {
  if (fOwned)
    FreeOwned();
  else if (fBuffer && fFreeCallback)
    fFreeCallback(fBuffer);
  fBuffer = nullptr;
}

// Resets the fields without freeing anything, so it suits a record that holds no buffer yet.
void CImageRecMemory::InitMemory() {
  fBuffer = nullptr;
  fOwned = false;
  fPooled = false;
  fFreeCallback = nullptr;
}

// Returns the buffer to wherever fPooled says it came from, so the flag has to describe the
// current buffer when this is called. A null buffer is fine, as free ignores it. fOwned and fSize
// are left for the caller to update.
void CImageRecMemory::FreeOwned() {
  if (fPooled)
    CMemPool::GetSharedInstance().ReleaseBlock(fBuffer);
  else
    std::free(fBuffer);
  fBuffer = nullptr;
  fPooled = false;
}

// Takes a buffer that stays the caller's. With fOwned false, AllocateBuffer refuses to resize it
// and the destructor does not free it itself.
void CImageRecMemory::SetBuffer(void* buffer) {
  if (fOwned) FreeOwned();
  fBuffer = static_cast<uint8_t*>(buffer);
  fOwned = false;
}

// Takes image coordinates and does no checking. With bounds at (10, 20), rows of 400 bytes and
// 4-byte pixels, pixel (12, 21) lies at 1 * 400 + 2 * 4 = 408.
uint8_t* CImageRecMemory::PixelAt(int32_t x, int32_t y) const {
  return fBuffer + int64_t{y - fBounds.y} * fRowBytes + int64_t{x - fBounds.x} * fColBytes;
}

// Returns a record the caller owns through the detached reference. *outRecord is null on each
// failure past the first check.
int CImageRecMemory::CreateInstance(const _QVRect& rect, int32_t depth, int32_t planes, QVColorSpaceType colorSpace,
                                    int32_t transparency, bool allocate, CImageRec** outRecord) {
  if (!outRecord) return kQVResultBadParam;
  *outRecord = nullptr;
  QVRef<CImageRecMemory> record(new (std::nothrow) CImageRecMemory());
  if (!record) return kQVResultNoMemory;
  if (int err = record->Initialize(rect, depth, planes, colorSpace, transparency, kQVImageDataSourceMemory, allocate))
    return err;
  *outRecord = record.Detach();
  return 0;
}

// Brings the buffer to fRowBytes times the height. Old contents are kept by byte offset, not by
// pixel position, up to the smaller of the two sizes, and new bytes are zero. If no memory can be
// had, the old buffer is given up as well.
int CImageRecMemory::AllocateBuffer() {
  // Past this test fBuffer is either null or owned here, which is what makes the calls of
  // FreeOwned below valid.
  if (fBuffer && !fOwned) return kQVResultCallerBuffer;
  int64_t size = 0;
  // A row length or height of 0 or less skips the multiplication and leaves size at 0, which is
  // treated below as having no buffer.
  if (fRowBytes > 0 && fBounds.height > 0 && __builtin_mul_overflow(fRowBytes, int64_t{fBounds.height}, &size)) {
    QV_LOG_EVENT(kQVResultNoMemory);  // more bytes than any address space holds
    return kQVResultNoMemory;
  }
  if (size == 0) {
    FreeOwned();
    fSize = 0;
    return 0;
  }
  // With an unchanged size the buffer is kept as it is, old pixels included.
  if (size != fSize || !fBuffer) {
    uint8_t* grown = nullptr;
    bool pooled = false;
    // GetBlock takes a 32-bit size, so larger buffers go to the heap even though they pass the
    // lower limit.
    if (size >= kPooledBytes && uint64_t(size) <= UINT32_MAX) {
      // A large buffer comes from the pool the paged images' tiles use: one set of blocks for
      // every thread (workers decoding in turn reuse each other's), the blocks kept free bounded
      // and the rest given back to the system at once, where a thread's heap would keep them.
      bool zeroed = false;
      grown = static_cast<uint8_t*>(CMemPool::GetSharedInstance().GetBlock(uint32_t(size), &zeroed));
      pooled = grown != nullptr;
      if (grown && !zeroed) std::memset(grown, 0, size_t(size));  // never-written bytes are zero
      if (grown && fBuffer) std::memcpy(grown, fBuffer, size_t(std::min(size, fSize)));
    }
    // Reached for small or very large sizes, and also when the pool had no block to give.
    if (!grown && uint64_t(size) <= SIZE_MAX) {
      // realloc may be used just on a heap block. Contents of a pooled block are copied into a new
      // one instead.
      if (fBuffer && !fPooled) {
        grown = static_cast<uint8_t*>(std::realloc(fBuffer, size_t(size)));
        // realloc has already disposed of the old block, so forgetting it here prevents a second
        // free below. If realloc fails, the old block is still valid and fBuffer keeps it for
        // FreeOwned.
        if (grown) fBuffer = nullptr;  // moved into grown
      } else {
        grown = static_cast<uint8_t*>(std::calloc(1, size_t(size)));
        if (grown && fBuffer) std::memcpy(grown, fBuffer, size_t(std::min(size, fSize)));
      }
      // Clears the tail after a realloc; the other ways of allocating hand out zeroed memory.
      // Growing from 1000 to 1500 bytes clears 500 bytes from offset 1000.
      if (grown && size > fSize && !fBuffer && fSize > 0 && !pooled && !fPooled)
        std::memset(grown + fSize, 0, size_t(size - fSize));  // never-written bytes are zero
    }
    // The record ends up without a buffer, and later reads and writes then answer
    // kQVResultNotCreated.
    if (!grown) {
      FreeOwned();
      fSize = 0;
      QV_LOG_EVENT(kQVResultNoMemory);
      return kQVResultNoMemory;
    }
    // Must come before fPooled is set for the new buffer: FreeOwned reads the flag to decide where
    // the old one goes.
    if (fBuffer) FreeOwned();  // a buffer copied into grown
    fBuffer = grown;
    fPooled = pooled;
    fSize = size;
  }
  fOwned = true;
  return 0;
}

// The common frame of Read and Write: checks the rectangle, the format and the caller's buffer,
// then calls eachRow for each row with the row's address in this record and its byte offset in the
// caller's buffer. Nothing is touched when a check fails.
template <class EachRow>
int CImageRecMemory::AccessRows(const _QVRect& rect, bool write, int32_t lo, int32_t hi, const void* buffer,
                                int64_t rowBytes, QVImageIOFlags flags, EachRow&& eachRow) {
  if (rect.width < 1 || rect.height < 1) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  ImageSampleIO io;
  if (int err = PrepareIO(io, write, lo, hi, flags)) return err;
  if (int err = CheckAccess(rect, fBounds, buffer, rowBytes, io.CallerPixelBytes())) return err;
  StMutexLocker lock(fMutex);
  // Tested under the lock, so that the buffer found here is the one the rows are taken from.
  if (!fBuffer) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  // For packed rows of 100 pixels at 4 bytes the stride is 400, and row 3 starts at offset 1200.
  // The product is 64-bit, so large buffers do not overflow it.
  const int64_t stride = rowBytes >= 1 ? rowBytes : int64_t{io.CallerPixelBytes()} * rect.width;
  for (int32_t y = 0; y < rect.height; ++y) eachRow(io, PixelAt(rect.x, rect.y + y), y * stride, rect.width);
  return 0;
}

int CImageRecMemory::Read(const _QVRect& rect, int32_t lo, int32_t hi, void* buffer, int64_t rowBytes,
                          QVImageIOFlags flags) {
  auto* out = static_cast<uint8_t*>(buffer);
  return AccessRows(rect, false, lo, hi, buffer, rowBytes, flags,
                    [&](const ImageSampleIO& io, const uint8_t* row, int64_t offset, int32_t width) {
                      // When the caller's pixels are laid out like the record's, a row is a plain
                      // copy; otherwise ImageSampleIO picks and converts the samples.
                      if (io.CopiesRows())
                        std::memcpy(out + offset, row, size_t(fColBytes) * width);
                      else
                        io.ReadPixels(row, out + offset, width);
                    });
}

// The mirror of Read: the same checks and offsets, with the caller's buffer as the source.
int CImageRecMemory::Write(const _QVRect& rect, int32_t lo, int32_t hi, const void* buffer, int64_t rowBytes,
                           QVImageIOFlags flags) {
  const auto* in = static_cast<const uint8_t*>(buffer);
  return AccessRows(rect, true, lo, hi, buffer, rowBytes, flags,
                    [&](const ImageSampleIO& io, uint8_t* row, int64_t offset, int32_t width) {
                      if (io.CopiesRows())
                        std::memcpy(row, in + offset, size_t(fColBytes) * width);
                      else
                        io.WritePixels(row, in + offset, width);
                    });
}

// Feeds the blitter the rows of s in order, one band after another, so that memory stays near
// kBlitBandBytes however tall the source is. Blit2 treats kQVResultUnsupported from here as a
// request to use the other route, and any other error as final.
int CImageRecMemory::BlitRowsFrom(QVBlitterRef blitter, CImageRec* src, const _QVRect& s, uint8_t* destination,
                                  ImageBuffer& band) {
  const int64_t rowBytes = int64_t{s.width} * fColBytes;
  // Rows of 4000 pixels at 4 bytes take 16000 bytes, so a band has 4194304 / 16000 = 262 rows. A
  // row wider than the band still gets one. The clamp needs s.height to be at least 1, which Blit2
  // ensures by testing for an empty s.
  const int32_t rows = int32_t(std::clamp<int64_t>(kBlitBandBytes / std::max<int64_t>(1, rowBytes), 1, s.height));
  if (rowBytes > UINT32_MAX || !band.Reserve(uint64_t(rowBytes) * uint64_t(rows))) return kQVResultNotCreated;
  // Declared outside the loop, so the blitter finds its value from the previous band.
  int32_t written = 0;
  for (int32_t y = 0; y < s.height; y += rows) {
    const int32_t count = std::min(rows, s.height - y);
    // The source is read in its own coordinates, s.y + y, while the blitter is told y, counted
    // from the top of s.
    if (int err = src->Read({s.x, s.y + y, s.width, count}, src->GetLoPlane(), -1, band.data(), rowBytes, 0))
      return err;
    if (int err = QVBlitterBlitRows(blitter, band.data(), uint32_t(rowBytes), y, count, destination, uint32_t(fRowBytes),
                                    &written))
      return err;  // 1025 only for the first rows: a blitter that takes none
  }
  return 0;
}

// Chooses between three routes: resampling into this buffer, copying rows between two buffers of
// the same layout, or the base class's Blit2 for the rest. Both buffers stay locked throughout,
// and each route runs on to the shared unlocking at the end.
int CImageRecMemory::Blit2(const _QVRect& dstRect, CImageRec* src, const _QVRect& srcRect, int32_t option,
                           QVBlitMode mode, struct __QVProgress* progress) {
  if (!src) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  uint8_t* destination = static_cast<uint8_t*>(LockBuffer());
  if (!destination) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  // The source's mutex is taken before this record's own, the same order as in the paged record's
  // Blit2.
  StMutexLocker sourceLock(src->GetMutex());
  const bool contiguous = src->IsContiguous();
  const auto* sourceBuffer = contiguous ? static_cast<const uint8_t*>(src->LockBuffer()) : nullptr;
  const _QVRect sb = src->GetBounds();
  const _QVRect s = ClipRect(srcRect, sb);
  const _QVRect d = ClipRect(dstRect, fBounds);
  if (!RectEquals(s, srcRect) || !RectEquals(d, dstRect)) LogBoundsFail(srcRect, sb, dstRect, fBounds);
  const QVAccelerateBlitMode resampler = QVBlitterModeForImageBlit(mode);
  const bool sameFormat = src->GetDepth() == fDepth && src->GetColBytes() == fColBytes;
  // As both row lengths are handed to the blitter as 32-bit values, each must fit. Source and
  // destination must also agree in depth and pixel size, because the blitter is created with one
  // format.
  const bool resample = !RectIsEmpty(s) && !RectIsEmpty(d) && (s.width != d.width || s.height != d.height) &&
                        sameFormat && fRowBytes <= UINT32_MAX && src->GetRowBytes() <= UINT32_MAX &&
                        QVBlitterSupported(resampler, uint32_t(GetNumPlanes()), uint32_t(fDepth));
  int err = 0;
  if (resample) {
    StMutexLocker lock(fMutex);
    QVBlitterRef blitter = nullptr;
    ImageBuffer region;
    err = QVBlitterCreate({0, 0, s.width, s.height}, {0, 0, d.width, d.height}, uint32_t(GetNumPlanes()),
                          uint32_t(fDepth), resampler, &blitter);
    _QVRect core{}, filter{};
    // The whole destination is asked for at once, since it is a single buffer; core and filter
    // then describe the source area for the entire blit.
    if (err == 0) err = QVBlitterGetSourceROI(blitter, {0, 0, d.width, d.height}, &core, &filter);
    const uint8_t* from = nullptr;
    int64_t fromRowBytes = 0;
    bool done = false;
    if (err == 0 && !sourceBuffer) {
      // A source without one buffer (a paged image) is read a band of rows at a time and the
      // resampler takes the rows as they come: the source is never copied whole.
      err = BlitRowsFrom(blitter, src, s, PixelAt(d.x, d.y), region);
      // An unsupported band blit clears the error and falls through to reading the needed source
      // area in one piece. Success and other errors both count as done.
      done = err != kQVResultUnsupported;
      if (!done) err = 0;
    }
    if (err == 0 && !done) {
      if (sourceBuffer) {
        // filter is relative to s, and the buffer starts at the source's bounds, so both offsets
        // are added to reach the first pixel.
        from = sourceBuffer + int64_t{s.y - sb.y + filter.y} * src->GetRowBytes() +
               int64_t{s.x - sb.x + filter.x} * fColBytes;
        fromRowBytes = src->GetRowBytes();
      } else if (!region.Reserve(uint64_t(filter.width) * fColBytes * filter.height)) {
        err = kQVResultNotCreated;
      } else {
        fromRowBytes = int64_t{filter.width} * fColBytes;
        // Reads just the area the filter needs, packed to match fromRowBytes.
        err = src->Read({s.x + filter.x, s.y + filter.y, filter.width, filter.height}, src->GetLoPlane(), -1,
                        region.data(), 0, 0);
        from = region.data();
      }
    }
    if (err == 0 && !done)
      err = QVBlitterBlit(blitter, from, uint32_t(fromRowBytes), core, filter, PixelAt(d.x, d.y), uint32_t(fRowBytes),
                          {0, 0, d.width, d.height});
    QV_LOG_EVENT(err);
    if (blitter) QVBlitterRelease(blitter);
  } else if (sourceBuffer && src != this && sameFormat && !RectIsEmpty(s) && s.width == d.width &&
             s.height == d.height && src->GetNumPlanes() == GetNumPlanes() && src->GetLoPlane() == 0 &&
             fLoPlane == 0) {
    // A copy between two buffers laid out alike: row by row from buffer to buffer, as the
    // record's strip copy would give them, without the strip between.
    StMutexLocker lock(fMutex);
    // Excluding src == this in the condition matters here: memcpy must not be given overlapping
    // rows.
    const size_t bytes = size_t(d.width) * size_t(fColBytes);
    const int64_t fromRowBytes = src->GetRowBytes();
    const uint8_t* from = sourceBuffer + int64_t{s.y - sb.y} * fromRowBytes + int64_t{s.x - sb.x} * fColBytes;
    uint8_t* to = PixelAt(d.x, d.y);
    // Progress is told the rows still to do before each step: a height of 1200 reports 1200, 688
    // and 176. A nonzero answer ends the copy before that step's rows, and the rows already copied
    // stay.
    for (int32_t done = 0; err == 0 && done < d.height;) {
      const int32_t rows = std::min(kCopyRowsPerStep, d.height - done);
      err = QVProgressDoProgressUpdateStage(progress, d.height - done);
      for (int32_t y = done; err == 0 && y < done + rows; ++y)
        std::memcpy(to + int64_t{y} * fRowBytes, from + int64_t{y} * fromRowBytes, bytes);
      done += rows;
    }
  } else if (!RectIsEmpty(s) && !RectIsEmpty(d)) {
    // Handles equal sizes in differing formats and modes the blitter does not support. The base
    // class is given the affine mode in place of kQVBlitModeResampler4.
    err = CImageRec::Blit2(d, src, s, option, mode == kQVBlitModeResampler4 ? kQVBlitModeAffine : mode, progress);
    QV_LOG_EVENT(err);
  }
  if (sourceBuffer) src->UnlockBuffer();
  UnlockBuffer();
  return err;
}

// Converts from the record's depth into half floats in the caller's layout as described by desc.
// An empty rectangle succeeds before the buffer is looked at.
int CImageRecMemory::ReadWithConversion(const _QVRect& rect, const _QVImageConvertDesc& desc, void* buffer) {
  if (desc.sampleBits != 16 || desc.sampleKind != kQVImageSampleKindFloat) {
    QV_LOG_EVENT(kQVResultUnsupported);
    return kQVResultUnsupported;
  }
  if (RectIsEmpty(rect)) return 0;
  // With 0 for both sizes this tests the buffer and the bounds alone, so desc.rowBytes has to be
  // long enough for a row already.
  if (int err = CheckAccess(rect, fBounds, buffer, 0, 0)) return err;
  StMutexLocker lock(fMutex);
  if (!fBuffer) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  int err = QVImageConvertDataToFloat16(fDepth, PixelAt(rect.x, rect.y), fRowBytes, GetNumPlanes(), buffer,
                                        desc.rowBytes, desc.channels, rect.height, rect.width);
  QV_LOG_EVENT(err);
  return err;
}

// The same checks in the same order as ReadWithConversion, with source and destination exchanged
// in the conversion.
int CImageRecMemory::WriteWithConversion(const _QVRect& rect, const _QVImageConvertDesc& desc, const void* buffer) {
  if (desc.sampleBits != 16 || desc.sampleKind != kQVImageSampleKindFloat) {
    QV_LOG_EVENT(kQVResultUnsupported);
    return kQVResultUnsupported;
  }
  if (RectIsEmpty(rect)) return 0;
  if (int err = CheckAccess(rect, fBounds, buffer, 0, 0)) return err;
  StMutexLocker lock(fMutex);
  if (!fBuffer) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  int err = QVImageConvertDataFromFloat16(fDepth, buffer, desc.rowBytes, desc.channels, PixelAt(rect.x, rect.y),
                                          fRowBytes, GetNumPlanes(), rect.height, rect.width);
  QV_LOG_EVENT(err);
  return err;
}

// ---- solid fill ----

int CImageRecSolidFill::CreateInstance(const _QVRect& rect, int32_t depth, int32_t planes, QVColorSpaceType colorSpace,
                                       int32_t transparency, bool allocate, CImageRec** outRecord) {
  if (!outRecord) return kQVResultBadParam;
  *outRecord = nullptr;
  QVRef<CImageRecSolidFill> record(new (std::nothrow) CImageRecSolidFill());
  if (!record) return kQVResultNoMemory;
  // Differs from the memory record's CreateInstance in the class and the data source given;
  // ownership and failure work the same way.
  if (int err =
          record->Initialize(rect, depth, planes, colorSpace, transparency, kQVImageDataSourceSolidFill, allocate))
    return err;
  *outRecord = record.Detach();
  return 0;
}

// Checks its arguments and reports success without touching the buffer, so the caller's bytes stay
// as they were. Planes, row length and flags are ignored.
int CImageRecSolidFill::Read(const _QVRect& rect, int32_t, int32_t, void* buffer, int64_t, QVImageIOFlags) {
  if (RectIsEmpty(rect) || !RectInside(rect, fBounds) || !buffer) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return 0;
}

// Accepts a valid write and discards it: the pixels passed in are stored nowhere.
int CImageRecSolidFill::Write(const _QVRect& rect, int32_t, int32_t, const void* buffer, int64_t, QVImageIOFlags) {
  if (RectIsEmpty(rect) || !RectInside(rect, fBounds) || !buffer) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return 0;
}
