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
// its size, from 2 MB on in pages of its own that start on a huge-page boundary, so that both can
// lie on huge pages where the system gives them unasked. They are not advised to huge pages: where
// the system gives them only when advised, a fault that finds none free compacts memory first,
// which with a full page cache cost an export more system time than the small pages' faults.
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
  // When the block was last given back to its pool (milliseconds of the steady clock).
  int64_t GetReleasedAt() const { return fReleasedAt; }
  void SetReleasedAt(int64_t ms) { fReleasedAt = ms; }

 private:
  void FreeBlock();

  uint8_t* fBlock = nullptr;    // the header
  uint8_t* fMapping = nullptr;  // the block's own pages (blocks of 2 MB and more), else null
  size_t fMappingSize = 0;
  CMemPoolSlab* fSlab = nullptr;  // the slab of a large block below 2 MB
  uint32_t fSlot = 0;
  bool fZeroed = false;
  int64_t fReleasedAt = 0;
};

class CMemPool {
 public:
  // Free blocks are kept up to this many bytes for good. Beyond it a block given back waits
  // kHoldMs for its next user (the next photo of a run asks for the same blocks again, which
  // then cost no page faults), and then goes back to the system with the others released
  // earliest, so that an image that is gone does not hold its memory for long. A new block is
  // made only after as many waiting bytes went back, so the pool never holds more than it was
  // asked for at once plus the cap.
  static constexpr uint64_t kMaxFreeBytes = uint64_t(32) << 20;
  static constexpr int64_t kHoldMs = 2000;

  static CMemPool& GetSharedInstance();

  // A data area of exactly size bytes, or null. Its contents are as left by its last user;
  // *zeroed (when given) tells whether they are known to be all zero (new from the system).
  void* GetBlock(uint32_t size, bool* zeroed = nullptr);
  // Gives a data area from GetBlock back; null is ignored.
  void ReleaseBlock(void* data);

  uint64_t GetUsedBytes();
  uint64_t GetFreeBytes();
  // Gives every free block beyond the cap back to the system now, waiting or not; a large
  // surplus on up to kMaxTrimThreads threads, one per kTrimBytesPerThread of it.
  void Trim();
  static constexpr uint64_t kTrimBytesPerThread = uint64_t(64) << 20;
  static constexpr unsigned kMaxTrimThreads = 8;

 private:
  CMemPool();
  ~CMemPool() = delete;

  // Takes free blocks beyond the cap off the list, the earliest released first: those released
  // before releasedBefore, and at least wanted bytes of them whatever their age. Locked.
  void TakeSurplus(int64_t releasedBefore, uint64_t wanted, CBaseList& surplus);
  // Gives blocks taken off the list back to the system (called outside the mutex, which it
  // takes only to vacate the slab slots).
  void FreeSurplus(CBaseList& surplus);
  // The thread that gives waiting blocks back once they waited kHoldMs; started when blocks
  // wait, ends when none do.
  void StartTrimmer();
  void TrimmerLoop();

  // The slab of size with a free slot, made when none has one; null without memory.
  CMemPoolSlab* SlabWithRoom(uint32_t size);
  // Gives a slab block's slot back, its pages already released (the slab goes when it holds no
  // block any more). Locked.
  void VacateSlot(CMemPoolItem* item);

  CBaseList fUsed;
  CBaseList fFree;
  std::vector<CMemPoolSlab*> fSlabs;
  QVMutexRef fMutex;
  uint64_t fUsedBytes = 0;
  uint64_t fFreeBytes = 0;
  bool fTrimmerRunning = false;
};
