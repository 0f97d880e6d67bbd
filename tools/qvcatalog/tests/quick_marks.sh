#!/bin/sh
# A marks change through qvcatalog (its own road, without Qt or the catalogue service) and
# through qvcatalog-service (the service's update) leave the same catalogue, print the same and
# exit the same, case by case: ratings, labels and flags in and out of range, a photo by a path
# typed relative, a key's text (alone and beside a path; of nothing catalogued, of another origin,
# with a sign), a path not catalogued, several photos at once, a catalogue another program wrote,
# one that cannot be written, one of another version. Each case also says which road ran:
# qvcatalog's own loads no Qt (the dynamic loader's own account of the files it opens).
#   quick_marks.sh QVCATALOG   (qvcatalog-service beside it)
set -eu
Q=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
S=$(dirname "$Q")/qvcatalog-service
command -v sqlite3 >/dev/null || { echo "sqlite3 shell missing (scripts/packages.txt)"; exit 1; }
command -v ldd >/dev/null || { echo "ldd missing (libc-bin)"; exit 1; }
fail() { echo "FAIL: $*"; exit 1; }
# can_freeze DIR: whether a file there can be made immutable (the unwritable catalogue's case):
# root on a filesystem with the flag; a tmpfs /tmp has none, the build tree beside the tool may.
can_freeze() {
  : >"$1/probe" && chattr +i "$1/probe" 2>/dev/null || { rm -f "$1/probe"; return 1; }
  chattr -i "$1/probe"
  rm -f "$1/probe"
}
d=$(mktemp -d)
if ! can_freeze "$d" && beside=$(mktemp -d "$(dirname "$Q")/quick_marks.XXXXXX" 2>/dev/null); then
  if can_freeze "$beside"; then rm -rf "$d"; d=$beside; else rm -rf "$beside"; fi
fi
trap 'chattr -i "$d"/*/es/Core/catalog.sqlite 2>/dev/null || true; rm -rf "$d"' EXIT
export ZELK_HOME="$d/home"

# The program itself needs no Qt library (nor the service's).
libs=$(ldd "$Q") || fail "ldd could not read $Q"
if echo "$libs" | grep -qE 'libQt6|libQVCore|libQVDocument|libzelk'; then fail "qvcatalog links the service's libraries: $libs"; fi

"$S" --datastore "$d/made/es" gen --photos 40 --folders 2 --albums 2 --root "$d/photos" >/dev/null || fail "gen"
photo="$d/photos/f00000/IMG_0000003.jpg"
other="$d/photos/f00000/IMG_0000004.jpg"
[ -n "$(sqlite3 "$d/made/es/Core/catalog.sqlite" "SELECT id FROM item WHERE name = 'IMG_0000003.jpg'")" ] || fail "no photo $photo"
key="1:$(sqlite3 "$d/made/es/Core/catalog.sqlite" "SELECT id FROM item WHERE name = 'IMG_0000003.jpg'")"

# What a catalogue holds (its change times as "now" when made during this run).
since=$(date +%s)
contents() {
  db=$1/es/Core/catalog.sqlite
  sqlite3 "$db" "PRAGMA integrity_check;
    SELECT id, type, flags, rev, CASE WHEN changed_at >= $since THEN 'now' ELSE changed_at END, parent_id, name
      FROM item ORDER BY id;
    SELECT item_id, rating, label, user_flags FROM photo ORDER BY item_id;
    SELECT * FROM photo_keyword ORDER BY item_id, keyword_id;
    SELECT * FROM item_count ORDER BY type;
    SELECT key, value FROM meta ORDER BY key;"
  [ -e "$db-wal" ] && [ -s "$db-wal" ] && echo "a log with pages"
  [ -e "$db.closed" ] && echo "a close stamp"
  true
}
# A fresh copy of the made catalogue in $d/NAME, prepared by the case's words.
copy() {
  rm -rf "${d:?}/$1"
  mkdir -p "$d/$1"
  cp -a "$d/made/es" "$d/$1/es"
  case "$2" in
  foreign) sqlite3 "$d/$1/es/Core/catalog.sqlite" "UPDATE photo SET label = 2 WHERE item_id = ${key#1:}" ;;
  newer) sqlite3 "$d/$1/es/Core/catalog.sqlite" "UPDATE meta SET value = '99' WHERE key = 'schema_version'" ;;
  older) sqlite3 "$d/$1/es/Core/catalog.sqlite" "UPDATE meta SET value = '13' WHERE key = 'schema_version'" ;;
  label9) sqlite3 "$d/$1/es/Core/catalog.sqlite" "UPDATE photo SET label = 9 WHERE item_id = ${key#1:}" ;;
  readonly) chattr +i "$d/$1/es/Core/catalog.sqlite" 2>/dev/null || return 77 ;;
  esac
}

# case | prepare | expected road (own, service) | the words after set
cases="rating 3|-|own|--rating 3 $photo
rejected|-|own|--rating -1 $photo
all marks|-|own|--rating 5 --label 2 --flag 4 $photo
two photos|-|own|--label 3 $photo $other
typed relative|-|own|--flag 2 photos/f00000/IMG_0000003.jpg
after another program's write|foreign|own|--rating 2 $photo
rating over the range|-|service|--rating 6 $photo
rating under the range|-|service|--rating -2 $photo
label over the range|-|service|--label 9 $photo
a stored label out of range|label9|service|--rating 1 $photo
not catalogued|-|service|--rating 3 $d/photos/f00000/none.jpg
one of two not catalogued|-|service|--rating 3 $photo $d/photos/f00000/none.jpg
a key's text|-|own|--rating 4 $key
a key and a path|-|own|--label 1 $key $other
a key of nothing catalogued|-|service|--rating 4 1:999999
a key of another origin|-|service|--rating 4 2:${key#1:}
a key's text with a sign|-|service|--rating 4 1:+${key#1:}
a number the tool reads|-|service|--rating +3 $photo
a newer catalogue|newer|service|--rating 3 $photo
an older catalogue|older|service|--rating 3 $photo
a catalogue that cannot be written|readonly|service|--rating 3 $photo"
cd "$d"
echo "$cases" | while IFS='|' read -r name prepare road words; do
  rc=0
  copy own "$prepare" || rc=$?
  if [ "$rc" = 77 ]; then echo "skip: $name (no file can be made immutable here: that needs root and a filesystem with the flag)"; continue; fi
  copy service "$prepare"
  # shellcheck disable=SC2086
  set +e
  LD_DEBUG=files "$Q" --datastore own/es set $words >own.out 2>own.err
  own=$?
  "$S" --datastore service/es set $words >service.out 2>service.err
  service=$?
  set -e
  [ "$own" = "$service" ] || fail "$name: exit $own against the service's $service ($(cat own.out service.out))"
  cmp -s own.out service.out || fail "$name: printed $(cat own.out) against the service's $(cat service.out)"
  if grep -q 'file=.*libQt6Core' own.err; then took=service; else took=own; fi
  [ "$took" = "$road" ] || fail "$name: the $took road ran, not the $road one"
  chattr -i own/es/Core/catalog.sqlite service/es/Core/catalog.sqlite 2>/dev/null || true
  contents own >own.contents
  contents service >service.contents
  if ! cmp -s own.contents service.contents; then
    diff own.contents service.contents | head -20
    fail "$name: the catalogues differ"
  fi
  # The next start of the service takes the file as the command left it.
  "$S" --datastore own/es get "$photo" >own.get 2>&1 || [ "$own" != 0 ] || fail "$name: get after it: $(cat own.get)"
  echo "ok: $name ($took, exit $own)"
done
