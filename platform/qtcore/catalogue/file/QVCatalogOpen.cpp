// The catalogue connections' common opening.
#include "QVCatalogOpen.h"

#include <sys/stat.h>

#include <cerrno>

#include "QVSqliteProcess.h"

namespace QVCatalogOpen {

bool isFileOrMissing(const char* path) {
  struct stat info {};
  if (::lstat(path, &info) != 0) return errno == ENOENT;
  return S_ISREG(info.st_mode);
}

int open(const char* name, bool memory, int flags, sqlite3** outDb) {
  *outDb = nullptr;
  if (!memory && !isFileOrMissing(name)) return SQLITE_CANTOPEN;
  sqlite3* db = nullptr;
  flags |= SQLITE_OPEN_NOMUTEX;
  QVSqlitePrepareProcess();
  if (memory)
    flags |= SQLITE_OPEN_URI;
  else
    flags |= SQLITE_OPEN_NOFOLLOW;
  int rc = sqlite3_open_v2(name, &db, flags, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close(db);
    return rc;
  }
  sqlite3_extended_result_codes(db, 0);
  sqlite3_limit(db, SQLITE_LIMIT_LENGTH, kMaxLength);
  sqlite3_limit(db, SQLITE_LIMIT_SQL_LENGTH, 1024 * 1024);
  sqlite3_limit(db, SQLITE_LIMIT_EXPR_DEPTH, kMaxExpressionDepth);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
  // Another process's writer holds the file's write lock for a transaction at a time: a bulk
  // load's last about 10 s, so the writer waits longer than that before it answers busy; a reader
  // waits only out a checkpoint or a log's recovery.
  sqlite3_busy_timeout(db, (flags & SQLITE_OPEN_READWRITE) ? kWriterBusyMs : 5000);
  rc = sqlite3_exec(db, "PRAGMA foreign_keys=ON;", nullptr, nullptr, nullptr);
  if (rc != SQLITE_OK) {
    sqlite3_close(db);
    return rc;
  }
  *outDb = db;
  return SQLITE_OK;
}

int makeWriter(sqlite3* db, bool memory) {
  return sqlite3_exec(db, memory ? "PRAGMA synchronous=NORMAL;" : "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;",
                      nullptr, nullptr, nullptr);
}

}  // namespace QVCatalogOpen
