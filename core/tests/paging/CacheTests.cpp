// Tile cache manager: the purge order by arrival, tiles in use, keep-resident records,
// the budget setters, the purge log, listeners, and purges whose save fails.
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include "StdRegex.h"

#include "PagingTestSupport.h"
#include "QVImage.h"
#include "QVLog.h"

namespace {

// Tells which tiles of row 0 are in memory, one entry per column. The records passed to it have a
// single row, so the result covers the whole record, and for four columns it reads as A, B, C, D.
std::vector<bool> Loaded(CImageRecFile* record) {
  std::vector<bool> out;
  for (int32_t c = 0; c < record->GetTileColumns(); ++c) out.push_back(record->GetTileLoaded(0, c));
  return out;
}

}  // namespace

// Tiles A, B, C, D of 1 MiB each (8-bit RGBA) under a 3 MiB budget, with nothing else resident.
class CacheOrder : public ::testing::Test {
 protected:
  // The memory count belongs to the shared manager and covers every record, so tiles left over
  // from elsewhere would shift which tile is purged. A tile is 512 x 512 pixels of 4 bytes, 1 MiB,
  // and a width of 2048 gives four of them, one more than the budget holds.
  void SetUp() override {
    ASSERT_EQ(CImageRecMgr::GetSharedInstance().GetCacheMemUsed(), 0);
    fRecord = MakePaged({0, 0, 2048, 512}, 8, 4);
  }
  // Declared before fRecord and so destroyed after it: the record lets go of its tiles while this
  // budget object still exists.
  Budget fBudget{3 * kMiB};
  QVRef<CImageRecFile> fRecord;
};

TEST_F(CacheOrder, TheEarliestArrivalIsPurgedFirst) {
  for (int c = 0; c < 3; ++c) ASSERT_EQ(Touch(fRecord.get(), 0, c), 0);
  EXPECT_EQ(Loaded(fRecord.get()), (std::vector<bool>{true, true, true, false}));
  ASSERT_EQ(Touch(fRecord.get(), 0, 3), 0);
  EXPECT_EQ(Loaded(fRecord.get()), (std::vector<bool>{false, true, true, true}));
  // After D pushed A out, the order of arrival is B, C, D. A comes back as the latest, so B is the
  // next to go.
  ASSERT_EQ(Touch(fRecord.get(), 0, 0), 0);
  EXPECT_EQ(Loaded(fRecord.get()), (std::vector<bool>{true, false, true, true}));
  EXPECT_EQ(CImageRecMgr::GetSharedInstance().GetCacheMemUsed(), 3 * kMiB);
}

TEST_F(CacheOrder, TouchingAResidentTileAgainDoesNotProtectIt) {
  for (int c = 0; c < 3; ++c) ASSERT_EQ(Touch(fRecord.get(), 0, c), 0);
  // A is already resident, so this touch leaves its place in the order alone. If use counted
  // instead of arrival, D would push out B and not A.
  ASSERT_EQ(Touch(fRecord.get(), 0, 0), 0);
  ASSERT_EQ(Touch(fRecord.get(), 0, 3), 0);
  EXPECT_EQ(Loaded(fRecord.get()), (std::vector<bool>{false, true, true, true}));
}

TEST_F(CacheOrder, WrittenTilesComeBackFromTheStoreReadOnlyTilesAreNotSaved) {
  CTileStoreFile* store = CImageRecMgr::GetSharedInstance().GetStore();
  const auto samples = Pattern<uint8_t>(512 * 512 * 4, 4);
  ASSERT_EQ(fRecord->Write({0, 0, 512, 512}, 0, -1, samples.data(), 0, 0), 0);  // A written
  ASSERT_EQ(Touch(fRecord.get(), 0, 1), 0);                                     // B only read
  // Taken while A is changed but not yet saved, so the differences below count just the saves made
  // by later purges.
  const uint64_t written = store->GetBytesWritten();
  ASSERT_EQ(Touch(fRecord.get(), 0, 2), 0);
  ASSERT_EQ(Touch(fRecord.get(), 0, 3), 0);  // A saved and purged
  EXPECT_EQ(store->GetBytesWritten() - written, uint64_t(kMiB));
  ASSERT_EQ(Touch(fRecord.get(), 0, 0), 0);  // A back, B purged without a save
  EXPECT_EQ(store->GetBytesWritten() - written, uint64_t(kMiB));
  EXPECT_EQ(ReadRect<uint8_t>(fRecord.get(), {0, 0, 512, 512}), samples);
  EXPECT_FALSE(fRecord->GetTileAt(0)->GetDirty());
  // B was purged without a save, so the store has nothing for it and it comes back as zeros, the
  // same as when it was first read.
  for (uint8_t v : ReadRect<uint8_t>(fRecord.get(), {512, 0, 512, 512})) ASSERT_EQ(v, 0);
}

TEST_F(CacheOrder, ATileInUseIsSkippedKeepsItsPixelsAndStaysCounted) {
  const auto samples = Pattern<uint8_t>(512 * 512 * 4, 5);
  ASSERT_EQ(fRecord->Write({0, 0, 512, 512}, 0, -1, samples.data(), 0, 0), 0);
  for (int c = 1; c < 3; ++c) ASSERT_EQ(Touch(fRecord.get(), 0, c), 0);
  CImageTile* a = nullptr;
  // GetNativeTile marks the tile as in use until ReleaseUse is called. While the mark stands,
  // PurgeTile refuses with 1003 and the pixel storage stays in place.
  ASSERT_EQ(fRecord->GetNativeTile(0, 0, 0, &a), 0);  // A is held by this test
  EXPECT_EQ(fRecord->PurgeTile(a), 1003);
  ASSERT_EQ(Touch(fRecord.get(), 0, 3), 0);  // A is skipped, B goes
  EXPECT_TRUE(a->HasStorage());
  a->ReleaseUse();
  EXPECT_EQ(Loaded(fRecord.get()), (std::vector<bool>{true, false, true, true}));
  CImageRecMgr& manager = CImageRecMgr::GetSharedInstance();
  // Compares the running count with a fresh sum over the tiles; a skipped tile that was subtracted
  // anyway would make the two differ.
  EXPECT_EQ(manager.GetCacheMemUsed(), manager.CalcCacheSize());
  EXPECT_EQ(manager.GetCacheMemUsed(), 3 * kMiB);
  EXPECT_EQ(ReadRect<uint8_t>(fRecord.get(), {0, 0, 512, 512}), samples);
  EXPECT_EQ(manager.GetCacheMemUsed(), 3 * kMiB);
}

TEST_F(CacheOrder, KeepResidentTilesAreNeverPurgedUntilReleased) {
  // Loads all four tiles at once, without a Touch, although 4 MiB is more than the budget.
  ASSERT_EQ(fRecord->SetKeepResident(1), 0);
  EXPECT_EQ(Loaded(fRecord.get()), (std::vector<bool>(4, true)));
  QVRef<CImageRecFile> other = MakePaged({0, 0, 1024, 512}, 8, 4);
  ASSERT_EQ(Touch(other.get(), 0, 0), 0);
  ASSERT_EQ(Touch(other.get(), 0, 1), 0);
  CImageRecMgr& manager = CImageRecMgr::GetSharedInstance();
  EXPECT_EQ(Loaded(fRecord.get()), (std::vector<bool>(4, true)));
  EXPECT_GT(manager.GetCacheMem(), 0);
  EXPECT_GT(manager.GetCacheMemUsed(), manager.GetCacheMem());
  // The kept tiles cannot go, so the other record gives up its own first tile to take its second.
  // Five tiles stay resident, 5 MiB against a budget of 3.
  EXPECT_EQ(Loaded(other.get()), (std::vector<bool>{false, true}));
  ASSERT_EQ(fRecord->SetKeepResident(0), 0);
  // The four released tiles and the two of the other record make 6 MiB, so three must go. A, B and
  // C arrived first; D stays with the other record's two.
  ASSERT_EQ(Touch(other.get(), 0, 0), 0);
  // Back in the purge, the released tiles go in their order of arrival until the count fits.
  EXPECT_EQ(manager.GetCacheMemUsed(), 3 * kMiB);
  EXPECT_EQ(Loaded(fRecord.get()), (std::vector<bool>{false, false, false, true}));
}

TEST_F(CacheOrder, PurgeOfARecordFreesItsTilesAndReportsABusyOne) {
  for (int c = 0; c < 3; ++c) ASSERT_EQ(Touch(fRecord.get(), 0, c), 0);
  CImageTile* held = nullptr;
  // Holds C, the latest of the three resident tiles. Purge does not stop at a busy tile, but its
  // result comes from the last one it handled, so a busy tile earlier in the order could go
  // unreported.
  ASSERT_EQ(fRecord->GetNativeTile(0, 2, 0, &held), 0);
  EXPECT_EQ(fRecord->Purge(), 1003);  // the last tile handled was busy
  held->ReleaseUse();
  EXPECT_EQ(Loaded(fRecord.get()), (std::vector<bool>{false, false, true, false}));
  EXPECT_EQ(CImageRecMgr::GetSharedInstance().GetCacheMemUsed(), kMiB);
  EXPECT_EQ(fRecord->Purge(), 0);
  EXPECT_EQ(CImageRecMgr::GetSharedInstance().GetCacheMemUsed(), 0);
}

TEST_F(CacheOrder, DumpListsResidentTilesLatestFirstAndTheTotals) {
  ASSERT_EQ(fRecord->Write({0, 0, 1, 1}, 0, -1, "\1\2\3\4", 0, 0), 0);
  // Saving gives A a slot in the store, which the dump prints as tileid 0. C was never saved and
  // shows -1, and as the later arrival it is listed first.
  ASSERT_EQ(CImageRecMgr::GetSharedInstance().SaveTile(fRecord->GetTileAt(0)), 0);  // slot 0
  ASSERT_EQ(Touch(fRecord.get(), 0, 2), 0);
  testing::internal::CaptureStdout();
  CImageRecMgr::GetSharedInstance().DumpInfo();
  const std::string id = std::to_string(fRecord->GetInternalID());
  EXPECT_EQ(testing::internal::GetCapturedStdout(),
            "---------- Begin Dump -----------\n"
            "imageid - " +
                id +
                " tileid - -1 tilesize 1048576 width 2048 height 512\n"
                "imageid - " +
                id +
                " tileid - 0 tilesize 1048576 width 2048 height 512\n"
                "mCacheMem 3,145,728 mCacheMemUsed 2,097,152 newCacheMem 2,097,152 numtiles 2\n"
                "---------- End Dump -----------\n");
}

TEST(CacheBudget, PercentOfPhysicalMemory) {
  CImageRecMgr& manager = CImageRecMgr::GetSharedInstance();
  const int64_t physical = manager.GetPhysicalMem();
  ASSERT_GT(physical, 0);
  Budget restore(manager.GetCacheMem());
  // The budget expected at the start is half of physical memory, so this holds only if earlier
  // tests have put back what they changed.
  EXPECT_EQ(manager.GetCacheMem(), physical / 2);
  manager.SetCacheMemPercent(25);
  EXPECT_EQ(manager.GetCacheMem(), int64_t(0.25 * double(physical)));
  if (physical == 16LL << 30) {
    EXPECT_EQ(manager.GetCacheMem(), 4LL << 30);
  }
}

// Under an address-space limit (ulimit -v) the budget, asked as a share of memory or in bytes,
// is at most a quarter of it; the store tells the room its volume has left (its folder not made
// yet: the nearest folder that is).
TEST(CacheBudget, AnAddressSpaceLimitHoldsTheBudgetToAQuarterOfIt) {
  CImageRecMgr& manager = CImageRecMgr::GetSharedInstance();
  Budget restore(manager.GetCacheMem());
  EXPECT_GT(QVImageGetScratchStoreRoom(), 0);
  // The limit is set in a child process because an ordinary process cannot raise a lowered hard
  // limit again, and the rest of the tests would have to run under it. The child leaves through
  // _exit, which skips the exit handlers copied from the parent; its exit code names the failed
  // step.
  const pid_t child = fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    const rlim_t cap = rlim_t(64) << 30;
    const rlimit limit{cap, cap};
    if (setrlimit(RLIMIT_AS, &limit) != 0) _exit(100);
    // Asks for 1 TiB under a 64 GiB limit; a quarter of the limit is 16 GiB, which is what
    // remains.
    manager.SetCacheMemAbsolute(int64_t(1) << 40);
    if (manager.GetCacheMem() != int64_t(16) << 30) _exit(1);
    manager.SetCacheMemAbsolute(int64_t(1) << 30);
    if (manager.GetCacheMem() != int64_t(1) << 30) _exit(2);  // a smaller budget stands as asked
    manager.SetCacheMemPercent(100);
    // An upper bound, not an exact value: on a machine with less than 16 GiB of memory, 100
    // percent stays below the cap.
    if (manager.GetCacheMem() > int64_t(16) << 30) _exit(3);
    _exit(0);
  }
  int status = 0;
  ASSERT_EQ(waitpid(child, &status, 0), child);
  // The exit code has a meaning only if the child ended by itself, so death by a signal is ruled
  // out first.
  ASSERT_FALSE(WIFSIGNALED(status));
  EXPECT_EQ(WEXITSTATUS(status), 0) << "the step that failed";
}

TEST(CacheLog, ThousandsSeparators) {
  const struct {
    int64_t value;
    const char* text;
  } cases[] = {
      {0, "0"}, {999, "999"}, {1000, "1,000"}, {3145728, "3,145,728"}, {-12345, "-12,345"}, {-123456, "-,123,456"}};
  for (const auto& c : cases) EXPECT_EQ(CImageRecMgr::PrintComma(c.value), c.text);
}

TEST(CacheLog, EachPurgeIsLoggedWhenAskedFor) {
  Budget budget(kMiB);
  // Four tiles under a budget of one: each tile after the first pushes out the one before it. That
  // makes three purges, r:0 c:0, r:0 c:1 and r:1 c:0, and the last tile stays.
  QVRef<CImageRecFile> record = MakePaged({0, 0, 1024, 1024}, 8, 4);
  CImageRecMgr::GetSharedInstance().SetDumpPurgeInfo(1);
  zelktest::LogCapture sink;
  for (int r = 0; r < 2; ++r)
    for (int c = 0; c < 2; ++c) ASSERT_EQ(Touch(record.get(), r, c), 0);
  CImageRecMgr::GetSharedInstance().SetDumpPurgeInfo(0);
  std::vector<std::string> purges;
  for (const auto& line : sink.Lines())
    if (line.find("Purging Tile") != std::string::npos) purges.push_back(line);
  ASSERT_EQ(purges.size(), 3u);
  // The logged use is 2 MiB under a 1 MiB budget: the new tile is counted before the old one is
  // taken off.
  EXPECT_TRUE(std::regex_search(
      purges[0], std::regex(R"(Purging Tile \(parent:0x[0-9a-f]+ r:0 c:0 time:0\) Cache Used:2,097,152)")))
      << purges[0];
  EXPECT_NE(purges[2].find("r:1 c:0"), std::string::npos);
}

namespace {
std::vector<std::pair<int32_t, void*>> gMessages;
// One function serves both registrations, so refCon, the value given at registration, is what
// tells them apart.
void Listen(_QVImageMsg* message) { gMessages.push_back({message->kind, message->refCon}); }
void Other(_QVImageMsg*) {}
}  // namespace

TEST(CacheListeners, MessagesOfPurgesAndFreedTilesWithEachListenersValue) {
  CImageRecMgr& manager = CImageRecMgr::GetSharedInstance();
  Budget budget(kMiB);
  int a = 0, b = 0;
  ASSERT_EQ(manager.RegisterMsgListener(Listen, &a), 0);
  ASSERT_EQ(manager.RegisterMsgListener(Listen, &b), 0);
  gMessages.clear();
  {
    QVRef<CImageRecFile> record = MakePaged({0, 0, 1024, 512}, 8, 4);
    ASSERT_EQ(Touch(record.get(), 0, 0), 0);
    ASSERT_EQ(Touch(record.get(), 0, 1), 0);
  }
  // The second touch purges the first tile: one message of kind 0 for each listener, 2 in all.
  // Releasing the record at the end of the block frees both tiles, the purged one too: kind 1, 2
  // tiles for 2 listeners, 4 more.
  ASSERT_EQ(gMessages.size(), 6u);
  EXPECT_EQ(gMessages[0], (std::pair<int32_t, void*>{0, &a}));
  EXPECT_EQ(gMessages[1], (std::pair<int32_t, void*>{0, &b}));
  EXPECT_EQ(gMessages[5], (std::pair<int32_t, void*>{1, &b}));
  ASSERT_EQ(manager.UnregisterMsgListener(Listen), 0);  // both entries go
  gMessages.clear();
  { QVRef<CImageRecFile> record = MakePaged({0, 0, 10, 10}, 8, 4); }
  EXPECT_TRUE(gMessages.empty());
  // The same function may be registered again and takes another entry each time. With the table
  // full the next call answers 1005, and a single unregister call then removes every entry.
  for (int i = 0; i < CImageRecMgr::kMaxListeners; ++i) ASSERT_EQ(manager.RegisterMsgListener(Other, nullptr), 0);
  EXPECT_EQ(manager.RegisterMsgListener(Other, nullptr), 1005);
  manager.UnregisterMsgListener(Other);
}

TEST(CacheFailure, AFailedSaveKeepsTheTileLinkedCountedAndThePurgeGoesOn) {
  // The store cannot make its folder: the cache folder is a plain file.
  const std::string blocker = PagingHome::Path() + "/not-a-folder";
  zelktest::WriteFile(blocker, "x");
  CFURLRef url = zelktest::FileURL(blocker, true);
  CImageRecMgr& manager = CImageRecMgr::GetSharedInstance();
  manager.SetCacheFolderPath(url);
  CFRelease(url);
  Budget budget(3 * kMiB);
  QVRef<CImageRecFile> record = MakePaged({0, 0, 2048, 512}, 8, 4);
  const auto samples = Pattern<uint8_t>(512 * 512 * 4, 6);
  ASSERT_EQ(record->Write({0, 0, 512, 512}, 0, -1, samples.data(), 0, 0), 0);     // A, changed
  ASSERT_EQ(Touch(record.get(), 0, 1), 0);                                        // B, clean
  ASSERT_EQ(record->Write({1024, 0, 512, 512}, 0, -1, samples.data(), 0, 0), 0);  // C, changed
  zelktest::LogCapture sink;
  // The order of arrival is A, B, C. Saving A fails, so the purge moves on to B, which needs no
  // save, and with B gone the count fits again.
  ASSERT_EQ(Touch(record.get(), 0, 3), 0);  // A cannot be saved; B is purged instead
  EXPECT_EQ(Loaded(record.get()), (std::vector<bool>{true, false, true, true}));
  // The changed mark must survive the failed save, as memory holds the sole copy of these pixels;
  // a tile wrongly marked clean would be dropped by the next purge without a save.
  EXPECT_TRUE(record->GetTileAt(0)->GetDirty());
  EXPECT_EQ(manager.GetCacheMemUsed(), 3 * kMiB);
  EXPECT_EQ(manager.CalcCacheSize(), 3 * kMiB);
  bool logged = false;
  for (const auto& line : sink.Lines()) logged |= line.find("Event (20)") != std::string::npos;  // ENOTDIR
  EXPECT_TRUE(logged);
  EXPECT_EQ(ReadRect<uint8_t>(record.get(), {0, 0, 512, 512}), samples);
}

TEST_F(CacheOrder, AWholeTileWriteReplacesWithoutLoadingAPartialOneLoadsFirst) {
  CTileStoreFile* store = CImageRecMgr::GetSharedInstance().GetStore();
  const auto first = Pattern<uint8_t>(512 * 512 * 4, 11), second = Pattern<uint8_t>(512 * 512 * 4, 12);
  ASSERT_EQ(fRecord->Write({0, 0, 512, 512}, 0, -1, first.data(), 0, 0), 0);
  for (int c = 1; c < 4; ++c) ASSERT_EQ(Touch(fRecord.get(), 0, c), 0);  // A saved and purged
  ASSERT_FALSE(fRecord->GetTileLoaded(0, 0));
  const uint64_t read = store->GetBytesRead();
  // The write covers all of A, so its old pixels are not needed and the store is not read. A takes
  // memory again as the latest arrival, which pushes out B.
  ASSERT_EQ(fRecord->Write({0, 0, 512, 512}, 0, -1, second.data(), 0, 0), 0);
  EXPECT_EQ(store->GetBytesRead(), read);
  EXPECT_EQ(ReadRect<uint8_t>(fRecord.get(), {0, 0, 512, 512}), second);
  // The order is now C, D, A. Bringing back B, C and D purges C, D and A in turn, so A is saved
  // with its second contents.
  for (int c = 1; c < 4; ++c) ASSERT_EQ(Touch(fRecord.get(), 0, c), 0);  // A saved again, purged
  const uint8_t pixel[4] = {1, 2, 3, 4};
  ASSERT_EQ(fRecord->Write({5, 5, 1, 1}, 0, -1, pixel, 0, 0), 0);
  // One pixel leaves the rest of the tile to be kept, so all of A is read first. The touches above
  // added nothing to this count, as B, C and D were never saved.
  EXPECT_EQ(store->GetBytesRead() - read, uint64_t(kMiB));
  auto expected = second;
  std::memcpy(expected.data() + (5 * 512 + 5) * 4, pixel, 4);
  EXPECT_EQ(ReadRect<uint8_t>(fRecord.get(), {0, 0, 512, 512}), expected);
}

TEST_F(CacheOrder, StorageGivenBackByAPurgeIsTakenByTheNextTileAndClearedWhenItIsNew) {
  const auto samples = Pattern<uint8_t>(512 * 512 * 4, 13);
  ASSERT_EQ(fRecord->Write({0, 0, 512, 512}, 0, -1, samples.data(), 0, 0), 0);  // A
  const uint8_t* a = fRecord->GetTileAt(0)->GetDataPtr();
  // D gets its storage before A is purged, so A's block is left spare for the next tile that needs
  // one.
  for (int c = 1; c < 4; ++c) ASSERT_EQ(Touch(fRecord.get(), 0, c), 0);  // A saved and purged
  QVRef<CImageRecFile> other = MakePaged({0, 0, 512, 512}, 8, 4);
  ASSERT_EQ(Touch(other.get(), 0, 0), 0);  // a new tile in A's old storage (B purged)
  EXPECT_EQ(other->GetTileAt(0)->GetDataPtr(), a);
  // The block still held the pattern written to A, so a new tile has to be cleared or these old
  // pixels would show through.
  for (uint8_t v : ReadRect<uint8_t>(other.get(), {0, 0, 512, 512})) ASSERT_EQ(v, 0);
  EXPECT_EQ(ReadRect<uint8_t>(fRecord.get(), {0, 0, 512, 512}), samples);  // A loaded into B's
}
