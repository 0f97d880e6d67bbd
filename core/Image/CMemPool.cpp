// Memory pool: exact-size reuse of tile storage blocks under one mutex, large blocks in slabs
// of huge pages or on pages of their own, the cap on the bytes kept free and the wait of the
// blocks beyond it.
#include "CMemPool.h"

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <new>
#include <system_error>
#include <thread>

#include "CMemPoolSlab.h"
#include "QVCoreTypes.h"

namespace {

struct BlockHeader {
  uint32_t size;
  uint32_t pad;
  CMemPoolItem* owner;
  void* data;
};
static_assert(sizeof(BlockHeader) == CMemPoolItem::kHeaderSize, "pool block header is 24 bytes");

int64_t NowMs() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

size_t SmallPage() {
  static const size_t page = [] {
    const long size = sysconf(_SC_PAGESIZE);
    return size > 0 ? size_t(size) : size_t(4096);
  }();
  return page;
}

// Maps one small page followed by size bytes that begin on a page boundary, or on a huge-page
// boundary for blocks of 2 MB and more (the excess of the over-sized mapping is given back);
// those can lie on huge pages (not advised to them: see CMemPoolItem). Null when the system has no
// memory.
uint8_t* MapAligned(size_t size, uint8_t** outMapping, size_t* outMappingSize) {
  const size_t page = SmallPage(), huge = CMemPoolItem::kHugePage;
  const bool onHugePages = size >= huge;
  const size_t align = onHugePages ? huge : page;
  const size_t length = (size + page - 1) / page * page;
  const size_t reserved = length + align;  // room for the header page and the alignment
  void* made = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (made == MAP_FAILED) return nullptr;
  auto* base = static_cast<uint8_t*>(made);
  const uintptr_t first = reinterpret_cast<uintptr_t>(base) + page;
  auto* data = reinterpret_cast<uint8_t*>((first + align - 1) & ~uintptr_t(align - 1));
  uint8_t* mapping = data - page;
  if (mapping > base) munmap(base, size_t(mapping - base));
  uint8_t* end = data + length;
  if (end < base + reserved) munmap(end, size_t(base + reserved - end));
  *outMapping = mapping;
  *outMappingSize = page + length;
  return data;
}

}  // namespace

CMemPoolItem::~CMemPoolItem() { FreeBlock(); }

void CMemPoolItem::FreeBlock() {
  // A slab block's slot is vacated by its pool before the item goes (DetachFromSlab).
  if (fSlab) {
    fBlock = nullptr;
    return;
  }
  if (fMapping)
    munmap(fMapping, fMappingSize);
  else
    std::free(fBlock);
  fBlock = fMapping = nullptr;
  fMappingSize = 0;
}

int CMemPoolItem::Alloc(uint32_t size) {
  FreeBlock();
  uint8_t* data = nullptr;
  if (size >= kOwnPagesSize) {
    data = MapAligned(size, &fMapping, &fMappingSize);
    if (!data) return kQVResultNoMemory;
    fBlock = data - kHeaderSize;
  } else {
    fBlock = static_cast<uint8_t*>(std::malloc(static_cast<size_t>(size) + kHeaderSize));
    if (!fBlock) return kQVResultNoMemory;
    data = fBlock + kHeaderSize;
  }
  BlockHeader header{size, 0, this, data};
  std::memcpy(fBlock, &header, sizeof header);
  fZeroed = fMapping != nullptr;
  return 0;
}

int CMemPoolItem::AllocInSlab(CMemPoolSlab* slab) {
  FreeBlock();
  uint8_t* data = slab->Take(&fSlot);
  if (!data) return kQVResultNoMemory;
  fSlab = slab;
  fBlock = data - kHeaderSize;
  BlockHeader header{slab->GetBlockSize(), 0, this, data};
  std::memcpy(fBlock, &header, sizeof header);
  fZeroed = true;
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

void* CMemPool::GetBlock(uint32_t size, bool* zeroed) {
  if (zeroed) *zeroed = false;
  CBaseList surplus;
  void* data = nullptr;
  {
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
    // Blocks of other sizes waiting beyond the cap make room for the new one.
    TakeSurplus(0, size, surplus);
    auto* item = new (std::nothrow) CMemPoolItem();
    if (item) {
      CMemPoolSlab* slab =
          size >= CMemPoolItem::kOwnPagesSize && size < CMemPoolItem::kHugePage ? SlabWithRoom(size) : nullptr;
      if (slab ? item->AllocInSlab(slab) != 0 : item->Alloc(size) != 0) {
        delete item;
      } else {
        fUsed.PushBack(item);
        fUsedBytes += size;
        if (zeroed) *zeroed = item->IsZeroed();
        data = item->GetData();
      }
    }
  }
  FreeSurplus(surplus);
  return data;
}

void CMemPool::ReleaseBlock(void* data) {
  if (!data) return;
  CBaseList surplus;
  {
    StMutexLocker lock(fMutex);
    CMemPoolItem* item = CMemPoolItem::FromData(data);
    const int64_t now = NowMs();
    fUsed.Remove(item);
    item->SetReleasedAt(now);
    fFree.PushFront(item);
    fUsedBytes -= item->GetSize();
    fFreeBytes += item->GetSize();
    // The block just released waits (it is the one most likely still in the processor's
    // cache); those beyond the cap that waited long enough go.
    TakeSurplus(now - kHoldMs, 0, surplus);
    if (fFreeBytes > kMaxFreeBytes && !fTrimmerRunning) StartTrimmer();
  }
  FreeSurplus(surplus);
}

void CMemPool::Trim() {
  CBaseList surplus;
  uint64_t bytes = 0;
  {
    StMutexLocker lock(fMutex);
    const uint64_t before = fFreeBytes;
    TakeSurplus(INT64_MAX, 0, surplus);
    bytes = before - fFreeBytes;
  }
  // The system frees pages at about 10 GB/s on one processor: after a batch the pool may hold a
  // gigabyte, which is then given back on several threads at once.
  const unsigned processors = std::thread::hardware_concurrency();
  const unsigned threads = unsigned(std::min<uint64_t>({kMaxTrimThreads, processors, bytes / kTrimBytesPerThread}));
  if (threads < 2) {
    FreeSurplus(surplus);
    return;
  }
  std::array<CBaseList, kMaxTrimThreads> parts;
  for (unsigned i = 0; CBaseNode* node = surplus.PopFront(); ++i) parts[i % threads].PushBack(node);
  std::array<std::thread, kMaxTrimThreads> helpers;
  unsigned started = 1;
  try {
    for (; started < threads; ++started)
      helpers[started] = std::thread([this, &part = parts[started]] { FreeSurplus(part); });
  } catch (const std::system_error&) {
    // The parts without a thread are freed on this one.
  }
  for (unsigned i = started; i < threads; ++i) FreeSurplus(parts[i]);
  FreeSurplus(parts[0]);
  for (unsigned i = 1; i < started; ++i) helpers[i].join();
}

void CMemPool::TakeSurplus(int64_t releasedBefore, uint64_t wanted, CBaseList& surplus) {
  uint64_t taken = 0;
  while (fFreeBytes > kMaxFreeBytes && fFree.Last()) {
    auto* old = static_cast<CMemPoolItem*>(fFree.Last());
    if (taken >= wanted && old->GetReleasedAt() >= releasedBefore) break;
    fFree.Remove(old);
    fFreeBytes -= old->GetSize();
    taken += old->GetSize();
    surplus.PushBack(old);
  }
}

void CMemPool::FreeSurplus(CBaseList& surplus) {
  // A slab block's pages go back first, outside the mutex (the slot is still the block's, so no
  // other block can be given it meanwhile); its slot is vacated after, under the mutex.
  bool inSlabs = false;
  for (CBaseNode* node = surplus.First(); node; node = node->fNext) {
    auto* item = static_cast<CMemPoolItem*>(node);
    if (CMemPoolSlab* slab = item->GetSlab()) {
      slab->ReleasePages(item->GetSlot());
      inSlabs = true;
    }
  }
  if (inSlabs) {
    StMutexLocker lock(fMutex);
    for (CBaseNode* node = surplus.First(); node; node = node->fNext) {
      auto* item = static_cast<CMemPoolItem*>(node);
      if (item->GetSlab()) VacateSlot(item);
    }
  }
  while (CBaseNode* node = surplus.PopFront()) delete static_cast<CMemPoolItem*>(node);
}

void CMemPool::StartTrimmer() {
  try {
    std::thread([this] { TrimmerLoop(); }).detach();
    fTrimmerRunning = true;
  } catch (const std::system_error&) {
    // No thread now: the waiting blocks go at a later release, or at the next new block.
  }
}

void CMemPool::TrimmerLoop() {
  for (;;) {
    (void)QVThreadSleep(uint32_t(kHoldMs / 2));
    CBaseList surplus;
    bool waiting;
    {
      StMutexLocker lock(fMutex);
      TakeSurplus(NowMs() - kHoldMs, 0, surplus);
      waiting = fFreeBytes > kMaxFreeBytes;
      if (!waiting) fTrimmerRunning = false;
    }
    FreeSurplus(surplus);
    if (!waiting) return;
  }
}

CMemPoolSlab* CMemPool::SlabWithRoom(uint32_t size) {
  for (CMemPoolSlab* slab : fSlabs)
    if (slab->GetBlockSize() == size && slab->HasRoom()) return slab;
  CMemPoolSlab* slab = CMemPoolSlab::Create(size);
  if (!slab) return nullptr;
  try {
    fSlabs.push_back(slab);
  } catch (const std::bad_alloc&) {
    delete slab;
    return nullptr;
  }
  return slab;
}

void CMemPool::VacateSlot(CMemPoolItem* item) {
  CMemPoolSlab* slab = item->GetSlab();
  slab->Vacate(item->GetSlot());
  item->DetachFromSlab();
  if (!slab->IsEmpty()) return;
  for (size_t i = 0; i < fSlabs.size(); ++i)
    if (fSlabs[i] == slab) {
      fSlabs.erase(fSlabs.begin() + ptrdiff_t(i));
      break;
    }
  delete slab;
}

uint64_t CMemPool::GetUsedBytes() {
  StMutexLocker lock(fMutex);
  return fUsedBytes;
}

uint64_t CMemPool::GetFreeBytes() {
  StMutexLocker lock(fMutex);
  return fFreeBytes;
}
