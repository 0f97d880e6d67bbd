// The marks' change: its row read, made and written through the SQLite C interface.
#include "QVCatalogMarks.h"

#include "QVCatalogSchemaFacts.h"
#include "QVCatalogStatementCache.h"

namespace QVCatalogMarks {

int read(sqlite3* db, int64_t id, Row* out) {
  // The LEFT JOIN keeps an item that has no photo row: its photo columns then come back NULL.
  QVCatalogStatementCache::Use s(db,
                                 "SELECT i.type, i.flags, i.rev, i.changed_at, p.item_id, p.rating, p.label, "
                                 "p.user_flags FROM item i LEFT JOIN photo p ON p.item_id = i.id WHERE i.id = ?1");
  int rc = s.prepared();
  if (rc == SQLITE_OK) rc = sqlite3_bind_int64(s.get(), 1, id);
  if (rc == SQLITE_OK) rc = sqlite3_step(s.get());
  if (rc == SQLITE_DONE) return SQLITE_NOTFOUND;
  if (rc != SQLITE_ROW) return rc;
  // Filled apart from out, which stays untouched on every error return above.
  Row row;
  row.id = id;
  row.type = sqlite3_column_int(s.get(), 0);
  row.flags = sqlite3_column_int(s.get(), 1);
  row.revision = sqlite3_column_int64(s.get(), 2);
  row.changedAt = sqlite3_column_int64(s.get(), 3);
  // The join key cannot be NULL in a matched photo row, so NULL here means there is none, and the
  // marks keep their zeros.
  row.hasMedia = sqlite3_column_type(s.get(), 4) != SQLITE_NULL;
  if (row.hasMedia) {
    row.rating = sqlite3_column_int(s.get(), 5);
    row.label = sqlite3_column_int(s.get(), 6);
    row.userFlags = sqlite3_column_int(s.get(), 7);
  }
  *out = row;
  return SQLITE_OK;
}

// Starts from the stored row, so id, type and hasMedia pass through to write() unchanged.
Row next(const Row& stored, const Wanted& wanted, bool keepDates, int64_t now) {
  Row row = stored;
  row.rating = wanted.rating;
  row.label = wanted.label;
  row.userFlags = wanted.userFlags;
  row.flags = (stored.flags & ~QVCatalogSchema::kFlagBadFile) | (wanted.badFile ? QVCatalogSchema::kFlagBadFile : 0);
  row.flags &= ~QVCatalogSchema::kFlagNotCatalogued;
  // A stored revision of 7 becomes 8, or stays 7 with keepDates.
  row.revision = keepDates ? stored.revision : stored.revision + 1;
  row.changedAt = keepDates ? stored.changedAt : now;
  return row;
}

int write(sqlite3* db, const Row& row) {
  int rc;
  {
    // The text index bit comes from the row as it stands at the update, not from the earlier read:
    // ?2 has the bit masked out and flags & ?5 puts back the stored one.
    QVCatalogStatementCache::Use item(
        db, "UPDATE item SET flags = ?2 | (flags & ?5), rev = ?3, changed_at = ?4 WHERE id = ?1");
    sqlite3_stmt* s = item.get();
    rc = item.prepared();
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(s, 1, row.id);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(s, 2, row.flags & ~QVCatalogSchema::kFlagTextIndexed);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(s, 3, row.revision);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(s, 4, row.changedAt);
    if (rc == SQLITE_OK) rc = sqlite3_bind_int64(s, 5, QVCatalogSchema::kFlagTextIndexed);
    if (rc == SQLITE_OK) rc = sqlite3_step(s);
  }
  if (rc != SQLITE_DONE) return rc;
  // An UPDATE that matches no row also ends in SQLITE_DONE, so only the change count tells a
  // missing item. It must be read before the photo UPDATE replaces it.
  if (sqlite3_changes(db) != 1) return SQLITE_NOTFOUND;
  if (!row.hasMedia) return SQLITE_OK;
  QVCatalogStatementCache::Use media(db,
                                     "UPDATE photo SET rating = ?2, label = ?3, user_flags = ?4 WHERE item_id = ?1");
  sqlite3_stmt* s = media.get();
  rc = media.prepared();
  if (rc == SQLITE_OK) rc = sqlite3_bind_int64(s, 1, row.id);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 2, row.rating);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 3, row.label);
  if (rc == SQLITE_OK) rc = sqlite3_bind_int(s, 4, row.userFlags);
  if (rc == SQLITE_OK) rc = sqlite3_step(s);
  // An error here leaves the item's update already made, for the caller's transaction to roll
  // back.
  return rc == SQLITE_DONE ? SQLITE_OK : rc;
}

}  // namespace QVCatalogMarks
