// Listed items: the change count in meta and the set kept per catalogue, which a search over the
// photo table tests its rows with.
#include "QVCatalogListedItems.h"

#include "QVCatalogChangeCount.h"
#include "QVCatalogStatement.h"

namespace {

// From item_not_listed_photo alone (its condition, with the flags of kHiddenFlags, is the
// statement's): a pass over the items that are no photo or are hidden, not over every item.
int ListedRead(sqlite3* db, QVCatalogListedItems::Set* out) {
  static_assert(QVCatalogListedItems::kHiddenFlags == 5 && QVCatalogListedItems::kPhotoType == 2);
  QVCatalogStatement s(db,
                       "SELECT id, type, flags FROM item INDEXED BY item_not_listed_photo WHERE type <> 2 OR "
                       "(flags & 5) <> 0");
  int step;
  while ((step = s.step()) == SQLITE_ROW) {
    const int64_t id = s.int64(0);
    const int64_t type = s.int64(1);
    if (!out->others.add(id)) {
      out->complete = false;
      continue;
    }
    if ((s.int64(2) & QVCatalogListedItems::kHiddenFlags) != 0 || type < 1 || type > 63) continue;
    if (size_t(type) >= out->byType.size()) out->byType.resize(size_t(type) + 1);
    out->byType[size_t(type)].add(id);
  }
  return step == SQLITE_DONE ? SQLITE_OK : step;
}

}  // namespace

int QVCatalogListedItems::bump(sqlite3* db) { return QVCatalogChangeCount::bump(db, kChangeCountKey); }

int QVCatalogListedItems::prepare(sqlite3* db, std::shared_ptr<const Set>* out) {
  int64_t changes = 0;
  int rc = QVCatalogChangeCount::read(db, kChangeCountKey, &changes);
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
