// Paged image record: resampling blits straight into the destination tiles, and reads and
// writes with half-float conversion tile by tile.
#include <new>

#include "CImageRecFile.h"
#include "CImageRecMemory.h"
#include "CImageTile.h"
#include "ImageBuffer.h"
#include "ImageRects.h"
#include "QVBlitter.h"
#include "QVImageConvertData.h"
#include "QVLog.h"

namespace {

// Passes the code through, so a call can be logged and returned, or assigned to err, in one
// expression.
int Logged(int code) {
  QV_LOG_EVENT(code);
  return code;
}

}  // namespace

// Clips both rectangles, then takes one of two routes. When the sizes differ and the formats
// match, it resamples tile by tile, writing straight into tile memory; otherwise the base class's
// Blit2 does the work. The loops leave by break, not return, so that the blitter and the source
// buffer are released at the end.
int CImageRecFile::Blit2(const _QVRect& dstRect, CImageRec* src, const _QVRect& srcRect, int32_t option,
                         QVBlitMode mode, struct __QVProgress* progress) {
  if (!src) return Logged(kQVResultBadParam);
  // A record blitted into itself would read pixels it has already written: it blits out of
  // a copy of the source rectangle (same coordinates), taken first, like a blit out of a copy.
  QVRef<CImageRec> selfCopy;
  if (src == this) {
    StMutexLocker lock(fMutex);
    const _QVRect s = ClipRect(srcRect, fBounds);
    // An empty overlap needs no copy: src stays this record, s comes out empty again below, and
    // the call returns 0 without drawing.
    if (!RectIsEmpty(s)) {
      CImageRec* copy = nullptr;
      if (int err = CopyRect(s, &copy)) return Logged(err);
      // selfCopy holds the reference while src points at the copy. It is declared before
      // sourceLock, so the lock on the copy's mutex is released before the copy itself goes.
      selfCopy = QVRef<CImageRec>(copy);
      src = copy;
    }
  }
  StMutexLocker sourceLock(src->GetMutex());
  const bool contiguous = src->IsContiguous();
  // A null sourceBuffer is what later selects the path that reads through src->Read. A non-null
  // one has to be matched by the UnlockBuffer at the end.
  const auto* sourceBuffer = contiguous ? static_cast<const uint8_t*>(src->LockBuffer()) : nullptr;
  const _QVRect sb = src->GetBounds();
  const _QVRect s = ClipRect(srcRect, sb);
  const _QVRect d = ClipRect(dstRect, fBounds);
  if (!RectEquals(s, srcRect) || !RectEquals(d, dstRect)) LogBoundsFail(srcRect, sb, dstRect, fBounds);
  // The two rectangles are clipped separately, and the scale of the blit follows from the clipped
  // sizes, not from the ones passed in.
  const QVAccelerateBlitMode resampler = QVBlitterModeForImageBlit(mode);
  // The blitter is given one plane count and one depth for both sides, so the source must share
  // this record's depth and pixel size. Its row length is passed as a 32-bit value, hence the
  // UINT32_MAX test. Equal sizes need no resampling and go to the base class.
  const bool resample = !RectIsEmpty(s) && !RectIsEmpty(d) && (s.width != d.width || s.height != d.height) &&
                        src->GetDepth() == fDepth && src->GetColBytes() == fColBytes &&
                        src->GetRowBytes() <= UINT32_MAX &&
                        QVBlitterSupported(resampler, uint32_t(GetNumPlanes()), uint32_t(fDepth));
  int err = 0;
  if (!resample) {
    if (!RectIsEmpty(s) && !RectIsEmpty(d))
      err = Logged(
          CImageRec::Blit2(d, src, s, option, mode == kQVBlitModeResampler4 ? kQVBlitModeAffine : mode, progress));
  } else {
    StMutexLocker lock(fMutex);
    QVBlitterRef blitter = nullptr;
    // The blitter works with both rectangles moved to the origin. The positions of s and d are
    // therefore added back by hand wherever a pixel address or a read rectangle is formed.
    err = QVBlitterCreate({0, 0, s.width, s.height}, {0, 0, d.width, d.height}, uint32_t(GetNumPlanes()),
                          uint32_t(fDepth), resampler, &blitter);
    QV_LOG_EVENT(err);
    ImageBuffer region;
    int32_t r0, c0, r1, c1;
    GetTileRange(d, &r0, &c0, &r1, &c1);
    // The err test in both loop conditions carries a failure out of the inner loop, since break
    // leaves just one of them.
    for (int32_t r = r0; err == 0 && r <= r1; ++r) {
      for (int32_t c = c0; err == 0 && c <= c1; ++c) {
        TileUse use;
        if ((err = GetNativeTile(r, c, 0, use.out())) != 0) {
          QV_LOG_EVENT(err);
          break;
        }
        CImageTile* tile = use.get();
        const _QVRect part = ClipRect(tile->GetBounds(), d);
        // The part of this tile to draw, relative to d. With d = {100, 50, 600, 400} and a tile at
        // {256, 0, 256, 256}, part is {256, 50, 256, 206} and wanted is {156, 0, 256, 206}.
        const _QVRect wanted = {part.x - d.x, part.y - d.y, part.width, part.height};
        _QVRect core{}, filter{};
        if ((err = Logged(QVBlitterGetSourceROI(blitter, wanted, &core, &filter))) != 0) break;
        const uint8_t* from;
        int64_t fromRowBytes;
        if (sourceBuffer) {
          // The buffer starts at the source's bounds origin and filter is relative to s, so the
          // offset adds both: s.y - sb.y + filter.y rows down, and the same for columns.
          from = sourceBuffer + int64_t{s.y - sb.y + filter.y} * src->GetRowBytes() +
                 int64_t{s.x - sb.x + filter.x} * fColBytes;
          fromRowBytes = src->GetRowBytes();
        } else {
          fromRowBytes = int64_t{filter.width} * fColBytes;
          if (!region.Reserve(uint64_t(fromRowBytes) * filter.height)) {
            err = Logged(kQVResultNotCreated);
            break;
          }
          // A row length of 0 asks for packed rows, which is the stride computed in fromRowBytes.
          if ((err = Logged(src->Read({s.x + filter.x, s.y + filter.y, filter.width, filter.height}, src->GetLoPlane(),
                                      -1, region.data(), 0, 0))) != 0)
            break;
          from = region.data();
        }
        uint8_t* to = tile->GetDataPtr() + int64_t{part.y - tile->GetY()} * tile->GetRowBytes() +
                      int64_t{part.x - tile->GetX()} * fColBytes;
        if ((err = Logged(QVBlitterBlit(blitter, from, uint32_t(fromRowBytes), core, filter, to,
                                        uint32_t(tile->GetRowBytes()), wanted))) != 0)
          break;
        // The pixels were changed through a raw pointer, so the tile has to be marked by hand.
        // When a later tile fails, the tiles already drawn keep their new pixels.
        tile->SetDirty(true);
      }
    }
    if (blitter) QVBlitterRelease(blitter);
  }
  if (sourceBuffer) src->UnlockBuffer();
  return err;
}

// Makes a memory record whose bounds are rect itself, so coordinates valid in this record stay
// valid in the copy. On success Detach hands the reference to the caller; on failure the copy is
// dropped and *outCopy stays null.
int CImageRecFile::CopyRect(const _QVRect& rect, CImageRec** outCopy) {
  *outCopy = nullptr;
  QVRef<CImageRecMemory> copy(new (std::nothrow) CImageRecMemory());
  if (!copy) return kQVResultNotCreated;
  int err = copy->Initialize(rect, fDepth, GetNumPlanes(), GetColorSpaceType(), GetTransparency(), 1, true);
  if (err == 0) err = Read(rect, GetLoPlane(), -1, copy->LockBuffer(), copy->GetRowBytes(), 0);
  if (err != 0) return err;
  *outCopy = copy.Detach();
  return 0;
}

int CImageRecFile::ReadWithConversion(const _QVRect& rect, const _QVImageConvertDesc& desc, void* buffer) {
  return ConvertTiles(false, rect, desc, static_cast<uint8_t*>(buffer));
}

int CImageRecFile::WriteWithConversion(const _QVRect& rect, const _QVImageConvertDesc& desc, const void* buffer) {
  // The const is cast away just to share ConvertTiles with reading; with write set, the buffer is
  // used as the source of the conversion.
  return ConvertTiles(true, rect, desc, static_cast<uint8_t*>(const_cast<void*>(buffer)));
}

int CImageRecFile::ConvertTiles(bool write, const _QVRect& rect, const _QVImageConvertDesc& desc, uint8_t* buffer) {
  if (desc.sampleBits != 16 || desc.sampleKind != kQVImageSampleKindFloat) return Logged(kQVResultUnsupported);
  // The empty test comes before the buffer test, so an empty rectangle succeeds even with a null
  // buffer.
  if (RectIsEmpty(rect)) return 0;
  if (!buffer || !RectInBounds(rect)) return Logged(kQVResultBadParam);
  StMutexLocker lock;
  // The mutex is taken for the whole walk unless the record keeps its tiles resident; in that case
  // lock stays empty.
  if (!GetKeepResident()) lock.LockMutex(fMutex);
  int32_t r0, c0, r1, c1;
  GetTileRange(rect, &r0, &c0, &r1, &c1);
  for (int32_t r = r0; r <= r1; ++r) {
    for (int32_t c = c0; c <= c1; ++c) {
      TileUse use;
      if (int err = GetNativeTile(r, c, 0, use.out())) return Logged(err);
      CImageTile* tile = use.get();
      uint8_t* pixels = tile->GetDataPtr();
      if (!pixels) return Logged(kQVResultMissingEntry);
      const _QVRect part = ClipRect(rect, tile->GetBounds());
      uint8_t* inTile =
          pixels + int64_t{part.y - tile->GetY()} * tile->GetRowBytes() + int64_t{part.x - tile->GetX()} * fColBytes;
      // The caller's buffer starts at rect's origin, not the image's. With rect.x = 200, a tile
      // beginning at x = 256 and 8 bytes a pixel, the part starts (256 - 200) * 8 = 448 bytes into
      // its row.
      uint8_t* inBuffer =
          buffer + int64_t{part.y - rect.y} * desc.rowBytes + int64_t{part.x - rect.x} * desc.pixelBytes;
      int err;
      if (write) {
        err = QVImageConvertDataFromFloat16(fDepth, inBuffer, desc.rowBytes, desc.channels, inTile, tile->GetRowBytes(),
                                            GetNumPlanes(), part.height, part.width);
        // A failed conversion returns without marking this tile; tiles converted before it stay
        // changed and marked.
        if (err == 0) tile->SetDirty(true);
      } else {
        err = QVImageConvertDataToFloat16(fDepth, inTile, tile->GetRowBytes(), GetNumPlanes(), inBuffer, desc.rowBytes,
                                          desc.channels, part.height, part.width);
      }
      if (err) return Logged(err);
    }
  }
  return 0;
}
