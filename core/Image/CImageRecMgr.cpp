// Tile cache manager: the resident list in arrival order, the purge under the budget, the
// store, listeners, the marker file and the dumps.
#include "CImageRecMgr.h"

#include <sys/resource.h>
#include <sys/statvfs.h>

#include <algorithm>
#include <cinttypes>
#include <cstdio>
#include <new>
#include <string>

#include "CBaseStreamFile.h"
#include "CImageRecFile.h"
#include "CImageTile.h"
#include "CTileStore.h"
#include "QVLog.h"
#include "QVProcess.h"

// Holds the tiles of paged images to one memory budget. AddTile counts an arriving tile and, while
// the count is too high, asks the parents of older tiles to purge them; purged tiles come back
// through RemoveTile, which uncounts them. SaveTile and LoadTile move pixels between a tile and
// the store that GetStore makes on demand. The resident list, listeners, store pointer and marker
// change under fMutex, which methods take again while already holding it, so it must stay
// recursive. The budget and the switches are atomics, set without the mutex.
CImageRecMgr& CImageRecMgr::GetSharedInstance() {
  // Made once, safely when two threads ask first at the same time; never destroyed.
  static CImageRecMgr* manager = new CImageRecMgr();
  return *manager;
}

namespace {
// A budget within the address space the process may map (RLIMIT_AS, as ulimit -v sets it): at
// most a quarter of it, the rest left to the program, its libraries and its other buffers.
int64_t WithinAddressSpace(int64_t bytes) {
  struct rlimit limit {};
  // Without a limit, or when the query fails, the budget passes unchanged. With a limit of 8 GiB,
  // a budget of 4 GiB is cut to 2 GiB.
  if (getrlimit(RLIMIT_AS, &limit) != 0 || limit.rlim_cur == RLIM_INFINITY) return bytes;
  const int64_t quarter = limit.rlim_cur / 4 > uint64_t(INT64_MAX) ? INT64_MAX : int64_t(limit.rlim_cur / 4);
  return std::min(bytes, quarter);
}
}  // namespace

// fCacheMem is computed from fPhysicalMem, so fPhysicalMem must stay declared before it in the
// class: members initialize in declaration order.
CImageRecMgr::CImageRecMgr()
    : fMutex(QVMutexCreate()), fPhysicalMem(QVProcessGetPhysicalMem()), fCacheMem(WithinAddressSpace(fPhysicalMem / 2)) {}

void CImageRecMgr::SetCacheMemPercent(double percent) {
  fCacheMem.store(WithinAddressSpace(static_cast<int64_t>(percent / 100.0 * static_cast<double>(fPhysicalMem))));
}

void CImageRecMgr::SetCacheMemAbsolute(int64_t bytes) { fCacheMem.store(WithinAddressSpace(bytes)); }

int64_t CImageRecMgr::GetStoreRoom() {
  CTileStoreFile* store = GetStore();
  if (!store) return 0;
  // The folder is made with the first tile written: until then its nearest folder that exists
  // tells the volume.
  std::string folder = store->GetCachePathString();
  struct statvfs volume {};
  if (folder.empty()) return -1;
  // Climbs one folder at a time: /a/b/c, then /a/b, /a and at last /. A relative path with no
  // slash left, or a failure at the root itself, ends in -1.
  while (statvfs(folder.c_str(), &volume) != 0) {
    const size_t slash = folder.find_last_of('/');
    if (slash == std::string::npos || folder == "/") return -1;
    folder = slash == 0 ? std::string("/") : folder.substr(0, slash);
  }
  // The product of blocks and block size is formed in floating point, so a huge volume cannot
  // overflow an integer before the clamp below.
  const long double free = static_cast<long double>(volume.f_bavail) * static_cast<long double>(volume.f_frsize);
  return free / 2 > static_cast<long double>(INT64_MAX) ? INT64_MAX : static_cast<int64_t>(free / 2);
}

CTileStoreFile* CImageRecMgr::GetStore() {
  StMutexLocker lock(fMutex);
  // Made under the mutex, so two first callers share one store. A failed allocation leaves fStore
  // null and the next call tries again. Choosing type 1 after the store exists does not take it
  // away.
  if (!fStore && fStoreType.load() != kStoreTypeNone) fStore = new (std::nothrow) CTileStoreFile();
  return fStore;
}

void CImageRecMgr::SetCacheFolderPath(CFURLRef folder) {
  if (!folder) return;
  StMutexLocker lock(fMutex);
  if (CTileStoreFile* store = GetStore()) store->SetCachePath(folder);
  // The old marker goes first, so if a later step fails there is no marker at all rather than one
  // in the former folder.
  if (fMarker) {
    fMarker->Release();
    fMarker = nullptr;
  }
  CFStringRef name = CFStringCreateWithCString(kCFAllocatorDefault, kTileStoreMarkerFile, kCFStringEncodingUTF8);
  CFURLRef url = name ? CFURLCreateCopyAppendingPathComponent(kCFAllocatorDefault, folder, name, false) : nullptr;
  if (name) CFRelease(name);
  if (!url) return;
  auto* marker = new (std::nothrow) CBaseStreamFile();
  if (marker) {
    marker->SetPath(url);
    marker->SetMode(CFSTR("w"));
    marker->SetPrivate(true);
    // An opened marker keeps its reference in fMarker until the folder changes or Shutdown; one
    // that fails to open is released here.
    if (marker->Open() == 0)
      fMarker = marker;
    else
      marker->Release();
  }
  CFRelease(url);
}

int32_t CImageRecMgr::GetNextInternalID() { return static_cast<int32_t>(fInternalID.fetch_add(1) + 1); }

void CImageRecMgr::AddImage(CImageRecFile* record) {
  StMutexLocker lock(fMutex);
  try {
    fImages.insert(record);
  } catch (const std::bad_alloc&) {
    // The set is kept only for bookkeeping; nothing reads it.
  }
}

void CImageRecMgr::RemoveImage(CImageRecFile* record) {
  StMutexLocker lock(fMutex);
  for (CBaseNode* node = fResident.First(); node;) {
    // Read before RemoveTile unlinks the node.
    CBaseNode* next = node->fNext;
    auto* tile = static_cast<CImageTile*>(node);
    if (tile->GetParent() == record) RemoveTile(tile);
    node = next;
  }
  if (CTileStoreFile* store = GetStore()) store->Remove(record);
  fImages.erase(record);
}

void CImageRecMgr::AddTile(CImageTile* tile) {
  if (tile->IsResident()) return;  // already counted; its place in the list does not change
  StMutexLocker lock(fMutex);
  // Another thread may have added the tile between the first test and the lock; without this
  // second test it would be counted and linked twice.
  if (tile->IsResident()) return;
  // Counted before the walk, so the purge makes room for the newcomer too: with a budget of 100,
  // 90 used and a tile of 20, the walk starts at 110 and stops once 10 or more are freed. The tile
  // is not linked yet, so the walk cannot pick it.
  fCacheMemUsed.fetch_add(tile->GetStorageSize());
  CBaseNode* node = fResident.Last();
  while (node && fCacheMemUsed.load() > fCacheMem.load()) {
    // Taken before the purge, which may unlink this node.
    CBaseNode* next = node->fPrev;
    auto* candidate = static_cast<CImageTile*>(node);
    CImageRecFile* parent = candidate->GetParent();
    if (parent && !parent->GetKeepResident()) {
      if (fDumpPurgeInfo.load())
        QVLogWithParams(2, CFSTR("QVCore"), 0, CFSTR("Purging Tile (parent:%p r:%d c:%d time:%d) Cache Used:%s"),
                        static_cast<void*>(parent), candidate->GetTileRow(), candidate->GetTileColumn(),
                        candidate->GetTime(), PrintComma(fCacheMemUsed.load()).c_str());
      // A purged tile leaves the list and the count itself (RemoveTile). A tile in use
      // (1003) or one whose save failed (logged by the purge) stays linked, resident and
      // counted, and the walk goes on with the next candidate.
      (void)parent->PurgeTile(candidate);
    }
    node = next;
  }
  // Linked even if the walk could not free enough, so the count can stay over the budget until a
  // later arrival purges more.
  fResident.PushFront(tile);
  tile->SetResident(true);
}

void CImageRecMgr::RemoveTile(CImageTile* tile) {
  StMutexLocker lock(fMutex);
  if (!tile->IsResident()) return;
  fResident.Remove(tile);
  tile->SetResident(false);
  // The size is read again here, so it must equal what AddTile added, or the count drifts from the
  // list.
  fCacheMemUsed.fetch_sub(tile->GetStorageSize());
}

void CImageRecMgr::RemoveTiles(CImageTile* const* tiles, size_t count) {
  // Held across the loop, so other threads see the batch leave the list as one step.
  StMutexLocker lock(fMutex);
  for (size_t i = 0; i < count; ++i) RemoveTile(tiles[i]);
}

int CImageRecMgr::SaveTile(CImageTile* tile) {
  CTileStoreFile* store = GetStore();
  if (!store) return kQVResultFailed;
  int err = store->SaveTile(tile);
  // After a failed save the dirty flag is left as it was, so the changes are not taken for saved.
  if (err == 0) tile->SetDirty(false);
  return err;
}

int CImageRecMgr::LoadTile(CImageTile* tile) {
  if (tile->GetStoreSlot() < 0) return tile->Realloc();  // never saved: fresh zeroed storage
  CTileStoreFile* store = GetStore();
  // Tested before any storage is allocated, so the tile stays without storage on this path.
  if (!store) return kQVResultMissingEntry;
  if (int err = tile->ReallocForOverwrite()) return err;
  int err = store->LoadTile(tile);
  if (err != 0) tile->Free();  // no storage rather than storage without the tile's pixels
  return err;
}

int CImageRecMgr::RegisterMsgListener(QVImageMsgCallback callback, void* refCon) {
  StMutexLocker lock(fMutex);
  if (!callback || fListenerCount >= kMaxListeners) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  fListeners[fListenerCount++] = {callback, refCon};
  return 0;
}

int CImageRecMgr::UnregisterMsgListener(QVImageMsgCallback callback) {
  StMutexLocker lock(fMutex);
  int32_t kept = 0;
  // Drops every entry with this callback, whatever its refCon, and closes the gaps in order: A, B,
  // A, C without A becomes B, C, and the two slots behind are cleared. An unknown callback changes
  // nothing and still returns 0.
  for (int32_t i = 0; i < fListenerCount; ++i)
    if (fListeners[i].callback != callback) fListeners[kept++] = fListeners[i];
  for (int32_t i = kept; i < fListenerCount; ++i) fListeners[i] = {nullptr, nullptr};
  fListenerCount = kept;
  return 0;
}

void CImageRecMgr::SendMsg(_QVImageMsg* message) {
  Listener listeners[kMaxListeners];
  int32_t count;
  {
    // The list is copied so that callbacks run without the mutex and may register or unregister
    // themselves. Such changes apply from the next message; this one still goes to everyone in the
    // copy.
    StMutexLocker lock(fMutex);
    count = fListenerCount;
    for (int32_t i = 0; i < count; ++i) listeners[i] = fListeners[i];
  }
  for (int32_t i = 0; i < count; ++i) {
    // The one message object is reused, so each listener finds its own refCon in it only during
    // its call.
    message->refCon = listeners[i].refCon;
    listeners[i].callback(message);
  }
}

int64_t CImageRecMgr::CalcCacheSize() {
  StMutexLocker lock(fMutex);
  int64_t total = 0;
  // Sums the list afresh instead of reading fCacheMemUsed; DumpInfo prints both kinds of total
  // side by side for comparison.
  for (CBaseNode* node = fResident.First(); node; node = node->fNext)
    total += static_cast<CImageTile*>(node)->GetStorageSize();
  return total;
}

int32_t CImageRecMgr::GetResidentCount() {
  StMutexLocker lock(fMutex);
  return fResident.Count();
}

void CImageRecMgr::DumpInfo() {
  StMutexLocker lock(fMutex);
  std::printf("---------- Begin Dump -----------\n");
  int64_t total = 0, tiles = 0;
  for (CBaseNode* node = fResident.First(); node; node = node->fNext) {
    auto* tile = static_cast<CImageTile*>(node);
    CImageRecFile* parent = tile->GetParent();
    const int64_t size = tile->GetStorageSize();
    std::printf("imageid - %d tileid - %d tilesize %" PRId64 " width %d height %d\n",
                parent ? parent->GetInternalID() : 0, tile->GetStoreSlot(), size, parent ? parent->GetWidth() : 0,
                parent ? parent->GetHeight() : 0);
    total += size;
    ++tiles;
  }
  std::printf("mCacheMem %s mCacheMemUsed %s newCacheMem %s numtiles %s\n", PrintComma(fCacheMem.load()).c_str(),
              PrintComma(fCacheMemUsed.load()).c_str(), PrintComma(total).c_str(), PrintComma(tiles).c_str());
  std::printf("---------- End Dump -----------\n");
  std::fflush(stdout);
}

int CImageRecMgr::Shutdown() {
  StMutexLocker lock(fMutex);
  int err = 0;
  if (CTileStoreFile* store = GetStore()) err = store->Shutdown();
  // The marker is released even when the store reports an error, which is still returned.
  if (fMarker) {
    fMarker->Release();
    fMarker = nullptr;
  }
  return err;
}

int64_t CImageRecMgr::AtomicAdd(int64_t* counter, int64_t value) {
  return __atomic_add_fetch(counter, value, __ATOMIC_SEQ_CST);
}

std::string CImageRecMgr::PrintComma(int64_t value) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%lld", static_cast<long long>(value));
  const std::string plain = digits;
  std::string out;
  const size_t n = plain.size();
  for (size_t i = 0; i < n; ++i) {
    // A comma goes in where a multiple of three characters remains: 1234567 gives 1,234,567, and
    // -123456 gives -,123,456.
    if (i > 0 && (n - i) % 3 == 0) out += ',';
    out += plain[i];
  }
  return out;
}
