// A huge-page aligned run of memory cut into equal slots for the pool's blocks of one size between
// its own-pages size and a huge page (the tiles of 8- and 16-bit images); where the system gives
// huge pages unasked, blocks filled for the first time fault in two megabytes at once.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

class CMemPoolSlab {
 public:
  // The bytes one slab maps: a whole number of huge pages.
  static constexpr size_t kSlabBytes = size_t(8) << 20;

  // A new slab for blocks of size bytes, or null when the system has no memory.
  static CMemPoolSlab* Create(uint32_t size);
  ~CMemPoolSlab();
  CMemPoolSlab(const CMemPoolSlab&) = delete;
  CMemPoolSlab& operator=(const CMemPoolSlab&) = delete;

  uint32_t GetBlockSize() const { return fSize; }
  bool HasRoom() const { return !fVacant.empty() || fNext < fSlots; }
  bool IsEmpty() const { return fLive == 0; }
  // A free slot (null when none): its data starts on a small page, with the page before it
  // for the block's header; its bytes are all zero (never used, or given back to the system).
  uint8_t* Take(uint32_t* outSlot);
  // The slot's pages go back to the system (they read as zero after). The slot stays its
  // block's; the slab's state is not touched, so no lock is needed while the block owns it.
  void ReleasePages(uint32_t slot);
  // The slot, its pages released, becomes free for another block.
  void Vacate(uint32_t slot);

 private:
  CMemPoolSlab() = default;

  uint8_t* fMapping = nullptr;  // huge-page aligned, kSlabBytes long
  size_t fStride = 0;           // a header page and the block's pages
  uint32_t fSize = 0;
  uint32_t fSlots = 0;
  uint32_t fNext = 0;  // slots from here on were never taken
  uint32_t fLive = 0;
  std::vector<uint32_t> fVacant;
};
