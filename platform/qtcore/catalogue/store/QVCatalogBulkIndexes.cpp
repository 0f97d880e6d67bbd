// The bulk load's deferred indexes over the SQLite C interface.
#include "QVCatalogBulkIndexes.h"

#include <QByteArray>
#include <QString>
#include <QThread>

#include <algorithm>

#include "QVCatalogConnection.h"
#include "QVCatalogStatement.h"
#include "QVCatalogTables.h"
#include "QVCatalogText.h"

namespace QVCatalogBulkIndexes {

namespace {

// The indexes of the current schema (QVCatalogSchema's steps: the same names and definitions)
// that the load neither reads nor needs for its constraints: the load looks its rows up by folder
// and name, by folder path, GUID, keyword path and dictionary value, which all stay (it writes the
// places and the other record texts but never looks photos up by them); it pairs RAW+JPEG files
// at its end, so the lower-case names are not read meanwhile. Those the load leaves empty (the
// JPEG partners, set at its end; the record texts it does not write) are kept while it runs:
// building one at the end reads the whole photo table, 0.3 s at 1 M photos even for an empty
// index. The others are dropped when it begins and built in one pass each at its end (an index
// the load fills costs more kept: with the places' and labels' the records of 1 M photos took
// about 5 s longer, against under 2 s to build both at the end). Every one is made again at the
// end if missing, so a catalogue left by a load that dropped more gets them all back.
struct CatalogDeferred {
  const char* drop;  // nullptr: kept during the load
  const char* create;
};
const CatalogDeferred kCatalogDeferred[] = {
    {"DROP INDEX IF EXISTS photo_capture_rating;",
     "CREATE INDEX IF NOT EXISTS photo_capture_rating ON photo(capture_date, rating);"},
    {"DROP INDEX IF EXISTS photo_rating_capture;",
     "CREATE INDEX IF NOT EXISTS photo_rating_capture ON photo(rating, capture_date);"},
    {"DROP INDEX IF EXISTS photo_label;", "CREATE INDEX IF NOT EXISTS photo_label ON photo(label) WHERE label <> 0;"},
    {nullptr, "CREATE INDEX IF NOT EXISTS photo_grouped_jpg ON photo(grouped_jpg_id) WHERE grouped_jpg_id IS NOT NULL;"},
    {"DROP INDEX IF EXISTS photo_keyword_rating_capture;",
     "CREATE INDEX IF NOT EXISTS photo_keyword_rating_capture ON photo_keyword(keyword_id, rating, capture_date);"},
    {"DROP INDEX IF EXISTS album_member_item;",
     "CREATE INDEX IF NOT EXISTS album_member_item ON album_member(item_id);"},
    {"DROP INDEX IF EXISTS item_not_text_indexed;",
     "CREATE INDEX IF NOT EXISTS item_not_text_indexed ON item(id) WHERE (flags & 64) = 0;"},
    {"DROP INDEX IF EXISTS item_parent_lower_name;",
     "CREATE INDEX IF NOT EXISTS item_parent_lower_name ON item(parent_id, lower(name));"},
    {"DROP INDEX IF EXISTS photo_place_capture_rating;",
     "CREATE INDEX IF NOT EXISTS photo_place_capture_rating ON photo(place_id, capture_date, rating) WHERE place_id "
     "IS NOT NULL;"},
    // The other record texts' columns, as the place's.
    {nullptr,
     "CREATE INDEX IF NOT EXISTS photo_country_capture_rating ON photo(country_id, capture_date, rating) WHERE "
     "country_id IS NOT NULL;"},
    {nullptr,
     "CREATE INDEX IF NOT EXISTS photo_state_capture_rating ON photo(state_id, capture_date, rating) WHERE state_id "
     "IS NOT NULL;"},
    {nullptr,
     "CREATE INDEX IF NOT EXISTS photo_sublocation_capture_rating ON photo(sublocation_id, capture_date, rating) "
     "WHERE sublocation_id IS NOT NULL;"},
    {nullptr,
     "CREATE INDEX IF NOT EXISTS photo_make_capture_rating ON photo(make_id, capture_date, rating) WHERE make_id IS "
     "NOT NULL;"},
    {nullptr,
     "CREATE INDEX IF NOT EXISTS photo_model_capture_rating ON photo(model_id, capture_date, rating) WHERE model_id "
     "IS NOT NULL;"},
    // The items a photo search does not list by its own tests: a photo row's item is in it only
    // when it is no photo or is hidden, which a load's photos never are.
    {nullptr,
     "CREATE INDEX IF NOT EXISTS item_not_listed_photo ON item(type, flags) WHERE type <> 2 OR (flags & 5) <> 0;"},
};

// The triggers of the current schema (QVCatalogSchema's steps: the same names and statements) that
// keep derived rows in step, each run for every row a load writes (a trigger program costs about
// as much again as a small insert: with these five a million photos' records took some 8 s
// longer): dropped when the load begins, their rows brought in step in one pass each at its end
// (kCatalogDerivedRows), and made again. The load's own links carry their photo's values; the
// triggers that follow a photo row's changes and removal stay.
const char* const kCatalogDeferredTriggers[][2] = {
    {"DROP TRIGGER IF EXISTS photo_keyword_copied;",
     "CREATE TRIGGER IF NOT EXISTS photo_keyword_copied AFTER INSERT ON photo_keyword WHEN NEW.rating IS NULL BEGIN\n"
     "  UPDATE photo_keyword SET rating = p.rating, capture_date = p.capture_date FROM photo p\n"
     "    WHERE p.item_id = NEW.item_id AND photo_keyword.item_id = NEW.item_id AND photo_keyword.keyword_id = "
     "NEW.keyword_id;\nEND;"},
    {"DROP TRIGGER IF EXISTS photo_keyword_photo_added;",
     "CREATE TRIGGER IF NOT EXISTS photo_keyword_photo_added AFTER INSERT ON photo BEGIN\n"
     "  UPDATE photo_keyword SET rating = NEW.rating, capture_date = NEW.capture_date WHERE item_id = NEW.item_id;\n"
     "END;"},
    {"DROP TRIGGER IF EXISTS item_count_added;",
     "CREATE TRIGGER IF NOT EXISTS item_count_added AFTER INSERT ON item WHEN (NEW.flags & 5) = 0 BEGIN\n"
     "  INSERT INTO item_count (type, listed) VALUES (NEW.type, 1) ON CONFLICT (type) DO UPDATE SET listed = listed "
     "+ 1;\nEND;"},
    {"DROP TRIGGER IF EXISTS item_count_removed;",
     "CREATE TRIGGER IF NOT EXISTS item_count_removed AFTER DELETE ON item WHEN (OLD.flags & 5) = 0 BEGIN\n"
     "  UPDATE item_count SET listed = listed - 1 WHERE type = OLD.type;\nEND;"},
    {"DROP TRIGGER IF EXISTS item_count_changed;",
     "CREATE TRIGGER IF NOT EXISTS item_count_changed AFTER UPDATE OF type, flags ON item\n"
     "  WHEN OLD.type IS NOT NEW.type OR ((OLD.flags & 5) = 0) IS NOT ((NEW.flags & 5) = 0) BEGIN\n"
     "  UPDATE item_count SET listed = listed - 1 WHERE type = OLD.type AND (OLD.flags & 5) = 0;\n"
     "  INSERT INTO item_count (type, listed) SELECT NEW.type, 1 WHERE (NEW.flags & 5) = 0\n"
     "    ON CONFLICT (type) DO UPDATE SET listed = listed + 1;\nEND;"},
};

// What those triggers keep, brought in step with the rows the load wrote: the links written
// without their photo's values (by another job, or before the photo row), before their index is
// built; the listed items' counts per type.
const char kCatalogDerivedRows[] =
    "UPDATE photo_keyword SET rating = p.rating, capture_date = p.capture_date FROM photo p WHERE "
    "photo_keyword.rating IS NULL AND p.item_id = photo_keyword.item_id;"
    "DELETE FROM item_count;"
    "INSERT INTO item_count (type, listed) SELECT type, count(*) FROM item WHERE (flags & 5) = 0 GROUP BY type;";

// The RAW+JPEG pairs the load left to its end (QVCatalogFileStore::Pairing::kLater), in one pass:
// every shown raw file without a partner takes the first JPEG of its folder named as it is up to
// its last dot, then "jpg" or "jpeg" in any case, as QVCatalogFileStore pairs one file at a time
// (rtrim with every other character of the name strips it back to its last dot). Read by the
// folder's lower-case names (item_parent_lower_name, built before).
const char kCatalogPairPending[] =
    "UPDATE photo SET grouped_jpg_id = (SELECT j.id FROM item r JOIN item j ON j.parent_id = r.parent_id WHERE "
    "r.id = photo.item_id AND lower(j.name) IN (lower(rtrim(r.name, replace(r.name, '.', '')) || 'jpg'), "
    "lower(rtrim(r.name, replace(r.name, '.', '')) || 'jpeg')) AND j.type = 2 AND (j.flags & 5) = 0 ORDER BY j.id "
    "LIMIT 1) WHERE grouped_jpg_id IS NULL AND item_id IN (SELECT id FROM item WHERE type = 2 AND (flags & 5) = 0 "
    "AND qv_file_type(name) = 1)";

}  // namespace

int begin(sqlite3* db) {
  int rc = QVCatalogTables::writeMeta(db, "bulk_load", QStringLiteral("1"));
  for (const CatalogDeferred& index : kCatalogDeferred)
    if (rc == SQLITE_OK && index.drop) rc = QVCatalogConnection::exec(db, index.drop);
  for (const auto& trigger : kCatalogDeferredTriggers)
    if (rc == SQLITE_OK) rc = QVCatalogConnection::exec(db, trigger[0]);
  return rc;
}

bool pending(sqlite3* db) { return QVCatalogTables::readMeta(db, "bulk_load") == QLatin1String("1"); }

int finish(sqlite3* db) {
  if (!pending(db)) return SQLITE_OK;
  // The text index first, while item_not_text_indexed is absent: its marks change every row.
  int rc = QVCatalogText::addAllPending(db);
  // SQLite sorts an index's entries in memory up to the page cache's size, by merging linked lists
  // whose every step misses the processor's caches: with the bulk load's 256 MiB cache a million
  // photos' capture index took 2 s, against 0.9 s when sorted in runs of 4 MiB that are then
  // merged from temporary files. The cache is small for the builds and as it was after them.
  QByteArray cache;
  if (rc == SQLITE_OK) {
    QVCatalogStatement size(db, "PRAGMA cache_size");
    if (size.step() == SQLITE_ROW) cache = QByteArray::number(qlonglong(size.int64(0)));
  }
  if (rc == SQLITE_OK && !cache.isEmpty()) rc = QVCatalogConnection::exec(db, "PRAGMA cache_size=-4096;");
  // The sorter merges its runs on threads of its own where the processors allow (3.5 to 2.5 s for
  // the keyword links' index at 1 M photos with four on eight processors); none after the builds.
  const int helpers = std::clamp(QThread::idealThreadCount() - 1, 0, 4);
  if (rc == SQLITE_OK && helpers > 0)
    rc = QVCatalogConnection::exec(db, QByteArray("PRAGMA threads=" + QByteArray::number(helpers) + ";").constData());
  if (rc == SQLITE_OK) rc = QVCatalogConnection::exec(db, kCatalogDerivedRows);
  for (const auto& trigger : kCatalogDeferredTriggers)
    if (rc == SQLITE_OK) rc = QVCatalogConnection::exec(db, trigger[1]);
  for (const CatalogDeferred& index : kCatalogDeferred)
    if (rc == SQLITE_OK) rc = QVCatalogConnection::exec(db, index.create);
  if (!cache.isEmpty()) {
    const int restored = QVCatalogConnection::exec(db, ("PRAGMA cache_size=" + cache + ";").constData());
    if (rc == SQLITE_OK) rc = restored;
  }
  if (helpers > 0) {
    const int alone = QVCatalogConnection::exec(db, "PRAGMA threads=0;");
    if (rc == SQLITE_OK) rc = alone;
  }
  if (rc == SQLITE_OK) rc = QVCatalogConnection::exec(db, kCatalogPairPending);
  if (rc == SQLITE_OK) rc = QVCatalogConnection::exec(db, "DELETE FROM meta WHERE key = 'bulk_load';");
  return rc;
}

}  // namespace QVCatalogBulkIndexes
