// Private files of the credential store: the folder's components are opened one by one with
// O_NOFOLLOW (made 0700 when missing), the last one must be this user's and is kept 0700;
// items are written to a temporary name and renamed over.
#include "CredentialFiles.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>
#include <QStringList>

#include <atomic>
#include <cerrno>

namespace credentialfiles {
namespace {

// Owns one descriptor and closes it on scope exit, which lets the functions below return an errno
// value from any step without leaking. Copying is disabled so that no descriptor is closed twice.
class Fd {
 public:
  explicit Fd(int fd = -1) : fFd(fd) {}
  ~Fd() {
    if (fFd >= 0) ::close(fFd);
  }
  Fd(const Fd&) = delete;
  Fd& operator=(const Fd&) = delete;
  int get() const { return fFd; }
  // Closes the old descriptor before taking the new one, so never pass the one already held.
  // Passing -1 just closes.
  void reset(int fd) {
    if (fFd >= 0) ::close(fFd);
    fFd = fd;
  }

 private:
  int fFd;
};

// Opens the folder into dir; 0 or an errno value.
int OpenFolder(const QString& root, const QString& folder, bool create, Fd& dir) {
  // The root must already exist, since create applies only to the components below it. O_NOFOLLOW
  // is not used here, so the root may itself be a link.
  dir.reset(::open(QFile::encodeName(root).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
  if (dir.get() < 0) return errno;
  // Empty parts are dropped, so "a//b/" gives "a" and "b".
  for (const QString& part : folder.split(QLatin1Char('/'), Qt::SkipEmptyParts)) {
    if (part == QLatin1String(".") || part == QLatin1String("..")) return EINVAL;
    const QByteArray name = QFile::encodeName(part);
    // O_NOFOLLOW guards only the last component of a path, which is why each name is opened by
    // itself, relative to its parent's descriptor.
    int next = ::openat(dir.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    if (next < 0 && errno == ENOENT && create) {
      // EEXIST means someone else made the name in between; the second open then decides whether
      // it is a usable folder.
      if (::mkdirat(dir.get(), name.constData(), 0700) != 0 && errno != EEXIST) return errno;
      next = ::openat(dir.get(), name.constData(), O_RDONLY | O_DIRECTORY | O_NOFOLLOW | O_CLOEXEC);
    }
    if (next < 0) return errno;
    // The parent is closed only now, because openat needed it.
    dir.reset(next);
  }
  struct stat info;
  // Checks the opened descriptor, not a path, so the folder examined is the one the caller uses.
  if (::fstat(dir.get(), &info) != 0) return errno;
  if (info.st_uid != ::geteuid()) return EACCES;
  // For example, 0755 & 077 is 055, so the mode is reset; 0700 gives 0 and is left alone.
  if ((info.st_mode & 077) != 0 && ::fchmod(dir.get(), 0700) != 0) return errno;
  return 0;
}

// A write may take fewer bytes than offered: if 4 of 10 are taken, the next call offers the other
// 6.
int WriteAll(int fd, const QByteArray& bytes) {
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::write(fd, bytes.constData() + done, size_t(bytes.size() - done));
    if (n < 0) {
      if (errno == EINTR) continue;
      return errno;
    }
    done += n;
  }
  return 0;
}

// Gives each write in this process its own temporary name, also across threads; the process id
// separates processes.
std::atomic<unsigned> sCredentialTempCounter{0};

}  // namespace

int Read(const QString& root, const QString& folder, const QString& name, qsizetype maxBytes, QByteArray& out) {
  out.clear();
  Fd dir;
  if (int error = OpenFolder(root, folder, false, dir)) return error;
  // O_NONBLOCK keeps the open from waiting on a FIFO, which the regular-file check then refuses.
  Fd file(::openat(dir.get(), QFile::encodeName(name).constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC));
  if (file.get() < 0) return errno;
  struct stat info;
  if (::fstat(file.get(), &info) != 0) return errno;
  if (!S_ISREG(info.st_mode)) return EINVAL;
  // Tested before allocating; a file of exactly maxBytes is accepted.
  if (info.st_size > maxBytes) return EFBIG;
  QByteArray bytes(qsizetype(info.st_size), Qt::Uninitialized);
  qsizetype done = 0;
  while (done < bytes.size()) {
    const ssize_t n = ::read(file.get(), bytes.data() + done, size_t(bytes.size() - done));
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) return errno;
    if (n == 0) break;  // shorter than it was: what is there
    done += n;
  }
  // Cuts off the uninitialised tail if the file shrank: 60 bytes read out of 100 leaves 60.
  bytes.truncate(done);
  out = bytes;
  return 0;
}

int Write(const QString& root, const QString& folder, const QString& name, const QByteArray& bytes) {
  Fd dir;
  if (int error = OpenFolder(root, folder, true, dir)) return error;
  const QByteArray target = QFile::encodeName(name);
  // The temporary file is in the target's folder because a rename cannot cross file systems. Name
  // "item", process 1234 and counter 0 give ".item.1234.0.tmp".
  const QByteArray temp = "." + target + "." + QByteArray::number(qint64(::getpid())) + "." +
                          QByteArray::number(sCredentialTempCounter.fetch_add(1)) + ".tmp";
  Fd file(::openat(dir.get(), temp.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
  if (file.get() < 0) return errno;
  int error = WriteAll(file.get(), bytes);
  // The content must reach the disk before the rename, or a crash could leave the final name on an
  // incomplete file.
  if (!error && ::fsync(file.get()) != 0) error = errno;
  file.reset(-1);
  if (!error && ::renameat(dir.get(), temp.constData(), dir.get(), target.constData()) != 0) error = errno;
  if (error) {
    ::unlinkat(dir.get(), temp.constData(), 0);
    return error;
  }
  ::fsync(dir.get());
  return 0;
}

int Remove(const QString& root, const QString& folder, const QString& name) {
  Fd dir;
  // A missing folder means there is nothing to remove, which counts as success, as does a missing
  // file below.
  if (int error = OpenFolder(root, folder, false, dir)) return error == ENOENT ? 0 : error;
  if (::unlinkat(dir.get(), QFile::encodeName(name).constData(), 0) != 0 && errno != ENOENT) return errno;
  return 0;
}

}  // namespace credentialfiles
