#!/usr/bin/env bash
# Exports beside their peers, outputs compared first, then timed in paired runs that alternate
# which goes first, pinned with taskset (8 processors: 2-9; 1: 2), the median of RUNS pairs:
#  1. 40 generated 6000 x 4000 JPEGs (bench_photograph, quality 92) to 2048 px on the long edge,
#     sRGB, quality 90 through `qvexport run`, against `vips thumbnail IN OUT[Q=90] 2048` one
#     process per photo (8 at once on 8 processors, one at a time on 1);
#  2. 10 generated 6000 x 4000 DNGs (scripts/make-sample-photo.py) to full-size JPEGs at quality 90,
#     against `dcraw_emu -w` and `vips copy ...[Q=90]` per photo, 8 at once;
#  3. the enlargement of a 3000 x 2000 photo to 6000 x 4000 (`qvresize render --percent 200
#     --algorithm fractal`) against `vips resize 2 --kernel lanczos3`, on 8 and on 1 processor.
# Quality: each output's PSNR against a reference (the JPEGs: a Lanczos-3 reduction of the whole
# source; the enlargement: the photo it was reduced from). Wall and processor seconds (the command
# and all it waited for) and the peak of the resident sets of the command and its descendants
# summed (sampled every 5 ms), the load before and after each row. The table goes to stdout and,
# with --readme, into bench/README.md in place of the section's earlier table (the notes under
# the section's own headings stay).
# Usage: bench/export/peers.sh BUILD [RUNS] [--readme]   (a release tree with qvexport, qvresize)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/export/peers.sh BUILD [RUNS] [--readme]}" && pwd)
runs=${2:-3}
readme=${3:-}
qe="$build/tools/qvexport/qvexport" qr="$build/tools/qvresize/qvresize"
for tool in "$qe" "$qr"; do [ -x "$tool" ] || { echo "$tool must be built in $build" >&2; exit 1; }; done
bench_require "libvips-tools" vips vipsheader
bench_require "libraw-bin" dcraw_emu
bench_require "imagemagick" convert
bench_work
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
machine=$(bench_machine)

# measure CPUS COMMAND...: one JSON line {"wall", "cpu", "peak_mib"} of the command pinned to CPUS.
measure() {
  /usr/bin/python3 - "$@" <<'PY'
import json, os, subprocess, sys, time
cpus, command = sys.argv[1], sys.argv[2:]
def below(pid):
    found, queue = [], [pid]
    while queue:
        parent = queue.pop()
        try:
            with open(f"/proc/{parent}/task/{parent}/children") as f:
                children = [int(c) for c in f.read().split()]
        except OSError:
            children = []
        found += children
        queue += children
    return found
page = os.sysconf("SC_PAGE_SIZE")
start = time.monotonic()
child = subprocess.Popen(["taskset", "-c", cpus] + command, stdout=subprocess.DEVNULL)
peak = 0
while True:
    done, status, usage = os.wait4(child.pid, os.WNOHANG)
    if done:
        break
    total = 0
    for pid in [child.pid] + below(child.pid):
        try:
            with open(f"/proc/{pid}/statm") as f:
                total += int(f.read().split()[1]) * page
        except (OSError, ValueError, IndexError):
            pass
    peak = max(peak, total)
    time.sleep(0.005)
wall = time.monotonic() - start
if status != 0:
    sys.exit(f"{' '.join(command)} failed ({status})")
print(json.dumps({"wall": round(wall, 3), "cpu": round(usage.ru_utime + usage.ru_stime, 3),
                  "peak_mib": round(peak / 1048576)}))
PY
}

# psnr REFERENCE IMAGE: the PSNR in dB of IMAGE against REFERENCE (the same size, 8 bits).
psnr() {
  /usr/bin/python3 - "$1" "$2" <<'PY'
import sys
import numpy as np
from PIL import Image
a = np.asarray(Image.open(sys.argv[1]).convert("RGB"), float)
b = np.asarray(Image.open(sys.argv[2]).convert("RGB"), float)
if a.shape != b.shape:
    sys.exit(f"{sys.argv[2]} is {b.shape[1]} x {b.shape[0]}, the reference {a.shape[1]} x {a.shape[0]}")
mse = ((a - b) ** 2).mean()
print(f"{10 * np.log10(255 ** 2 / mse):.2f}")
PY
}

# paired NAME CPUS "OURS" "PEER": RUNS pairs alternating which goes first; sets `row` to the
# medians "ours wall | cpu | peak | peer wall | cpu | peak | ratios".
paired() {
  local name=$1 cpus=$2 ours=$3 peer=$4 i
  : >"$name.ours" && : >"$name.peer"
  for i in $(seq 1 "$runs"); do
    if [ $((i % 2)) = 1 ]; then
      measure "$cpus" bash -c "$ours" >>"$name.ours"
      measure "$cpus" bash -c "$peer" >>"$name.peer"
    else
      measure "$cpus" bash -c "$peer" >>"$name.peer"
      measure "$cpus" bash -c "$ours" >>"$name.ours"
    fi
  done
  row=$(/usr/bin/python3 - "$name.ours" "$name.peer" <<'PY'
import json, statistics, sys
def med(path, key):
    return statistics.median(json.loads(line)[key] for line in open(path) if line.strip())
o = {k: med(sys.argv[1], k) for k in ("wall", "cpu", "peak_mib")}
p = {k: med(sys.argv[2], k) for k in ("wall", "cpu", "peak_mib")}
print(f"{o['wall']:.2f} s | {o['cpu']:.1f} s | {o['peak_mib']:,.0f} MiB | {p['wall']:.2f} s | {p['cpu']:.1f} s | "
      f"{p['peak_mib']:,.0f} MiB | {o['wall'] / p['wall']:.2f} / {o['cpu'] / p['cpu']:.2f} / "
      f"{o['peak_mib'] / p['peak_mib']:.2f}")
PY
)
}

# The inputs.
mkdir -p photos raws out peer rawout rawpeer enlarge
bench_photograph
convert in.ppm -quality 92 photos/p01.jpg
for i in $(seq -w 2 40); do cp photos/p01.jpg "photos/p$i.jpg"; done
/usr/bin/python3 "$bench_root/scripts/make-sample-photo.py" raws/r01.dng --size 6000x4000
for i in $(seq -w 2 10); do cp raws/r01.dng "raws/r$i.dng"; done
vips resize in.ppm enlarge/small.png 0.5 --kernel lanczos3
vips copy in.ppm enlarge/original.png
# The reference of the 2048 px JPEGs: the whole source reduced with Lanczos-3.
vips resize in.ppm reference.png "$(/usr/bin/python3 -c 'print(2048 / 6000)')" --kernel lanczos3
cat >web.json <<JSON
{"name": "Peers 2048", "fileType": 2, "quality": 90, "dest": 1, "collisionAction": 2,
 "colorProfile": "sRGB IEC61966-2.1",
 "destFolder": {"version": 1, "path": "$PWD/out", "folder": true},
 "resize": {"enabled": true, "type": 2, "resizeByLongEdge": 2048}}
JSON
cat >full.json <<JSON
{"name": "Peers full", "fileType": 2, "quality": 90, "dest": 1, "collisionAction": 2,
 "colorProfile": "sRGB IEC61966-2.1",
 "destFolder": {"version": 1, "path": "$PWD/rawout", "folder": true}}
JSON
"$qe" preset add --json web.json >/dev/null
"$qe" preset add --json full.json >/dev/null
# A first run catalogues the photos (each new file gets its preview): the timed runs find them there.
taskset -c 2-9 "$qe" run --preset "Peers 2048" photos/*.jpg >/dev/null
taskset -c 2-9 "$qe" run --preset "Peers full" raws/*.dng >/dev/null

jpeg_ours="'$qe' run --preset 'Peers 2048' photos/*.jpg"
# (The sources carry no profile: vips takes them for sRGB, and its --export-profile would convert
# them through a profile it assumes otherwise.)
jpeg_peer() { echo "ls photos/*.jpg | xargs -P $1 -I{} sh -c 'vips thumbnail {} \"peer/\$(basename {})[Q=90]\" 2048'"; }
raw_ours="'$qe' run --preset 'Peers full' raws/*.dng"
raw_peer="ls raws/*.dng | xargs -P 8 -I{} sh -c 'dcraw_emu -w -Z rawpeer/\$(basename {} .dng).ppm {} && vips copy rawpeer/\$(basename {} .dng).ppm \"rawpeer/\$(basename {} .dng).jpg[Q=90]\" && rm rawpeer/\$(basename {} .dng).ppm'"
big_ours="'$qr' render --percent 200 --algorithm fractal enlarge/small.png enlarge/ours.tif"
big_peer="vips resize enlarge/small.png enlarge/vips.tif 2 --kernel lanczos3"

# Outputs first: each made once and compared.
bash -c "$jpeg_ours" >/dev/null
bash -c "$(jpeg_peer 8)"
bash -c "$raw_ours" >/dev/null
bash -c "$raw_peer"
bash -c "$big_ours" >/dev/null
bash -c "$big_peer"
q_jpeg_ours=$(psnr reference.png out/p01.jpg)
q_jpeg_peer=$(psnr reference.png peer/p01.jpg)
raw_size=$(vipsheader -f width rawout/r01.jpg)x$(vipsheader -f height rawout/r01.jpg)
raw_peer_size=$(vipsheader -f width rawpeer/r01.jpg)x$(vipsheader -f height rawpeer/r01.jpg)
q_big_ours=$(psnr enlarge/original.png enlarge/ours.tif)
q_big_peer=$(psnr enlarge/original.png enlarge/vips.tif)

table=table.md
{
  echo "$machine"
  echo
  echo "| work | ours wall | ours processor | ours peak | peer wall | peer processor | peer peak | ratio wall / processor / peak | load before, after |"
  echo "|---|---|---|---|---|---|---|---|---|"
} >"$table"
# one_row NAME CPUS TITLE OURS PEER: the paired runs of one row, its line kept in row-NAME.
one_row() {
  local before
  before=$(bench_load)
  paired "$1" "$2" "$4" "$5"
  echo "| $3 | $row | $before, $(bench_load) |" >"row-$1"
}
one_row jpeg8 2-9 "40 JPEGs 24 MP to 2048 px, sRGB, q90, 8 processors (peer: vips thumbnail x 8)" "$jpeg_ours" "$(jpeg_peer 8)"
one_row jpeg1 2 "the same, 1 processor (peer: one at a time)" "$jpeg_ours" "$(jpeg_peer 1)"
one_row raw8 2-9 "10 DNGs 24 MP to full-size JPEG q90, 8 processors (peer: dcraw_emu + vips copy x 8)" "$raw_ours" "$raw_peer"
one_row big8 2-9 "enlargement x 2, 3000 x 2000 to 6000 x 4000, 8 processors (peer: vips resize lanczos3)" "$big_ours" "$big_peer"
one_row big1 2 "the same, 1 processor" "$big_ours" "$big_peer"
cat row-jpeg8 row-jpeg1 row-raw8 row-big8 row-big1 >>"$table"
{
  echo
  echo "Outputs: the 2048 px JPEGs' PSNR against the Lanczos-3 reduction of the whole source: ours $q_jpeg_ours dB, vips thumbnail $q_jpeg_peer dB;"
  echo "the raws' JPEGs ours $raw_size, the peer's $raw_peer_size; the enlargement's PSNR against the photo it was reduced from: ours $q_big_ours dB, vips $q_big_peer dB."
  echo "Medians of $runs paired runs; the ratios are ours over the peer's."
} >>"$table"
cat "$table"

if [ "$readme" = "--readme" ]; then
  /usr/bin/python3 - "$bench_root/bench/README.md" "$table" "$(date -u +'%-d %B %Y %H:%M UTC')" <<'PY'
import sys
path, table, when = sys.argv[1], open(sys.argv[2]).read().rstrip() + "\n", sys.argv[3]
title = "## Exports beside their peers (`bench/export/peers.sh BUILD`)"
text = open(path).read()
section = f"{title}\n\nThe run of {when}:\n\n{table}"
if title in text:
    head, rest = text.split(title, 1)
    following = rest.find("\n#")  # the notes under the table's own headings stay
    text = head + section + (rest[following:] if following >= 0 else "")
else:
    text = text.rstrip() + "\n\n" + section
open(path, "w").write(text)
PY
fi
