#!/bin/sh
# Under an X server with a window manager: a raw whose exposure and crop the edit module's crop
# step stored opens cropped in the edit module; its Export button in the utility well opens the
# save dialog "Export", where the person types a name; the file written is the crop's 400 x 300
# developed pixels (the stack tool's render of the same settings within JPEG's loss). A second
# export to the same name, confirmed in the dialog's question, replaces it. The screens are kept
# as <build>/screenshots/edit_export_{open,dialog,question}.png.
. "$(dirname "$0")/lib.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
HMDOC=${HMDOC:-$(dirname "$VINTREL")/../tools/hmdoc/hmdoc}
QVSTACK=${QVSTACK:-$(dirname "$VINTREL")/../tools/qvstack/qvstack}
[ -x "$HMDOC" ] || fail "no $HMDOC (build hmdoc)"
[ -x "$QVSTACK" ] || fail "no $QVSTACK (build qvstack)"
F="$T/chart.dng"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$F" --size 600x400 --fill chart >/dev/null || fail "dnggen"
"$HMDOC" edit-session "$F" --set ToneEnhancerExposure=0.5 --crop 50,40,400,300 --leave >/dev/null ||
  fail "edit-session"
"$QVSTACK" render "$F" --set ToneEnhancerExposure=0.5 --crop 50,40,400,300 --profile srgb --depth 8 \
  --out "$T/reference.png" >/dev/null || fail "qvstack render"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "edit: utility Export " 60
sleep 0.5
screenshot edit_export_open >/dev/null
# export NAME: a click on the Export button, NAME typed into the dialog and confirmed.
export_as() {
  line=$(grep -a "edit: utility Export " "$T/trace" | tail -n 1)
  set -- $line
  asked=$(count_lines "edit: export asks ")
  xdotool mousemove $(($5 + $7 / 2)) $(($6 + $8 / 2)) click 1 || fail "xdotool click"
  wait_more "$asked" "edit: export asks " 60
  dialog=$(wait_window 30 --onlyvisible --pid "$P" --name '^Export$') || fail "no Export dialog"
  sleep 0.5
  xdotool windowactivate --sync "$dialog" 2>/dev/null || true
  xdotool key --clearmodifiers ctrl+a || fail "xdotool key"
  xdotool type --delay 5 "$OUT" || fail "xdotool type"
  screenshot edit_export_dialog >/dev/null
  xdotool key Return || fail "xdotool key"
}
OUT="$T/exported.jpg"
export_as
wait_trace "edit: exported $OUT" 120
[ "$(identify -format '%w %h' "$OUT")" = "400 300" ] || fail "the export is $(identify -format '%w %h' "$OUT"), not 400 x 300"
/usr/bin/python3 - "$OUT" "$T/reference.png" <<'PY' || fail "the export's pixels are not the developed crop"
import sys
import numpy
from PIL import Image
got = numpy.asarray(Image.open(sys.argv[1]).convert("RGB"), dtype=numpy.int32)
want = numpy.asarray(Image.open(sys.argv[2]).convert("RGB"), dtype=numpy.int32)
assert got.shape == want.shape, (got.shape, want.shape)
difference = numpy.abs(got - want)
assert difference.mean() < 3 and numpy.percentile(difference, 99.9) <= 36, (difference.mean(), difference.max())
PY
first=$(stat -c %Y.%i "$OUT")
# The same name again: the dialog asks before the file is replaced; the answer Yes replaces it.
export_as
sleep 1
screenshot edit_export_question >/dev/null
xdotool key --clearmodifiers alt+y || fail "xdotool key"
wait_more 1 "edit: exported $OUT" 120
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
ls "$T" | grep -q '^exported 1' && fail "the replaced export left a second file"
[ "$(identify -format '%w %h' "$OUT")" = "400 300" ] || fail "the replaced export is not 400 x 300"
exit 0
