#!/bin/sh
# Under an X server with a window manager: a raw whose file names its lens opens corrected for it
# (the lens database's profile). Another lens of the maker is chosen in the Lens Correction pane's
# lens list with the keyboard; the pane asks "Always Use This Profile" and OK remembers it as a
# lens style named after the photo's lens, kept for that lens in a file of the user's (0600). A
# second raw of the same lens, opened afterwards, opens with that profile and shows the style.
# Screens: <build>/screenshots/develop_lens_override_{asked,chosen,second}.png.
. "$(dirname "$0")/lib.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
for name in first second; do
  /usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$T/$name.dng" --size 1500x1000 --fill chart --make Nikon \
    --model D70 --lens "AF-S DX 18-70mm" --lens-make Nikon >/dev/null || fail "dnggen"
done
open_lens_pane() {
  wait_trace "edit: document shown" 180
  wait_trace "pane: lens info Nikon AF-S DX 18-70mm" 60
  wait_trace "view: painted generation" 60
  sleep 1
  column_wheel_place
  scroll_to "pane: expand lens_correction "
  box_centre "$(last_line "pane: expand lens_correction ")" 5
  xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
  scroll_to "pane: button lensComboBox "
  sleep 0.5
}
start --PLUGIN=com.tesquali.ktz.processplugin "$T/first.dng"
open_lens_pane
wait_trace "pane: lens shown Nikon|Nikkor AF-S 18-70mm f/3.5-4.5G DX IF-ED|" 30
# The next lens of the list, chosen with the keyboard.
box_centre "$(last_line "pane: button lensComboBox ")" 5
shown=$(windows_shown)
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
sleep 0.7
chosen=$(count_lines "pane: lens profile Nikon ")
xdotool key Down Return || fail "xdotool"
wait_more "$chosen" "pane: lens profile Nikon " 20
lens=$(last_line "pane: lens profile Nikon " | sed 's/.*pane: lens profile Nikon //')
[ -n "$lens" ] && [ "$lens" != "Nikkor AF-S 18-70mm f/3.5-4.5G DX IF-ED" ] || fail "no other lens chosen ($lens)"
# The question, answered with its default button (OK).
wait_windows_more "$shown" 20
sleep 0.5
screenshot develop_lens_override_asked >/dev/null
xdotool key Return || fail "xdotool"
wait_trace "pane: lens override Nikon AF-S DX 18-70mm -> Nikon $lens" 20
wait_trace "pane: lens style Nikon AF-S DX 18-70mm" 20
sleep 0.5
screenshot develop_lens_override_chosen >/dev/null
found=$(find "$ZELK_HOME" -name LensOverrides.json | head -n 1)
[ -n "$found" ] || fail "no lens overrides file under $ZELK_HOME"
[ "$(stat -c %a "$found")" = 600 ] || fail "the overrides file is not 0600"
grep -qF "$lens" "$found" || fail "the overrides file does not name $lens"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# The second photo of that lens opens with the remembered profile and shows its style.
: >"$T/trace"
start --PLUGIN=com.tesquali.ktz.processplugin "$T/second.dng"
open_lens_pane
wait_trace "pane: lens shown Nikon|$lens|Nikon AF-S DX 18-70mm" 30
sleep 0.5
screenshot develop_lens_override_second >/dev/null
kill -0 "$P" || fail "the program ended"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "xvfbwm_develop_lens_override: ok"
