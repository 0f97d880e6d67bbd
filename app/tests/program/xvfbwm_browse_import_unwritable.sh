#!/bin/sh
# Under an X server with a window manager, from a fresh home, the program without root's right to
# pass permissions: a card holding a photo and a zero-byte JPEG with a capitalised extension is
# offered whole; Import into a destination that cannot be written (the browse folder made
# read-only) shows the "Import Destination" box and leaves the dialog open with nothing copied;
# the folder made writable again, Import copies both, the empty one as it is. Screens in
# <build>/screenshots/import_unwritable/.
. "$(dirname "$0")/lib.sh"
menus_fresh import_unwritable 1
SRC=${ZELK_SOURCE_DIR:-$(dirname "$0")/../../..}/tests/fixtures/import
CARD="$T/card"
mkdir -p "$CARD/DCIM/100TEST" || fail "cannot make the card"
cp "$SRC/IMG_0101.jpg" "$CARD/DCIM/100TEST/" || fail "no fixture IMG_0101.jpg"
: >"$CARD/DCIM/100TEST/IMG_0200.JPG" || fail "no empty photo"
ZELK_TEST_VOLUMES="$CARD"
export ZELK_TEST_VOLUMES
DEST="$ZELK_HOME/Pictures"
program_unprivileged
menus_start
import_open card
wait_trace "import: grid card 2 items 2 checked 0 before" 10
shot dialog >/dev/null

# The destination refuses writing: the box, the dialog still open, nothing started.
chmod 0555 "$DEST" || fail "cannot make $DEST read-only"
trace_mark
click_traced "import: button Import"
box=$(wait_window 30 --onlyvisible --pid "$P" --name '^Import Destination$') || { chmod 0755 "$DEST"; fail "no Import Destination box"; }
sleep 0.5
shot refused >/dev/null
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return || fail "xdotool key"
sleep 0.5
chmod 0755 "$DEST" || fail "cannot make $DEST writable again"
! grep -q "import: ended " "$T/trace" || fail "an import ran: $(last_line "import: ended ")"
[ -n "$(windows --onlyvisible --pid "$P" --name '^Import from Device$')" ] || fail "the dialog closed"
[ -z "$(find "$DEST" -name 'IMG_*')" ] || fail "something was copied: $(find "$DEST" -name 'IMG_*')"

# Writable again: both copied, the empty photo empty.
trace_mark
click_traced "import: button Import"
wait_trace_after "$MARK" "import: ended 0 2 imported 0 errors" 120
wait_trace_after "$MARK" "browse: grid filled 3" 60
shot imported >/dev/null
cmp "$SRC/IMG_0101.jpg" "$DEST/IMG_0101.jpg" || fail "IMG_0101.jpg is not in $DEST byte for byte"
[ -f "$DEST/IMG_0200.JPG" ] && [ ! -s "$DEST/IMG_0200.JPG" ] || fail "the empty IMG_0200.JPG is not in $DEST as it was"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "PASS xvfbwm_browse_import_unwritable"
