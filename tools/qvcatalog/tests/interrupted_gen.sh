#!/bin/sh
# A bulk load (qvcatalog gen, the writer's bulk settings) killed in the middle leaves a catalogue
# that opens, is whole, holds exactly the transactions it committed with every row consistent,
# and takes writes again.
#   interrupted_gen.sh QVCATALOG
set -eu
Q=$1
command -v sqlite3 >/dev/null || { echo "sqlite3 shell missing (scripts/packages.txt)"; exit 1; }
d=$(mktemp -d)
trap 'kill -9 "${pid:-}" 2>/dev/null || true; rm -rf "$d"' EXIT
export ZELK_HOME="$d/home"
es="$d/ExploreService"
db="$es/Core/catalog.sqlite"
fail() { echo "FAIL: $*"; exit 1; }

# The photos committed in the catalogue as another process reads them: only the count is printed
# (".timeout" answers nothing, where "PRAGMA busy_timeout=N" prints N as a row of its own), and a
# query that fails, as on the file the writer has just made and not yet given its tables, counts as
# nothing committed.
committed_photos() {
  n=$(sqlite3 -cmd ".timeout 2000" "$1" "SELECT count(*) FROM photo;" 2>/dev/null) || n=0
  case "$n" in '' | *[!0-9]*) n=0 ;; esac
  echo "$n"
}
# A catalogue file of one page and no tables, as the writer leaves it between its open and its
# schema, reads as nothing committed.
mkdir "$d/new"
sqlite3 "$d/new/catalog.sqlite" "PRAGMA journal_mode=WAL;" >/dev/null
[ "$(committed_photos "$d/new/catalog.sqlite")" = 0 ] ||
  fail "a catalogue without tables read as $(committed_photos "$d/new/catalog.sqlite") photos committed"

# Parts of 5,000 photos: the writer's first commit comes within a second or two even under the
# sanitizers, and the open after the kill builds the deferred indexes over what a few parts stored
# (with the default parts of 50,000 the first commit took some 11 s there).
"$Q" --datastore "$es" gen --photos 400000 --folders 50 --seed 3 --part 5000 --root "$d/photos" >"$d/gen.out" 2>&1 &
pid=$!
# Wait for the first committed transaction, read by a second process while the load runs.
committed=0
for _ in $(seq 1 600); do
  kill -0 "$pid" 2>/dev/null || fail "gen ended before it was interrupted: $(cat "$d/gen.out")"
  if [ -f "$db" ]; then
    committed=$(committed_photos "$db")
    [ "$committed" -gt 0 ] && break
  fi
  sleep 0.2
done
[ "$committed" -gt 0 ] || fail "no transaction committed in 120 s"
# Let the next transaction start, then kill the writer in the middle of it.
sleep 1
kill -0 "$pid" 2>/dev/null || fail "gen ended before it was interrupted: $(cat "$d/gen.out")"
kill -9 "$pid"
wait "$pid" 2>/dev/null || true
[ -s "$db-wal" ] || echo "note: the write-ahead log was empty at the kill"

q() { sqlite3 "$db" "$1"; }
[ "$(q 'PRAGMA integrity_check;')" = ok ] || fail "integrity_check: $(q 'PRAGMA integrity_check;')"
photos=$(q "SELECT count(*) FROM photo;")
[ "$photos" -ge "$committed" ] || fail "$photos photos after the kill, $committed seen committed before it"
[ "$photos" -lt 420000 ] || fail "every photo stored: the load was not interrupted"
[ "$(q "SELECT count(*) FROM photo WHERE item_id NOT IN (SELECT id FROM item);")" = 0 ] || fail "photo rows without item"
[ "$(q "SELECT count(*) FROM item WHERE type = 2 AND id NOT IN (SELECT item_id FROM photo);")" = 0 ] ||
  fail "photo items without their photo row"
[ "$(q "SELECT count(*) FROM item WHERE (flags & 64) <> 0;")" = "$(q "SELECT count(*) FROM item_text_docsize;")" ] ||
  fail "text index entries and marks differ"
[ "$(q "SELECT count(*) FROM photo_keyword WHERE keyword_id NOT IN (SELECT id FROM keyword);")" = 0 ] ||
  fail "keywords of photos that name no keyword"
[ "$(q "SELECT (SELECT CAST(value AS INTEGER) FROM meta WHERE key = 'max_item_id') >= (SELECT max(id) FROM item);")" = 1 ] ||
  fail "the highest id handed out is below the highest id stored"
[ "$(q "SELECT value FROM meta WHERE key = 'last_clean_close';")" = 0 ] || fail "the kill left a clean-close mark"
[ "$(q "SELECT value FROM meta WHERE key = 'bulk_load';")" = 1 ] || fail "no mark of the bulk load's deferred indexes"
# A load of a build that deferred more indexes than this one (photo_country_capture_rating is kept during the
# load now) left the catalogue without them: the open builds those too.
[ -n "$(q "SELECT name FROM sqlite_master WHERE name = 'photo_country_capture_rating';")" ] || fail "the load dropped photo_country_capture_rating"
q "DROP INDEX photo_country_capture_rating;"

# The service opens it (a check after the unclean close), finds it sane, and writes to it.
"$Q" --datastore "$es" verify | grep -q '"sane":true' || fail "verify"
info=$("$Q" --datastore "$es" info) || fail "info: $info"
echo "$info" | grep -q "\"photos\":$photos[,}]" || fail "info counts differently: $info against $photos"
"$Q" --datastore "$es" set --rating 4 "$d/photos/f00000/IMG_0000000.jpg" || fail "a rating after the kill"
[ "$(q "SELECT rating FROM photo JOIN item ON item.id = photo.item_id WHERE name = 'IMG_0000000.jpg';")" = 4 ] ||
  fail "the rating was not stored"
[ "$(q "SELECT value FROM meta WHERE key = 'last_clean_close';")" = 1 ] || fail "no clean close after the rating"

# The open after the kill built what the load deferred: the indexes of a new catalogue, every item
# in the text index, the mark gone. A load that ends leaves the same.
"$Q" --datastore "$d/fresh" info >/dev/null || fail "a new catalogue"
indexes() { sqlite3 "$1" "SELECT type, name, sql FROM sqlite_master WHERE type IN ('index', 'trigger') ORDER BY name;"; }
built() {
  [ "$(indexes "$1")" = "$(indexes "$d/fresh/Core/catalog.sqlite")" ] || fail "$2: indexes or triggers differ from a new catalogue's"
  # What the load's deferred triggers keep: each keyword link's copy of its photo's rating and capture
  # date, the listed items' counts per type.
  [ "$(sqlite3 "$1" "SELECT count(*) FROM photo_keyword pk LEFT JOIN photo p ON p.item_id = pk.item_id WHERE
    pk.rating IS NOT p.rating OR pk.capture_date IS NOT p.capture_date;")" = 0 ] || fail "$2: links' copies differ from their photos"
  [ "$(sqlite3 "$1" "SELECT count(*) FROM (SELECT type, count(*) AS n FROM item WHERE (flags & 5) = 0 GROUP BY type) c
    FULL JOIN item_count k USING (type) WHERE coalesce(c.n, 0) <> coalesce(k.listed, 0);")" = 0 ] || fail "$2: listed counts differ"
  [ -z "$(sqlite3 "$1" "SELECT value FROM meta WHERE key = 'bulk_load';")" ] || fail "$2: the bulk load's mark is left"
  [ "$(sqlite3 "$1" "SELECT count(*) FROM item WHERE (flags & 64) = 0;")" = 0 ] || fail "$2: items not in the text index"
  [ "$(sqlite3 "$1" "SELECT count(*) FROM item;")" = "$(sqlite3 "$1" "SELECT count(*) FROM item_text_docsize;")" ] ||
    fail "$2: text index entries and items differ"
  # Every generated raw file has its JPEG beside it: the pairs made at the end.
  [ "$(sqlite3 "$1" "SELECT count(*) FROM photo p JOIN item i ON i.id = p.item_id WHERE i.type = 2 AND i.name LIKE '%.NEF' AND
    p.grouped_jpg_id IS NULL;")" = 0 ] || fail "$2: raw files left without their JPEG"
  [ "$(sqlite3 "$1" "SELECT count(*) FROM photo p JOIN item i ON i.id = p.item_id JOIN item j ON j.id = p.grouped_jpg_id
    WHERE i.type = 2 AND j.name <> substr(i.name, 1, length(i.name) - 3) || 'jpg';")" = 0 ] || fail "$2: raw files paired with another JPEG"
}
built "$db" "after the kill"
# (a few albums: the 200 of a default gen are some 500,000 memberships, most of its time here)
"$Q" --datastore "$d/whole" gen --photos 3000 --folders 5 --seed 4 --albums 3 --root "$d/whole-photos" >/dev/null ||
  fail "a whole gen"
built "$d/whole/Core/catalog.sqlite" "after a whole gen"
# Its searches read the indexes built at the end: a name through the text index, a date range.
names=$(sqlite3 "$d/whole/Core/catalog.sqlite" "SELECT count(*) FROM item WHERE type = 2 AND name LIKE '%IMG_00012%';")
"$Q" --datastore "$d/whole" search --where Name:Contains:img_00012 --types photo | head -n 1 |
  grep -q "\"count\":$names[,}]" || fail "the name search counts differently from the rows ($names)"
echo "ok: $photos photos committed before the kill, $committed seen during the load"
