#!/bin/sh
# Every qvcatalog command pays the dynamic loader's work for each library the program needs: the
# program loads none of the window system's (Qt Gui, OpenGL, X11), which it never calls, nor the
# document library, which it binds when it first reads a file: a command that reads none (a rating
# set, a listing) never loads it, and photos added have the sizes their files give.
#   loads_no_gui.sh QVCATALOG
set -eu
Q=$1
command -v ldd >/dev/null || { echo "ldd missing (libc-bin)"; exit 1; }
libs=$(ldd "$Q") || { echo "FAIL: ldd could not read $Q"; exit 1; }
echo "$libs" | grep -q 'libQt6Core' || { echo "FAIL: ldd lists no Qt Core: $libs"; exit 1; }
gui=$(echo "$libs" | grep -E 'libQt6Gui|libEGL|libGLX|libOpenGL|libX11' || true)
if [ -n "$gui" ]; then
  echo "FAIL: qvcatalog loads window-system libraries:"
  echo "$gui"
  exit 1
fi
if echo "$libs" | grep -q 'libQVDocument17'; then
  echo "FAIL: qvcatalog loads the document library at its start"
  exit 1
fi
d=$(mktemp -d)
trap 'rm -rf "$d"' EXIT
export ZELK_HOME="$d/home"
"$Q" --datastore "$d/made" gen --photos 2 --folders 1 --files --root "$d/photos" >/dev/null || { echo "FAIL: gen"; exit 1; }
added=$("$Q" --datastore "$d/es" add "$d/photos") || { echo "FAIL: add: $added"; exit 1; }
echo "$added" | grep -q '"photos":2' || { echo "FAIL: add: $added"; exit 1; }
listed=$(LD_DEBUG=files "$Q" --datastore "$d/es" list 2>"$d/loader") || { echo "FAIL: list: $listed"; exit 1; }
[ "$(echo "$listed" | grep -c '"height":1,.*"width":1')" = 2 ] || { echo "FAIL: the added photos' sizes: $listed"; exit 1; }
if grep -q 'file=.*libQVDocument17' "$d/loader"; then
  echo "FAIL: a listing loaded the document library"
  exit 1
fi
echo "qvcatalog loads $(echo "$libs" | wc -l) libraries, none of the window system's nor the document library"
