// Memory pool: exact-size reuse of tile storage blocks under one mutex.
#include "CMemPool.h"

#include <cstdlib>
#include <cstring>
#include <new>

#include "QVCoreTypes.h"

namespace {

struct BlockHeader {
  uint32_t size;
  uint32_t pad;
  CMemPoolItem* owner;
  void* data;
};
static_assert(sizeof(BlockHeader) == CMemPoolItem::kHeaderSize, "pool block header is 24 bytes");

}  // namespace

CMemPoolItem::~CMemPoolItem() { std::free(fBlock); }

int CMemPoolItem::Alloc(uint32_t size) {
  std::free(fBlock);
  fBlock = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size) + kHeaderSize));
  if (!fBlock) return kQVResultNoMemory;
  BlockHeader header{size, 0, this, fBlock + kHeaderSize};
  std::memcpy(fBlock, &header, sizeof header);
  return 0;
}

uint32_t CMemPoolItem::GetSize() const {
  if (!fBlock) return 0;
  uint32_t size;
  std::memcpy(&size, fBlock, sizeof size);
  return size;
}

void* CMemPoolItem::GetData() const { return fBlock ? fBlock + kHeaderSize : nullptr; }

CMemPoolItem* CMemPoolItem::FromData(void* data) {
  CMemPoolItem* owner;
  std::memcpy(&owner, static_cast<uint8_t*>(data) - 16, sizeof owner);
  return owner;
}

CMemPool& CMemPool::GetSharedInstance() {
  // Made once, safely when two threads ask first at the same time; never destroyed.
  static CMemPool* pool = new CMemPool();
  return *pool;
}

CMemPool::CMemPool() : fMutex(QVMutexCreate()) {}

void* CMemPool::GetBlock(uint32_t size) {
  StMutexLocker lock(fMutex);
  for (CBaseNode* node = fFree.First(); node; node = node->fNext) {
    auto* item = static_cast<CMemPoolItem*>(node);
    if (item->GetSize() != size) continue;
    fFree.Remove(item);
    fUsed.PushBack(item);
    fUsedBytes += size;
    fFreeBytes -= size;
    return item->GetData();
  }
  auto* item = new (std::nothrow) CMemPoolItem();
  if (!item) return nullptr;
  if (item->Alloc(size) != 0) {
    delete item;
    return nullptr;
  }
  fUsed.PushBack(item);
  fUsedBytes += size;
  return item->GetData();
}

void CMemPool::ReleaseBlock(void* data) {
  if (!data) return;
  StMutexLocker lock(fMutex);
  CMemPoolItem* item = CMemPoolItem::FromData(data);
  fUsed.Remove(item);
  fFree.PushFront(item);
  fUsedBytes -= item->GetSize();
  fFreeBytes += item->GetSize();
}

uint64_t CMemPool::GetUsedBytes() {
  StMutexLocker lock(fMutex);
  return fUsedBytes;
}

uint64_t CMemPool::GetFreeBytes() {
  StMutexLocker lock(fMutex);
  return fFreeBytes;
}
