// Regular-file opens through the core's check, and whole-file reading with one fstat and
// reads of the known length.
#include "Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "QVFileMgr.h"

namespace qvtool {

std::FILE* OpenRegularFile(const std::string& path) {
  int fd = -1;
  if (int err = QVFileMgrOpenRegularFile(path.c_str(), O_RDONLY, 0, &fd)) {
    errno = err;
    return nullptr;
  }
  std::FILE* file = ::fdopen(fd, "rb");
  if (!file) {
    const int saved = errno;
    ::close(fd);
    errno = saved;
  }
  return file;
}

bool ReadWholeFile(const std::string& path, std::string& bytes) {
  int fd = -1;
  if (int err = QVFileMgrOpenRegularFile(path.c_str(), O_RDONLY, 0, &fd)) {
    errno = err;
    return false;
  }
  struct stat st;
  bool ok = ::fstat(fd, &st) == 0;
  if (ok) {
    bytes.resize(static_cast<size_t>(st.st_size));
    size_t done = 0;
    while (ok && done < bytes.size()) {
      const ssize_t n = ::read(fd, bytes.data() + done, bytes.size() - done);
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) {
        // A file that shrank while read: keep what there was.
        ok = n == 0;
        bytes.resize(done);
        break;
      }
      done += static_cast<size_t>(n);
    }
  }
  const int saved = errno;
  ::close(fd);
  errno = saved;
  return ok;
}

}  // namespace qvtool
