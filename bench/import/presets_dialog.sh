#!/usr/bin/env bash
# The Import dialog opened with many named import presets, as a photographer opens it: COUNT presets
# stored with `qvimport preset add` in a fresh home, the program started under Xvfb with a window
# manager, a folder with a DCIM tree standing for a memory card, then RUNS times File > Import from
# Device... clicked and the dialog closed again (Escape). The start-up trace gives each opening:
# from "import: dialog opening" (before the dialog is made) to its first "import: presets" line
# (traced once it is shown, its preset box filled). Goal: under 300 ms with 200 presets.
# Usage: bench/import/presets_dialog.sh BUILD [COUNT] [RUNS]   (a tree with app/Vintrel and the tools
# qvimport, qvsettings and xshot)
set -euo pipefail
. "$(dirname "$0")/../lib.sh"
build=$(cd "${1:?usage: bench/import/presets_dialog.sh BUILD [COUNT] [RUNS]}" && pwd)
count=${2:-200}
runs=${3:-5}
VINTREL="$build/app/Vintrel"
SCREENSHOTS="$(mktemp -d)"
QVIMPORT="$build/tools/qvimport/qvimport"
export VINTREL SCREENSHOTS QVIMPORT COUNT="$count" RUNS="$runs"
[ -x "$VINTREL" ] && [ -x "$QVIMPORT" ] || { echo "no Vintrel or qvimport in $build" >&2; exit 1; }
bench_require "xdotool" xdotool
bench_machine
echo "presets: $count, openings: $runs, screens: $SCREENSHOTS"
src=$(cd "$(dirname "$0")/../.." && pwd)
"$src/scripts/with-xvfb.sh" --window-manager bash -c '
  set -u
  . "$(dirname "$0")/lib.sh"
  menus_fresh import_presets 1
  CARD="$T/card"
  mkdir -p "$CARD/DCIM/100TEST" || fail "cannot make the card"
  cp "$(dirname "$0")/../../../tests/fixtures/import/IMG_0101.jpg" "$CARD/DCIM/100TEST/" || fail "no fixture"
  ZELK_TEST_VOLUMES="$CARD"
  export ZELK_TEST_VOLUMES
  i=1
  while [ "$i" -le "$COUNT" ]; do
    printf "{\"name\": \"Trip %03d\", \"params\": {\"rename_rules_2\": {\"enabled\": true, \"rename\": \"{filename}_{seq_nnn}\"}, \"metadata\": {\"copyright\": \"(c) %d\"}, \"metadata_settings_enabled_key\": true}}\n" "$i" "$i" >"$T/p.json"
    "$QVIMPORT" preset add --json "$T/p.json" >/dev/null || fail "qvimport preset add $i"
    i=$((i + 1))
  done
  listed=$("$QVIMPORT" preset list | grep -c "\"name\"") || true
  [ "$listed" -ge "$COUNT" ] || fail "qvimport preset list gives $listed presets, not $COUNT"
  echo "presets listed: $listed" >&2
  menus_start
  r=1
  while [ "$r" -le "$RUNS" ]; do
    import_open card
    wait_trace_after "$MARK" "import: presets " 30
    [ "$r" = 1 ] && { sleep 0.5; shot dialog >/dev/null; }
    awk -v mark="$MARK" "NR > mark && / import: dialog opening\$/ { t = \$1 } NR > mark && / import: presets / && t != \"\" { print \$1 - t; exit }" "$T/trace"
    xdotool key Escape || fail "xdotool Escape"
    sleep 1
    r=$((r + 1))
  done
  stop TERM
' "$src/app/tests/program/presets_dialog" | tee "$SCREENSHOTS/openings.txt"
grep -E '^[0-9]+$' "$SCREENSHOTS/openings.txt" | sort -n | awk '{ v[n++] = $1 } END {
  if (!n) { print "no opening measured"; exit 1 }
  printf "opening with the presets: median %d ms, largest %d ms, %d runs\n", v[int((n - 1) / 2)], v[n - 1], n }'
