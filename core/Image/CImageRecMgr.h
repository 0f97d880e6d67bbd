// The process-wide tile cache manager: internal ids of all image records, the list of
// resident tiles of paged images under one memory budget (purging the earliest arrivals to
// the tile store), the store itself, cache messages to listeners, and its dumps.
#pragma once

#include <CoreFoundation/CFURL.h>

#include <atomic>
#include <cstdint>
#include <string>
#include <unordered_set>

#include "CBaseCore.h"
#include "CBaseList.h"
#include "QVImageRecordTypes.h"
#include "QVThread.h"

class CBaseStreamFile;
class CImageRecFile;
class CImageTile;
class CTileStoreFile;

class CImageRecMgr {
 public:
  static constexpr int32_t kMaxListeners = 10;
  // Store type 1: no store is made; changed tiles then never leave memory.
  static constexpr int32_t kStoreTypeNone = 1;

  static CImageRecMgr& GetSharedInstance();

  // The budget: a percentage of physical memory (truncated) or a number of bytes, at most a
  // quarter of the address space an ulimit -v leaves the process. Lowering it purges at the next
  // tile arrival.
  void SetCacheMemPercent(double percent);
  void SetCacheMemAbsolute(int64_t bytes);
  int64_t GetCacheMem() const { return fCacheMem.load(std::memory_order_relaxed); }
  int64_t GetCacheMemUsed() const { return fCacheMemUsed.load(std::memory_order_relaxed); }
  int64_t GetPhysicalMem() const { return fPhysicalMem; }
  // The store's cache folder, and the marker file "QVTempCacheFile.txt" held open in it.
  void SetCacheFolderPath(CFURLRef folder);
  void SetTileStoreType(int32_t type) { fStoreType.store(type); }
  int32_t GetTileStoreType() const { return fStoreType.load(); }
  void SetDumpPurgeInfo(int32_t on) { fDumpPurgeInfo.store(on); }
  int32_t GetDumpPurgeInfo() const { return fDumpPurgeInfo.load(); }
  // What the store may still take: half the free space of its folder's volume; 0 without a
  // store, -1 when the volume does not tell.
  int64_t GetStoreRoom();
  // The store, made at the first call; null with store type 1.
  CTileStoreFile* GetStore();

  // 1, 2, 3 ... for every image record of the process.
  int32_t GetNextInternalID();

  void AddImage(CImageRecFile* record);
  // Takes the record's tiles out of the resident list and drops its scratch file.
  void RemoveImage(CImageRecFile* record);
  // Every access of a paged image's tile: a tile not yet resident enters the list at the
  // front and is counted; while the count is over the budget, tiles are purged from the
  // back (earliest arrival first). A tile that is in use, or whose save fails, stays.
  void AddTile(CImageTile* tile);
  // A tile leaving memory: out of the list and out of the count (nothing when not in it).
  void RemoveTile(CImageTile* tile);
  void RemoveTiles(CImageTile* const* tiles, size_t count);
  // Saves a tile to the store (clearing its dirty flag on success).
  int SaveTile(CImageTile* tile);
  // Gives a purged tile storage again and its saved pixels (zeros when never saved). On
  // failure the tile is left without storage.
  int LoadTile(CImageTile* tile);

  int RegisterMsgListener(QVImageMsgCallback callback, void* refCon);
  int UnregisterMsgListener(QVImageMsgCallback callback);
  // Calls every listener in registration order, outside the manager's mutex.
  void SendMsg(_QVImageMsg* message);

  int64_t CalcCacheSize();
  int32_t GetResidentCount();
  void DumpInfo();
  int Shutdown();

  static int64_t AtomicAdd(int64_t* counter, int64_t value);
  // "%lld" with a ',' between groups of three characters from the right (a minus sign
  // counts as a character).
  static std::string PrintComma(int64_t value);

 private:
  CImageRecMgr();
  ~CImageRecMgr() = delete;

  struct Listener {
    QVImageMsgCallback callback;
    void* refCon;
  };

  QVMutexRef fMutex;
  std::atomic<uint32_t> fInternalID{0};
  std::unordered_set<CImageRecFile*> fImages;
  CBaseList fResident;
  int64_t fPhysicalMem;
  std::atomic<int64_t> fCacheMem;
  std::atomic<int64_t> fCacheMemUsed{0};
  CTileStoreFile* fStore = nullptr;
  std::atomic<int32_t> fStoreType{0};
  std::atomic<int32_t> fDumpPurgeInfo{0};
  Listener fListeners[kMaxListeners] = {};
  int32_t fListenerCount = 0;
  CBaseStreamFile* fMarker = nullptr;
};
