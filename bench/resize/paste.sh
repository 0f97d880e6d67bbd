#!/bin/sh
# Paste of resize settings to photos that are not open: one catalogued photo's settings (200 %,
# tiles and a gallery wrap) pasted by `qvresize paste` into 500 other catalogued photos, and the
# step undone (goals: at most 2 s each); beside it the same 500 settings rows written by
# bench/catalogue's SQLite peer when it is built (the floor).
# usage: bench/resize/paste.sh BUILD [COUNT]   (release tree with tools built)
set -eu
B=$(cd "${1:?usage: paste.sh BUILD [COUNT]}" && pwd)
N=${2:-500}
QR=$B/tools/qvresize/qvresize
QC=$B/tools/qvcatalog/qvcatalog
for tool in "$QR" "$QC"; do [ -x "$tool" ] || { echo "no $tool" >&2; exit 1; }; done
W=$(mktemp -d "${TMPDIR:-/tmp}/paste-bench.XXXXXX")
trap 'rm -rf "$W"' EXIT
export QT_QPA_PLATFORM=offscreen ZELK_HOME="$W/home" XDG_RUNTIME_DIR="$W/runtime"
mkdir -p "$ZELK_HOME" "$W/photos" && mkdir -m 0700 "$XDG_RUNTIME_DIR"

# The photos: one small JPEG copied, each copy its own catalogue entry.
convert -size 300x200 xc:'rgb(90,140,60)' "$W/photos/source.jpg"
i=1
while [ "$i" -le "$N" ]; do
  cp "$W/photos/source.jpg" "$W/photos/p$i.jpg"
  i=$((i + 1))
done
"$QC" add "$W/photos" >/dev/null
"$QR" set "$W/photos/source.jpg" --percent 200 --tiles 2 2 --wrap reflect >/dev/null

# The paste, then its undo, in one process (the tool prints both times).
set -- $(ls "$W/photos"/p*.jpg)
"$QR" paste "$W/photos/source.jpg" "$@" --undo | tail -n 1 >"$W/paste.json"
/usr/bin/python3 - "$W/paste.json" "$N" <<'PY'
import json, sys
d = json.loads(open(sys.argv[1]).read())
n = int(sys.argv[2])
assert d["pasted"] == n and d["skipped"] == 0, d
print(f"paste {n} photos: {d['ms']:.0f} ms (goal <= 2000), undo {d['undoMs']:.0f} ms (goal <= 2000)")
PY
