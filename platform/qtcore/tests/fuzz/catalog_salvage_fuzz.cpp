// Fuzz target: arbitrary bytes as a damaged catalogue file, through the integrity check and
// the salvage into a new catalogue in memory. Whatever the bytes, the salvage ends, and the
// new catalogue passes its own integrity check.
#include <sqlite3.h>
#include <unistd.h>

#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>

#include <cstdint>
#include <cstdlib>
#include <string>

#include "QVCatalogSalvage.h"
#include "QVCatalogSchema.h"
#include "QVCatalogStatement.h"

namespace {

// A new catalogue of the current schema, in memory.
sqlite3* CatalogSalvageTarget() {
  sqlite3* db = nullptr;
  if (sqlite3_open(":memory:", &db) != SQLITE_OK) std::abort();
  sqlite3_stmt* statement = nullptr;
  const char* rest = QVCatalogSchema::createVersion1();
  while (rest && *rest) {
    const char* next = nullptr;
    if (sqlite3_prepare_v2(db, rest, -1, &statement, &next) != SQLITE_OK) std::abort();
    if (!statement) break;
    sqlite3_bind_text(statement, 1, "00000000-0000-0000-0000-000000000001", -1, SQLITE_STATIC);
    sqlite3_step(statement);
    sqlite3_finalize(statement);
    rest = next;
  }
  for (const QVCatalogSchema::Step& step : QVCatalogSchema::steps())
    if (sqlite3_exec(db, step.sql, nullptr, nullptr, nullptr) != SQLITE_OK) std::abort();
  return db;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static QTemporaryDir dir;  // removed when the binary ends
  const QString path = dir.path() + QStringLiteral("/damaged.sqlite");
  {
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate)) std::abort();
    file.write(reinterpret_cast<const char*>(data), qint64(size));
  }
  sqlite3* target = CatalogSalvageTarget();
  sqlite3_exec(target, "PRAGMA foreign_keys=ON; BEGIN;", nullptr, nullptr, nullptr);
  QVCatalogSalvageCounts counts;
  QVCatalogSalvage::salvage(path, target, &counts);
  sqlite3_exec(target, "COMMIT;", nullptr, nullptr, nullptr);
  sqlite3_stmt* check = nullptr;
  sqlite3_prepare_v2(target, "PRAGMA integrity_check", -1, &check, nullptr);
  if (sqlite3_step(check) != SQLITE_ROW ||
      std::string(reinterpret_cast<const char*>(sqlite3_column_text(check, 0))) != "ok")
    std::abort();
  sqlite3_finalize(check);
  sqlite3_stmt* orphans = nullptr;
  sqlite3_prepare_v2(target, "PRAGMA foreign_key_check", -1, &orphans, nullptr);
  if (sqlite3_step(orphans) == SQLITE_ROW) std::abort();  // a reference to a row that did not come
  sqlite3_finalize(orphans);
  QVCatalogStatement::forget(target);
  sqlite3_close(target);
  QFile::remove(path + QStringLiteral("-wal"));
  QFile::remove(path + QStringLiteral("-shm"));
  return 0;
}
