// Replacing a file by a new version through a temporary file beside it.
#include "CImageFormatTempFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>
#include <string_view>

#include "QVCoreTypes.h"
#include "QVFileMgr.h"
#include "QVLog.h"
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

// The target's file name and extension, for telling its copies.
struct TempFileTarget {
  std::string name;
  std::string ext;
};

// True for a name of the target's temporary copies: "." name "." tag ext.
bool IsTempFileCopyName(const char* entry, void* context) {
  const auto* target = static_cast<const TempFileTarget*>(context);
  const std::string_view text(entry);
  const size_t head = target->name.size() + 2;
  if (text.size() != head + kTempFileTagLength + target->ext.size() || text[0] != '.' ||
      text.compare(1, target->name.size(), target->name) != 0 || text[head - 1] != '.' ||
      text.compare(head + kTempFileTagLength, std::string_view::npos, target->ext) != 0)
    return false;
  const std::string_view tag = text.substr(head, kTempFileTagLength);
  return tag.find_first_not_of(std::string_view(kTempFileTagChars, sizeof kTempFileTagChars - 1)) ==
         std::string_view::npos;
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
  // A link stays a link: the file it points to is the one replaced.
  struct stat st;
  bool exists = lstat(fTarget.c_str(), &st) == 0;
  if (exists && S_ISLNK(st.st_mode)) {
    char* real = realpath(fTarget.c_str(), nullptr);
    if (real) {
      fTarget = real;
      free(real);
    }
    exists = stat(fTarget.c_str(), &st) == 0;
  }
  if (exists && !S_ISREG(st.st_mode)) return Fail(EISDIR);

  const size_t slash = fTarget.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : fTarget.substr(0, slash);
  const std::string name = slash == std::string::npos ? fTarget : fTarget.substr(slash + 1);
  const size_t dot = name.rfind('.');
  const std::string ext = dot == std::string::npos || dot == 0 ? std::string() : name.substr(dot);

  // Copies of this target that a write stopped part-way (killed, out of space) left behind
  // go first; a copy another write may still be making has changed within the grace period.
  TempFileTarget copies{name, ext};
  QVFileMgrRemoveStaleCopies(folder.c_str(), IsTempFileCopyName, &copies, kQVFileMgrStaleCopySeconds);

  // Made with 0666 so that the umask applies as to any new file; a replaced file's bits are
  // set explicitly below.
  int fd = -1;
  for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
    fTemp = folder + "/." + name + "." + RandomTag() + ext;
    fd = open(fTemp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
    if (fd < 0 && errno != EEXIST) break;
  }
  if (fd < 0) {
    int err = errno;
    fTemp.clear();
    return Fail(err);
  }
  if (exists && fchmod(fd, st.st_mode & 07777) != 0) {
    int err = errno;
    close(fd);
    unlink(fTemp.c_str());
    fTemp.clear();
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

int CImageFormatTempFile::Commit() {
  if (fTemp.empty()) return Fail(kQVResultInvalidRequest);
  int err = 0;
  int fd = open(fTemp.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (fd < 0 || fsync(fd) != 0) err = errno;
  if (fd >= 0) close(fd);
  if (!err && rename(fTemp.c_str(), fTarget.c_str()) != 0) err = errno;
  if (err) {
    Discard();
    return Fail(err);
  }
  fTemp.clear();
  if (fTempURL) CFRelease(fTempURL);
  fTempURL = nullptr;
  // The rename itself reaches the disk with its folder.
  const size_t slash = fTarget.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string(".") : fTarget.substr(0, slash);
  int dir = open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (dir >= 0) {
    fsync(dir);
    close(dir);
  }
  return kQVResultOK;
}

void CImageFormatTempFile::Discard() {
  if (!fTemp.empty()) unlink(fTemp.c_str());
  fTemp.clear();
  if (fTempURL) CFRelease(fTempURL);
  fTempURL = nullptr;
}
