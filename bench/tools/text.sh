#!/bin/sh
# The text tool: a key press typed into a box over a 24 MP photo with ten boxes until the box is
# painted again (p50, p99, the longest), and the photo's text stage at fit after a commit (the ten
# boxes over a fit-size 16-bit frame), bench_text on eight processors under Xvfb; then, in the same
# run, ImageMagick's convert -annotate of the same string and size on the same 24 MP photo, less a
# convert that only reads and writes it, both as PPM so that no encoder hides it (no goal: the peer draws once into a file, the tool keeps
# the text live).
# usage: [CPUS=LIST] bench/tools/text.sh BUILD [RUNS]   (CPUS: the processors, 0-7 unless given)
set -eu
B=$1 RUNS=${2:-3}
SRC=$(cd "$(dirname "$0")/../.." && pwd)
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export ZELK_HOME="$t/home"
mkdir -p "$ZELK_HOME" && chmod 700 "$ZELK_HOME"
on8="taskset -c ${CPUS:-0-7}"
for r in $(seq "$RUNS"); do
  $on8 "$SRC/scripts/with-xvfb.sh" "$B/bench/tools/bench_text"
done
ms() { s=$(date +%s%N); "$@" >/dev/null 2>&1; e=$(date +%s%N); echo $(((e - s) / 1000000)); }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
/usr/bin/convert -size 6000x4000 xc:gray20 "$t/big.ppm"
noop=$(for r in $(seq "$RUNS"); do ms $on8 /usr/bin/convert "$t/big.ppm" "$t/out.ppm"; done | median)
note=$(for r in $(seq "$RUNS"); do
  ms $on8 /usr/bin/convert "$t/big.ppm" -fill white -pointsize 72 -annotate +300+200 'Caption number 9 on the photo' "$t/out.ppm"
done | median)
echo "convert -annotate 24 MP: $note ms, no-op $noop ms, annotate alone $((note - noop)) ms; load $(cut -d' ' -f1 /proc/loadavg)"
