// The search sets' change marks through SQLite's pre-update hook, and their counts in meta.
#include "QVCatalogSetChanges.h"

#include <cstring>

#include "QVCatalogChangeCount.h"

namespace {

// The columns of item the listed items depend on (their place in the table).
constexpr int kSetChangesItemTypeColumn = 1;
constexpr int kSetChangesItemFlagsColumn = 8;

// Meant for an UPDATE inside the pre-update hook, where both the old and new values exist. A value
// that can't be read counts as different, so a failure costs a needless mark, not a missed one.
bool SetChangesColumnDiffers(sqlite3* db, int column) {
  sqlite3_value* before = nullptr;
  sqlite3_value* after = nullptr;
  if (sqlite3_preupdate_old(db, column, &before) != SQLITE_OK ||
      sqlite3_preupdate_new(db, column, &after) != SQLITE_OK || !before || !after)
    return true;
  // Types are compared too, since sqlite3_value_int64 reads NULL as 0 and a change from NULL to 0
  // would pass as none.
  return sqlite3_value_type(before) != sqlite3_value_type(after) ||
         sqlite3_value_int64(before) != sqlite3_value_int64(after);
}

// Cascaded deletes and triggers' writes included.
void SetChangesHook(void* marks, sqlite3* db, int op, const char* database, const char* table, sqlite3_int64,
                    sqlite3_int64) {
  auto* changed = static_cast<QVCatalogSetChanges*>(marks);
  if (QVCatalogSetChanges::changesKeywordLinks(database, table)) changed->keywordLinks = true;
  // Once marked, later rows skip the column comparison until bump clears the mark.
  if (!changed->listedItems && QVCatalogSetChanges::changesListedItems(db, op, database, table))
    changed->listedItems = true;
}

}  // namespace

void QVCatalogSetChanges::watch(sqlite3* db) { sqlite3_preupdate_hook(db, SetChangesHook, this); }

void QVCatalogSetChanges::unwatch(sqlite3* db) { sqlite3_preupdate_hook(db, nullptr, nullptr); }

int QVCatalogSetChanges::bump(sqlite3* db) {
  // Each mark is cleared only after its own count is bumped; if this first bump fails, both marks
  // stay set. The counts live in meta, which neither table test matches, so bumping them marks
  // nothing again.
  if (keywordLinks) {
    const int rc = QVCatalogChangeCount::bump(db, kKeywordLinksKey);
    if (rc != SQLITE_OK) return rc;
    keywordLinks = false;
  }
  if (listedItems) {
    const int rc = QVCatalogChangeCount::bump(db, kListedItemsKey);
    if (rc != SQLITE_OK) return rc;
    listedItems = false;
  }
  return SQLITE_OK;
}

bool QVCatalogSetChanges::changesKeywordLinks(const char* database, const char* table) {
  return database && table && std::strcmp(database, "main") == 0 &&
         (std::strcmp(table, "photo_keyword") == 0 || std::strcmp(table, "keyword") == 0);
}

bool QVCatalogSetChanges::changesListedItems(sqlite3* db, int op, const char* database, const char* table) {
  if (!database || !table || std::strcmp(database, "main") != 0 || std::strcmp(table, "item") != 0) return false;
  // Inserts and deletes count whatever their columns hold. An update taking flags from 0x20 to
  // 0x21 counts; one touching neither type nor flags doesn't.
  if (op != SQLITE_UPDATE) return true;
  return SetChangesColumnDiffers(db, kSetChangesItemTypeColumn) ||
         SetChangesColumnDiffers(db, kSetChangesItemFlagsColumn);
}
