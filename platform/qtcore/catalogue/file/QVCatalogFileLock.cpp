// The catalogue's lock among processes, over open file description locks.
#include "QVCatalogFileLock.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <thread>
#include <utility>

namespace {

// 0 when taken, EAGAIN when another holds it in a way that conflicts, else the error.
int CatalogLockSet(int fd, short type) {
  struct flock lock {};
  lock.l_type = type;
  lock.l_whence = SEEK_SET;
  lock.l_start = 0;
  lock.l_len = 0;
  if (fcntl(fd, F_OFD_SETLK, &lock) == 0) return 0;
  return errno == EACCES ? EAGAIN : errno;
}

}  // namespace

QVCatalogFileLock::QVCatalogFileLock(std::string path) : fPath(std::move(path)) {}

QVCatalogFileLock::~QVCatalogFileLock() { release(); }

int QVCatalogFileLock::acquire(std::chrono::milliseconds timeout) {
  if (fFd < 0) {
    fFd = ::open(fPath.c_str(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fFd < 0) return errno;
  }
  using Clock = std::chrono::steady_clock;
  const Clock::time_point deadline = Clock::now() + timeout;
  std::chrono::milliseconds pause(2);
  for (;;) {
    int rc = CatalogLockSet(fFd, F_WRLCK);
    if (rc == 0) {
      fHold = Hold::kAlone;
      return 0;
    }
    if (rc == EAGAIN) rc = CatalogLockSet(fFd, F_RDLCK);
    if (rc == 0) {
      fHold = Hold::kShared;
      return 0;
    }
    if (rc != EAGAIN) return rc;
    // Another process makes or recovers the catalogue: a short while, as a rule.
    const Clock::time_point now = Clock::now();
    if (now >= deadline) return EBUSY;
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
    std::this_thread::sleep_for(std::min(pause, std::max(left, std::chrono::milliseconds(1))));
    pause = std::min(pause * 2, std::chrono::milliseconds(50));
  }
}

int QVCatalogFileLock::share() {
  if (fHold != Hold::kAlone) return fHold == Hold::kShared ? 0 : EINVAL;
  const int rc = CatalogLockSet(fFd, F_RDLCK);  // a conversion: never released in between
  if (rc == 0) fHold = Hold::kShared;
  return rc;
}

bool QVCatalogFileLock::tryAlone() {
  if (fHold == Hold::kAlone) return true;
  if (fHold != Hold::kShared || CatalogLockSet(fFd, F_WRLCK) != 0) return false;
  fHold = Hold::kAlone;
  return true;
}

void QVCatalogFileLock::release() {
  if (fFd >= 0) ::close(fFd);  // closing the description lets its lock go
  fFd = -1;
  fHold = Hold::kNone;
}
