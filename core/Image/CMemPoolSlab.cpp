// Pool slabs: one huge-page aligned mapping (not advised to huge pages), slots of a header page and
// the block's pages, vacated slots handed back to the system and taken again first.
#include "CMemPoolSlab.h"

#include <sys/mman.h>
#include <unistd.h>

#include <new>

namespace {
constexpr size_t kSlabHugePage = size_t(2) << 20;

size_t SlabSmallPage() {
  const long size = sysconf(_SC_PAGESIZE);
  return size > 0 ? size_t(size) : size_t(4096);
}
}  // namespace

CMemPoolSlab* CMemPoolSlab::Create(uint32_t size) {
  const size_t page = SlabSmallPage();
  // The size is rounded up to whole pages and one more page goes in front for the header: with
  // 4096-byte pages a size of 10000 takes 4096 + 12288 = 16384 bytes, which makes 512 slots.
  const size_t stride = page + (size_t(size) + page - 1) / page * page;
  if (size == 0 || stride > kSlabBytes) return nullptr;
  // mmap promises only small-page alignment, so one huge page more is reserved: an aligned run of
  // kSlabBytes then fits wherever the mapping lands, and the ends around it are unmapped.
  const size_t reserved = kSlabBytes + kSlabHugePage;
  void* made = mmap(nullptr, reserved, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
  if (made == MAP_FAILED) return nullptr;
  auto* base = static_cast<uint8_t*>(made);
  auto* start = reinterpret_cast<uint8_t*>((reinterpret_cast<uintptr_t>(base) + kSlabHugePage - 1) &
                                           ~uintptr_t(kSlabHugePage - 1));
  if (start > base) munmap(base, size_t(start - base));
  uint8_t* end = start + kSlabBytes;
  if (end < base + reserved) munmap(end, size_t(base + reserved - end));
  auto* slab = new (std::nothrow) CMemPoolSlab();
  if (!slab) {
    munmap(start, kSlabBytes);
    return nullptr;
  }
  slab->fMapping = start;
  slab->fStride = stride;
  slab->fSize = size;
  slab->fSlots = uint32_t(kSlabBytes / stride);
  try {
    slab->fVacant.reserve(slab->fSlots);  // vacating never allocates
  } catch (const std::bad_alloc&) {
    // fMapping is already set, so the destructor unmaps the memory.
    delete slab;
    return nullptr;
  }
  return slab;
}

CMemPoolSlab::~CMemPoolSlab() {
  if (fMapping) munmap(fMapping, kSlabBytes);
}

uint8_t* CMemPoolSlab::Take(uint32_t* outSlot) {
  uint32_t slot;
  if (!fVacant.empty()) {
    slot = fVacant.back();
    fVacant.pop_back();
  } else if (fNext < fSlots) {
    slot = fNext++;
  } else {
    return nullptr;
  }
  ++fLive;
  *outSlot = slot;
  return fMapping + size_t(slot) * fStride + SlabSmallPage();
}

// The header page goes too, so nothing kept there can be read back afterwards.
void CMemPoolSlab::ReleasePages(uint32_t slot) {
  (void)madvise(fMapping + size_t(slot) * fStride, fStride, MADV_DONTNEED);
}

// Call once for each Take and after ReleasePages, as the next Take hands the slot out as zeroed
// memory; a second call would give one slot to two blocks.
void CMemPoolSlab::Vacate(uint32_t slot) {
  --fLive;
  fVacant.push_back(slot);
}
