// Regular-file opens, whole writes and the umask.
#include "BaseFD.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

int BaseOpenRegularFile(const char* path, int flags, mode_t mode, int* outFd) {
  *outFd = -1;
  if (!path) return EINVAL;
  const bool truncate = (flags & O_TRUNC) != 0;
  int fd = ::open(path, (flags & ~O_TRUNC) | O_NONBLOCK | O_NOCTTY | O_CLOEXEC, mode);
  // ENXIO: a FIFO without a reader opened for writing, a device without its driver, a socket.
  if (fd < 0) return errno == ENXIO ? EINVAL : errno;
  struct stat info;
  int err = ::fstat(fd, &info) != 0 ? errno : 0;
  if (!err && !S_ISREG(info.st_mode)) err = S_ISDIR(info.st_mode) ? EISDIR : EINVAL;
  if (!err) {
    const int status = ::fcntl(fd, F_GETFL);
    if (status < 0 || ::fcntl(fd, F_SETFL, status & ~O_NONBLOCK) != 0) err = errno;
  }
  while (!err && truncate && info.st_size != 0 && ::ftruncate(fd, 0) != 0)
    if (errno != EINTR) err = errno;
  if (err) {
    ::close(fd);
    return err;
  }
  *outFd = fd;
  return 0;
}

int BaseWriteAll(int fd, const void* data, size_t size) {
  const char* p = static_cast<const char*>(data);
  while (size > 0) {
    // At most 1 GiB per call: Linux writes no more than about 2 GiB at once anyway.
    ssize_t n = ::write(fd, p, std::min<size_t>(size, size_t{1} << 30));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    if (n == 0) return EIO;
    p += n;
    size -= static_cast<size_t>(n);
  }
  return 0;
}

mode_t BaseGetUmask() {
  mode_t mask = 022;
  if (FILE* f = std::fopen("/proc/self/status", "re")) {
    char line[256];
    while (std::fgets(line, sizeof line, f)) {
      unsigned value;
      if (std::sscanf(line, "Umask: %o", &value) == 1) {
        mask = static_cast<mode_t>(value & 0777);
        break;
      }
    }
    std::fclose(f);
  }
  return mask;
}
