#!/usr/bin/env bash
# The codecs users meet on every photo, as whole commands on one core against the tools users
# compare with, in one run on one generated 24 MP photograph-like picture: JPEG decode (full and
# 1/4) against djpeg, JPEG encode against cjpeg, PNG decode and PNG to uncompressed TIFF against
# vips, a tiled 16-bit Deflate TIFF decode against vips, one file's metadata against exiv2, the
# tool's own start, and the peak memory of the decodes beside their peers' (the JPEG's full and
# 1/4 decode against djpeg and the image they make, PNG and 16-bit TIFF against vips, each with the
# anonymous and the file-backed part of our resident set). Every pair's outputs are
# compared first (pixels equal, or the run stops); then medians of hyperfine's runs, with the
# user + system processor time beside them (the figure to compare on a loaded machine).
# Usage: bench/codecs/table.sh BUILD-FOLDER [CORE] [RUNS]   (a release tree; CORE defaults to 3)
set -euo pipefail
# shellcheck source=bench/lib.sh
. "$(dirname "$0")/../lib.sh"
bench_build "table.sh BUILD-FOLDER [CORE] [RUNS]" "${1:-}"
core=${2:-3}
runs=${3:-7}
root=$(cd "$(dirname "$0")/../.." && pwd)
bench_require "hyperfine, libjpeg-turbo-progs, libvips-tools, exiv2, python3-numpy, time" hyperfine cjpeg djpeg vips \
  exiv2 taskset /usr/bin/time
bench_work
export VIPS_CONCURRENCY=1 OMP_NUM_THREADS=1
bench_photograph --deep
cjpeg -quality 92 -outfile in.jpg in.ppm
vips copy in.ppm in.png
vips copy in16.ppm "in16.tif[compression=deflate,tile,tile-width=256,tile-height=256]"
bench_testdata
meta=$testdata/exiftool-images/Canon.jpg
[ -f "$meta" ] || meta=in.jpg

bench_machine
echo "pinned to core $core, $runs runs each after a warm-up; in.jpg $(stat -c %s in.jpg), in.png $(stat -c %s in.png), in16.tif $(stat -c %s in16.tif) bytes; metadata of $(basename "$meta")"
pin="taskset -c $core"

# The pixels of a Netpbm file without its header (vips writes a comment into it).
pixels() { /usr/bin/python3 -c "
import sys
d = open(sys.argv[1], 'rb').read()
fields, i = [], 2
while len(fields) < 3:
    while d[i:i+1].isspace(): i += 1
    if d[i:i+1] == b'#':
        while d[i:i+1] != b'\n': i += 1
        continue
    j = i
    while not d[j:j+1].isspace(): j += 1
    fields.append(d[i:j]); i = j
sys.stdout.buffer.write(d[i + 1:])" "$1"; }
same() {  # same WHAT A B: the two files' pixels agree, or the run stops
  if cmp -s <(pixels "$2") <(pixels "$3"); then echo "outputs compared: $1: same pixels"; else
    echo "outputs compared: $1: the pixels DIFFER" >&2; exit 1; fi
}

# Outputs first.
$qv decode in.jpg q.ppm && djpeg -outfile d.ppm in.jpg && same "JPEG decode" q.ppm d.ppm
# A requested size decodes with the fast integer transform, as -dct fast does.
$qv decode in.jpg q4.ppm --size 1500x1000 && djpeg -scale 1/4 -dct fast -outfile d4.ppm in.jpg && same "1/4 decode" q4.ppm d4.ppm
$qv convert in.ppm q.jpg --quality 90 --no-metadata && cjpeg -quality 90 -outfile c.jpg in.ppm
djpeg -outfile qj.ppm q.jpg && djpeg -outfile cj.ppm c.jpg && same "JPEG encode (decoded)" qj.ppm cj.ppm
$qv decode in.png qp.ppm && vips copy in.png vp.ppm && same "PNG decode" qp.ppm vp.ppm
$qv convert in.png qt.tif --compression none --no-metadata && vips copy in.png vt.tif
vips copy qt.tif qt.ppm && vips copy vt.tif vt.ppm && same "PNG to TIFF (read back)" qt.ppm vt.ppm
$qv decode in16.tif q16.ppm && vips copy in16.tif v16.ppm && same "16-bit TIFF decode" q16.ppm v16.ppm

hf() { hyperfine --warmup 1 --runs "$runs" -N --export-json "$1.json" "${@:2}" >/dev/null; }
hf jpeg -n ours "$pin $qv decode in.jpg q.ppm" -n djpeg "$pin djpeg -outfile d.ppm in.jpg"
hf quarter -n ours "$pin $qv decode in.jpg q4.ppm --size 1500x1000" -n "djpeg -scale 1/4" \
  "$pin djpeg -scale 1/4 -dct fast -outfile d4.ppm in.jpg"
hf encode -n ours "$pin $qv convert in.ppm q.jpg --quality 90 --no-metadata" -n "cjpeg -quality 90" \
  "$pin cjpeg -quality 90 -outfile c.jpg in.ppm"
hf png -n ours "$pin $qv decode in.png qp.ppm" -n "vips copy" "$pin vips copy in.png vp.ppm"
hf pngtiff -n ours "$pin $qv convert in.png qt.tif --compression none --no-metadata" -n vips \
  "$pin vips copy in.png vt.tif"
hf tiff -n ours "$pin $qv decode in16.tif q16.ppm" -n vips "$pin vips copy in16.tif v16.ppm"
hf meta -n ours "$pin $qv meta --json $meta" -n "exiv2 -pa" "$pin exiv2 -pa $meta"
hf start -n ours "$pin $qv --help" -n "djpeg -version" "$pin djpeg -version"
# Peak memory of each decode and its peer: the kernel's high-water mark, and our anonymous part
# (what the decode holds) beside the mapped libraries.
peak() { "$root/bench/peakmem.py" "$@"; }
peak $qv decode in.jpg q.ppm >mem-jpeg-ours.json
peak djpeg -outfile d.ppm in.jpg >mem-jpeg-peer.json
peak vips copy in.jpg v.ppm >mem-jpeg-vips.json
peak $qv decode in.jpg q4.ppm --size 1500x1000 >mem-quarter-ours.json
peak djpeg -scale 1/4 -dct fast -outfile d4.ppm in.jpg >mem-quarter-peer.json
peak $qv decode in.png qp.ppm >mem-png-ours.json
peak vips copy in.png vp.ppm >mem-png-peer.json
peak $qv decode in16.tif q16.ppm >mem-tiff-ours.json
peak vips copy in16.tif v16.ppm >mem-tiff-peer.json

/usr/bin/python3 - <<'PY'
import json
rows = [("jpeg", "JPEG -> PPM"), ("quarter", "JPEG -> 1/4 size PPM"), ("encode", "PPM -> JPEG quality 90"),
        ("png", "PNG -> PPM"), ("pngtiff", "PNG -> uncompressed TIFF"), ("tiff", "16-bit TIFF, Deflate, tiled -> PPM"),
        ("meta", "metadata of one file, one process"), ("start", "start of the tool (--help / -version)")]
print("| work (24 MP, one core, whole command) | ours median | ours CPU | peer | peer median | peer CPU | ratio | CPU ratio |")
print("|---|---:|---:|---|---:|---:|---:|---:|")
for key, work in rows:
    ours, peer = json.load(open(key + ".json"))["results"]
    cpu = lambda r: r["user"] + r["system"]
    print(f"| {work} | {ours['median']*1000:.0f} ms | {cpu(ours)*1000:.0f} ms | `{peer['command']}` | "
          f"{peer['median']*1000:.0f} ms | {cpu(peer)*1000:.0f} ms | {ours['median']/peer['median']:.2f} | "
          f"{cpu(ours)/cpu(peer):.2f} |")
load = lambda name: json.load(open(f"mem-{name}.json"))
image = 6000 * 4000 * 3 / 2**20
print()
print("| peak memory (MiB) | ours: peak / anonymous / libraries | peer | peer: peak | ours against |")
print("|---|---:|---|---:|---|")
mems = [("jpeg", "JPEG -> PPM", "djpeg", f"{image:.1f} MiB image (goal 1.1 x)", image),
        ("quarter", "JPEG -> 1/4 size PPM", "djpeg -scale 1/4", f"{image / 16:.1f} MiB output (goal 1.5 x)", image / 16),
        ("png", "PNG -> PPM", "vips copy", "the peer", None), ("tiff", "16-bit TIFF -> PPM", "vips copy", "the peer", None)]
for key, work, peer, against, size in mems:
    o, p = load(f"{key}-ours"), load(f"{key}-peer")
    base = size if size else p["peak_mib"]
    ratio = f"{o['peak_mib'] / base:.2f} x (anonymous {o['anon_mib'] / base:.2f} x) {against}"
    print(f"| {work} | {o['peak_mib']} / {o['anon_mib']} / {o['file_mib']} | `{peer}` | {p['peak_mib']} | {ratio} |")
v = load("jpeg-vips")
print(f"| (JPEG -> PPM through `vips copy`) | | `vips copy` | {v['peak_mib']} | |")
PY
