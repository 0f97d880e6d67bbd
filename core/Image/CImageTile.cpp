// Image tiles: storage by kind, flags and coherence state, the use lock and the raw dump.
#include "CImageTile.h"

#include <sched.h>

#include <cstdlib>
#include <cstring>
#include <new>
#include <thread>

#include "CBaseStreamFile.h"
#include "CMemPool.h"
#include "QVFileMgr.h"
#include "QVProcess.h"

// Gives a tile its pixel memory and tracks who uses it and which copy is newest. Geometry sets the
// size asked for and the storage kind sets where the bytes come from. Realloc and
// ReallocForOverwrite both go through Allocate, which drops old storage by way of ReleaseStorage,
// and GetDataPtr then hands out the bytes whatever their kind. The kind must be set before storage
// is made, because the release picks its call by the current kind. The use lock is separate: no
// method here takes it on the caller's behalf.
CImageTile::CImageTile() { Init(); }

CImageTile::CImageTile(int32_t x, int32_t y, int32_t width, int32_t height, int32_t planes, int32_t depth) {
  Init();
  fX = x;
  fY = y;
  fWidth = width;
  fHeight = height;
  fPlanes = planes;
  fDepth = depth;
  // Whole bytes per sample times planes: 3 planes at depth 16 give 3 * 2 = 6 column bytes, and a
  // width of 100 gives 600 row bytes without padding.
  fColBytes = planes * (depth / 8);
  fRowBytes = fColBytes * width;
}

CImageTile::~CImageTile() {
  Free();
  fParent = nullptr;
}

// Overwrites the pointers without releasing them, so it belongs in constructors only; on a tile
// with storage it would leak.
void CImageTile::Init() {
  fData = nullptr;
  fContent = nullptr;
  fRaw = nullptr;
  fAllocatedSize = 0;
  fPlanes = 0;
  fX = fY = fWidth = fHeight = 0;
  fDepth = 0;
  fRowBytes = 0;
  fColBytes = 0;
  fStoreSlot = -1;
  fTextureDirty = false;
  fDirty = false;
  fAllocatedOnce.store(false, std::memory_order_relaxed);
  fUseLock.store(0, std::memory_order_relaxed);
  fParent = nullptr;
  fAllocKind = kTileAllocData;
  fTileRow = -1;
  fTileColumn = -1;
  fTime = 0;
  fTextureID = 0;
  fCoherenceState = kTileStateUntouched;
}

char CImageTile::CoherenceLetter(uint32_t state) {
  switch (state) {
    case kTileStateUntouched:
      return ' ';
    case kTileStateMemoryNewest:
      return 's';
    case kTileStateTextureNewest:
      return 'v';
    case kTileStateCoherent:
      return 'C';
    default:
      return '?';
  }
}

int64_t CImageTile::StorageBytes() const {
  // The data object may be longer than row bytes x height, since IsValidInfo accepts a longer
  // "raw", so its own length counts here.
  if (fAllocKind == kTileAllocData && fData) return CFDataGetLength(fData);
  return fAllocatedSize;
}

void CImageTile::ReleaseStorage() {
  // For kind 0, fRaw merely points into fData, so releasing the object is enough and fRaw must not
  // be freed as well.
  if (fData) {
    CFRelease(fData);
    fData = nullptr;
  } else if (fRaw) {
    switch (fAllocKind) {
      case kTileAllocHeap:
        std::free(fRaw);
        break;
      case kTileAllocVirtual:
        // The virtual memory call needs the size, so fAllocatedSize is cleared only after the
        // switch.
        QVProcessFreeVirtualMemory(fRaw, static_cast<size_t>(fAllocatedSize));
        break;
      case kTileAllocPool:
        CMemPool::GetSharedInstance().ReleaseBlock(fRaw);
        break;
      default:
        break;
    }
  }
  fRaw = nullptr;
  fAllocatedSize = 0;
}

int CImageTile::Allocate(bool clear) {
  const int64_t want = GetStorageSize();
  // Storage of the right size is kept with its pixels, even when clear is true; only new storage
  // is zeroed.
  if (want == fAllocatedSize && HasStorage()) return 0;
  // The old block goes before the new one is requested, so a failure below leaves the tile without
  // storage and the old pixels are lost.
  ReleaseStorage();
  if (want <= 0) return 0;
  if (want > INT32_MAX) return kQVResultNoMemory;
  const auto size = static_cast<size_t>(want);
  switch (fAllocKind) {
    case kTileAllocData: {
      CFMutableDataRef data = CFDataCreateMutable(kCFAllocatorDefault, static_cast<CFIndex>(size));
      if (!data) return kQVResultNoMemory;
      CFDataSetLength(data, static_cast<CFIndex>(size));  // the new bytes read as zero
      // CFDataSetLength returns no result, so comparing the length is how a failed growth is
      // noticed.
      if (CFDataGetLength(data) != static_cast<CFIndex>(size)) {
        CFRelease(data);
        return kQVResultNoMemory;
      }
      fData = data;
      break;
    }
    case kTileAllocHeap:
      fRaw = static_cast<uint8_t*>(clear ? std::calloc(1, size) : std::malloc(size));
      break;
    case kTileAllocVirtual:
      fRaw = static_cast<uint8_t*>(QVProcessAllocateVirtualMemory(size));  // zero-filled
      break;
    case kTileAllocPool: {
      bool zeroed = false;
      fRaw = static_cast<uint8_t*>(CMemPool::GetSharedInstance().GetBlock(static_cast<uint32_t>(size), &zeroed));
      if (fRaw && clear && !zeroed) std::memset(fRaw, 0, size);  // a reused block holds its last user's bytes
      break;
    }
    default:
      return kQVResultBadParam;
  }
  if (!fData && !fRaw) return kQVResultNoMemory;
  // Set only after success, and the INT32_MAX check above makes the cast exact.
  fAllocatedSize = static_cast<int32_t>(size);
  return 0;
}

int CImageTile::Realloc() { return Allocate(true); }

int CImageTile::ReallocForOverwrite() { return Allocate(false); }

void CImageTile::Free() {
  // Storage goes before fContent because the data object's bytes may lie inside that message body.
  ReleaseStorage();
  if (fContent) {
    CFRelease(fContent);
    fContent = nullptr;
  }
  fCoherenceState = kTileStateUntouched;
}

void CImageTile::SetData(CFDataRef data) {
  // Retaining before releasing keeps the object alive when the same one is set again.
  if (data) CFRetain(data);
  if (fData) CFRelease(fData);
  fData = data;
  // Drops the cached address of the previous object; GetDataPtr looks up the new one on its next
  // call.
  fRaw = nullptr;
}

uint8_t* CImageTile::GetDataPtr() {
  if (fAllocKind == kTileAllocData) {
    if (!fData) return nullptr;
    if (!fRaw) fRaw = const_cast<uint8_t*>(CFDataGetBytePtr(fData));
  }
  return fRaw;
}

void CImageTile::SetBounds(int32_t x, int32_t y, int32_t width, int32_t height) {
  fX = x;
  fY = y;
  fWidth = width;
  fHeight = height;
}

void CImageTile::SetDirty(bool dirty) {
  fDirty = dirty;
  // Clearing the flag leaves the coherence state alone. SetTextureDirty does likewise, so the
  // state follows whichever of the two was last called with true.
  if (dirty) fCoherenceState = kTileStateMemoryNewest;
}

void CImageTile::SetTextureDirty(bool dirty) {
  fTextureDirty = dirty;
  if (dirty) fCoherenceState = kTileStateTextureNewest;
}

void CImageTile::AcquireUse() {
  for (int spins = 0;; ++spins) {
    // Reset on every pass, because a failed exchange stores the value it found here.
    int32_t expected = 0;
    // The plain load keeps waiting threads from contending for the cache line with writes while
    // the lock is held. The weak exchange may fail for no reason, which the loop absorbs.
    if (fUseLock.load(std::memory_order_relaxed) == 0 &&
        fUseLock.compare_exchange_weak(expected, 1, std::memory_order_acquire, std::memory_order_relaxed))
      return;
    // The first 64 failed tries spin for a short hold; after that each one gives up the processor
    // so that the holder can run.
    if (spins >= 64) sched_yield();
  }
}

bool CImageTile::TryAcquireUse() {
  int32_t expected = 0;
  return fUseLock.compare_exchange_strong(expected, 1, std::memory_order_acquire, std::memory_order_relaxed);
}

// The release store pairs with the acquire in AcquireUse and TryAcquireUse, so the next holder
// sees the pixels written under the lock.
void CImageTile::ReleaseUse() { fUseLock.store(0, std::memory_order_release); }

void CImageTile::Dump(CFStringRef prefix, CFURLRef folder) {
  if (!folder) return;
  // Other plane counts get an empty label: a 256 x 256 tile of 3 planes at depth 8 ends in
  // "RGB256x256x8bit.raw", one of 2 planes in "256x256x8bit.raw".
  const char* label = fPlanes == 1 ? "GRAY" : fPlanes == 3 ? "RGB" : fPlanes == 4 ? "CMYK" : "";
  CFStringRef name = nullptr;
  if (prefix && CFStringGetLength(prefix) > 0)
    name = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%@-%s%dx%dx%dbit.raw"), prefix, label, fWidth,
                                    fHeight, fDepth);
  else
    name = CFStringCreateWithFormat(kCFAllocatorDefault, nullptr, CFSTR("%s%dx%dx%dbit.raw"), label, fWidth, fHeight,
                                    fDepth);
  if (!name) return;
  CFURLRef url = CFURLCreateCopyAppendingPathComponent(kCFAllocatorDefault, folder, name, false);
  CFRelease(name);
  if (!url) return;
  QVFileMgrDeleteFile(url);
  auto* stream = new (std::nothrow) CBaseStreamFile();
  if (stream) {
    stream->SetPath(url);
    stream->SetMode(CFSTR("wb"));
    stream->SetPrivate(true);
    const uint8_t* bytes = GetDataPtr();
    if (stream->Open() == 0 && bytes) {
      uint64_t count = static_cast<uint64_t>(StorageBytes());
      stream->WriteChunk(bytes, &count);
    }
    stream->Release();
  }
  CFRelease(url);
}
