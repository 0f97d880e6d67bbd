// Paged images used from several threads: records of their own under a budget that keeps
// them paging, one keep-resident record shared by threads on different tiles, and purges
// meeting tiles that are held.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "PagingTestSupport.h"

// Runs threads against paged records while the cache budget is far too small for their tiles, so
// storage is dropped and brought back during use. Budget comes first in each test and is therefore
// destroyed last, after the records are released. Pixel values change with the thread, tile or
// round, so a stale or swapped tile shows as a mismatch. Worker threads are joined before the
// final checks read the counters and tile states.
TEST(PagingThreads, RecordsOfTheirOwnPageUnderOneBudget) {
  Budget budget(6 * kMiB);  // six 1 MiB tiles for four threads of eight tiles each
  std::atomic<int> failures{0};
  std::vector<std::thread> threads;
  for (int t = 0; t < 4; ++t)
    threads.emplace_back([t, &failures] {
      QVRef<CImageRecFile> record = MakePaged({0, 0, 1024, 2048}, 8, 4);
      for (int round = 0; round < 2; ++round) {
        for (int32_t r = 0; r < 4; ++r) {
          // The seed tells thread, row and round apart: thread 2, row 3 gives 203 in round 0 and
          // 213 in round 1. The read loop builds the same pattern again instead of keeping a copy.
          const auto tile = Pattern<uint8_t>(1024 * 512 * 4, uint32_t(t * 100 + r + round * 10));
          if (record->Write({0, r * 512, 1024, 512}, 0, -1, tile.data(), 0, 0) != 0) ++failures;
        }
        for (int32_t r = 0; r < 4; ++r) {
          const auto tile = Pattern<uint8_t>(1024 * 512 * 4, uint32_t(t * 100 + r + round * 10));
          if (ReadRect<uint8_t>(record.get(), {0, r * 512, 1024, 512}) != tile) ++failures;
        }
      }
    });
  for (auto& t : threads) t.join();
  EXPECT_EQ(failures.load(), 0);
  CImageRecMgr& manager = CImageRecMgr::GetSharedInstance();
  // The running byte count must agree with a fresh sum over the tiles. Both are zero because the
  // records died with their threads' lambdas.
  EXPECT_EQ(manager.GetCacheMemUsed(), manager.CalcCacheSize());
  EXPECT_EQ(manager.GetCacheMemUsed(), 0);
}

TEST(PagingThreads, KeepResidentRecordServesThreadsOnDifferentTiles) {
  Budget budget(kMiB);
  QVRef<CImageRecFile> shared = MakePaged({0, 0, 2048, 1024}, 8, 4);
  ASSERT_EQ(shared->SetKeepResident(1), 0);
  std::vector<std::thread> threads;
  for (int t = 0; t < 8; ++t)
    threads.emplace_back([t, &shared] {
      // Eight threads map one to one onto the 4 x 2 grid: t = 6 gets column 2, row 1, so x = 1024
      // and y = 512.
      const _QVRect rect = {(t % 4) * 512, (t / 4) * 512, 512, 512};
      for (int round = 0; round < 20; ++round) {
        std::vector<uint8_t> pixels(512 * 512 * 4, uint8_t(t + round));
        EXPECT_EQ(shared->Write(rect, 0, -1, pixels.data(), 0, 0), 0);
        EXPECT_EQ(ReadRect<uint8_t>(shared.get(), rect), pixels);
      }
    });
  // Another record keeps arriving tiles that ask for purges meanwhile.
  QVRef<CImageRecFile> other = MakePaged({0, 0, 2048, 2048}, 8, 4);
  // Sweeps the 16 tiles row by row, four times over: i = 6 touches row 1, column 2.
  for (int i = 0; i < 64; ++i) ASSERT_EQ(Touch(other.get(), (i / 4) % 4, i % 4), 0);
  for (auto& t : threads) t.join();
  for (int32_t i = 0; i < shared->GetTileCount(); ++i) EXPECT_TRUE(shared->GetTileAt(i)->HasStorage());
  ASSERT_EQ(shared->SetKeepResident(0), 0);
}

TEST(PagingThreads, PurgesSkipTilesHeldByReaders) {
  Budget budget(2 * kMiB);
  QVRef<CImageRecFile> record = MakePaged({0, 0, 4096, 512}, 8, 4);
  std::vector<uint8_t> pixels(512 * 512 * 4);
  for (int32_t c = 0; c < 8; ++c) {
    // Values start at 1 because fresh storage reads as zero, so a tile that lost its pixels can't
    // pass for tile 0.
    std::fill(pixels.begin(), pixels.end(), uint8_t(c + 1));
    ASSERT_EQ(record->Write({c * 512, 0, 512, 512}, 0, -1, pixels.data(), 0, 0), 0);
  }
  std::atomic<bool> stop{false};
  std::atomic<int> wrong{0};
  std::thread reader([&] {
    std::vector<uint8_t> out(512 * 4);
    while (!stop) {
      for (int32_t c = 0; c < 8; ++c) {
        if (record->Read({c * 512, 100, 512, 1}, 0, -1, out.data(), 0, 0) != 0 || out[0] != c + 1) ++wrong;
      }
    }
  });
  for (int i = 0; i < 200; ++i) {
    QVRef<CImageRecFile> churn = MakePaged({0, 0, 1024, 512}, 8, 4);
    Touch(churn.get(), 0, i % 2);
  }
  // The reader loops until it sees this flag, so it must be set before the join.
  stop = true;
  reader.join();
  EXPECT_EQ(wrong.load(), 0);
}
