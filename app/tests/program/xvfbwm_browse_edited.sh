#!/bin/sh
# Under an X server with a window manager: a raw whose exposure and crop an edit session stored
# as its settings record shows the edit in the browse grid (the cell's picture has the crop's
# 4:3 shape), beside an unedited copy of the same raw shown as shot (3:2). The
# screen is kept as <build>/screenshots/browse_edited.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
HMDOC=${HMDOC:-$(dirname "$VINTREL")/../tools/hmdoc/hmdoc}
QC=${QVCATALOG:-$(dirname "$VINTREL")/../tools/qvcatalog/qvcatalog}
[ -x "$HMDOC" ] || fail "no $HMDOC (build hmdoc)"
[ -x "$QC" ] || fail "no $QC (build qvcatalog)"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$P0/a_edited.dng" --size 600x400 --fill chart >/dev/null ||
  fail "dnggen"
cp "$P0/a_edited.dng" "$P0/b_asshot.dng" || fail "copy"
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$HMDOC" edit-session "$P0/a_edited.dng" --set ToneEnhancerExposure=0.5 --crop 40,30,400,300 --save settings ||
  fail "edit-session"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
# Each cell's picture, measured on the screen: its shape and mean brightness, until the edited
# one shows the edit (the accurate picture follows the first one).
cells=$(grep 'browse: cell ' "$T/trace")
deadline=$(( $(now_ms) + 60000 ))
while :; do
  shot=$(screenshot browse_edited)
  result=$(echo "$cells" | /usr/bin/python3 "$(dirname "$0")/cell_pictures.py" "$shot" a_edited.dng b_asshot.dng) ||
    fail "cannot measure the cells: $result"
  set -- $result
  # a_edited: aspect mean; b_asshot: aspect mean (the picture's box is whole pixels: +-0.04)
  if /usr/bin/python3 -c "import sys; sys.exit(0 if abs($1 - 4 / 3) < 0.04 and abs($3 - 1.5) < 0.04 else 1)"; then
    break
  fi
  [ "$(now_ms)" -lt "$deadline" ] || fail "the edited photo's cell does not show the edit: $result"
  sleep 1
done
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
