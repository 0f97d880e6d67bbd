// Listed items: the change count in meta, the set kept per catalogue, and the SQL function a
// search statement over the photo table tests its rows with.
#include "QVCatalogListedItems.h"

#include <cstring>

#include "QVCatalogStatement.h"

namespace {

thread_local const QVCatalogListedItems::Set* tListedItems = nullptr;

// The columns of item the set depends on (their place in the table).
constexpr int kItemTypeColumn = 1;
constexpr int kItemFlagsColumn = 8;

// qv_listed(id, types).
void ListedFunction(sqlite3_context* context, int, sqlite3_value** values) {
  if (!tListedItems) {
    sqlite3_result_error(context, "qv_listed: no set prepared on this thread", -1);
    return;
  }
  sqlite3_result_int(context,
                     tListedItems->listed(sqlite3_value_int64(values[0]), sqlite3_value_int64(values[1])) ? 1 : 0);
}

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
    if (id < 0 || id > (int64_t(1) << 40)) continue;
    if (uint64_t(id) >= out->types.size()) out->types.resize(std::max(size_t(id) + 1, out->types.size() * 2), 0);
    out->types[size_t(id)] = uint8_t(s.integer(1));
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

int QVCatalogListedItems::install(sqlite3* db) {
  return sqlite3_create_function(db, "qv_listed", 2, SQLITE_UTF8, nullptr, ListedFunction, nullptr, nullptr);
}

QVCatalogListedItems::Scope::~Scope() {
  if (fActive) tListedItems = fPrevious;
}

int QVCatalogListedItems::prepare(sqlite3* db, Scope* scope) {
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
  scope->fSet = std::move(set);
  if (!scope->fActive) {
    scope->fPrevious = tListedItems;
    scope->fActive = true;
  }
  tListedItems = scope->fSet.get();
  return SQLITE_OK;
}
