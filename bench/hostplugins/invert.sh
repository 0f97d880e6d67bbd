#!/bin/sh
# A filter plug-in's invert of a 24 MP layer through the filter emulator (hmdoc edit-session
# --run-filter: the target layer rendered, every tile out to tools/fake_emulator and back over
# 127.0.0.1, the new layer taken in; the run's own time from the start to the new layer, and the
# whole command against the same command without the filter) against its peer on the same pixels:
# vips invert plus the run document's bytes copied twice through a pipe (dd), the protocol's floor.
# Each RUNS times; the medians in milliseconds and the machine's load.
# usage: bench/hostplugins/invert.sh BUILD [RUNS]
set -eu
B=$1 RUNS=${2:-3}
H=$B/tools/hmdoc/hmdoc S=$B/tools/qvsettings/qvsettings
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export ZELK_HOME="$t/home" QT_QPA_PLATFORM=offscreen
mkdir -p "$ZELK_HOME" "$t/plugs" && chmod 700 "$ZELK_HOME"
echo '{"name": "Invert All", "category": "Bench", "runs_in_process": false, "action": "invert"}' >"$t/plugs/invert.qvfilter"
"$S" set SecondaryPluginFolderPath "$t/plugs" --as string >/dev/null
"$S" set SecondaryPluginFolder true --as bool >/dev/null
convert -size 6000x4000 -seed 1 plasma:fractal "$t/p.png"
ms() { s=$(date +%s%N); "$@" >/dev/null 2>&1; e=$(date +%s%N); echo $(((e - s) / 1000000)); }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
runs=$(for r in $(seq "$RUNS"); do "$H" edit-session "$t/p.png" --run-filter "Invert All" 2>/dev/null |
  sed -n 's/.*"runMs":\([0-9]*\).*/\1/p'; done | median)
whole=$(for r in $(seq "$RUNS"); do ms "$H" edit-session "$t/p.png" --run-filter "Invert All"; done | median)
open=$(for r in $(seq "$RUNS"); do ms "$H" edit-session "$t/p.png" --print-layers; done | median)
# The run document: 6000 x 4000, RGB at 16 bits (the renders' depth), out and back.
bytes=$((6000 * 4000 * 3 * 2))
peer=$(for r in $(seq "$RUNS"); do ms sh -c "vips invert '$t/p.png' '$t/i.v' && head -c $bytes /dev/zero | dd bs=1M status=none | dd bs=1M status=none of=/dev/null && head -c $bytes /dev/zero | dd bs=1M status=none | dd bs=1M status=none of=/dev/null"; done | median)
echo "filter run (render, tiles out and back, new layer): $runs ms; whole command: $whole ms; the same command without the filter: $open ms; vips invert + 2 x dd of $bytes bytes: $peer ms; load $(cut -d' ' -f1 /proc/loadavg)"
