#!/bin/sh
# Under an X server with a window manager, from a fresh home (no export preset kept yet): a
# catalogued 600 x 400 PNG photo selected and File > Export... clicked. The Resize pane is off and
# its controls grey; its switch clicked turns it on with its controls usable: the "Resize to" list
# takes "Long Edge", 300 is typed as the long edge, and with the destination "Same Folder as
# Original" Export writes p1.jpg of 300 x 200 (read by exiftool). Screens in
# <build>/screenshots/export_resize_switch/*.png.
. "$(dirname "$0")/lib.sh"
export_photo_fresh export_resize_switch 600x400 "rgb(200,90,40)"
command -v exiftool >/dev/null || fail "no exiftool"

menus_start
export_dialog_opened 1 "Export - 1 Photo in 1 Folder"
wait_trace_after "$MARK" "exportdlg: resize " 30
last_line "exportdlg: resize " | grep -q "exportdlg: resize off controls disabled" ||
  fail "a first export's resize: $(last_line 'exportdlg: resize ')"
sleep 0.5
shot off >/dev/null

# The switch: on, the controls usable.
export_control resizeswitch
trace_mark
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool on the resize switch"
wait_trace_after "$MARK" "exportdlg: resize on " 30
last_line "exportdlg: resize " | grep -q "exportdlg: resize on controls enabled" ||
  fail "the switched on resize: $(last_line 'exportdlg: resize ')"
sleep 0.3
shot on >/dev/null

# "Resize to" Long Edge, then 300 as the long edge.
export_long_edge 300
sleep 0.3
shot long_edge >/dev/null

export_to_same_folder
[ -f "$P0/p1.jpg" ] || fail "no p1.jpg beside the photo: $(ls "$P0")"
[ "$(exiftool -s3 -ImageSize "$P0/p1.jpg")" = 300x200 ] || fail "p1.jpg is $(exiftool -s3 -ImageSize "$P0/p1.jpg")"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
