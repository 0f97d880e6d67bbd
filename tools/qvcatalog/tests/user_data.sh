#!/bin/sh
# The commands on the user's data as a whole, on a fresh home of generated photos:
# - backup, then a rating and a photo's settings record changed, then restore: both are as they
#   were at the backup (the archive is 0600, nothing unpacked is left beside the library); the
#   backup was made on another computer (its sync settings name another client), so this computer
#   gets a sync identity of its own and the take-over of the other one waits in the job list;
# - archives that are no whole backup (text, cut in half, empty, absent, a zip whose catalogue is
#   damaged) are refused, with and without --dry-run, and the library's files stay byte for byte;
# - --dry-run of a good archive checks it and changes nothing; a restore while the program holds
#   the library's instance lock is refused;
# - sidecar --keyword writes each photo's sidecar through the program's writer, and sidecar reads it
#   back (keyword, rating, the settings record); a sidecar that is absent, not a document, of a
#   newer format, a link or a pipe is refused with its code.
#   user_data.sh QVCATALOG QVCATALOG-USERDATA   (the second beside the first)
set -eu
Q=$1
[ -x "$2" ] || { echo "FAIL: $2 is not built"; exit 1; }
command -v sqlite3 >/dev/null || { echo "FAIL: sqlite3 shell missing (scripts/packages.txt)"; exit 1; }
command -v zip >/dev/null || { echo "FAIL: zip missing (scripts/packages.txt)"; exit 1; }
fail() { echo "FAIL: $*"; exit 1; }
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
export ZELK_HOME="$d/home"
export QT_QPA_PLATFORM=offscreen
unset ZELK_STARTUP_TRACE

"$Q" gen --photos 12 --folders 2 --root "$d/photos" --files >/dev/null || fail "gen"
photo=$(find "$d/photos" -name 'IMG_0000001.jpg')
[ -f "$photo" ] || fail "no generated photo"
data=$(find "$ZELK_HOME" -type d -path '*/Zelk Lumora *' -prune | head -n 1)
settings="$data/NDService/Settings.db"
rating() { "$Q" get "$photo" | sed -n 's/.*"rating":\([0-9-]*\).*/\1/p'; }
guid=$("$Q" get "$photo" | sed -n 's/.*"guid":"\([^"]*\)".*/\1/p')
[ -n "$guid" ] || fail "no GUID of $photo"
"$Q" set --rating 3 "$photo" >/dev/null || fail "set rating 3"
# The settings service's database made by its first start, then a record of the photo in it.
"$Q" backup "$d/first.qvbackup" >/dev/null || fail "the first backup"
[ -f "$settings" ] || fail "no settings database at $settings"
sqlite3 "$settings" "INSERT INTO photo_settings(photo_guid, key, data) VALUES('$guid', 'develop', CAST('exposure +1' AS BLOB));" ||
  fail "sqlite3 insert"
record() { sqlite3 "$settings" "SELECT CAST(data AS TEXT) FROM photo_settings WHERE photo_guid = '$guid' AND key = 'develop';"; }
# The library's files, byte for byte (the lock files aside: they are the running tools').
library() { (cd "$data" && find . -type f ! -name '*.lock' | LC_ALL=C sort | xargs -d '\n' sha1sum); }
leftovers() { find "$data" -maxdepth 1 -name '.restore-*' | head -n 1; }

# Backup, change, restore: the change is undone.
printf '{"clientName": "studio-mac", "clientGUID": "THERE-1", "imageSize": "2X"}\n' >"$data/ZelkSync.settings"
out=$("$Q" backup "$d/b.qvbackup") || fail "backup: $out"
echo "$out" | grep -q '"result":0' || fail "backup answered $out"
[ "$(stat -c %a "$d/b.qvbackup")" = 600 ] || fail "the archive has mode $(stat -c %a "$d/b.qvbackup")"
unzip -l "$d/b.qvbackup" | grep -q ' ExploreService/catalog.sqlite$' || fail "no catalogue in $(unzip -l "$d/b.qvbackup")"
unzip -l "$d/b.qvbackup" | grep -q ' NDService/Settings.db$' || fail "no settings database in the archive"
"$Q" set --rating 5 "$photo" >/dev/null || fail "set rating 5"
sqlite3 "$settings" "UPDATE photo_settings SET data = CAST('exposure -2' AS BLOB) WHERE photo_guid = '$guid';" ||
  fail "sqlite3 update"
[ "$(rating)" = 5 ] && [ "$(record)" = "exposure -2" ] || fail "the changes did not take: $(rating) $(record)"
host=$(hostname)
printf '{"clientName": "%s", "clientGUID": "HERE-1"}\n' "$host" >"$data/ZelkSync.settings"
changed=$(library)

# Archives that are no whole backup: refused, the library as it was.
head -c $(($(stat -c %s "$d/b.qvbackup") / 2)) "$d/b.qvbackup" >"$d/cut.qvbackup"
echo "just some text" >"$d/text.qvbackup"
: >"$d/empty.qvbackup"
mkdir -p "$d/bad" && (cd "$d/bad" && unzip -q "$d/b.qvbackup") || fail "unzip of the good archive"
printf 'ZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZZ' |
  dd of="$d/bad/ExploreService/catalog.sqlite" bs=1 seek=4096 conv=notrunc 2>/dev/null
(cd "$d/bad" && zip -qr "$d/badcat.qvbackup" .) || fail "zip of the damaged catalogue"
for archive in cut text empty none badcat; do
  for mode in "" --dry-run; do
    if out=$("$Q" restore "$d/$archive.qvbackup" $mode); then fail "restore $mode of $archive answered 0: $out"; fi
    echo "$out" | grep -q '"result":10[0-9][0-9]' || fail "restore $mode of $archive answered $out"
    echo "$out" | grep -q '"reason":"..*"' || fail "restore $mode of $archive gives no reason: $out"
    [ "$(library)" = "$changed" ] || fail "restore $mode of $archive changed the library"
    [ -z "$(leftovers)" ] || fail "restore $mode of $archive left $(leftovers)"
  done
done

# The checks alone change nothing.
out=$("$Q" restore "$d/b.qvbackup" --dry-run) || fail "restore --dry-run: $out"
echo "$out" | grep -q '"result":0' || fail "restore --dry-run answered $out"
[ "$(library)" = "$changed" ] || fail "restore --dry-run changed the library"
[ -z "$(leftovers)" ] || fail "restore --dry-run left $(leftovers)"

# While the program holds the library (its instance lock), nothing is swapped.
lock=$(find "$ZELK_HOME" -name 'zelk.*.lock' ! -path "$data/*" | head -n 1)
[ -n "$lock" ] || fail "no instance lock file in $ZELK_HOME"
if out=$(flock "$lock" "$Q" restore "$d/b.qvbackup"); then fail "restore under the program's lock answered 0: $out"; fi
echo "$out" | grep -q 'quit it first' || fail "restore under the program's lock answered $out"
[ "$(library)" = "$changed" ] || fail "restore under the program's lock changed the library"

out=$("$Q" restore "$d/b.qvbackup") || fail "restore: $out"
echo "$out" | grep -q '"result":0' || fail "restore answered $out"
[ "$(rating)" = 3 ] || fail "the rating after the restore is $(rating), not the backup's 3"
[ "$(record)" = "exposure +1" ] || fail "the settings record after the restore is '$(record)'"
[ -z "$(leftovers)" ] || fail "the restore left $(leftovers)"
[ -z "$(find "$data" -name '*.save-*')" ] || fail "the restore left $(find "$data" -name '*.save-*')"
sync=$(cat "$data/ZelkSync.settings")
new=$(echo "$sync" | sed -n 's/.*"clientGUID": *"\([^"]*\)".*/\1/p')
[ -n "$new" ] && [ "$new" != THERE-1 ] && [ "$new" != HERE-1 ] || fail "the restored sync settings keep the identity: $sync"
echo "$sync" | grep -q "\"clientName\": *\"$host\"" || fail "the restored sync settings name another computer: $sync"
echo "$sync" | grep -q '"imageSize": *"2X"' || fail "the restored sync settings lost the backup's fields: $sync"
[ "$(cat "$data/DevivIzuvaraJobs.txt")" = "restore THERE-1 $new $host" ] ||
  fail "the take-over is not queued: '$(cat "$data/DevivIzuvaraJobs.txt" 2>/dev/null)'"

# Sidecars written by the program's writer, read back.
out=$("$Q" sidecar --keyword Harbour "$photo") || fail "sidecar --keyword: $out"
echo "$out" | grep -q '"photos":1,.*"written":1' || fail "sidecar --keyword answered $out"
zelk="${photo%.jpg}.zelk"
[ "$(stat -c %a "$zelk")" = 600 ] || fail "the sidecar has mode $(stat -c %a "$zelk")"
out=$("$Q" sidecar "$photo") || fail "sidecar: $out"
echo "$out" | grep -q '"keywords":\[[^]]*"Harbour"' || fail "the sidecar holds no keyword: $out"
echo "$out" | grep -q '"rating":3' || fail "the sidecar holds no rating 3: $out"
echo "$out" | grep -q "\"data\":\"$(printf 'exposure +1' | base64)\"" || fail "the sidecar holds no settings record: $out"
[ "$("$Q" sidecar "$zelk")" = "$out" ] || fail "the sidecar read by its own path differs"
dir=$(dirname "$photo")
echo "not a sidecar" >"$dir/IMG_0000002.zelk"
sed 's/"format": *1/"format": 99/' "$zelk" >"$dir/IMG_0000003.zelk"
ln -s "$zelk" "$dir/IMG_0000004.zelk"
mkfifo "$dir/IMG_0000005.zelk"
for c in "IMG_0000002 1001" "IMG_0000003 1020" "IMG_0000004 1006" "IMG_0000005 1006" "IMG_0000006 1016"; do
  set -- $c
  if out=$("$Q" sidecar "$dir/$1.jpg"); then fail "sidecar of $1 answered 0: $out"; fi
  echo "$out" | grep -q "\"error\":$2" || fail "sidecar of $1 answered $out, not $2"
done
echo "PASS"
