#!/bin/sh
# Under an X server with a window manager, from a fresh home: thirty large textures chosen for
# Import... on the Extras Manager's Textures tab, into a new category. The progress window tells
# each file as it begins, "(K of 30) NAME", with its Cancel button; a click on Cancel stops the
# import before the next file: fewer than thirty are stored, none is counted as refused, and the
# category holds exactly the textures stored, each with its small file. Screens in
# <build>/screenshots/extras_import_cancel/.
. "$(dirname "$0")/lib.sh"
menus_fresh extras_import_cancel 1
COUNT=30
mkdir -p "$T/many" || fail "no folder of textures"
/usr/bin/python3 - "$T/many" "$COUNT" <<'PY' || fail "cannot make the textures"
import os, sys
import numpy as np
from PIL import Image
out, count = sys.argv[1], int(sys.argv[2])
rng = np.random.default_rng(7)
first = os.path.join(out, "t01.png")
Image.fromarray(rng.integers(0, 255, (2000, 3000, 3), dtype=np.uint8), "RGB").save(first, compress_level=1)
data = open(first, "rb").read()
for i in range(2, count + 1):
    open(os.path.join(out, "t%02d.png" % i), "wb").write(data)
PY
names=
i=1
while [ "$i" -le "$COUNT" ]; do
  names="$names \"$(printf 't%02d.png' "$i")\""
  i=$((i + 1))
done

menus_start
extras_manager_tab textures
extras_import "$T/many" "${names# }" "Many"

# The window, once it shows, with Cancel, past its first file.
line=
deadline=$(($(now_ms) + 120000))
while [ -z "$line" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "no progress window with Cancel: $(grep -a 'extras: progress' "$T/trace" | tail -n 2)"
  grep -q "extras: imported textures" "$T/trace" && fail "the import ended before its window offered Cancel"
  line=$(tail -n +"$((MARK + 1))" "$T/trace" | grep -a "extras: progress .* cancel [0-9].* title ([2-9] of $COUNT) " | tail -n 1)
  sleep 0.1
done
echo "$line"
shot progress >/dev/null
set -- $(echo "${line#*cancel }")
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Cancel"
wait_trace_after "$MARK" "extras: imported textures " 120
done_line=$(last_line "extras: imported textures ")
echo "$done_line"
set -- $(echo "${done_line#*extras: imported textures }")
stored=$1
case $done_line in *" files 0 refused cancelled") ;; *) fail "the import was not told as cancelled without refusals: $done_line" ;; esac
[ "$stored" -ge 1 ] && [ "$stored" -lt "$COUNT" ] || fail "the cancelled import stored $stored of $COUNT"
folder=$(find "$ZELK_HOME" -type d -path '*/Textures/Many' | head -n 1)
[ -n "$folder" ] || fail "no category Many"
[ "$(find "$folder" -maxdepth 1 -type f | wc -l)" -eq "$stored" ] ||
  fail "the category holds $(find "$folder" -maxdepth 1 -type f | wc -l) files, not the $stored told: $(ls -a "$folder")"
[ "$(find "$folder/Small" -maxdepth 1 -type f | wc -l)" -eq "$stored" ] || fail "not every stored texture has its small file: $(ls -a "$folder/Small")"
wait_trace_after "$MARK" "extras: category textures $stored Many" 30
sleep 0.5
shot cancelled >/dev/null
xdotool windowactivate --sync "$DLG" 2>/dev/null
xdotool key alt+c || fail "xdotool alt+c on Close"
echo "cancelled after $stored of $COUNT textures"
