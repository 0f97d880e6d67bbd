#!/bin/sh
# Commands that only read leave the catalogue's file, its clean-close mark and the stamp of its
# last close as they were (a kill during one leaves the file as the clean close did), and need not
# wait for another program's write lock; a change writes the file and closes it cleanly again.
#   read_only_commands.sh QVCATALOG
set -eu
Q=$1
command -v sqlite3 >/dev/null || { echo "sqlite3 shell missing (scripts/packages.txt)"; exit 1; }
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
export ZELK_HOME="$d/home"
es="$d/es"
db="$es/Core/catalog.sqlite"
fail() { echo "FAIL: $*"; exit 1; }
"$Q" --datastore "$es" gen --photos 200 --folders 4 --albums 2 --root "$d/photos" >/dev/null || fail "gen failed"
photo="$d/photos/f00000/IMG_0000000.jpg"
# The file's bytes and what its inode says, the stamp's bytes, and whether a log holds pages.
state() {
  sha256sum "$db" "$db.closed" | cut -d ' ' -f 1
  stat -c '%s %y %z %i' "$db"
  if [ -s "$db-wal" ]; then echo "log pages"; fi
}
before=$(state)
for command in "info" "verify" "list" "list $d/photos/f00000" "get $photo" "search --where Rating:Is:0 --limit 3" \
  "keywords" "album list" "smart list"; do
  # shellcheck disable=SC2086
  case "$command" in
  album*) "$Q" --datastore "$es" album list "Album 000" >"$d/out" 2>&1 ;;
  smart*) "$Q" --datastore "$es" smart list "Smart 00" >"$d/out" 2>&1 ;;
  *) "$Q" --datastore "$es" $command >"$d/out" 2>&1 ;;
  esac || fail "$command: $(cat "$d/out")"
  [ -s "$d/out" ] || fail "$command printed nothing"
  [ "$(state)" = "$before" ] || fail "$command changed the catalogue: $(state) against $before"
done
[ "$(sqlite3 "$db" "SELECT value FROM meta WHERE key = 'last_clean_close';")" = 1 ] || fail "no clean-close mark"
# While another program holds the file's write lock (a transaction of the sqlite3 shell left open),
# a command that only reads starts and answers at once: its start writes nothing to a file closed
# cleanly, so it never waits for that lock (the writer waits 30 s for it before it gives up).
mkfifo "$d/hold"
sqlite3 "$db" <"$d/hold" >"$d/locked" 2>&1 &
holder=$!
exec 3>"$d/hold"
printf 'BEGIN IMMEDIATE;\n.print locked\n' >&3
tries=0
until grep -q locked "$d/locked"; do
  tries=$((tries + 1))
  [ "$tries" -lt 200 ] || fail "the shell took no write lock: $(cat "$d/locked")"
  sleep 0.1
done
for command in "info" "get $photo" "search --where Rating:Is:0 --limit 3"; do
  # shellcheck disable=SC2086
  timeout 20 "$Q" --datastore "$es" $command >"$d/out" 2>&1 || fail "$command under another program's write lock: $(cat "$d/out")"
  [ -s "$d/out" ] || fail "$command printed nothing under another program's write lock"
done
exec 3>&-
wait "$holder" || true
[ "$(state)" = "$before" ] || fail "the commands under the lock changed the catalogue: $(state) against $before"
"$Q" --datastore "$es" set --rating 4 "$photo" >/dev/null || fail "set"
[ "$(state)" != "$before" ] || fail "a rating left the file as it was"
[ "$(sqlite3 "$db" "SELECT value FROM meta WHERE key = 'last_clean_close';")" = 1 ] || fail "no clean close after the rating"
[ "$(sqlite3 "$db" "SELECT rating FROM photo JOIN item ON item.id = photo.item_id WHERE type = 2 AND name = 'IMG_0000000.jpg';")" = 4 ] ||
  fail "the rating was not stored"
echo "ok"
