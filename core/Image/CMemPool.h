// The process-wide pool of tile storage blocks: a block given back is kept and handed out
// again to the next request of exactly the same size instead of going back to the system.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "CBaseCore.h"
#include "CBaseList.h"
#include "QVThread.h"

// One pool block. The heap block is a 24-byte header (requested size, owning item, data
// address) followed by the data area that is handed out, so the owner of a data pointer
// lies in the 8 bytes that begin 16 bytes before it. A large block (tile storage) starts on a
// page boundary, like the file pages it is read from and written to, with the header at the end
// of the page just before it: below 2 MB in a slot of a slab of huge pages shared with blocks of
// its size, from 2 MB on in pages of its own that start on a huge-page boundary. Both are offered
// for huge pages (one page fault per 2 MB instead of 512).
class CMemPoolSlab;

class CMemPoolItem : public CBaseNode {
 public:
  static constexpr uint32_t kHeaderSize = 24;
  static constexpr size_t kHugePage = size_t(2) << 20;
  // Blocks of at least this size get pages of their own.
  static constexpr uint32_t kOwnPagesSize = 64u << 10;

  CMemPoolItem() = default;
  ~CMemPoolItem() override;
  CMemPoolItem(const CMemPoolItem&) = delete;
  CMemPoolItem& operator=(const CMemPoolItem&) = delete;

  // Allocates the block and fills the header; 0, or -108 when there is no memory.
  int Alloc(uint32_t size);
  // Takes the block from a free slot of the slab (of the block's size), zeroed; -108 when full.
  int AllocInSlab(CMemPoolSlab* slab);
  // The slab the block lies in (null for others) and its slot there.
  CMemPoolSlab* GetSlab() const { return fSlab; }
  uint32_t GetSlot() const { return fSlot; }
  // Forgets the slab slot, which its pool vacated.
  void DetachFromSlab() {
    fSlab = nullptr;
    fBlock = nullptr;
  }
  uint32_t GetSize() const;
  void* GetData() const;
  // True when the data area comes straight from the system, which gives it zeroed.
  bool IsZeroed() const { return fZeroed; }
  // The item whose block holds data (read from the header).
  static CMemPoolItem* FromData(void* data);

 private:
  void FreeBlock();

  uint8_t* fBlock = nullptr;    // the header
  uint8_t* fMapping = nullptr;  // the block's own pages (blocks of 2 MB and more), else null
  size_t fMappingSize = 0;
  CMemPoolSlab* fSlab = nullptr;  // the slab of a large block below 2 MB
  uint32_t fSlot = 0;
  bool fZeroed = false;
};

class CMemPool {
 public:
  // Free blocks are kept up to this many bytes; beyond it the blocks released earliest go
  // back to the system, so that an image that is gone does not hold its memory for good.
  static constexpr uint64_t kMaxFreeBytes = uint64_t(32) << 20;

  static CMemPool& GetSharedInstance();

  // A data area of exactly size bytes, or null. Its contents are as left by its last user;
  // *zeroed (when given) tells whether they are known to be all zero (new from the system).
  void* GetBlock(uint32_t size, bool* zeroed = nullptr);
  // Gives a data area from GetBlock back; null is ignored.
  void ReleaseBlock(void* data);

  uint64_t GetUsedBytes();
  uint64_t GetFreeBytes();

 private:
  CMemPool();
  ~CMemPool() = delete;

  // The slab of size with a free slot, made when none has one; null without memory.
  CMemPoolSlab* SlabWithRoom(uint32_t size);
  // Gives a slab block's slot back (the slab goes when it holds no block any more).
  void VacateSlot(CMemPoolItem* item);

  CBaseList fUsed;
  CBaseList fFree;
  std::vector<CMemPoolSlab*> fSlabs;
  QVMutexRef fMutex;
  uint64_t fUsedBytes = 0;
  uint64_t fFreeBytes = 0;
};
