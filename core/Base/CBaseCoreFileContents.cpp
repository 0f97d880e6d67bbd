// Reading a whole file into a data object, and writing one through a temporary file in the
// same folder that is renamed over the target once it is complete.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

#include "BaseFD.h"
#include "BaseFileMgrUtil.h"
#include "CBaseCoreFile.h"
#include "QVLog.h"

namespace {

// Reads the regular file at url whole into *outData. With small set, the file is opened
// without following a link and must be at most maxBytes.
int ReadFileContents(CFURLRef url, bool small, size_t maxBytes, CFDataRef* outData) {
  if (!url || !outData) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  *outData = nullptr;
  std::string path;
  if (!BaseURLToPath(url, &path)) return ENOENT;
  // Only a regular file is read: a FIFO would wait for a writer for ever.
  int fd = -1;
  if (int err = BaseOpenRegularFile(path.c_str(), O_RDONLY | (small ? O_NOFOLLOW : 0), 0, &fd)) return err;
  struct stat st;
  if (fstat(fd, &st) != 0) {
    int err = errno;
    close(fd);
    return err;
  }
  if (small && static_cast<uint64_t>(st.st_size) > maxBytes) {
    close(fd);
    return EFBIG;
  }
  CFMutableDataRef data = CFDataCreateMutable(kCFAllocatorDefault, 0);
  if (!data) {
    close(fd);
    return kQVResultNotCreated;
  }
  // Read to the end rather than trust the size: files that change or report no size (those
  // of /proc) come out whole.
  CFIndex used = 0;
  CFIndex capacity = st.st_size > 0 ? static_cast<CFIndex>(st.st_size) + 1 : 65536;
  int err = 0;
  for (;;) {
    if (used == capacity) capacity *= 2;
    CFDataSetLength(data, capacity);
    ssize_t n = read(fd, CFDataGetMutableBytePtr(data) + used, static_cast<size_t>(capacity - used));
    if (n < 0) {
      if (errno == EINTR) continue;
      err = errno;
      break;
    }
    if (n == 0) break;
    used += n;
    if (small && static_cast<uint64_t>(used) > maxBytes) {  // grew while being read
      err = EFBIG;
      break;
    }
  }
  close(fd);
  if (err) {
    CFRelease(data);
    return err;
  }
  CFDataSetLength(data, used);
  *outData = data;
  return 0;
}

}  // namespace

int CBaseCoreFile::GetFileContentsCopy(CFURLRef url, CFDataRef* outData) {
  return ReadFileContents(url, false, 0, outData);
}

int CBaseCoreFile::GetSmallFileContentsCopy(CFURLRef url, size_t maxBytes, CFDataRef* outData) {
  return ReadFileContents(url, true, maxBytes, outData);
}

int CBaseCoreFile::WriteFileContentsPath(CFDataRef data, const std::string& path) {
  return WriteFileContentsPath(data, path, static_cast<mode_t>(-1));
}

int CBaseCoreFile::WriteFileContentsPath(CFDataRef data, const std::string& path, mode_t newMode) {
  if (path.empty()) return ENOENT;
  size_t slash = path.rfind('/');
  std::string folder = slash == std::string::npos ? std::string(".") : (slash == 0 ? "/" : path.substr(0, slash));
  std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
  if (!BaseIsSingleName(name)) return EISDIR;
  // A replaced file keeps its permissions; a new one gets what the umask allows, as a file
  // opened for writing would.
  mode_t mode = 0666 & ~BaseGetUmask();
  struct stat st;
  if (stat(path.c_str(), &st) == 0) {
    if (S_ISDIR(st.st_mode)) return EISDIR;
    // A FIFO, a device or a socket in the name's place is no file to replace: refused before a
    // byte is written, and left as it is.
    if (!S_ISREG(st.st_mode)) return EINVAL;
    mode = st.st_mode & 0777;
  }
  if (newMode != static_cast<mode_t>(-1)) mode = newMode & 0777;
  std::string pattern = BaseTempPatternBeside(folder, name);
  std::vector<char> temp(pattern.begin(), pattern.end());
  temp.push_back('\0');
  int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) return errno;
  const UInt8* bytes = data ? CFDataGetBytePtr(data) : nullptr;
  CFIndex length = data ? CFDataGetLength(data) : 0;
  int err = length > 0 ? BaseWriteAll(fd, bytes, static_cast<size_t>(length)) : 0;
  if (!err && fchmod(fd, mode) != 0) err = errno;
  if (!err && fsync(fd) != 0) err = errno;
  if (close(fd) != 0 && !err) err = errno;
  if (!err && rename(temp.data(), path.c_str()) != 0) err = errno;
  if (err) unlink(temp.data());
  return err;
}

int CBaseCoreFile::WriteFileContents(CFDataRef data, CFURLRef url) {
  if (!data || !url) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  std::string path;
  if (!BaseURLToPath(url, &path)) return ENOENT;
  return WriteFileContentsPath(data, path);
}
