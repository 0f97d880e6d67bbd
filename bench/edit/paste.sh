#!/usr/bin/env bash
# The settings commands over many photos as users run them: one raw's settings pasted onto 100
# catalogued raws (600 x 400 DNGs, dnggen.py cfa), then undone and redone, and the 100 turned a
# quarter and turned back, each step under the progress window of the browse module (`hmdoc
# settings-cmd ... --progress`): the step's time, the photos per second (the progress moves once
# a photo) and the longest time the user-interface thread went without turning (a 2 ms timer),
# median of RUNS runs; and the whole process. Same-run floor: the catalogue's 100 photo rows and
# the settings database's 100 records changed in one transaction each by the sqlite3 shell on
# copies of the same files.
# Usage: bench/edit/paste.sh BUILD [RUNS]   (a release tree with hmdoc and qvcatalog)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/edit/paste.sh BUILD [RUNS]}" && pwd)
runs=${2:-3}
hmdoc="$build/tools/hmdoc/hmdoc"
qc="$build/tools/qvcatalog/qvcatalog"
[ -x "$hmdoc" ] && [ -x "$qc" ] || { echo "hmdoc and qvcatalog must be built in $build" >&2; exit 1; }
bench_require "sqlite3" sqlite3
bench_work
bench_machine
export QT_QPA_PLATFORM=offscreen
mkdir photos
/usr/bin/python3 "$bench_root/tests/fixtures/dnggen.py" cfa photos/p000.dng --size 600x400 >/dev/null
# A hundred different files: the same pixels with the trailing padding told apart.
for i in $(seq 1 100); do
  n=$(printf '%03d' "$i")
  cp photos/p000.dng "photos/p$n.dng"
  printf '%s' "$n" >>"photos/p$n.dng"
done
"$qc" add photos >/dev/null
"$hmdoc" edit-session photos/p000.dng --set ToneEnhancerExposure=0.8 --leave >/dev/null
targets=$(ls photos/p[0-9][0-9][0-9].dng | grep -v p000)

# step_figures OUT: the summary lines of a run as "step ms mainGapMs" per line.
step_figures() { grep '"mainGapMs"' "$1" | /usr/bin/python3 -c '
import json, sys
for line in sys.stdin:
    s = json.loads(line)
    assert s["result"] == 0, s
    print(s["step"], s["ms"], s["mainGapMs"], s["photos"])'; }

for r in $(seq 1 "$runs"); do
  start=$(date +%s%N)
  # shellcheck disable=SC2086
  "$hmdoc" settings-cmd paste --progress --from photos/p000.dng $targets --then-undo --then-redo >paste.out
  echo "paste $((($(date +%s%N) - start) / 1000000))" >>whole.txt
  step_figures paste.out | sed 's/^/paste /' >>steps.txt
  start=$(date +%s%N)
  # shellcheck disable=SC2086
  "$hmdoc" settings-cmd rotate cw $targets --then-undo >rotate.out
  echo "rotate $((($(date +%s%N) - start) / 1000000))" >>whole.txt
  step_figures rotate.out | sed 's/^/rotate /' >>steps.txt
done

# The floor: the same number of rows changed by SQLite alone, one transaction, on copies.
catalogue=$(find "$ZELK_HOME" -name 'catalog.sqlite' -path '*ExploreService*' | head -n 1)
settings=$(find "$ZELK_HOME" -name 'Settings.db' | head -n 1)
cp "$catalogue" floor_catalogue.db
cp "$settings" floor_settings.db
{
  echo "BEGIN;"
  for i in $(seq 1 100); do echo "UPDATE photo SET orientation = 6, width = 400, height = 600 WHERE rowid = (SELECT rowid FROM photo ORDER BY rowid LIMIT 1 OFFSET $((i - 1)));"; done
  echo "COMMIT;"
} >floor_catalogue.sql
{
  echo "BEGIN;"
  for i in $(seq 1 100); do echo "UPDATE photo_settings SET data = data || x'00', modified = modified + 1 WHERE rowid = (SELECT rowid FROM photo_settings ORDER BY rowid LIMIT 1 OFFSET $((i - 1)));"; done
  echo "COMMIT;"
} >floor_settings.sql
for r in $(seq 1 "$runs"); do
  start=$(date +%s%N)
  sqlite3 floor_catalogue.db <floor_catalogue.sql
  echo "floor-catalogue $((($(date +%s%N) - start) / 1000000))" >>floor.txt
  start=$(date +%s%N)
  sqlite3 floor_settings.db <floor_settings.sql
  echo "floor-settings $((($(date +%s%N) - start) / 1000000))" >>floor.txt
done

/usr/bin/python3 - <<'PY'
import statistics
steps, whole, floor = {}, {}, {}
for line in open("steps.txt"):
    command, step, ms, gap, photos = line.split()
    steps.setdefault((command, step), []).append((float(ms), float(gap), int(photos)))
for line in open("whole.txt"):
    command, ms = line.split()
    whole.setdefault(command, []).append(float(ms))
for line in open("floor.txt"):
    what, ms = line.split()
    floor.setdefault(what, []).append(float(ms))
print("| command, step (100 photos) | median ms | photos/s | longest UI-thread gap, ms (worst run) |")
print("|---|---:|---:|---:|")
for (command, step), rows in steps.items():
    ms = statistics.median(r[0] for r in rows)
    print(f"| {command} {step} | {ms:.0f} | {rows[0][2] * 1000 / ms:.0f} | {max(r[1] for r in rows):.0f} |")
for command, values in whole.items():
    print(f"| whole `hmdoc settings-cmd {command}` process (all its steps, start and printing) | {statistics.median(values):.0f} | | |")
for what, values in floor.items():
    print(f"| floor: sqlite3, 100 rows in one transaction ({what}) | {statistics.median(values):.0f} | | |")
PY
