// Replacing a file by a new version through a temporary file beside it.
#include "CImageFormatTempFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <string_view>

#include "QVCoreTypes.h"
#include "QVFileMgr.h"
#include "QVLog.h"
#include "QVProcess.h"
#include "URLPath.h"

namespace {
constexpr size_t kTempFileTagLength = 8;
constexpr char kTempFileTagChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";

std::string RandomTag() {
  thread_local std::mt19937_64 engine{std::random_device{}()};
  std::string tag(kTempFileTagLength, 'x');
  for (char& c : tag) c = kTempFileTagChars[engine() % (sizeof kTempFileTagChars - 1)];
  return tag;
}

// An extension longer than this is left off the temporary name.
constexpr size_t kMaxTempFileExtLength = 32;
constexpr char kLongNameStemPrefix[] = "qvsave-";

// The part of the temporary name that stands for the target's name: the name itself, or, when
// "." name "." and the rest (rest bytes) would pass NAME_MAX, the fixed prefix and the name's
// 64-bit FNV-1a hash in hexadecimal.
std::string TempFileStem(const std::string& name, size_t rest) {
  if (2 + name.size() + rest <= NAME_MAX) return name;
  uint64_t hash = 14695981039346656037ull;
  for (unsigned char c : name) hash = (hash ^ c) * 1099511628211ull;
  char hex[17];
  std::snprintf(hex, sizeof hex, "%016llx", static_cast<unsigned long long>(hash));
  return kLongNameStemPrefix + std::string(hex);
}

// The stem of the target's name (see TempFileStem) and extension, for telling its copies.
struct TempFileTarget {
  std::string name;
  std::string ext;
};

// The tag of a name "." stem "." middle ext, when it has that shape; else empty.
std::string_view TempFileMiddle(const TempFileTarget& target, std::string_view text) {
  const size_t head = target.name.size() + 2;
  if (text.size() <= head + target.ext.size() || text[0] != '.' ||
      text.compare(1, target.name.size(), target.name) != 0 || text[head - 1] != '.' ||
      text.compare(text.size() - target.ext.size(), std::string_view::npos, target.ext) != 0)
    return {};
  return text.substr(head, text.size() - head - target.ext.size());
}

bool IsTempFileTag(std::string_view tag) {
  return tag.size() == kTempFileTagLength &&
         tag.find_first_not_of(std::string_view(kTempFileTagChars, sizeof kTempFileTagChars - 1)) ==
             std::string_view::npos;
}

// True for a copy of the target whose writer has ended: "." name "." pid "-" tag ext.
bool IsEndedWritersCopy(const char* entry, void* context) {
  const std::string_view middle = TempFileMiddle(*static_cast<const TempFileTarget*>(context), entry);
  const size_t dash = middle.find('-');
  if (dash == std::string_view::npos || dash == 0 || dash > 9 || !IsTempFileTag(middle.substr(dash + 1))) return false;
  const std::string_view digits = middle.substr(0, dash);
  if (digits.find_first_not_of("0123456789") != std::string_view::npos) return false;
  const int32_t pid = static_cast<int32_t>(std::strtol(std::string(digits).c_str(), nullptr, 10));
  return pid != QVProcessGetPID() && QVProcessHasEnded(pid);
}

// True for a copy named as writers before the process id was in the name: "." name "." tag ext.
bool IsUnownedCopy(const char* entry, void* context) {
  return IsTempFileTag(TempFileMiddle(*static_cast<const TempFileTarget*>(context), entry));
}

int Fail(int err) {
  QV_LOG_EVENT(err);
  return err;
}
}  // namespace

CImageFormatTempFile::~CImageFormatTempFile() { Discard(); }

int CImageFormatTempFile::Create(CFURLRef target) {
  Discard();
  if (!DocURLPath(target, &fTarget)) return Fail(kQVResultBadParam);
  // A save replaces the directory entry and never writes through it: a link, live or dangling,
  // is itself replaced by the new file, and what it points to stays as it was.
  struct stat st;
  bool exists = lstat(fTarget.c_str(), &st) == 0;
  if (exists && S_ISLNK(st.st_mode)) exists = false;
  // Only a regular file or a new name is replaced: never a device, a FIFO or a folder. A file
  // the user may not write is refused too, though its folder would allow the rename.
  if (exists && !S_ISREG(st.st_mode)) {
    QVLogUTF8("Save refused: %s is not a regular file.\n", fTarget.c_str());
    return Fail(S_ISDIR(st.st_mode) ? EISDIR : EINVAL);
  }
  // (A file without any write permission is read-only to its owner's mind even where the
  // system would let this user write it, as it lets the superuser.)
  const int denied = !exists                              ? 0
                     : access(fTarget.c_str(), W_OK) != 0 ? (errno == EROFS ? EROFS : EACCES)
                     : (st.st_mode & 0222) == 0           ? EACCES
                                                          : 0;
  if (denied) {
    QVLogUTF8("Save refused: %s is read-only or this user may not write it.\n", fTarget.c_str());
    return Fail(denied);
  }

  const size_t slash = fTarget.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : fTarget.substr(0, slash);
  const std::string name = slash == std::string::npos ? fTarget : fTarget.substr(slash + 1);
  const size_t dot = name.rfind('.');
  std::string ext = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);
  if (ext.size() > kMaxTempFileExtLength) ext.clear();
  const std::string owner = std::to_string(QVProcessGetPID());
  // The temporary name must fit where the final one does: a long name's copies are named by a
  // fixed prefix and a hash of the name instead of the name itself.
  const std::string stem = TempFileStem(name, owner.size() + 1 + kTempFileTagLength + ext.size());

  // Copies of this target that a write stopped part-way (killed, out of space) left behind go
  // first: at once when the process that made one has ended; one of an older name once it has
  // not changed for the grace period (a write still making it would have changed it).
  TempFileTarget copies{stem, ext};
  QVFileMgrRemoveStaleCopies(folder.c_str(), IsEndedWritersCopy, &copies, 0);
  QVFileMgrRemoveStaleCopies(folder.c_str(), IsUnownedCopy, &copies, kQVFileMgrStaleCopySeconds);

  // Made with 0666 so that the umask applies as to any new file; a replaced file's bits are
  // set explicitly below. The name carries the process id, and the copy is noted before it is
  // made: should the process be killed, the next start removes it.
  int fd = -1;
  int err = 0;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    fTemp = folder + "/." + stem + "." + owner + "-" + RandomTag() + ext;
    fNote = QVFileMgrNotePendingWrite(fTemp.c_str());
    fd = open(fTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    err = fd < 0 ? errno : 0;
    if (fd < 0) ForgetNote();
    if (fd < 0 && err != EEXIST) break;
  }
  if (fd < 0) {
    fTemp.clear();
    return Fail(err);
  }
  if (exists && fchmod(fd, st.st_mode & 07777) != 0) {
    err = errno;
    close(fd);
    Discard();
    return Fail(err);
  }
  close(fd);
  fTempURL = CFURLCreateFromFileSystemRepresentation(nullptr, reinterpret_cast<const UInt8*>(fTemp.data()),
                                                     static_cast<CFIndex>(fTemp.size()), false);
  if (!fTempURL) {
    Discard();
    return Fail(kQVResultNotCreated);
  }
  return kQVResultOK;
}

int CImageFormatTempFile::Commit() { return CommitTo(fTarget, false); }

int CImageFormatTempFile::CommitNew(const std::string& name) {
  if (name.empty() || name == "." || name == ".." || name.find('/') != std::string::npos)
    return Fail(kQVResultBadParam);
  const size_t slash = fTarget.rfind('/');
  return CommitTo(slash == std::string::npos ? name : fTarget.substr(0, slash + 1) + name, true);
}

int CImageFormatTempFile::CommitTo(const std::string& target, bool noReplace) {
  if (fTemp.empty()) return Fail(kQVResultInvalidRequest);
  int err = 0;
  int fd = open(fTemp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 || fsync(fd) != 0) err = errno;
  if (fd >= 0) close(fd);
  if (!err && !noReplace && rename(fTemp.c_str(), target.c_str()) != 0) err = errno;
  if (!err && noReplace && renameat2(AT_FDCWD, fTemp.c_str(), AT_FDCWD, target.c_str(), RENAME_NOREPLACE) != 0) {
    err = errno;
    // A file system without the flag: a hard link is made only at a free name.
    if (err == EINVAL || err == ENOSYS) {
      err = link(fTemp.c_str(), target.c_str()) == 0 ? 0 : errno;
      if (!err) unlink(fTemp.c_str());
    }
    if (err == EEXIST) return err;
  }
  if (err) {
    Discard();
    return Fail(err);
  }
  fTarget = target;
  fTemp.clear();
  ForgetNote();
  if (fTempURL) CFRelease(fTempURL);
  fTempURL = nullptr;
  // The rename itself reaches the disk with its folder.
  const size_t slash = fTarget.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : fTarget.substr(0, slash);
  QVFileMgrSyncFolder(folder.c_str());
  return kQVResultOK;
}

void CImageFormatTempFile::ForgetNote() {
  QVFileMgrForgetPendingWrite(fNote);
  fNote = 0;
}

void CImageFormatTempFile::Discard() {
  if (!fTemp.empty()) unlink(fTemp.c_str());
  fTemp.clear();
  ForgetNote();
  if (fTempURL) CFRelease(fTempURL);
  fTempURL = nullptr;
}
