#!/bin/sh
# Under an X server with a window manager: a catalogued raw opened from the browse grid in the edit
# module, brightened by the preset "Bright" (+1.5 EV) and left with Done. Back in the grid its
# cell shows the edit: its picture is brighter than that of an unedited copy of the same raw beside
# it (the chart's white patches clip in both: 10 levels apart measured). The edit's picture reaches
# the cell through the grid's resize threads, which yield to all other work (they run niced): on a
# quiet machine within a second, on one busy with other programs when they get a processor, so
# the wait is bounded at a minute.
# The screens are kept in <build>/screenshots/edit_done_renews_cell_*.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
# cell_mean SHOT [NAME]: the mean brightness of NAME's (plain.dng's) picture in its newest traced cell.
cell_mean() {
  grep -a "browse: cell .*/${2:-plain.dng}\$" "$T/trace" | tail -n 1 |
    /usr/bin/python3 "$(dirname "$0")/cell_pictures.py" "$1" "${2:-plain.dng}" | awk '{ print int($2) }'
}
plain_with_bright
cp "$F" "$P0/asshot.dng" || fail "copy"
"$QC" add "$P0" >/dev/null || fail "qvcatalog add photos"
"$QS" set DoubleClickZoom false --as bool >/dev/null || fail "qvsettings DoubleClickZoom"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "browse: cell 0 " 60
# The cell's picture before the edit, once it shows one.
deadline=$(($(now_ms) + 30000))
while :; do
  BEFORE=$(cell_mean "$(screenshot edit_done_renews_cell_before)") || BEFORE=0
  [ -n "$BEFORE" ] && [ "$BEFORE" -gt 5 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "no picture in the cell of plain.dng"
  sleep 0.3
done
sleep 1
BEFORE=$(cell_mean "$(screenshot edit_done_renews_cell_before)")
cell_opened_bright plain.dng
done_clicked
sleep 0.5
deadline=$(($(now_ms) + 60000))
while :; do
  shot=$(screenshot edit_done_renews_cell_after)
  after=$(cell_mean "$shot") || after=0
  asshot=$(cell_mean "$shot" asshot.dng) || asshot=255
  [ -n "$after" ] && [ "$after" -gt $((asshot + 6)) ] && break
  [ "$(now_ms)" -lt "$deadline" ] ||
    fail "the grid cell stays at mean $after (before the edit $BEFORE, the unedited copy $asshot)"
  sleep 0.3
done
echo "cell mean $BEFORE -> $after, unedited copy $asshot"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
