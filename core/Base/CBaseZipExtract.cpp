// Extraction of the current zip entry: the checked path from an entry name into a
// target folder, and the one writer that puts an entry's bytes in place.
#include <minizip/unzip.h>

#include <fcntl.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "BaseCF.h"
#include "BaseFD.h"
#include "CBaseZipReader.h"
#include "CBaseZipUtilities.h"
#include "QVFileMgr.h"
#include "QVLog.h"

namespace {

constexpr int kCopyBufferSize = 4096;
// Extraction stops before the disk would have less than this left.
constexpr uint64_t kDiskMargin = uint64_t{64} << 20;
// The free space is looked at again after this many bytes written.
constexpr uint64_t kSpaceCheckInterval = uint64_t{16} << 20;
// The default write limit: this many times the archive's size, at least the floor.
constexpr uint64_t kWriteLimitPerByte = 64;
constexpr uint64_t kWriteLimitFloor = uint64_t{1} << 30;

unzFile U(void* archive) { return static_cast<unzFile>(archive); }

// Closes a descriptor at scope end.
class ScopedFd {
 public:
  explicit ScopedFd(int fd = -1) : fFd(fd) {}
  ScopedFd(const ScopedFd&) = delete;
  ScopedFd& operator=(const ScopedFd&) = delete;
  ~ScopedFd() { Reset(-1); }
  void Reset(int fd) {
    if (fFd >= 0) ::close(fFd);
    fFd = fd;
  }
  int Get() const { return fFd; }

 private:
  int fFd;
};

// Passes one name component through the system's legal-name rule (characters other
// systems reserve become spaces, trailing full stops go); false when the component
// is not UTF-8 or nothing is left of it.
bool MakeLegal(std::string& part) {
  CFStringRef raw = CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(part.data()),
                                            static_cast<CFIndex>(part.size()), kCFStringEncodingUTF8, false);
  if (!raw) return false;
  CFStringRef legal = QVFileMgrCreateLegalFileName(raw);
  CFRelease(raw);
  bool ok = legal && BaseStringToUTF8(legal, &part) && !part.empty() && part != "." && part != "..";
  if (legal) CFRelease(legal);
  return ok;
}

// Splits an entry name into the legal name components under the target; false for
// a name that could leave the target: absolute, with a backslash, with an empty, "."
// or ".." component, or with a NUL byte inside the stored name; false too for a
// component that is not UTF-8 or that the legal-name rule leaves empty.
bool SplitEntryName(const char* name, size_t storedLength, std::vector<std::string>& components, bool& isFolder) {
  components.clear();
  isFolder = false;
  if (storedLength == 0 || std::strlen(name) != storedLength) return false;
  std::string rest(name, storedLength);
  if (rest[0] == '/' || rest.find('\\') != std::string::npos) return false;
  if (rest.back() == '/') {
    isFolder = true;
    rest.pop_back();
  }
  size_t start = 0;
  for (;;) {
    size_t slash = rest.find('/', start);
    std::string part = rest.substr(start, slash == std::string::npos ? std::string::npos : slash - start);
    if (part.empty() || part == "." || part == ".." || !MakeLegal(part)) return false;
    components.push_back(part);
    if (slash == std::string::npos) break;
    start = slash + 1;
  }
  return true;
}

// Opens (making it when missing, *outMade then true) the folder name inside parent
// without following a symbolic link. 0 with the descriptor; 1026 when the name is a link or not a
// folder; the system's error number otherwise.
int OpenChildFolder(int parent, const char* name, int* outFd, bool* outMade) {
  constexpr int kFlags = O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC;
  *outMade = false;
  *outFd = ::openat(parent, name, kFlags);
  if (*outFd < 0 && errno == ENOENT) {
    if (::mkdirat(parent, name, 0777) == 0)
      *outMade = true;
    else if (errno != EEXIST)
      return errno;
    *outFd = ::openat(parent, name, kFlags);
  }
  if (*outFd >= 0) return 0;
  if (errno == ELOOP || errno == ENOTDIR) return kQVResultInvalidRequest;
  return errno;
}

// Creates a new empty file with a unique hidden name in the folder.
int CreateTempFile(int folder, char* name, size_t nameSize, int* outFd) {
  for (int attempt = 0; attempt < 64; ++attempt) {
    uint64_t random = 0;
    if (::getrandom(&random, sizeof random, 0) != sizeof random)
      random = (static_cast<uint64_t>(::getpid()) << 20) ^ static_cast<uint64_t>(attempt) ^
               reinterpret_cast<uintptr_t>(name);
    std::snprintf(name, nameSize, ".qvunzip-%012llx", static_cast<unsigned long long>(random & 0xFFFFFFFFFFFFull));
    *outFd = ::openat(folder, name, O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (*outFd >= 0) return 0;
    if (errno != EEXIST) return errno;
  }
  return EEXIST;
}

// Checks that `bytes` more still leave the safety margin free on the folder's disk.
int CheckFreeSpace(int folderFd, uint64_t bytes) {
  struct statvfs disk;
  if (::fstatvfs(folderFd, &disk) != 0) return 0;  // no answer: nothing to go by
  const uint64_t avail = uint64_t{disk.f_bavail} * disk.f_frsize;
  return avail < kDiskMargin || bytes > avail - kDiskMargin ? ENOSPC : 0;
}

}  // namespace

void CUnZipArchive::setWriteLimit(uint64_t bytes) {
  fWriteLimit = bytes;
  startWriteBudget();
}

void CUnZipArchive::startWriteBudget() {
  fWritten = 0;
  fRefusal = 0;
  fMade.clear();
  fBudget = fWriteLimit;
  if (fBudget == 0) {
    struct stat info;
    const uint64_t size = fPath && ::stat(fPath, &info) == 0 ? uint64_t(info.st_size) : 0;
    fBudget = size > kWriteLimitFloor / kWriteLimitPerByte ? size * kWriteLimitPerByte : kWriteLimitFloor;
    if (size > UINT64_MAX / kWriteLimitPerByte) fBudget = UINT64_MAX;
  }
}

// 0 when `bytes` more stay within the write limit and leave the disk margin free;
// otherwise the archive is refused (see refuse). Once refused, it stays so until reopened.
int CUnZipArchive::checkWriteBudget(int folderFd, uint64_t bytes) {
  if (fRefusal) return fRefusal;
  int err = bytes > fBudget - std::min(fWritten, fBudget) ? EFBIG : CheckFreeSpace(folderFd, bytes);
  if (err) refuse(err);
  return err;
}

// Removes what was extracted since the open and answers err to every later extraction.
void CUnZipArchive::refuse(int err) {
  fRefusal = err;
  for (auto it = fMade.rbegin(); it != fMade.rend(); ++it) {
    if (it->second)
      ::rmdir(it->first.c_str());  // only when nothing else was put in it
    else
      ::unlink(it->first.c_str());
  }
  fMade.clear();
}

// Writes the current entry, read again from its start, to leaf inside folderFd: the
// bytes go to a temporary file beside it, which is renamed over leaf only when the
// entry was read completely, matched its declared size and its checksum. The rename
// replaces whatever leaf is (a symbolic link too) without following it.
int CUnZipArchive::writeCurrentEntryAt(int folderFd, const char* leaf, const std::string& path) {
  if (allocBuffer() != 0) {
    QV_LOG_EVENT(-1);
    return -1;
  }
  int err = unzOpenCurrentFile(U(fArchive));
  if (err != UNZ_OK) {
    QV_LOG_EVENT(err);
    return err;
  }
  getCurrentFileInfo();
  const uint64_t declared = fInfo->uncompressed_size;
  if ((err = checkWriteBudget(folderFd, declared)) != 0) {
    QV_LOG_EVENT(err);
    return err;
  }

  char temp[32];
  int fd = -1;
  if ((err = CreateTempFile(folderFd, temp, sizeof temp, &fd)) != 0) {
    QV_LOG_EVENT(err);
    return err;
  }

  uint64_t total = 0;
  uint64_t sinceCheck = 0;
  for (;;) {
    int n = unzReadCurrentFile(U(fArchive), fBuffer, kCopyBufferSize);
    if (n < 0) {
      err = n;
      break;
    }
    if (n == 0) break;
    if (static_cast<uint64_t>(n) > declared - total) {
      err = UNZ_BADZIPFILE;
      break;
    }
    total += static_cast<uint64_t>(n);
    if ((sinceCheck += static_cast<uint64_t>(n)) >= kSpaceCheckInterval) {
      sinceCheck = 0;
      if ((err = CheckFreeSpace(folderFd, declared - total)) != 0) {
        refuse(err);
        break;
      }
    }
    if ((err = BaseWriteAll(fd, fBuffer, static_cast<size_t>(n))) != 0) break;
  }
  if (err == 0 && total != declared) err = UNZ_BADZIPFILE;
  // After a complete read the library compares the checksum here.
  int closeErr = unzCloseCurrentFile(U(fArchive));
  if (err == 0 && closeErr != UNZ_OK) err = closeErr;
  // Leave the entry open at its start, as after making it current.
  unzOpenCurrentFile(U(fArchive));

  if (::close(fd) != 0 && err == 0) err = errno;
  if (err == 0 && ::renameat(folderFd, temp, folderFd, leaf) != 0) err = errno;
  if (err == 0) {
    fWritten += total;
    fMade.emplace_back(path, false);
  }
  if (err != 0) {
    ::unlinkat(folderFd, temp, 0);
    QV_LOG_EVENT(err);
  }
  return err;
}

int CUnZipArchive::extractCurrentFile(CFURLRef url) {
  if (!fArchive || !fHasCurrent || !url) {
    QV_LOG_EVENT(UNZ_PARAMERROR);
    return UNZ_PARAMERROR;
  }
  char path[PATH_MAX];
  if (!CFURLGetFileSystemRepresentation(url, true, reinterpret_cast<UInt8*>(path), sizeof path)) {
    QV_LOG_EVENT(UNZ_PARAMERROR);
    return UNZ_PARAMERROR;
  }
  std::string whole(path);
  while (whole.size() > 1 && whole.back() == '/') whole.pop_back();
  size_t slash = whole.rfind('/');
  std::string folder = slash == std::string::npos ? "." : whole.substr(0, slash == 0 ? 1 : slash);
  std::string leaf = slash == std::string::npos ? whole : whole.substr(slash + 1);
  if (leaf.empty() || leaf == "." || leaf == "..") {
    QV_LOG_EVENT(UNZ_PARAMERROR);
    return UNZ_PARAMERROR;
  }
  ScopedFd folderFd(::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (folderFd.Get() < 0) {
    int err = errno;
    QV_LOG_EVENT(err);
    return err;
  }
  return writeCurrentEntryAt(folderFd.Get(), leaf.c_str(), whole);
}

int CUnZipArchive::extractCurrentFileInto(CFURLRef folder) {
  if (!fArchive || !fHasCurrent || !folder) {
    QV_LOG_EVENT(UNZ_PARAMERROR);
    return UNZ_PARAMERROR;
  }
  char* name = nullptr;
  size_t length = 0;
  int err = currentRawName(&name, &length);
  if (err != UNZ_OK) {
    QV_LOG_EVENT(err);
    return err;
  }
  if (fRefusal) {  // no folders either for an archive already refused
    std::free(name);
    QV_LOG_EVENT(fRefusal);
    return fRefusal;
  }
  std::vector<std::string> components;
  bool isFolder = false;
  bool safe = SplitEntryName(name, length, components, isFolder);
  std::free(name);
  if (!safe) {
    QV_LOG_EVENT(kQVResultInvalidRequest);
    return kQVResultInvalidRequest;
  }

  char path[PATH_MAX];
  if (!CFURLGetFileSystemRepresentation(folder, true, reinterpret_cast<UInt8*>(path), sizeof path)) {
    QV_LOG_EVENT(UNZ_PARAMERROR);
    return UNZ_PARAMERROR;
  }
  // The target itself is the caller's choice and may be reached through links;
  // nothing below it is.
  ScopedFd current(::open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (current.Get() < 0) {
    err = errno;
    QV_LOG_EVENT(err);
    return err;
  }
  std::string where = path;
  size_t folders = isFolder ? components.size() : components.size() - 1;
  for (size_t i = 0; i < folders; ++i) {
    int next = -1;
    bool made = false;
    if ((err = OpenChildFolder(current.Get(), components[i].c_str(), &next, &made)) != 0) {
      QV_LOG_EVENT(err);
      return err;
    }
    current.Reset(next);
    where += "/" + components[i];
    if (made) fMade.emplace_back(where, true);
  }
  if (isFolder) return 0;
  return writeCurrentEntryAt(current.Get(), components.back().c_str(), where + "/" + components.back());
}
