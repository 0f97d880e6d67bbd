#!/bin/sh
# Under an X server with a window manager, from a fresh home: a flat grey photo opened in the edit
# module, "Textures" added on the Effects tab; the pane's import button opens the Extras Manager on
# its Textures tab; Import... takes a 64 x 64 black-and-white checker (outside the home) into a new
# category "Checks" made in the category dialog; after Close the pane's category list holds "Checks"
# at once: chosen there it is one "Category" step, and at 100 % opacity the checker is drawn over the
# photo (correlation >= 0.9 with the checker stretched to the photo). The chosen file stays where it
# was. Screens in <build>/screenshots/extras_pane_import/.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
SHOTS=$SCREENSHOTS/extras_pane_import
rm -rf "$SHOTS"
mkdir -p "$SHOTS" "$T/outside" || fail "no folders for the screens and the picture"
CHECKER="$T/outside/Checker.png"
checker_png "$CHECKER" RGB
grey_photo_edited


shot start >/dev/null
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
add_effect "textures" "Textures"

# The pane's import button: the Extras Manager on its Textures tab, whose Import... runs at once
# (the file chooser over the manager).
wait_trace "pane: button btnImport " 30
sleep 0.4
shown=$(windows_shown)
trace_mark
click_traced "pane: button btnImport"
wait_trace_after "$MARK" "extras: tab button textures " 60
DLG=$(wait_window 30 --onlyvisible --pid "$P" --name '^Extras Manager$') || fail "the pane's import button showed no Extras Manager"
wait_trace_after "$MARK" "extras: tab textures " 30
shown_tab=$(tail -n +"$((MARK + 1))" "$T/trace" | grep -a "extras: tab [a-z]* [0-9]* categories" | tail -n 1)
case $shown_tab in *"extras: tab textures "*) ;; *) fail "the manager opened on another tab: $shown_tab" ;; esac
chooser_ready
shot manager >/dev/null
chooser_folder "$T/outside"
xdotool type --delay 10 '"Checker.png"' || fail "xdotool type the name"
xdotool key Return || fail "xdotool Return in the chooser"
# The category dialog follows the chooser: a new category made there and chosen.
extras_new_category "Checks"
wait_trace_after "$MARK" "extras: imported textures 1 files 0 refused" 60
wait_trace_after "$MARK" "extras: category textures 1 Checks" 30
[ -f "$CHECKER" ] || fail "the chosen file was moved"
[ -n "$(find "$ZELK_HOME" -path '*/Textures/Checks/Checker.jpg' -type f)" ] || fail "no Checker.jpg in the user's Textures/Checks"
sleep 0.5
shot imported >/dev/null
# Close (its Alt+C once the manager has the keys again after the progress window): the program
# shows as many windows as before the pane's button.
tries=0
while [ "$(windows_shown)" -gt "$shown" ] && [ "$tries" -lt 5 ]; do
  xdotool windowactivate --sync "$DLG" 2>/dev/null
  xdotool key alt+c || fail "xdotool alt+c on Close"
  deadline=$(($(now_ms) + 4000))
  while [ "$(windows_shown)" -gt "$shown" ] && [ "$(now_ms)" -lt "$deadline" ]; do sleep 0.1; done
  tries=$((tries + 1))
done
[ "$(windows_shown)" -le "$shown" ] || { shot manager_left >/dev/null; fail "the Extras Manager stayed open"; }
xdotool windowactivate --sync "$win" 2>/dev/null
sleep 0.5

# The pane lists the new category at once: chosen by its name, one step, the checker drawn.
pane_category_chosen Checks
typed_step opacitySlider 100 "Opacity"
deadline=$(($(now_ms) + 60000))
while :; do
  shot checker >/dev/null
  CORR=$(checker_correlation "$SHOTS/checker.png" "$CHECKER") || exit 1
  [ "$CORR" -ge 90 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "the imported checker correlates by $CORR %, not 90 %"
  sleep 0.3
done
echo "imported into Checks from the pane; the checker drawn: correlation $CORR %"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
