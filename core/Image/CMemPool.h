// The process-wide pool of tile storage blocks: a block given back is kept and handed out
// again to the next request of exactly the same size instead of going back to the system.
#pragma once

#include <cstdint>

#include "CBaseCore.h"
#include "QVThread.h"

// One pool block. The heap block is a 24-byte header (requested size, owning item, data
// address) followed by the data area that is handed out, so the owner of a data pointer
// lies in the 8 bytes that begin 16 bytes before it.
class CMemPoolItem : public CBaseNode {
 public:
  static constexpr uint32_t kHeaderSize = 24;

  CMemPoolItem() = default;
  ~CMemPoolItem() override;
  CMemPoolItem(const CMemPoolItem&) = delete;
  CMemPoolItem& operator=(const CMemPoolItem&) = delete;

  // Allocates the block and fills the header; 0, or -108 when there is no memory.
  int Alloc(uint32_t size);
  uint32_t GetSize() const;
  void* GetData() const;
  // The item whose block holds data (read from the header).
  static CMemPoolItem* FromData(void* data);

 private:
  uint8_t* fBlock = nullptr;
};

class CMemPool {
 public:
  static CMemPool& GetSharedInstance();

  // A data area of exactly size bytes (contents as left by its last user), or null.
  void* GetBlock(uint32_t size);
  // Gives a data area from GetBlock back; null is ignored.
  void ReleaseBlock(void* data);

  uint64_t GetUsedBytes();
  uint64_t GetFreeBytes();

 private:
  CMemPool();
  ~CMemPool() = delete;

  CBaseList fUsed;
  CBaseList fFree;
  QVMutexRef fMutex;
  uint64_t fUsedBytes = 0;
  uint64_t fFreeBytes = 0;
};
