// The catalogue's connections, their pragmas and limits, and the readers' cancel check.
#include "QVCatalogConnection.h"

#include <QFile>

#include "QVCatalogFunctions.h"
#include "QVCatalogOpen.h"
#include "QVExploreService.h"

namespace QVCatalogConnection {

namespace {

thread_local std::function<bool()> tCatalogCancel;

// Every few hundred virtual-machine steps of a read: 1 stops it.
int CatalogReadProgress(void*) { return readCancelled() ? 1 : 0; }

int CatalogOpen(const QString& name, bool memory, int flags, sqlite3** outDb) {
  const QByteArray bytes = memory ? name.toUtf8() : QFile::encodeName(name);
  int rc = QVCatalogOpen::open(bytes.constData(), memory, flags, outDb);
  if (rc != SQLITE_OK) return rc;
  rc = QVCatalogFunctions::install(*outDb);
  if (rc != SQLITE_OK) {
    sqlite3_close(*outDb);
    *outDb = nullptr;
  }
  return rc;
}

}  // namespace

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

bool isFileOrMissing(const QString& path) {
  return QVCatalogOpen::isFileOrMissing(QFile::encodeName(path).constData());
}

int openWriter(const QString& name, bool memory, bool create, sqlite3** outDb) {
  const bool existed = memory || QFile::exists(name);
  int rc = CatalogOpen(name, memory, SQLITE_OPEN_READWRITE | (create ? SQLITE_OPEN_CREATE : 0), outDb);
  if (rc != SQLITE_OK) return rc;
  if (!existed) QFile::setPermissions(name, QFile::ReadOwner | QFile::WriteOwner);
  rc = QVCatalogOpen::makeWriter(*outDb, memory);
  if (rc != SQLITE_OK) {
    sqlite3_close(*outDb);
    *outDb = nullptr;
  }
  return rc;
}

int openReader(const QString& name, bool memory, sqlite3** outDb) {
  int rc = CatalogOpen(name, memory, SQLITE_OPEN_READONLY, outDb);
  if (rc != SQLITE_OK) return rc;
  rc = exec(*outDb, "PRAGMA query_only=ON;");
  // A search reads a hit's item and photo rows from pages all over the file: mapped, a page
  // is a memory read, not a read call copying it into the connection's small page cache (a
  // large search at 1 M photos reads half as fast through those calls). Up to SQLite's limit
  // of this build (2 GiB; the rest of a larger file is read as before). No effect in memory.
  if (rc == SQLITE_OK && !memory) rc = exec(*outDb, "PRAGMA mmap_size=2147418112;");
  if (rc != SQLITE_OK) {
    sqlite3_close(*outDb);
    *outDb = nullptr;
    return rc;
  }
  sqlite3_progress_handler(*outDb, 200, CatalogReadProgress, nullptr);
  return SQLITE_OK;
}

ScopedCancel::ScopedCancel(std::function<bool()> cancelled) : fPrevious(std::move(tCatalogCancel)) {
  tCatalogCancel = std::move(cancelled);
}

ScopedCancel::~ScopedCancel() { tCatalogCancel = std::move(fPrevious); }

std::function<bool()> exchangeCancel(std::function<bool()> cancelled) {
  std::function<bool()> previous = std::move(tCatalogCancel);
  tCatalogCancel = std::move(cancelled);
  return previous;
}

bool readCancelled() {
  // The service's stop cancels the reads still running; the catalogue in memory that serves
  // before a start and after a stop is not stopped.
  if (QVExploreService::sAboutToShutdown.load(std::memory_order_relaxed) &&
      QVExploreService::sRunning.load(std::memory_order_relaxed))
    return true;
  return tCatalogCancel && tCatalogCancel();
}

}  // namespace QVCatalogConnection
