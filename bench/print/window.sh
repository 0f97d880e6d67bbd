#!/usr/bin/env bash
# The print window under a private X server with a window manager, from a fresh home: File >
# Print... with 500 catalogued photos (1600 x 1200 JPEGs) selected, the time from the menu's click
# to the first page painted with its preview ("print: preview pages ... loading 0"); then 20
# steps with the page arrow, the main thread's longest gap after each ("print: step longest
# main-thread gap"); then, on a home of 40 photos (2000 x 1500), Print All of a contact sheet (5
# columns, file-name captions, 300 dpi) into a PDF from the window against `qvprint pdf` of the
# same sheet on the same catalogue. The peer of the sheet itself (ImageMagick's montage and
# img2pdf) is bench/print/contact.sh's.
# Usage: bench/print/window.sh BUILD   (a tree with the program, qvprint, qvsettings and qvcatalog)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/print/window.sh BUILD}" && pwd)
src=$(cd "$(dirname "$0")/../.." && pwd)
[ -x "$build/app/Vintrel" ] && [ -x "$build/tools/qvprint/qvprint" ] ||
  { echo "the program and qvprint must be built in $build" >&2; exit 1; }
bench_require "imagemagick" convert
bench_require "xdotool" xdotool
bench_require "poppler-utils" pdfinfo
bench_work
bench_machine

cat >"$work/gui.sh" <<'SH'
set -u
. "$SRC/app/tests/program/lib.sh"
# ms_after TEXT: the trace time of the first line holding TEXT after MARK.
ms_after() { tail -n +$((MARK + 1)) "$T/trace" | grep -aF -- "$1" | grep -v ' stall ' | head -n 1 | cut -d' ' -f1; }
control() {
  line=$(grep -aF "print: control $1 " "$T/trace" | tail -n 1)
  [ -n "$line" ] || fail "no $1"
  set -- ${line#*"print: control $1 "}
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
}
open_print() {
  select_all_open_menu "$1" File
  wait_trace_after "$MARK" "browse: menu item File|Print... " 30
  browse_menu_entry File "Print..."
  wait_trace_after "$MARK" "print: window " 120
  win=$(wait_window 60 --onlyvisible --pid "$P" --name '^Print$') || fail "no Print window"
  xdotool windowactivate --sync "$win" 2>/dev/null || true
}
loaded() {
  deadline=$(($(now_ms) + 300000))
  until tail -n +$((MARK + 1)) "$T/trace" | grep -aq "print: preview pages .* visible [1-9][0-9]* loading 0\$"; do
    [ "$(now_ms)" -lt "$deadline" ] || fail "the first page did not load"
    sleep 0.02
  done
}

if [ "$PHASE" = window ]; then
  browse_fresh
  SHOTS=$SCREENSHOTS/print_window_bench
  mkdir -p "$SHOTS"
  coloured_photos "$P0" 500 1600x1200
  menus_start
  open_print 500
  loaded
  start=$(ms_after "print: printers ")
  [ -n "$start" ] || start=$(ms_after "print: window ")
  first=$(tail -n +$((MARK + 1)) "$T/trace" | grep -a "print: preview pages .* visible [1-9][0-9]* loading 0\$" | head -n 1 | cut -d' ' -f1)
  pages=$(grep -a "print: pages " "$T/trace" | tail -n 1)
  echo "first page with previews: $((first - start)) ms after File > Print... ($pages)"
  shot window_500 >/dev/null
  i=2
  while [ "$i" -le 21 ]; do
    n=$(count_lines "print: step longest main-thread gap ")
    control pageRightButton
    wait_trace "current $i" 30
    i=$((i + 1))
  done
  # The last step's window ends a second on.
  wait_more $((n)) "print: step longest main-thread gap " 30
  sleep 1.2
  longest=$(grep -a "print: step longest main-thread gap " "$T/trace" | sed 's/.*gap \([0-9]*\) ms.*/\1/' | sort -n | tail -n 1)
  cause=$(grep -a "print: step longest main-thread gap $longest ms" "$T/trace" | tail -n 1 | sed 's/.*ms: //')
  echo "20 page steps: longest main-thread gap $longest ms ($cause)"
  xdotool key Escape
  stop TERM
else
  browse_fresh
  SHOTS=$SCREENSHOTS/print_window_bench
  mkdir -p "$SHOTS"
  coloured_photos "$P0" 40 2000x1500
  menus_start
  open_print 40
  control contactButton
  loaded
  trace_mark
  control printAllButton
  wait_trace_after "$MARK" "print: save question " 60
  q=$(wait_window 30 --onlyvisible --pid "$P" --name '^Print To File$') || fail "no save question"
  xdotool windowactivate --sync "$q" 2>/dev/null || true
  xdotool key --clearmodifiers ctrl+a && xdotool type --delay 2 "$OUT/window.pdf" || fail "xdotool"
  t0=$(now_ms)
  xdotool key Return
  wait_trace_after "$MARK" "print: printed $OUT/window.pdf " 600
  t1=$(now_ms)
  echo "Print All from the window: $((t1 - t0)) ms ($(grep -a "print: printed $OUT/window.pdf " "$T/trace" | tail -n 1 | sed 's/.*print: //'))"
  stop TERM
  QP=$(dirname "$VINTREL")/../tools/qvprint/qvprint
  t0=$(now_ms)
  "$QP" pdf "$OUT/qvprint.pdf" --mode contact --columns 5 --captions on --paper A4 --resolution 300 "$P0"/p*.jpg >/dev/null ||
    fail "qvprint pdf"
  t1=$(now_ms)
  echo "qvprint pdf of the same sheet: $((t1 - t0)) ms"
  echo "pages: window $(pdfinfo "$OUT/window.pdf" | sed -n 's/^Pages: *//p'), qvprint $(pdfinfo "$OUT/qvprint.pdf" | sed -n 's/^Pages: *//p')"
fi
SH

mkdir -p "$work/out" "$work/shots"
for phase in window sheet; do
  PHASE=$phase OUT="$work/out" SRC=$src ZELK_SOURCE_DIR=$src VINTREL="$build/app/Vintrel" SCREENSHOTS="$work/shots" \
    QVCATALOG="$build/tools/qvcatalog/qvcatalog" "$src/scripts/with-xvfb.sh" --window-manager sh "$work/gui.sh"
done
