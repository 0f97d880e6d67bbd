#!/bin/bash
# The browse views as a user drives them: the release Vintrel under a private X server with openbox,
# pinned to each processor set of CORE_SETS (the X server is not pinned), keys and clicks from
# xdotool, figures from the start-up trace's stamps ("<ms> <text>" lines). Parts (PARTS, default all):
#   switch   a Pictures folder of N raws (rawgen --bench N 2048x1365, catalogued with qvcatalog add,
#            name sort): SWITCHES times Return on the selected photo (grid -> single-photo view
#            with its filmstrip), Escape back, Right to the next photo. Per switch from the trace:
#            "browse: switch <view> painted <ms> ms" (from the switch's first step to the first
#            paint of every widget of the new view), the sharp fit ("detail: fitReady") after it,
#            and "browse: switch <view> longest main-thread gap <ms> ms: <cause>" (a 10 ms tick
#            over the second after the switch). Peer: the grid's first screen of the same folder
#            from the cache, a second launch on the same home ("browse: first screen complete").
#   detail   STEPS textured 6000 x 4000 JPEGs (four pictures, copied): a double click on the first
#            (switch to the first picture and to fitReady), the idle processor time 10 s after it
#            (over 10 s), Right at 3 steps a second (keyRight -> fitReady of that photo), at 10 a
#            second (photos passed over that got a fit job), and at 3 a second to the last photo;
#            the process's RSS every 100 ms (after the first screen, at the 100th and the last
#            photo). Peers on the same file: djpeg -scale 1/2 and vipsthumbnail -s 2560x1440.
#   compare  two raws with 45 MP textured previews and two of those JPEGs selected in the grid, the
#            compare button clicked: the time from the switch to all four layers at quality >= 2 and
#            >= 4, the idle processor time 10 s after; peer: the four decoded at 1/4 and at 1/2 through
#            xargs -P 4 (a raw's preview extracted with exiftool first).
#   compare15 fifteen of those JPEGs compared (the button's fourteen, the fifteenth added from the view's filmstrip):
#            RSS from the bare window to every layer at quality >= 4 and 10 s after, beside the private cache's limit
#            + the preview budget + 256 MiB.
#   open     OPENS launches (default 10), each a double click on the first of those JPEGs: the view
#            painted, the first picture and the sharp fit, p50 / p99 / max over the launches;
#            OTHER_VINTREL=PROGRAM alternates the launches with another build's program.
#   memory   the detail part's JPEGs (STEPS >= 100): a double click on the first, then Right at about
#            3 a second (each step once the photo before is sharp) to the 100th: the process's RSS at
#            the bare window and at each photo sharp, printed at the 1st, 50th and 100th with the
#            growth from the 50th to the 100th, beside the bound (the detail view cache's limit +
#            the preview memory budget + 256 MiB). PREVIEW_PERCENT, when set, is the run's
#            "PreviewServiceMaxMemCachSizePercent" (the preview memory cache's share, default 60).
#            MEMORY_RAWS=1 steps through 100 raws instead: the compare part's CR2 and DNG (45 MP
#            textured previews, 160 x 120 thumbnails), copied.
#   rawopen  OPENS launches for each of the raws' CR2 and DNG (45 MP textured previews), opened warm, cold (the
#            photos' pages dropped per file) and stepped to after the neighbour was shown: first pixels and sharp,
#            beside exiftool -b -PreviewImage + djpeg -scale 1/2 and vipsthumbnail in the same run.
#   rawstep  Right at 3 and 10 a second through the raws; peer: feh stepping the raws' previews and the JPEGs.
#   rawactual ACTUALS raws (default 6): Ctrl+1 to "detail: loadImagePreviewer type 5"; peers djpeg, dcraw_emu -T.
#   OPEN_MODES="warm cold" adds the open part's cold rows.
#   The locked zoom and pan of four layers is bench_views' (CompareZoomBench.cpp), in-process.
# usage: bench/views/run.sh BUILD [N]   (a release tree with Vintrel, qvcatalog, qvsettings, qvtool)
#   CORE_SETS="0-7 0,1" SWITCHES=50 STEPS=200 SCREEN=2560x1440 bench/views/run.sh build/release 10000
#   DPR=2 SCREEN=3840x2160 PARTS="compare detail" bench/views/run.sh build/release   (1920 x 1080 points at dpr 2)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ -z "${DISPLAY:-}" ]; then
  XVFB_SCREEN=${SCREEN:-2560x1440}x24 exec "$root/scripts/with-xvfb.sh" --window-manager bash "$0" "$@"
fi
. "$here/../lib.sh"
bench_build "run.sh BUILD [N]" "${1:-}"
n=${2:-10000}
CORE_SETS=${CORE_SETS:-"0-7 0,1"}
PARTS=${PARTS:-"switch compare compare15 detail"}
switches=${SWITCHES:-50}
steps=${STEPS:-200}
vintrel="$build/app/Vintrel"
qc="$build/tools/qvcatalog/qvcatalog"
qs="$build/tools/qvsettings/qvsettings"
for tool in "$vintrel" "$qc" "$qs"; do [ -x "$tool" ] || { echo "$tool is not built" >&2; exit 1; }; done
bench_require "xdotool hyperfine libjpeg-turbo-progs libvips-tools libimage-exiftool-perl" xdotool hyperfine djpeg vipsthumbnail exiftool
bench_work
bench_machine
echo "screen: $(xdpyinfo 2>/dev/null | awk '/dimensions:/ { print $2 }')"
unset QT_QPA_PLATFORM
export DBUS_SESSION_BUS_ADDRESS=disabled: QT_XCB_GL_INTEGRATION=none XDG_RUNTIME_DIR="$work/runtime"
# DPR=2 draws the window at two pixels a point (QT_SCALE_FACTOR), as on a high-density screen.
dpr=${DPR:-1}
export QT_SCALE_FACTOR=$dpr
echo "device pixel ratio: $dpr"
mkdir -p -m 0700 "$XDG_RUNTIME_DIR"
hz=$(getconf CLK_TCK)
trace="$work/trace"
pid=

# ---- the program and its trace ----

# home NAME: a fresh ZELK_HOME whose user has met the greeting, with an empty Pictures folder.
home() {
  export ZELK_HOME="$work/$1"
  pictures="$ZELK_HOME/Pictures"
  mkdir -p "$pictures"
  "$qs" set ShowFirstRun/ShowFirstRunBrowse false --as bool >/dev/null
  "$qs" set DidShowDoubleClickDlg true --as bool >/dev/null
  "$qs" set BrowseSortType 4 --as int >/dev/null
  "$qs" set LastBrowsedPathBM "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>v</key><integer>1</integer><key>path</key><string>$pictures</string><key>folder</key><true/></dict></plist>" --as bytes >/dev/null
}
# launch CORES: the program pinned to CORES, until its first screen is complete and its window active.
launch() {
  : >"$trace"
  load_at_launch=$(bench_load)
  ZELK_STARTUP_TRACE=1 taskset -c "$1" "$vintrel" >"$work/stdout" 2>"$trace" &
  pid=$!
  wait_count "browse: first screen complete" 1 300
  local win
  win=$(xdotool search --sync --onlyvisible --pid "$pid" --name '.' 2>/dev/null | head -n 1)
  xdotool windowactivate --sync "$win" 2>/dev/null || true
  sleep 1
}
quit() {
  kill -TERM "$pid" 2>/dev/null || true
  wait "$pid" 2>/dev/null || true
  pid=
}
# keep NAME: the trace as $work/NAME.trace (and in KEEP_TRACES when set).
keep() {
  cp "$trace" "$work/$1.trace"
  if [ -n "${KEEP_TRACES:-}" ]; then mkdir -p "$KEEP_TRACES" && cp "$trace" "$KEEP_TRACES/$1.trace"; fi
}
count() { grep -cF -- "$1" "$trace" || true; }
# wait_count TEXT N SECONDS: until the trace holds N lines with TEXT; 1 when SECONDS pass first.
wait_count() {
  local deadline=$(($(date +%s%N) / 1000000 + $3 * 1000))
  while [ "$(count "$1")" -lt "$2" ]; do
    kill -0 "$pid" 2>/dev/null || { echo "the program ended before \"$1\"" >&2; tail -n 20 "$trace" >&2; exit 1; }
    [ $(($(date +%s%N) / 1000000)) -lt "$deadline" ] || return 1
    sleep 0.02
  done
}
# cpu_ms: the program's user + system processor time so far.
cpu_ms() { awk -v hz="$hz" '{ print int(($14 + $15) * 1000 / hz) }' "/proc/$pid/stat"; }
rss_mb() { awk '/VmRSS/ { print int($2 / 1024) }' "/proc/$pid/status"; }
# idle_cpu: the processor time over 10 s of nothing (ms).
idle_cpu() {
  local before
  before=$(cpu_ms)
  sleep 10
  echo $(($(cpu_ms) - before))
}
# cell INDEX: X Y of the centre of the grid's cell INDEX (from the first screen's lines).
cell() {
  set -- $(grep -E " browse: cell $1 -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ " "$trace" | tail -n 1 | awk '{ print $5, $6, $7, $8 }')
  [ $# -eq 4 ] || { echo "no grid cell $1 in the trace" >&2; keep failed; exit 1; }
  centre "$@"
}
# select_cells N: a click on the grid's cell 0, Ctrl+clicks on cells 1 to N-1.
select_cells() {
  local i
  for i in $(seq 0 $(($1 - 1))); do
    cell "$i"
    if [ "$i" -eq 0 ]; then xdotool mousemove --sync "$X" "$Y" click 1; else xdotool mousemove --sync "$X" "$Y" keydown ctrl click 1 keyup ctrl; fi
    sleep 0.2
  done
}
# compare_button: X Y of the options bar's compare button.
compare_button() {
  set -- $(grep -F "browse: view-mode button 3 " "$trace" | tail -n 1 | awk '{ print $6, $7, $8, $9 }')
  centre "$@"
}
# centre X Y W H: X Y of the box's centre on the screen (the trace's boxes are in the window
# system's points, the screen's pixels are DPR of them).
centre() {
  X=$((($1 + $3 / 2) * dpr))
  Y=$((($2 + $4 / 2) * dpr))
}

# ---- the figures ----

# The switch rows from a trace: p50, p99 (nearest rank) and max of each measure.
switch_table() {
  /usr/bin/python3 - "$1" "$2" <<'PY'
import math, re, sys
lines = [l.rstrip("\n").split(" ", 1) for l in open(sys.argv[1]) if l[:1].isdigit()]
lines = [(int(ms), text) for ms, text in lines]
rows = {"detail": [], "grid": []}
gaps = {"detail": [], "grid": []}
for i, (ms, text) in enumerate(lines):
    m = re.match(r"browse: switch (\w+) painted (\d+) ms", text)
    if m and m.group(1) in rows:
        begin = ms - int(m.group(2))
        sharp = None
        if m.group(1) == "detail":
            for ms2, text2 in lines[i:]:
                if text2.startswith("browse: switch grid"):
                    break
                if text2.startswith("detail: fitReady "):
                    sharp = ms2 - begin
                    break
        rows[m.group(1)].append((int(m.group(2)), sharp))
    m = re.match(r"browse: switch (\w+) longest main-thread gap (\d+) ms: (.*)", text)
    if m and m.group(1) in gaps:
        gaps[m.group(1)].append((int(m.group(2)), m.group(3)))
def stats(values):
    values = sorted(v for v in values if v is not None)
    if not values:
        return "- | - | -"
    rank = lambda q: values[max(0, math.ceil(q * len(values)) - 1)]
    return f"{rank(0.5)} | {rank(0.99)} | {values[-1]}"
cores = sys.argv[2]
for view, label in (("detail", "grid -> single-photo view"), ("grid", "single-photo view -> grid")):
    painted = [r[0] for r in rows[view]]
    print(f"| {cores} | {label} | {len(painted)} | painted | {stats(painted)} | {stats(g for g, _ in gaps[view])} |")
    if view == "detail":
        sharp = [r[1] for r in rows[view]]
        print(f"| {cores} | {label} | {sum(s is not None for s in sharp)} | sharp (fitReady) | {stats(sharp)} | |")
for view in gaps:
    if gaps[view]:
        worst = max(gaps[view], key=lambda g: g[0])
        print(f"\nlongest gap, switch to {view}, {cores}: {worst[0]} ms: {worst[1]}", file=sys.stderr)
PY
}

part_switch() {
  home switch
  /usr/bin/python3 "$root/tests/fixtures/rawgen.py" "$pictures" --bench "$n" 2048x1365 >/dev/null
  "$qc" add "$pictures" >/dev/null
  home_save switch
  local cores
  echo
  echo "### switch: $n raws of 2048 x 1365, $switches switches each way"
  echo
  echo "| processors | switch | switches | to | p50 ms | p99 ms | max ms | gap p50 ms | gap p99 ms | gap max ms |"
  echo "|---|---|---:|---|---:|---:|---:|---:|---:|---:|"
  for cores in $CORE_SETS; do
    home_restore switch
    launch "$cores"
    local first load_before i d g s
    first=$(sed -n 's/.*browse: first screen complete \([0-9]*\) ms.*/\1/p' "$trace" | head -n 1)
    load_before=$(bench_load)
    cell 0
    xdotool mousemove --sync "$X" "$Y" click 1
    sleep 0.5
    for i in $(seq 1 "$switches"); do
      d=$(count "browse: switch detail longest")
      g=$(count "browse: switch grid longest")
      s=$(count "browse: selection ")
      xdotool key Return
      wait_count "browse: switch detail longest" $((d + 1)) 30 || echo "switch $i: no detail gap line" >&2
      xdotool key Escape
      wait_count "browse: switch grid longest" $((g + 1)) 30 || echo "switch $i: no grid gap line" >&2
      xdotool key Right
      wait_count "browse: selection " $((s + 1)) 10 || echo "switch $i: Right selected nothing" >&2
    done
    keep switch-$cores
    quit
    switch_table "$work/switch-$cores.trace" "$cores" 2>"$work/switch-$cores.gaps"
    # The peer: the same folder's first screen from the cache the first launch wrote.
    launch "$cores"
    peer=$(sed -n 's/.*browse: first screen complete \([0-9]*\) ms.*/\1/p' "$trace" | head -n 1)
    quit
    echo "| $cores | peer: the grid's first screen from the cache | 1 | complete | $peer | | | | | |"
    echo "| $cores | (the first launch's first screen, not cached) | 1 | complete | $first | | | | | |"
    echo "| $cores | load at the launch / after the switches | | | $load_at_launch / $load_before → $(bench_load) | | | | | |"
    cat "$work/switch-$cores.gaps"
    echo
  done
}

# The detail and compare photos: four textured 6000 x 4000 pictures, copied to STEPS files p000...
photos() {
  home views
  /usr/bin/python3 - "$pictures" <<'PY'
import sys
import numpy as np
from PIL import Image
h, w = 4000, 6000
y, x = np.mgrid[0:h, 0:w].astype(np.float32)
for k in range(4):
    rng = np.random.default_rng(k + 1)
    r = 128 + 100 * np.sin(x / (700 + 90 * k)) * np.cos(y / 500)
    g = 128 + 90 * np.sin((x + y) / (900 - 70 * k))
    b = 128 + 80 * np.cos(x / 300 - y / (800 + 50 * k))
    img = np.stack([r, g, b], axis=2) + 6 * np.sin(x / 3)[..., None] * np.cos(y / 5)[..., None]
    img += rng.normal(0, 4, img.shape)
    Image.fromarray(np.clip(img, 0, 255).astype(np.uint8)).save(f"{sys.argv[1]}/p{k:03d}.jpg", quality=90)
PY
  local i
  for i in $(seq 4 $((steps - 1))); do cp "$pictures/p$(printf %03d $((i % 4))).jpg" "$pictures/p$(printf %03d "$i").jpg"; done
  "$qc" add "$pictures" >/dev/null
  home_save views
}

# home_save NAME: the catalogued home without its photos, to start each launch from it (a launch
# keeps the selection, the scrolled grid and the view it ended on). home_restore NAME: the home
# as it was saved.
home_save() { tar -C "$ZELK_HOME" --exclude ./Pictures -cf "$work/$1-home.tar" .; }
home_restore() {
  export ZELK_HOME="$work/$1"
  pictures="$ZELK_HOME/Pictures"
  find "$ZELK_HOME" -mindepth 1 -maxdepth 1 ! -name Pictures -exec rm -rf {} +
  tar -C "$ZELK_HOME" -xf "$work/$1-home.tar"
}
# compare_home: the compare view's four photos in a home of their own, made on the first call:
# a CR2 and a DNG (rawgen's writers) whose embedded previews are p000.jpg enlarged to 8256 x 5504
# (45 MP, textured; a 160 x 120 thumbnail; the DNG's raw and crop of the same size), then copies of
# p000.jpg and p001.jpg.
compare_home() {
  if [ ! -f "$work/compare-home.tar" ]; then
    [ -f "$work/views-home.tar" ] || photos
    local from=$work/views/Pictures
    home compare
    /usr/bin/python3 - "$root/tests/fixtures" "$from/p000.jpg" "$pictures" <<'PY'
import io, sys
sys.path.insert(0, sys.argv[1])
from PIL import Image
from rawgen import cr2, dng, write
big = io.BytesIO()
Image.open(sys.argv[2]).resize((8256, 5504), Image.BICUBIC).save(big, "JPEG", quality=90)
write(f"{sys.argv[3]}/a0.cr2", cr2(preview=(8256, 5504), preview_data=big.getvalue()).build())
write(f"{sys.argv[3]}/a1.dng", dng(preview=(8256, 5504), thumb=(160, 120), preview_data=big.getvalue(),
                                   raw_size=(8256, 5504), crop=(8256, 5504)).build())
PY
    cp "$from/p000.jpg" "$pictures/b0.jpg"
    cp "$from/p001.jpg" "$pictures/b1.jpg"
    "$qc" add "$pictures" >/dev/null
    home_save compare
  fi
  home_restore compare
}
# views_home: the home of the detail and compare photos, made on the first call.
views_home() {
  [ -f "$work/views-home.tar" ] || photos
  home_restore views
}

# step RATE COUNT: COUNT presses of Right, RATE a second.
step() {
  local i pause
  pause=$(/usr/bin/python3 -c "print(1 / $1)")
  for i in $(seq 1 "$2"); do
    xdotool key Right
    sleep "$pause"
  done
}

# The stepping figures of a trace between two line numbers: keyRight -> fitReady of that photo.
step_table() {
  /usr/bin/python3 - "$@" <<'PY'
import math, sys
path, first, last, rate, cores = sys.argv[1], int(sys.argv[2]), int(sys.argv[3]), sys.argv[4], sys.argv[5]
lines = [l.rstrip("\n").split(" ", 1) for l in open(path)][first:last]
lines = [(int(a), b) for a, b in lines if a.isdigit()]
keys = [(ms, t.split(" ", 2)[2]) for ms, t in lines if t.startswith("detail: keyRight ")]
sharp, passed_jobs = [], 0
for i, (ms, photo) in enumerate(keys):
    nxt = keys[i + 1][0] if i + 1 < len(keys) else None
    fit = next((m for m, t in lines if m >= ms and t == "detail: fitReady " + photo and (nxt is None or m <= nxt)), None)
    if fit is not None:
        sharp.append(fit - ms)
    elif nxt is not None:
        # Passed over: did it get a fit job before the next key?
        passed_jobs += any(ms <= m <= nxt and t.startswith("detail: queueJobLoadFit " + photo + " ") for m, t in lines)
values = sorted(sharp)
rank = lambda q: values[max(0, math.ceil(q * len(values)) - 1)] if values else "-"
# The main thread's longest gap of each step (the line the window of a step writes at the next key).
gaps = [int(t.split()[5]) for m, t in lines if t.startswith("detail: step longest main-thread gap ")]
gap = max(gaps) if gaps else "-"
print(f"| {cores} | Right at {rate}/s | {len(keys)} | {len(sharp)} | {rank(0.5)} | {rank(0.99)} | {values[-1] if values else '-'} | {passed_jobs} | {gap} |")
PY
}

# open_first PAUSE [CELL]: a double click on the grid's first photo (or cell CELL), until it is sharp,
# then PAUSE seconds; sw the switch's paint (ms), t0 its start, t1 the first picture and t2 the sharp
# fit (trace stamps). With cold set, the photos' pages are dropped from the page cache just before.
open_first() {
  cell "${2:-0}"
  [ -z "${cold:-}" ] || bench_drop_pages "$pictures"
  xdotool mousemove --sync "$X" "$Y" click --repeat 2 --delay 80 1
  wait_count "detail: fitReady " 1 60 || echo "no fitReady after the double click" >&2
  sleep "$1"
  sw=$(sed -n 's/.*browse: switch detail painted \([0-9]*\) ms.*/\1/p' "$trace" | head -n 1)
  t0=$(awk '/ browse: switch detail painted /{ print $1 - $6; exit }' "$trace")
  t1=$(awk '/ detail: loadImagePreviewer /{ print $1; exit }' "$trace")
  t2=$(awk '/ detail: fitReady /{ print $1; exit }' "$trace")
}

part_detail() {
  local cores
  echo
  echo "### single-photo view: $steps textured JPEGs of 6000 x 4000 (four pictures, copied)"
  for cores in $CORE_SETS; do
    views_home
    launch "$cores"
    sleep 2
    local rss0 t0 t1 t2 sw idle mark100 rss100 rssmax sampler f
    rss0=$(rss_mb)
    ( while kill -0 "$pid" 2>/dev/null; do echo "$(rss_mb)"; sleep 0.1; done ) >"$work/rss-$cores" 2>/dev/null &
    sampler=$!
    open_first 0.5
    sleep 10
    idle=$(idle_cpu)
    echo
    echo "processors $cores: double click -> view painted ${sw} ms, first picture $((t1 - t0)) ms, sharp (fitReady) $((t2 - t0)) ms;" \
      "idle 10 s after: ${idle} ms of processor per 10 s; RSS after the first screen ${rss0} MB"
    echo
    echo "| processors | stepping | keys | photos sharp | key -> sharp p50 ms | p99 ms | max ms | photos passed over with a fit job | longest main-thread gap ms |"
    echo "|---|---|---:|---:|---:|---:|---:|---:|---:|"
    local a b c
    a=$(wc -l <"$trace")
    step 3 60
    sleep 2
    b=$(wc -l <"$trace")
    step 10 50
    sleep 2
    c=$(wc -l <"$trace")
    mark100=$(($(wc -l <"$work/rss-$cores")))
    rss100=$(rss_mb)
    [ "$steps" -le 111 ] || step 3 $((steps - 111))
    sleep 3
    step_table "$trace" "$a" "$b" 3 "$cores"
    step_table "$trace" "$b" "$c" 10 "$cores"
    step_table "$trace" "$c" "$(wc -l <"$trace")" 3 "$cores"
    rssmax=$(sort -n "$work/rss-$cores" | tail -n 1)
    echo
    echo "RSS: after the first screen ${rss0} MB, at the 111th photo ${rss100} MB, after $steps photos $(rss_mb) MB, highest $rssmax MB" \
      "(load at the launch $load_at_launch, now $(bench_load))"
    # Back to the grid, so that the next launch on this home opens on the grid.
    xdotool key Escape
    wait_count "browse: switch grid painted" 1 30 || echo "Escape did not return to the grid" >&2
    keep detail-$cores
    quit
    kill "$sampler" 2>/dev/null || true
  done
  f="$pictures/p000.jpg"
  echo
  echo "peers on p000.jpg (one processor each):"
  hyperfine -N --warmup 2 --runs 10 --export-json "$work/peer-detail.json" \
    "djpeg -scale 1/2 -outfile /dev/null $f" "vipsthumbnail -s 2560x1440 -o $work/vt.jpg $f" >/dev/null
  bench_cpu "$work/peer-detail.json"
}

part_compare() {
  local cores
  echo
  echo "### compare view: a CR2 and a DNG with 8256 x 5504 previews, two JPEGs of 6000 x 4000"
  echo
  echo "| processors | switch painted ms | all four quality >= 2 ms | all four quality >= 4 ms | idle ms per 10 s | load |"
  echo "|---|---:|---:|---:|---:|---|"
  for cores in $CORE_SETS; do
    compare_home
    launch "$cores"
    local i b
    select_cells 4
    compare_button
    xdotool mousemove --sync "$X" "$Y" click 1
    wait_count "browse: switch compare painted" 1 30 || echo "no compare paint line" >&2
    # Until every layer is at quality >= 4, or at >= 2 with no new layer line for 3 s (a raw
    # without raw data to render stays at its embedded preview), at most 60 s.
    local lines=0 still=0
    for i in $(seq 1 600); do
      if [ "$(count "compare: layer ")" = "$lines" ]; then still=$((still + 1)); else lines=$(count "compare: layer "); still=0; fi
      b=$(/usr/bin/python3 - "$trace" <<'PY'
import re, sys
best = {}
for l in open(sys.argv[1]):
    m = re.search(r"compare: layer (\d+) .* quality (\d+) ", l)
    if m: best[m.group(1)] = max(best.get(m.group(1), 0), int(m.group(2)))
print(4 if len(best) >= 4 and min(best.values()) >= 4 else 2 if len(best) >= 4 and min(best.values()) >= 2 else 0)
PY
)
      [ "$b" = 4 ] && break
      [ "$b" = 2 ] && [ "$still" -ge 30 ] && break
      sleep 0.1
    done
    sleep 10
    local idle
    idle=$(idle_cpu)
    /usr/bin/python3 - "$trace" "$cores" "$idle" "$load_at_launch / $(bench_load)" <<'PY'
import re, sys
begin = painted = None
reach = {2: {}, 4: {}}
for l in open(sys.argv[1]):
    ms, _, text = l.rstrip("\n").partition(" ")
    if not ms.isdigit():
        continue
    ms = int(ms)
    m = re.match(r"browse: switch compare painted (\d+) ms", text)
    if m:
        painted, begin = int(m.group(1)), ms - int(m.group(1))
    m = re.match(r"compare: layer (\d+) .* quality (\d+) ", text)
    if m and begin is not None:
        for q in reach:
            if int(m.group(2)) >= q:
                reach[q].setdefault(m.group(1), ms - begin)
at = lambda q: max(reach[q].values()) if len(reach[q]) >= 4 else "-"
print(f"| {sys.argv[2]} | {painted} | {at(2)} | {at(4)} | {sys.argv[3]} | {sys.argv[4]} |")
PY
    keep compare-$cores
    quit
  done
  # The peer: each raw's embedded preview extracted and decoded, each JPEG decoded, four at once.
  cat >"$work/peer-one.sh" <<'SH'
case $2 in
  *.jpg) djpeg -scale "$1" -outfile /dev/null "$2" ;;
  *) exiftool -b -PreviewImage "$2" | djpeg -scale "$1" -outfile /dev/null ;;
esac
SH
  local files
  files="$pictures/a0.cr2 $pictures/a1.dng $pictures/b0.jpg $pictures/b1.jpg"
  echo
  echo "peers: the four through xargs -P 4 (a raw: exiftool -b -PreviewImage | djpeg; a JPEG: djpeg)"
  hyperfine --warmup 1 --runs 10 --export-json "$work/peer-compare.json" \
    "printf '%s\\n' $files | xargs -P 4 -I{} sh $work/peer-one.sh 1/4 {}" \
    "printf '%s\\n' $files | xargs -P 4 -I{} sh $work/peer-one.sh 1/2 {}" >/dev/null
  bench_cpu "$work/peer-compare.json"
}

# compare15: fourteen of the detail part's 24 MP JPEGs selected in the grid (a click and
# Ctrl+clicks; the compare button's most) and compared, then a Ctrl+click on the fifteenth in the
# compare view's filmstrip: RSS every 100 ms from the bare window (the grid's first screen) until
# every layer is at quality >= 4 (or no layer line for 3 s), and 10 s after; beside the bound, the private
# cache's limit ("QVImageCacheMemoryPercent" of the memory, the cgroup's limit when lower, 2 GiB
# at least) plus the preview service's memory budget (its log line) plus 256 MiB.
part_compare15() {
  local cores
  [ "$steps" -ge 15 ] || { echo "compare15 needs STEPS >= 15" >&2; return 1; }
  echo
  echo "### compare view: fifteen textured JPEGs of 6000 x 4000 (the fifteenth added from the filmstrip)"
  echo
  echo "| processors | photos | bare window MB | highest MB | 10 s after MB | highest - bare MB | bound MB | all at quality >= 4 ms | load |"
  echo "|---|---:|---:|---:|---:|---:|---:|---:|---|"
  for cores in $CORE_SETS; do
    views_home
    launch "$cores"
    sleep 2
    local bare i high=0 r begin reached=- lines=0 still=0
    bare=$(rss_mb)
    # The compare button takes one to fourteen photos; the fifteenth joins from the compare
    # view's filmstrip (its cells traced once it is laid out).
    select_cells 14
    compare_button
    begin=$(date +%s%N)
    xdotool mousemove --sync "$X" "$Y" click 1
    local shown=15
    wait_count "compare: layout 14 " 1 30 || echo "no layout of fourteen" >&2
    if wait_count "filmstrip: cell 14 " 1 30; then
      set -- $(grep -F "filmstrip: cell 14 " "$trace" | tail -n 1 | awk '{ print $5, $6, $7, $8 }')
      centre "$@"
      xdotool mousemove --sync "$X" "$Y" keydown ctrl click 1 keyup ctrl
      wait_count "compare: layout 15 " 1 30 || echo "no layout of fifteen" >&2
    else
      echo "the filmstrip's fifteenth cell is not shown" >&2
    fi
    for i in $(seq 1 1200); do
      r=$(rss_mb); [ "$r" -gt "$high" ] && high=$r
      if [ "$(count "compare: layer ")" = "$lines" ]; then still=$((still + 1)); else lines=$(count "compare: layer "); still=0; fi
      if /usr/bin/python3 - "$trace" "$shown" <<'PY'
import re, sys
best = {}
for l in open(sys.argv[1]):
    m = re.search(r"compare: layer (\d+) .* quality (\d+) ", l)
    if m: best[m.group(1)] = max(best.get(m.group(1), 0), int(m.group(2)))
sys.exit(0 if len(best) >= int(sys.argv[2]) and min(best.values()) >= 4 else 1)
PY
      then reached=$((($(date +%s%N) - begin) / 1000000)); break; fi
      [ "$still" -ge 30 ] && break
      sleep 0.1
    done
    for i in $(seq 1 100); do r=$(rss_mb); [ "$r" -gt "$high" ] && high=$r; sleep 0.1; done
    local after mem limit budget
    after=$(rss_mb)
    mem=$(awk '/MemTotal/ { print int($2 / 1024) }' /proc/meminfo)
    if [ -r /sys/fs/cgroup/memory.max ] && [ "$(cat /sys/fs/cgroup/memory.max)" != max ]; then
      limit=$(($(cat /sys/fs/cgroup/memory.max) / 1048576)); [ "$limit" -lt "$mem" ] && mem=$limit
    fi
    limit=$(/usr/bin/python3 -c "print(max(2048, int($mem * 0.8)))")
    budget=$(grep -ho "Setting memory cache size to [0-9]*" "$work/stdout" "$trace" "$ZELK_HOME" -r 2>/dev/null | head -n 1 | awk '{ print int($6 / 1024) }')
    echo "| $cores | $shown | $bare | $high | $after | $((high - bare)) | $limit + ${budget:-?} + 256 | $reached | $load_at_launch / $(bench_load) |"
    keep compare15-$cores
    quit
  done
}

# open: OPENS launches on the detail part's photos, each a double click on the first photo (its file
# warm in the page cache after the first launch): the view painted, the first picture and the
# sharp fit from the switch's start, as p50 / p99 / max over the launches, with the load.
# With OTHER_VINTREL set, the launches alternate between the two programs (a row each), so that
# the shared machine's load falls on both alike. OPEN_MODES="warm cold" adds the cold rows: the
# photos' pages dropped (posix_fadvise per file) after the first screen, before the double click.
part_open() {
  local cores i sw t0 t1 t2 loads program programs=("$vintrel") which own=$vintrel mode cold=
  [ -z "${OTHER_VINTREL:-}" ] || programs+=("$OTHER_VINTREL")
  echo
  echo "### single-photo view: the open of a textured 6000 x 4000 JPEG, ${OPENS:-10} launches"
  echo
  echo "| program | processors | opens | view painted p50 / p99 / max | first picture | sharp (fitReady) | load at the launches |"
  echo "|---|---|---:|---|---|---|---|"
  for mode in ${OPEN_MODES:-warm}; do
  cold=
  [ "$mode" = warm ] || cold=1
  for cores in $CORE_SETS; do
    for which in "${!programs[@]}"; do : >"$work/open-$cores-$which"; : >"$work/open-loads-$cores-$which"; done
    for i in $(seq 1 "${OPENS:-10}"); do
     for which in "${!programs[@]}"; do
      vintrel=${programs[$which]}
      views_home
      launch "$cores"
      sleep 2
      open_first 0.3
      echo "$sw $((t1 - t0)) $((t2 - t0))" >>"$work/open-$cores-$which"
      echo "$load_at_launch" >>"$work/open-loads-$cores-$which"
      keep open-$cores-$which-$i
      xdotool key Escape
      wait_count "browse: switch grid painted" 1 30 || true
      quit
     done
    done
    vintrel=$own
    for which in "${!programs[@]}"; do
      /usr/bin/python3 - "$work/open-$cores-$which" "$cores" "$(cat "$work/open-loads-$cores-$which")" "${programs[$which]} ($mode)" <<'PY'
import math, sys
rows = [list(map(int, l.split())) for l in open(sys.argv[1]) if l.strip()]
def stats(i):
    v = sorted(r[i] for r in rows)
    return f"{v[max(0, math.ceil(0.5 * len(v)) - 1)]} / {v[max(0, math.ceil(0.99 * len(v)) - 1)]} / {v[-1]}"
loads = sorted(sys.argv[3].split(), key=float)
print(f"| {sys.argv[4]} | {sys.argv[2]} | {len(rows)} | {stats(0)} | {stats(1)} | {stats(2)} | {loads[0]} to {loads[-1]} |")
PY
    done
  done
  done
}

# raws_home: 100 raws in a home of their own, made on the first call: the compare part's CR2 and
# DNG, copied alternately to r000.cr2, r001.dng, ...
raws_home() {
  if [ ! -f "$work/raws-home.tar" ]; then
    compare_home
    local from=$pictures i ext
    home raws
    for i in $(seq 0 99); do
      if [ $((i % 2)) -eq 0 ]; then ext=cr2; else ext=dng; fi
      cp "$from/a$((i % 2)).$ext" "$pictures/r$(printf %03d "$i").$ext"
    done
    "$qc" add "$pictures" >/dev/null
    home_save raws
  fi
  home_restore raws
}

part_memory() {
  local cores i n at1 at50 at100 bare mem detail budget path
  [ "$steps" -ge 100 ] || { echo "memory needs STEPS >= 100" >&2; return 1; }
  echo
  local what="textured 6000 x 4000 JPEGs"
  [ -z "${MEMORY_RAWS:-}" ] || what="raws with 8256 x 5504 textured previews"
  echo "### single-photo view: RSS stepping through 100 $what" \
    "(\"PreviewServiceMaxMemCachSizePercent\" ${PREVIEW_PERCENT:-60})"
  echo
  echo "| processors | bare window MB | 1st photo MB | 50th MB | 100th MB | growth 50th -> 100th | bound MB | load |"
  echo "|---|---:|---:|---:|---:|---:|---|---|"
  for cores in $CORE_SETS; do
    if [ -n "${MEMORY_RAWS:-}" ]; then raws_home; else views_home; fi
    [ -z "${PREVIEW_PERCENT:-}" ] || "$qs" set PreviewServiceMaxMemCachSizePercent "$PREVIEW_PERCENT" --as int >/dev/null
    launch "$cores"
    sleep 2
    bare=$(rss_mb)
    open_first 0.5
    at1=$(rss_mb)
    path=
    for i in $(seq 2 100); do
      n=$(count "detail: fitReady ")
      xdotool key Right
      wait_count "detail: fitReady " $((n + 1)) 30 || echo "photo $i: not sharp within 30 s" >&2
      sleep 0.33
      [ "$i" -ne 50 ] || at50=$(rss_mb)
      [ $((i % 10)) -ne 0 ] || path="$path $(rss_mb)"
    done
    at100=$(rss_mb)
    mem=$(awk '/MemTotal/ { print int($2 / 1024) }' /proc/meminfo)
    detail=$(/usr/bin/python3 -c "print(max(2048, int($mem * 80 * 0.25 / 100)))")
    budget=$(grep -ho "Setting memory cache size to [0-9]*" "$work/stdout" "$trace" "$ZELK_HOME" -r 2>/dev/null | head -n 1 | awk '{ print int($6 / 1024) }')
    echo "| $cores | $bare | $at1 | $at50 | $at100 | $(/usr/bin/python3 -c "print(f'{100 * ($at100 - $at50) / $at50:.1f} %')") |" \
      "$detail + ${budget:-?} + 256 | $load_at_launch / $(bench_load) |"
    echo "RSS MB at the 10th, 20th, ... 100th photo:$path" >&2
    xdotool key Escape
    wait_count "browse: switch grid painted" 1 30 || true
    keep memory-$cores
    quit
  done
}

# ---- the goal's raws: open, stepping, 100 % ----

# boot_ms: now in CLOCK_BOOTTIME milliseconds, the trace's clock. trace_ms: now as a trace stamp of
# the running program (its stamps count from the process's start, field 22 of its stat).
boot_ms() { /usr/bin/python3 -c 'import time; print(int(time.clock_gettime(time.CLOCK_BOOTTIME) * 1000))'; }
trace_ms() {
  local start
  start=$(awk -v hz="$hz" '{ print int($22 * 1000 / hz) }' "/proc/$pid/stat")
  echo $(($(boot_ms) - start))
}
# first_after FROM PHOTO: the stamps of PHOTO's first picture (a thumbnail or any image put into the
# viewer) and of its sharp fit at or after the stamp FROM; "- -" for what did not come.
first_after() {
  awk -v from="$1" -v photo="$2" '
    $1 >= from && f == "" && ($3 == "loadThumbnail" && $4 == photo || $3 == "loadImagePreviewer" && $NF == photo) { f = $1 }
    $1 >= from && s == "" && $3 == "fitReady" && $4 == photo { s = $1 }
    END { print (f == "" ? "-" : f), (s == "" ? "-" : s) }' "$trace"
}
# extract_previews: each raw's embedded preview of raws_home as $work/preview-{cr2,dng}.jpg.
extract_previews() {
  local ext
  for ext in cr2 dng; do
    exiftool -b -PreviewImage "$(ls "$pictures"/*."$ext" | head -n 1)" >"$work/preview-$ext.jpg"
  done
}
# hyperfine_median JSON INDEX: the median of one command of a hyperfine export, in ms.
hyperfine_median() { /usr/bin/python3 -c "import json, sys; print(round(json.load(open('$1'))['results'][$2]['median'] * 1000, 1))"; }

# rawopen: OPENS launches per mode on the raws' home (the compare part's CR2 and DNG, 45 MP textured
# previews, 160 x 120 thumbnails), each photo kind opened: "warm" a double click on it (its file in
# the page cache), "cold" the same with the photos' pages dropped first (posix_fadvise per file),
# "neighbour" the photo stepped to with Right after its neighbour was shown sharp and 1.5 s had
# passed (the neighbour's preload). First pixels (its thumbnail or first image in the viewer) and
# sharp ("detail: fitReady") from the switch's start, or from the "detail: keyRight" line. Peers in
# the same run on the same processors: exiftool -b -PreviewImage of the raw (warm and with the file's
# pages dropped before each run) plus djpeg -scale 1/2 of that preview; vipsthumbnail -s 2560x1440.
part_rawopen() {
  local cores i mode kind cell target t0 fp sharp fitsize cold=
  echo
  echo "### single-photo view: the open of 45 MP raws (CR2, DNG; 8256 x 5504 textured previews), ${OPENS:-10} launches each"
  for cores in $CORE_SETS; do
    : >"$work/rawopen-$cores"
    for i in $(seq 1 "${OPENS:-10}"); do
      for kind in cr2 dng; do
        for mode in warm cold neighbour; do
          raws_home
          launch "$cores"
          sleep 2
          cold=
          [ "$mode" != cold ] || cold=1
          # r000 is a CR2, r001 a DNG; the neighbour rows open the photo before (r001 for r002.cr2).
          if [ "$mode" = neighbour ]; then
            if [ "$kind" = cr2 ]; then cell=1 target=r002.cr2; else cell=0 target=r001.dng; fi
            open_first 1.5 "$cell"
            xdotool key Right
            wait_count "detail: fitReady $pictures/$target" 1 60 || echo "$target: not sharp after Right" >&2
            t0=$(awk -v p="$pictures/$target" '$2 == "detail:" && $3 == "keyRight" && $4 == p { print $1; exit }' "$trace")
          else
            if [ "$kind" = cr2 ]; then cell=0 target=r000.cr2; else cell=1 target=r001.dng; fi
            open_first 0.3 "$cell"
          fi
          sleep 0.3
          set -- $(first_after "$t0" "$pictures/$target")
          fitsize=$(awk -v p="$pictures/$target" '$3 == "loadImagePreviewer" && $NF == p { s = "type_" $5 "_" $6 } END { print s }' "$trace")
          echo "$kind $mode $(($1 - t0)) $(($2 - t0)) $load_at_launch $fitsize" >>"$work/rawopen-$cores"
          keep "rawopen-$cores-$kind-$mode-$i"
          xdotool key Escape
          wait_count "browse: switch grid painted" 1 30 || true
          quit
        done
      done
    done
    # The peers, on the same processors.
    raws_home
    extract_previews
    local f ext
    : >"$work/rawopen-peers-$cores"
    for ext in cr2 dng; do
      f=$(ls "$pictures"/*."$ext" | head -n 1)
      taskset -c "$cores" hyperfine --warmup 2 --runs 15 --export-json "$work/peer-rawopen-$ext.json" \
        --prepare true "exiftool -b -PreviewImage $f > $work/x.jpg" \
        --prepare "/usr/bin/python3 -c \"import os; fd = os.open('$f', os.O_RDONLY); os.posix_fadvise(fd, 0, 0, os.POSIX_FADV_DONTNEED)\"" \
        "exiftool -b -PreviewImage $f > $work/x.jpg" >/dev/null 2>&1 || true
      taskset -c "$cores" hyperfine -N --warmup 2 --runs 15 --export-json "$work/peer-rawopen-$ext-jpeg.json" \
        "djpeg -scale 1/2 -outfile /dev/null $work/preview-$ext.jpg" \
        "vipsthumbnail -s 2560x1440 -o $work/vt.jpg $work/preview-$ext.jpg" >/dev/null
      echo "$ext $(hyperfine_median "$work/peer-rawopen-$ext.json" 0) $(hyperfine_median "$work/peer-rawopen-$ext.json" 1)" \
        "$(hyperfine_median "$work/peer-rawopen-$ext-jpeg.json" 0) $(hyperfine_median "$work/peer-rawopen-$ext-jpeg.json" 1)" \
        >>"$work/rawopen-peers-$cores"
    done
    echo
    echo "| processors | photo | open | opens | first pixels p50 / p99 / max | sharp (fitReady) p50 / p99 / max | fit picture | peer: extraction + djpeg -scale 1/2 (median) | sharp p50 / peer | load at the launches |"
    echo "|---|---|---|---:|---|---|---|---|---:|---|"
    /usr/bin/python3 - "$work/rawopen-$cores" "$work/rawopen-peers-$cores" "$cores" <<'PY'
import math, sys
rows = [l.split() for l in open(sys.argv[1]) if l.strip()]
peers = {p[0]: list(map(float, p[1:])) for p in (l.split() for l in open(sys.argv[2]) if l.strip())}
def stats(v):
    v = sorted(v)
    if not v:
        return "-", None
    return f"{v[max(0, math.ceil(0.5 * len(v)) - 1)]} / {v[max(0, math.ceil(0.99 * len(v)) - 1)]} / {v[-1]}", v[max(0, math.ceil(0.5 * len(v)) - 1)]
for kind in ("cr2", "dng"):
    warm_x, cold_x, dj, vt = peers.get(kind, [0, 0, 0, 0])
    for mode in ("warm", "cold", "neighbour"):
        sel = [r for r in rows if r[0] == kind and r[1] == mode]
        if not sel:
            continue
        first, _ = stats(int(r[2]) for r in sel if r[2].lstrip("-").isdigit())
        sharp, p50 = stats(int(r[3]) for r in sel if r[3].lstrip("-").isdigit())
        extraction = cold_x if mode == "cold" else warm_x
        peer = extraction + dj
        loads = sorted((r[4] for r in sel), key=float)
        ratio = f"{p50 / peer:.2f}" if p50 is not None and peer else "-"
        print(f"| {sys.argv[3]} | {kind.upper()} | {mode} | {len(sel)} | {first} | {sharp} | {sel[-1][5].replace('_', ' ') if len(sel[-1]) > 5 else '-'} |"
              f" {extraction:.1f} + {dj:.1f} = {peer:.1f} | {ratio} | {loads[0]} to {loads[-1]} |")
print()
for kind in ("cr2", "dng"):
    if kind in peers:
        w, c, d, v = peers[kind]
        print(f"peers, {kind.upper()} on {sys.argv[3]} (hyperfine medians, ms): exiftool -b -PreviewImage {w} (pages dropped: {c}),"
              f" djpeg -scale 1/2 of the preview {d}, vipsthumbnail -s 2560x1440 of the preview {v}")
PY
  done
}

# feh_step DIR RATE COUNT CORES: the plain viewer peer. feh (pinned to CORES) shows DIR's JPEGs in a
# 2560 x 1440 window scaled down to fit; COUNT presses of Right at RATE a second (RATE 0: each key
# 0.3 s after the photo before was shown); each key to the window title that names the photo it
# moves to (feh sets it once the photo is drawn), read from xprop -spy; p50 / p99 / max, and how
# many were shown before the next key.
feh_step() {
  /usr/bin/python3 - "$@" <<'PY'
import glob, math, subprocess, sys, threading, time
folder, rate, count, cores = sys.argv[1], float(sys.argv[2]), int(sys.argv[3]), sys.argv[4]
files = sorted(glob.glob(folder + "/*.jpg"))[: count + 1]
feh = subprocess.Popen(["taskset", "-c", cores, "feh", "--geometry", "2560x1440", "--scale-down", *files],
                       stdout=subprocess.DEVNULL, stderr=subprocess.DEVNULL)
win = subprocess.run(["xdotool", "search", "--sync", "--onlyvisible", "--pid", str(feh.pid), "--name", "feh"],
                     capture_output=True, text=True, timeout=60).stdout.split()[0]
titles = []
spy = subprocess.Popen(["stdbuf", "-oL", "xprop", "-spy", "-id", win, "WM_NAME"], stdout=subprocess.PIPE, text=True)
def read():
    for line in spy.stdout:
        titles.append((time.monotonic(), line.strip()))
threading.Thread(target=read, daemon=True).start()
subprocess.run(["xdotool", "windowactivate", "--sync", win], capture_output=True)
def shown(n):
    return next((t for t, title in titles if f"[{n} of {len(files)}]" in title), None)
deadline = time.monotonic() + 60
while shown(1) is None and time.monotonic() < deadline:
    time.sleep(0.01)
time.sleep(1.0)
keys = []
begin = time.monotonic()
for i in range(count):
    keys.append(time.monotonic())
    subprocess.run(["xdotool", "key", "Right"])
    if rate > 0:
        time.sleep(max(0.0, begin + (i + 1) / rate - time.monotonic()))
        continue
    deadline = time.monotonic() + 30
    while shown(i + 2) is None and time.monotonic() < deadline:
        time.sleep(0.005)
    time.sleep(0.3)
deadline = time.monotonic() + 120
while shown(count + 1) is None and time.monotonic() < deadline:
    time.sleep(0.02)
lat, before_next = [], 0
for i, k in enumerate(keys):
    t = shown(i + 2)
    if t is None:
        continue
    lat.append((t - k) * 1000)
    if i + 1 == len(keys) or t <= keys[i + 1]:
        before_next += 1
feh.terminate()
spy.terminate()
feh.wait()
v = sorted(lat)
rank = lambda q: f"{v[max(0, math.ceil(q * len(v)) - 1)]:.0f}" if v else "-"
pace = f"Right at {rate:g}/s" if rate > 0 else "Right 0.3 s after each photo shown"
print(f"| {cores} | feh --scale-down, {pace} | {count} | {before_next} | {rank(0.5)} | {rank(0.99)} | {rank(1.0)} | |")
PY
}

# rawstep: the raws' home, a double click on the first, then Right at 3 a second 50 times and at 10 a
# second 49 times (keyRight -> that photo's fitReady, photos passed over with a fit job). Peer: feh
# stepping the same raws' previews (the two extracted, copied to 100 names) at the same rates, then
# the detail part's 24 MP JPEGs; the decode peer per photo is rawopen's extraction + djpeg.
part_rawstep() {
  local cores a b c i
  echo
  echo "### single-photo view: stepping through the 45 MP raws (CR2 and DNG alternating)"
  for cores in $CORE_SETS; do
    raws_home
    launch "$cores"
    sleep 2
    open_first 2
    echo
    echo "| processors | stepping | keys | photos sharp (before the next key for the peer) | key -> sharp p50 ms | p99 ms | max ms | photos passed over with a fit job | longest main-thread gap ms |"
    echo "|---|---|---:|---:|---:|---:|---:|---:|---:|"
    a=$(wc -l <"$trace")
    step 3 50
    sleep 2
    b=$(wc -l <"$trace")
    step 10 49
    sleep 3
    c=$(wc -l <"$trace")
    step_table "$trace" "$a" "$b" 3 "$cores"
    step_table "$trace" "$b" "$c" 10 "$cores"
    xdotool key Escape
    wait_count "browse: switch grid painted" 1 30 || true
    keep "rawstep-$cores"
    quit
    extract_previews
    mkdir -p "$work/feh-raws"
    for i in $(seq 0 99); do
      if [ $((i % 2)) -eq 0 ]; then cp "$work/preview-cr2.jpg" "$work/feh-raws/f$(printf %03d "$i").jpg"; else cp "$work/preview-dng.jpg" "$work/feh-raws/f$(printf %03d "$i").jpg"; fi
    done
    feh_step "$work/feh-raws" 0 20 "$cores"
    feh_step "$work/feh-raws" 3 50 "$cores"
    feh_step "$work/feh-raws" 10 49 "$cores"
    views_home
    echo "(feh on the 24 MP JPEGs:)"
    feh_step "$pictures" 0 20 "$cores"
    feh_step "$pictures" 3 50 "$cores"
    feh_step "$pictures" 10 49 "$cores"
    echo "(load now $(bench_load))"
  done
}

# rawactual: the raws' home, ACTUALS photos (default 6, CR2 and DNG alternating) each shown sharp at the
# fit, then "Actual Pixels" (Ctrl+1): the key (the script's stamp before xdotool, on the trace's
# clock) to "detail: loadImagePreviewer type 5" (warm, from the full-size embedded preview); Ctrl+0 and
# Right to the next. Peers: djpeg of the extracted preview, whole; dcraw_emu -T of the raw.
part_rawactual() {
  local cores i k n5 nf rc ext
  echo
  echo "### single-photo view: Actual Pixels of the 45 MP raws"
  for cores in $CORE_SETS; do
    raws_home
    launch "$cores"
    sleep 2
    open_first 1.5
    : >"$work/rawactual-$cores"
    for i in $(seq 1 "${ACTUALS:-6}"); do
      n5=$(count "detail: loadImagePreviewer type 5 ")
      k=$(trace_ms)
      xdotool key ctrl+1
      wait_count "detail: loadImagePreviewer type 5 " $((n5 + 1)) 60 || echo "photo $i: no 100 % within 60 s" >&2
      awk -v k="$k" -v n="$((n5 + 1))" '$3 == "loadImagePreviewer" && $5 == 5 { if (++c == n) { print $1 - k, $6, $NF; exit } }' "$trace" >>"$work/rawactual-$cores"
      sleep 1
      xdotool key ctrl+0
      sleep 0.5
      nf=$(count "detail: fitReady ")
      xdotool key Right
      wait_count "detail: fitReady " $((nf + 1)) 60 || echo "photo $((i + 1)): not sharp" >&2
      sleep 1.5
    done
    xdotool key Escape
    wait_count "browse: switch grid painted" 1 30 || true
    keep "rawactual-$cores"
    quit
    extract_previews
    taskset -c "$cores" hyperfine -N --warmup 1 --runs 10 --export-json "$work/peer-rawactual.json" \
      "djpeg -outfile /dev/null $work/preview-cr2.jpg" "djpeg -outfile /dev/null $work/preview-dng.jpg" >/dev/null
    echo
    echo "| processors | photo | Ctrl+1 -> type 5 ms | picture |"
    echo "|---|---|---:|---|"
    awk -v c="$cores" '{ n = split($3, p, "/"); print "| " c " | " p[n] " | " $1 " | " $2 " |" }' "$work/rawactual-$cores"
    /usr/bin/python3 - "$work/rawactual-$cores" <<'PY'
import math, sys
v = sorted(int(l.split()[0]) for l in open(sys.argv[1]) if l.strip())
if v:
    print(f"\np50 / p99 / max: {v[max(0, math.ceil(0.5 * len(v)) - 1)]} / {v[max(0, math.ceil(0.99 * len(v)) - 1)]} / {v[-1]} ms")
PY
    echo "peer (hyperfine medians): djpeg of the CR2's preview $(hyperfine_median "$work/peer-rawactual.json" 0) ms," \
      "of the DNG's $(hyperfine_median "$work/peer-rawactual.json" 1) ms; load now $(bench_load)"
    # rawgen's bench raws may carry no raw data; then dcraw_emu says so and there is no raw peer.
    for ext in cr2 dng; do
      rc=0
      dcraw_emu -T -Z "$work/dc.tiff" "$(ls "$pictures"/*."$ext" | head -n 1)" >"$work/dcraw.log" 2>&1 || rc=$?
      echo "dcraw_emu -T of the $ext: exit $rc: $(head -c 200 "$work/dcraw.log" | tr '\n' ' ')"
    done
  done
}

for part in $PARTS; do "part_$part"; done
