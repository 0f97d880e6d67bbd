// Replaces a file safely for the zip writers: the new contents go to a unique
// temporary file in the same folder, which is renamed over the original when complete.
#include "CBaseZipStagedFile.h"

#include "BaseFD.h"
#include "BaseStaleCopies.h"

#include <minizip/ioapi.h>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>
#include <algorithm>
#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

namespace {

// Temporary copies are named ".qvzip-<pid>-XXXXXX" after the process that writes them.
constexpr char kTempPrefix[] = ".qvzip-";

// True for a temporary copy of a process that no longer runs (killed part-way); those of
// running processes and names of any other shape are not.
bool IsStaleCopyName(const char* name) {
  const size_t prefix = sizeof kTempPrefix - 1;
  if (std::strncmp(name, kTempPrefix, prefix) != 0) return false;
  char* end = nullptr;
  errno = 0;
  const long pid = std::strtol(name + prefix, &end, 10);
  if (errno != 0 || end == name + prefix || *end != '-' || std::strlen(end + 1) != 6 || pid <= 0 || pid > INT_MAX ||
      pid == ::getpid())
    return false;
  return ::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH;
}

int CopyFileBytes(int from, int to) {
  char buffer[64 * 1024];
  for (;;) {
    ssize_t n = ::read(from, buffer, sizeof buffer);
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return 0;
    if (int err = BaseWriteAll(to, buffer, static_cast<size_t>(n))) return err;
  }
}

// File functions over the staged descriptor. The stream handle is the staged file.
CZipStagedFile* S(voidpf stream) { return static_cast<CZipStagedFile*>(stream); }

voidpf ZCALLBACK OpenFn(voidpf opaque, const void*, int) {
  CZipStagedFile* staged = S(opaque);
  return staged->Fd() >= 0 ? opaque : nullptr;
}

uLong ZCALLBACK ReadFn(voidpf, voidpf stream, void* buf, uLong size) {
  return static_cast<uLong>(S(stream)->Read(static_cast<char*>(buf), size));
}

// Writes all of bytes at offset; false (and the file marked failed) on an error.
bool WriteAllAt(CZipStagedFile* staged, const char* bytes, size_t count, uint64_t offset) {
  size_t done = 0;
  while (done < count) {
    ssize_t n = ::pwrite(staged->Fd(), bytes + done, count - done, static_cast<off_t>(offset + done));
    if (n < 0) {
      if (errno == EINTR) continue;
      staged->MarkFailed();
      return false;
    }
    done += static_cast<size_t>(n);
  }
  return true;
}

uLong ZCALLBACK WriteFn(voidpf, voidpf stream, const void* buf, uLong size) {
  if (S(stream)->IOFailed()) return 0;
  S(stream)->Write(static_cast<const char*>(buf), size);
  return S(stream)->IOFailed() ? 0 : size;
}

ZPOS64_T ZCALLBACK TellFn(voidpf, voidpf stream) { return static_cast<ZPOS64_T>(S(stream)->Position()); }

long ZCALLBACK SeekFn(voidpf, voidpf stream, ZPOS64_T offset, int origin) {
  CZipStagedFile* staged = S(stream);
  if (!staged->Flush()) return -1;
  uint64_t base = 0;
  switch (origin) {
    case ZLIB_FILEFUNC_SEEK_SET:
      break;
    case ZLIB_FILEFUNC_SEEK_CUR:
      base = staged->Position();
      break;
    case ZLIB_FILEFUNC_SEEK_END: {
      struct stat info;
      if (::fstat(staged->Fd(), &info) != 0) return -1;
      base = static_cast<uint64_t>(info.st_size);
      break;
    }
    default:
      return -1;
  }
  if (offset > static_cast<ZPOS64_T>(LLONG_MAX) || base + offset > static_cast<uint64_t>(LLONG_MAX)) return -1;
  staged->SetPosition(base + offset);
  return 0;
}

// The descriptor stays open: Commit flushes and closes it before the rename.
int ZCALLBACK CloseFn(voidpf, voidpf stream) { return S(stream)->Flush() ? 0 : -1; }

int ZCALLBACK ErrorFn(voidpf, voidpf stream) { return S(stream)->IOFailed() ? 1 : 0; }

}  // namespace

CZipStagedFile::~CZipStagedFile() { Abandon(); }

void CZipStagedFile::Write(const char* bytes, size_t count) {
  fRead.clear();  // the buffered bytes may be the ones written over
  if (fPending.size() + count > kWriteBuffer && !Flush()) return;
  if (count >= kWriteBuffer) {
    if (WriteAllAt(this, bytes, count, fPos)) fPos += count;
    return;
  }
  fPending.insert(fPending.end(), bytes, bytes + count);
  fPos += count;
}

size_t CZipStagedFile::Read(char* bytes, size_t count) {
  if (!Flush()) return 0;
  size_t done = 0;
  while (done < count) {
    if (fPos < fReadAt || fPos >= fReadAt + fRead.size()) {
      fRead.resize(kReadBuffer);
      ssize_t n;
      do n = ::pread(fFd, fRead.data(), fRead.size(), static_cast<off_t>(fPos));
      while (n < 0 && errno == EINTR);
      fRead.resize(n > 0 ? static_cast<size_t>(n) : 0);
      fReadAt = fPos;
      if (n < 0) MarkFailed();
      if (n <= 0) break;  // a failure, or the end of the file
    }
    const size_t from = static_cast<size_t>(fPos - fReadAt);
    const size_t take = std::min(count - done, fRead.size() - from);
    std::memcpy(bytes + done, fRead.data() + from, take);
    done += take;
    fPos += take;
  }
  return done;
}

bool CZipStagedFile::Flush() {
  if (fFailed) return false;
  if (fPending.empty()) return true;
  const bool written = WriteAllAt(this, fPending.data(), fPending.size(), fPos - fPending.size());
  fPending.clear();
  return written;
}

int CZipStagedFile::Begin(const char* finalPath, bool copyExisting) {
  Abandon();
  fFailed = false;
  if (!finalPath || !*finalPath) return EINVAL;

  // Write beside the file a symbolic link names, so the link survives the rename.
  fFinal = finalPath;
  struct stat linkInfo;
  if (::lstat(finalPath, &linkInfo) == 0 && S_ISLNK(linkInfo.st_mode)) {
    if (char* resolved = ::realpath(finalPath, nullptr)) {
      fFinal = resolved;
      std::free(resolved);
    }
  }

  mode_t mode = 0666 & ~BaseGetUmask();
  int source = -1;
  struct stat info;
  if (::stat(fFinal.c_str(), &info) == 0) {
    if (!S_ISREG(info.st_mode)) return S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
    mode = info.st_mode & 07777;
  } else if (errno != ENOENT || copyExisting) {
    return errno;
  }
  if (copyExisting) {
    source = ::open(fFinal.c_str(), O_RDONLY | O_CLOEXEC);
    if (source < 0) return errno;
  }

  size_t slash = fFinal.rfind('/');
  std::string folder = slash == std::string::npos ? std::string(".") : fFinal.substr(0, slash == 0 ? 1 : slash);
  BaseRemoveStaleCopies(folder, IsStaleCopyName, 0);  // the name says its writer is gone
  std::string pattern = folder + (folder == "/" ? "" : "/") + kTempPrefix + std::to_string(::getpid()) + "-XXXXXX";
  std::string temp = pattern;
  int fd = ::mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    int err = errno;
    if (source >= 0) ::close(source);
    return err;
  }
  fFd = fd;
  fTemp = temp;
  fPending.reserve(kWriteBuffer);
  fRead.clear();
  fPos = 0;

  int err = ::fchmod(fd, mode) == 0 ? 0 : errno;
  if (!err && source >= 0) err = CopyFileBytes(source, fd);
  if (source >= 0) ::close(source);
  if (!err && ::lseek(fd, 0, SEEK_SET) < 0) err = errno;
  if (err) Abandon();
  return err;
}

void CZipStagedFile::FillFileFuncs(zlib_filefunc64_def_s* def) {
  std::memset(def, 0, sizeof *def);
  def->zopen64_file = OpenFn;
  def->zread_file = ReadFn;
  def->zwrite_file = WriteFn;
  def->ztell64_file = TellFn;
  def->zseek64_file = SeekFn;
  def->zclose_file = CloseFn;
  def->zerror_file = ErrorFn;
  def->opaque = this;
}

int CZipStagedFile::Commit() {
  if (fFd < 0) return EBADF;
  int err = Flush() ? 0 : EIO;
  if (!err && ::fsync(fFd) != 0) err = errno;
  if (::close(fFd) != 0 && !err) err = errno;
  fFd = -1;
  if (!err && ::rename(fTemp.c_str(), fFinal.c_str()) != 0) err = errno;
  if (err) ::unlink(fTemp.c_str());
  fTemp.clear();
  return err;
}

void CZipStagedFile::Abandon() {
  fPending.clear();
  fRead.clear();
  fPos = 0;
  if (fFd >= 0) {
    ::close(fFd);
    fFd = -1;
  }
  if (!fTemp.empty()) {
    ::unlink(fTemp.c_str());
    fTemp.clear();
  }
}
