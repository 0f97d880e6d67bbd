#!/bin/sh
# The Getting Started greeting answered by clicks, each from a truly fresh home (nothing preseeded):
# "Open Sample Photo" opens the factory sample photo (copied into "Zelk Samples" in Pictures) in the
# edit module, developed from its sensor data; "Browse Folder" with a folder typed into the folder
# chooser opens the browse module on that folder's photos. Neither start logs a module that failed
# to activate; "Catalog Folder" with a folder typed makes it a catalogued folder whose photos the
# catalogue tool lists, and opens it in the browse module. Screens:
# <build>/screenshots/first_start_{sample,browse,catalog}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
FIRST_START=1

# greeting_click NAME: waits for the greeting and clicks its control NAME (edit, sample, browse, catalog).
greeting_click() {
  wait_window 120 --onlyvisible --name '^Getting Started$' >/dev/null || fail "no Getting Started greeting"
  wait_trace "greeting: control $1 " 30
  sleep 0.5
  box_centre "$(last_line "greeting: control $1 ")" 5
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the greeting's $1"
}
no_failed_activation() {
  ! grep -a "activatePlugin2() module Error" "$(log)" || { cat "$(log)"; fail "a module failed to activate"; }
}

# greeting_folder NAME FOLDER: clicks the greeting's control NAME and types FOLDER into the folder
# chooser it opens.
greeting_folder() {
  before=$(windows_shown)
  greeting_click "$1"
  wait_windows_more "$before" 30
  # The chooser: the program's shown window that is not the greeting, given the keyboard before the
  # folder is typed (on a loaded machine a window just mapped may not have it yet).
  greeting=$(windows --onlyvisible --name '^Getting Started$' | head -n 1)
  chooser=$(windows --onlyvisible --pid "$P" --name '.' | grep -vx "$greeting" | tail -n 1)
  [ -n "$chooser" ] || fail "no folder chooser after the greeting's $1"
  window_active "$chooser"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$2"
  xdotool key Return
  sleep 0.5
  # The chooser may first open the typed folder; a second Return takes it.
  if [ -n "$(windows --onlyvisible --name '^Getting Started$')" ] && [ "$(windows_shown)" -gt "$before" ]; then
    xdotool key Return
  fi
}

# Open Sample Photo: the sample, developed.
fresh
start_only
greeting_click sample
wait_trace "edit: document shown " 180
wait_trace "view: painted generation" 60
sleep 1
[ -f "$ZELK_HOME/Pictures/Zelk Samples/Sample Photo.CR2" ] || fail "the sample photo was not copied into Zelk Samples"
grep -q "edit: document shown .* Sample Photo.CR2 generation " "$T/trace" || fail "the edit module did not open the sample photo"
shot=$(screenshot first_start_sample)
/usr/bin/python3 "$(dirname "$0")/chart_shown.py" "$shot" || fail "the sample photo's colours are not on the screen"
no_failed_activation
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# Browse Folder: a folder of three photos typed into the chooser.
fresh
mkdir -p "$T/trip" || fail "mkdir"
coloured_photos "$T/trip" 3 320x240
start_only
greeting_folder browse "$T/trip"
wait_trace "browse: first screen complete" 120
wait_trace "browse: cell 0 " 60
grep -a "browse: cell .*$T/trip/p1.jpg" "$T/trace" >/dev/null || fail "the browse module does not show the chosen folder"
sleep 1
screenshot first_start_browse >/dev/null
no_failed_activation
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# Catalog Folder: the folder becomes a catalogued folder, its photos in the catalogue.
fresh
catalogue_tool
mkdir -p "$T/shelf" || fail "mkdir"
coloured_photos "$T/shelf" 3 320x240
start_only
greeting_folder catalog "$T/shelf"
wait_trace "browse: first screen complete" 120
deadline=$(($(now_ms) + 120000))
while :; do
  listed=$("$QC" list "$T/shelf" 2>/dev/null | grep -c '"path":"[^"]*/shelf/p[1-3]\.jpg"')
  [ "$listed" -eq 3 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "$listed of 3 photos of the chosen folder in the catalogue: $("$QC" list "$T/shelf" 2>&1 | head -c 600)"
  sleep 0.5
done
wait_trace "browse: cell 0 " 60
grep -a "browse: cell .*$T/shelf/p1.jpg" "$T/trace" >/dev/null || fail "the browse module does not show the catalogued folder"
sleep 1
screenshot first_start_catalog >/dev/null
no_failed_activation
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
