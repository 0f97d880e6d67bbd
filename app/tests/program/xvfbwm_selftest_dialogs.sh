#!/bin/sh
# Under an X server with a window manager, from a fresh home past the greeting, with the debug
# group of the Help menu on ("ShowDebug" 1): Help > "Test Raw Photos..." shows its dialog, whose
# "Run Tests" waits for both folders; the folder of six raws and a JPEG and an output folder typed
# into the folder choosers, "Run Tests" shows the progress window and writes "rawtest_*.csv" with
# a line a raw. Help > "Test Effects..." over a control folder and a test folder (one photo
# brightened one stop, one the same) writes "QVEffectsTest.*.csv" whose brightened row has expComp
# clearly positive and the identical one colorComp 99. Screens in <build>/screenshots/selftests/.
. "$(dirname "$0")/lib.sh"
menus_fresh selftests 2
"$QS" set ShowDebug 1 --as int >/dev/null || fail "qvsettings ShowDebug"
RAWS="$T/raws"
OUT="$T/out"
mkdir -p "$RAWS/more" "$OUT" "$T/control" "$T/test" || fail "mkdir"
DNGGEN="$(dirname "$0")/../../../tests/fixtures/dnggen.py"
# Raws large enough that the run outlasts the progress window's half-second delay.
for i in 1 2 3 4; do
  /usr/bin/python3 "$DNGGEN" cfa "$RAWS/IMG_000$i.dng" --size 1600x1200 --fill chart --preview-size 400x300 \
    --preview developed:0 || fail "dnggen"
done
for i in 5 6; do
  /usr/bin/python3 "$DNGGEN" cfa "$RAWS/more/IMG_000$i.dng" --size 1600x1200 --fill chart || fail "dnggen"
done
/usr/bin/python3 - "$RAWS" "$T/control" "$T/test" <<'PY' || fail "PIL"
import sys
from PIL import Image
raws, control, test = sys.argv[1:]
base = Image.linear_gradient('L').resize((160, 120)).point(lambda v: v // 2 + 30).convert('RGB')
base.save(raws + '/plain.jpg', quality=95)
for name in ('same', 'bright'):
    base.save(f'{control}/{name}.jpg', quality=95)
base.save(test + '/same.jpg', quality=95)
base.point(lambda v: min(255, v * 2)).save(test + '/bright.jpg', quality=95)
PY

# choose_folder FIELD FOLDER: a click on the dialog's "Select..." button FIELD and FOLDER typed
# into the folder chooser it opens.
choose_folder() {
  cf_before=$(windows_shown)
  click_traced "selftest: field $1"
  wait_windows_more "$cf_before" 30
  cf_chooser=$(windows --onlyvisible --pid "$P" --name '^Choose ' | tail -n 1)
  [ -n "$cf_chooser" ] || fail "no folder chooser after $1"
  window_active "$cf_chooser"
  xdotool key --clearmodifiers ctrl+a
  xdotool type --delay 20 "$2"
  xdotool key Return
  sleep 0.5
  # The chooser may first open the typed folder; a second Return takes it.
  if [ -n "$(windows --onlyvisible --pid "$P" --name '^Choose ')" ]; then xdotool key Return; fi
  cf_deadline=$(($(now_ms) + 30000))
  while [ -n "$(windows --onlyvisible --pid "$P" --name '^Choose ')" ]; do
    [ "$(now_ms)" -lt "$cf_deadline" ] || fail "the folder chooser of $1 stayed"
    sleep 0.2
  done
}
# help_command TEXT DIALOG: Help > TEXT chosen and its dialog (traced as DIALOG) waited for.
help_command() {
  hc_n=$(count_lines "selftest: dialog $2 ")
  open_menu Help
  browse_menu_entry Help "$1"
  wait_more "$hc_n" "selftest: dialog $2 " 60
  wait_window 30 --onlyvisible --pid "$P" --name "^$(echo "$2" | tr - ' ')\$" >/dev/null || fail "no window $2"
  sleep 0.5
}

menus_start
help_command "Test Raw Photos..." Test-Raw-Photos
shot raw_dialog_empty >/dev/null
choose_folder mChooseSourceButton "$RAWS"
choose_folder mChooseOutputButton "$OUT"
sleep 0.5
shot raw_dialog >/dev/null
rows=$(count_lines "selftest: row ")
click_traced "selftest: field run"
wait_more "$rows" "selftest: row " 120
wait_trace "selftest: row 2 " 60
sleep 0.5
shot raw_progress >/dev/null
wait_trace "selftest: results " 300
set -- "$OUT"/rawtest_*.csv
[ -f "$1" ] || fail "no rawtest_*.csv in $OUT: $(ls "$OUT")"
[ "$(head -n 1 "$1")" = "Folder,Name,Status,Serial Number,Engine,Bit Depth,Profiles,Metadata Dim,Actual Dim,Time To Open (ms),expComp,colorComp" ] ||
  fail "the header: $(head -n 1 "$1")"
[ "$(grep -c '^.*,IMG_000[1-6]\.dng,' "$1")" -eq 6 ] || fail "not a line a raw: $(cat "$1")"
! grep -q 'plain.jpg' "$1" || fail "the JPEG was tested as a raw"
grep -q ',IMG_0001\.dng,0,' "$1" || fail "IMG_0001.dng did not pass: $(cat "$1")"

help_command "Test Effects..." Test-Effects
choose_folder mChooseControlPathButton "$T/control"
choose_folder mChooseTestPathButton "$T/test"
choose_folder mChooseOutputPathButton "$OUT"
sleep 0.5
shot effects_dialog >/dev/null
results=$(count_lines "selftest: results ")
click_traced "selftest: field run"
wait_more "$results" "selftest: results " 300
set -- "$OUT"/QVEffectsTest.*.csv
[ -f "$1" ] || fail "no QVEffectsTest.*.csv in $OUT: $(ls "$OUT")"
/usr/bin/python3 - "$1" <<'PY' || fail "the effects results: $(cat "$1")"
import sys
lines = open(sys.argv[1]).read().splitlines()
assert lines[0] == "Folder,Name,Status,expComp,colorComp", lines[0]
rows = {l.split(',')[1]: l.split(',') for l in lines[1:]}
assert rows["same.jpg"][2] == "0" and rows["same.jpg"][4] == "99", rows["same.jpg"]
assert rows["bright.jpg"][2] == "0" and float(rows["bright.jpg"][3]) > 20, rows["bright.jpg"]
PY
kill -0 "$P" 2>/dev/null || fail "the program ended"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
