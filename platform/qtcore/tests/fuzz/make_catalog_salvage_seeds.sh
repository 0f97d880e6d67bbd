#!/bin/sh
# Seeds of the salvage: a small catalogue of the current tables (made by the sqlite3 shell with
# small pages), the same file cut short, and one with a page overwritten.
set -eu
out=$1
db="$out/catalogue.sqlite"
rm -f "$db"
sqlite3 "$db" "PRAGMA page_size=512;
CREATE TABLE meta (key TEXT PRIMARY KEY, value TEXT);
INSERT INTO meta VALUES ('schema_version', '2'), ('database_guid', '6f1c1f0e-3b9a-4d55-9a57-1c1e5b0a7d21');
CREATE TABLE volume (id INTEGER PRIMARY KEY, uuid TEXT UNIQUE, mount_path TEXT NOT NULL, name TEXT, online INTEGER);
INSERT INTO volume VALUES (1, 'mount:/', '/', 'root', 1);
CREATE TABLE dict (id INTEGER PRIMARY KEY, kind INTEGER NOT NULL, value TEXT NOT NULL, UNIQUE(kind, value));
INSERT INTO dict VALUES (1, 1, 'Zelk T1'), (2, 2, 'Lens 50');
CREATE TABLE item (id INTEGER PRIMARY KEY, type INTEGER NOT NULL, origin INTEGER, guid BLOB UNIQUE, parent_id INTEGER,
  volume_id INTEGER, name TEXT NOT NULL, rel_path TEXT, flags INTEGER NOT NULL, sync_state INTEGER, sync_policy INTEGER,
  sort_type INTEGER, sort_asc INTEGER, sort_folders_top INTEGER, rev INTEGER, added_at INTEGER, changed_at INTEGER);
INSERT INTO item VALUES (1, 1, 1, randomblob(16), NULL, 1, 'photos', 'photos', 8, 0, 0, 0, 1, 1, 0, 1, 1),
  (2, 2, 1, randomblob(16), 1, NULL, 'a.jpg', NULL, 0, 0, 0, 0, 1, 1, 0, 1, 1),
  (3, 2, 1, randomblob(16), 1, NULL, 'b.jpg', NULL, 0, 0, 0, 0, 1, 1, 0, 1, 1),
  (4, 7, 1, randomblob(16), 9, NULL, 'orphan.mp4', NULL, 0, 0, 0, 0, 1, 1, 0, 1, 1);
CREATE TABLE photo (item_id INTEGER PRIMARY KEY, file_size INTEGER, mtime INTEGER, file_type INTEGER,
  capture_date INTEGER, edit_date INTEGER, rating INTEGER, label INTEGER, user_flags INTEGER, settings_state INTEGER,
  width INTEGER, height INTEGER, orientation INTEGER, megapixels REAL, camera_id INTEGER, lens_id INTEGER,
  author_id INTEGER, place_id INTEGER, iso INTEGER, aperture REAL, shutter REAL, focal_length REAL,
  exposure_bias REAL, gps_lat REAL, gps_lon REAL, gps_alt REAL, raw_tier INTEGER, layer_count INTEGER,
  duration_ms INTEGER, grouped_jpg_id INTEGER, md_format INTEGER, props TEXT);
INSERT INTO photo (item_id, file_size, mtime, file_type, capture_date, rating, label, user_flags, settings_state,
  width, height, orientation, camera_id, lens_id, iso, props) VALUES
  (2, 100, 1, 2, 1625393472, 4, 2, 0, 0, 8, 8, 1, 1, 2, 200, '{\"camera\":\"Zelk T1\"}'),
  (3, 200, 2, 2, NULL, 0, 0, 0, 0, 8, 8, 1, 99, NULL, 0, NULL);"
head -c 1536 "$db" >"$out/cut-short"
cp "$db" "$out/spoiled"
printf 'ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ' | dd of="$out/spoiled" bs=1 seek=2100 conv=notrunc 2>/dev/null
