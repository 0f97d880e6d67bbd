#!/bin/sh
# The stages of the product's tour (scripts/demo.sh runs this under scripts/with-xvfb.sh with a
# window manager): every step a click or a key as a person would give it, each stage one line and
# a screenshot in $SCREENSHOTS. The program's start-up trace goes to $TOUR_SCRATCH/trace, beside
# the home ($ZELK_HOME), never in it. The waits and clicks are the program tests' (lib.sh).
# Environment: VINTREL, ZELK_SOURCE_DIR, SCREENSHOTS, ZELK_HOME, XDG_RUNTIME_DIR, TOUR_PHOTOS,
# TOUR_SCRATCH, TOUR_BUILD.
. "$ZELK_SOURCE_DIR/app/tests/program/lib.sh"
T=$TOUR_SCRATCH
P=
export ZELK_HOME XDG_RUNTIME_DIR
trap 'if [ -n "$P" ] && kill -0 "$P" 2>/dev/null; then kill -KILL "$P"; fi' EXIT
# A failed stage says what it waited for and the trace's last lines (the whole trace is kept).
fail() {
  echo "  FAILED: $*" >&2
  [ -f "$T/trace" ] && tail -n 15 "$T/trace" | sed 's/^/    /' >&2
  exit 1
}
HMDOC="$TOUR_BUILD/tools/hmdoc/hmdoc"
QC="$TOUR_BUILD/tools/qvcatalog/qvcatalog"

# click_box_corner WINDOW: a click on the button at the bottom right corner of a box (its default).
click_box_corner() {
  set -- $(xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $4 } /Absolute upper-left Y/ { y = $4 }
    /Width:/ { w = $2 } /Height:/ { h = $2 } END { print x, y, w, h }')
  xdotool mousemove --sync $(($1 + $3 - 50)) $(($2 + $4 - 22)) click 1 || fail "xdotool"
}
# click_traced_box LINE FIELD: a click on the middle of the box at fields FIELD..FIELD+3 of LINE.
click_traced_box() {
  box_centre "$1" "$2"
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
}
# choose_sort KEYS: opens the browse sort box and picks the entry the keys reach.
choose_sort() {
  cs_windows=$(all_windows)
  click_traced_box "$(last_line "browse: control sort ")" 5
  cs_deadline=$(($(now_ms) + 20000))
  while [ "$(all_windows)" -le "$cs_windows" ]; do
    [ "$(now_ms)" -lt "$cs_deadline" ] || fail "the sort box's list did not open"
    sleep 0.05
  done
  xdotool key --delay 80 $1 Return
}

echo "[1/5] First start: the Getting Started greeting, answered with \"Browse Folder\" and the tour's folder"
start_only
wait_window 120 --onlyvisible --name '^Getting Started$' >/dev/null || fail "no Getting Started greeting"
wait_trace "greeting: control browse " 30
sleep 0.5
screenshot greeting >/dev/null
before=$(windows_shown)
click_traced_box "$(last_line "greeting: control browse ")" 5
wait_windows_more "$before" 30
sleep 0.5
xdotool key --clearmodifiers ctrl+a
xdotool type --delay 15 "$TOUR_PHOTOS"
xdotool key Return
sleep 0.7
# The folder chooser may first open the typed folder; a second Return takes it.
[ "$(windows_shown)" -gt "$before" ] && xdotool key Return
wait_trace "browse: first screen complete" 120
echo "      greeting.png; the chooser typed into took \"$TOUR_PHOTOS\""

echo "[2/5] Browse: the folder as thumbnails, sorted by rating with the highest first"
wait_trace "browse: cell 0 " 60
wait_trace "browse: control sort " 30
sorted=$(count_lines "browse: sorted ")
choose_sort "Home Down Down Down"
wait_more "$sorted" "browse: sorted 7 " 30
case "$(last_line "browse: sorted 7 ")" in
  *" ascending,"*)
    sorted=$(count_lines "browse: sorted ")
    choose_sort End
    wait_more "$sorted" "browse: sorted 7 " 30
    ;;
esac
first=$(last_line "browse: sorted 7 " | sed 's/.*, first //')
[ "$first" = "$TOUR_PHOTOS/Field 4.jpg" ] || fail "the rating sort starts with $first, not the photo rated 5"
sleep 2
screenshot browse >/dev/null
echo "      browse.png: $(ls "$TOUR_PHOTOS" | wc -l) photos, first \"Field 4.jpg\" (rated 5 stars in its own metadata)"

echo "[3/5] Edit: the raw \"Evening.dng\" developed, Exposure +1 stop in the Develop pane, then Done"
grid_cell Evening.dng
xdotool mousemove --sync "$X" "$Y" click --repeat 2 --delay 80 1 || fail "xdotool"
# The first double click asks what double clicks should do: "Edit".
question=$(wait_window 30 --onlyvisible --name '^Edit or Zoom in\?$') || fail "no question for the double click"
sleep 0.3
click_box_corner "$question"
wait_trace "edit: document shown " 180
wait_trace "pane: edit exposureSlider " 60
wait_trace "view: painted generation" 60
sleep 1.5
photo_rect
plain=$(mean "$(screenshot edit)" $rect)
box_centre "$(last_line "pane: edit exposureSlider ")" 5
xdotool mousemove --sync "$X" "$Y" click --repeat 3 1 || fail "xdotool"
xdotool key ctrl+a type 1 || fail "xdotool"
xdotool key Return || fail "xdotool"
wait_trace "ToneEnhancerExposure 1 settled" 20
wait_input_painted "$(input_serial "ToneEnhancerExposure 1 settled")"
sleep 0.7
brighter=$(mean "$(screenshot edit-exposure)" $rect)
[ "$brighter" -gt "$plain" ] || fail "the view did not brighten: mean grey $plain, then $brighter"
activations=$(count_lines "browse: activate end")
wait_trace "window: button done " 10
click_traced_box "$(last_line "window: button done ")" 5
wait_more "$activations" "browse: activate end" 60
# The settings are stored as the module is left: a few seconds at most.
deadline=$(($(now_ms) + 30000))
until record=$("$QC" get --settings "$TOUR_PHOTOS/Evening.dng") && case $record in *'"sha256"'*) true ;; *) false ;; esac; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "no settings record stored after Done: $record"
  sleep 0.3
done
echo "      edit.png, edit-exposure.png: the photo's mean grey $plain, then $brighter; Done stored its settings"
echo "      (qvcatalog get --settings, a second process: $(echo "$record" | sed 's/.*"bytes":\([0-9]*\).*/\1/') bytes)"

echo "[4/5] The quit: SIGTERM, and the launch lines of the log"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS after SIGTERM"
echo "      exit status 0, $STOP_MS ms after SIGTERM; the log's launch lines:"
sed -n '/Starting build/,$p' "$(log)" | sed -n '1,4p' | sed 's/^[0-9-]* [0-9:]* /      /'

echo "[5/5] The edited photo: its settings read back and rendered as a JPEG (hmdoc, another process)"
settings=$("$HMDOC" edit-session "$TOUR_PHOTOS/Evening.dng" --print-settings --render "$SCREENSHOTS/edited.jpg") ||
  fail "hmdoc edit-session"
case $settings in *'"ToneEnhancerExposure":1'*) ;; *) fail "the stored settings hold no exposure of +1: $settings" ;; esac
# The same photo unedited: a copy in a home of its own, rendered the same way.
mkdir -p "$T/unedited/home" "$T/unedited/photo" && cp "$TOUR_PHOTOS/Evening.dng" "$T/unedited/photo/"
ZELK_HOME="$T/unedited/home" "$HMDOC" edit-session "$T/unedited/photo/Evening.dng" \
  --render "$SCREENSHOTS/unedited.jpg" >/dev/null || fail "hmdoc edit-session (unedited)"
edited=$(mean "$SCREENSHOTS/edited.jpg")
unedited=$(mean "$SCREENSHOTS/unedited.jpg")
[ "$edited" -gt "$unedited" ] || fail "edited.jpg (mean grey $edited) is not brighter than unedited.jpg ($unedited)"
echo "      ToneEnhancerExposure 1 in the stored settings; edited.jpg mean grey $edited, unedited.jpg $unedited"
