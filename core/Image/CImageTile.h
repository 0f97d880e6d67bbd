// An image tile: a rectangle of pixels with its own storage, the unit in which paged images
// keep their pixels and the buffer that pixels move through, also across processes.
#pragma once

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFURL.h>

#include <atomic>
#include <cstdint>

#include "CBaseCore.h"
#include "CBaseList.h"
#include "QVCoreTypes.h"

class CImageRecFile;

// Which copy of a tile is the newest (shared with the display code and the tile map dump).
enum : uint32_t {
  kTileStateUntouched = 0,
  kTileStateMemoryNewest = 0x64624D72,   // 's'
  kTileStateTextureNewest = 0x74694D72,  // 'v'
  kTileStateCoherent = 0x7469436F        // 'C'
};

// Storage kinds.
enum : int32_t {
  kTileAllocData = 0,     // growable data object; what goes into a dictionary
  kTileAllocHeap = 1,     // heap block
  kTileAllocVirtual = 2,  // page-aligned virtual memory
  kTileAllocPool = 3      // block of the shared memory pool (tiles of paged images)
};

class CImageTile : public CBaseCore, public CBaseNode {
 public:
  CImageTile();
  CImageTile(int32_t x, int32_t y, int32_t width, int32_t height, int32_t planes, int32_t depth);
  // From the dictionary form; check it first with IsValidInfo.
  explicit CImageTile(CFDictionaryRef info);
  ~CImageTile() override;

  // True when a dictionary from anywhere (another process too) describes a tile that can
  // be made: positive sizes, row bytes >= column bytes x width, and "raw", when present,
  // at least row bytes x height long.
  static bool IsValidInfo(CFDictionaryRef info);
  // The display letter of a coherence state: ' ', 's', 'v', 'C' or '?'.
  static char CoherenceLetter(uint32_t state);

  // Storage of row bytes x height bytes; bytes never written read as zero. 0 or -108
  // (then the tile has no storage).
  int Realloc();
  // The same without clearing new bytes, for a caller that fills every byte at once.
  int ReallocForOverwrite();
  void Free();

  CFDataRef GetData() const { return fData; }
  void SetData(CFDataRef data);
  // The pixel bytes, null without storage.
  uint8_t* GetDataPtr();
  bool HasStorage() const { return fAllocatedSize > 0 || (fAllocKind == kTileAllocData && fData); }
  // Bytes that GetDataPtr may address: the data object's length for kind 0, else the
  // allocated size.
  int64_t StorageBytes() const;
  int32_t GetAllocatedSize() const { return fAllocatedSize; }
  // Row bytes x height, the storage size the tile asks for (64-bit, never overflows).
  int64_t GetStorageSize() const { return static_cast<int64_t>(fRowBytes) * fHeight; }

  // A new mutable dictionary in the dictionary form (caller releases).
  CFMutableDictionaryRef GetInfoCopy() const;

  void SetBounds(int32_t x, int32_t y, int32_t width, int32_t height);
  void SetBounds(const _QVRect& r) { SetBounds(r.x, r.y, r.width, r.height); }
  _QVRect GetBounds() const { return {fX, fY, fWidth, fHeight}; }
  void SetX(int32_t v) { fX = v; }
  void SetY(int32_t v) { fY = v; }
  void SetWidth(int32_t v) { fWidth = v; }
  void SetHeight(int32_t v) { fHeight = v; }
  int32_t GetX() const { return fX; }
  int32_t GetY() const { return fY; }
  int32_t GetWidth() const { return fWidth; }
  int32_t GetHeight() const { return fHeight; }
  void SetDepth(int32_t v) { fDepth = v; }
  int32_t GetDepth() const { return fDepth; }
  void SetRowBytes(int32_t v) { fRowBytes = v; }
  int32_t GetRowBytes() const { return fRowBytes; }
  void SetColBytes(int32_t v) { fColBytes = v; }
  int32_t GetColBytes() const { return fColBytes; }
  void SetNumPlanes(int32_t v) { fPlanes = v; }
  int32_t GetNumPlanes() const { return fPlanes; }

  void SetDirty(bool dirty);
  bool GetDirty() const { return fDirty; }
  void SetTextureDirty(bool dirty);
  bool IsTextureDirty() const { return fTextureDirty; }
  void SetCoherenceState(uint32_t state) { fCoherenceState = state; }
  uint32_t GetCoherenceState() const { return fCoherenceState; }
  void SetTextureID(int32_t id) { fTextureID = id; }
  int32_t GetTextureID() const { return fTextureID; }
  void SetAllocated(bool v) { fAllocatedOnce.store(v, std::memory_order_release); }
  bool IsAllocated() const { return fAllocatedOnce.load(std::memory_order_acquire); }
  void SetStoreSlot(int32_t slot) { fStoreSlot = slot; }
  int32_t GetStoreSlot() const { return fStoreSlot; }
  void SetParent(CImageRecFile* parent) { fParent = parent; }
  CImageRecFile* GetParent() const { return fParent; }
  void SetAllocKind(int32_t kind) { fAllocKind = kind; }
  int32_t GetAllocKind() const { return fAllocKind; }
  void SetTileRow(int32_t row) { fTileRow = row; }
  void SetTileColumn(int32_t column) { fTileColumn = column; }
  int32_t GetTileRow() const { return fTileRow; }
  int32_t GetTileColumn() const { return fTileColumn; }
  int32_t GetTime() const { return fTime; }

  // The use lock: held while somebody reads or writes the pixels; not recursive.
  void AcquireUse();
  bool TryAcquireUse();
  void ReleaseUse();
  int32_t GetLock() const { return fUseLock.load(std::memory_order_acquire); }

  // Raw dump "<prefix>-<label><w>x<h>x<depth>bit.raw" of the storage into folder.
  void Dump(CFStringRef prefix, CFURLRef folder);

  // Resident-list membership as the tile cache sees it (set under the cache's mutex).
  bool IsResident() const { return fResident.load(std::memory_order_acquire); }
  void SetResident(bool resident) { fResident.store(resident, std::memory_order_release); }

 private:
  void Init();
  void ReleaseStorage();
  int Allocate(bool clear);

  CFDataRef fData = nullptr;     // kind 0 storage (a CFMutableData unless set from outside)
  CFDataRef fContent = nullptr;  // message body that "raw" points into
  uint8_t* fRaw = nullptr;
  int32_t fAllocatedSize = 0;
  int32_t fPlanes = 0;
  int32_t fX = 0, fY = 0, fWidth = 0, fHeight = 0;
  int32_t fDepth = 0;
  int32_t fRowBytes = 0;
  int32_t fColBytes = 0;
  int32_t fStoreSlot = -1;
  bool fTextureDirty = false;
  bool fDirty = false;
  std::atomic<bool> fAllocatedOnce{false};
  std::atomic<int32_t> fUseLock{0};
  CImageRecFile* fParent = nullptr;
  int32_t fAllocKind = kTileAllocData;
  int32_t fTileRow = -1;
  int32_t fTileColumn = -1;
  int32_t fTime = 0;
  int32_t fTextureID = 0;
  uint32_t fCoherenceState = kTileStateUntouched;
  std::atomic<bool> fResident{false};
};

inline CImageTile* TileOf(struct __QVTile* tile) { return reinterpret_cast<CImageTile*>(tile); }
inline struct __QVTile* HandleOf(CImageTile* tile) { return reinterpret_cast<struct __QVTile*>(tile); }

// Holds a tile's use lock, taken by CImageRecFile::GetNativeTile, until the end of a scope.
class TileUse {
 public:
  TileUse() = default;
  TileUse(const TileUse&) = delete;
  TileUse& operator=(const TileUse&) = delete;
  ~TileUse() {
    if (fTile) fTile->ReleaseUse();
  }
  CImageTile** out() { return &fTile; }
  CImageTile* get() const { return fTile; }

 private:
  CImageTile* fTile = nullptr;
};
