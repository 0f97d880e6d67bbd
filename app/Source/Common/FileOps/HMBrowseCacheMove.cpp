// The browse cache move.
#include "HMBrowseCacheMove.h"

#include <errno.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <vector>

#include "QVLog.h"

namespace {

// Copies one entry (a folder with its contents, a file or a link as a link) to a path that does
// not exist yet; false on the first failure.
bool browseCacheCopyEntry(const QByteArray& from, const QByteArray& to) {
  struct stat info;
  // lstat describes a link itself; stat would describe its target, and the link branch below would
  // never be taken.
  if (lstat(from.constData(), &info) != 0)
    return false;
  if (S_ISLNK(info.st_mode)) {
    // A reported length of 0 falls back to 4095. The extra byte is for the terminator, which
    // readlink does not write: a 12-character target gets 13 bytes and its zero at index 12.
    std::vector<char> target(size_t(info.st_size > 0 ? info.st_size : 4095) + 1);
    const ssize_t length = readlink(from.constData(), target.data(), target.size() - 1);
    if (length < 0)
      return false;
    target[size_t(length)] = 0;
    return symlink(target.data(), to.constData()) == 0;
  }
  if (S_ISDIR(info.st_mode)) {
    // mkdir fails on an existing name, so a copy never merges into a folder already there.
    if (mkdir(to.constData(), 0700) != 0)
      return false;
    const QDir folder(QString::fromLocal8Bit(from));
    for (const QString& name : folder.entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
      if (!browseCacheCopyEntry(from + '/' + QFile::encodeName(name), to + '/' + QFile::encodeName(name)))
        return false;
    return true;
  }
  if (!S_ISREG(info.st_mode))
    return true;  // sockets and devices have no place in a cache: skipped
  const int in = open(from.constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
  if (in < 0)
    return false;
  const int out = open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
  if (out < 0) {
    close(in);
    return false;
  }
  char buffer[65536];
  bool ok = true;
  for (;;) {
    const ssize_t got = read(in, buffer, sizeof buffer);
    if (got == 0)
      break;
    if (got < 0) {
      if (errno == EINTR)
        continue;
      ok = false;
      break;
    }
    // A write may be partial: if 40000 of 65536 bytes are taken, the next pass writes the
    // remaining 25536 from offset 40000.
    for (ssize_t written = 0; written < got;) {
      const ssize_t put = write(out, buffer + written, size_t(got - written));
      if (put < 0 && errno == EINTR)
        continue;
      if (put <= 0) {
        ok = false;
        break;
      }
      written += put;
    }
    if (!ok)
      break;
  }
  close(in);
  // Closes first, so the descriptor is released even after a failure. The result counts because
  // some file systems report a write error only at close.
  return close(out) == 0 && ok;
}

}  // namespace

int HMBrowseCacheMove(const QString& from, const QString& to) {
  const QFileInfo source(from);
  // isDir follows links, so a link to a folder passes it and needs the second test to be refused.
  if (!source.isDir() || source.isSymLink())
    return 1;
  const QByteArray target = QFile::encodeName(to);
  struct stat existing;
  // lstat also finds a link whose target is gone, so such a name counts as taken.
  if (lstat(target.constData(), &existing) == 0)
    return 2;
  // rename and mkdir do not create missing parents, so the folder above the target has to exist
  // first.
  if (!QDir().mkpath(QFileInfo(to).absolutePath()))
    return 3;
  const QByteArray origin = QFile::encodeName(from);
  if (rename(origin.constData(), target.constData()) == 0)
    return 0;
  // Only a move across file systems (EXDEV) goes on to the copy; another error ends here with the
  // source in place.
  if (errno != EXDEV) {
    QVLogWithParams(1, CFSTR("HMBrowseCacheMove"), errno, CFSTR("HMBrowseCacheMove() - rename failed"));
    return 3;
  }
  if (!browseCacheCopyEntry(origin, target)) {
    QVLogWithParams(1, CFSTR("HMBrowseCacheMove"), errno, CFSTR("HMBrowseCacheMove() - copy failed"));
    // The target did not exist at the start, so what is removed here is the partial copy.
    QDir(to).removeRecursively();
    return 3;
  }
  // QDir::removeRecursively removes links themselves, never what they point to.
  QDir(from).removeRecursively();
  return 0;
}
