#!/bin/sh
# Under an X server with a window manager, from a fresh home, the program run as an unprivileged
# user: the first start carries the previous version's data over. A catalogued folder of three
# photos rated 3, 5 and 0 and a preferences store (host bit depth 8, an orange accent) are laid out
# as the previous version leaves them: its data folder "<name> 2022" beside this version's, and its
# own store; this version has no catalogue, a bit depth of 16 and a blue accent. The start traces each component ("migrate: …"),
# the grid shows the carried ratings in the orange accent, the settings hold the previous ones and the finished
# flag, the previous version's files are unchanged, and the next start carries nothing again. Then
# a component that cannot be carried (a folder lies where its copy is written): "Data Migration
# Failed" names it, the start goes no further (its own box says so, and it ends with a failing
# status), the flag stays unset. Screenshots:
# <build>/screenshots/migration/1_carried.png, 2_failed.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/migration
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
catalogue_tool
coloured_photos "$P0" 3 160x120
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QC" set --rating 3 "$P0/p1.jpg" >/dev/null || fail "qvcatalog set p1"
"$QC" set --rating 5 "$P0/p2.jpg" >/dev/null || fail "qvcatalog set p2"
"$QS" set BrowseSortType 4 --as int LightroomBitDepth 8 --as int AccentColor '#e08a00' --as string >/dev/null ||
  fail "qvsettings set"

# What the previous version left: this version's catalogue and store, taken under its names.
store=$("$QS" paths --store)
[ -f "$store" ] || fail "no settings store at '$store'"
case "$store" in *2023.*) ;; *) fail "the store '$store' is not this version's" ;; esac
old_store=$(dirname "$store")/$(basename "$store" | sed 's/2023\./2022./')
cp -p "$store" "$old_store" || fail "cannot copy the store"
catalogue=$(find "$ZELK_HOME" -type d -name ExploreService | head -n 1)
data=$(dirname "$catalogue")
case "$data" in *" 2023") ;; *) fail "the data folder '$data' is not this version's" ;; esac
old="${data% 2023} 2022"
mkdir -p "$old" && mv "$catalogue" "$old/" || fail "cannot move the catalogue aside"
[ ! -e "$data/ExploreService" ] || fail "this version still has a catalogue"
"$QS" set LightroomBitDepth 16 --as int AccentColor '#2a82da' --as string >/dev/null || fail "qvsettings set 16"
before=$(cd "$old" && find . -type f -exec md5sum {} + | sort)
program_unprivileged

start
wait_trace "migrate: Photo Catalog copied" 60
wait_trace "migrate: Preference Settings carried" 10
wait_trace "migrate: Cloud Settings absent" 10
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
wait_trace "/p3.jpg" 60
sleep 0.5
shot 1_carried >/dev/null
stop TERM

rating() { "$QC" get "$P0/$1" | sed -n 's/.*"rating":\([0-9]*\).*/\1/p'; }
[ "$(rating p1.jpg)" = 3 ] || fail "p1 is rated '$(rating p1.jpg)' after the migration"
[ "$(rating p2.jpg)" = 5 ] || fail "p2 is rated '$(rating p2.jpg)' after the migration"
[ "$(stat -c %a "$data/ExploreService/Core/catalog.sqlite")" = 600 ] ||
  fail "the carried catalogue has mode $(stat -c %a "$data/ExploreService/Core/catalog.sqlite")"
"$QS" get LightroomBitDepth | grep -q '8' || fail "the bit depth is '$("$QS" get LightroomBitDepth)'"
"$QS" get AccentColor | grep -qi 'e08a00' || fail "the accent colour is '$("$QS" get AccentColor)'"
"$QS" get DataMigrationFromPreviousVersionFinished | grep -q '1' ||
  fail "the migration is not marked finished: '$("$QS" get DataMigrationFromPreviousVersionFinished)'"
after=$(cd "$old" && find . -type f -exec md5sum {} + | sort)
[ "$before" = "$after" ] || fail "the previous version's files changed"

# Once carried, never again.
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
grep -q "migrate: " "$T/trace" && fail "the second start migrated again: $(grep 'migrate: ' "$T/trace")"
stop TERM

# A corrupt-files log of the previous version that cannot be copied in.
printf '%s\r\n' "$P0/p3.jpg" >"$old/CorruptFiles.log" || fail "cannot write the old log"
rm -f "$data/CorruptFiles.log"
mkdir -p "$data/.CorruptFiles.log.migrating" || fail "cannot block the copy"
"$QS" set DataMigrationFromPreviousVersionFinished 0 --as int >/dev/null || fail "qvsettings set flag"
start_only
box=$(wait_window 120 --onlyvisible --pid "$P" --name 'Data Migration Failed') || fail "no Data Migration Failed box"
grep -q "migrate: Corrupt Files Log Migration 1003" "$T/trace" || fail "no trace of the failed component"
sleep 0.5
shot 2_failed >/dev/null
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return
# The start then ends, saying so in a box of its own.
wait_more 0 "cannot start: appDidFinishLaunching failed with code 1003" 30
# Its box: a second visible window of the program, beside the main window.
deadline=$(($(now_ms) + 30000))
until [ "$(xdotool search --onlyvisible --pid "$P" --name . 2>/dev/null | wc -l)" -ge 2 ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "no box of the ended start"
  sleep 0.1
done
xdotool key Return
wait_exit 60
[ "$STATUS" != 0 ] || fail "the failed start ended with status 0"
[ ! -e "$data/CorruptFiles.log" ] || fail "a part of the failed copy was left"
"$QS" get DataMigrationFromPreviousVersionFinished | grep -q '0' ||
  fail "the failed migration is marked finished: '$("$QS" get DataMigrationFromPreviousVersionFinished)'"
exit 0
