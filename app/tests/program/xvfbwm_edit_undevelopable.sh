#!/bin/sh
# Under a window manager: a raw whose sensor data cannot be read opened in the edit module. A file
# of previews only (the fixture generator's NEF) shows its embedded preview, and one box names the
# file and says why; a mosaic DNG cut short after its directories, with no preview, shows the
# unavailable picture and says so. Never an empty canvas with nothing said. Screens:
# <build>/screenshots/edit_undevelopable_{preview,unavailable}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
TITLE='^Photo Cannot Be Developed$'

# close_box: clicks the box's OK button (its bottom right corner) and waits until the box is gone.
close_box() {
  set -- $(window_frame "$1")
  xdotool mousemove --sync $(($1 + $3 - 50)) $(($2 + $4 - 22)) click 1 || fail "xdotool"
  cb_deadline=$(($(now_ms) + 20000))
  while [ -n "$(windows --onlyvisible --name "$TITLE")" ]; do
    [ "$(now_ms)" -lt "$cb_deadline" ] || fail "the box did not close"
    sleep 0.05
  done
}

# undevelopable FILE KIND SHOT: FILE opened in the edit module; the trace says KIND (preview or
# unavailable), one box comes and the log names the file; once the box is closed, the screen is
# kept as SHOT (its path in $shot).
undevelopable() {
  start --PLUGIN=com.tesquali.ktz.processplugin "$1"
  wait_trace "edit: undevelopable $2 $(basename "$1") code " 120
  box=$(wait_window 30 --onlyvisible --name "$TITLE") || fail "no box says why $(basename "$1") does not develop"
  [ "$(windows --onlyvisible --name "$TITLE" | wc -l)" -eq 1 ] || fail "more than one box"
  grep -q "edit: the sensor data of $(basename "$1") cannot be read" "$(log)" || fail "the log does not name the file"
  close_box "$box"
  sleep 1
  shot=$(screenshot "$3")
}

# The generator's NEF: an embedded preview, no sensor data.
fresh
/usr/bin/python3 "$SRC/tests/fixtures/rawgen.py" "$T/raw" >/dev/null || fail "rawgen"
undevelopable "$T/raw/nikon.nef" preview edit_undevelopable_preview
[ -z "$(windows --onlyvisible --name "$TITLE")" ] || fail "a second box"
# The middle of the view: the preview's light picture, not the unavailable picture's dark grey.
level=$(mean "$shot" 700 300 500 400)
[ "$level" -gt 80 ] || fail "the view's middle is at grey $level: the embedded preview is not shown"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# A mosaic DNG without a preview, cut 100 bytes after where its sensor data starts.
fresh
F="$T/cut.dng"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$F" --size 600x400 --fill chart --preview none >/dev/null ||
  fail "dnggen"
offset=$(/usr/bin/python3 -c 'import sys, tifffile; print(tifffile.TiffFile(sys.argv[1]).pages[0].dataoffsets[0])' "$F")
truncate -s $((offset + 100)) "$F" || fail "truncate"
undevelopable "$F" unavailable edit_undevelopable_unavailable
level=$(mean "$shot" 700 300 500 400)
[ "$level" -lt 80 ] || fail "the view's middle is at grey $level: not the unavailable picture"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
