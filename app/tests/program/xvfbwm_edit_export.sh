#!/bin/sh
# Under an X server with a window manager: a raw whose exposure and crop the edit module's crop
# step stored opens cropped in the edit module; its Export button in the utility well opens the
# export dialog on the open photo ("Export - 1 Photo ..."), where the stored preset "Copy" (JPEG at
# quality 95 in sRGB, full size, into a folder of its own) is enabled and Export clicked: the file
# written is the crop's 400 x 300 developed pixels (the stack tool's render of the same settings
# within JPEG's loss). The screens are kept as <build>/screenshots/edit_export_{open,dialog,exported}.png.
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
QE=$(dirname "$VINTREL")/../tools/qvexport/qvexport
[ -x "$QE" ] || fail "no $QE (build qvexport)"
OUT="$T/out"
mkdir -p "$OUT" || fail "cannot make $OUT"
cat >"$T/copy.json" <<JSON
{"name": "Copy", "fileType": 2, "quality": 95, "dest": 1, "colorProfile": "sRGB IEC61966-2.1",
 "destFolder": {"version": 1, "path": "$OUT", "folder": true}}
JSON
"$QE" preset add --json "$T/copy.json" | grep -q '"name":"Copy"' || fail "qvexport preset add"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "edit: utility Export " 60
sleep 0.5
screenshot edit_export_open >/dev/null
# The Export button: the export dialog on the open photo, its one preset listed.
line=$(grep -a "edit: utility Export " "$T/trace" | tail -n 1)
set -- $line
trace_mark
xdotool mousemove $(($5 + $7 / 2)) $(($6 + $8 / 2)) click 1 || fail "xdotool click"
wait_trace_after "$MARK" "exportdlg: shown 1 rows" 60
wait_trace_after "$MARK" "exportdlg: button Export " 30
dlg=$(wait_window 30 --onlyvisible --pid "$P" --name '^Export - 1 Photo') || fail "no export dialog on the open photo"
xdotool windowactivate --sync "$dlg" 2>/dev/null || true
sleep 0.5
# The preset's box enabled (a fresh home has none enabled), then Export.
row=$(grep -a "exportdlg: row Copy [0-9-]* [0-9-]* [0-9]* [0-9]* [a-z]*\$" "$T/trace" | tail -n 1)
[ -n "$row" ] || fail "no row Copy in the trace"
set -- ${row#*"exportdlg: row Copy "}
if [ "$5" != checked ]; then
  trace_mark
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on the box of Copy"
  wait_trace_after "$MARK" "exportdlg: row Copy " 30
  deadline=$(($(now_ms) + 30000))
  until tail -n +$((MARK + 1)) "$T/trace" | grep -aq "exportdlg: row Copy [0-9-]* [0-9-]* [0-9]* [0-9]* checked\$"; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "the row Copy was not checked"
    sleep 0.05
  done
fi
screenshot edit_export_dialog >/dev/null
trace_mark
click_traced "exportdlg: button Export"
# A preset stored from a few keys and not changed here exports without asking whether to save it.
deadline=$(($(now_ms) + 20000))
until tail -n +$((MARK + 1)) "$T/trace" | grep -aq "export: started"; do
  if [ "$(windows --onlyvisible --pid "$P" --name '^Save Preset$' | wc -l)" -gt 0 ]; then
    screenshot edit_export_asked >/dev/null
    fail "asked to save a preset nobody changed"
  fi
  [ "$(now_ms)" -lt "$deadline" ] || fail "the export did not start after Export"
  sleep 0.1
done
wait_trace_after "$MARK" "export: ended 0" 180
sleep 1
screenshot edit_export_exported >/dev/null
OUT=$(ls "$OUT"/*.jpg 2>/dev/null | head -n 1)
[ -n "$OUT" ] || fail "no JPEG written: $(ls "$T/out" | tr '\n' ' ')"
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
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
