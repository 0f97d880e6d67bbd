// The catalogue file's length check and its close stamp.
#include "QVCatalogFileCheck.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "QVRegularFile.h"

#include <cstdint>

namespace QVCatalogFileCheck {

namespace {

QString CheckStampPath(const QString& path) { return path + QStringLiteral(".closed"); }

uint32_t CheckBigEndian(const unsigned char* at, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | at[i];
  return value;
}

bool CheckLogHoldsPages(const QString& path) {
  struct stat info {};
  return ::stat(QFile::encodeName(path + QStringLiteral("-wal")).constData(), &info) == 0 && info.st_size > 0;
}

// The stamp's text of the file at path, empty when it cannot be read.
QByteArray CheckStampOf(const QString& path) {
  struct stat info {};
  if (::lstat(QFile::encodeName(path).constData(), &info) != 0 || !S_ISREG(info.st_mode)) return QByteArray();
  return QByteArray("catalogue-close 1 ") + QByteArray::number(qint64(info.st_size)) + ' ' +
         QByteArray::number(qint64(info.st_mtim.tv_sec)) + '.' + QByteArray::number(qint64(info.st_mtim.tv_nsec)) +
         ' ' + QByteArray::number(qint64(info.st_ctim.tv_sec)) + '.' +
         QByteArray::number(qint64(info.st_ctim.tv_nsec)) + ' ' + QByteArray::number(quint64(info.st_ino)) + ' ' +
         QByteArray::number(quint64(info.st_dev)) + '\n';
}

}  // namespace

bool wholeLength(const QString& path) {
  // Opened as a regular file only, so a FIFO or a device put in the catalogue's place is never
  // waited on here; whatever it is, SQLite says what it makes of it.
  QVRegularFile file;
  if (file.Open(QFile::encodeName(path).toStdString()) != 0) return true;
  struct stat info {};
  if (::fstat(file.Fd(), &info) != 0) return true;
  const qint64 size = qint64(info.st_size);
  char read[100];
  if (::pread(file.Fd(), read, sizeof read, 0) != ssize_t(sizeof read)) return true;
  const QByteArray header(read, int(sizeof read));
  if (!header.startsWith(QByteArray("SQLite format 3", 16))) return true;
  if (CheckLogHoldsPages(path)) return true;
  const auto* bytes = reinterpret_cast<const unsigned char*>(header.constData());
  uint32_t pageSize = CheckBigEndian(bytes + 16, 2);
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0) return true;
  if (size % pageSize != 0) return false;
  // The header's page count holds when its change counter is the one it was written with.
  const uint32_t pages = CheckBigEndian(bytes + 28, 4);
  const bool counted = CheckBigEndian(bytes + 24, 4) == CheckBigEndian(bytes + 92, 4);
  return !counted || pages == 0 || qint64(pages) * pageSize <= size;
}

void writeStamp(const QString& path) {
  const QByteArray stamp = CheckStampOf(path);
  if (stamp.isEmpty() || CheckLogHoldsPages(path)) {
    removeStamp(path);
    return;
  }
  // A process that changed nothing (a search, the counts) finds the stamp as it would write it:
  // left alone, without the write and the sync of a new one.
  {
    QFile kept(CheckStampPath(path));
    if (kept.open(QIODevice::ReadOnly) && kept.read(256) == stamp) return;
  }
  // Written beside and renamed over, without a sync: what a crash can leave is the new stamp, no
  // stamp or an empty or cut one, and only a whole stamp naming the file's size, change time and
  // identity as they are skips the next start's check (a change after it moves the change time).
  const QByteArray to = QFile::encodeName(CheckStampPath(path));
  const QByteArray beside = to + ".new";
  ::unlink(beside.constData());
  const int fd = ::open(beside.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (fd < 0) return;
  const bool written = ::write(fd, stamp.constData(), size_t(stamp.size())) == ssize_t(stamp.size());
  if (::close(fd) == 0 && written && ::rename(beside.constData(), to.constData()) == 0) return;
  ::unlink(beside.constData());
}

bool matchesStamp(const QString& path) {
  QFile file(CheckStampPath(path));
  if (!file.open(QIODevice::ReadOnly)) return false;
  const QByteArray stamp = CheckStampOf(path);
  return !stamp.isEmpty() && !CheckLogHoldsPages(path) && file.read(256) == stamp;
}

void removeStamp(const QString& path) { QFile::remove(CheckStampPath(path)); }

}  // namespace QVCatalogFileCheck
