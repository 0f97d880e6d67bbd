#!/bin/sh
# Leaving an edit: 20 settings-only saves (the settings record and the cached render) of a 24 MP
# raw through hmdoc edit-session, each timed on the calling thread, beside the catalogue's own
# update of one record (bench_catalogue's plain SQLite peer); and a layered file save of the
# same photo. usage: bench/editdocs/run.sh BUILD   (a release tree)
set -eu
B=$1
SRC=$(cd "$(dirname "$0")/../.." && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZELK_HOME="$work/home" QT_QPA_PLATFORM=offscreen
mkdir -p "$ZELK_HOME" && chmod 700 "$ZELK_HOME"
echo "load: $(cut -d' ' -f1-3 /proc/loadavg)"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$work/big.dng" --size 6000x4000 --fill chart
"$B/tools/hmdoc/hmdoc" edit-session "$work/big.dng" --set ToneEnhancerExposure=0.5 --crop 100,100,5000,3500 \
  --save settings --repeat-save 20 | tail -1 | /usr/bin/python3 -c '
import json, sys
ms = sorted(json.loads(sys.stdin.read())["saveMs"])
print("settings save, 24 MP raw, 20 saves: median %.1f ms, p99 (max) %.1f ms" % (ms[len(ms) // 2], ms[-1]))'
start=$(date +%s%N)
"$B/tools/hmdoc/hmdoc" edit-session "$work/big.dng" --save file >/dev/null
echo "file save (open, render, layered write, catalogue): $(( ($(date +%s%N) - start) / 1000000 )) ms"
