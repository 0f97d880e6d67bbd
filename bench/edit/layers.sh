#!/bin/sh
# Merge visible of five 24 MP layers through the edit module's road (hmdoc edit-session, whole
# command: open, merge, list) against the document compositor's whole command on the same layers
# (qvstack compose), and the alignment of two 24 MP photos, the second turned 2 degrees and moved
# (hmdoc edit-session --align against the same command without it), each timed RUNS times; the
# medians in milliseconds and the machine's load.
# usage: bench/edit/layers.sh BUILD [RUNS]
set -eu
B=$1 RUNS=${2:-3}
H=$B/tools/hmdoc/hmdoc Q=$B/tools/qvstack/qvstack
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export ZELK_HOME="$t/home" QT_QPA_PLATFORM=offscreen
mkdir -p "$ZELK_HOME" && chmod 700 "$ZELK_HOME"
i=0
for spec in "plasma:fractal" "gradient:red-blue" "gradient:white-black" "xc:gray50" "plasma:green-yellow"; do
  i=$((i + 1))
  convert -size 6000x4000 -seed $i "$spec" "$t/l$i.png"
done
"$Q" compose --size 6000x4000 --layer "$t/l1.png" --layer "$t/l2.png:mode=multiply" --layer "$t/l3.png:mode=screen:opacity=50" \
  --layer "$t/l4.png:mode=overlay" --layer "$t/l5.png:opacity=30" --depth 8 --out "$t/five.psd" >/dev/null
ms() { s=$(date +%s%N); "$@" >/dev/null 2>&1; e=$(date +%s%N); echo $(((e - s) / 1000000)); }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
merge=$(for r in $(seq "$RUNS"); do ms "$H" edit-session "$t/five.psd" --merge visible --print-layers; done | median)
open=$(for r in $(seq "$RUNS"); do ms "$H" edit-session "$t/five.psd" --print-layers; done | median)
compose=$(for r in $(seq "$RUNS"); do ms "$Q" compose --size 6000x4000 --layer "$t/l1.png" --layer "$t/l2.png:mode=multiply" \
  --layer "$t/l3.png:mode=screen:opacity=50" --layer "$t/l4.png:mode=overlay" --layer "$t/l5.png:opacity=30" --depth 8 \
  --out "$t/c.tif"; done | median)
echo "merge visible (open + merge): $merge ms; open alone: $open ms; merge part: $((merge - open)) ms; qvstack compose: $compose ms; load $(cut -d' ' -f1 /proc/loadavg)"
convert "$t/l1.png" -distort SRT '3000,2000 1 2 3007,1997' "$t/turned.png"
added=$(for r in $(seq "$RUNS"); do ms "$H" edit-session "$t/l1.png" --add-layer "$t/turned.png" --print-layers; done | median)
aligned=$(for r in $(seq "$RUNS"); do ms "$H" edit-session "$t/l1.png" --add-layer "$t/turned.png" --align --print-layers; done | median)
echo "align two 24 MP layers (open + add + align): $aligned ms; without the alignment: $added ms; align part: $((aligned - added)) ms; load $(cut -d' ' -f1 /proc/loadavg)"
