// Tile store: the private store folder, one unbuffered scratch file per image with one
// slot per saved tile, the cap on open files, cleanup of dead processes' folders.
#include "CTileStore.h"

#include <dirent.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <new>

#include "BaseFolders.h"
#include "BaseProcessList.h"
#include "CImageRec.h"
#include "CImageRecFile.h"
#include "CImageTile.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVProcess.h"

// Keeps paged-out tiles on disk and reads them back into their own buffers. CTileStore works out
// the folder, named after the process id, and removes what ended processes left; CTileStoreFile
// maps an image to a CTileStoreItemInfo, which owns its scratch file. A save or load takes the
// lock, gets the image's info, opens its file if needed and moves the bytes at slot number times
// storage size. Nested calls take fMutex again on the same thread, so it must be recursive. After
// Shutdown no folder is made and saves are refused.
const char* const kTileStoreFolderPrefix = "QVImageCache";
const char* const kTileStoreMarkerFile = "QVTempCacheFile.txt";

namespace {

// The caller owns the URL and releases it.
CFURLRef CreateURL(const std::string& path, bool isFolder) {
  return CFURLCreateFromFileSystemRepresentation(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(path.c_str()),
                                                 static_cast<CFIndex>(path.size()), isFolder);
}

// Creates the folder (and missing parents) private to this user, never through a link, and
// makes sure an existing one is a real folder of this user that nobody else may enter.
int MakePrivateFolder(const std::string& path) {
  if (path.empty()) return ENOENT;
  if (int err = BaseFoldersCreatePrivate(path)) return err;
  struct stat st;
  // lstat looks at the path itself, so a link in place of the folder fails the directory test
  // below.
  if (lstat(path.c_str(), &st) != 0) return errno;
  if (!S_ISDIR(st.st_mode) || st.st_uid != geteuid()) return EACCES;
  // 077 covers the rights of group and others: a mode of 0755 leaves 055 and is cut to 0700, while
  // 0700 leaves 0 and needs no change.
  if ((st.st_mode & 077) != 0 && chmod(path.c_str(), 0700) != 0) return errno;
  return 0;
}

// The process id of a store folder name "QVImageCache-<digits>", or 0 for any other name.
pid_t StoreFolderPID(const std::string& name) {
  const std::string prefix = std::string(kTileStoreFolderPrefix) + "-";
  if (name.compare(0, prefix.size(), prefix) != 0) return 0;
  const std::string digits = name.substr(prefix.size());
  // At most nine digits, so the value fits a 32-bit pid_t: QVImageCache-4711 gives 4711,
  // QVImageCache-12a gives 0.
  if (digits.empty() || digits.size() > 9 || digits.find_first_not_of("0123456789") != std::string::npos) return 0;
  return static_cast<pid_t>(std::strtol(digits.c_str(), nullptr, 10));
}

// Moves count bytes at offset with pread or pwrite, going on after partial transfers and
// interruptions; the end of the file before count bytes is kQVResultFailed.
template <class Bytes, class Transfer>
int TransferAt(int file, Bytes bytes, uint64_t count, uint64_t offset, Transfer transfer) {
  if (file < 0) return EBADF;
  // count is tested first so that the subtraction cannot wrap; together the tests keep offset +
  // count within a signed 64-bit offset.
  if (count > uint64_t(INT64_MAX) || offset > uint64_t(INT64_MAX) - count) return EINVAL;
  while (count > 0) {
    const ssize_t done = transfer(file, bytes, size_t(count), off_t(offset));
    if (done < 0 && errno == EINTR) continue;
    if (done < 0) return errno != 0 ? errno : kQVResultFailed;
    if (done == 0) return kQVResultFailed;
    // If 60 of 100 bytes at offset 4096 were moved, the next round asks for 40 at 4156.
    bytes += done;
    count -= uint64_t(done);
    offset += uint64_t(done);
  }
  return 0;
}

}  // namespace

// ---- CTileStore ----

CTileStore::CTileStore() : fMutex(QVMutexCreate()) {}

CTileStore::~CTileStore() { QVMutexRelease(fMutex); }

// Trailing slashes are dropped, so /a/b// becomes /a/b, while / alone stays. Call it before the
// store path is first asked for, because GetStorePathString keeps its first result.
void CTileStore::SetCachePath(CFURLRef folder) {
  if (!folder) return;
  char path[4096];
  if (!CFURLGetFileSystemRepresentation(folder, true, reinterpret_cast<UInt8*>(path), sizeof path)) return;
  StMutexLocker lock(fMutex);
  fCachePath = path;
  while (fCachePath.size() > 1 && fCachePath.back() == '/') fCachePath.pop_back();
}

std::string CTileStore::GetCachePathString() {
  StMutexLocker lock(fMutex);
  // A folder set by SetCachePath wins over the default. While no default can be found the path
  // stays empty, and the next call tries again.
  if (fCachePath.empty()) {
    const std::string cache = BaseFoldersGetPath(BaseFolderKind::kCacheHome);
    if (!cache.empty()) fCachePath = cache + "/Zelk";
  }
  return fCachePath;
}

CFURLRef CTileStore::CopyCachePath() {
  const std::string path = GetCachePathString();
  return path.empty() ? nullptr : CreateURL(path, true);
}

std::string CTileStore::GetStorePathString() {
  StMutexLocker lock(fMutex);
  if (fStorePath.empty()) {
    const std::string cache = GetCachePathString();
    if (!cache.empty())
      fStorePath =
          cache + "/" + kTileStoreFolderPrefix + "-" + std::to_string(static_cast<uint32_t>(QVProcessGetPID()));
  }
  return fStorePath;
}

void CTileStore::Cleanup() {
  const std::string cache = GetCachePathString();
  if (cache.empty()) return;
  DIR* entries = opendir(cache.c_str());
  if (!entries) return;
  // The names first, then the removals: the listing is not changed while it is read.
  std::vector<std::string> dead;
  // Running out of memory ends only the listing: closedir still runs, and the folders collected so
  // far are removed.
  try {
    while (const dirent* entry = readdir(entries)) {
      const pid_t pid = StoreFolderPID(entry->d_name);
      // A pid of 0 marks a name that is no store folder; folders of this process and of running
      // ones are in use and stay.
      if (pid > 0 && pid != static_cast<pid_t>(QVProcessGetPID()) && BaseProcessEnded(pid))
        dead.emplace_back(cache + "/" + entry->d_name);
    }
  } catch (const std::bad_alloc&) {
  }
  closedir(entries);
  // Only this user's private folders go (0700, never through a link).
  for (const std::string& folder : dead) BaseFoldersRemovePrivate(folder);
}

int CTileStore::Shutdown() {
  Cleanup();
  Close();
  StMutexLocker lock(fMutex);
  // Set under the lock before the folder goes, so no later Open can make it again. It is set even
  // when there is no folder to delete.
  fShutDown = true;
  if (!fFolderMade) return 0;
  CFURLRef url = CreateURL(GetStorePathString(), true);
  int err = url ? QVFileMgrDeleteFolder(url) : kQVResultNotCreated;
  if (url) CFRelease(url);
  return err;
}

// ---- CTileStoreItemInfo ----

CTileStoreItemInfo::~CTileStoreItemInfo() {
  Close();
  if (!fPath.empty()) unlink(fPath.c_str());
}

void CTileStoreItemInfo::Initialize(CImageRec* image, const std::string& storePath) {
  fImage = image;
  fPath = storePath + "/Image-" + std::to_string(image->GetInternalID());
}

int CTileStoreItemInfo::Open() {
  if (IsOpen()) return 0;
  if (fPath.empty()) return kQVResultNotCreated;
  struct stat st;
  // An existing file may hold tiles saved before CloseOldest closed it, so it is reopened without
  // O_TRUNC; only a missing one is created.
  const bool exists = lstat(fPath.c_str(), &st) == 0;
  const int flags = O_RDWR | O_NOFOLLOW | O_CLOEXEC | (exists ? 0 : O_CREAT | O_TRUNC);
  errno = 0;
  const int file = open(fPath.c_str(), flags, 0600);
  if (file < 0) return errno != 0 ? errno : kQVResultFailed;
  fFile = file;
  return 0;
}

void CTileStoreItemInfo::Close() {
  if (fFile >= 0) close(fFile);
  // Marks the file closed, so a second Close cannot close a descriptor number the system has since
  // given to another file.
  fFile = -1;
}

int CTileStoreItemInfo::WriteAt(const uint8_t* bytes, uint64_t count, uint64_t offset) {
  return TransferAt(fFile, bytes, count, offset, pwrite);
}

int CTileStoreItemInfo::ReadAt(uint8_t* bytes, uint64_t count, uint64_t offset) {
  return TransferAt(fFile, bytes, count, offset, pread);
}

// A failure is ignored, since WriteAt gets its blocks anyway. The file's length is kept, so a slot
// past the last written byte still reads as the end of the file and a load fails instead of giving
// zeros.
void CTileStoreItemInfo::Reserve(uint64_t offset, uint64_t count) {
#if defined(__linux__)
  if (fFile >= 0 && count <= uint64_t(INT64_MAX) && offset <= uint64_t(INT64_MAX) - count)
    (void)fallocate(fFile, FALLOC_FL_KEEP_SIZE, off_t(offset), off_t(count));
#else
  (void)offset;
  (void)count;
#endif
}

// ---- CTileStoreFile ----

CTileStoreFile::~CTileStoreFile() {
  // The references belong to fInfos; fOrder only borrows the same pointers and releases nothing.
  for (auto& entry : fInfos) entry.second->Release();
}

int CTileStoreFile::Open() {
  StMutexLocker lock(fMutex);
  if (fShutDown) return kQVResultFailed;
  if (fFolderMade) return 0;
  int err = MakePrivateFolder(GetStorePathString());
  if (err != 0) return err;
  // Set only once the folder is there, so a failed attempt is made again by the next call.
  fFolderMade = true;
  // What stores of processes that were killed left (they never reached Shutdown) goes when
  // this one starts: each would otherwise keep its paged-out tiles on disk for ever.
  Cleanup();
  return 0;
}

int CTileStoreFile::Close() {
  StMutexLocker lock(fMutex);
  return 0;
}

// Age is the order of creation, not of last use: a reopened file keeps its place in fOrder. The
// info stays registered, so its file can be opened again when a tile is wanted.
void CTileStoreFile::CloseOldest() {
  StMutexLocker lock(fMutex);
  for (CTileStoreItemInfo* info : fOrder) {
    if (info->IsOpen()) {
      info->Close();
      return;
    }
  }
}

int CTileStoreFile::GetInfoForImage(CImageRec* image, CTileStoreItemInfo** outInfo) {
  StMutexLocker lock(fMutex);
  *outInfo = nullptr;
  if (!image) return kQVResultBadParam;
  CTileStoreItemInfo* info = nullptr;
  auto found = fInfos.find(image);
  // An open file is handed out before Open is asked, so its tiles can still be loaded after
  // Shutdown.
  if (found != fInfos.end() && found->second->IsOpen()) {
    *outInfo = found->second;
    return 0;
  }
  // Making or reopening a file needs the folder, which is gone after Shutdown.
  if (int err = Open()) return err;
  if (found != fInfos.end()) {
    info = found->second;
  } else {
    info = new (std::nothrow) CTileStoreItemInfo();
    if (!info) return kQVResultNoMemory;
    try {
      info->Initialize(image, GetStorePathString());
      // Room is made before the map takes the info, so the push_back below cannot throw and leave
      // an info that is in fInfos but not in fOrder.
      fOrder.reserve(fOrder.size() + 1);
      fInfos.emplace(image, info);
    } catch (const std::bad_alloc&) {
      info->Release();
      return kQVResultNoMemory;
    }
    fOrder.push_back(info);
  }
  if (!info->IsOpen()) {
    // Counts infos, not open files. With no more infos than the cap all may be open; beyond it
    // each opening closes one first, so the number of open files never passes kMaxOpenFiles.
    if (fOrder.size() > kMaxOpenFiles) CloseOldest();
    if (int err = info->Open()) return err;
  }
  *outInfo = info;
  return 0;
}

int CTileStoreFile::SaveTiles(CImageTile* const* tiles, size_t count) {
  // Called during purges with a tile's use lock held: nothing may escape as an exception.
  try {
    return SaveTilesLocked(tiles, count);
  } catch (...) {
    return kQVResultNoMemory;
  }
}

int CTileStoreFile::LoadTile(CImageTile* tile) {
  try {
    return LoadTileLocked(tile);
  } catch (...) {
    return kQVResultNoMemory;
  }
}

// All tiles must belong to one image, as tiles[0] alone chooses the file, and share one storage
// size, as slots are placed by multiples of it. The first error ends the call, with the tiles
// before it already written.
int CTileStoreFile::SaveTilesLocked(CImageTile* const* tiles, size_t count) {
  StMutexLocker lock(fMutex);
  if (count == 0) return 0;
  if (fShutDown) return kQVResultFailed;  // the tiles stay resident
  CTileStoreItemInfo* info = nullptr;
  if (int err = GetInfoForImage(tiles[0]->GetParent(), &info)) return err;
  for (size_t i = 0; i < count; ++i) {
    CImageTile* tile = tiles[i];
    const uint8_t* pixels = tile->GetDataPtr();
    const int64_t slotSize = tile->GetStorageSize();
    // Tested before a slot is taken, so a tile without pixels uses none up; the size test keeps
    // the write inside the tile's buffer.
    if (!pixels || slotSize <= 0 || tile->StorageBytes() < slotSize) return kQVResultMissingEntry;
    const bool firstSave = tile->GetStoreSlot() < 0;
    // The slot stays with the tile, so later saves overwrite the same place and the file does not
    // grow.
    if (firstSave) tile->SetStoreSlot(info->TakeSlot());
    // Slot 3 with a storage size of 65536 starts at byte 196608.
    const uint64_t offset = uint64_t(tile->GetStoreSlot()) * uint64_t(slotSize);
    if (firstSave) info->Reserve(offset, uint64_t(slotSize));
    if (int err = info->WriteAt(pixels, uint64_t(slotSize), offset)) return err;
    // Relaxed order is enough for a running total that guards no other data.
    fBytesWritten.fetch_add(uint64_t(slotSize), std::memory_order_relaxed);
  }
  return 0;
}

int CTileStoreFile::LoadTileLocked(CImageTile* tile) {
  StMutexLocker lock(fMutex);
  CTileStoreItemInfo* info = nullptr;
  if (int err = GetInfoForImage(tile->GetParent(), &info)) return err;
  uint8_t* pixels = tile->GetDataPtr();
  const int64_t slotSize = tile->GetStorageSize();
  // The tile needs its buffer before the call, since the bytes are read straight into it; a
  // negative slot means it was never given a place in the file.
  if (!pixels || tile->GetStoreSlot() < 0 || tile->StorageBytes() < slotSize) return kQVResultMissingEntry;
  if (int err = info->ReadAt(pixels, uint64_t(slotSize), uint64_t(tile->GetStoreSlot()) * uint64_t(slotSize)))
    return err;
  fBytesRead.fetch_add(uint64_t(slotSize), std::memory_order_relaxed);
  return 0;
}

int CTileStoreFile::Remove(CImageRec* image) {
  StMutexLocker lock(fMutex);
  auto found = fInfos.find(image);
  if (found == fInfos.end()) return 0;
  CTileStoreItemInfo* info = found->second;
  // The info leaves both containers before its release, so neither keeps a pointer to a deleted
  // object.
  fInfos.erase(found);
  fOrder.erase(std::remove(fOrder.begin(), fOrder.end(), info), fOrder.end());
  info->Release();  // closes and deletes the image's scratch file
  return 0;
}

// Neither makes an info nor opens its file. The pointer is lent and is good only until Remove is
// called for the image.
CTileStoreItemInfo* CTileStoreFile::FindInfo(CImageRec* image) {
  StMutexLocker lock(fMutex);
  auto found = fInfos.find(image);
  return found == fInfos.end() ? nullptr : found->second;
}

size_t CTileStoreFile::GetOpenFileCount() {
  StMutexLocker lock(fMutex);
  return size_t(std::count_if(fOrder.begin(), fOrder.end(), [](CTileStoreItemInfo* i) { return i->IsOpen(); }));
}

// Infos whose files are closed count too, unlike in GetOpenFileCount.
size_t CTileStoreFile::GetInfoCount() {
  StMutexLocker lock(fMutex);
  return fOrder.size();
}
