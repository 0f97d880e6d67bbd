#!/bin/sh
# Paste of resize settings to photos that are not open: one catalogued photo's settings (200 %,
# tiles and a gallery wrap) pasted by `qvresize paste` into 500 other catalogued photos, and the
# step undone (goals: at most 2 s each); beside it the floor, the same 500 settings rows written
# into the settings database by a plain SQLite program (bench/resize/peer_settings.c, built here
# with cc: each row read and replaced in a transaction of its own as the store does, and all in
# one). Then the same paste in the program under Xvfb (when scripts/with-xvfb.sh can run it): the
# photos all selected in the browse (Edit > Select All), the first opened in Resize, Edit > Copy
# Settings and Paste Settings by the traced menus (openbox manages the window), then Edit > Undo,
# each under its progress window, with the main thread's longest wait while the window shows and
# what held it (goal: never blocked > 50 ms).
# usage: bench/resize/paste.sh BUILD [COUNT]   (release tree with app/Vintrel and the tools built)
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

# The floor: the rows a second paste left, written again by the plain SQLite peer.
SRC=$(cd "$(dirname "$0")/../.." && pwd)
if command -v cc >/dev/null && [ -f /usr/include/sqlite3.h ]; then
  cc -O2 -o "$W/peer_settings" "$SRC/bench/resize/peer_settings.c" -lsqlite3
  "$QR" paste "$W/photos/source.jpg" "$@" | tail -n 1 >"$W/again.json"
  DB=$(/usr/bin/python3 - "$ZELK_HOME" <<'PY'
import os, sqlite3, sys
for folder, _, files in os.walk(sys.argv[1]):
    for name in files:
        path = os.path.join(folder, name)
        try:
            with open(path, "rb") as f:
                if f.read(16) != b"SQLite format 3\0":
                    continue
            db = sqlite3.connect(f"file:{path}?mode=ro", uri=True)
            if db.execute("SELECT count(*) FROM sqlite_master WHERE name = 'photo_settings'").fetchone()[0]:
                print(path)
                sys.exit(0)
        except (OSError, sqlite3.Error):
            pass
PY
)
  [ -n "$DB" ] || { echo "no settings database under $ZELK_HOME" >&2; exit 1; }
  "$W/peer_settings" "$DB" com.tesquali.ktz.resize >"$W/peer.json"
  /usr/bin/python3 - "$W/paste.json" "$W/peer.json" <<'PY'
import json, sys
d, p = (json.loads(open(f).read()) for f in sys.argv[1:3])
print(f"floor, {p['rows']} rows by plain SQLite: {p['eachMs']:.0f} ms committed one by one "
      f"(paste {d['ms'] / max(p['eachMs'], 0.1):.1f} x), {p['oneMs']:.0f} ms in one transaction")
PY
else
  echo "no cc or sqlite3.h: the floor is not measured"
fi

# In the program: the paste from the Resize module under its progress window.
if [ -x "$B/app/Vintrel" ] && command -v xdotool >/dev/null && [ -x "$SRC/scripts/with-xvfb.sh" ]; then
  mv "$W/photos/source.jpg" "$W/photos/a_source.jpg"
  # On the X server, not offscreen as the tools above.
  unset QT_QPA_PLATFORM
  VINTREL="$B/app/Vintrel" SCREENSHOTS="$W/shots" N="$N" PHOTOS="$W/photos" "$SRC/scripts/with-xvfb.sh" --window-manager bash ${PASTE_TRACE:+-x} -c '
    set -u
    . "$(dirname "$0")/lib.sh"
    QT_XCB_GL_INTEGRATION=none; export QT_XCB_GL_INTEGRATION
    browse_fresh
    mkdir -p "$SCREENSHOTS"
    cp "$PHOTOS"/*.jpg "$P0/" || fail "no photos"
    B=$(dirname "$VINTREL")/..
    "$B/tools/qvcatalog/qvcatalog" add "$P0" >/dev/null || fail "qvcatalog add"
    "$B/tools/qvresize/qvresize" set "$P0/a_source.jpg" --percent 200 --tiles 2 2 --wrap reflect >/dev/null ||
      fail "qvresize set"
    "$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"
    BROWSE_FOLDER_WAIT=600 menus_start
    grid_cell a_source.jpg
    xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the cell"
    wait_trace "browse: selection 1 of" 60
    open_menu Edit
    browse_menu_entry Edit "Select All"
    wait_trace "browse: selection $((N + 1)) of" 60
    deadline=$(($(now_ms) + 60000))
    until last_line "resize: module button " | grep -q " enabled\$"; do
      [ "$(now_ms)" -lt "$deadline" ] || fail "the Resize button is not enabled"
      sleep 0.1
    done
    trace_mark
    click_centre $(last_line "resize: module button " | awk "{ print \$5, \$6, \$7, \$8 }")
    wait_trace_after "$MARK" "resize: document shown " 600
    wait_trace_after "$MARK" "resize: button Apply " 60
    trace_mark
    module_menu_pick resize Edit "Copy Settings"
    wait_trace_after "$MARK" "resize: settings copied" 60
    trace_mark
    module_menu_pick resize Edit "Paste Settings"
    wait_trace_after "$MARK" "resize: pasted " 600
    last_line "resize: pasted "
    trace_mark
    module_menu_pick resize Edit Undo
    wait_trace_after "$MARK" "resize: paste undone " 600
    last_line "resize: paste undone "
    stop TERM
  ' "$SRC/app/tests/program/module" >"$W/program.txt" || { cat "$W/program.txt"; exit 1; }
  /usr/bin/python3 - "$W/program.txt" "$N" <<'PY'
import re, sys
t = open(sys.argv[1], errors="replace").read()
paste = re.search(r"resize: pasted (\d+) photos (\d+) skipped (\d+) ms, longest wait (\d+) ms(.*)", t)
undo = re.search(r"resize: paste undone (\d+) ms, longest wait (\d+) ms(.*)", t)
assert paste and undo, t[-2000:]
print(f"in the program, {paste.group(1)} photos ({paste.group(2)} skipped): paste {paste.group(3)} ms, the main "
      f"thread's longest wait {paste.group(4)} ms{paste.group(5)}; undo {undo.group(1)} ms, longest wait "
      f"{undo.group(2)} ms{undo.group(3)} (goals: <= 2000 ms, waits <= 50 ms)")
PY
fi
