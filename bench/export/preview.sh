#!/usr/bin/env bash
# The Export dialog's watermark preview and the soft proof's cube:
#  (1) a 24 MP demo photo, a preset "Stamped" (PNG, long edge 350, a logo top left and a text
#      "(c) {filename}" bottom right); the program under a private X server with a window manager,
#      File > Export... with the photo selected: the first preview (dumped by the trace) against
#      `qvexport run` of the same preset (the mean difference, in levels); then CHANGES steps of the
#      text's size slider (arrow keys, one change waited for at a time): each refresh's time from
#      the trace's "exportdlg: watermark changed" to its "exportdlg: preview N ms" (the composite
#      behind the coalescing timer), its median, p95 and p99; beside it `vips composite2` of the
#      same logo on the 350-pixel image (its whole process, hyperfine);
#  (2) the soft proof's cube as the program builds it (`bench_softproof`, HMSoftProof: the
#      ProPhoto 2.2 working space through PROOF to the display) at 1,000 random colours,
#      interpolated trilinearly as the view samples it, against lcms2's transicc through the same
#      profiles (working to proof with the intent and black-point compensation, proof to display
#      relative colorimetric, as the cube's transform chains them): CIEDE2000 in the display's Lab.
# Usage: bench/export/preview.sh BUILD [CHANGES] [PROOF]   (a release tree with the program,
#        qvexport, qvcatalog, qvsettings and bench_softproof (-DZELK_BUILD_BENCH=ON))
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
. "$here/../lib.sh"
build=$(cd "${1:?usage: bench/export/preview.sh BUILD [CHANGES] [PROOF]}" && pwd)
changes=${2:-100}
src=$bench_root
qe="$build/tools/qvexport/qvexport"
proofer="$build/bench/export/bench_softproof"
for tool in "$qe" "$build/app/Vintrel" "$build/tools/qvcatalog/qvcatalog" "$build/tools/qvsettings/qvsettings" "$proofer"; do
  [ -x "$tool" ] || { echo "$tool is not built in $build" >&2; exit 1; }
done
bench_require "imagemagick" convert
bench_require "libvips-tools" vips vipsthumbnail
bench_require "liblcms2-utils" transicc
bench_require "xdotool" xdotool
bench_require "hyperfine" hyperfine
bench_work
bench_machine

# ---- the demo photo, the logo, the preset ----
bench_photograph
convert in.ppm -quality 92 demo.jpg
rm -f in.ppm
convert -size 400x400 xc:none -fill "rgba(255,255,255,0.85)" -draw "circle 200,200 200,20" \
  -fill "rgba(200,30,30,0.9)" -draw "circle 200,200 200,110" logo.png
cat >stamped.json <<JSON
{"name": "Stamped", "fileType": 8, "dest": 1, "collisionAction": 2,
 "destFolder": {"version": 1, "path": "$PWD/out", "folder": true},
 "resize": {"enabled": true, "expanded": false, "type": 2, "resizeByLongEdge": 350},
 "watermark": {"enabled": true, "expanded": true,
   "entries": [{"type": 2, "file": "$PWD/logo.png", "location": 0, "size": 30, "inset": 3, "opacity": 80, "expanded": true},
               {"type": 1, "text": "(c) {filename}", "location": 8, "size": 40, "inset": 3, "opacity": 100,
                "textFont": "DejaVu Sans", "textFontColor": "#ffffff", "expanded": true}]}}
JSON
shots=${KEEP_SHOTS:-$PWD/shots}
mkdir -p out "$shots"

# ---- (1) the preview in the running program ----
cat >gui.sh <<'SH'
set -u
. "$SRC/app/tests/program/lib.sh"
browse_fresh
cp "$WORK/demo.jpg" "$P0/p1.jpg" || fail "no demo photo"
"$QS" set BrowseSortType 4 --as int ExportInBackground false --as bool >/dev/null || fail "qvsettings"
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
QE=$(dirname "$VINTREL")/../tools/qvexport/qvexport
"$QE" preset add --json "$WORK/stamped.json" | grep -q '"name"' || fail "qvexport preset add"
ZELK_TEST_PREVIEW_DUMP="$WORK/preview.png"
export ZELK_TEST_PREVIEW_DUMP
seen_greeting
menus_start
export_dialog_preset 1 Stamped 300 0 1100 1075
wait_trace_after "$MARK" "exportdlg: preview " 120
# The dump follows its line, renamed into place whole.
deadline=$(($(now_ms) + 30000))
until [ -f "$WORK/preview.png" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "no preview dumped"
  sleep 0.05
done
cp "$WORK/preview.png" "$WORK/first.png" || fail "no preview dumped"
screen_png "$SHOTDIR/dialog.png"
# The entries lie below the preview: the pane column scrolled down (the wheel over the preview),
# the places traced again after a small move of the window.
set -- $(last_line "exportdlg: control watermarkpreview " | sed 's/.*control watermarkpreview //')
wx=$(($1 + $3 / 2)) wy=$(($2 + $4 / 2))
# Five wheel steps at a time until the text's size slider is on the screen (the places traced
# again after each small move of the window).
step=0
while :; do
  xdotool mousemove --sync "$wx" "$wy" click 5 click 5 click 5 click 5 click 5 || fail "xdotool wheel"
  sleep 0.5
  trace_mark
  xdotool windowmove --sync "$dlg" $((300 + (step + 1) % 2)) 0 2>/dev/null
  wait_trace_after "$MARK" "exportdlg: field watermark2|size " 30
  set -- $(last_line "exportdlg: field watermark2|size " | sed 's/.*field watermark2|size //')
  [ "$2" -gt 0 ] && [ $(($2 + $4)) -lt 1070 ] && break
  step=$((step + 1))
  [ "$step" -lt 6 ] || fail "the text's size slider is not on the screen: $*"
done
# A click on the slider's middle gives it the focus (and a change of its own: the handle moves
# toward it); that preview comes before the steps are counted.
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on the size slider"
sleep 1
screen_png "$SHOTDIR/slider.png"
# One step at a time, each waited for: up and back down, so the size stays near its start.
i=0
echo "changes start $(wc -l <"$T/trace")" >"$WORK/changes.txt"
while [ "$i" -lt "$CHANGES" ]; do
  trace_mark
  if [ $((i % 2)) = 0 ]; then xdotool key Right; else xdotool key Left; fi
  wait_trace_after "$MARK" "exportdlg: preview " 30
  i=$((i + 1))
done
screen_png "$SHOTDIR/after.png"
cp "$T/trace" "$WORK/trace.txt"
stop TERM
# The export of the stored preset (the dialog saved nothing), from the same home.
"$QE" run --preset Stamped "$P0/p1.jpg" >"$WORK/export.json" || fail "qvexport run: $(tail -2 "$WORK/export.json")"
SH
unset QT_QPA_PLATFORM
SHOTDIR=$shots WORK=$PWD CHANGES=$changes SRC=$src ZELK_SOURCE_DIR=$src VINTREL="$build/app/Vintrel" SCREENSHOTS="$PWD/shots" \
  QVCATALOG="$build/tools/qvcatalog/qvcatalog" "$src/scripts/with-xvfb.sh" --window-manager sh gui.sh
export QT_QPA_PLATFORM=offscreen
[ -f out/p1.png ] || { echo "the export wrote no out/p1.png: $(ls out)" >&2; exit 1; }
/usr/bin/python3 - first.png out/p1.png trace.txt "$changes" changes.txt <<'PY'
import re, sys
from PIL import Image, ImageChops, ImageStat
preview = Image.open(sys.argv[1]).convert("RGB")
export = Image.open(sys.argv[2]).convert("RGB")
if preview.size != export.size:
    sys.exit(f"preview {preview.size} and export {export.size} differ in size")
diff = ImageStat.Stat(ImageChops.difference(preview, export))
print(f"preview against the export at {export.size[0]} x {export.size[1]}: mean difference "
      f"{sum(diff.mean) / 3:.3f} levels (R {diff.mean[0]:.3f} G {diff.mean[1]:.3f} B {diff.mean[2]:.3f}), "
      f"largest {max(e[1] for e in diff.extrema)}")
lines = open(sys.argv[3], errors="replace").read().splitlines()
start = int(open(sys.argv[5]).read().split()[2])
# The refreshes of the steps: from the first change after a preview to the next preview.
refresh, composite, asked = [], [], None
for line in lines[start:]:
    m = re.match(r"(\d+) exportdlg: (watermark changed|preview) ?(.*)", line)
    if not m:
        continue
    t = int(m.group(1))
    if m.group(2) == "watermark changed":
        if asked is None:
            asked = t
    else:
        if asked is not None:
            refresh.append(t - asked)
            composite.append(float(m.group(3).split()[0]))
        asked = None
def pct(v, p):
    v = sorted(v)
    return v[min(len(v) - 1, int(round(p / 100 * (len(v) - 1))))]
n = len(refresh)
print(f"refreshes after a step of the size slider ({n}): change to preview median {pct(refresh, 50)} ms, "
      f"p95 {pct(refresh, 95)} ms, p99 {pct(refresh, 99)} ms, largest {max(refresh)} ms; the composite alone "
      f"median {pct(composite, 50):.1f} ms, p99 {pct(composite, 99):.1f} ms")
if n < int(sys.argv[4]) * 9 // 10:
    sys.exit(f"only {n} of {sys.argv[4]} changes were timed")
PY
# The peer: the same logo composited on the 350-pixel image by vips, a process a run.
vipsthumbnail demo.jpg -s 350 -o "$PWD/base350.png"
vips resize logo.png logo105.png 0.2625
hyperfine --style basic --warmup 3 --runs 50 --export-json vips.hf.json -n "vips composite2 (logo on 350 px)" \
  "vips composite2 '$PWD/base350.png' '$PWD/logo105.png' '$PWD/vips.png' over --x 9 --y 9"
bench_cpu vips.hf.json

# ---- (2) the soft proof's cube against transicc ----
proof=${3:-}
if [ -z "$proof" ]; then
  # A CMYK press profile when one is installed (Ghostscript's), else the first listed.
  proof=$("$proofer" --list | grep -m1 -i "cmyk\|coated\|fogra\|swop" || "$proofer" --list | head -n 1)
fi
mkdir -p cube
"$proofer" cube "$proof" 1 >cube/info.json
echo "proof profile: $proof, relative colorimetric (cube $(cat cube/info.json))"
/usr/bin/python3 - cube <<'PY'
import json, struct, subprocess, sys, random
import numpy as np
folder = sys.argv[1]
grid = 32
cube = np.fromfile(f"{folder}/cube.f32", dtype=np.float32).reshape(grid, grid, grid, 3)  # [b][g][r]
random.seed(7)
colours = np.array([[random.random() for _ in range(3)] for _ in range(1000)])
def trilinear(c):
    p = c * (grid - 1)
    i = np.minimum(np.floor(p).astype(int), grid - 2)
    f = p - i
    out = np.zeros(3)
    for db in (0, 1):
        for dg in (0, 1):
            for dr in (0, 1):
                w = (f[0] if dr else 1 - f[0]) * (f[1] if dg else 1 - f[1]) * (f[2] if db else 1 - f[2])
                out += w * cube[i[2] + db, i[1] + dg, i[0] + dr]
    return out
ours = np.array([trilinear(c) for c in colours])
def transicc(args, rows):
    text = "\n".join(" ".join(f"{v:.6f}" for v in r) for r in rows) + "\n"
    out = subprocess.run(["transicc", "-n", "-c0"] + args, input=text, capture_output=True, text=True, check=True).stdout
    values = [[float(x) for x in line.split()] for line in out.splitlines() if line.strip()]
    return np.array(values)
w, p, d = (f"{folder}/{n}.icc" for n in ("working", "proof", "display"))
device = transicc([f"-i{w}", f"-o{p}", "-t1", "-b"], colours * 255)
theirs = transicc([f"-i{p}", f"-o{d}", "-t1", "-b"], device) / 255
lab = lambda rgb: transicc([f"-i{d}", "-o*Lab", "-t1"], np.clip(rgb, 0, 1) * 255)
def de2000(a, b):
    L1, a1, b1 = a.T; L2, a2, b2 = b.T
    C1, C2 = np.hypot(a1, b1), np.hypot(a2, b2)
    Cm = (C1 + C2) / 2
    G = 0.5 * (1 - np.sqrt(Cm**7 / (Cm**7 + 25**7)))
    a1p, a2p = (1 + G) * a1, (1 + G) * a2
    C1p, C2p = np.hypot(a1p, b1), np.hypot(a2p, b2)
    h1p, h2p = np.degrees(np.arctan2(b1, a1p)) % 360, np.degrees(np.arctan2(b2, a2p)) % 360
    dLp, dCp = L2 - L1, C2p - C1p
    dh = h2p - h1p
    dh = np.where(C1p * C2p == 0, 0, np.where(dh > 180, dh - 360, np.where(dh < -180, dh + 360, dh)))
    dHp = 2 * np.sqrt(C1p * C2p) * np.sin(np.radians(dh) / 2)
    Lm, Cmp = (L1 + L2) / 2, (C1p + C2p) / 2
    hs = h1p + h2p
    hm = np.where(C1p * C2p == 0, hs, np.where(np.abs(h1p - h2p) <= 180, hs / 2, np.where(hs < 360, (hs + 360) / 2, (hs - 360) / 2)))
    T = 1 - 0.17 * np.cos(np.radians(hm - 30)) + 0.24 * np.cos(np.radians(2 * hm)) + 0.32 * np.cos(np.radians(3 * hm + 6)) - 0.20 * np.cos(np.radians(4 * hm - 63))
    dtheta = 30 * np.exp(-(((hm - 275) / 25) ** 2))
    Rc = 2 * np.sqrt(Cmp**7 / (Cmp**7 + 25**7))
    Sl = 1 + 0.015 * (Lm - 50) ** 2 / np.sqrt(20 + (Lm - 50) ** 2)
    Sc, Sh = 1 + 0.045 * Cmp, 1 + 0.015 * Cmp * T
    Rt = -np.sin(np.radians(2 * dtheta)) * Rc
    return np.sqrt((dLp / Sl) ** 2 + (dCp / Sc) ** 2 + (dHp / Sh) ** 2 + Rt * (dCp / Sc) * (dHp / Sh))
de = de2000(lab(ours), lab(theirs))
share = float(np.mean(de < 1.0))
print(f"soft-proof cube against transicc, 1,000 random ProPhoto colours: CIEDE2000 median {np.median(de):.3f}, "
      f"p99 {np.percentile(de, 99):.3f}, largest {de.max():.3f}; below 1: {share * 100:.1f} %")
PY
echo "screens: $shots (inside the work folder, removed with it, unless KEEP_SHOTS names a folder)"
