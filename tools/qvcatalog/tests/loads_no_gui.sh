#!/bin/sh
# Every qvcatalog command pays the dynamic loader's work for each library the program needs: the
# program loads none of the window system's (Qt Gui, OpenGL, X11), which it never calls.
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
echo "qvcatalog loads $(echo "$libs" | wc -l) libraries, none of the window system's"
