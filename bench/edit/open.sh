#!/usr/bin/env bash
# Opening a photo in the edit module as users meet it: `Vintrel --PLUGIN=com.tesquali.ktz.processplugin
# PHOTO` in a 1920 x 1080 Xvfb screen over 10 different copies of a synthetic 24 MP raw
# (dnggen.py cfa --size 6000x4000 --fill chart), each in a fresh home, on 8 processors (0-7) and on
# two (0,1): the time from the open request to the placeholder's first paint and to the developed
# document's first paint ("edit: placeholder shown" / "edit: document shown" of the trace), p50
# and p90; the same-run peer is LibRaw's own decode of the same file (dcraw_emu -w -6 -W -o 0 -g 1 1
# -T, no rendering of ours), p50 of three runs on the same processors.
# Usage: bench/edit/open.sh BUILD   (a release tree with Vintrel and qvsettings)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/edit/open.sh BUILD}" && pwd)
vintrel="$build/app/Vintrel"
qs="$build/tools/qvsettings/qvsettings"
[ -x "$vintrel" ] || { echo "Vintrel is not built in $build" >&2; exit 1; }
[ -x "$qs" ] || { echo "qvsettings is not built in $build" >&2; exit 1; }
bench_require "xvfb, util-linux, libraw-bin" Xvfb taskset dcraw_emu
bench_work
bench_machine
/usr/bin/python3 "$bench_root/tests/fixtures/dnggen.py" cfa big.dng --size 6000x4000 --fill chart >/dev/null
# Ten different files: the same pixels with one byte of the trailing padding changed.
for i in $(seq 1 10); do
  cp big.dng "big_$i.dng"
  printf '%02d' "$i" >>"big_$i.dng"
done
echo "big_N.dng: $(stat -c %s big.dng) bytes, 6000 x 4000"

# One run inside the X server: a fresh home per copy, the program until its document is painted.
cat >run_one.sh <<'SH'
#!/bin/sh
set -u
file=$1 out=$2
# The trace lies beside the home, not in it: a file growing in the home is a change the program
# would follow.
work=$(mktemp -d)
home=$work/home trace=$work/trace
mkdir -p "$home/Pictures" && mkdir -m 0700 "$work/runtime" || exit 1
ZELK_HOME=$home XDG_RUNTIME_DIR=$work/runtime QT_XCB_GL_INTEGRATION=none
export ZELK_HOME XDG_RUNTIME_DIR QT_XCB_GL_INTEGRATION
"$QS" set ShowFirstRun/ShowFirstRunBrowse false --as bool >/dev/null
ZELK_STARTUP_TRACE=1 "$VINTREL" --PLUGIN=com.tesquali.ktz.processplugin "$file" >/dev/null 2>"$trace" &
pid=$!
i=0
while [ $i -lt 1200 ] && ! grep -q "edit: document shown" "$trace" 2>/dev/null; do
  kill -0 $pid 2>/dev/null || break
  sleep 0.05
  i=$((i + 1))
done
grep -a "edit: placeholder shown\|edit: document shown" "$trace" >>"$out" || echo "missing $file" >>"$out"
kill -TERM $pid 2>/dev/null
wait $pid 2>/dev/null
rm -rf "$work"
SH
chmod +x run_one.sh
export VINTREL="$vintrel" QS="$qs"

summary() {  # summary TRACES LABEL PEER_MS
  /usr/bin/python3 - "$@" <<'PY'
import re, statistics, sys
path, label, peer = sys.argv[1], sys.argv[2], float(sys.argv[3])
shown, done = [], []
for line in open(path):
    m = re.search(r"edit: (placeholder|document) shown (\d+) ms", line)
    if m:
        (shown if m.group(1) == "placeholder" else done).append(int(m.group(2)))
def p(values, q):
    values = sorted(values)
    return values[min(len(values) - 1, int(round(q * (len(values) - 1))))] if values else float("nan")
print("| %s | %d | %d / %d | %d / %d | %.0f | %.0f |" % (label, len(done), p(shown, .5), p(shown, .9),
      p(done, .5), p(done, .9), peer, 1.15 * peer + 300))
PY
}

echo "| processors | runs | placeholder p50 / p90 ms | document painted p50 / p90 ms | dcraw_emu p50 ms | goal ≤ 1.15 × peer + 300 ms |"
echo "|---|---|---|---|---|---|"
for cpus in 0-7 0,1; do
  echo "load before $cpus: $(bench_load)" >&2
  : >"traces_$cpus"
  taskset -c "$cpus" "$bench_root/scripts/with-xvfb.sh" sh -c '
    for f in big_*.dng; do ./run_one.sh "$PWD/$f" "$PWD/traces_'"$cpus"'"; done'
  peers=()
  for i in 1 2 3; do
    start=$(date +%s%N)
    taskset -c "$cpus" dcraw_emu -w -6 -W -o 0 -g 1 1 -T "big_$i.dng" >/dev/null 2>&1
    peers+=($(( ($(date +%s%N) - start) / 1000000 )))
  done
  peer=$(printf '%s\n' "${peers[@]}" | sort -n | sed -n 2p)
  summary "traces_$cpus" "$cpus" "$peer"
done
