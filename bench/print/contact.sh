#!/usr/bin/env bash
# A 40-photo contact sheet to PDF (5 columns, file-name captions, A4, 300 dpi) of generated
# 12 MP JPEGs: `qvprint pdf` against ImageMagick's `montage -tile 5x -geometry +10+10 -label '%f'`
# into a PNG at the page's pixel size and `img2pdf --pagesize A4`, in the same run. Both PDFs are
# rasterised with `pdftoppm -r 72` (the sheet takes two pages, montage puts its smaller tiles on
# one); each cell's centre is compared with its photo's mean colour
# (CIE76 delta E in Lab). qvprint is timed on a catalogue that already holds the photos (its first
# run, which catalogues them, is shown too); the median of RUNS runs each, alternating which goes
# first.
# Usage: bench/print/contact.sh BUILD [RUNS]   (a release tree with qvprint)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/print/contact.sh BUILD [RUNS]}" && pwd)
runs=${2:-3}
qp="$build/tools/qvprint/qvprint"
[ -x "$qp" ] || { echo "$qp must be built in $build" >&2; exit 1; }
bench_require "imagemagick" montage convert
bench_require "img2pdf" img2pdf
bench_require "poppler-utils" pdftoppm pdfinfo
bench_require "libjpeg-turbo-progs" cjpeg
bench_work
export QT_QPA_PLATFORM=offscreen XDG_RUNTIME_DIR="$work/runtime"
mkdir -m 0700 "$XDG_RUNTIME_DIR"
machine=$(bench_machine)
# A4 at 300 dpi, as the sheet prints.
page_w=2480 page_h=3508
bench_magick_room 41 4000 3000

# 40 photos of 4000 x 3000, each a gradient with noise around a colour of its own.
mkdir photos
/usr/bin/python3 - photos <<'PY'
import subprocess, sys
import numpy as np
h, w = 3000, 4000
y, x = np.mgrid[0:h, 0:w].astype(np.float32)
rng = np.random.default_rng(7)
for i in range(40):
    base = np.array([(i * 53) % 200 + 28, (i * 97) % 200 + 28, (i * 151) % 200 + 28], np.float32)
    img = base + 18 * np.sin(x / 400 + i)[..., None] * np.cos(y / 300)[..., None]
    img += rng.normal(0, 3, (h, w, 3))
    ppm = b"P6\n%d %d\n255\n" % (w, h) + np.clip(img, 0, 255).astype(np.uint8).tobytes()
    jpeg = subprocess.run(["cjpeg", "-quality", "92"], input=ppm, capture_output=True, check=True).stdout
    open("%s/photo%02d.jpg" % (sys.argv[1], i), "wb").write(jpeg)
PY
means=$(/usr/bin/python3 - photos <<'PY'
import glob, subprocess, sys
out = []
for path in sorted(glob.glob(sys.argv[1] + "/*.jpg")):
    ppm = subprocess.run(["djpeg", "-scale", "1/8", path], capture_output=True, check=True).stdout
    parts = ppm.split(b"\n", 3)
    data = parts[3]
    n = len(data) // 3
    out.append("%d,%d,%d" % tuple(sum(data[c::3]) // n for c in range(3)))
print(" ".join(out))
PY
)

run_qvprint() { "$qp" pdf "$work/qv.pdf" --mode contact --columns 5 --captions on --paper A4 --resolution 300 photos/*.jpg >/dev/null; }
run_peer() {
  # Five tiles across the page with 10-pixel borders, the labels under them.
  local tile_w=$((page_w / 5 - 20))
  local tile_h=$((tile_w * 3 / 4))
  montage -tile 5x -geometry "${tile_w}x${tile_h}+10+10" -label '%f' photos/*.jpg \
    -background white -gravity north -extent "${page_w}x${page_h}" -alpha off -depth 8 \
    -units PixelsPerInch -density 300 "PNG24:$work/peer.png"
  img2pdf --pagesize A4 -o "$work/peer.pdf" "$work/peer.png"
}
seconds() { local s e; s=$(date +%s.%N); "$@"; e=$(date +%s.%N); echo "$e - $s" | bc; }

first=$(seconds run_qvprint)
qv_times=() peer_times=()
for ((i = 0; i < runs; i++)); do
  if ((i % 2 == 0)); then
    qv_times+=("$(seconds run_qvprint)")
    peer_times+=("$(seconds run_peer)")
  else
    peer_times+=("$(seconds run_peer)")
    qv_times+=("$(seconds run_qvprint)")
  fi
done
median() { printf '%s\n' "$@" | sort -g | awk '{ a[NR] = $1 } END { print a[int((NR + 1) / 2)] }'; }
qv=$(median "${qv_times[@]}")
peer=$(median "${peer_times[@]}")

# Cells in reading order on each PDF at 72 dpi, page after page: the large coloured areas, their
# centres' colours.
cells() {
  rm -f "$work"/cells-*.ppm
  pdftoppm -r 72 "$1" "$work/cells"
  for page in "$work"/cells-*.ppm; do cells_page "$page"; done | tr '\n' ' '
}
cells_page() {
  /usr/bin/python3 - "$1" <<'PY'
import sys
import numpy as np
data = open(sys.argv[1], "rb").read()
parts = data.split(b"\n", 3)
w, h = map(int, parts[1].split())
px = np.frombuffer(parts[3][: w * h * 3], np.uint8).reshape(h, w, 3)
ink = px.min(axis=2) < 235
seen = np.zeros_like(ink)
cells = []
for y in range(h):
    for x in range(w):
        if not ink[y, x] or seen[y, x]:
            continue
        stack, ys, xs = [(y, x)], [], []
        seen[y, x] = True
        while stack:
            cy, cx = stack.pop()
            ys.append(cy); xs.append(cx)
            for ny, nx in ((cy + 1, cx), (cy - 1, cx), (cy, cx + 1), (cy, cx - 1)):
                if 0 <= ny < h and 0 <= nx < w and ink[ny, nx] and not seen[ny, nx]:
                    seen[ny, nx] = True
                    stack.append((ny, nx))
        if len(ys) >= 400:
            t, l, b, r = min(ys), min(xs), max(ys), max(xs)
            cy, cx = (t + b) // 2, (l + r) // 2
            patch = px[cy - 3:cy + 4, cx - 3:cx + 4].reshape(-1, 3).mean(axis=0)
            cells.append((t // 10, l, "%d,%d,%d" % tuple(int(v) for v in patch)))
cells.sort()
print(" ".join(c[2] for c in cells))
PY
}
delta() {
  /usr/bin/python3 - "$1" "$means" <<'PY'
import sys
def lab(c):
    def lin(v):
        v /= 255
        return v / 12.92 if v <= 0.04045 else ((v + 0.055) / 1.055) ** 2.4
    r, g, b = map(lin, c)
    X = (0.4124 * r + 0.3576 * g + 0.1805 * b) / 0.95047
    Y = 0.2126 * r + 0.7152 * g + 0.0722 * b
    Z = (0.0193 * r + 0.1192 * g + 0.9505 * b) / 1.08883
    f = lambda t: t ** (1 / 3) if t > 0.008856 else 7.787 * t + 16 / 116
    return 116 * f(Y) - 16, 500 * (f(X) - f(Y)), 200 * (f(Y) - f(Z))
got = [tuple(map(int, c.split(","))) for c in sys.argv[1].split()]
want = [tuple(map(int, c.split(","))) for c in sys.argv[2].split()]
if len(got) != len(want):
    print("%d cells of %d" % (len(got), len(want)))
    sys.exit(0)
d = [sum((a - b) ** 2 for a, b in zip(lab(g), lab(w))) ** 0.5 for g, w in zip(got, want)]
print("%d cells, delta E max %.2f mean %.2f" % (len(d), max(d), sum(d) / len(d)))
PY
}
qv_quality=$(delta "$(cells "$work/qv.pdf")")
peer_quality=$(delta "$(cells "$work/peer.pdf")")

echo "$machine"
echo "| 40-photo contact sheet, A4, 300 dpi | wall (s), median of $runs | cells against the photos |"
echo "|---|---:|---|"
echo "| qvprint pdf (photos catalogued) | $qv | $qv_quality |"
echo "| qvprint pdf, first run (cataloguing the photos) | $first | |"
echo "| montage + img2pdf | $peer | $peer_quality |"
echo "ratio qvprint / peer: $(echo "scale=2; $qv / $peer" | bc)"
