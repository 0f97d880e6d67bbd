#!/bin/sh
# The text tool: a key press typed into a box over a 24 MP photo with ten boxes until the box is
# painted again (p50, p99, the longest), and the photo's text stage at fit after a commit (the ten
# boxes over a fit-size 16-bit frame, on one thread and on the processors), bench_text on eight
# processors under Xvfb; the whole road of a commit in the viewer (qvview --text-commits 40 over
# the 24 MP chart raw at fit: each commit, one history step, timed until the view has painted the
# document's new generation) alternated with the develop slider's road (qvview --drag
# ToneEnhancerExposure:0:2:40, the same view), RUNS of each; then, in the same
# run, ImageMagick's convert -annotate of the same string and size on the same 24 MP photo, less a
# convert that only reads and writes it, both as PPM so that no encoder hides it (no goal: the peer draws once into a file, the tool keeps
# the text live).
# usage: [CPUS=LIST] bench/tools/text.sh BUILD [RUNS]   (CPUS: the processors, 0-7 unless given; a
#        release tree with bench_text and qvview)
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
/usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$t/big.dng" --size 6000x4000 --fill chart >/dev/null
for r in $(seq "$RUNS"); do
  for road in "--drag ToneEnhancerExposure:0:2:40" "--text-commits 40"; do
    printf '%s: ' "${road%% *}"
    # shellcheck disable=SC2086
    $on8 "$SRC/scripts/with-xvfb.sh" "$B/tools/qvview/qvview" --file "$t/big.dng" --zoom fit $road --json 2>/dev/null |
      tail -n 1
  done
done
rm -f "$t/big.dng"
ms() { s=$(date +%s%N); "$@" >/dev/null 2>&1; e=$(date +%s%N); echo $(((e - s) / 1000000)); }
median() { sort -n | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
/usr/bin/convert -size 6000x4000 xc:gray20 "$t/big.ppm"
noop=$(for r in $(seq "$RUNS"); do ms $on8 /usr/bin/convert "$t/big.ppm" "$t/out.ppm"; done | median)
note=$(for r in $(seq "$RUNS"); do
  ms $on8 /usr/bin/convert "$t/big.ppm" -fill white -pointsize 72 -annotate +300+200 'Caption number 9 on the photo' "$t/out.ppm"
done | median)
echo "convert -annotate 24 MP: $note ms, no-op $noop ms, annotate alone $((note - noop)) ms; load $(cut -d' ' -f1 /proc/loadavg)"
