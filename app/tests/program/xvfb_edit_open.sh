#!/bin/sh
# Under an X server: a raw handed over at launch with the edit module named opens in the edit
# module at once from its cached preview, then its developed render replaces that picture (the
# trace says so, in that order, unless the first paint came after the developed photo's one
# second of waiting for it; the screen shows the chart); leaving the module (the quit)
# stores the photo's settings record. The screen is kept as <build>/screenshots/edit_open.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
# The preview draws through the raster engine; Qt's GLX integration would load the X server's GL
# driver, whose unloaded module the leak checker reports.
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
F="$T/chart.dng"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$F" --size 1500x1000 --fill chart >/dev/null || fail "dnggen"
SETTINGS="$ZELK_HOME/.local/share/Zelk/Zelk Lumora 2023/NDService/Settings.db"
# records: the number of stored settings records (0 before the settings store exists).
records() {
  [ -f "$SETTINGS" ] || { echo 0; return; }
  /usr/bin/python3 -c 'import sqlite3, sys
c = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
print(c.execute("select count(*) from photo_settings").fetchone()[0])' "$SETTINGS"
}
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
# A developed photo ready before the picture at hand was painted waits for that paint only during
# the first second after the request: a busy machine that stalls the first paint past it sees the
# developed photo straight away. Either the placeholder came first, or that second had passed.
document=$(trace_ms "edit: document shown")
if [ "$(count_lines "edit: placeholder shown")" -gt 0 ]; then
  placeholder=$(trace_ms "edit: placeholder shown")
  [ "$placeholder" -le "$document" ] || fail "the developed photo ($document ms) was painted before the placeholder ($placeholder ms)"
else
  since=$(grep -F "edit: document shown " "$T/trace" | head -n 1 | sed 's/.*edit: document shown \([0-9]*\) ms.*/\1/')
  [ "${since:-0}" -ge 1000 ] || fail "the developed photo was shown ${since} ms after the request, with no placeholder before it"
  echo "no placeholder painted: the developed photo came ${since} ms after the request"
fi
grep -q "edit: document shown .* ms chart.dng generation " "$T/trace" || fail "the trace does not name the photo"
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
shot=$(screenshot edit_open)
# The chart's patches fill the middle of the screen: many colours, not the preview's background.
/usr/bin/python3 "$(dirname "$0")/chart_shown.py" "$shot" || fail "the edit module's preview does not show the chart"
[ "$(records)" -eq 0 ] || fail "a settings record was stored before the module was left"
grep -q "Edit chart.dng Load Time: " "$(log)" || fail "no load time in the log"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
[ "$(records)" -eq 1 ] || fail "leaving the module stored $(records) settings records, not 1"
