// Replacing a file by a new version through a temporary file beside it.
#include "CImageFormatTempFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>
#include <random>

#include "QVCoreTypes.h"
#include "QVLog.h"
#include "URLPath.h"

namespace {
std::string RandomTag() {
  static const char kChars[] = "abcdefghijklmnopqrstuvwxyzABCDEFGHIJKLMNOPQRSTUVWXYZ0123456789";
  thread_local std::mt19937_64 engine{std::random_device{}()};
  std::string tag(8, 'x');
  for (char& c : tag) c = kChars[engine() % (sizeof kChars - 1)];
  return tag;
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
