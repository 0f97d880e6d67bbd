#!/bin/sh
# Under an X server with a window manager, from a fresh home: the preset "Web steps" of
# tests/fixtures/export/web-steps.json stored with qvexport (background, long edge 1024, sRGB, a
# logo PNG with transparency at the bottom right at 70 %, the logo one of the user's watermark
# extras named by its category and file, output sharpening, JPEG quality 85, into "out" beside
# the originals), twelve 3000 x 2000 photos selected (Ctrl+A) and File >
# Export with Preset > Web steps clicked: the export is queued as a background task and, while it
# runs, the task list's row counts its 12 steps and tells the time elapsed ("Exporting MM:SS") and a
# click on another photo selects it (the window stays usable); then every file has its
# long edge 1024, is tagged sRGB and carries the logo where the preset asks. Screens in
# <build>/screenshots/export_steps/*.png. The trace's line of the main thread's longest gap while the
# export ran is printed (benchmark tooling: STEPS_PHOTOS=20 STEPS_SIZE=6000x4000 for the bench's
# twenty 24 MP photos; the sizes keep 3:2).
. "$(dirname "$0")/lib.sh"
COUNT=${STEPS_PHOTOS:-12}
catalogued_photos export_steps "$COUNT" "${STEPS_SIZE:-3000x2000}"
# The preset writes beside the originals, into "out".
OUT="$P0/out"
web_steps_preset

menus_start
mkdir -p "$SCREENSHOTS/export_steps"

export_with_preset "Web steps" "$COUNT" export_steps/menu
wait_trace_after "$MARK" "export: background " 60
# The task list's row counts the steps and, once a photo is written, tells the time elapsed.
wait_trace_after "$MARK" "tasks: row Export Job 1|" 60
wait_trace_after "$MARK" " of $COUNT|Exporting " 120
# While the task runs: a click on another photo selects it alone.
grid_cell p5.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on p5.jpg"
wait_trace_after "$MARK" "browse: selection 1 of" 30
sel=$(grep -an "browse: selection 1 of" "$T/trace" | tail -n 1 | cut -d: -f1)
screenshot export_steps/running >/dev/null
wait_trace_after "$MARK" "export: done $COUNT written 0 failed" 600
ended=$(grep -an "export: done $COUNT written 0 failed" "$T/trace" | tail -n 1 | cut -d: -f1)
[ "$sel" -lt "$ended" ] || fail "the click was answered only after the export (line $sel, export done at $ended)"
sleep 1
screenshot export_steps/done >/dev/null
wait_trace_after "$MARK" "export: background Export Job 1 ran, longest main-thread gap " 30
grep -a "export: background Export Job 1 ran, longest main-thread gap " "$T/trace" | tail -n 1 | sed 's/.*export: /export: /'
for i in $(seq 1 "$COUNT"); do
  file="$OUT/p$i.jpg"
  [ -f "$file" ] || fail "no p$i.jpg: $(ls "$OUT" | tr '\n' ' ')"
  [ "$(identify -format '%w %h' "$file")" = "1024 683" ] || fail "p$i.jpg is $(identify -format '%w %h' "$file")"
  exiftool -s -s -s -ICC_Profile:ProfileDescription "$file" | grep -q sRGB ||
    fail "p$i.jpg is not tagged sRGB: $(exiftool -s -s -s -ICC_Profile:ProfileDescription "$file")"
done
# The logo: 20 % of the width (204 x 102) inset by 5 % from the bottom right corner, so its middle
# lies near (871, 598); the photo's own colour is at its centre.
logo=$(/usr/bin/convert "$OUT/p1.jpg" -format '%[fx:int(255*p{871,598}.r)]' info:)
photo=$(/usr/bin/convert "$OUT/p1.jpg" -format '%[fx:int(255*p{512,341}.r)]' info:)
[ "$logo" -gt $((photo + 60)) ] || fail "no logo at the bottom right: red $logo there, $photo at the centre"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
