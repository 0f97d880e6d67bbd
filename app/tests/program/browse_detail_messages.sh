#!/bin/sh
# Under an X server with a window manager: the single-photo view when it has no photo to show,
# its navigator pane on the stored tab, and the window given back as it was after full screen.
# In Pictures (three photos and an empty folder, the Info tab stored for browse) the view opens on
# the Info tab with the photo's stars shown, no click; a label filter that leaves nothing sends
# the view back to the grid, and the single-photo view then says "No Results Found" over the
# viewer. Full-screen preview and the slideshow (Escape) give the window back at its exact place
# and size, and a maximised window stays maximised. The empty folder opened in the single-photo
# view says "No Photos Found". The place the program keeps for the next start is the window's
# own, not the full screen's. Screens in <build>/screenshots/browse_detail_messages/.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
SHOTS=$SCREENSHOTS/browse_detail_messages
rm -rf "$SHOTS"
mkdir -p "$SHOTS" "$P0/empty" || fail "cannot make $SHOTS"
textured_photos "$P0" 3 1800x1200
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"
"$QS" set NavigatorModeType 4 --as int >/dev/null || fail "qvsettings NavigatorModeType"
"$QS" set Slideshow/SlideshowDurationInSeconds 1 --as int >/dev/null || fail "qvsettings duration"
click_at() { xdotool mousemove --sync "$1" "$2" click 1 || fail "xdotool click"; }
# click_control NAME: a click on the window control the last "browse: control NAME" line places.
click_control() {
  cc_line=$(last_line "browse: control $1 ")
  [ -n "$cc_line" ] || fail "no control $1"
  box_centre "$cc_line" 5
  click_at "$X" "$Y"
}
# detail_button: a click on the view-mode button of the single-photo view.
detail_button() {
  db_line=$(last_line "browse: view-mode button 1 ")
  [ -n "$db_line" ] || fail "no view-mode button of the single-photo view"
  box_centre "$db_line" 6
  click_at "$X" "$Y"
}
# message TEXT: the single-photo view says TEXT (its last message line).
message() {
  wait_trace "detail: message $1" 30
  last_line "detail: message " | grep -qF "detail: message $1" || fail "the message should be $1: $(last_line 'detail: message ')"
}
# geometry: "X Y W H" of the program's window (its client area) and whether it is maximised.
geometry() {
  window_frame "$win"
}
maximised() { xprop -id "$win" _NET_WM_STATE | grep -q "_NET_WM_STATE_MAXIMIZED_HORZ"; }
# settled: waits until the window's geometry stays the same for half a second (the window
# manager places it in steps), at most 10 s; prints it.
settled() {
  s_deadline=$(($(now_ms) + 10000))
  s_was=$(geometry)
  while :; do
    sleep 0.5
    s_now=$(geometry)
    [ "$s_now" = "$s_was" ] && break
    [ "$(now_ms)" -lt "$s_deadline" ] || break
    s_was=$s_now
  done
  echo "$s_now"
}
begin() {
  start
  wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
  win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
  xdotool windowactivate --sync "$win" 2>/dev/null
}

# Pictures: the view opens on the stored Info tab, its stars shown without a click.
begin
open_detail p2.jpg
wait_trace "detail: fitReady $P0/p2.jpg" 60
wait_trace "detail: controls " 30
deadline=$(($(now_ms) + 10000))
until last_line "detail: controls " | grep -qE " rating [0-9]+ [0-9]+ [0-9]+ [0-9]+ "; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the stars should show on the Info tab: $(last_line 'detail: controls ')"
  sleep 0.2
done
shot 02_info_tab >/dev/null

# A red-label filter leaves nothing: back to the grid, and the single-photo view says so.
n=$(count_lines "browse: view grid")
click_control label-R
wait_more "$n" "browse: view grid" 30
sleep 0.5
detail_button
message "No Results Found"
sleep 0.5
shot 03_no_results >/dev/null
# The filter off: photos again, none selected.
click_control label-R
message "No Photo Selected"
sleep 0.5
shot 04_no_photo_selected >/dev/null
n=$(count_lines "browse: view grid")
xdotool key Escape || fail "xdotool Escape"
wait_more "$n" "browse: view grid" 30
sleep 0.5
open_detail p1.jpg
wait_trace "detail: fitReady $P0/p1.jpg" 60
last_line "detail: message " | grep -q "detail: message hidden" || fail "a photo shown hides the message: $(last_line 'detail: message ')"

# maximise yes|no: a double click on the window's title bar until the window manager has the
# window maximised (yes) or not (no), at most 10 s.
maximise() {
  set -- "$1" $(geometry)
  xdotool mousemove --sync $(($2 + 300)) $(($3 - 8)) click --repeat 2 --delay 80 1 || fail "xdotool title bar"
  mx_deadline=$(($(now_ms) + 10000))
  while :; do
    if maximised; then [ "$1" = yes ] && break; else [ "$1" = no ] && break; fi
    [ "$(now_ms)" -lt "$mx_deadline" ] || fail "the window should be maximised: $1"
    sleep 0.2
  done
}
# preview_round_trip SHOT: full-screen preview on (SHOT: its screenshot) and off again; prints the
# window's geometry once settled.
preview_round_trip() {
  pr_n=$(count_lines "fullscreen: off")
  xdotool key ctrl+shift+f || fail "xdotool ctrl+shift+f"
  wait_trace "fullscreen: on " 30
  sleep 0.5
  shot "$1" >/dev/null
  xdotool key Escape || fail "xdotool Escape"
  wait_more "$pr_n" "fullscreen: off" 30
  settled
}
# A normal window comes back from full-screen preview and the slideshow at its place and size.
maximised && maximise no
xdotool windowsize --sync "$win" 1500 900 windowmove --sync "$win" 120 80 || fail "xdotool windowsize"
before=$(settled)
echo "window before: $before"
g=$(count_lines "browse: view grid")
after=$(preview_round_trip 05_fullscreen)
shot 06_back_normal >/dev/null
[ "$(count_lines "browse: view grid")" -eq "$g" ] || fail "Escape should leave full screen for the single-photo view, not the grid"
echo "window after full-screen preview: $after"
[ "$after" = "$before" ] || fail "the window should come back at $before, not $after"
n=$(count_lines "fullscreen: off")
xdotool key F5 || fail "xdotool F5"
wait_trace "slideshow: slide" 30
xdotool key Escape || fail "xdotool Escape"
wait_trace "slideshow: stop" 30
wait_more "$n" "fullscreen: off" 30
after=$(settled)
echo "window after the slideshow: $after"
[ "$after" = "$before" ] || fail "the slideshow should give the window back at $before, not $after"

# Maximised (a double click on the title bar) stays maximised.
maximise yes
before=$(settled)
echo "maximised: $before"
after=$(preview_round_trip 07_fullscreen_from_maximised)
shot 08_back_maximised >/dev/null
echo "maximised after full-screen preview: $after"
maximised || fail "the window should be maximised again: $(xprop -id "$win" _NET_WM_STATE)"
[ "$after" = "$before" ] || fail "the maximised window should come back at $before, not $after"

# An empty folder opened, then the single-photo view: it says there are no photos.
n=$(count_lines "browse: view grid")
xdotool key Escape || fail "xdotool Escape"
wait_more "$n" "browse: view grid" 30
sleep 0.5
grid_cell empty
xdotool mousemove --sync "$X" "$Y" click --repeat 2 --delay 80 1 || fail "xdotool double click"
deadline=$(($(now_ms) + 30000))
until last_line "browse: options bar " | grep -q "> empty"; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the empty folder did not open: $(last_line 'browse: options bar ')"
  sleep 0.2
done
sleep 0.5
detail_button
message "No Photos Found"
sleep 0.5
shot 09_no_photos >/dev/null
stop TERM
[ "$STATUS" = 0 ] || fail "exit status $STATUS"

# What is kept for the next start: maximised, and as the normal place the window's own (never the
# screen's whole size).
"$QS" get MainWindowStateV4 >"$T/state" 2>&1 || fail "qvsettings get MainWindowStateV4: $(cat "$T/state")"
# The store is an ini file: a size reads "@Size(W H)".
size=$(grep "^MainWindowSizeV4=" "$("$QS" paths --store)")
echo "kept: state $(cat "$T/state"), $size"
grep -qw 2 "$T/state" || fail "the kept state should be maximised (2): $(cat "$T/state")"
[ "$size" = "MainWindowSizeV4=@Size(1500 900)" ] || fail "the kept size should be the window's 1500 x 900: $size"
echo "ok"
