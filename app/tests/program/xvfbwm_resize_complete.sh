#!/bin/sh
# Under an X server with a window manager, from a fresh home past the greeting, the program without
# root's right to pass permissions: three catalogued 1200x800 photos, the first opened in Resize.
# The Algorithm pane's method chosen as Orbanel shows its sliders; the width typed as 2400 px;
# Tiling switched on and its tile width typed as 4 in ("… tiles, 4.00 × …"); Gallery Wrap
# switched on warns once that the preview leaves out the wings (answered OK); Edit > Undo takes
# the wrap back off and Edit > Redo on again. Settings > Save Settings as Preset… keeps "Poster
# 200", Settings > Export Preset writes it as a file (0600); Edit > Copy Settings, the other two photos added to the filmstrip's selection and Edit >
# Paste Settings paste into both, then Apply: `qvresize info` shows 2400 px, Orbanel, tiles and
# the wrap on all three. Opened again, a width of 600 px, then Settings > Apply Preset > Poster 200
# brings back 2400 px in one step that Edit > Undo takes back. File > Quick Export proposes
# "<name>-Resize" and writes the tiles "<chosen> R0C0.tif"… where the person says; with tiling and
# the wrap switched off, one TIFF of 2400 x 1600 with its colour profile. A photo clicked in the
# filmstrip with Ctrl is opened as well as selected, so the paste goes to the photo shown and the
# other two. File > Export... opens the Export dialog over the photo shown. Screens in
# <build>/screenshots/resize_complete/.
. "$(dirname "$0")/lib.sh"
catalogued_photos resize_complete 3 1200x800
QR=$(dirname "$VINTREL")/../tools/qvresize/qvresize
[ -x "$QR" ] || fail "no $QR (build qvresize)"
program_unprivileged
OUT="$T/out"
mkdir -p "$OUT" || fail "no folder"
grid_shown
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the cell"
resize_open
sleep 0.5
shot 01_opened >/dev/null

# resize_menu MENU ITEM: the module's menu opened by its traced title and the entry clicked.
resize_menu() { module_menu_pick resize "$1" "$2"; }

# The method: Orbanel (third entry) shows the fractal engine's sliders.
trace_mark
click_traced "resize: field algorithmComboBox"
sleep 0.5
xdotool key Down Down Return || fail "xdotool key"
wait_trace_after "$MARK" "resize: algorithm 0" 30
wait_trace_after "$MARK" "resize: field ybThresholdSlider " 30
trace_mark
resize_typed dimensionsWidthEdit 2400
wait_trace_after "$MARK" "resize: pixels 2400 1600" 30

# Tiles of 4 in at the photo's resolution.
trace_mark
click_traced "resize: field Tiling switch"
resize_pane_state Tiling on
wait_trace_after "$MARK" "resize: field widthEdit " 30
trace_mark
resize_typed widthEdit 4
wait_trace_after "$MARK" "resize: tiles " 30
last_line "resize: tiles " | grep -q "4.00 ×" || fail "the readout says $(last_line "resize: tiles ")"

# The wrap switched on while tiling is on: the warning once.
trace_mark
click_traced "resize: field Gallery Wrap switch"
wait_trace_after "$MARK" "resize: warning gallery-wrap shown" 30
box=$(wait_window 30 --onlyvisible --pid "$P" --name '^Resize$') || fail "no warning box"
sleep 0.5
shot 02_warning >/dev/null
xdotool windowactivate --sync "$box" 2>/dev/null || true
xdotool key Return || fail "xdotool key"
resize_pane_state "Gallery Wrap" on
sleep 0.5
shot 03_six_panes >/dev/null

# Undo and redo of the wrap from the Edit menu.
trace_mark
resize_menu Edit Undo
resize_pane_state "Gallery Wrap" off
trace_mark
resize_menu Edit Redo
resize_pane_state "Gallery Wrap" on

# The settings kept as a preset.
trace_mark
resize_menu Settings "Save Settings as Preset..."
dialog=$(wait_window 30 --onlyvisible --pid "$P" --name '^Save Settings as Preset$') || fail "no preset dialog"
sleep 0.5
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool type --delay 20 "Poster 200" || fail "xdotool type"
xdotool key Return || fail "xdotool key"
wait_trace_after "$MARK" "resize: preset saved " 30

# Shared as a file: Settings > Export Preset > Poster 200.
n=$(count_lines "resize: menu item Export Preset|Poster 200 ")
module_menu_title resize Settings
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_trace "resize: menu item Settings|Export Preset " 30
set -- $(last_line "resize: menu item Settings|Export Preset " | sed "s/.*resize: menu item Settings|Export Preset //")
xdotool mousemove "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" || fail "xdotool"
wait_more "$n" "resize: menu item Export Preset|Poster 200 " 30
set -- $(last_line "resize: menu item Export Preset|Poster 200 " | sed "s/.*resize: menu item Export Preset|Poster 200 //")
trace_mark
xdotool mousemove "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" click 1 || fail "xdotool"
dialog=$(wait_window 30 --onlyvisible --pid "$P" --name '^Export Preset$') || fail "no Export Preset dialog"
sleep 0.5
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+a || fail "xdotool key"
xdotool type --delay 5 "$OUT/Poster 200.qvr" || fail "xdotool type"
xdotool key Return || fail "xdotool key"
wait_trace_after "$MARK" "resize: preset exported $OUT/Poster 200.qvr" 30
[ "$(stat -c %a "$OUT/Poster 200.qvr")" = 600 ] || fail "the preset file is $(stat -c %a "$OUT/Poster 200.qvr")"
grep -q '"name": "Poster 200"' "$OUT/Poster 200.qvr" || fail "the preset file names $(head -c 300 "$OUT/Poster 200.qvr")"

# Copied, the two other photos added to the filmstrip's selection, pasted.
trace_mark
resize_menu Edit "Copy Settings"
wait_trace_after "$MARK" "resize: settings copied" 30
screen_png "$T/strip.png" || fail "no screenshot"
for rgb in "74 182 106" "111 17 159"; do
  set -- $(/usr/bin/python3 - "$T/strip.png" $rgb <<'PY'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
want = [int(v) for v in sys.argv[2:5]]
w, h = im.size
px = im.load()
xs, ys = [], []
for y in range(h - 120, h):
    for x in range(0, w // 2):
        if all(abs(a - b) <= 12 for a, b in zip(px[x, y], want)):
            xs.append(x); ys.append(y)
if xs:
    print((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2)
PY
)
  [ -n "${1:-}" ] || fail "no filmstrip cell of rgb($rgb)"
  xdotool mousemove --sync "$1" "$2" keydown ctrl click 1 keyup ctrl || fail "xdotool ctrl+click on the strip"
  sleep 0.5
done
shot 04_selected >/dev/null
trace_mark
resize_menu Edit "Paste Settings"
wait_trace_after "$MARK" "resize: pasted 2 photos 0 skipped " 60
trace_mark
click_traced "resize: button Apply"
wait_trace_after "$MARK" "resize: saved " 30
sleep 0.5
shot 05_browse >/dev/null

# Every photo's stored settings, read by another process.
for p in p1 p2 p3; do
  "$QR" info "$P0/$p.jpg" >"$T/info_$p" || fail "qvresize info $p"
  /usr/bin/python3 - "$T/info_$p" <<'PY' || fail "$p: $(cat "$T/info_$p")"
import json, sys
d = json.loads(open(sys.argv[1]).read().splitlines()[-1])
assert d["resize"] is True, d
assert d["type"] == 0 and d["units"] == 0 and abs(d["width"] - 2400) < 1e-6, d
assert d["algorithm"] == 0, d
assert d["tiling"] is True and d["wrap"] is True, d
PY
done

# Opened again: a smaller width, then the preset applied from the Settings menu in one step.
resize_open
trace_mark
resize_typed dimensionsWidthEdit 600
wait_trace_after "$MARK" "resize: pixels 600 400" 30
n=$(count_lines "resize: menu item Apply Preset|Poster 200 ")
module_menu_title resize Settings
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_trace "resize: menu item Settings|Apply Preset " 30
set -- $(last_line "resize: menu item Settings|Apply Preset " | sed "s/.*resize: menu item Settings|Apply Preset //")
xdotool mousemove "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" || fail "xdotool"
wait_more "$n" "resize: menu item Apply Preset|Poster 200 " 30
set -- $(last_line "resize: menu item Apply Preset|Poster 200 " | sed "s/.*resize: menu item Apply Preset|Poster 200 //")
trace_mark
xdotool mousemove "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" click 1 || fail "xdotool"
wait_trace_after "$MARK" "resize: preset applied " 30
wait_trace_after "$MARK" "resize: pixels 2400 1600" 30
trace_mark
resize_menu Edit Undo
wait_trace_after "$MARK" "resize: pixels 600 400" 30
trace_mark
resize_menu Edit Redo
wait_trace_after "$MARK" "resize: pixels 2400 1600" 30

# Quick Export: the tiles beside the name given.
n=$(count_lines "quickexport: asks ")
resize_menu File "Quick Export..."
wait_more "$n" "quickexport: asks " 60
dialog=$(wait_window 30 --onlyvisible --pid "$P" --name '^Save Photo$') || fail "no Save Photo dialog"
sleep 0.5
shot 06_save >/dev/null
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+a || fail "xdotool key"
xdotool type --delay 5 "$OUT/p1-Resize.tif" || fail "xdotool type"
xdotool key Return || fail "xdotool key"
deadline=$(($(now_ms) + 120000))
until [ -s "$OUT/p1-Resize R0C0.tif" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "no tile files: $(ls "$OUT")"
  kill -0 "$P" 2>/dev/null || fail "the program ended"
  sleep 0.2
done
wait_trace "quickexport: wrote " 120
sleep 0.5
shot 07_exported >/dev/null
[ "$(identify -format '%m' "$OUT/p1-Resize R0C0.tif")" = "TIFF" ] || fail "the tile is not a TIFF"
exiftool -s -s -s -ICC_Profile:ProfileDescription "$OUT/p1-Resize R0C0.tif" | grep -q . || fail "the tile carries no colour profile"
ls "$OUT" >"$T/tiles"
[ "$(grep -c ' R[0-9]*C[0-9]*\.tif$' "$T/tiles")" -ge 2 ] || fail "tiles: $(cat "$T/tiles")"

# Tiling and the wrap off: one file at the output's size.
for pane in Tiling "Gallery Wrap"; do
  trace_mark
  click_traced "resize: field $pane switch"
  resize_pane_state "$pane" off
done
n=$(count_lines "quickexport: asks ")
m=$(count_lines "quickexport: wrote ")
resize_menu File "Quick Export..."
wait_more "$n" "quickexport: asks " 60
last_line "quickexport: asks " | grep -q -- "-Resize\." || fail "proposed: $(last_line "quickexport: asks ")"
dialog=$(wait_window 30 --onlyvisible --pid "$P" --name '^Save Photo$') || fail "no Save Photo dialog"
sleep 0.5
xdotool windowactivate --sync "$dialog" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+a || fail "xdotool key"
xdotool type --delay 5 "$OUT/whole-Resize.tif" || fail "xdotool type"
xdotool key Return || fail "xdotool key"
wait_more "$m" "quickexport: wrote " 120
[ "$(identify -format '%m %w %h' "$OUT/whole-Resize.tif")" = "TIFF 2400 1600" ] ||
  fail "saved $(identify -format '%m %w %h' "$OUT/whole-Resize.tif")"
exiftool -s -s -s -ICC_Profile:ProfileDescription "$OUT/whole-Resize.tif" | grep -q . || fail "the file carries no colour profile"

# File > Export...: the Export dialog over the photo shown; closed without exporting.
resize_menu File "Export..."
dlg=$(wait_window 60 --onlyvisible --pid "$P" --name '^Export - ') || fail "no Export dialog"
sleep 1
shot 08_export_dialog >/dev/null
xdotool windowactivate --sync "$dlg" 2>/dev/null || true
xdotool key Escape || fail "xdotool key"
deadline=$(($(now_ms) + 30000))
while [ -n "$(windows --onlyvisible --pid "$P" --name '^Export - ')" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the Export dialog stays"
  sleep 0.1
done
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
