#!/bin/sh
# Under an X server with a window manager, the program run as a user without root's rights over
# permissions, the AI quick mask's "Show Segment Info" switch on in the configuration: Super
# Select's bar shows Dump Segs and Dump Refine and names the segment under the pointer. Links
# named like the dumps are planted in the home folder's "+raw", pointing at files outside it: Dump
# Segs writes the segment map beside its link under a free name ("segments W H N", two bytes a
# pixel, 0600) and the link's target is unchanged; with the disc picked Dump Refine writes the
# mask as a TIFF the same way. The screen is kept as
# <build>/screenshots/edit_superselect_dumps.png.
. "$(dirname "$0")/lib.sh"
disc_photo
segment_info_on
# The program itself without the right to pass over permissions.
program_unprivileged
RAW="$ZELK_HOME/+raw"
mkdir -m 0700 "$RAW" || fail "no +raw"
for kind in data TIFF; do
  printf 'kept\n' >"$T/target.$kind" && ln -s "$T/target.$kind" "$RAW/disc.png.$kind" || fail "no link"
done
disc_started

super_select_started
wait_trace "edit: super select bar superSelectDumpSegs " 30
xdotool mousemove --sync "$(sx 300)" "$(sy 200)" mousemove --sync "$(sx 302)" "$(sy 201)" || fail "xdotool"
sleep 0.5

# written TRACE: the path the dump's trace line names after "0 ", checked: a file of its own, 0600.
written() {
  w_path=$(grep -a "tools: super select dump $1 0 " "$T/trace" | tail -n 1 | sed "s/.*tools: super select dump $1 0 //")
  [ -n "$w_path" ] && [ -f "$w_path" ] && [ ! -L "$w_path" ] || fail "no $1 dump of its own: $w_path"
  [ "$(stat -c %a "$w_path")" = 600 ] || fail "$w_path is $(stat -c %a "$w_path"), not 600"
  case $w_path in "$RAW"/*) ;; *) fail "$w_path lies outside $RAW" ;; esac
  echo "$w_path"
}

trace_mark
click_traced "edit: super select bar superSelectDumpSegs"
wait_trace_after "$MARK" "tools: super select dump segments " 30
segs=$(written segments) || exit 1
[ "$(cat "$T/target.data")" = kept ] || fail "the link's target was written"
[ -L "$RAW/disc.png.data" ] || fail "the link was replaced"
head -c 9 "$segs" | grep -q '^segments' || fail "the map has no head line"
echo "segments: $segs ($(head -n 1 "$segs" | tr -d '\0' | cut -c1-40))"

trace_mark
xdotool mousemove --sync "$(sx 300)" "$(sy 200)" click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: super select added segment" 30
# The chosen segment gives the bar more controls: the refine dump's button moves, and is clicked
# where the bar laid it out after the choice (a loaded machine lays it out seconds later).
wait_trace_after "$MARK" "edit: super select bar superSelectDumpRefine " 30
trace_mark
click_traced "edit: super select bar superSelectDumpRefine"
wait_trace_after "$MARK" "tools: super select dump mask " 30
mask=$(written mask) || exit 1
[ "$(cat "$T/target.TIFF")" = kept ] || fail "the link's target was written"
[ -L "$RAW/disc.png.TIFF" ] || fail "the link was replaced"
case $(head -c 2 "$mask") in II | MM) ;; *) fail "$mask is no TIFF" ;; esac
echo "mask: $mask"
sleep 0.5
screenshot edit_superselect_dumps >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
