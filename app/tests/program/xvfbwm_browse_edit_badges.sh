#!/bin/sh
# Under an X server with a window manager: two catalogued raws, one given settings of its own by
# an edit (hmdoc, -1.5 EV). In the grid the edited raw's cell carries the edit badge (a disc at
# its top left) and the unedited one none; Reset Settings from the edited cell's menu takes the
# badge away. The screens are kept in <build>/screenshots/browse_edit_badges_{shown,reset}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
charts_catalogued edited plain
[ -x "$HMDOC" ] || fail "no $HMDOC (build hmdoc)"
"$HMDOC" edit-session "$P0/edited.dng" --set ToneEnhancerExposure=-1.5 --save settings >/dev/null || fail "edit-session"
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
# badges SHOT: sets EDITED PLAIN, the pixels of each cell's first badge place (9 x 9 at 4, 4 from
# its top left) that stand out from the cell's ground.
badges() {
  set -- $(grep -aE " browse: cell [0-9]+ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ " "$T/trace" | /usr/bin/python3 -c '
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert("L")
cells = {}
for line in sys.stdin:
    words = line.split()
    cells[words[-1].rsplit("/", 1)[-1]] = tuple(int(v) for v in words[4:8])
for name in ("edited.dng", "plain.dng"):
    x, y = cells[name][:2]
    ground = shot.getpixel((x + 1, y + 1))
    print(sum(1 for j in range(4, 13) for i in range(4, 13) if abs(shot.getpixel((x + i, y + j)) - ground) > 40))' "$1") 0 0
  EDITED=$1 PLAIN=$2
}
# until_badges NAME SECONDS CONDITION: screenshots NAME until the shell CONDITION over $EDITED $PLAIN holds.
until_badges() {
  ub_name=$1 ub_deadline=$(($(now_ms) + $2 * 1000))
  shift 2
  while :; do
    badges "$(screenshot "$ub_name")"
    eval "$@" && return 0
    [ "$(now_ms)" -lt "$ub_deadline" ] || fail "$ub_name: badge pixels: edited $EDITED, plain $PLAIN"
    sleep 0.3
  done
}
grid_cell edited.dng
until_badges browse_edit_badges_shown 60 '[ "$EDITED" -ge 30 ] && [ "$PLAIN" -le 3 ]'
echo "badge pixels with settings: edited $EDITED, plain $PLAIN"
cell_reset edited.dng
until_badges browse_edit_badges_reset 30 '[ "$EDITED" -le 3 ] && [ "$PLAIN" -le 3 ]'
echo "after the reset: edited $EDITED, plain $PLAIN"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
