// The catalogue's text index over the SQLite C interface.
#include "QVCatalogText.h"

#include <QList>

#include "QVCatalogSchema.h"
#include "QVCatalogStatement.h"

namespace QVCatalogText {

namespace {

// The indexed values of one item, as its rows give them now (a record that is no valid JSON
// gives no title, description or keywords).
#define QV_CATALOG_TEXT_COLUMNS                                                                        \
  "i.name, "                                                                                           \
  "coalesce(CASE WHEN json_valid(p.props) THEN json_extract(p.props, '$.title') END, ''), "            \
  "coalesce(CASE WHEN json_valid(p.props) THEN json_extract(p.props, '$.description') END, ''), "      \
  "coalesce(CASE WHEN json_valid(p.props) AND json_type(p.props, '$.keywords') = 'array' THEN "        \
  "(SELECT group_concat(value, ' ') FROM json_each(p.props, '$.keywords') WHERE type = 'text') END, '')"
// Columns 0 to 3 are the indexed texts and column 4 the flags. The LEFT JOIN keeps items without a
// photo row, and coalesce turns their missing texts into '', so a folder Rome reads as Rome and
// three empty texts. The 'delete' insert and both kinds of add take their texts from the same
// macro: an entry can only be taken out with exactly the values it was put in with.
const char kCatalogTextValues[] =
    "SELECT " QV_CATALOG_TEXT_COLUMNS ", i.flags FROM item i LEFT JOIN photo p ON p.item_id = i.id WHERE i.id = ?1";
// Every item the index does not hold yet, in one statement (id order), then their marks.
const char kCatalogTextAllPending[] =
    "INSERT INTO item_text (rowid, name, title, description, keywords) SELECT i.id, " QV_CATALOG_TEXT_COLUMNS
    " FROM item i LEFT JOIN photo p ON p.item_id = i.id WHERE (i.flags & 64) = 0 ORDER BY i.id";
// Must run straight after kCatalogTextAllPending with the same condition: an item added between
// the two would be marked without having an entry.
const char kCatalogTextMarkAll[] = "UPDATE item SET flags = flags | 64 WHERE (flags & 64) = 0";
static_assert(QVCatalogSchema::kFlagTextIndexed == 64, "the statements above name the mark by its value");
#undef QV_CATALOG_TEXT_COLUMNS

// The index write of one item without its mark: outDone false when there was nothing to do.
int CatalogTextEntry(sqlite3* db, int64_t id, bool remove, bool* outDone) {
  *outDone = false;
  // The flags and the texts come from one row read, so the decision and the values written belong
  // to the same state of the item.
  QVCatalogStatement values(db, kCatalogTextValues);
  values.bind(1, id);
  int rc = values.step();
  if (rc == SQLITE_DONE) return SQLITE_OK;  // no such item
  if (rc != SQLITE_ROW) return rc;
  const int32_t flags = values.integer(4);
  const bool indexed = flags & QVCatalogSchema::kFlagTextIndexed;
  // An add goes on only for an unmarked item, a drop only for a marked one. Adding an item with
  // flags 64 gives indexed true against remove false, so nothing is written and outDone stays
  // false.
  if (indexed != remove) return SQLITE_OK;  // already as asked
  // The insert that names the table itself as a column is FTS5's command form: 'delete' takes out
  // the entry of that rowid, given its old values.
  QVCatalogStatement write(db, remove ? "INSERT INTO item_text (item_text, rowid, name, title, description, keywords) "
                                        "VALUES ('delete', ?1, ?2, ?3, ?4, ?5)"
                                      : "INSERT INTO item_text (rowid, name, title, description, keywords) "
                                        "VALUES (?1, ?2, ?3, ?4, ?5)");
  write.bind(1, id).bind(2, values.text(0)).bind(3, values.text(1)).bind(4, values.text(2)).bind(5, values.text(3));
  rc = write.run();
  *outDone = rc == SQLITE_OK;
  return rc;
}

// Sets or clears the index mark and keeps the other flags: flags 65 become 1 on a drop (65 & ~64,
// then | 0), and 1 becomes 65 on an add.
int CatalogTextMark(sqlite3* db, int64_t id, bool remove) {
  QVCatalogStatement mark(db, "UPDATE item SET flags = (flags & ~?2) | ?3 WHERE id = ?1");
  mark.bind(1, id).bind(2, QVCatalogSchema::kFlagTextIndexed).bind(3, remove ? 0 : QVCatalogSchema::kFlagTextIndexed);
  return mark.run();
}

// Entry first, mark second, and no mark when nothing was written. No transaction is opened here,
// so the caller's has to hold both writes together, or a failure in between leaves entry and mark
// disagreeing.
int CatalogTextWrite(sqlite3* db, int64_t id, bool remove) {
  bool done = false;
  const int rc = CatalogTextEntry(db, id, remove, &done);
  if (rc != SQLITE_OK || !done) return rc;
  return CatalogTextMark(db, id, remove);
}

}  // namespace

int drop(sqlite3* db, int64_t id) { return CatalogTextWrite(db, id, true); }

int add(sqlite3* db, int64_t id) { return CatalogTextWrite(db, id, false); }

// Each id may stand in ids once: marks are set only in the second loop, so a repeated id would
// still look unindexed and be inserted again. On an error the entries already written have no
// marks yet, so the caller must roll back.
int addMany(sqlite3* db, const QList<int64_t>& ids) {
  QList<int64_t> done;
  done.reserve(ids.size());
  for (int64_t id : ids) {
    bool wrote = false;
    const int rc = CatalogTextEntry(db, id, false, &wrote);
    if (rc != SQLITE_OK) return rc;
    // Missing items and those already in the index are left out, so the second loop updates only
    // rows that got an entry.
    if (wrote) done.append(id);
  }
  for (int64_t id : done) {
    const int rc = CatalogTextMark(db, id, false);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

int addAllPending(sqlite3* db) {
  int rc;
  {
    QVCatalogStatement all(db, kCatalogTextAllPending);
    rc = all.run();
  }
  if (rc != SQLITE_OK) return rc;
  QVCatalogStatement mark(db, kCatalogTextMarkAll);
  return mark.run();
}

int dropTree(sqlite3* db, int64_t id) {
  // The ids are collected before the first drop, because each drop updates the item table that the
  // query walks.
  QList<int64_t> ids;
  {
    // The mark is tested on the result, not during the descent: under an unmarked folder 1, a
    // marked photo 2 is still found. Parent links must form no loop, since UNION ALL would follow
    // it without end.
    QVCatalogStatement tree(db,
                            "WITH RECURSIVE sub(id) AS (SELECT ?1 UNION ALL SELECT item.id FROM item JOIN sub ON "
                            "item.parent_id = sub.id) SELECT item.id FROM item JOIN sub ON item.id = sub.id "
                            "WHERE (item.flags & ?2) <> 0");
    tree.bind(1, id).bind(2, QVCatalogSchema::kFlagTextIndexed);
    int rc;
    while ((rc = tree.step()) == SQLITE_ROW) ids.append(tree.int64(0));
    if (rc != SQLITE_DONE) return rc;
  }
  for (int64_t one : ids) {
    const int rc = drop(db, one);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

// The order matters: 'delete-all' empties the index without needing the old values, then the marks
// go, then every item is added. With the marks left in place, add would skip those items and still
// return SQLITE_OK.
int rebuild(sqlite3* db) {
  int rc;
  {
    QVCatalogStatement clear(db, "INSERT INTO item_text (item_text) VALUES ('delete-all')");
    rc = clear.run();
  }
  if (rc != SQLITE_OK) return rc;
  {
    QVCatalogStatement unmark(db, "UPDATE item SET flags = flags & ~?1 WHERE (flags & ?1) <> 0");
    unmark.bind(1, QVCatalogSchema::kFlagTextIndexed);
    rc = unmark.run();
  }
  if (rc != SQLITE_OK) return rc;
  QList<int64_t> ids;
  {
    QVCatalogStatement all(db, "SELECT id FROM item");
    while ((rc = all.step()) == SQLITE_ROW) ids.append(all.int64(0));
    if (rc != SQLITE_DONE) return rc;
  }
  for (int64_t id : ids) {
    rc = add(db, id);
    if (rc != SQLITE_OK) return rc;
  }
  return SQLITE_OK;
}

}  // namespace QVCatalogText
