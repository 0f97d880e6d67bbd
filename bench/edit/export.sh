#!/bin/sh
# Export of a 24 MP raw with exposure, white balance, tone, crop and sharpening to JPEG q90 sRGB
# through the edit module's road (hmdoc edit-session ... --export): the export from the open
# document (the session's "exportMs") and the whole command from the cold file, on 8 processors
# (0-7), median of RUNS; the same-run peer decodes and encodes without adjustments (dcraw_emu
# -w -6 -T, then vips copy to JPEG Q=90). rawtherapee-cli and darktable-cli rows run where they
# are installed (never in CI), each with its own config folder under $TMPDIR.
# usage: bench/edit/export.sh BUILD [RUNS]
set -eu
B=$1 RUNS=${2:-3}
H=$B/tools/hmdoc/hmdoc
SRC=$(cd "$(dirname "$0")/../.." && pwd)
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export ZELK_HOME="$t/home" QT_QPA_PLATFORM=offscreen
mkdir -p "$ZELK_HOME" && chmod 700 "$ZELK_HOME"
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$t/in.dng" --size 6000x4000 --fill chart >/dev/null
ms() { s=$(date +%s%N); "$@" >/dev/null 2>&1; e=$(date +%s%N); echo $(((e - s) / 1000000)); }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
on8="taskset -c 0-7"
edit="--set ToneEnhancerExposure=0.5 --wb 2 --set ToneEnhancerContrast=20 --set ToneEnhancerShadows=30 --set RAWDecodeSharpnessKey=40 --crop 200,150,5400,3600"
exportms=$(for r in $(seq "$RUNS"); do rm -f "$t/out"*.jpg; $on8 "$H" edit-session "$t/in.dng" $edit --export "$t/out.jpg" |
  /usr/bin/python3 -c 'import json, sys; print(round([json.loads(l) for l in sys.stdin if "exportMs" in l][0]["exportMs"]))'; done | median)
whole=$(for r in $(seq "$RUNS"); do rm -f "$t/out"*.jpg; ms $on8 "$H" edit-session "$t/in.dng" $edit --export "$t/out.jpg"; done | median)
peer=$(for r in $(seq "$RUNS"); do rm -f "$t/in.dng.tiff" "$t/peer.jpg"; ms sh -c "$on8 dcraw_emu -w -6 -T '$t/in.dng' && $on8 vips copy '$t/in.dng.tiff' '$t/peer.jpg[Q=90]'"; done | median)
echo "export 24 MP to JPEG q90 sRGB, 8 procs: from the open document $exportms ms; whole command from the cold file $whole ms; peer dcraw_emu + vips copy $peer ms; load $(cut -d' ' -f1 /proc/loadavg)"
if command -v rawtherapee-cli >/dev/null; then
  mkdir -p "$t/rt"
  rt=$(for r in $(seq "$RUNS"); do rm -f "$t/rt.jpg"; ms $on8 rawtherapee-cli -d -s -q -Y -j90 -o "$t/rt.jpg" -c "$t/in.dng"; done | median)
  echo "rawtherapee-cli -j90: $rt ms"
else
  echo "rawtherapee-cli: not installed, row skipped"
fi
if command -v darktable-cli >/dev/null; then
  dt=$(for r in $(seq "$RUNS"); do rm -f "$t/dt.jpg"; ms $on8 darktable-cli "$t/in.dng" "$t/dt.jpg" --core --configdir "$t/dt" --conf plugins/imageio/format/jpeg/quality=90; done | median)
  echo "darktable-cli q90: $dt ms"
else
  echo "darktable-cli: not installed, row skipped"
fi
