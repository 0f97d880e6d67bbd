#!/usr/bin/env bash
# Whether two builds of `qvcatalog gen` write the same catalogue: each makes one from the same
# seed into a scratch folder, then every table's rows are compared, ids included (what differs by
# nature is left out: GUIDs, the clock's dates, the database GUID; the text index is compared
# through what it answers). For a change of the writer's bulk path, old build against new.
# Usage: bench/catalogue/gen_rows.sh OLD-QVCATALOG NEW-QVCATALOG [PHOTOS] [FOLDERS]
set -euo pipefail
if [ $# -lt 2 ] || [ ! -x "$1" ] || [ ! -x "$2" ]; then
  echo "usage: gen_rows.sh OLD-QVCATALOG NEW-QVCATALOG [PHOTOS] [FOLDERS]" >&2
  exit 2
fi
command -v sqlite3 >/dev/null || { echo "sqlite3 is missing (Debian: sqlite3)" >&2; exit 1; }
photos=${3:-40000}
folders=${4:-20}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZELK_HOME="$work/home"

# The rows of a catalogue, table by table, in key order.
rows() {
  sqlite3 "$1" <<'EOF'
.mode list
SELECT 'item', id, type, origin, parent_id, volume_id, name, rel_path, flags, sync_state, sync_policy, sort_type,
       sort_asc, sort_folders_top, rev FROM item ORDER BY id;
SELECT 'photo', * FROM photo ORDER BY item_id;
SELECT 'volume', id, uuid, mount_path, name, online FROM volume ORDER BY id;
SELECT 'dict', * FROM dict ORDER BY id;
SELECT 'keyword', * FROM keyword ORDER BY id;
SELECT 'photo_keyword', * FROM photo_keyword ORDER BY item_id, keyword_id;
SELECT 'album_member', * FROM album_member ORDER BY album_id, item_id;
SELECT 'custom_order', * FROM custom_order ORDER BY container_id, item_id;
SELECT 'smart_album', * FROM smart_album ORDER BY item_id;
SELECT 'publish', * FROM publish ORDER BY item_id, service;
SELECT 'meta', key, value FROM meta WHERE key NOT IN ('database_guid') ORDER BY key;
SELECT 'text', 'jpg', count(*), sum(rowid) FROM item_text WHERE item_text MATCH '"jpg"';
SELECT 'text', 'NEF', count(*), sum(rowid) FROM item_text WHERE item_text MATCH '"nef"';
SELECT 'text', '_00012', count(*), sum(rowid) FROM item_text WHERE item_text MATCH '"_00012"';
SELECT 'text', 'photos', count(*), sum(rowid) FROM item_text WHERE item_text MATCH '"photos"';
SELECT 'text_count', count(*) FROM item_text_docsize;
SELECT 'index', name, sql FROM sqlite_master WHERE type = 'index' ORDER BY name;
EOF
}

for side in old new; do
  q=$1
  [ "$side" = new ] && q=$2
  "$q" --datastore "$work/$side" gen --photos "$photos" --folders "$folders" --seed 7 --root "$work/photos" \
    >"$work/$side.out"
  rows "$work/$side/Core/catalog.sqlite" >"$work/$side.rows"
  echo "$side: $(cat "$work/$side.out") $(wc -l <"$work/$side.rows") rows"
done
if cmp -s "$work/old.rows" "$work/new.rows"; then
  echo "same rows"
else
  diff "$work/old.rows" "$work/new.rows" | head -20
  echo "rows differ"
  exit 1
fi
