// Memory pool: exact-size reuse, the byte counts of both lists, the owner found in the
// block header, blocks of whole huge pages, the cap on free bytes and the wait beyond it, the
// images' blocks given back at once on request, a large surplus given back on several threads,
// and use from several threads.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstddef>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

#include "CMemPool.h"
#include "CMemPoolSlab.h"
#include "QVImage.h"

TEST(MemPool, SameSizeGetsTheSameBlockAgainOtherSizesANewOne) {
  CMemPool& pool = CMemPool::GetSharedInstance();
  void* a = pool.GetBlock(1000);
  ASSERT_NE(a, nullptr);
  pool.ReleaseBlock(a);
  void* b = pool.GetBlock(1000);
  EXPECT_EQ(b, a);
  void* c = pool.GetBlock(1001);
  EXPECT_NE(c, a);
  pool.ReleaseBlock(b);
  pool.ReleaseBlock(c);
}

TEST(MemPool, CountsUsedAndFreeBytes) {
  CMemPool& pool = CMemPool::GetSharedInstance();
  const uint64_t used = pool.GetUsedBytes(), free = pool.GetFreeBytes();
  void* a = pool.GetBlock(3000);
  void* b = pool.GetBlock(3000);
  pool.ReleaseBlock(a);
  EXPECT_EQ(pool.GetUsedBytes() - used, 3000u);
  EXPECT_EQ(pool.GetFreeBytes() - free, 3000u);
  pool.ReleaseBlock(nullptr);
  EXPECT_EQ(pool.GetUsedBytes() - used, 3000u);
  pool.ReleaseBlock(b);
}

TEST(MemPool, TheOwnerLiesSixteenBytesBeforeTheData) {
  CMemPool& pool = CMemPool::GetSharedInstance();
  void* data = pool.GetBlock(77);
  CMemPoolItem* item = CMemPoolItem::FromData(data);
  EXPECT_EQ(item->GetData(), data);
  EXPECT_EQ(item->GetSize(), 77u);
  EXPECT_EQ(*reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(data) - 24), 77u);
  pool.ReleaseBlock(data);
}

TEST(MemPool, LargeBlocksAreAlignedAndComeZeroedOnlyWhenNew) {
  CMemPool& pool = CMemPool::GetSharedInstance();
  // Sizes used by no other test: small and large pages, and huge pages with a small-page tail.
  const struct {
    uint32_t size;
    size_t alignment;
  } cases[] = {{CMemPoolItem::kOwnPagesSize, 4096},
               {(1u << 20) + 8, 4096},
               {2 * uint32_t(CMemPoolItem::kHugePage), CMemPoolItem::kHugePage},
               {uint32_t(CMemPoolItem::kHugePage) + 3000, CMemPoolItem::kHugePage}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.size);
    bool zeroed = false;
    auto* a = static_cast<uint8_t*>(pool.GetBlock(c.size, &zeroed));
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(zeroed);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(a) % c.alignment, 0u);
    const std::vector<uint8_t> zeros(c.size, 0);
    EXPECT_EQ(std::memcmp(a, zeros.data(), c.size), 0);
    CMemPoolItem* item = CMemPoolItem::FromData(a);
    EXPECT_EQ(item->GetData(), a);
    EXPECT_EQ(item->GetSize(), c.size);
    std::memset(a, 0x5A, c.size);
    pool.ReleaseBlock(a);
    auto* b = static_cast<uint8_t*>(pool.GetBlock(c.size, &zeroed));
    EXPECT_EQ(b, a);
    EXPECT_FALSE(zeroed);  // the last user's bytes are still there
    EXPECT_EQ(b[c.size - 1], 0x5A);
    pool.ReleaseBlock(b);
  }
}

TEST(MemPool, FreeBytesAreCappedTheEarliestReleasedGoFirst) {
  CMemPool& pool = CMemPool::GetSharedInstance();
  const uint32_t size = 3u << 20;  // twelve of them are more than the cap
  std::vector<void*> blocks;
  for (int i = 0; i < 12; ++i) blocks.push_back(pool.GetBlock(size));
  for (void* b : blocks) pool.ReleaseBlock(b);
  pool.Trim();
  EXPECT_LE(pool.GetFreeBytes(), CMemPool::kMaxFreeBytes);
  void* again = pool.GetBlock(size);
  EXPECT_EQ(again, blocks.back());  // the latest released is kept and comes back first
  pool.ReleaseBlock(again);
  // A block larger than the cap is still kept for its next user.
  void* large = pool.GetBlock(uint32_t(CMemPool::kMaxFreeBytes) + 4096);
  pool.ReleaseBlock(large);
  EXPECT_EQ(pool.GetBlock(uint32_t(CMemPool::kMaxFreeBytes) + 4096), large);
  pool.ReleaseBlock(large);
}

// A released image's blocks wait beyond the cap like any others; asked to, the image layer gives
// them back at once (before a large allocation that could not reuse them).
TEST(MemPool, AReleasedImagesBlocksGoBackWhenAsked) {
  CMemPool& pool = CMemPool::GetSharedInstance();
  pool.Trim();
  for (QVImageDataSourceType kind : {kQVImageDataSourceMemory, kQVImageDataSourceTiled}) {
    QVImageRef image = nullptr;
    ASSERT_EQ(QVImageCreateWithParams2({0, 0, 4000, 3000}, 16, 3, kQVColorSpaceRGB, 0, kind, &image), 0);
    std::vector<uint16_t> row(size_t(4000) * 3, 1234);
    for (int y = 0; y < 3000; ++y) ASSERT_EQ(QVImageWrite(image, {0, y, 4000, 1}, 0, 2, row.data(), 4000 * 6), 0);
    QVImageRelease(image);
    EXPECT_GT(pool.GetFreeBytes(), CMemPool::kMaxFreeBytes) << kind;  // 72 MB waiting
    QVImageReleaseWaitingMemory();
    EXPECT_LE(pool.GetFreeBytes(), CMemPool::kMaxFreeBytes) << kind;
  }
}

// Blocks given back beyond the cap wait for their next user: the same blocks come back at once
// (the next photo of a run asks for them again); a block of another size is made only after as
// many waiting bytes went back; and once the wait is over the waiting blocks go back by
// themselves, with no further call.
TEST(MemPool, BlocksBeyondTheCapWaitForTheirNextUserThenGoBack) {
  CMemPool& pool = CMemPool::GetSharedInstance();
  pool.Trim();
  const uint32_t size = 5u << 20, other = (5u << 20) + 4096;  // sizes used by no other test
  const int count = int(CMemPool::kMaxFreeBytes / size) + 4;
  std::vector<void*> blocks;
  for (int i = 0; i < count; ++i) blocks.push_back(pool.GetBlock(size));
  for (void* b : blocks) pool.ReleaseBlock(b);
  EXPECT_GT(pool.GetFreeBytes(), CMemPool::kMaxFreeBytes);
  const std::set<void*> released(blocks.begin(), blocks.end());
  std::vector<void*> again;
  for (int i = 0; i < count; ++i) {
    bool zeroed = true;
    again.push_back(pool.GetBlock(size, &zeroed));
    EXPECT_EQ(released.count(again.back()), 1u) << i;
    EXPECT_FALSE(zeroed);
  }
  for (void* b : again) pool.ReleaseBlock(b);
  const uint64_t waiting = pool.GetFreeBytes();
  void* made = pool.GetBlock(other);
  ASSERT_NE(made, nullptr);
  EXPECT_LE(pool.GetFreeBytes(), waiting - other);
  pool.ReleaseBlock(made);
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::milliseconds(4 * CMemPool::kHoldMs);
  while (pool.GetFreeBytes() > CMemPool::kMaxFreeBytes && std::chrono::steady_clock::now() < deadline)
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_LE(pool.GetFreeBytes(), CMemPool::kMaxFreeBytes);
}

// Tile blocks below a huge page (an 8-bit RGB tile of 512 x 512 here) share slabs of huge pages:
// the blocks made one after the other lie in one huge-page aligned slab, each page-aligned with
// room for its header; a block given back beyond the free cap returns its pages to the system
// and its slot comes back zeroed.
TEST(MemPool, BlocksBelowAHugePageShareSlabsOfHugePages) {
  CMemPool& pool = CMemPool::GetSharedInstance();
  const uint32_t size = 3u << 18;  // 768 KB, used by no other test
  const size_t slab = CMemPoolSlab::kSlabBytes;
  std::vector<uint8_t*> blocks;
  for (int i = 0; i < 4; ++i) {
    bool zeroed = false;
    auto* p = static_cast<uint8_t*>(pool.GetBlock(size, &zeroed));
    ASSERT_NE(p, nullptr);
    EXPECT_TRUE(zeroed);
    EXPECT_EQ(reinterpret_cast<uintptr_t>(p) % 4096, 0u);
    EXPECT_EQ(CMemPoolItem::FromData(p)->GetSize(), size);
    blocks.push_back(p);
  }
  const uintptr_t base = reinterpret_cast<uintptr_t>(blocks[0]) & ~uintptr_t(CMemPoolItem::kHugePage - 1);
  for (uint8_t* p : blocks) {
    EXPECT_GE(reinterpret_cast<uintptr_t>(p), base);
    EXPECT_LE(reinterpret_cast<uintptr_t>(p) + size, base + slab);
    std::memset(p, 0x5A, size);
  }
  for (size_t i = 1; i < blocks.size(); ++i) EXPECT_GE(blocks[i] - blocks[i - 1], ptrdiff_t(size) + 4096);
  for (uint8_t* p : blocks) pool.ReleaseBlock(p);
  // Enough other blocks given back to push the 768 KB ones past the cap.
  std::vector<void*> others;
  for (uint64_t held = 0; held <= CMemPool::kMaxFreeBytes; held += 3u << 20) others.push_back(pool.GetBlock(3u << 20));
  for (void* p : others) pool.ReleaseBlock(p);
  pool.Trim();
  bool zeroed = false;
  auto* again = static_cast<uint8_t*>(pool.GetBlock(size, &zeroed));
  ASSERT_NE(again, nullptr);
  EXPECT_TRUE(zeroed);
  const std::vector<uint8_t> zeros(size, 0);
  EXPECT_EQ(std::memcmp(again, zeros.data(), size), 0);
  pool.ReleaseBlock(again);
}

// The flags the kernel shows for the mapping that holds an address ("hg": advised to huge pages).
std::string MappingFlags(const void* address) {
  std::ifstream smaps("/proc/self/smaps");
  const auto at = reinterpret_cast<uintptr_t>(address);
  std::string line;
  bool inside = false;
  while (std::getline(smaps, line)) {
    unsigned long from = 0, to = 0;
    if (std::sscanf(line.c_str(), "%lx-%lx ", &from, &to) == 2) {
      inside = at >= from && at < to;
    } else if (inside && line.rfind("VmFlags:", 0) == 0) {
      return line.substr(8) + " ";
    }
  }
  return {};
}

// Large blocks and slabs are aligned for huge pages but never advised to them: where the system
// gives huge pages only when advised, each fault that finds none free would compact memory first.
TEST(MemPool, LargeBlocksAndSlabsAreNotAdvisedToHugePages) {
  CMemPool& pool = CMemPool::GetSharedInstance();
  void* own = pool.GetBlock(3u << 20);
  void* slot = pool.GetBlock(5u << 18);  // 1.25 MB: in a slab
  ASSERT_NE(own, nullptr);
  ASSERT_NE(slot, nullptr);
  EXPECT_EQ(reinterpret_cast<uintptr_t>(own) % CMemPoolItem::kHugePage, 0u);
  for (void* block : {own, slot}) {
    const std::string flags = MappingFlags(block);
    ASSERT_FALSE(flags.empty()) << "no mapping for the block in /proc/self/smaps";
    EXPECT_EQ(flags.find(" hg "), std::string::npos) << flags;
  }
  pool.ReleaseBlock(own);
  pool.ReleaseBlock(slot);
}

// Threads take and give back blocks of the shared pool at once: every block a thread holds is
// its own (no two threads ever hold the same block) and keeps what its holder wrote in every
// byte until given back.
TEST(MemPool, ServesSeveralThreads) {
  CMemPool& pool = CMemPool::GetSharedInstance();
  constexpr int kThreads = 4, kHeld = 8;
  std::mutex lock;
  std::set<void*> held;  // blocks held by some thread right now
  std::atomic<int> shared{0}, damaged{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < kThreads; ++t)
    threads.emplace_back([&, t] {
      const uint32_t size = uint32_t(256 + 64 * (t % 2));  // two threads per size
      for (int i = 0; i < 500; ++i) {
        std::vector<uint8_t*> mine;
        for (int k = 0; k < kHeld; ++k) {
          auto* p = static_cast<uint8_t*>(pool.GetBlock(size));
          {
            std::lock_guard<std::mutex> guard(lock);
            if (!held.insert(p).second) ++shared;
          }
          std::memset(p, t * 16 + k, size);
          mine.push_back(p);
        }
        for (int k = 0; k < kHeld; ++k) {
          uint8_t* p = mine[size_t(k)];
          for (uint32_t j = 0; j < size; ++j)
            if (p[j] != uint8_t(t * 16 + k)) {
              ++damaged;
              break;
            }
          {
            std::lock_guard<std::mutex> guard(lock);
            held.erase(p);
          }
          pool.ReleaseBlock(p);
        }
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(shared.load(), 0);
  EXPECT_EQ(damaged.load(), 0);
  EXPECT_TRUE(held.empty());
}

// A surplus of a few hundred megabytes goes back on several threads while another thread takes
// slab blocks of the size of some of it: every block beyond the cap goes, a block its holder has
// keeps every byte its holder wrote (a slot's pages go back before the slot is free for another
// block), and a slot taken new comes back zeroed.
TEST(MemPool, ALargeSurplusGoesBackOnSeveralThreadsBesideBlocksInUse) {
  CMemPool& pool = CMemPool::GetSharedInstance();
  pool.Trim();
  const uint32_t own = 7u << 20, slot = 9u << 16;  // 7 MB on pages of its own, 576 KB in a slab; no other test's
  std::atomic<bool> stop{false};
  std::atomic<int> damaged{0}, dirty{0}, batches{0};
  std::thread user([&] {
    // Blocks held in batches of 64, more than the pool keeps free of the size, so that most come
    // from slots, among them those the surplus is giving back meanwhile.
    for (int batch = 0; !stop.load(); ++batch) {
      std::vector<uint8_t*> mine;
      for (int k = 0; k < 64; ++k) {
        bool zeroed = false;
        auto* p = static_cast<uint8_t*>(pool.GetBlock(slot, &zeroed));
        if (!p) continue;
        if (zeroed)
          for (uint32_t j = 0; j < slot; j += 4096)
            if (p[j] != 0) {
              ++dirty;
              break;
            }
        std::memset(p, 1 + k, slot);
        mine.push_back(p);
        std::this_thread::yield();
      }
      for (size_t k = 0; k < mine.size(); ++k) {
        for (uint32_t j = 0; j < slot; j += 512)
          if (mine[k][j] != uint8_t(1 + k)) {
            ++damaged;
            break;
          }
        pool.ReleaseBlock(mine[k]);
      }
      ++batches;
    }
  });
  for (int round = 0; round < 8; ++round) {
    std::vector<void*> slots, owns;
    for (int i = 0; i < 40; ++i) slots.push_back(pool.GetBlock(slot));
    for (int i = 0; i < 40; ++i) owns.push_back(pool.GetBlock(own));
    // The slab blocks first: the earliest released are the surplus, the latest the kept.
    for (void* b : slots) pool.ReleaseBlock(b);
    for (void* b : owns) pool.ReleaseBlock(b);
    EXPECT_GT(pool.GetFreeBytes(), 4 * CMemPool::kTrimBytesPerThread);  // about 300 MB waiting
    pool.Trim();
    // (The other thread may have given back its batch since.)
    EXPECT_LE(pool.GetFreeBytes(), CMemPool::kMaxFreeBytes + 64 * slot) << round;
  }
  while (batches.load() < 4) std::this_thread::yield();
  stop = true;
  user.join();
  EXPECT_EQ(damaged.load(), 0);
  EXPECT_EQ(dirty.load(), 0);
}
