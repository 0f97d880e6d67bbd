// The catalogue's creation script and upgrade steps.
#include "QVCatalogSchema.h"

#include <QByteArray>

namespace QVCatalogSchema {

const char* createVersion1() {
  return "CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT);"
         "INSERT INTO meta VALUES ('schema_version', '1'), ('database_guid', ?1), ('restored', '0');";
}

namespace {

// Version 1 → 2: folders, photos and videos, volumes, the names dictionary, and the tables the
// queries fill (keywords, albums, orders, smart albums, publishing, the text index).
const char kCatalogStep1To2[] = R"sql(
CREATE TABLE volume (
  id INTEGER PRIMARY KEY,
  uuid TEXT UNIQUE,
  mount_path TEXT NOT NULL,
  name TEXT,
  online INTEGER NOT NULL DEFAULT 1);
CREATE TABLE item (
  id INTEGER PRIMARY KEY,
  type INTEGER NOT NULL,
  origin INTEGER NOT NULL DEFAULT 1,
  guid BLOB UNIQUE,
  parent_id INTEGER,
  volume_id INTEGER REFERENCES volume(id),
  name TEXT NOT NULL DEFAULT '',
  rel_path TEXT,
  flags INTEGER NOT NULL DEFAULT 0,
  sync_state INTEGER NOT NULL DEFAULT 0,
  sync_policy INTEGER NOT NULL DEFAULT 0,
  sort_type INTEGER NOT NULL DEFAULT 0,
  sort_asc INTEGER NOT NULL DEFAULT 1,
  sort_folders_top INTEGER NOT NULL DEFAULT 1,
  rev INTEGER NOT NULL DEFAULT 0,
  added_at INTEGER,
  changed_at INTEGER);
CREATE INDEX item_parent_name ON item(parent_id, name);
CREATE UNIQUE INDEX item_folder_path ON item(volume_id, rel_path) WHERE type = 1;
CREATE INDEX item_container_type ON item(type) WHERE type IN (1, 3, 8);
CREATE TABLE photo (
  item_id INTEGER PRIMARY KEY REFERENCES item(id) ON DELETE CASCADE,
  file_size INTEGER,
  mtime INTEGER,
  file_type INTEGER,
  capture_date INTEGER,
  edit_date INTEGER,
  rating INTEGER NOT NULL DEFAULT 0,
  label INTEGER NOT NULL DEFAULT 0,
  user_flags INTEGER NOT NULL DEFAULT 0,
  nde_bits INTEGER NOT NULL DEFAULT 0,
  settings_state INTEGER NOT NULL DEFAULT 0,
  width INTEGER,
  height INTEGER,
  orientation INTEGER,
  megapixels REAL,
  camera_id INTEGER,
  lens_id INTEGER,
  author_id INTEGER,
  place_id INTEGER,
  iso INTEGER,
  aperture REAL,
  shutter REAL,
  focal_length REAL,
  exposure_bias REAL,
  gps_lat REAL,
  gps_lon REAL,
  gps_alt REAL,
  raw_tier INTEGER,
  layer_count INTEGER,
  duration_ms INTEGER,
  grouped_jpg_id INTEGER,
  md_format INTEGER NOT NULL DEFAULT 1,
  props TEXT);
CREATE INDEX photo_capture_rating ON photo(capture_date, rating);
CREATE INDEX photo_rating_capture ON photo(rating, capture_date);
CREATE INDEX photo_label ON photo(label) WHERE label <> 0;
CREATE INDEX photo_user_flags ON photo(user_flags) WHERE user_flags <> 0;
CREATE TABLE dict (
  id INTEGER PRIMARY KEY,
  kind INTEGER NOT NULL,
  value TEXT NOT NULL,
  UNIQUE(kind, value));
CREATE TABLE keyword (
  id INTEGER PRIMARY KEY,
  parent_id INTEGER,
  name TEXT NOT NULL,
  path TEXT UNIQUE);
CREATE TABLE photo_keyword (
  item_id INTEGER NOT NULL REFERENCES item(id) ON DELETE CASCADE,
  keyword_id INTEGER NOT NULL REFERENCES keyword(id) ON DELETE CASCADE,
  PRIMARY KEY(item_id, keyword_id)) WITHOUT ROWID;
CREATE TABLE album_member (
  album_id INTEGER NOT NULL REFERENCES item(id) ON DELETE CASCADE,
  item_id INTEGER NOT NULL REFERENCES item(id) ON DELETE CASCADE,
  position INTEGER NOT NULL DEFAULT 0,
  PRIMARY KEY(album_id, item_id)) WITHOUT ROWID;
CREATE TABLE custom_order (
  container_id INTEGER NOT NULL REFERENCES item(id) ON DELETE CASCADE,
  item_id INTEGER NOT NULL REFERENCES item(id) ON DELETE CASCADE,
  position INTEGER NOT NULL,
  PRIMARY KEY(container_id, item_id)) WITHOUT ROWID;
CREATE TABLE smart_album (
  item_id INTEGER PRIMARY KEY REFERENCES item(id) ON DELETE CASCADE,
  query TEXT NOT NULL);
CREATE TABLE publish (
  item_id INTEGER NOT NULL REFERENCES item(id) ON DELETE CASCADE,
  service TEXT NOT NULL,
  remote_id TEXT,
  published_at INTEGER,
  PRIMARY KEY(item_id, service)) WITHOUT ROWID;
CREATE VIRTUAL TABLE item_text USING fts5(name, title, description, keywords, content='', tokenize='trigram');
INSERT OR REPLACE INTO meta VALUES ('last_clean_close', '0'), ('created_by', ''), ('upgraded_from', '1'),
  ('max_item_id', '0');
)sql";

// Version 2 → 3: the indexes the searches and the organisation read by: a keyword's photos, an
// item's albums, a JPEG's raw.
const char kCatalogStep2To3[] = R"sql(
CREATE INDEX photo_keyword_keyword ON photo_keyword(keyword_id, item_id);
CREATE INDEX album_member_item ON album_member(item_id);
CREATE INDEX photo_grouped_jpg ON photo(grouped_jpg_id) WHERE grouped_jpg_id IS NOT NULL;
)sql";

// Version 3 → 4: what the preview generation records of a photo: its corrupt state (0 none, 1
// corrupt, 2 sidecar conflict, 3 errors while processing), its processing errors and when it
// was last processed (seconds since 1970, null never).
const char kCatalogStep3To4[] = R"sql(
ALTER TABLE photo ADD COLUMN corrupt_state INTEGER NOT NULL DEFAULT 0;
ALTER TABLE photo ADD COLUMN processing_errors INTEGER NOT NULL DEFAULT 0;
ALTER TABLE photo ADD COLUMN processed_at INTEGER;
)sql";

// Version 4 → 5: two indexes, no change to any row (a program of version 4 refuses the file as
// newer; the sqlite3 shell reads and writes it as before, since both use built-in functions only):
// the items the text index does not hold yet (what a text search tests on its rows), and a
// folder's entries by their name in lower case (a raw file's JPEG and a JPEG's raw files are
// found by it, where a scan of the folder per file made cataloguing a large folder quadratic).
const char kCatalogStep4To5[] = R"sql(
CREATE INDEX item_not_text_indexed ON item(id) WHERE (flags & 64) = 0;
CREATE INDEX item_parent_lower_name ON item(parent_id, lower(name));
)sql";

// Version 5 → 6: a photo's place (photo.place_id, a dictionary entry of kind 4) is its record's
// city, the same text a search reads from the record (a text value of "city", not empty); the
// rows whose place differs (before, only generated catalogues wrote it) are set from their
// records, and an index finds a place's photos. Built-in functions only, in plain statements
// (no schema object calls a JSON function), so the sqlite3 shell still reads and writes the file.
const char kCatalogStep5To6[] = R"sql(
CREATE TEMP TABLE step_city AS SELECT item_id, CASE WHEN json_valid(props) AND json_type(props, '$.city') = 'text'
  THEN json_extract(props, '$.city') END AS city FROM photo;
INSERT OR IGNORE INTO dict (kind, value) SELECT DISTINCT 4, city FROM step_city WHERE city <> '';
UPDATE photo SET place_id = c.place FROM (SELECT s.item_id, d.id AS place FROM step_city s LEFT JOIN dict d
  ON d.kind = 4 AND d.value = s.city AND s.city <> '') AS c WHERE photo.item_id = c.item_id
  AND photo.place_id IS NOT c.place;
DROP TABLE step_city;
CREATE INDEX photo_place ON photo(place_id) WHERE place_id IS NOT NULL;
)sql";

// Version 6 → 7: the record's country, state, sublocation, camera make and camera model, each as
// the city is (a dictionary entry of kinds 5 to 9 in a column of its own, the text value of its
// key in the record when not empty, and an index of its photos); camera_id keeps the record's
// combined camera text. Only rows that name one of them are written. Built-in functions only,
// in plain statements, as in the step before.
const char kCatalogStep6To7[] = R"sql(
ALTER TABLE photo ADD COLUMN country_id INTEGER;
ALTER TABLE photo ADD COLUMN state_id INTEGER;
ALTER TABLE photo ADD COLUMN sublocation_id INTEGER;
ALTER TABLE photo ADD COLUMN make_id INTEGER;
ALTER TABLE photo ADD COLUMN model_id INTEGER;
CREATE TEMP TABLE step_text AS SELECT * FROM (SELECT item_id,
  nullif(CASE WHEN json_valid(props) AND json_type(props, '$.country') = 'text' THEN json_extract(props, '$.country') END, '') AS country,
  nullif(CASE WHEN json_valid(props) AND json_type(props, '$.state') = 'text' THEN json_extract(props, '$.state') END, '') AS state,
  nullif(CASE WHEN json_valid(props) AND json_type(props, '$.sublocation') = 'text' THEN json_extract(props, '$.sublocation') END, '')
    AS sublocation,
  nullif(CASE WHEN json_valid(props) AND json_type(props, '$.make') = 'text' THEN json_extract(props, '$.make') END, '') AS make,
  nullif(CASE WHEN json_valid(props) AND json_type(props, '$.model') = 'text' THEN json_extract(props, '$.model') END, '') AS model
  FROM photo)
  WHERE coalesce(country, state, sublocation, make, model) IS NOT NULL;
INSERT OR IGNORE INTO dict (kind, value) SELECT DISTINCT 5, country FROM step_text WHERE country IS NOT NULL;
INSERT OR IGNORE INTO dict (kind, value) SELECT DISTINCT 6, state FROM step_text WHERE state IS NOT NULL;
INSERT OR IGNORE INTO dict (kind, value) SELECT DISTINCT 7, sublocation FROM step_text WHERE sublocation IS NOT NULL;
INSERT OR IGNORE INTO dict (kind, value) SELECT DISTINCT 8, make FROM step_text WHERE make IS NOT NULL;
INSERT OR IGNORE INTO dict (kind, value) SELECT DISTINCT 9, model FROM step_text WHERE model IS NOT NULL;
UPDATE photo SET country_id = c.country, state_id = c.state, sublocation_id = c.sublocation, make_id = c.make,
  model_id = c.model FROM (SELECT s.item_id, d5.id AS country, d6.id AS state, d7.id AS sublocation, d8.id AS make,
  d9.id AS model FROM step_text s LEFT JOIN dict d5 ON d5.kind = 5 AND d5.value = s.country
  LEFT JOIN dict d6 ON d6.kind = 6 AND d6.value = s.state LEFT JOIN dict d7 ON d7.kind = 7 AND d7.value = s.sublocation
  LEFT JOIN dict d8 ON d8.kind = 8 AND d8.value = s.make LEFT JOIN dict d9 ON d9.kind = 9 AND d9.value = s.model) AS c
  WHERE photo.item_id = c.item_id;
DROP TABLE step_text;
CREATE INDEX photo_country ON photo(country_id) WHERE country_id IS NOT NULL;
CREATE INDEX photo_state ON photo(state_id) WHERE state_id IS NOT NULL;
CREATE INDEX photo_sublocation ON photo(sublocation_id) WHERE sublocation_id IS NOT NULL;
CREATE INDEX photo_make ON photo(make_id) WHERE make_id IS NOT NULL;
CREATE INDEX photo_model ON photo(model_id) WHERE model_id IS NOT NULL;
)sql";

// Version 7 → 8: each record text's index also holds the photo's capture date and rating, so that
// a search for a text sorted by capture date (the grid's default), with or without a date range or
// a rating, reads its hits from the index alone, not from each hit's photo row; an index that holds
// the text alone finds nothing the new one does not, so it goes (if there: a bulk load cut short
// drops the place's while it runs). No row changes. Built-in functions only, as in the steps before.
const char kCatalogStep7To8[] = R"sql(
DROP INDEX IF EXISTS photo_place;
DROP INDEX IF EXISTS photo_country;
DROP INDEX IF EXISTS photo_state;
DROP INDEX IF EXISTS photo_sublocation;
DROP INDEX IF EXISTS photo_make;
DROP INDEX IF EXISTS photo_model;
CREATE INDEX photo_place_capture_rating ON photo(place_id, capture_date, rating) WHERE place_id IS NOT NULL;
CREATE INDEX photo_country_capture_rating ON photo(country_id, capture_date, rating) WHERE country_id IS NOT NULL;
CREATE INDEX photo_state_capture_rating ON photo(state_id, capture_date, rating) WHERE state_id IS NOT NULL;
CREATE INDEX photo_sublocation_capture_rating ON photo(sublocation_id, capture_date, rating)
  WHERE sublocation_id IS NOT NULL;
CREATE INDEX photo_make_capture_rating ON photo(make_id, capture_date, rating) WHERE make_id IS NOT NULL;
CREATE INDEX photo_model_capture_rating ON photo(model_id, capture_date, rating) WHERE model_id IS NOT NULL;
)sql";

// Version 8 → 9: what a search read of the whole catalogue before it could answer, kept in the
// file so that the first search of a process reads only its hits.
// - Each keyword link holds its photo's rating and capture date (NULL while the item has no photo
//   row), and the links' index by keyword holds them beside it: a keyword's photos with a rating
//   or in a date range are one range of it per rating value, not a probe of every candidate. The
//   table is rebuilt with them (3 M links: a third of the time an UPDATE of each took).
// - Items that are no photo, or that are removed or not catalogued (flags & 5), are few: their
//   own index tells the search which of its hits are not listed photos.
// - The listed items (neither removed nor not catalogued) are counted per type.
// Triggers keep the copies and the counts in step with whatever writes the file (the sqlite3 shell
// too); they call no function, so a connection that trusts no schema runs them. Built-in functions
// only, in plain statements, as in the steps before.
const char kCatalogStep8To9[] = R"sql(
CREATE TABLE photo_keyword_step (
  item_id INTEGER NOT NULL REFERENCES item(id) ON DELETE CASCADE,
  keyword_id INTEGER NOT NULL REFERENCES keyword(id) ON DELETE CASCADE,
  rating INTEGER,
  capture_date INTEGER,
  PRIMARY KEY(item_id, keyword_id)) WITHOUT ROWID;
INSERT INTO photo_keyword_step (item_id, keyword_id, rating, capture_date)
  SELECT pk.item_id, pk.keyword_id, p.rating, p.capture_date FROM photo_keyword pk LEFT JOIN photo p
  ON p.item_id = pk.item_id ORDER BY pk.item_id, pk.keyword_id;
DROP TABLE photo_keyword;
ALTER TABLE photo_keyword_step RENAME TO photo_keyword;
CREATE INDEX photo_keyword_rating_capture ON photo_keyword(keyword_id, rating, capture_date);
CREATE TRIGGER photo_keyword_copied AFTER INSERT ON photo_keyword WHEN NEW.rating IS NULL BEGIN
  UPDATE photo_keyword SET rating = p.rating, capture_date = p.capture_date FROM photo p
    WHERE p.item_id = NEW.item_id AND photo_keyword.item_id = NEW.item_id AND photo_keyword.keyword_id = NEW.keyword_id;
END;
CREATE TRIGGER photo_keyword_photo_added AFTER INSERT ON photo BEGIN
  UPDATE photo_keyword SET rating = NEW.rating, capture_date = NEW.capture_date WHERE item_id = NEW.item_id;
END;
CREATE TRIGGER photo_keyword_photo_changed AFTER UPDATE OF item_id, rating, capture_date ON photo
  WHEN OLD.item_id IS NOT NEW.item_id OR OLD.rating IS NOT NEW.rating OR OLD.capture_date IS NOT NEW.capture_date BEGIN
  UPDATE photo_keyword SET rating = NULL, capture_date = NULL WHERE item_id = OLD.item_id AND OLD.item_id IS NOT NEW.item_id;
  UPDATE photo_keyword SET rating = NEW.rating, capture_date = NEW.capture_date WHERE item_id = NEW.item_id;
END;
CREATE TRIGGER photo_keyword_photo_removed AFTER DELETE ON photo BEGIN
  UPDATE photo_keyword SET rating = NULL, capture_date = NULL WHERE item_id = OLD.item_id;
END;
CREATE INDEX item_not_listed_photo ON item(type, flags) WHERE type <> 2 OR (flags & 5) <> 0;
CREATE TABLE item_count (type INTEGER PRIMARY KEY, listed INTEGER NOT NULL);
INSERT INTO item_count (type, listed) SELECT type, count(*) FROM item WHERE (flags & 5) = 0 GROUP BY type;
CREATE TRIGGER item_count_added AFTER INSERT ON item WHEN (NEW.flags & 5) = 0 BEGIN
  INSERT INTO item_count (type, listed) VALUES (NEW.type, 1) ON CONFLICT (type) DO UPDATE SET listed = listed + 1;
END;
CREATE TRIGGER item_count_removed AFTER DELETE ON item WHEN (OLD.flags & 5) = 0 BEGIN
  UPDATE item_count SET listed = listed - 1 WHERE type = OLD.type;
END;
CREATE TRIGGER item_count_changed AFTER UPDATE OF type, flags ON item
  WHEN OLD.type IS NOT NEW.type OR ((OLD.flags & 5) = 0) IS NOT ((NEW.flags & 5) = 0) BEGIN
  UPDATE item_count SET listed = listed - 1 WHERE type = OLD.type AND (OLD.flags & 5) = 0;
  INSERT INTO item_count (type, listed) SELECT NEW.type, 1 WHERE (NEW.flags & 5) = 0
    ON CONFLICT (type) DO UPDATE SET listed = listed + 1;
END;
)sql";

// Version 9 → 10: one item per path. Two files of one folder under one name (a move onto another
// photo's path made them) become one: of each such set the most recently changed item stays (a
// catalogued one before a path known only by its name or a removed one), with its marks and
// record, and takes the others' album places, keywords, custom orders, publishing records,
// versions and raw-and-JPEG links; the others go (their text index entries stay behind, as ids are
// never handed out again and every text search joins the items). Then a unique index keeps it so.
// Marks outside their ranges (a rating outside -1 to 5, a label outside 0 to 5) become 0. The photo
// rows are read without their indexes (a unary plus), so the planner leaves their statistics as
// they are. Built-in functions only, in plain statements, as in the steps before. The merge is also
// what a bulk load's end runs when the index it builds again finds a path held twice.
const char kCatalogMergeSamePaths[] = R"sql(
CREATE TEMP TABLE step_same_path AS SELECT id AS gone, kept FROM (SELECT id, first_value(id) OVER same AS kept,
  count(*) OVER same AS copies FROM item WHERE type IN (2, 4, 7) AND parent_id IS NOT NULL
  WINDOW same AS (PARTITION BY parent_id, name ORDER BY (flags & 5) <> 0, type = 4, changed_at DESC, rev DESC, id DESC
  ROWS BETWEEN UNBOUNDED PRECEDING AND UNBOUNDED FOLLOWING)) WHERE copies > 1 AND id <> kept;
INSERT OR IGNORE INTO album_member (album_id, item_id, position)
  SELECT m.album_id, s.kept, m.position FROM album_member m JOIN step_same_path s ON m.item_id = s.gone;
INSERT OR IGNORE INTO photo_keyword (item_id, keyword_id)
  SELECT s.kept, k.keyword_id FROM photo_keyword k JOIN step_same_path s ON k.item_id = s.gone;
INSERT OR IGNORE INTO custom_order (container_id, item_id, position)
  SELECT c.container_id, s.kept, c.position FROM custom_order c JOIN step_same_path s ON c.item_id = s.gone;
INSERT OR IGNORE INTO publish (item_id, service, remote_id, published_at)
  SELECT s.kept, p.service, p.remote_id, p.published_at FROM publish p JOIN step_same_path s ON p.item_id = s.gone;
UPDATE item SET parent_id = (SELECT kept FROM step_same_path WHERE gone = item.parent_id)
  WHERE type = 6 AND parent_id IN (SELECT gone FROM step_same_path);
UPDATE photo SET grouped_jpg_id = (SELECT kept FROM step_same_path WHERE gone = photo.grouped_jpg_id)
  WHERE +grouped_jpg_id IN (SELECT gone FROM step_same_path);
DELETE FROM item WHERE id IN (SELECT gone FROM step_same_path);
DROP TABLE step_same_path;
)sql";
const char kCatalogStepUniquePaths[] = R"sql(
CREATE UNIQUE INDEX item_file_path ON item(parent_id, name) WHERE type IN (2, 4, 7);
UPDATE photo SET rating = 0 WHERE +rating NOT BETWEEN -1 AND 5;
UPDATE photo SET label = 0 WHERE +label NOT BETWEEN 0 AND 5;
)sql";

// Version 10 → 11: marks still to be written into a photo's file (1) or its sidecar (2), recorded
// in the transaction that stores them and cleared once written, so that a write cut short (the
// process killed) is finished by a later start. A table of its own, no row changes.
const char kCatalogStepPendingWrites[] = R"sql(
CREATE TABLE pending_write (
  item_id INTEGER PRIMARY KEY REFERENCES item(id) ON DELETE CASCADE,
  what INTEGER NOT NULL,
  queued_at INTEGER NOT NULL);
)sql";

// Version 11 → 12: a folder's preview policy (0 none) and how many times it was made a catalogued
// root and asked to be watched. A root of before counts once for each and is watched.
const char kCatalogStepFolderPolicy[] = R"sql(
ALTER TABLE item ADD COLUMN preview_policy INTEGER NOT NULL DEFAULT 0;
ALTER TABLE item ADD COLUMN catalog_count INTEGER NOT NULL DEFAULT 0;
ALTER TABLE item ADD COLUMN watch_count INTEGER NOT NULL DEFAULT 0;
UPDATE item SET catalog_count = 1, watch_count = 1, flags = flags | 1024 WHERE type = 1 AND (flags & 8) <> 0;
)sql";

// Version 12 → 13: an album's colour label (1 red to 5 purple; no row: none).
const char kCatalogStepAlbumLabel[] = R"sql(
CREATE TABLE album_label (
  item_id INTEGER PRIMARY KEY REFERENCES item(id) ON DELETE CASCADE,
  label INTEGER NOT NULL);
)sql";

// Version 13 → 14: the photos whose records were read before they held the colour space, the lens
// maker and the camera's serial number and settings are marked to have those read from their
// files (4096, kFlagCameraFieldsPending); no record changes here. Built-in functions only, as in
// the steps before.
const char kCatalogStepCameraFields[] = R"sql(
UPDATE item SET flags = flags | 4096 WHERE type = 2 AND id IN (SELECT item_id FROM photo WHERE
  CASE WHEN json_valid(props) THEN json_type(props, '$.colorSpace') IS NULL ELSE 0 END);
)sql";

}  // namespace

const char* mergeSamePaths() { return kCatalogMergeSamePaths; }

const QList<Step>& steps() {
  // Made once and never destroyed: a catalogue writer thread still making a schema while the
  // process exits reads them after the exit handlers have run.
  static const QByteArray& sUniquePaths = *new QByteArray(QByteArray(kCatalogMergeSamePaths) + kCatalogStepUniquePaths);
  static const QList<Step>& sSteps = *new QList<Step>{
      {1, kCatalogStep1To2},           {2, kCatalogStep2To3},         {3, kCatalogStep3To4},
      {4, kCatalogStep4To5},           {5, kCatalogStep5To6},         {6, kCatalogStep6To7},
      {7, kCatalogStep7To8},           {8, kCatalogStep8To9},         {9, sUniquePaths.constData()},
      {10, kCatalogStepPendingWrites}, {11, kCatalogStepFolderPolicy}, {12, kCatalogStepAlbumLabel},
      {13, kCatalogStepCameraFields}};
  return sSteps;
}

}  // namespace QVCatalogSchema
