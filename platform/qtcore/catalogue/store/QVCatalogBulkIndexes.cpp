// The bulk load's deferred indexes over the SQLite C interface.
#include "QVCatalogBulkIndexes.h"

#include <QByteArray>
#include <QString>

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
    {"DROP INDEX IF EXISTS photo_keyword_keyword;",
     "CREATE INDEX IF NOT EXISTS photo_keyword_keyword ON photo_keyword(keyword_id, item_id);"},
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
};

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
  for (const CatalogDeferred& index : kCatalogDeferred)
    if (rc == SQLITE_OK) rc = QVCatalogConnection::exec(db, index.create);
  if (!cache.isEmpty()) {
    const int restored = QVCatalogConnection::exec(db, ("PRAGMA cache_size=" + cache + ";").constData());
    if (rc == SQLITE_OK) rc = restored;
  }
  if (rc == SQLITE_OK) rc = QVCatalogConnection::exec(db, kCatalogPairPending);
  if (rc == SQLITE_OK) rc = QVCatalogConnection::exec(db, "DELETE FROM meta WHERE key = 'bulk_load';");
  return rc;
}

}  // namespace QVCatalogBulkIndexes
