// Change counts in the catalogue's meta table.
#include "QVCatalogChangeCount.h"

#include "QVCatalogStatementCache.h"

namespace {

// One statement with the key bound: its first step's result, the first column's value in *out.
int ChangeCountStep(sqlite3* db, const char* sql, const char* key, int64_t* out) {
  QVCatalogStatementCache::Use s(db, sql);
  int rc = s.prepared();
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(s.get(), 1, key, -1, SQLITE_STATIC);
  if (rc == SQLITE_OK) rc = sqlite3_step(s.get());
  if (rc == SQLITE_ROW && out) *out = sqlite3_column_int64(s.get(), 0);
  return rc;
}

}  // namespace

int QVCatalogChangeCount::read(sqlite3* db, const char* key, int64_t* out) {
  int64_t value = 0;
  const int step = ChangeCountStep(db, "SELECT CAST(value AS INTEGER) FROM meta WHERE key = ?1", key, &value);
  if (step != SQLITE_ROW && step != SQLITE_DONE) return step;
  *out = step == SQLITE_ROW ? value : 0;
  return SQLITE_OK;
}

int QVCatalogChangeCount::bump(sqlite3* db, const char* key) {
  const int step = ChangeCountStep(db,
                                   "INSERT INTO meta (key, value) VALUES (?1, '1') ON CONFLICT(key) DO UPDATE SET "
                                   "value = CAST(value AS INTEGER) + 1",
                                   key, nullptr);
  return step == SQLITE_DONE ? SQLITE_OK : step;
}
