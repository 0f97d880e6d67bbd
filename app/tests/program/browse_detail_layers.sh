#!/bin/sh
# Under an X server with a window manager: a layered file whose layers blend in modes shows its
# composite. qvstack compose writes layers.psd: a grey base (normal), a red layer in multiply at
# 100 %, a blue layer in screen hidden. A double click on its cell shows it large, and the
# viewer's middle is the multiply of red over grey (about 126, 0, 0), not the normal blend's red
# (255, 0, 0) nor the screen layer's colour. The screens are kept in
# <build>/screenshots/browse_detail_layers/.
. "$(dirname "$0")/lib.sh"
browse_fresh
seen_greeting
SHOTS=$SCREENSHOTS/browse_detail_layers
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
QV=$(dirname "$VINTREL")/../tools/qvstack/qvstack
[ -x "$QV" ] || fail "no $QV (build qvstack)"
for c in gray red blue; do /usr/bin/convert -size 900x600 "xc:$c" "$T/$c.png" || fail "no convert"; done
"$QV" compose --size 900x600 --layer "$T/gray.png" --layer "$T/red.png:mode=multiply" \
  --layer "$T/blue.png:mode=screen:hidden" --depth 8 --out "$P0/layers.psd" >/dev/null || fail "qvstack compose"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"

# The mean colour of the viewer's middle in the screenshot SHOT.
middle() {
  set -- $(last_line "detail: view " | awk '{ print $4, $5, $6, $7 }')
  /usr/bin/python3 - "$SHOT" "$@" <<'PY'
import sys
from PIL import Image, ImageStat
shot = Image.open(sys.argv[1]).convert('RGB')
x, y, w, h = (int(v) for v in sys.argv[2:6])
box = (x + w * 2 // 5, y + h * 2 // 5, x + w * 3 // 5, y + h * 3 // 5)
print(' '.join(str(int(v)) for v in ImageStat.Stat(shot.crop(box)).mean))
PY
}

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
open_detail layers.psd
wait_trace "detail: fitReady $P0/layers.psd" 60
# The fit's last frame may be painted late on a loaded machine: looked at again for up to 10 s.
deadline=$(($(now_ms) + 10000))
SHOT=$SHOTS/01_detail_layers.png
while :; do
  screen_png "$SHOT" || fail "no screenshot"
  set -- $(middle)
  [ "$1" -ge 100 ] && [ "$1" -le 155 ] && [ "$2" -le 30 ] && [ "$3" -le 30 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "the viewer's middle is $* (want about 126 0 0, the multiply of red over grey)"
  sleep 0.2
done
echo "viewer middle: $*"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
