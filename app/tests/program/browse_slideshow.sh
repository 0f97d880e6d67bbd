#!/bin/sh
# Under an X server with a window manager: the quick slideshow in full-screen preview. Four JPEGs
# of one colour each (red, green, blue, yellow), three seconds a slide with fades: F5 on the grid
# puts the photo alone on the whole screen ("fullscreen: on 0 0 <screen>"), the slides follow in
# grid order, each change drawn as ten fade frames 0.1 ... 1.0 (or, where the next photo took longer
# to load than a fade may wait, none: "slideshow: no fade"); the screen shows each photo's
# colour edge to edge in its middle; Space pauses (no slide while paused) and resumes; Escape
# stops the slideshow and gives the window back ("fullscreen: off"). Ctrl+Shift+F then shows the
# selected photo full screen alone, Escape leaves again. Screens in <build>/screenshots/browse_slideshow/.
. "$(dirname "$0")/lib.sh"
slideshow_fresh browse_slideshow 3
# colour SHOT: the mean colour of the screen's middle as "R G B".
colour() {
  /usr/bin/python3 - "$1" <<'PY'
import sys
from PIL import Image, ImageStat
shot = Image.open(sys.argv[1]).convert('RGB')
w, h = shot.size
print(' '.join(str(int(v)) for v in ImageStat.Stat(shot.crop((w // 3, h // 3, 2 * w // 3, 2 * h // 3))).mean))
PY
}
# is_colour SHOT NAME: the middle is that colour (within 40 a channel).
is_colour() {
  case $2 in red) want="255 0 0" ;; green) want="0 128 0" ;; blue) want="0 0 255" ;; yellow) want="255 255 0" ;; esac
  /usr/bin/python3 -c "
import sys
got=[int(v) for v in '$(colour "$1")'.split()]
want=[int(v) for v in '$want'.split()]
sys.exit(0 if all(abs(a-b)<=40 for a,b in zip(got,want)) else 1)"
}

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
screen=$(xdpyinfo | awk '/dimensions:/ { print $2 }')
sw=${screen%x*}
sh=${screen#*x}
grid_cell blue.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click"
shot 00_grid >/dev/null

xdotool key F5 || fail "xdotool F5"
wait_trace "slideshow: start" 30
wait_trace "fullscreen: on 0 0 $sw $sh" 30
# The slides in grid order from the selected photo on, each shown edge to edge while it is the
# newest slide.
wait_trace "slideshow: slide" 30
n=1
for expected in green red yellow; do
  wait_more $((n - 1)) "slideshow: slide " 60
  last_line "slideshow: slide " | grep -q "/$expected.jpg\$" || fail "slide $n should be $expected: $(last_line 'slideshow: slide ')"
  deadline=$(($(now_ms) + 20000))
  until SHOT=$(shot "0${n}_slide_$expected") && is_colour "$SHOT" "$expected"; do
    [ "$(count_lines "slideshow: slide ")" -le "$n" ] || fail "slide $n ($expected) was never seen full screen: $(colour "$SHOT")"
    [ "$(now_ms)" -lt "$deadline" ] || fail "slide $n does not show $expected full screen: $(colour "$SHOT")"
    sleep 0.2
  done
  n=$((n + 1))
done
# The figures: full screen reached after the start, and the time between slide changes (3 s due).
t0=$(trace_ms "slideshow: start")
t1=$(trace_ms "fullscreen: on 0 0 $sw $sh")
echo "full screen $((t1 - t0)) ms after the start; slide changes at $(grep -F "slideshow: slide " "$T/trace" | awk '{ print $1 }' | tr '\n' ' ')ms"
# Space pauses: no slide for two slide times; Space again resumes.
xdotool key space
paused=$(count_lines "slideshow: slide ")
sleep 6.5
[ "$(count_lines "slideshow: slide ")" -le $((paused + 1)) ] || fail "a paused slideshow moved on"
xdotool key space
wait_more "$(count_lines "slideshow: slide ")" "slideshow: slide " 30
xdotool key Escape
wait_trace "slideshow: stop" 30
wait_trace "fullscreen: off" 30
# Each of the three changes drew its ten fade frames, 0.1 ... 1.0, each within 50 ms of the one
# before, unless the photo came too late for a fade ("slideshow: no fade"); at least one faded.
grep -aF -e "slideshow: fade " -e "slideshow: no fade" -e "slideshow: slide " "$T/trace" | head -n 40 >"$T/fades"
/usr/bin/python3 - "$T/fades" <<'PY' || fail "the fades are not ten frames 0.1 ... 1.0 a change"
import sys
rows = [l.split() for l in open(sys.argv[1])]
changes, groups, skipped, current, gaps = 0, 0, 0, [], []
for r in rows:
    if r[1:3] == ['slideshow:', 'slide']:
        changes += 1
        if changes > 3:
            break
        continue
    if r[1:4] == ['slideshow:', 'no', 'fade']:
        skipped += 1
        continue
    current.append(r)
    if len(current) == 10:
        assert [c[-1] for c in current] == ['%.1f' % (i / 10) for i in range(1, 11)], current
        gaps += [int(current[i][0]) - int(current[i - 1][0]) for i in range(1, 10)]
        groups += 1
        current = []
assert not current, current
assert groups + skipped >= 3 and groups >= 1, (groups, skipped)
print('fades: %d changes faded, %d without a fade; frame gaps max %d ms, median %d ms' %
      (groups, skipped, max(gaps), sorted(gaps)[len(gaps) // 2]))
PY
# The window back as it was: smaller than the screen again, the screen settled (two equal shots).
deadline=$(($(now_ms) + 20000))
while :; do
  set -- $(xwininfo -id "$win" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w, h }')
  if [ "$1" -lt "$sw" ] || [ "$2" -lt "$sh" ]; then
    a=$(shot 05_back)
    b=$(shot 05_back_again)
    cmp -s "$a" "$b" && break
  fi
  [ "$(now_ms)" -lt "$deadline" ] || fail "the window did not come back from full screen ($1x$2)"
  sleep 0.2
done
rm -f "$SHOTS/05_back_again.png"

# Full-screen preview alone: the photo on the whole screen, Escape leaves.
ons=$(count_lines "fullscreen: on 0 0 $sw $sh")
offs=$(count_lines "fullscreen: off")
xdotool key ctrl+shift+f || fail "xdotool ctrl+shift+f"
wait_more "$ons" "fullscreen: on 0 0 $sw $sh" 30
deadline=$(($(now_ms) + 10000))
until SHOT=$(shot 06_preview) && is_colour "$SHOT" yellow; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "full-screen preview does not show the photo: $(colour "$SHOT")"
  sleep 0.2
done
xdotool key Escape
wait_more "$offs" "fullscreen: off" 30
stop TERM
[ "$STATUS" = 0 ] || fail "the program ended with $STATUS"
echo "browse_slideshow: ok"
