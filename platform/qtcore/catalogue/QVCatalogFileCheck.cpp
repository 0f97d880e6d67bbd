// The catalogue file's length check, its close stamp and the look at its header and tree roots.
#include "QVCatalogFileCheck.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include "QVRegularFile.h"

#include <cstdint>
#include <vector>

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

// Why the page numbered number (its bytes in page) is no tree page as SQLite reads one, empty when
// it is one: its kind, its cell count and content area, its first free block, each cell pointer
// and an interior page's last child within what the page and the file hold.
QString CheckTreePage(const unsigned char* page, uint32_t usable, uint32_t number, uint32_t pages) {
  const uint32_t at = number == 1 ? 100 : 0;  // the file's header comes first on page 1
  const unsigned kind = page[at];
  const bool interior = kind == 2 || kind == 5;
  if (!interior && kind != 10 && kind != 13) return QStringLiteral("its kind byte is %1").arg(kind);
  const uint32_t header = at + (interior ? 12 : 8);
  const uint32_t cells = CheckBigEndian(page + at + 3, 2);
  const uint32_t pointersEnd = header + 2 * cells;
  uint32_t content = CheckBigEndian(page + at + 5, 2);
  if (content == 0) content = 65536;
  if (pointersEnd > usable || content < pointersEnd || content > usable)
    return QStringLiteral("its %1 cells do not fit").arg(cells);
  const uint32_t freeblock = CheckBigEndian(page + at + 1, 2);
  if (freeblock != 0 && (freeblock < pointersEnd || freeblock + 4 > usable))
    return QStringLiteral("its first free block lies at %1").arg(freeblock);
  for (uint32_t i = 0; i < cells; ++i) {
    const uint32_t cell = CheckBigEndian(page + header + 2 * i, 2);
    if (cell < pointersEnd || cell + 4 > usable) return QStringLiteral("cell %1 lies at %2").arg(i).arg(cell);
  }
  if (interior) {
    const uint32_t child = CheckBigEndian(page + at + 8, 4);
    if (child < 2 || child > pages) return QStringLiteral("its last child is page %1").arg(child);
  }
  return QString();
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

QString disagreement(const QString& path, sqlite3* db) {
  if (CheckLogHoldsPages(path)) return QString();
  sqlite3_file* file = nullptr;
  if (sqlite3_file_control(db, "main", SQLITE_FCNTL_FILE_POINTER, &file) != SQLITE_OK || !file || !file->pMethods)
    return QString();
  sqlite3_int64 size = 0;
  if (file->pMethods->xFileSize(file, &size) != SQLITE_OK) return QString();
  unsigned char header[100];
  if (file->pMethods->xRead(file, header, sizeof header, 0) != SQLITE_OK)
    return QStringLiteral("the file's header cannot be read");
  uint32_t pageSize = CheckBigEndian(header + 16, 2);
  if (pageSize == 1) pageSize = 65536;
  if (pageSize < 512 || pageSize > 65536 || (pageSize & (pageSize - 1)) != 0)
    return QStringLiteral("the header's page size is %1").arg(pageSize);
  const uint32_t usable = pageSize - header[20];
  if (usable < 480) return QStringLiteral("the header reserves %1 bytes of each page").arg(header[20]);
  if (size % pageSize != 0) return QStringLiteral("the file's %1 bytes are no whole number of pages").arg(size);
  // The header's page count holds when its change counter is the one it was written with; SQLite
  // truncates the file to it at every whole checkpoint.
  const uint32_t pages = uint32_t(size / pageSize);
  if (CheckBigEndian(header + 24, 4) == CheckBigEndian(header + 92, 4) && CheckBigEndian(header + 28, 4) != 0) {
    const uint32_t counted = CheckBigEndian(header + 28, 4);
    if (counted != pages)
      return QStringLiteral("the file holds %1 pages where its header counts %2").arg(pages).arg(counted);
  }
  std::vector<unsigned char> page(pageSize);
  const auto rootWhy = [&](uint32_t root) {
    if (root > pages) return QStringLiteral("a tree's root is page %1 of %2").arg(root).arg(pages);
    if (file->pMethods->xRead(file, page.data(), int(pageSize), sqlite3_int64(root - 1) * pageSize) != SQLITE_OK)
      return QStringLiteral("page %1 cannot be read").arg(root);
    const QString why = CheckTreePage(page.data(), usable, root, pages);
    return why.isEmpty() ? why : QStringLiteral("the root page %1 is no tree page: %2").arg(root).arg(why);
  };
  // The schema's own root first: the other roots are read from it.
  QString why = rootWhy(1);
  if (!why.isEmpty()) return why;
  std::vector<uint32_t> roots;
  sqlite3_stmt* s = nullptr;
  int rc = sqlite3_prepare_v2(db, "SELECT rootpage FROM sqlite_schema WHERE rootpage > 1", -1, &s, nullptr);
  if (rc == SQLITE_OK)
    while ((rc = sqlite3_step(s)) == SQLITE_ROW) roots.push_back(uint32_t(sqlite3_column_int64(s, 0)));
  sqlite3_finalize(s);
  if (rc != SQLITE_DONE) return QStringLiteral("the schema cannot be read (%1)").arg(rc);
  for (const uint32_t root : roots)
    if (!(why = rootWhy(root)).isEmpty()) return why;
  return QString();
}

}  // namespace QVCatalogFileCheck
