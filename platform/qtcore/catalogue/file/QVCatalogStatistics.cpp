// The planner statistics' age, from the catalogue's meta rows.
#include "QVCatalogStatistics.h"

#include "QVCatalogStatementCache.h"

namespace QVCatalogStatistics {

// On an error the outputs stay false and 0, which reads like a fresh, empty catalogue, so check
// the result first.
int stale(sqlite3* db, bool* outStale, int64_t* outSize) {
  *outStale = false;
  *outSize = 0;
  QVCatalogStatementCache::Use s(db,
                                 "SELECT (SELECT CAST(value AS INTEGER) FROM meta WHERE key = 'max_item_id'), (SELECT "
                                 "CAST(value AS INTEGER) FROM meta WHERE key = ?1)");
  int rc = s.prepared();
  if (rc == SQLITE_OK) rc = sqlite3_bind_text(s.get(), 1, kAnalysedKey, -1, SQLITE_STATIC);
  if (rc == SQLITE_OK) rc = sqlite3_step(s.get());
  if (rc != SQLITE_ROW) return rc == SQLITE_DONE ? SQLITE_ERROR : rc;
  const int64_t size = sqlite3_column_int64(s.get(), 0);
  // -1 marks a missing row, which is always stale, apart from a stored 0. With 1000 stored, 1100
  // is still fresh (100 <= 100) and 1101 stale; below 10 the quotient is 0, so any growth is
  // stale.
  const int64_t analysed = sqlite3_column_type(s.get(), 1) == SQLITE_NULL ? -1 : sqlite3_column_int64(s.get(), 1);
  *outSize = size;
  *outStale = !(analysed >= 0 && size - analysed <= analysed / kStaleDivisor);
  return SQLITE_OK;
}

}  // namespace QVCatalogStatistics
