// Listed items: the change count in meta and the set kept per catalogue, which a search over the
// photo table tests its rows with.
#include "QVCatalogListedItems.h"

#include <cstring>

#include "QVCatalogStatement.h"

namespace {

// The ids the bitmaps reach (8 MB a type at most; a catalogue's ids count up from 1).
constexpr int64_t kListedMaxId = int64_t(1) << 26;

// The columns of item the set depends on (their place in the table).
constexpr int kItemTypeColumn = 1;
constexpr int kItemFlagsColumn = 8;

int ListedChanges(sqlite3* db, int64_t* out) {
  QVCatalogStatement s(db, "SELECT CAST(value AS INTEGER) FROM meta WHERE key = ?1");
  s.bind(1, QString::fromLatin1(QVCatalogListedItems::kChangeCountKey));
  const int step = s.step();
  if (step != SQLITE_ROW && step != SQLITE_DONE) return step;
  *out = step == SQLITE_ROW ? s.int64(0) : 0;
  return SQLITE_OK;
}

int ListedRead(sqlite3* db, QVCatalogListedItems::Set* out) {
  QVCatalogStatement s(db, "SELECT id, type FROM item WHERE (flags & ?1) = 0 AND type BETWEEN 1 AND 63");
  s.bindInteger(1, QVCatalogListedItems::kHiddenFlags);
  int step;
  while ((step = s.step()) == SQLITE_ROW) {
    const int64_t id = s.int64(0);
    const int type = s.integer(1);
    if (id < 0 || id >= kListedMaxId) {
      out->complete = false;
      continue;
    }
    if (size_t(type) >= out->byType.size()) out->byType.resize(size_t(type) + 1);
    std::vector<uint64_t>& bits = out->byType[size_t(type)];
    const size_t word = size_t(id / 64);
    if (word >= bits.size()) bits.resize(std::max(word + 1, bits.size() * 2), 0);
    bits[word] |= uint64_t(1) << (id % 64);
  }
  return step == SQLITE_DONE ? SQLITE_OK : step;
}

bool ListedColumnDiffers(sqlite3* db, int column) {
  sqlite3_value* before = nullptr;
  sqlite3_value* after = nullptr;
  if (sqlite3_preupdate_old(db, column, &before) != SQLITE_OK || sqlite3_preupdate_new(db, column, &after) != SQLITE_OK ||
      !before || !after)
    return true;
  return sqlite3_value_type(before) != sqlite3_value_type(after) ||
         sqlite3_value_int64(before) != sqlite3_value_int64(after);
}

}  // namespace

int QVCatalogListedItems::bump(sqlite3* db) {
  QVCatalogStatement s(db,
                       "INSERT INTO meta (key, value) VALUES (?1, '1') ON CONFLICT(key) DO UPDATE SET value = "
                       "CAST(value AS INTEGER) + 1");
  s.bind(1, QString::fromLatin1(kChangeCountKey));
  return s.run();
}

bool QVCatalogListedItems::changesSet(sqlite3* db, int op, const char* database, const char* table) {
  if (!database || !table || std::strcmp(database, "main") != 0 || std::strcmp(table, "item") != 0) return false;
  if (op != SQLITE_UPDATE) return true;
  return ListedColumnDiffers(db, kItemTypeColumn) || ListedColumnDiffers(db, kItemFlagsColumn);
}

int QVCatalogListedItems::prepare(sqlite3* db, std::shared_ptr<const Set>* out) {
  int64_t changes = 0;
  int rc = ListedChanges(db, &changes);
  if (rc != SQLITE_OK) return rc;
  std::shared_ptr<const Set> set;
  {
    std::lock_guard<std::mutex> hold(fLock);
    if (fKept && fChanges == changes) set = fKept;
  }
  if (!set) {
    auto read = std::make_shared<Set>();
    rc = ListedRead(db, read.get());
    if (rc != SQLITE_OK) return rc;
    set = read;
    std::lock_guard<std::mutex> hold(fLock);
    fKept = set;
    fChanges = changes;
  }
  *out = std::move(set);
  return SQLITE_OK;
}
