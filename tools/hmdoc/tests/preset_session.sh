#!/bin/sh
# Presets through the edit module's preset browser listener: a brightened photo's settings kept
# as a settings file; shown live over another photo and left, the photo keeps its settings;
# applied, it is one undo step ("Replace Filter 'bright'") and its exposure is stored on leaving.
# A file that is not a settings archive is refused.
# usage: preset_session.sh HMDOC SOURCE_DIR
set -eu
HMDOC=$1 SRC=$2
command -v sqlite3 >/dev/null 2>&1 || { echo "no sqlite3 (package sqlite3)"; exit 1; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZELK_HOME="$work/home"
mkdir -p "$ZELK_HOME" && chmod 700 "$ZELK_HOME"
t="$work/photos" && mkdir -p "$t/source"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$t/source/b.dng" --size 600x400 --fill chart >/dev/null
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$t/c.dng" --size 600x400 --fill chart >/dev/null
"$HMDOC" edit-session "$t/source/b.dng" --set ToneEnhancerExposure=1 --save settings >/dev/null
db=$(find "$ZELK_HOME" -name Settings.db -type f | head -n 1)
[ -n "$db" ] || { echo "no settings database"; exit 1; }
sqlite3 "$db" "SELECT writefile('$work/bright.plist', data) FROM photo_settings WHERE usage = 1 LIMIT 1;" >/dev/null
[ -s "$work/bright.plist" ] || { echo "no settings file"; exit 1; }
"$HMDOC" edit-session "$t/c.dng" --hover-preset "$work/bright.plist" | tail -1 | /usr/bin/python3 -c '
import json, sys
j = json.loads(sys.stdin.read())
assert j["shown"] and j["kept"], j
print("hover-ok")'
# Nothing of the preview is stored: the photo still has no settings record.
if "$HMDOC" edit-session "$t/c.dng" --print-settings >/dev/null 2>&1; then
  echo "the preview left settings on the photo"
  exit 1
fi
echo hover-left-nothing
"$HMDOC" edit-session "$t/c.dng" --preset "$work/bright.plist" --leave | tail -1 | /usr/bin/python3 -c '
import json, sys
j = json.loads(sys.stdin.read())
assert j["history"] == ["Replace Filter '"'"'bright'"'"'"] and j["saved"] == "settings", j
print("apply-ok")'
"$HMDOC" edit-session "$t/c.dng" --print-settings | tail -1 | /usr/bin/python3 -c '
import json, sys
s = json.loads(sys.stdin.read())
assert s["ToneEnhancerExposure"] == 1, s
print("stored-ok")'
printf 'not a settings archive' > "$work/bad.plist"
if "$HMDOC" edit-session "$t/c.dng" --preset "$work/bad.plist" >/dev/null 2>&1; then
  echo "a file that is not a settings archive was applied"
  exit 1
fi
echo refused-ok
