// Change counts in the catalogue's meta table.
#include "QVCatalogChangeCount.h"

#include <QString>

#include "QVCatalogStatement.h"

// Gives a key with no row the count 0, the same as a key never bumped. On an SQLite error it
// returns that code and leaves out untouched.
int QVCatalogChangeCount::read(sqlite3* db, const char* key, int64_t* out) {
  QVCatalogStatement s(db, "SELECT CAST(value AS INTEGER) FROM meta WHERE key = ?1");
  s.bind(1, QString::fromLatin1(key));
  const int step = s.step();
  if (step != SQLITE_ROW && step != SQLITE_DONE) return step;
  *out = step == SQLITE_ROW ? s.int64(0) : 0;
  return SQLITE_OK;
}

// One upsert does both cases: the first bump inserts 1, and a later one turns a stored 4 into 5.
int QVCatalogChangeCount::bump(sqlite3* db, const char* key) {
  QVCatalogStatement s(db,
                       "INSERT INTO meta (key, value) VALUES (?1, '1') ON CONFLICT(key) DO UPDATE SET value = "
                       "CAST(value AS INTEGER) + 1");
  s.bind(1, QString::fromLatin1(key));
  return s.run();
}
