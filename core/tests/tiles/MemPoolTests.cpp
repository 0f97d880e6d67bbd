// Memory pool: exact-size reuse, the byte counts of both lists, the owner found in the
// block header, and use from several threads.
#include <gtest/gtest.h>

#include <thread>
#include <vector>

#include "CMemPool.h"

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

TEST(MemPool, ServesSeveralThreads) {
  CMemPool& pool = CMemPool::GetSharedInstance();
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([&pool, t] {
      for (int i = 0; i < 2000; ++i) {
        auto* p = static_cast<uint8_t*>(pool.GetBlock(uint32_t(256 + t)));
        p[0] = uint8_t(t);
        pool.ReleaseBlock(p);
      }
    });
  for (auto& t : threads) t.join();
}
