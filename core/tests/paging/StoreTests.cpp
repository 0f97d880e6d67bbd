// Tile store: the private store folder, slots and their offsets, rewriting in place, the
// file of a destroyed image, the cap on open files, cleanup of dead processes' folders, the
// marker file and shutdown.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "PagingTestSupport.h"

namespace {

constexpr int64_t kSlot16 = 512 * 512 * 8;  // one 16-bit RGBA tile

std::string ScratchFile(CImageRec* record) {
  return PagingHome::StoreFolder() + "/Image-" + std::to_string(record->GetInternalID());
}

off_t FileSize(const std::string& path) {
  struct stat st;
  return stat(path.c_str(), &st) == 0 ? st.st_size : -1;
}

std::vector<uint8_t> FileBytes(const std::string& path, off_t offset, size_t count) {
  std::ifstream in(path, std::ios::binary);
  in.seekg(offset);
  std::vector<uint8_t> out(count);
  in.read(reinterpret_cast<char*>(out.data()), std::streamsize(count));
  out.resize(size_t(in.gcount()));
  return out;
}

// Saves one tile to the store through the cache manager, as a purge does.
int Save(CImageRecFile* record, int32_t index) {
  CImageTile* tile = record->GetTileAt(index);
  tile->AcquireUse();
  int err = CImageRecMgr::GetSharedInstance().SaveTile(tile);
  tile->ReleaseUse();
  return err;
}

pid_t DeadPID() {
  pid_t child = fork();
  if (child == 0) _exit(0);
  int status = 0;
  waitpid(child, &status, 0);
  return child;
}

}  // namespace

TEST(TileStore, SlotsInSaveOrderAtSlotTimesTileSize) {
  QVRef<CImageRecFile> record = MakePaged({0, 0, 1024, 1024}, 16, 4, 2, 1);
  const auto a = Pattern<uint8_t>(size_t(kSlot16), 1), b = Pattern<uint8_t>(size_t(kSlot16), 2);
  ASSERT_EQ(record->Write({512, 512, 512, 512}, 0, -1, a.data(), 0, 0), 0);  // tile 3
  ASSERT_EQ(record->Write({0, 0, 512, 512}, 0, -1, b.data(), 0, 0), 0);      // tile 0
  ASSERT_EQ(Save(record.get(), 3), 0);
  ASSERT_EQ(Save(record.get(), 0), 0);
  EXPECT_EQ(record->GetTileAt(3)->GetStoreSlot(), 0);
  EXPECT_EQ(record->GetTileAt(0)->GetStoreSlot(), 1);
  EXPECT_FALSE(record->GetTileAt(0)->GetDirty());
  const std::string file = ScratchFile(record.get());
  EXPECT_EQ(FileSize(file), 2 * kSlot16);
  EXPECT_EQ(FileBytes(file, 0, size_t(kSlot16)), a);
  EXPECT_EQ(FileBytes(file, 2097152, size_t(kSlot16)), b);
  // Saving again rewrites the same slot.
  const auto c = Pattern<uint8_t>(size_t(kSlot16), 3);
  ASSERT_EQ(record->Write({512, 512, 512, 512}, 0, -1, c.data(), 0, 0), 0);
  ASSERT_EQ(Save(record.get(), 3), 0);
  EXPECT_EQ(FileSize(file), 2 * kSlot16);
  EXPECT_EQ(FileBytes(file, 0, 64), std::vector<uint8_t>(c.begin(), c.begin() + 64));
  // The folder and the file are private.
  struct stat st;
  ASSERT_EQ(lstat(PagingHome::StoreFolder().c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  ASSERT_EQ(stat(file.c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  // The image's file goes with the image.
  record = QVRef<CImageRecFile>();
  EXPECT_EQ(FileSize(file), -1);
}

TEST(TileStore, ASlotThatCannotBeReadFailsTheAccessAndLeavesTheTileWithoutStorage) {
  QVRef<CImageRecFile> record = MakePaged({0, 0, 512, 512}, 16, 4);
  const auto a = Pattern<uint8_t>(size_t(kSlot16), 4);
  ASSERT_EQ(record->Write({0, 0, 512, 512}, 0, -1, a.data(), 0, 0), 0);
  ASSERT_EQ(record->Purge(), 0);  // saved to slot 0
  ASSERT_EQ(truncate(ScratchFile(record.get()).c_str(), kSlot16 / 2), 0);
  std::vector<uint8_t> out(static_cast<size_t>(kSlot16));
  EXPECT_NE(record->Read({0, 0, 512, 512}, 0, -1, out.data(), 0, 0), 0);
  EXPECT_FALSE(record->GetTileLoaded(0, 0));
  EXPECT_FALSE(record->TileInUse());
}

TEST(TileStore, AtMostAHundredFilesAreOpenAndTheEarliestClosesFirst) {
  CTileStoreFile* store = CImageRecMgr::GetSharedInstance().GetStore();
  std::vector<QVRef<CImageRecFile>> records;
  for (int i = 0; i < 101; ++i) {
    records.push_back(MakePaged({0, 0, 16, 16}, 8, 1));
    ASSERT_EQ(Touch(records.back().get(), 0, 0), 0);
    records.back()->GetTileAt(0)->SetDirty(true);
    ASSERT_EQ(Save(records.back().get(), 0), 0);
  }
  EXPECT_EQ(store->GetInfoCount(), 101u);
  EXPECT_EQ(store->GetOpenFileCount(), 100u);
  CTileStoreItemInfo* first = store->FindInfo(records[0].get());
  ASSERT_NE(first, nullptr);
  EXPECT_FALSE(first->IsOpen());  // the earliest made was closed for the 101st
  EXPECT_TRUE(store->FindInfo(records[1].get())->IsOpen());
  // Loading its tile reopens it and closes the next earliest.
  CImageTile* tile = records[0]->GetTileAt(0);
  tile->AcquireUse();
  tile->Free();
  EXPECT_EQ(CImageRecMgr::GetSharedInstance().LoadTile(tile), 0);
  tile->ReleaseUse();
  EXPECT_TRUE(first->IsOpen());
  // The order is that of creation, not of use: reopening the second closes the first again.
  CTileStoreItemInfo* second = nullptr;
  ASSERT_EQ(store->GetInfoForImage(records[1].get(), &second), 0);
  EXPECT_TRUE(second->IsOpen());
  EXPECT_FALSE(first->IsOpen());
  EXPECT_EQ(store->GetOpenFileCount(), 100u);
}

TEST(TileStore, FolderReachedThroughALinkIsRefused) {
  const std::string elsewhere = PagingHome::Path() + "/elsewhere";
  ASSERT_EQ(mkdir(elsewhere.c_str(), 0700), 0);
  ASSERT_EQ(system(("mkdir -p " + PagingHome::CacheFolder()).c_str()), 0);
  ASSERT_EQ(symlink(elsewhere.c_str(), PagingHome::StoreFolder().c_str()), 0);
  QVRef<CImageRecFile> record = MakePaged({0, 0, 16, 16}, 8, 1);
  ASSERT_EQ(Touch(record.get(), 0, 0), 0);
  record->GetTileAt(0)->SetDirty(true);
  EXPECT_NE(Save(record.get(), 0), 0);
  EXPECT_TRUE(record->GetTileAt(0)->GetDirty());
  EXPECT_TRUE(std::filesystem::is_empty(elsewhere));
}

TEST(TileStore, ShutdownRemovesItsFolderAndThoseOfProcessesThatAreGone) {
  QVRef<CImageRecFile> record = MakePaged({0, 0, 16, 16}, 8, 1);
  ASSERT_EQ(Touch(record.get(), 0, 0), 0);
  record->GetTileAt(0)->SetDirty(true);
  ASSERT_EQ(Save(record.get(), 0), 0);
  const std::string cache = PagingHome::CacheFolder();
  const std::string dead = cache + "/QVImageCache-" + std::to_string(DeadPID());
  const std::vector<std::string> kept = {cache + "/QVImageCache-1",  // pid 1 runs (another user's)
                                         cache + "/QVImageCache-" + std::to_string(getppid()),
                                         cache + "/QVImageCache-12-old", cache + "/QVImageCache-abc",
                                         cache + "/OtherCache-999999"};
  ASSERT_EQ(mkdir(dead.c_str(), 0700), 0);
  zelktest::WriteFile(dead + "/Image-1", "old");
  for (const auto& k : kept) ASSERT_EQ(mkdir(k.c_str(), 0700), 0);
  EXPECT_EQ(CImageRecMgr::GetSharedInstance().Shutdown(), 0);
  EXPECT_FALSE(std::filesystem::exists(PagingHome::StoreFolder()));
  EXPECT_FALSE(std::filesystem::exists(dead));
  for (const auto& k : kept) EXPECT_TRUE(std::filesystem::exists(k)) << k;
  // The folder is not made again: a save fails and the tile stays as it is.
  record->GetTileAt(0)->SetDirty(true);
  EXPECT_NE(Save(record.get(), 0), 0);
  EXPECT_TRUE(record->GetTileAt(0)->GetDirty());
  EXPECT_FALSE(std::filesystem::exists(PagingHome::StoreFolder()));
}

// A process that was killed never reached Shutdown: its store folder, with the tiles it paged
// out, stays behind. The next store removes it when it first makes its own folder, but only a
// folder of this user that nobody else may enter, never through a link, and never one whose
// process may still run.
TEST(TileStore, AKilledProcesssFolderGoesWhenTheNextStoreStarts) {
  const std::string cache = PagingHome::CacheFolder();
  ASSERT_EQ(system(("mkdir -p " + cache).c_str()), 0);
  auto named = [&](pid_t pid) { return cache + "/QVImageCache-" + std::to_string(pid); };
  auto makeStoreFolder = [](const std::string& path, mode_t mode) {
    ASSERT_EQ(mkdir(path.c_str(), 0700), 0) << path;
    zelktest::WriteFile(path + "/Image-3", std::string(4096, 'x'));
    ASSERT_EQ(chmod(path.c_str(), mode), 0) << path;
  };
  const std::string dead = named(DeadPID());
  makeStoreFolder(dead, 0700);
  // A folder inside (no store makes one) is never walked into: it and so its parent stay.
  const std::string deadWithFolder = named(DeadPID());
  makeStoreFolder(deadWithFolder, 0700);
  ASSERT_EQ(mkdir((deadWithFolder + "/inner").c_str(), 0700), 0);
  zelktest::WriteFile(deadWithFolder + "/inner/kept", "kept");

  const std::string outside = PagingHome::Path() + "/outside";
  ASSERT_EQ(mkdir(outside.c_str(), 0700), 0);
  zelktest::WriteFile(outside + "/Image-3", "not the store's");
  struct Kept {
    const char* what;
    std::string path;
  };
  std::vector<Kept> kept = {{"a folder others may enter", named(DeadPID())},
                            {"a link named as a killed process's folder", named(DeadPID())},
                            {"a running process's folder", named(getppid())}};
  makeStoreFolder(kept[0].path, 0755);
  ASSERT_EQ(symlink(outside.c_str(), kept[1].path.c_str()), 0);
  makeStoreFolder(kept[2].path, 0700);
  if (geteuid() == 0) {  // only the superuser can give a folder to another user
    kept.push_back({"another user's folder", named(DeadPID())});
    makeStoreFolder(kept.back().path, 0700);
    ASSERT_EQ(chown(kept.back().path.c_str(), 65534, 65534), 0);
  }

  EXPECT_FALSE(std::filesystem::exists(PagingHome::StoreFolder()));
  QVRef<CImageRecFile> record = MakePaged({0, 0, 16, 16}, 8, 1);
  ASSERT_EQ(Touch(record.get(), 0, 0), 0);
  record->GetTileAt(0)->SetDirty(true);
  ASSERT_EQ(Save(record.get(), 0), 0);  // the store's first use makes its folder

  EXPECT_FALSE(std::filesystem::exists(dead));
  EXPECT_FALSE(std::filesystem::exists(deadWithFolder + "/Image-3"));
  EXPECT_TRUE(std::filesystem::exists(deadWithFolder + "/inner/kept"));
  for (const Kept& k : kept) EXPECT_TRUE(std::filesystem::exists(k.path + "/Image-3")) << k.what;
  EXPECT_TRUE(std::filesystem::is_symlink(kept[1].path));
  EXPECT_TRUE(std::filesystem::exists(ScratchFile(record.get())));
}

TEST(TileStore, CacheFolderPathHoldsTheMarkerFileAndTheStore) {
  const std::string folder = PagingHome::Path() + "/chosen";
  ASSERT_EQ(mkdir(folder.c_str(), 0700), 0);
  CFURLRef url = zelktest::FileURL(folder, true);
  CImageRecMgr::GetSharedInstance().SetCacheFolderPath(url);
  CFRelease(url);
  EXPECT_EQ(FileSize(folder + "/QVTempCacheFile.txt"), 0);
  QVRef<CImageRecFile> record = MakePaged({0, 0, 16, 16}, 8, 1);
  ASSERT_EQ(Touch(record.get(), 0, 0), 0);
  record->GetTileAt(0)->SetDirty(true);
  ASSERT_EQ(Save(record.get(), 0), 0);
  EXPECT_EQ(FileSize(folder + "/QVImageCache-" + std::to_string(getpid()) + "/Image-" +
                     std::to_string(record->GetInternalID())),
            512 * 512);
}
