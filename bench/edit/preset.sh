#!/usr/bin/env bash
# A preset applied from the browser to many photos as users run it: one photo's settings kept as a
# preset and applied to COUNT catalogued photos (small JPEGs: the command reads and writes settings
# records, never pixels), then undone and redone, under the progress window of the browse module
# (`hmdoc settings-cmd preset ... --progress`): the step's time and the longest time the
# user-interface thread went without turning (a 2 ms timer), median of RUNS runs; and the whole
# process. Same-run floor: the same COUNT settings records written by the sqlite3 shell, one
# transaction, on a copy of the same settings database.
# Usage: bench/edit/preset.sh BUILD [COUNT] [RUNS]   (a release tree with hmdoc and qvcatalog)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/edit/preset.sh BUILD [COUNT] [RUNS]}" && pwd)
count=${2:-1000}
runs=${3:-3}
hmdoc="$build/tools/hmdoc/hmdoc"
qc="$build/tools/qvcatalog/qvcatalog"
[ -x "$hmdoc" ] && [ -x "$qc" ] || { echo "hmdoc and qvcatalog must be built in $build" >&2; exit 1; }
bench_require "sqlite3" sqlite3
bench_require "convert" convert
bench_work
bench_machine
export QT_QPA_PLATFORM=offscreen
mkdir photos
/usr/bin/convert -size 120x80 plasma:fractal photos/p0000.jpg
for i in $(seq 1 "$count"); do cp photos/p0000.jpg "photos/p$(printf '%04d' "$i").jpg"; done
"$qc" add photos >/dev/null
"$hmdoc" edit-session photos/p0000.jpg --set ToneEnhancerExposure=0.8 --save settings >/dev/null
ls photos/p[0-9]*.jpg | grep -v p0000 >targets.txt

for r in $(seq 1 "$runs"); do
  start=$(date +%s%N)
  xargs "$hmdoc" settings-cmd preset --progress --from photos/p0000.jpg --then-undo --then-redo --then-undo \
    <targets.txt >preset.out
  echo "$((($(date +%s%N) - start) / 1000000))" >>whole.txt
  grep '"mainGapMs"' preset.out >>steps.txt
done

# The floor: the same number of settings records written by SQLite alone, one transaction.
settings=$(find "$ZELK_HOME" -name 'Settings.db' | head -n 1)
cp "$settings" floor_settings.db
{
  echo "BEGIN;"
  for i in $(seq 1 "$count"); do
    echo "INSERT OR REPLACE INTO photo_settings(photo_guid, key, data, usage, uuid, name, plugin_ids, modified)
      SELECT 'floor-$i', key, data, 1, '', '', plugin_ids, modified FROM photo_settings WHERE usage = 1 LIMIT 1;"
  done
  echo "COMMIT;"
} >floor.sql
for r in $(seq 1 "$runs"); do
  start=$(date +%s%N)
  sqlite3 floor_settings.db <floor.sql
  echo "$((($(date +%s%N) - start) / 1000000))" >>floor.txt
done

COUNT=$count /usr/bin/python3 - <<'PY'
import json, os, statistics
steps = {}
for line in open("steps.txt"):
    s = json.loads(line)
    assert s["result"] == 0, s
    steps.setdefault(s["step"], []).append((s["ms"], s["mainGapMs"]))
count = os.environ["COUNT"]
print(f"| step ({count} photos) | median ms | longest UI-thread gap, ms (worst run) |")
print("|---|---:|---:|")
for step, rows in steps.items():
    print(f"| preset {step} | {statistics.median(r[0] for r in rows):.0f} | {max(r[1] for r in rows):.0f} |")
whole = [float(v) for v in open("whole.txt")]
floor = [float(v) for v in open("floor.txt")]
print(f"| whole `hmdoc settings-cmd preset` process (do, undo, redo, undo) | {statistics.median(whole):.0f} | |")
print(f"| floor: sqlite3, {count} settings records in one transaction | {statistics.median(floor):.0f} | |")
PY
