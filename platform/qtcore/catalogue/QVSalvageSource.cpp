// The damaged store's read-only connection, and the mended copy of a file without its header.
#include "QVSalvageSource.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <QFile>

#include <algorithm>
#include <cstring>
#include <vector>

#include "QVCatalogConnection.h"
#include "QVCatalogStatement.h"
#include "QVLog.h"
#include "QVSqliteProcess.h"

namespace {

constexpr unsigned char kSourceMagic[16] = {'S', 'Q', 'L', 'i', 't', 'e', ' ', 'f',
                                            'o', 'r', 'm', 'a', 't', ' ', '3', 0};

uint32_t SourceBigEndian(const unsigned char* at, int bytes) {
  uint32_t value = 0;
  for (int i = 0; i < bytes; ++i) value = (value << 8) | at[i];
  return value;
}

void SourcePut(unsigned char* at, uint32_t value, int bytes) {
  for (int i = bytes - 1; i >= 0; --i, value >>= 8) at[i] = static_cast<unsigned char>(value & 0xff);
}

// Whether the 12 bytes at page (a page's first bytes, or page 1's after its header) start a
// b-tree page of size pageSize: its kind, its cell count and content start within the page, the
// first cell's place between them.
bool SourceBTreeHeader(const unsigned char* page, int pageSize, const unsigned char* firstCell) {
  const unsigned kind = page[0];
  if (kind != 2 && kind != 5 && kind != 10 && kind != 13) return false;
  const uint32_t freeblock = SourceBigEndian(page + 1, 2);
  const uint32_t cells = SourceBigEndian(page + 3, 2);
  uint32_t content = SourceBigEndian(page + 5, 2);
  if (content == 0) content = 65536;
  const uint32_t header = kind == 2 || kind == 5 ? 12 : 8;
  if (page[7] > 60 || content > uint32_t(pageSize) || header + 2 * cells > content) return false;
  if (freeblock != 0 && (freeblock < header || freeblock >= uint32_t(pageSize))) return false;
  if (cells == 0 || !firstCell) return true;
  const uint32_t cell = SourceBigEndian(firstCell, 2);
  return cell >= content && cell < uint32_t(pageSize);
}

// The SQLite settings every salvage connection reads with.
void SourceConfigure(sqlite3* db) {
  // Read-only, with the schema untrusted (no function of the file's schema runs). The schema is
  // also writable for this connection, which can write nothing: so SQLite reads a file cut short
  // (its header counts more pages than it holds) up to the pages it does hold, where it would
  // refuse the whole file, and takes what it can of a schema it cannot fully read.
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 0, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, QVCatalogConnection::kMaxLength);
  QVCatalogConnection::exec(db, "PRAGMA writable_schema=ON; PRAGMA query_only=ON;");
  // One read transaction for the whole walk: each of its many short reads would otherwise take
  // and give back the file's locks.
  QVCatalogConnection::exec(db, "BEGIN;");
}

// Writes a copy of the file open as fd (size bytes) to the new file at to, with a header of page
// size pageSize in place of its first 100 bytes. Whether it was written whole.
bool SourceWriteMended(int fd, qint64 size, int pageSize, const QByteArray& to) {
  const int out = ::open(to.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
  if (out < 0) return false;
  std::vector<unsigned char> buffer(1 << 20);
  bool ok = true;
  for (qint64 at = 0; ok && at < size;) {
    const ssize_t got = ::pread(fd, buffer.data(), buffer.size(), at);
    if (got <= 0) {
      ok = false;
      break;
    }
    if (at == 0) {
      unsigned char* h = buffer.data();
      std::memset(h, 0, 100);
      std::memcpy(h, kSourceMagic, 16);
      SourcePut(h + 16, pageSize == 65536 ? 1 : uint32_t(pageSize), 2);
      h[18] = 1;  // legacy journal: the copy has no log to read
      h[19] = 1;
      h[21] = 64;  // the fixed payload fractions
      h[22] = 32;
      h[23] = 32;
      SourcePut(h + 24, 1, 4);                          // change counter
      SourcePut(h + 28, uint32_t(size / pageSize), 4);  // pages
      SourcePut(h + 40, 1, 4);                          // schema cookie
      SourcePut(h + 44, 4, 4);                          // schema format
      SourcePut(h + 56, 1, 4);                          // UTF-8
      SourcePut(h + 92, 1, 4);                          // the page count is valid for counter 1
      SourcePut(h + 96, SQLITE_VERSION_NUMBER, 4);
    }
    ok = ::write(out, buffer.data(), size_t(got)) == got;
    at += got;
  }
  ok = ::close(out) == 0 && ok;
  if (!ok) ::unlink(to.constData());
  return ok;
}

}  // namespace

int QVSalvageSource::guessPageSize(qint64 size, const std::function<bool(qint64, int, unsigned char*)>& read) {
  // Every b-tree page starts with its header: the size whose page starts hold the most headers,
  // the larger of two that hold about as many (the pages of half the size include those of the
  // whole size).
  int best = 0;
  int64_t bestHits = 0;
  std::vector<std::pair<int, int64_t>> hits;
  for (int pageSize = 512; pageSize <= 65536; pageSize *= 2) {
    const int64_t pages = size / pageSize;
    if (pages < 2) continue;
    int64_t found = 0;
    const int64_t step = std::max<int64_t>(1, pages / 4096);
    unsigned char head[12], cell[2];
    for (int64_t page = 1; page < pages; page += step) {
      const qint64 at = page * pageSize;
      if (!read(at, 12, head)) break;
      const unsigned kind = head[0];
      const int header = kind == 2 || kind == 5 ? 12 : 8;
      const bool hasCell = SourceBigEndian(head + 3, 2) > 0 && read(at + header, 2, cell);
      if (SourceBTreeHeader(head, pageSize, hasCell ? cell : nullptr)) found += step;
    }
    // Page 1's b-tree header follows the file's header.
    if (read(100, 12, head)) {
      const int header = head[0] == 5 ? 12 : 8;
      if (read(100 + header, 2, cell) && SourceBTreeHeader(head, pageSize, cell)) found += 1;
    }
    hits.emplace_back(pageSize, found);
    bestHits = std::max(bestHits, found);
  }
  if (bestHits == 0) return 0;
  for (const auto& [pageSize, found] : hits)
    if (found * 10 >= bestHits * 9) best = pageSize;
  return best;
}

QVSalvageSource::QVSalvageSource(const QString& path) {
  // A FIFO or a device set aside in a store's place holds nothing to salvage; SQLite's read-only
  // open of it would wait for a writer for ever.
  if (!QVCatalogConnection::isFileOrMissing(path)) return;
  QVSqlitePrepareProcess();
  const QByteArray name = QFile::encodeName(path);
  // SQLite reads the file first, through no descriptor of ours (closing one would end the locks
  // SQLite holds on the file for this process); only a file it takes for no database at all is
  // read by us, for its pages.
  if (sqlite3_open_v2(name.constData(), &fDb, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW, nullptr) == SQLITE_OK) {
    SourceConfigure(fDb);
    sqlite3_stmt* probe = nullptr;
    int rc = sqlite3_prepare_v2(fDb, "SELECT count(*) FROM sqlite_schema", -1, &probe, nullptr);
    if (rc == SQLITE_OK) rc = sqlite3_step(probe);
    sqlite3_finalize(probe);
    if ((rc & 0xff) != SQLITE_NOTADB) return;
    QVCatalogConnection::exec(fDb, "ROLLBACK;");
  }
  sqlite3_close(fDb);
  fDb = nullptr;
  const int fd = ::open(name.constData(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
  if (fd < 0) return;
  struct stat info {};
  const qint64 size = ::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) ? info.st_size : 0;
  if (size >= 1024) {
    fPageSize = guessPageSize(size, [fd, size](qint64 at, int bytes, unsigned char* out) {
      return at + bytes <= size && ::pread(fd, out, size_t(bytes), at) == bytes;
    });
    const QByteArray mended = name + ".mended-" + QByteArray::number(::getpid());
    ::unlink(mended.constData());
    if (fPageSize > 0 && SourceWriteMended(fd, size, fPageSize, mended))
      fMended = QFile::decodeName(mended);
    else
      fPageSize = 0;
  }
  ::close(fd);
  if (fMended.isEmpty()) return;
  QVLogUTF8("The damaged store's header is lost; it is read with pages of %d bytes\n", fPageSize);
  if (sqlite3_open_v2(QFile::encodeName(fMended).constData(), &fDb, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOFOLLOW,
                      nullptr) != SQLITE_OK) {
    sqlite3_close(fDb);
    fDb = nullptr;
    return;
  }
  SourceConfigure(fDb);
}

QVSalvageSource::~QVSalvageSource() {
  if (fDb) {
    QVCatalogConnection::exec(fDb, "ROLLBACK;");
    QVCatalogStatement::forget(fDb);
    sqlite3_close(fDb);
  }
  if (!fMended.isEmpty()) QFile::remove(fMended);
}
