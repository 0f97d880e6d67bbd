// The scratch store behind paged images: one private folder per process below the user's
// cache folder, one file per image, and one fixed-size slot per saved tile in that file.
#pragma once

#include <CoreFoundation/CFURL.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "CBaseCore.h"
#include "QVThread.h"

class CImageRec;
class CImageTile;

// The name of a process's store folder, "QVImageCache-<pid>", and the marker file the
// cache manager keeps open in the cache folder.
extern const char* const kTileStoreFolderPrefix;
extern const char* const kTileStoreMarkerFile;

class CTileStore : public CBaseCore {
 public:
  virtual int Open() = 0;
  // Tiles of one image; each keeps its slot for life and is rewritten there.
  virtual int SaveTiles(CImageTile* const* tiles, size_t count) = 0;
  virtual int LoadTile(CImageTile* tile) = 0;
  virtual int Close() = 0;
  virtual int Remove(CImageRec* image) = 0;

  // The folder that holds the store folders; until one is set, the product's folder in the
  // user's cache folder (under ZELK_HOME when that is set). Effective until the store
  // folder has been made.
  void SetCachePath(CFURLRef folder);
  // A new reference to the cache folder URL.
  CFURLRef CopyCachePath();
  std::string GetCachePathString();
  // The store folder "<cache>/QVImageCache-<pid>", fixed at its first use.
  std::string GetStorePathString();
  int SaveTile(CImageTile* tile) { return SaveTiles(&tile, 1); }
  // Deletes the store folders of process ids that no process has, when they are this user's
  // private folders (0700, never a link); run when the store folder is first made, and at
  // Shutdown.
  void Cleanup();
  // Cleanup, Close, and deletion of this process's store folder, which is not made again.
  int Shutdown();

 protected:
  CTileStore();
  ~CTileStore() override;

  QVMutexRef fMutex;
  std::string fCachePath;
  std::string fStorePath;
  bool fFolderMade = false;
  bool fShutDown = false;
};

// One image's scratch file: "<store>/Image-<internal id>". Every access is one whole slot,
// read or written at its place in one system call straight from or into the tile's
// storage (no stream buffer, no separate positioning).
class CTileStoreItemInfo : public CBaseCore {
 public:
  CTileStoreItemInfo() = default;
  ~CTileStoreItemInfo() override;

  void Initialize(CImageRec* image, const std::string& storePath);
  // Opens the file for update (as it is when it exists, else made empty), 0600, never
  // through a symbolic link. A failure leaves it closed for another try at the next use.
  int Open();
  void Close();
  bool IsOpen() const { return fFile >= 0; }

  // Writes or reads count bytes at offset; 0 or the system's error code (a short transfer,
  // such as a read past the end of the file, is kQVResultFailed).
  int WriteAt(const uint8_t* bytes, uint64_t count, uint64_t offset);
  int ReadAt(uint8_t* bytes, uint64_t count, uint64_t offset);
  // Gives a slot that is about to be written for the first time its disk blocks at once
  // (the file's size is left alone), which spares the file system reserving them page by
  // page during the write. Advisory: a failure is left to the write to report.
  void Reserve(uint64_t offset, uint64_t count);

  CImageRec* GetImage() const { return fImage; }
  const std::string& GetPath() const { return fPath; }
  int32_t TakeSlot() { return fNextSlot++; }
  int32_t GetNextSlot() const { return fNextSlot; }

 private:
  CImageRec* fImage = nullptr;
  std::string fPath;
  int fFile = -1;
  int32_t fNextSlot = 0;
};

class CTileStoreFile : public CTileStore {
 public:
  // Open files are kept at about this many by closing the earliest-made open one.
  static constexpr size_t kMaxOpenFiles = 100;

  CTileStoreFile() = default;
  ~CTileStoreFile() override;

  int Open() override;
  int SaveTiles(CImageTile* const* tiles, size_t count) override;
  int LoadTile(CImageTile* tile) override;
  int Close() override;
  int Remove(CImageRec* image) override;

  // The info of an image, made and its file opened as needed.
  int GetInfoForImage(CImageRec* image, CTileStoreItemInfo** outInfo);
  void CloseOldest();

  // The info of an image without making or opening anything; null when there is none.
  CTileStoreItemInfo* FindInfo(CImageRec* image);
  // Figures for tools and tests.
  size_t GetOpenFileCount();
  size_t GetInfoCount();
  uint64_t GetBytesWritten() const { return fBytesWritten.load(std::memory_order_relaxed); }
  uint64_t GetBytesRead() const { return fBytesRead.load(std::memory_order_relaxed); }

 private:
  int SaveTilesLocked(CImageTile* const* tiles, size_t count);
  int LoadTileLocked(CImageTile* tile);

  std::unordered_map<CImageRec*, CTileStoreItemInfo*> fInfos;  // each holds one reference
  std::vector<CTileStoreItemInfo*> fOrder;                     // the same, in order of creation
  std::atomic<uint64_t> fBytesWritten{0};
  std::atomic<uint64_t> fBytesRead{0};
};
