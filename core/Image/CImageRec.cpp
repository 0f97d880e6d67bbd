// Image record: creation and fields, geometry, the registry, the tile moves and the blit
// dispatch with its copy and nearest-neighbour workers.
#include "CImageRec.h"

#include <cstdio>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <unordered_set>

#include "CImageRecMgr.h"
#include "CImageTile.h"
#include "ImagePixelLimit.h"
#include "ImageRects.h"
#include "ImageSampleIO.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "QVProgress.h"

namespace {

// The set holds bare pointers and takes no reference, so a record has to be removed before it is
// destroyed: DumpImageReport dereferences every entry. count follows the size of the set, and both
// change only under lock.
struct Registry {
  std::mutex lock;
  std::unordered_set<CImageRec*> records;
  int64_t count = 0;
};

// Created on first use and never deleted, so a record that goes away during process exit can still
// reach the lock and the set.
Registry& TheRegistry() {
  static Registry* registry = new Registry();
  return *registry;
}

// r and b are exclusive edges: x 10 with w 100 prints r:110. snprintf cuts a line that would
// outgrow the buffer.
std::string RectLine(const char* title, const _QVRect& r) {
  char line[160];
  std::snprintf(line, sizeof line, "%s(x:%d y:%d w:%d h:%d (r:%d b:%d))\n", title, r.x, r.y, r.width, r.height,
                r.x + r.width, r.y + r.height);
  return line;
}

}  // namespace

CImageRec::CImageRec() { Init(); }

// CFRelease crashes on null, and a record that was never named has a null fName, hence the test.
CImageRec::~CImageRec() {
  if (fName) CFRelease(fName);
  if (fMutex) QVMutexRelease(fMutex);
}

// For a fresh object only: fName and fMutex are overwritten without being released, and each call
// uses up another internal ID.
void CImageRec::Init() {
  fLensCorrectionBurned = false;
  fBounds = {0, 0, 0, 0};
  fLoPlane = fHiPlane = 0;
  fPlaneBytes = fColBytes = 0;
  fRowBytes = fSize = 0;
  fRate = 0;
  fPadding = -2;
  fDepth = 0;
  fID = 0;
  fInternalID = CImageRecMgr::GetSharedInstance().GetNextInternalID();
  fRefCon = nullptr;
  fRefCon2 = 0;
  fMipLevel = 0;
  fType = 0;
  fColorSpace = 0;
  fTransparency = 0;
  fDataSourceType = 0;
  fName = nullptr;
  fMutex = QVMutexCreate();
  fKeepResident.store(0);
}

// The new name is retained before the old one is released, so setting the same string again cannot
// drop its last reference in between. Null clears the name.
void CImageRec::SetName(CFStringRef name) {
  if (name) CFRetain(name);
  if (fName) CFRelease(fName);
  fName = name;
}

bool CImageRec::RectInBounds(const _QVRect& rect) const { return RectInside(rect, fBounds); }

ImageSampleLayout CImageRec::SampleLayout() const {
  ImageSampleLayout layout;
  layout.depth = fDepth;
  layout.planeBytes = fPlaneBytes;
  layout.planes = GetNumPlanes();
  layout.colorSpace = fColorSpace;
  layout.transparency = fTransparency;
  return layout;
}

// With fLoPlane 2, record plane 3 becomes sample 1 of the pixel. A hi of -1 means "through the
// last" and must pass unshifted, or it would turn into another plane number.
int CImageRec::PrepareIO(ImageSampleIO& io, bool write, int32_t lo, int32_t hi, QVImageIOFlags flags) const {
  // Planes are numbered from the record's lo plane; the samples of a pixel from 0.
  return io.Prepare(SampleLayout(), write, lo - fLoPlane, hi == -1 ? -1 : hi - fLoPlane, flags);
}

// ---- kind operations with a base behaviour ----

int CImageRec::Purge() { return 0; }

int CImageRec::PurgeTile(CImageTile*) { return 0; }

// Moves the record in its coordinate space only; size, row bytes and stored pixels stay as they
// are.
void CImageRec::AdjustOrigin(_QVPoint origin) {
  fBounds.x = origin.x;
  fBounds.y = origin.y;
}

int CImageRec::AdjustBounds(const _QVRect& rect, int32_t lo, int32_t hi) {
  if (RectIsEmpty(rect) || lo < 0 || hi < lo) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  if (int err = ImageCheckPixelLimit(rect.width, rect.height)) return err;
  const _QVRect oldBounds = fBounds;
  const int32_t oldLo = fLoPlane, oldHi = fHiPlane, oldColBytes = fColBytes;
  const int64_t oldRowBytes = fRowBytes;
  // AllocateBuffer takes no arguments, so the new geometry has to be in the fields before it is
  // called; the old values are kept aside for the way back.
  fBounds = rect;
  fLoPlane = lo;
  fHiPlane = hi;
  if (fDepth >= 2) {
    // Planes 0..3 of 2 bytes give 8 bytes per pixel, and a width of 100 then gives 800 bytes per
    // row. The width is widened first so that the product is formed in 64 bits.
    fColBytes = (hi - lo + 1) * fPlaneBytes;
    fRowBytes = int64_t{rect.width} * fColBytes;
  } else {
    // One bit per pixel, rounded up to whole bytes: a width of 10 takes (10 + 7) / 8 = 2 bytes.
    fRowBytes = (int64_t{rect.width} + 7) / 8;
  }
  int err = AllocateBuffer();
  if (err != 0) {
    // The storage did not follow: keep the geometry that matches what is there.
    fBounds = oldBounds;
    fLoPlane = oldLo;
    fHiPlane = oldHi;
    fColBytes = oldColBytes;
    fRowBytes = oldRowBytes;
  }
  return err;
}

// One row of value bytes is built once and written to each row in turn, so the extra memory is a
// single row whatever the height. A failed write ends the loop, and the rows already written keep
// the new value.
int CImageRec::Fill(uint8_t value) {
  StMutexLocker lock(fMutex);
  CImageTile row(fBounds.x, fBounds.y, fBounds.width, 1, GetNumPlanes(), fDepth);
  row.SetAllocKind(kTileAllocHeap);
  if (int err = row.Realloc()) return err;
  std::memset(row.GetDataPtr(), value, static_cast<size_t>(row.GetStorageSize()));
  for (int32_t y = 0; y < fBounds.height; ++y) {
    row.SetY(fBounds.y + y);
    if (int err = SetImageTile(&row, fLoPlane, -1, 0)) return err;
  }
  return 0;
}

bool CImageRec::IsContiguous() { return false; }

void CImageRec::DumpCoherenceStateTileMap() {}

// All arguments are checked before the first field is set, so a refused call leaves the record as
// it was. A failing AllocateBuffer, in contrast, leaves the new geometry in place.
int CImageRec::Initialize(const _QVRect& rect, int32_t depth, int32_t planes, QVColorSpaceType colorSpace,
                          int32_t transparency, QVImageDataSourceType dataSourceType, bool allocate) {
  if (RectIsEmpty(rect)) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  if (int err = ImageCheckPixelLimit(rect.width, rect.height)) return err;
  if (depth < 2) {
    if (depth != 1) {
      QV_LOG_EVENT(kQVResultBadParam);
      return kQVResultBadParam;
    }
    // A one-bit record ignores planes and sets neither plane nor column bytes. On a fresh record
    // GetNumPlanes therefore gives 0, and the bilinear stretch refuses it.
    fBounds = rect;
    fRowBytes = (int64_t{rect.width} + 7) / 8;
  } else {
    // The upper limit also keeps the column bytes within 32 bits: 4 bytes times 65535 planes is
    // 262140.
    if ((depth != 8 && depth != 16 && depth != 32) || planes < 1 || planes > 0xFFFF) {
      QV_LOG_EVENT(kQVResultBadParam);
      return kQVResultBadParam;
    }
    fBounds = rect;
    fPlaneBytes = depth / 8;
    fColBytes = fPlaneBytes * planes;
    fLoPlane = 0;
    fHiPlane = planes - 1;
    fRowBytes = int64_t{fColBytes} * rect.width;
  }
  fDepth = depth;
  fColorSpace = colorSpace;
  fTransparency = transparency;
  fDataSourceType = dataSourceType;
  // Without allocation the record has its full geometry but this call makes no storage for it.
  if (!allocate) return 0;
  int err = AllocateBuffer();
  QV_LOG_EVENT(err);
  return err;
}

int CImageRec::Initialize(struct __QVStream*) { return kQVResultUnsupported; }

int CImageRec::GetNativeTile(int32_t, int32_t, QVImageNativeTileFlags, CImageTile** outTile) {
  if (outTile) *outTile = nullptr;
  return kQVResultUnsupported;
}

bool CImageRec::GetTileLoaded(int32_t, int32_t) { return true; }

bool CImageRec::TileInUse() { return false; }

int CImageRec::SetKeepResident(int32_t) {
  StMutexLocker lock(fMutex);
  return 0;
}

int CImageRec::Save(struct __QVStream*) { return kQVResultUnsupported; }

// ---- tiles ----

int CImageRec::GetImageTile(CImageTile* tile, int32_t lo, int32_t hi, QVImageIOFlags flags) {
  if (!tile) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  // A tile without column bytes takes the record's pixel size. This must come before Realloc,
  // which needs the sizes to reserve the storage.
  if (tile->GetColBytes() == 0) {
    tile->SetColBytes(fColBytes);
    tile->SetRowBytes(fColBytes * tile->GetWidth());
  }
  if (int err = tile->Realloc()) return err;
  ImageSampleIO io;
  if (int err = PrepareIO(io, false, lo, hi, flags)) return err;
  // A tile may arrive with its own column bytes, and the flags take part in deciding how large a
  // caller's pixel is, so the real need is worked out and compared before Read fills the buffer.
  // At 8 bytes per pixel, 100 by 512 pixels need 409600 bytes.
  const int64_t needed = int64_t{io.CallerPixelBytes()} * tile->GetWidth() * tile->GetHeight();
  if (needed > tile->StorageBytes()) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return Read(tile->GetBounds(), lo, hi, tile->GetDataPtr(), 0, flags);
}

// Unlike GetImageTile this never allocates: a tile without storage has no pixels to give and is
// refused. The size check keeps Write from reading past the end of the tile.
int CImageRec::SetImageTile(CImageTile* tile, int32_t lo, int32_t hi, QVImageIOFlags flags) {
  if (!tile || !tile->GetDataPtr()) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  ImageSampleIO io;
  if (int err = PrepareIO(io, true, lo, hi, flags)) return err;
  const int64_t needed = int64_t{io.CallerPixelBytes()} * tile->GetWidth() * tile->GetHeight();
  if (needed > tile->StorageBytes()) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return Write(tile->GetBounds(), lo, hi, tile->GetDataPtr(), 0, flags);
}

int CImageRec::GetImage(const _QVRect& rect, CImageRec* dst) { return Blit(rect, dst, rect, 0, 0, nullptr); }

// ---- blits ----

void CImageRec::LogBoundsFail(const _QVRect& srcRect, const _QVRect& srcBounds, const _QVRect& dstRect,
                              const _QVRect& dstBounds) {
  std::string text = "Bounds check failure!\n";
  text += RectLine("   srcRect  :", srcRect);
  text += RectLine("   srcBOUNDS:", srcBounds);
  text += RectLine("   dstRect  :", dstRect);
  text += RectLine("   dstBOUNDS:", dstBounds);
  QVProcessDumpStack(text.c_str(), 20);
  (void)QVLogGetDebugAssert();
}

// Checks and clips, then picks a worker. Empty rectangles, before or after clipping, count as
// success with nothing done. The workers lock fMutex again on the same thread, so it has to be a
// recursive mutex.
int CImageRec::Blit(const _QVRect& srcRect, CImageRec* dst, const _QVRect& dstRect, int32_t, QVBlitMode mode,
                    struct __QVProgress* progress) {
  if (!dst) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  StMutexLocker lock(fMutex);
  if (RectIsEmpty(srcRect) || RectIsEmpty(dstRect)) return 0;
  const _QVRect s = ClipRect(srcRect, fBounds);
  const _QVRect d = ClipRect(dstRect, dst->GetBounds());
  // A rectangle that reaches outside its bounds is only reported; the blit goes on with the
  // clipped parts.
  if (!RectEquals(s, srcRect) || !RectEquals(d, dstRect)) LogBoundsFail(srcRect, fBounds, dstRect, dst->GetBounds());
  if (RectIsEmpty(s) || RectIsEmpty(d)) return 0;
  // Pixels move unconverted: both records must lay their pixels out alike.
  if (fDepth != dst->GetDepth() || fColBytes != dst->GetColBytes()) {
    QV_LOG_EVENT(kQVResultUnsupportedFormat);
    return kQVResultUnsupportedFormat;
  }
  // The clipped sizes decide, not the requested ones: a source cut from 100 to 90 columns against
  // an uncut 100-column destination is resampled. With equal sizes mode is not looked at, so even
  // an unknown mode succeeds.
  if (s.width == d.width && s.height == d.height) return FixedBlit(s, dst, d, progress);
  switch (mode) {
    case kQVBlitModeNearest:
      return StretchBlit(s, dst, d, progress);
    case kQVBlitModeAffine:
      return CImageRecAffineBlit(this, s, dst, d);
    case kQVBlitModeBilinear:
    case kQVBlitModeBilinear2:
      return StretchBilinearBlit(s, dst, d, progress);
    default:
      return kQVResultBadParam;
  }
}

// Turns the call round so that the source's own override of Blit does the work, under the source's
// lock.
int CImageRec::Blit2(const _QVRect& dstRect, CImageRec* src, const _QVRect& srcRect, int32_t option, QVBlitMode mode,
                     struct __QVProgress* progress) {
  if (!src) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return src->Blit(srcRect, this, dstRect, option, mode, progress);
}

// Copies through a heap strip of at most 512 rows, which bounds the memory: 1300 rows go as 512,
// 512 and 276.
int CImageRec::FixedBlit(const _QVRect& srcRect, CImageRec* dst, const _QVRect& dstRect,
                         struct __QVProgress* progress) {
  if (srcRect.width != dstRect.width || srcRect.height != dstRect.height) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  StMutexLocker lock(fMutex);
  CImageTile strip(srcRect.x, srcRect.y, srcRect.width, 0, GetNumPlanes(), fDepth);
  strip.SetAllocKind(kTileAllocHeap);
  for (int32_t done = 0; done < srcRect.height;) {
    const int32_t rows = std::min(512, srcRect.height - done);
    // The stage passed is the number of rows left, so it counts down, while the stretch workers
    // pass a row index that counts up. A nonzero answer ends the copy, with earlier strips already
    // written.
    if (int err = QVProgressDoProgressUpdateStage(progress, srcRect.height - done)) return err;
    // The strip starts with height 0 and gets its real size here; GetImageTile then reserves the
    // storage for it.
    strip.SetBounds(srcRect.x, srcRect.y + done, srcRect.width, rows);
    if (int err = GetImageTile(&strip, fLoPlane, -1, 0)) return err;
    const _QVRect part = {dstRect.x, dstRect.y + done, dstRect.width, rows};
    if (int err = dst->Write(part, dst->GetLoPlane(), -1, strip.GetDataPtr(), 0, 0)) return err;
    done += rows;
  }
  return 0;
}

// Nearest-neighbour stretch without a division per pixel: each axis adds its step to an
// accumulator and moves on one source pixel for each whole unit taken off.
int CImageRec::StretchBlit(const _QVRect& srcRect, CImageRec* dst, const _QVRect& dstRect,
                           struct __QVProgress* progress) {
  StMutexLocker lock(fMutex);
  const int32_t planes = GetNumPlanes();
  CImageTile in(srcRect.x, srcRect.y, srcRect.width, 1, planes, fDepth);
  CImageTile out(dstRect.x, dstRect.y, dstRect.width, 1, planes, fDepth);
  in.SetAllocKind(kTileAllocHeap);
  out.SetAllocKind(kTileAllocHeap);
  // Only out needs this call: GetImageTile reserves the storage of in, whereas SetImageTile
  // expects it to be there.
  if (int err = out.Realloc()) return err;
  const int32_t lastRow = srcRect.y + srcRect.height - 1;
  const double stepY = static_cast<double>(srcRect.height) / dstRect.height;
  const double stepX = static_cast<double>(srcRect.width) / dstRect.width;
  const size_t pixel = static_cast<size_t>(fColBytes);
  double accY = 0;
  int32_t row = srcRect.y;
  // A value no real row is expected to have, so the first pass always reads.
  int32_t loaded = INT32_MIN;
  for (int32_t j = 0; j < dstRect.height; ++j) {
    // Exactly 1 does not advance yet. Stretching 4 rows to 8 has step 0.5 and takes source rows 0,
    // 0, 0, 1, 1, 2, 2, 2. When shrinking, the loop may step several rows at once.
    while (accY > 1) {
      accY -= 1;
      if (row + 1 < lastRow) ++row;  // never onto the last row of the source rectangle
    }
    if (int err = QVProgressDoProgressUpdateStage(progress, j)) return err;
    // When enlarging, several destination rows share one source row, which is then read once.
    if (row != loaded) {
      in.SetY(row);
      if (int err = GetImageTile(&in, fLoPlane, -1, 0)) return err;
      loaded = row;
    }
    const uint8_t* s = in.GetDataPtr();
    uint8_t* d = out.GetDataPtr();
    double accX = 0;
    int32_t column = 0;
    for (int32_t i = 0; i < dstRect.width; ++i) {
      // Columns may reach the last one, unlike rows: 4 columns to 8 gives 0, 0, 0, 1, 1, 2, 2, 3.
      while (accX > 1) {
        accX -= 1;
        if (column + 1 < srcRect.width) ++column;
      }
      std::memcpy(d + i * pixel, s + column * pixel, pixel);
      accX += stepX;
    }
    out.SetY(dstRect.y + j);
    if (int err = dst->SetImageTile(&out, dst->GetLoPlane(), -1, 0)) return err;
    accY += stepY;
  }
  return 0;
}

// memmove, so the two ranges may overlap.
void CImageRec::MemCopy(void* destination, const void* source, size_t length) {
  std::memmove(destination, source, length);
}

// ---- registry ----

void CImageRec::AddImage(CImageRec* record) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.lock);
  try {
    // insert reports whether the record was new, so adding it twice counts once. If memory runs
    // out the record merely stays untracked, and its later removal does nothing.
    if (registry.records.insert(record).second) ++registry.count;
  } catch (const std::bad_alloc&) {
    QV_LOG_EVENT(kQVResultNoMemory);
  }
}

// An unknown record is ignored, so removals that follow ResetImageTracking cannot push count below
// zero.
void CImageRec::RemoveImage(CImageRec* record) {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.lock);
  if (registry.records.erase(record)) --registry.count;
}

int64_t CImageRec::GetTotalImages() {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.lock);
  return registry.count;
}

// Forgets the records without releasing or destroying them.
void CImageRec::ResetImageTracking() {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.lock);
  registry.records.clear();
  registry.count = 0;
}

// The lock is held throughout, so other threads' AddImage and RemoveImage wait until the report is
// done. Unnamed records are skipped.
void CImageRec::DumpImageReport() {
  Registry& registry = TheRegistry();
  std::lock_guard<std::mutex> lock(registry.lock);
  for (CImageRec* record : registry.records)
    if (record->GetName()) CFShow(record->GetName());
}
