#!/usr/bin/env bash
# A 24 MP photo opened in the resize module as a photographer does (Xvfb 1920 x 1080 without a
# window manager, the program itself): the catalogued JPEG, set to 200 % by `qvresize set`, started
# with the resize module's id, and again selected in the browse's grid and opened with the Resize
# button (the browse's picture then shows first); the start-up trace gives the first picture's time and the whole
# photo's ("resize: placeholder shown MS ms", "resize: document shown W H MS ms"), then a click on
# 100 % the first sharp tile's and the last tile in view's ("resize: tiles G SHARP of IN MS ms"),
# the Algorithm pane's method switched to Orbanel the first sharp tile drawn again (from the switch),
# and Cancel the longest main-thread gap while the module was active ("resize: longest gap MS ms");
# the whole photo's read is traced step by step ("resize: whole read ...", "resize: enlarger input").
# Beside them, pinned to the same processors: libvips decoding the same file whole (`vips avg`) and
# enlarging the 960 x 540 middle of it twice into 1920 x 1080 (`vips resize 2`).
# Goals: first picture < 300 ms; whole photo <= 2 x vips' decode; first sharp tile, and again after
# the switch, <= 3 x vips' resize; longest gap <= 50 ms.
# Usage: bench/resize/module.sh BUILD [RUNS]   (a tree with app/Vintrel and tools qvtool,
# qvsettings, qvcatalog, qvresize); CPU_SETS ("0-7 0,1") changes the processor sets.
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
bench_build "bench/resize/module.sh BUILD [RUNS]" "${1:-}"
runs=${2:-3}
VINTREL="$build/app/Vintrel"
SCREENSHOTS="$(mktemp -d)"
export VINTREL SCREENSHOTS
for tool in "$VINTREL" "$build/tools/qvcatalog/qvcatalog" "$build/tools/qvresize/qvresize"; do
  [ -x "$tool" ] || { echo "no $tool" >&2; exit 1; }
done
bench_require "util-linux" taskset
bench_require "xdotool" xdotool
bench_require "libvips-tools" vips
bench_machine
src=$(cd "$(dirname "$0")/../.." && pwd)
CPU_SETS=${CPU_SETS:-0-7 0,1}
bench_work
bench_photograph
vips copy in.ppm "$work/photo.jpg[Q=92]"
rm -f in.ppm

# One run: the trace lines' figures on one line, "placeholder whole firsttile alltiles gap read edit
# render picture input switched".
module_once() {
  cpus=$1 from=$2
  "$src/scripts/with-xvfb.sh" bash -c '
    set -u
    . "$(dirname "$0")/lib.sh"
    QT_XCB_GL_INTEGRATION=none; export QT_XCB_GL_INTEGRATION
    browse_fresh
    cp "'"$work"'/photo.jpg" "$P0/p1.jpg"
    B=$(dirname "$VINTREL")/..
    "$B/tools/qvcatalog/qvcatalog" add "$P0" >/dev/null || fail "qvcatalog add"
    "$B/tools/qvresize/qvresize" set "$P0/p1.jpg" --percent 200 >/dev/null || fail "qvresize set"
    if [ "'"$from"'" = browse ]; then
      # The photo selected in the grid once its picture is there, then the Resize button.
      "$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"
      : >"$T/trace"
      ZELK_STARTUP_TRACE=1 taskset -c '"$cpus"' "$VINTREL" >"$T/stdout" 2>"$T/trace" &
      P=$!
      wait_trace "browse: first screen complete" 600
      wait_window 60 --onlyvisible --pid "$P" --name "." >/dev/null || fail "no visible window of the program"
      grid_cell p1.jpg
      xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the cell"
      deadline=$(($(now_ms) + 60000))
      until last_line "resize: module button " | grep -q " enabled\$"; do
        [ "$(now_ms)" -lt "$deadline" ] || fail "the Resize button is not enabled"
        sleep 0.1
      done
      trace_mark
      click_centre $(last_line "resize: module button " | awk "{ print \$5, \$6, \$7, \$8 }")
      wait_trace_after "$MARK" "resize: document shown 6000 4000 " 600
    else
      : >"$T/trace"
      ZELK_STARTUP_TRACE=1 taskset -c '"$cpus"' "$VINTREL" --PLUGIN=com.tesquali.ktz.resize "$P0/p1.jpg" \
        >"$T/stdout" 2>"$T/trace" &
      P=$!
      wait_trace "resize: document shown 6000 4000 " 600
    fi
    wait_trace "resize: button 100 % " 60
    trace_mark
    click_traced "resize: button 100 %"
    wait_trace_after "$MARK" "resize: zoom 100" 60
    deadline=$(($(now_ms) + 600000))
    until grep -aqE "resize: tiles [0-9]+ ([1-9][0-9]*) of \1 " "$T/trace"; do
      [ "$(now_ms)" -lt "$deadline" ] || fail "the tiles in view never all came"
      sleep 0.05
    done
    # The method of the Algorithm pane switched to Orbanel: the view at 100 % drawn again.
    before=$(grep -aE "resize: tiles [0-9]+ [0-9]+ of " "$T/trace" | tail -n 1 | awk "{ print \$4 }")
    trace_mark
    click_traced "resize: field algorithmComboBox"
    sleep 0.5
    xdotool key Down Down Return || fail "xdotool key"
    wait_trace_after "$MARK" "resize: algorithm 0" 60
    deadline=$(($(now_ms) + 600000))
    until tail -n +$((MARK + 1)) "$T/trace" | grep -aE "resize: tiles [0-9]+ ([1-9][0-9]*) of \1 " |
        awk -v g="$before" "\$4 > g { f = 1 } END { exit !f }"; do
      [ "$(now_ms)" -lt "$deadline" ] || fail "the tiles in view never all came after the switch"
      sleep 0.05
    done
    switched=$(tail -n +$((MARK + 1)) "$T/trace" | grep -aE "resize: tiles [0-9]+ [1-9][0-9]* of " |
      awk -v g="$before" "\$4 > g { print \$(NF - 1); exit }")
    trace_mark
    click_traced "resize: button Cancel"
    wait_trace_after "$MARK" "resize: longest gap " 60
    /usr/bin/python3 - "$T/trace" "$switched" <<'"'"'PY'"'"'
import re, sys
t = open(sys.argv[1], errors="replace").read()
first = lambda p: float(re.search(p, t).group(1))
# The first generation only: the tiles after the switch are the last field.
found = [(int(g), int(s), int(n), float(ms)) for g, s, n, ms in re.findall(r"resize: tiles (\d+) (\d+) of (\d+) (\d+) ms", t)]
tiles = [(s, n, ms) for g, s, n, ms in found if g == found[0][0]]
steps = re.search(r"resize: whole read (\d+) ms, edit (\d+) ms, render (\d+) ms, picture (\d+) ms", t)
print(first(r"resize: placeholder shown (\d+) ms"), first(r"resize: document shown 6000 4000 (\d+) ms"),
      min(ms for s, n, ms in tiles if s > 0), min(ms for s, n, ms in tiles if s == n and n > 0),
      first(r"resize: longest gap (\d+) ms"), *(float(v) for v in steps.groups()),
      first(r"resize: enlarger input (\d+) ms"), float(sys.argv[2]))
PY
    stop TERM
  ' "$src/app/tests/program/module"
}

# The peer, best of RUNS: a command's wall time in ms.
vips_ms() {
  cpus=$1
  shift
  /usr/bin/python3 - "$runs" "$cpus" "$@" <<'PY'
import subprocess, sys, time
runs, cpus, cmd = int(sys.argv[1]), sys.argv[2], sys.argv[3:]
best = float("inf")
for _ in range(runs):
    t = time.perf_counter()
    subprocess.run(["taskset", "-c", cpus] + cmd, check=True, stdout=subprocess.DEVNULL)
    best = min(best, (time.perf_counter() - t) * 1000)
print(f"{best:.0f}")
PY
}

vips crop "$work/photo.jpg" "$work/region.v" 2520 1730 960 540
for cpus in $CPU_SETS; do
  threads=$(taskset -c "$cpus" nproc)
  export VIPS_CONCURRENCY=$threads
  decode=$(vips_ms "$cpus" vips avg "$work/photo.jpg")
  enlarge=$(vips_ms "$cpus" vips resize "$work/region.v" "$work/out.v" 2)
  echo "cpus $cpus ($threads), load $(bench_load): vips decode ${decode} ms, vips resize 2 of 960 x 540 ${enlarge} ms"
  for from in start browse; do
    : >"$work/runs.txt"
    for r in $(seq "$runs"); do
      module_once "$cpus" "$from" | tail -n 1 | tee -a "$work/runs.txt"
    done
    /usr/bin/python3 - "$work/runs.txt" "$decode" "$enlarge" "$from" <<'PY'
import sys
rows = [list(map(float, l.split())) for l in open(sys.argv[1]) if len(l.split()) == 11]
decode, enlarge = float(sys.argv[2]), float(sys.argv[3])
med = lambda i: sorted(r[i] for r in rows)[len(rows) // 2]
where = "the command line" if sys.argv[4] == "start" else "the browse"
print(f"opened from {where}: first picture {med(0):.0f} ms (goal < 300); whole photo {med(1):.0f} ms = "
      f"{med(1) / decode:.1f} x vips decode "
      f"(goal <= 2); first sharp tile {med(2):.0f} ms = {med(2) / enlarge:.1f} x vips resize (goal <= 3), "
      f"all in view {med(3):.0f} ms; longest gap {med(4):.0f} ms (goal <= 50); medians of {len(rows)} runs")
print(f"  the whole photo's steps: read {med(5):.0f} ms, edit stack {med(6):.0f} ms, render to sRGB {med(7):.0f} ms, "
      f"8-bit picture {med(8):.0f} ms, the enlarger's 16-bit input {med(9):.0f} ms; after the Algorithm switch "
      f"the first sharp tile {med(10):.0f} ms = {med(10) / enlarge:.1f} x vips resize (goal <= 3)")
PY
  done
done
