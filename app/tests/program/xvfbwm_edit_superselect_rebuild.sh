#!/bin/sh
# Under an X server with a window manager, the AI quick mask's "Show Segment Info" switch on in the
# configuration: Super Select's bar shows Rebuild Mask beside the dumps; a part of the photo picked
# (the red disc), Rebuild Mask builds the photo's segments anew under the "Analyzing Image"
# progress and begins the selection again over them, none picked (the bar says so and names the
# count); a click then picks a part of the new segments. The screens are kept as
# <build>/screenshots/edit_superselect_rebuild_{picked,rebuilt}.png.
. "$(dirname "$0")/lib.sh"
disc_photo
segment_info_on
disc_started

super_select_started
wait_trace "edit: super select bar superSelectRebuildMask " 30
STARTED=$(count_lines "tools: super select started segments")

# A part picked: the disc.
trace_mark
xdotool mousemove --sync "$(sx 300)" "$(sy 200)" click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: super select added segment " 30
sleep 0.5
screenshot edit_superselect_rebuild_picked >/dev/null

# Rebuild Mask: the segments anew, the selection begun again with none picked.
trace_mark
click_traced "edit: super select bar superSelectRebuildMask"
wait_trace_after "$MARK" "edit: progress Analyzing Image" 60
wait_trace_after "$MARK" "tools: super select rebuilt 0 segments " 120
[ "$(count_lines "tools: super select started segments")" -gt "$STARTED" ] || fail "the selection did not begin again"
set -- $(last_line "tools: super select rebuilt 0 segments ")
[ "${8:-0}" -gt 1 ] || fail "the rebuilt photo has no segments: $(last_line "tools: super select rebuilt")"
wait_trace_after "$MARK" "edit: super select bar superSelectSegmentInfo " 30
sleep 0.5
screenshot edit_superselect_rebuilt >/dev/null

# The new segments take a click as the old ones did.
trace_mark
xdotool mousemove --sync "$(sx 300)" "$(sy 200)" click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: super select added segment " 30
last_line "tools: super select added segment " | grep -q " picked 1$" || fail "not one part picked after the rebuild: $(last_line "tools: super select added segment ")"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
