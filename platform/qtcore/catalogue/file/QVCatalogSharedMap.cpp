// The catalogue readers' one map of a file, as an SQLite file layer over the default one.
#include "QVCatalogSharedMap.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstddef>
#include <cstring>
#include <mutex>
#include <new>
#include <vector>

namespace QVCatalogSharedMap {

namespace {

// SQLite's largest map on 64-bit builds: a reader's map covers at most this much of its file.
constexpr sqlite3_int64 kMapLength = 0x7fff0000;

// One file's mapping, shared by every reader connection to it; unmapped with its last reader.
// The mapping reserves kMapLength whatever the file's size (a file's pages past its end are never
// handed out), so it never moves while pages of it are in use. It is made from the descriptor of
// the default layer's own file: this layer never opens or closes a descriptor of a catalogue
// file, as closing any descriptor of a file drops every lock the process holds on it (the other
// connections' locks among them).
struct SharedMap {
  dev_t device = 0;
  ino_t inode = 0;
  unsigned char* base = nullptr;
  int users = 0;
};

std::mutex gMapsMutex;
std::vector<SharedMap*> gMaps;

// A connection's file: ours, followed by the default layer's own (`real`).
struct MapFile {
  sqlite3_file base;
  SharedMap* map;          // null: every call goes to the default layer's file
  sqlite3_int64 limit;     // the connection's PRAGMA mmap_size, as the default layer bounds it
  sqlite3_int64 readable;  // bytes its fetches may cover: the file's size when it last looked; -1 to look
};

constexpr size_t kHeaderSize = (sizeof(MapFile) + 15) & ~size_t(15);

sqlite3_file* Real(sqlite3_file* file) { return reinterpret_cast<sqlite3_file*>(reinterpret_cast<char*>(file) + kHeaderSize); }
MapFile* Ours(sqlite3_file* file) { return reinterpret_cast<MapFile*>(file); }
sqlite3_vfs* Root(sqlite3_vfs* vfs) { return static_cast<sqlite3_vfs*>(vfs->pAppData); }

// The default layer's descriptor of its file: the first members of its file are its methods, its
// layer, its inode record and then the descriptor. Only trusted once it is seen to be the file at
// the path (Acquire); never closed here.
int RealDescriptor(sqlite3_file* real) {
  struct UnixFileStart {
    const sqlite3_io_methods* methods;
    sqlite3_vfs* vfs;
    void* inode;
    int fd;
  };
  return reinterpret_cast<const UnixFileStart*>(real)->fd;
}

SharedMap* Acquire(const char* path, sqlite3_file* real) {
  const int fd = RealDescriptor(real);
  struct stat opened {};
  struct stat named {};
  int moved = 1;
  // The mapping must be of the very file the connection reads: the descriptor is of the file the
  // path names, and the path still names the connection's own (the default layer compares inodes).
  const bool same = fd > 2 && ::fstat(fd, &opened) == 0 && S_ISREG(opened.st_mode) &&
                    real->pMethods->xFileControl(real, SQLITE_FCNTL_HAS_MOVED, &moved) == SQLITE_OK && moved == 0 &&
                    ::stat(path, &named) == 0 && named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
  if (!same) return nullptr;
  std::lock_guard<std::mutex> lock(gMapsMutex);
  for (SharedMap* map : gMaps) {
    if (map->device == opened.st_dev && map->inode == opened.st_ino) {
      ++map->users;
      return map;
    }
  }
  void* base = ::mmap(nullptr, size_t(kMapLength), PROT_READ, MAP_SHARED, fd, 0);
  if (base == MAP_FAILED) return nullptr;
  auto* map = new (std::nothrow) SharedMap{opened.st_dev, opened.st_ino, static_cast<unsigned char*>(base), 1};
  if (!map) {
    ::munmap(base, size_t(kMapLength));
    return nullptr;
  }
  gMaps.push_back(map);
  return map;
}

void Release(SharedMap* map) {
  std::lock_guard<std::mutex> lock(gMapsMutex);
  if (--map->users > 0) return;
  for (auto it = gMaps.begin(); it != gMaps.end(); ++it) {
    if (*it == map) {
      gMaps.erase(it);
      break;
    }
  }
  ::munmap(map->base, size_t(kMapLength));
  delete map;
}

// The io methods: the default layer's, with the readers' fetches served from the shared map.
int Close(sqlite3_file* file) {
  sqlite3_file* real = Real(file);
  const int rc = real->pMethods ? real->pMethods->xClose(real) : SQLITE_OK;
  if (Ours(file)->map) Release(Ours(file)->map);
  Ours(file)->map = nullptr;
  return rc;
}
int Read(sqlite3_file* f, void* out, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xRead(Real(f), out, amount, offset);
}
int Write(sqlite3_file* f, const void* data, int amount, sqlite3_int64 offset) {
  return Real(f)->pMethods->xWrite(Real(f), data, amount, offset);
}
int Truncate(sqlite3_file* f, sqlite3_int64 size) { return Real(f)->pMethods->xTruncate(Real(f), size); }
int Sync(sqlite3_file* f, int flags) { return Real(f)->pMethods->xSync(Real(f), flags); }
int FileSize(sqlite3_file* f, sqlite3_int64* size) { return Real(f)->pMethods->xFileSize(Real(f), size); }
int Lock(sqlite3_file* f, int level) { return Real(f)->pMethods->xLock(Real(f), level); }
int Unlock(sqlite3_file* f, int level) { return Real(f)->pMethods->xUnlock(Real(f), level); }
int CheckReservedLock(sqlite3_file* f, int* out) { return Real(f)->pMethods->xCheckReservedLock(Real(f), out); }
int SectorSize(sqlite3_file* f) { return Real(f)->pMethods->xSectorSize(Real(f)); }
int DeviceCharacteristics(sqlite3_file* f) { return Real(f)->pMethods->xDeviceCharacteristics(Real(f)); }

int FileControl(sqlite3_file* f, int op, void* arg) {
  sqlite3_file* real = Real(f);
  const int rc = real->pMethods->xFileControl(real, op, arg);
  MapFile* ours = Ours(f);
  if (op == SQLITE_FCNTL_MMAP_SIZE && ours->map && rc == SQLITE_OK) {
    // The default layer keeps the limit, bounded its way (it never maps: its fetches are not
    // called); ask it what it kept.
    sqlite3_int64 kept = -1;
    if (real->pMethods->xFileControl(real, SQLITE_FCNTL_MMAP_SIZE, &kept) == SQLITE_OK) ours->limit = kept;
    ours->readable = -1;
  }
  return rc;
}

int ShmMap(sqlite3_file* f, int region, int size, int extend, void volatile** out) {
  sqlite3_file* real = Real(f);
  if (real->pMethods->iVersion < 2) return SQLITE_IOERR_SHMMAP;
  return real->pMethods->xShmMap(real, region, size, extend, out);
}
int ShmLock(sqlite3_file* f, int offset, int n, int flags) {
  sqlite3_file* real = Real(f);
  if (real->pMethods->iVersion < 2) return SQLITE_IOERR_SHMLOCK;
  return real->pMethods->xShmLock(real, offset, n, flags);
}
void ShmBarrier(sqlite3_file* f) {
  sqlite3_file* real = Real(f);
  if (real->pMethods->iVersion >= 2) real->pMethods->xShmBarrier(real);
}
int ShmUnmap(sqlite3_file* f, int deleteFlag) {
  sqlite3_file* real = Real(f);
  if (real->pMethods->iVersion < 2) return SQLITE_OK;
  return real->pMethods->xShmUnmap(real, deleteFlag);
}

int Fetch(sqlite3_file* f, sqlite3_int64 offset, int amount, void** out) {
  *out = nullptr;
  MapFile* ours = Ours(f);
  sqlite3_file* real = Real(f);
  if (!ours->map) return real->pMethods->iVersion >= 3 ? real->pMethods->xFetch(real, offset, amount, out) : SQLITE_OK;
  if (ours->readable < 0 && real->pMethods->xFileSize(real, &ours->readable) != SQLITE_OK) ours->readable = -1;
  if (ours->readable < 0) return SQLITE_OK;
  sqlite3_int64 end = ours->readable;
  if (end > ours->limit) end = ours->limit;
  if (end > kMapLength) end = kMapLength;
  // Outside what the connection may map: SQLite reads the page instead.
  if (offset >= 0 && amount > 0 && offset + amount <= end) *out = ours->map->base + offset;
  return SQLITE_OK;
}

int Unfetch(sqlite3_file* f, sqlite3_int64 offset, void* page) {
  MapFile* ours = Ours(f);
  sqlite3_file* real = Real(f);
  if (!ours->map) return real->pMethods->iVersion >= 3 ? real->pMethods->xUnfetch(real, offset, page) : SQLITE_OK;
  // No page: SQLite lets go of the whole map (the file may have changed size under another
  // writer): the next fetch looks at the size again. A page handed back needs nothing.
  if (!page) ours->readable = -1;
  return SQLITE_OK;
}

const sqlite3_io_methods kMethods = {
    3,          Close,     Read,       Write,     Truncate,    Sync,     FileSize,   Lock,  Unlock,
    CheckReservedLock,     FileControl, SectorSize, DeviceCharacteristics, ShmMap, ShmLock, ShmBarrier, ShmUnmap,
    Fetch,      Unfetch};

// The layer's own methods: a file opened through the default layer, everything else its.
int Open(sqlite3_vfs* vfs, const char* name, sqlite3_file* file, int flags, int* outFlags) {
  std::memset(file, 0, kHeaderSize);
  sqlite3_file* real = Real(file);
  const int rc = Root(vfs)->xOpen(Root(vfs), name, real, flags, outFlags);
  // SQLite closes a file whose methods are set even when its open failed.
  file->pMethods = real->pMethods ? &kMethods : nullptr;
  if (rc != SQLITE_OK || !real->pMethods) return rc;
  MapFile* ours = Ours(file);
  ours->readable = -1;
  if (!name || !(flags & SQLITE_OPEN_MAIN_DB) || !(flags & SQLITE_OPEN_READONLY) || real->pMethods->iVersion < 3)
    return rc;
  // The limit the file starts with (the process's default map size), as the default layer keeps it.
  sqlite3_int64 kept = -1;
  if (real->pMethods->xFileControl(real, SQLITE_FCNTL_MMAP_SIZE, &kept) != SQLITE_OK) return rc;
  ours->limit = kept;
  ours->map = Acquire(name, real);
  return rc;
}
int Delete(sqlite3_vfs* vfs, const char* name, int syncDir) { return Root(vfs)->xDelete(Root(vfs), name, syncDir); }
int Access(sqlite3_vfs* vfs, const char* name, int flags, int* out) {
  return Root(vfs)->xAccess(Root(vfs), name, flags, out);
}
int FullPathname(sqlite3_vfs* vfs, const char* name, int size, char* out) {
  return Root(vfs)->xFullPathname(Root(vfs), name, size, out);
}
void* DlOpen(sqlite3_vfs* vfs, const char* name) { return Root(vfs)->xDlOpen(Root(vfs), name); }
void DlError(sqlite3_vfs* vfs, int size, char* out) { Root(vfs)->xDlError(Root(vfs), size, out); }
void (*DlSym(sqlite3_vfs* vfs, void* handle, const char* symbol))(void) {
  return Root(vfs)->xDlSym(Root(vfs), handle, symbol);
}
void DlClose(sqlite3_vfs* vfs, void* handle) { Root(vfs)->xDlClose(Root(vfs), handle); }
int Randomness(sqlite3_vfs* vfs, int size, char* out) { return Root(vfs)->xRandomness(Root(vfs), size, out); }
int Sleep(sqlite3_vfs* vfs, int microseconds) { return Root(vfs)->xSleep(Root(vfs), microseconds); }
int CurrentTime(sqlite3_vfs* vfs, double* out) { return Root(vfs)->xCurrentTime(Root(vfs), out); }
int GetLastError(sqlite3_vfs* vfs, int size, char* out) {
  return Root(vfs)->xGetLastError ? Root(vfs)->xGetLastError(Root(vfs), size, out) : 0;
}
int CurrentTimeInt64(sqlite3_vfs* vfs, sqlite3_int64* out) { return Root(vfs)->xCurrentTimeInt64(Root(vfs), out); }

sqlite3_vfs gLayer;

}  // namespace

const char* vfsName() {
  static const char* name = [] () -> const char* {
    sqlite3_vfs* root = sqlite3_vfs_find(nullptr);
    // Version 2 at least (the time in milliseconds); the system calls' table is the default's own.
    // The shared map takes its descriptor from the default layer's file (RealDescriptor): Unix's.
    if (!root || root->iVersion < 2 || std::strncmp(root->zName, "unix", 4) != 0) return nullptr;
    gLayer = sqlite3_vfs{};
    gLayer.iVersion = 2;
    gLayer.szOsFile = int(kHeaderSize) + root->szOsFile;
    gLayer.mxPathname = root->mxPathname;
    gLayer.zName = "zelk-reader-map";
    gLayer.pAppData = root;
    gLayer.xOpen = Open;
    gLayer.xDelete = Delete;
    gLayer.xAccess = Access;
    gLayer.xFullPathname = FullPathname;
    gLayer.xDlOpen = DlOpen;
    gLayer.xDlError = DlError;
    gLayer.xDlSym = DlSym;
    gLayer.xDlClose = DlClose;
    gLayer.xRandomness = Randomness;
    gLayer.xSleep = Sleep;
    gLayer.xCurrentTime = CurrentTime;
    gLayer.xGetLastError = GetLastError;
    gLayer.xCurrentTimeInt64 = CurrentTimeInt64;
    return sqlite3_vfs_register(&gLayer, 0) == SQLITE_OK ? gLayer.zName : nullptr;
  }();
  return name;
}

int mappedFiles() {
  std::lock_guard<std::mutex> lock(gMapsMutex);
  return int(gMaps.size());
}

}  // namespace QVCatalogSharedMap
