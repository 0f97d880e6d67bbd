// The catalogue's lock among processes, over open file description locks.
#include "QVCatalogFileLock.h"

#include <errno.h>
#include <fcntl.h>
#include <unistd.h>

#include <QDeadlineTimer>
#include <QFile>
#include <QThread>

#include <algorithm>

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

QVCatalogFileLock::QVCatalogFileLock(const QString& path) : fPath(path) {}

QVCatalogFileLock::~QVCatalogFileLock() { release(); }

int QVCatalogFileLock::acquire(std::chrono::milliseconds timeout) {
  if (fFd < 0) {
    fFd = ::open(QFile::encodeName(fPath).constData(), O_RDWR | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fFd < 0) return errno;
  }
  QDeadlineTimer deadline(timeout);
  unsigned long pause = 2;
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
    if (deadline.hasExpired()) return EBUSY;
    QThread::msleep(std::min<unsigned long>(pause, std::max<qint64>(1, deadline.remainingTime())));
    pause = std::min<unsigned long>(pause * 2, 50);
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
