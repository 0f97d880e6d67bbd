#!/bin/sh
# Under an X server with a window manager, from a fresh home, the program run as an unprivileged
# user: the first start carries the previous version's data over. A catalogued folder of three
# photos rated 3, 5 and 0 and a preferences store (host bit depth 8) are laid out as the previous
# version leaves them: its data folder "<name> 2022" beside this version's, and its own store; this
# version has no catalogue and a bit depth of 16. The start traces each component ("migrate: …"),
# the grid shows the carried ratings, the settings hold the previous bit depth and the finished
# flag, the previous version's files are unchanged, and the next start carries nothing again.
# Screenshot: <build>/screenshots/migration/1_carried.png.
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
"$QS" set BrowseSortType 4 --as int LightroomBitDepth 8 --as int >/dev/null || fail "qvsettings set"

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
"$QS" set LightroomBitDepth 16 --as int >/dev/null || fail "qvsettings set 16"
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
"$QS" get DataMigrationFromPreviousVersionFinished | grep -q '1' ||
  fail "the migration is not marked finished: '$("$QS" get DataMigrationFromPreviousVersionFinished)'"
after=$(cd "$old" && find . -type f -exec md5sum {} + | sort)
[ "$before" = "$after" ] || fail "the previous version's files changed"

# Once carried, never again.
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
grep -q "migrate: " "$T/trace" && fail "the second start migrated again: $(grep 'migrate: ' "$T/trace")"
stop TERM
exit 0
