// Paged image record: the tile grid, handing tiles out (allocating or loading them), reads
// and writes across tiles, purging, keep-resident mode, re-shaping and the tile map dump.
#include "CImageRecFile.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

#include "CImageRecMemory.h"
#include "CImageRecMgr.h"
#include "CImageTile.h"
#include "ImageRects.h"
#include "ImageSampleIO.h"
#include "QVLog.h"

namespace {

// Holds the record mutex for a scope unless the record is keep resident.
class RecordLock {
 public:
  // A default-made locker holds nothing, so a keep-resident record skips the mutex and relies on
  // the use lock of each tile. The choice is made once, on entry, and holds for the whole scope.
  RecordLock(QVMutexRef mutex, bool keepResident) {
    if (!keepResident) fLock.LockMutex(mutex);
  }

 private:
  StMutexLocker fLock;
};

// Copies a run of pixel bytes between a tile and a caller's buffer. The C library moves runs
// of a few KB with the processor's string move, which on some processors runs up to ten
// times slower when the destination lies at another offset within its cache line than the
// source but at the same place within a 4 KB page: exactly a caller's heap buffer (16 bytes
// into its page) against tile rows that start on page boundaries. Plain vector loads and
// stores do not suffer that.
void CopyRun(uint8_t* to, const uint8_t* from, size_t count) {
#if defined(__SSE2__)
  // Short runs go straight to memcpy. Longer ones move in blocks of 64 bytes with unaligned loads
  // and stores, as neither pointer has a known alignment; a run of 300 bytes takes four blocks and
  // leaves 44 for memcpy. The two ranges must not overlap.
  if (count >= 256) {
    size_t i = 0;
    for (; i + 64 <= count; i += 64) {
      const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i));
      const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 16));
      const __m128i c = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 32));
      const __m128i d = _mm_loadu_si128(reinterpret_cast<const __m128i*>(from + i + 48));
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i), a);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 16), b);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 32), c);
      _mm_storeu_si128(reinterpret_cast<__m128i*>(to + i + 48), d);
    }
    std::memcpy(to + i, from + i, count - i);
    return;
  }
#endif
  std::memcpy(to, from, count);
}

}  // namespace

// Keeps the asked size apart from the size in use, so that with 0 each new grid can choose its
// tile side again. The record is registered with the manager here and taken off in the destructor.
CImageRecFile::CImageRecFile(int32_t tileSize)
    : fAskedTileSize(tileSize > 0 ? tileSize : 0), fTileSize(tileSize > 0 ? tileSize : kTileSize) {
  CImageRecMgr::GetSharedInstance().AddImage(this);
}

// The longer side decides. 100 x 20 gives (100 + 15) / 16 * 16 = 112, one tile of 112 x 112; 600 x
// 10 gives 512 and two tiles. An empty rect still gets 16, so the side is never zero and can be
// divided by.
int32_t CImageRecFile::TileSizeFor(const _QVRect& rect) {
  const int64_t side = std::max<int64_t>(rect.width, rect.height);
  if (side >= kTileSize) return kTileSize;
  return int32_t(std::max<int64_t>(kSmallTileStep, (side + kSmallTileStep - 1) / kSmallTileStep * kSmallTileStep));
}

CImageRecFile::~CImageRecFile() {
  CImageRecMgr::GetSharedInstance().RemoveImage(this);
  FreeTiles();
  if (fTilePad) fTilePad->Release();
}

// The new record inherits the asked tile size, not the size in use, so it picks a side that suits
// its own rect. The reference is released when Initialize fails.
int CImageRecFile::CreateInstance(const _QVRect& rect, int32_t depth, int32_t planes, QVColorSpaceType colorSpace,
                                  int32_t transparency, bool allocate, CImageRec** outRecord) {
  if (!outRecord) return kQVResultBadParam;
  *outRecord = nullptr;
  QVRef<CImageRecFile> record(new (std::nothrow) CImageRecFile(fAskedTileSize));
  if (!record) return kQVResultNoMemory;
  if (int err = record->Initialize(rect, depth, planes, colorSpace, transparency, kQVImageDataSourceTiled, allocate))
    return err;
  *outRecord = record.Detach();
  return 0;
}

int CImageRecFile::Initialize(const _QVRect& rect, int32_t depth, int32_t planes, QVColorSpaceType colorSpace,
                              int32_t transparency, QVImageDataSourceType dataSourceType, bool allocate) {
  StMutexLocker lock(fMutex);
  if (int err = CImageRec::Initialize(rect, depth, planes, colorSpace, transparency, dataSourceType, allocate))
    return err;
  // A record set up before still has its old grid. It has to go before SetupTiles, which replaces
  // fTiles without freeing what it pointed to.
  if (fTiles) {
    CImageRecMgr::GetSharedInstance().RemoveImage(this);
    CImageRecMgr::GetSharedInstance().AddImage(this);
    FreeTiles();
  }
  int err = SetupTiles(fBounds);
  QV_LOG_EVENT(err);
  return err;
}

// ---- grid ----

int CImageRecFile::SetupTiles(const _QVRect& rect) {
  // Builds the tile objects only; their pixel storage comes later, when HandOutTile first needs
  // it. Call it with no grid in place, after fBounds, the depth and the planes are set.
  StMutexLocker lock(fMutex);
  fTileSize = fAskedTileSize > 0 ? fAskedTileSize : TileSizeFor(rect);
  // Rounds up, so that a partly used tile counts: 1000 x 700 with tiles of 512 gives 2 columns and
  // 2 rows. Tiles at the right and bottom keep their full size and reach past the bounds.
  const int64_t rows = (int64_t{rect.height} + fTileSize - 1) / fTileSize;
  const int64_t columns = (int64_t{rect.width} + fTileSize - 1) / fTileSize;
  const int64_t count = rows * columns;
  // One tile's storage is addressed with 32-bit sizes.
  if (rows < 0 || columns < 0 || count > INT32_MAX || int64_t{fTileSize} * fTileSize * fColBytes > INT32_MAX) {
    return kQVResultBadParam;
  }
  // The entries start as null, which lets the failure path below release just the tiles made so
  // far. An empty grid still gets one entry, so a non-null fTiles means that a grid exists.
  CImageTile** tiles = new (std::nothrow) CImageTile*[size_t(count > 0 ? count : 1)]();
  if (!tiles) return kQVResultNoMemory;
  for (int64_t r = 0; r < rows; ++r) {
    for (int64_t c = 0; c < columns; ++c) {
      auto* tile = new (std::nothrow) CImageTile(int32_t(rect.x + c * fTileSize), int32_t(rect.y + r * fTileSize),
                                                 fTileSize, fTileSize, GetNumPlanes(), fDepth);
      if (!tile) {
        for (int64_t i = 0; i < count; ++i)
          if (tiles[i]) tiles[i]->Release();
        delete[] tiles;
        return kQVResultNoMemory;
      }
      // Pool blocks: a tile paged in takes the block that the tile purged before it gave
      // back, with no fresh pages to fault in and clear.
      tile->SetAllocKind(kTileAllocPool);
      tile->SetParent(this);
      tile->SetTileRow(int32_t(r));
      tile->SetTileColumn(int32_t(c));
      tiles[r * columns + c] = tile;
    }
  }
  // The grid is published only when it is complete; after a failure fTiles and the counts are as
  // they were on entry.
  fTiles = tiles;
  fTileRows = int32_t(rows);
  fTileColumns = int32_t(columns);
  fTileCount = int32_t(count);
  return 0;
}

// Drops the tiles without saving them, so changed pixels are lost. Calling it with no grid does
// nothing.
void CImageRecFile::FreeTiles() {
  StMutexLocker lock(fMutex);
  if (!fTiles) return;
  CImageRecMgr& manager = CImageRecMgr::GetSharedInstance();
  for (int32_t i = 0; i < fTileCount; ++i) {
    CImageTile* tile = fTiles[i];
    if (!tile) continue;
    // The message goes out and the tile leaves the manager's list while it still exists; after
    // Release the handle may refer to nothing.
    _QVImageMsg message = {kQVImageMsgTileFreed, HandleOf(this), HandleOf(tile), nullptr};
    manager.SendMsg(&message);
    manager.RemoveTile(tile);
    tile->Release();
  }
  delete[] fTiles;
  fTiles = nullptr;
  fTileCount = fTileRows = fTileColumns = 0;
}

// With tiles of 512 and bounds starting at (10, 20), row 1 and column 2 give x = 10 + 1024 = 1034
// and y = 20 + 512 = 532. The square is not clipped to the bounds.
_QVRect CImageRecFile::GetRectForTile(int32_t row, int32_t column) const {
  return {fBounds.x + column * fTileSize, fBounds.y + row * fTileSize, fTileSize, fTileSize};
}

// The last pixel, not the end, picks the last tile: x = 0 with width 512 stays in column 0, while
// x = 500 with width 20 ends at pixel 519 and touches columns 0 and 1. Nothing is clamped, so the
// rect must be non-empty and inside the bounds.
void CImageRecFile::GetTileRange(const _QVRect& rect, int32_t* firstRow, int32_t* firstColumn, int32_t* lastRow,
                                 int32_t* lastColumn) const {
  *firstRow = int32_t((int64_t{rect.y} - fBounds.y) / fTileSize);
  *firstColumn = int32_t((int64_t{rect.x} - fBounds.x) / fTileSize);
  *lastRow = int32_t((int64_t{rect.y} - fBounds.y + rect.height - 1) / fTileSize);
  *lastColumn = int32_t((int64_t{rect.x} - fBounds.x + rect.width - 1) / fTileSize);
}

// For a grid that keeps its shape but has a new origin: the tiles get new rectangles and their
// pixels stay where they are.
void CImageRecFile::AdjustTileRects() {
  StMutexLocker lock(fMutex);
  for (int32_t r = 0; r < fTileRows; ++r)
    for (int32_t c = 0; c < fTileColumns; ++c) fTiles[GetIndex(r, c)]->SetBounds(GetRectForTile(r, c));
}

void CImageRecFile::ResetTileParents() {
  StMutexLocker lock(fMutex);
  for (int32_t i = 0; i < fTileCount; ++i) fTiles[i]->SetParent(this);
}

// ---- tiles handed out ----

int CImageRecFile::GetNativeTile(int32_t row, int32_t column, QVImageNativeTileFlags flags, CImageTile** outTile) {
  return HandOutTile(row, column, flags, false, outTile);
}

int CImageRecFile::HandOutTile(int32_t row, int32_t column, QVImageNativeTileFlags flags, bool overwrite,
                               CImageTile** outTile) {
  if (!outTile) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  RecordLock lock(fMutex, GetKeepResident() != 0);
  *outTile = nullptr;
  if (row < 0 || column < 0 || row >= fTileRows || column >= fTileColumns) return -1;
  CImageTile* tile = fTiles[GetIndex(row, column)];
  // From here on the tile is lent with its use lock held, even when a later step fails. The caller
  // must give the use back whenever *outTile is not null, whatever the result.
  tile->AcquireUse();
  *outTile = tile;
  // A tile without storage gets it in one of three ways: uncleared when the caller overwrites it
  // all, new when it never had any, or loaded by the manager when it had some and was purged.
  // IsAllocated therefore tells that a tile has been given storage at some time, HasStorage that
  // it has it now.
  if (!(flags & kQVImageNativeTileNoLoad) && !tile->HasStorage()) {
    if (overwrite) {
      if (int err = tile->ReallocForOverwrite()) return err;
      tile->SetAllocated(true);
    } else if (!tile->IsAllocated()) {
      if (int err = tile->Realloc()) return err;
      tile->SetAllocated(true);
    } else if (int err = CImageRecMgr::GetSharedInstance().LoadTile(tile)) {
      return err;
    }
  }
  // Runs at each hand-out of a tile with storage, also when it was there already. A tile handed
  // out without storage is not added.
  if (tile->HasStorage()) CImageRecMgr::GetSharedInstance().AddTile(tile);
  return 0;
}

bool CImageRecFile::GetTileLoaded(int32_t row, int32_t column) {
  RecordLock lock(fMutex, GetKeepResident() != 0);
  if (row < 0 || column < 0 || row >= fTileRows || column >= fTileColumns) return false;
  CImageTile* tile = fTiles[GetIndex(row, column)];
  // The use lock keeps a purge from freeing the storage during the check. Once it is released the
  // answer can be out of date.
  tile->AcquireUse();
  const bool loaded = tile->HasStorage();
  tile->ReleaseUse();
  return loaded;
}

bool CImageRecFile::TileInUse() {
  StMutexLocker lock(fMutex);
  for (int32_t i = 0; i < fTileCount; ++i)
    if (fTiles[i]->GetLock() != 0) return true;
  return false;
}

// ---- reads and writes ----

int CImageRecFile::Read(const _QVRect& rect, int32_t lo, int32_t hi, void* buffer, int64_t rowBytes,
                        QVImageIOFlags flags) {
  return ReadWrite(false, rect, lo, hi, buffer, rowBytes, flags);
}

int CImageRecFile::Write(const _QVRect& rect, int32_t lo, int32_t hi, const void* buffer, int64_t rowBytes,
                         QVImageIOFlags flags) {
  return ReadWrite(true, rect, lo, hi, const_cast<void*>(buffer), rowBytes, flags);
}

// Shared path of Read and Write: checks the request, then moves the pixels tile by tile. An error
// stops at that tile, and the tiles before it have already been moved.
int CImageRecFile::ReadWrite(bool write, const _QVRect& rect, int32_t lo, int32_t hi, void* buffer, int64_t rowBytes,
                             QVImageIOFlags flags) {
  RecordLock lock(fMutex, GetKeepResident() != 0);
  if (rect.width < 1 || rect.height < 1) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  ImageSampleIO io;
  // Must come before the next check, because the size of a pixel in the caller's buffer depends on
  // the planes and flags.
  if (int err = PrepareIO(io, write, lo, hi, flags)) return err;
  const int32_t pixelBytes = io.CallerPixelBytes();
  if (!buffer || !RectInBounds(rect) || (rowBytes >= 1 && rowBytes < int64_t{pixelBytes} * rect.width)) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  // A rowBytes below 1 means rows packed without gaps. For 100 pixels of 4 bytes that is 400; a
  // given value of 300 was refused above, and 512 leaves 112 bytes untouched after each row.
  const int64_t stride = rowBytes >= 1 ? rowBytes : int64_t{pixelBytes} * rect.width;
  int32_t r0, c0, r1, c1;
  GetTileRange(rect, &r0, &c0, &r1, &c1);
  for (int32_t r = r0; r <= r1; ++r) {
    for (int32_t c = c0; c <= c1; ++c) {
      // A tile never written holds zeros: a read gets them without giving it storage, so tiles
      // are made when first written, not when first looked at.
      if (!write && ReadUnwritten(fTiles[GetIndex(r, c)], rect, pixelBytes, static_cast<uint8_t*>(buffer), stride))
        continue;
      // A write that covers a whole tile replaces all it held: no clearing, no loading.
      const _QVRect square = GetRectForTile(r, c);
      // Tiles that reach past the bounds never qualify, because rect lies inside the bounds. They
      // take the normal path, which keeps whatever the write does not cover.
      const bool whole = write && io.CoversPixels() && RectInside(square, rect);
      TileUse use;
      if (int err = HandOutTile(r, c, 0, whole, use.out())) return err;
      // Example: rect starts at x = 500 with width 20 and the tile at 512. The part is 8 pixels
      // wide and begins 12 pixels into each row of the buffer.
      const _QVRect part = ClipRect(rect, use.get()->GetBounds());
      uint8_t* at =
          static_cast<uint8_t*>(buffer) + int64_t{part.y - rect.y} * stride + int64_t{part.x - rect.x} * pixelBytes;
      if (int err = MoveTilePixels(write, use.get(), part, io, at, stride)) return err;
    }
  }
  return 0;
}

bool CImageRecFile::ReadUnwritten(CImageTile* tile, const _QVRect& rect, int32_t pixelBytes, uint8_t* buffer,
                                  int64_t stride) {
  // Both tests are made under the use lock, so the tile cannot gain or lose storage between them.
  // A purged tile is not unwritten: its pixels have to be loaded.
  tile->AcquireUse();
  const bool unwritten = !tile->IsAllocated() && !tile->HasStorage();
  if (unwritten) {
    const _QVRect part = ClipRect(rect, tile->GetBounds());
    uint8_t* at = buffer + int64_t{part.y - rect.y} * stride + int64_t{part.x - rect.x} * pixelBytes;
    for (int32_t y = 0; y < part.height; ++y) std::memset(at + y * stride, 0, size_t(pixelBytes) * part.width);
  }
  tile->ReleaseUse();
  return unwritten;
}

// Moves the pixels of one tile; the caller holds its use lock and has clipped part to the tile. In
// the loop, "in" is the tile side and "out" the caller's side for both directions.
int CImageRecFile::MoveTilePixels(bool write, CImageTile* tile, const _QVRect& part, const ImageSampleIO& io,
                                  uint8_t* buffer, int64_t stride) {
  uint8_t* pixels = tile->GetDataPtr();
  if (!pixels) {
    QV_LOG_EVENT(kQVResultMissingEntry);
    return kQVResultMissingEntry;
  }
  const int64_t tileRowBytes = tile->GetRowBytes();
  uint8_t* first = pixels + int64_t{part.y - tile->GetY()} * tileRowBytes + int64_t{part.x - tile->GetX()} * fColBytes;
  const size_t rowLength = size_t(fColBytes) * part.width;
  // Whole rows that follow each other on both sides are one run.
  const bool oneRun = io.CopiesRows() && int64_t(rowLength) == tileRowBytes && stride == tileRowBytes;
  // One copy is possible when part spans the tile's full width and neither side has gaps. 100 rows
  // of 512 pixels at 4 bytes then move as one run of 204800 bytes instead of 100 runs of 2048.
  const int32_t runs = oneRun ? 1 : part.height;
  const size_t runLength = oneRun ? rowLength * size_t(part.height) : rowLength;
  for (int32_t y = 0; y < runs; ++y) {
    uint8_t* in = first + y * tileRowBytes;
    uint8_t* out = buffer + y * stride;
    if (write) {
      if (io.CopiesRows())
        CopyRun(in, out, runLength);
      else
        io.WritePixels(in, out, part.width);
    } else {
      if (io.CopiesRows())
        CopyRun(out, in, runLength);
      else
        io.ReadPixels(in, out, part.width);
    }
  }
  // PurgeTile saves only dirty tiles, so without this mark the new pixels would be lost when the
  // storage is freed.
  if (write) tile->SetDirty(true);
  return 0;
}

// Sets the bytes of each tile's whole storage, including what lies past the bounds. Tiles never
// written get storage here, even for a value of 0.
int CImageRecFile::Fill(uint8_t value) {
  StMutexLocker lock(fMutex);
  for (int32_t r = 0; r < fTileRows; ++r) {
    for (int32_t c = 0; c < fTileColumns; ++c) {
      TileUse use;
      if (int err = GetNativeTile(r, c, 0, use.out())) return err;
      std::memset(use.get()->GetDataPtr(), value, size_t(use.get()->GetAllocatedSize()));
      use.get()->SetDirty(true);
    }
  }
  return 0;
}

// ---- purge and keep resident ----

int CImageRecFile::PurgeTile(CImageTile* tile) {
  // Does not wait for a tile in use, so a purge cannot stall on one that a caller holds.
  if (!tile->TryAcquireUse()) return kQVResultFailed;
  CImageRecMgr& manager = CImageRecMgr::GetSharedInstance();
  if (tile->HasStorage()) {
    if (tile->GetDirty()) {
      if (int err = manager.SaveTile(tile)) {
        QV_LOG_EVENT(err);
        tile->ReleaseUse();
        return err;
      }
    }
    // Sent while the storage is still there, after any changes have been saved.
    _QVImageMsg message = {kQVImageMsgTilePurged, HandleOf(this), HandleOf(tile), nullptr};
    manager.SendMsg(&message);
    tile->Free();
  }
  manager.RemoveTile(tile);
  tile->ReleaseUse();
  return 0;
}

int CImageRecFile::Purge() { return PurgeTiles(); }

int CImageRecFile::PurgeTiles() {
  StMutexLocker lock(fMutex);
  int result = 0;
  for (int32_t i = 0; i < fTileCount; ++i) {
    // A tile that was never given storage has nothing to save or free.
    if (!fTiles[i]->IsAllocated()) continue;
    result = PurgeTile(fTiles[i]);  // a purged tile leaves the resident list itself
    // A tile in use is passed over and the loop goes on; another error, such as a failed save,
    // ends it.
    if (result != 0 && result != kQVResultFailed) break;
  }
  return result;
}

int CImageRecFile::SetKeepResident(int32_t value) {
  StMutexLocker lock(fMutex);
  // Release order makes what was written before this store visible to a thread that reads the flag
  // with acquire order.
  fKeepResident.store(value, std::memory_order_release);
  if (!value) return 0;
  for (int32_t r = 0; r < fTileRows; ++r) {
    for (int32_t c = 0; c < fTileColumns; ++c) {
      // The use is given back at the end of each pass; the aim is only to bring the tile in. Tiles
      // never written get storage too. If one fails, the flag stays set and the later tiles are
      // not visited.
      TileUse use;
      if (int err = GetNativeTile(r, c, 0, use.out())) return err;
    }
  }
  return 0;
}

// ---- geometry ----

void CImageRecFile::AdjustOrigin(_QVPoint origin) {
  StMutexLocker lock(fMutex);
  // The shift has to be taken before the base class replaces the origin in fBounds. Moving from
  // (0, 0) to (50, 20) adds 50 and 20 to each tile's position and leaves the pixels alone.
  const int32_t dx = origin.x - fBounds.x, dy = origin.y - fBounds.y;
  for (int32_t i = 0; i < fTileCount; ++i) {
    CImageTile* tile = fTiles[i];
    tile->SetX(tile->GetX() + dx);
    tile->SetY(tile->GetY() + dy);
  }
  CImageRec::AdjustOrigin(origin);
}

int CImageRecFile::AdjustBounds(const _QVRect& rect, int32_t lo, int32_t hi) {
  StMutexLocker lock(fMutex);
  // Remembered because the base call overwrites these fields, and the comparison below needs the
  // former values.
  const int32_t oldWidth = fBounds.width, oldHeight = fBounds.height, oldLo = fLoPlane, oldHi = fHiPlane;
  if (int err = CImageRec::AdjustBounds(rect, lo, hi)) return err;
  // Only the position differs, for example (0, 0, 100, 100) to (50, 20, 100, 100), so the tiles
  // and their pixels are kept.
  if (oldWidth == rect.width && oldHeight == rect.height && oldHi - oldLo == hi - lo) {
    AdjustTileRects();
    return 0;
  }
  // Another size or other planes: the pixels are dropped with the old grid.
  CImageRecMgr& manager = CImageRecMgr::GetSharedInstance();
  manager.RemoveImage(this);
  manager.AddImage(this);
  FreeTiles();
  return SetupTiles(fBounds);
}

// ---- diagnostics ----

void CImageRecFile::DebugLog(const char* format, ...) {
  va_list args;
  va_start(args, format);
  // Formatting runs twice, once to measure and once to write, and the first pass uses up its
  // argument list. The second therefore needs its own copy.
  va_list again;
  va_copy(again, args);
  const int n = std::vsnprintf(nullptr, 0, format, args);
  va_end(args);
  if (n >= 0) {
    // One extra byte takes the terminating null that vsnprintf writes; the resize below removes it
    // from the text.
    std::string text(size_t(n) + 1, '\0');
    std::vsnprintf(text.data(), text.size(), format, again);
    text.resize(size_t(n));
    QVLogStyle style = QVLogGetDefaultLogStyle();
    // Callers supply their own line ends. The finished text is passed as an argument, so a percent
    // sign in it is not taken as a format.
    style.newline = false;
    style.timeStamp = false;
    QVLogWithStyle(&style, CFSTR("%s"), text.c_str());
  }
  va_end(again);
}

void CImageRecFile::DumpCoherenceStateTileMap() {
  static const char* const kLegend[] = {
      "   ' ' = tile not yet accessed", "   's' = tile's RAM representation most recent",
      "   'v' = tile's VRAM representation most recent", "   'C' = tile's RAM and VRAM are identical (coherent)",
      "   '?' = error state. Unknown coherence value"};
  StMutexLocker lock(fMutex);
  DebugLog("Coherence state for image %p\n", static_cast<void*>(this));
  // Two more than the columns, for the plus sign at either end of each row: 3 columns give a
  // border of 5.
  const std::string border(size_t(fTileColumns) + 2, '+');
  DebugLog("%s\n", border.c_str());
  for (int32_t r = 0; r < fTileRows; ++r) {
    std::string line = "+";
    for (int32_t c = 0; c < fTileColumns; ++c) {
      CImageTile* tile = fTiles[GetIndex(r, c)];
      char letter = '?';
      if (tile) {
        tile->AcquireUse();
        letter = CImageTile::CoherenceLetter(tile->GetCoherenceState());
        tile->ReleaseUse();
      }
      line += letter;
    }
    line += '+';
    // The legend has five lines, one beside each of the first five rows; a grid with fewer rows
    // shows only part of it.
    if (r < 5) line += kLegend[r];
    DebugLog("%s\n", line.c_str());
  }
  DebugLog("%s\n", border.c_str());
}

int CImageRecFile::GetTilePad(CImageRec** outRecord) {
  if (!outRecord) return kQVResultBadParam;
  *outRecord = nullptr;
  StMutexLocker lock(fMutex);
  if (!fTilePad) {
    // A local record used only to reach CreateInstance, which makes the in-memory pad. This record
    // owns the pad and releases it in its destructor, so callers must not release it.
    CImageRecMemory maker;
    CImageRec* pad = nullptr;
    if (int err = maker.CreateInstance({0, 0, fTileSize, fTileSize}, fDepth, GetNumPlanes(), fColorSpace, fTransparency,
                                       true, &pad))
      return err;
    fTilePad = pad;
  }
  *outRecord = fTilePad;
  return 0;
}
