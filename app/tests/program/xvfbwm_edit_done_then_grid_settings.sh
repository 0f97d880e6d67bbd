#!/bin/sh
# Under an X server with a window manager: a catalogued raw brightened in the edit module (preset
# "Bright") and left with Done, so its grid cell shows the picture the edit handed over. Then its
# settings change in the grid: Reset Settings from the cell's menu brings back the unedited look
# (as an unedited copy beside it), undo (Ctrl+Z) the bright one, and the settings of a darkened
# copy pasted onto it (Copy Settings, Paste Settings from the cells' menus) that copy's look. Each
# time the cell follows the photo's settings, not the picture of the Done.
# The screens are kept in <build>/screenshots/edit_done_then_grid_*.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
# means NAME: sets PLAIN ASSHOT DARK, the mean brightness of the three pictures on a screenshot NAME,
# and SPREAD, the spread of the unedited copy's (a chart, not the raw's flat stand-in). The
# pictures lie alike in their cells: the box of the first cell whose picture stands out whole from
# its ground (the unedited copy's, else the others') is measured in each cell, without its edges.
means() {
  m_shot=$(screenshot "$1")
  m_out=$(grep -aE " browse: cell [0-9]+ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ " "$T/trace" | /usr/bin/python3 -c '
import sys
from PIL import Image, ImageStat
shot = Image.open(sys.argv[1]).convert("L")
cells = {}
for line in sys.stdin:
    words = line.split()
    cells[words[-1].rsplit("/", 1)[-1]] = tuple(int(v) for v in words[4:8])
names = ("plain.dng", "asshot.dng", "dark.dng")
def picture(x, y, w, h):
    ground = shot.getpixel((x + 1, y + 1))
    mask = shot.crop((x, y, x + w, y + h)).point(lambda v: 1 if abs(v - ground) > 24 else 0).load()
    # The rows and columns mostly apart from the ground (the stars and the name are short).
    rows = [j for j in range(2, h - 2) if sum(mask[i, j] for i in range(w)) > w // 2]
    cols = [i for i in range(2, w - 2) if rows and sum(mask[i, j] for j in rows) > len(rows) // 2]
    if not cols or not 1.4 < (cols[-1] + 1 - cols[0]) / len(rows) < 1.6: return None
    return cols[0], rows[0], cols[-1] + 1, rows[-1] + 1
# Selected cells have a ground of their own: the box is taken from the unedited copy first.
found = [box for box in (picture(*cells[name]) for name in ("asshot.dng", "dark.dng", "plain.dng")) if box]
found or sys.exit("no whole picture in the cells")
left, top, right, bottom = found[0]
dx, dy = (right - left) // 8, (bottom - top) // 8
for name in names:
    cx, cy = cells[name][:2]
    stat = ImageStat.Stat(shot.crop((cx + left + dx, cy + top + dy, cx + right - dx, cy + bottom - dy)))
    print(int(stat.mean[0]), int(stat.stddev[0]))' "$m_shot") || m_out=
  set -- $m_out
  PLAIN=${1:-0} ASSHOT=${3:-0} SPREAD=${4:-0} DARK=${5:-0}
}
# until_cells NAME SECONDS CONDITION: measures until the shell CONDITION over $PLAIN $ASSHOT $DARK holds.
until_cells() {
  uc_name=$1 uc_deadline=$(($(now_ms) + $2 * 1000))
  shift 2
  while :; do
    means "$uc_name"
    eval "$@" && return 0
    [ "$(now_ms)" -lt "$uc_deadline" ] || fail "$uc_name: plain $PLAIN, unedited copy $ASSHOT, dark copy $DARK"
    sleep 0.3
  done
}
near() { [ $(($1 - $2)) -le "$3" ] && [ $(($2 - $1)) -le "$3" ]; }

plain_with_bright
cp "$F" "$P0/asshot.dng" || fail "copy"
cp "$F" "$P0/dark.dng" || fail "copy"
"$QC" add "$P0" >/dev/null || fail "qvcatalog add photos"
"$HMDOC" edit-session "$P0/dark.dng" --set ToneEnhancerExposure=-1.5 --save settings >/dev/null || fail "edit-session"
"$QS" set DoubleClickZoom false --as bool >/dev/null || fail "qvsettings DoubleClickZoom"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
until_cells edit_done_then_grid_start 60 '[ "$ASSHOT" -gt "$((DARK + 15))" ] && near "$PLAIN" "$ASSHOT" 4'

cell_opened_bright plain.dng
done_clicked
# The edit module tells what its Done saved: a cell that keeps the old look after a Done that
# saved nothing is a different fault from one whose saved look never reached the grid.
wait_trace "edit: left " 60
case "$(last_line "edit: left ")" in
  *" saved settings in "*) ;;
  *) fail "Done did not save the bright settings: $(last_line "edit: left ")" ;;
esac
until_cells edit_done_then_grid_done 60 '[ "$PLAIN" -gt "$((ASSHOT + 6))" ]'
DONE=$PLAIN

cell_reset plain.dng
until_cells edit_done_then_grid_reset 60 'near "$PLAIN" "$ASSHOT" 4'
# The cell follows the new settings while the pass may still be finishing: the key is pressed
# once the step is in the history, with the grid's window holding the keyboard. A key the X
# server gave before the window had it is pressed again: the history keeps one step, so a
# second press undoes nothing more.
wait_trace "browse: history " 60
window_active "$(xdotool search --onlyvisible --pid "$P" --name ' - Browse$' | head -n 1)"
undo_deadline=$(($(now_ms) + 60000))
until [ "$(count_lines "browse: undo ")" -gt 0 ]; do
  [ "$(now_ms)" -lt "$undo_deadline" ] || fail "Ctrl+Z did not undo the reset"
  xdotool key ctrl+z || fail "cannot undo the reset"
  press_deadline=$(($(now_ms) + 5000))
  while [ "$(count_lines "browse: undo ")" -eq 0 ] && [ "$(now_ms)" -lt "$press_deadline" ]; do sleep 0.2; done
done
until_cells edit_done_then_grid_undo 60 'near "$PLAIN" "$DONE" 4'

cell_menu_choose dark.dng 7    # Copy Settings
cell_menu_choose plain.dng 8   # Paste Settings
wait_window 30 --onlyvisible --pid "$P" --name '^Paste Settings$' >/dev/null || fail "no part chooser"
xdotool key Return || fail "cannot accept the part chooser"
until_cells edit_done_then_grid_pasted 60 'near "$PLAIN" "$DARK" 4'
echo "cell mean after Done $DONE, reset/unedited $ASSHOT, pasted/dark $DARK"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
