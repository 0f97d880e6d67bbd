#!/bin/sh
# Under an X server with a window manager: the single-photo view's own controls. Three textured
# JPEGs and one white one in Pictures; p2 opened large: a click on its fourth star, on like and
# on Green in the colour menu each reach the grid's cell ("browse: edited ... rating 4", "flag 2" (liked),
# "label Green") and the catalogue (qvcatalog prints them after the program ends); 100 % and Fit
# beside the zoom slider zoom the view ("detail: zoom 1.000", "0.000") and a click on the slider
# zooms between; on the white p4, J held paints the clipped highlights over the photo and its
# release takes them off; in full-screen preview "2" rates the photo on the screen. Screens in
# <build>/screenshots/browse_detail_controls/.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
SHOTS=$SCREENSHOTS/browse_detail_controls
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
shot() { screen_png "$SHOTS/$1.png" || fail "no screenshot $1"; echo "$SHOTS/$1.png"; }
for i in 1 2 3; do
  made_picture "$P0/p$i.jpg" -size 1800x1200 plasma:fractal -seed "$i" +noise Gaussian || fail "no convert"
done
/usr/bin/convert -size 1800x1200 xc:white "$P0/p4.jpg" || fail "no convert"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"
# The navigator pane on its Info tab, where the photo's stars, like and label controls are.
"$QS" set NavigatorModeType 4 --as int >/dev/null || fail "qvsettings NavigatorModeType"
# The mean colour of the viewer's middle as "R G B".
middle() {
  set -- "$1" $(last_line "detail: view " | awk '{ print $4, $5, $6, $7 }')
  /usr/bin/python3 - "$@" <<'PY'
import sys
from PIL import Image, ImageStat
shot = Image.open(sys.argv[1]).convert('RGB')
x, y, w, h = (int(v) for v in sys.argv[2:6])
box = (x + w // 3, y + h // 3, x + 2 * w // 3, y + 2 * h // 3)
print(' '.join(str(int(v)) for v in ImageStat.Stat(shot.crop(box)).mean))
PY
}
# control NAME: X Y the centre of the control the last "detail: controls" line places.
control() {
  c_line=$(last_line "detail: controls ")
  c_at=$(echo "$c_line" | awk -v n="$1" '{ for (i = 1; i <= NF; i++) if ($i == n) { print i + 1; exit } }')
  [ -n "$c_at" ] || fail "no $1 among the controls: $c_line"
  box_centre "$c_line" "$c_at"
}
click_at() { xdotool mousemove --sync "$1" "$2" click 1 || fail "xdotool click"; }
# edited KIND VALUE: the next "browse: edited" line says the grid's cell shows VALUE.
edited() {
  wait_more "$ed_n" "browse: edited " 30
  last_line "browse: edited " | grep -q " $1 $2 1 cells\$" || fail "the cell should show $1 $2: $(last_line 'browse: edited ')"
  ed_n=$(count_lines "browse: edited ")
}

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
open_detail p2.jpg
wait_trace "detail: fitReady $P0/p2.jpg" 60
wait_trace "detail: controls " 30
# The Info tab of the navigator pane holds the stars, like and label controls; the tabs' places
# as the single-photo view lays them out (its pane shows more tabs than the grid's).
tabs_after=$(last_line "browse: view detail" | awk '{ print $1 }')
deadline=$(($(now_ms) + 30000))
until [ "$(last_line "navigator: tabs " | awk '{ print $1 }')" -ge "$tabs_after" ] 2>/dev/null; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "no navigator tabs traced after the switch: $(last_line 'navigator: tabs ')"
  sleep 0.1
done
t_line=$(last_line "navigator: tabs ")
t_at=$(echo "$t_line" | awk '{ for (i = 4; i <= NF; i += 5) if ($i == "4") { print i + 1; exit } }')
[ -n "$t_at" ] || fail "no Info tab: $t_line"
box_centre "$t_line" "$t_at"
click_at "$X" "$Y"
sleep 0.5
# The controls' places again, now that the Info tab shows them: a step away and back.
for name in p3 p2; do
  n=$(count_lines "detail: fitReady ")
  [ "$name" = p3 ] && key=Right || key=Left
  xdotool key "$key" || fail "xdotool $key"
  wait_more "$n" "detail: fitReady " 60
done
last_line "detail: fitReady " | grep -q "/p2.jpg\$" || fail "back on p2: $(last_line 'detail: fitReady ')"
sleep 0.5
shot 01_detail_p2 >/dev/null
ed_n=$(count_lines "browse: edited ")

# The fourth star, like, then Green from the colour menu.
control star4
click_at "$X" "$Y"
edited rating 4
control like
click_at "$X" "$Y"
edited flag 2
control color
n=$(count_lines "detail: color menu ")
click_at "$X" "$Y"
wait_more "$n" "detail: color menu " 30
shot 02_color_menu >/dev/null
m_line=$(last_line "detail: color menu ")
m_at=$(echo "$m_line" | awk '{ for (i = 1; i <= NF; i++) if ($i == "Green") { print i + 1; exit } }')
[ -n "$m_at" ] || fail "no Green in the colour menu: $m_line"
box_centre "$m_line" "$m_at"
click_at "$X" "$Y"
edited label Green
shot 03_marked >/dev/null

# 100 %, fit, and the slider between.
# zoom_at WHAT: waits until the last "detail: zoom MAG fit FIT" line has MAG at WHAT (1, fit, or
# between the two), at most 10 s.
zoom_at() {
  za_deadline=$(($(now_ms) + 10000))
  while :; do
    set -- "$1" $(last_line "detail: zoom " | awk '{ print $4, $6 }')
    case $1 in
      1) [ "$2" = 1.000 ] && return 0 ;;
      fit) [ "$2" = "$3" ] && return 0 ;;
      between) /usr/bin/python3 -c "import sys; sys.exit(0 if $3 < $2 < 1.0 else 1)" && return 0 ;;
    esac
    [ "$(now_ms)" -lt "$za_deadline" ] || fail "the zoom should be at $1: $(last_line 'detail: zoom ')"
    sleep 0.1
  done
}
control actual
click_at "$X" "$Y"
zoom_at 1
shot 04_actual >/dev/null
control fit
click_at "$X" "$Y"
zoom_at fit
control slider
click_at "$X" "$Y"
zoom_at between
echo "the slider's click zoomed to $(last_line 'detail: zoom ')"
shot 05_slider >/dev/null
control fit
click_at "$X" "$Y"
zoom_at fit

# J held on the white photo: the clipped highlights show over it, and go with the release.
for name in p3 p4; do
  n=$(count_lines "detail: fitReady ")
  xdotool key Right || fail "xdotool Right"
  wait_more "$n" "detail: fitReady " 60
done
last_line "detail: fitReady " | grep -q "/p4.jpg\$" || fail "Right should show p4: $(last_line 'detail: fitReady ')"
sleep 0.5
SHOT=$(shot 06_white)
before=$(middle "$SHOT")
# The mask is drawn over the next frames: the screen is looked at until it shows (or 30 s pass,
# on a loaded machine), then again after the release.
xdotool keydown j || fail "xdotool keydown j"
deadline=$(($(now_ms) + 30000))
while :; do
  SHOT=$(shot 07_clipping_held)
  held=$(middle "$SHOT")
  [ "$held" != "$before" ] || [ "$(now_ms)" -ge "$deadline" ] && break
  sleep 0.2
done
xdotool keyup j || fail "xdotool keyup j"
deadline=$(($(now_ms) + 30000))
while :; do
  SHOT=$(shot 08_released)
  after=$(middle "$SHOT")
  [ "$after" = "$before" ] || [ "$(now_ms)" -ge "$deadline" ] && break
  sleep 0.2
done
echo "viewer middle: before $before, J held $held, released $after"
[ "$before" = "255 255 255" ] || fail "the white photo should fill the middle: $before"
[ "$held" != "$before" ] || fail "J held should show the clipped highlights: $held"
[ "$after" = "$before" ] || fail "the release should take the mask off: $after"

# Full-screen preview: "2" rates the photo on the screen.
xdotool key ctrl+shift+f || fail "xdotool ctrl+shift+f"
wait_trace "fullscreen: on " 30
sleep 0.5
xdotool key 2 || fail "xdotool 2"
edited rating 2
shot 09_fullscreen_rated >/dev/null
xdotool key Escape || fail "xdotool Escape"
wait_trace "fullscreen: off" 30
xdotool key Escape || fail "xdotool Escape"
wait_trace "browse: view grid" 30
sleep 0.5
shot 10_grid >/dev/null
stop TERM
[ "$STATUS" = 0 ] || fail "exit status $STATUS"

# The catalogue holds what was clicked.
"$QC" get "$P0/p2.jpg" >"$T/p2.json" || fail "qvcatalog get p2"
"$QC" get "$P0/p4.jpg" >"$T/p4.json" || fail "qvcatalog get p4"
/usr/bin/python3 - "$T/p2.json" "$T/p4.json" <<'PY' || fail "the catalogue does not hold the marks: $(cat "$T/p2.json" "$T/p4.json")"
import json, sys
def record(path):
    with open(path) as f:
        return json.loads(f.read().splitlines()[-1])
def find(obj, key):
    if isinstance(obj, dict):
        if key in obj:
            return obj[key]
        for v in obj.values():
            r = find(v, key)
            if r is not None:
                return r
    return None
p2, p4 = record(sys.argv[1]), record(sys.argv[2])
ok = find(p2, "rating") == 4 and find(p2, "label") in ("Green", 3) and find(p2, "userFlags") in (4, None) and find(p4, "rating") == 2
print("p2 rating %s label %s flags %s; p4 rating %s" % (find(p2, "rating"), find(p2, "label"), find(p2, "userFlags"), find(p4, "rating")))
sys.exit(0 if ok else 1)
PY
echo "ok"
