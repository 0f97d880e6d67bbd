#!/bin/sh
# Runs a command under a private X server: Xvfb picks a free display itself (-displayfd), so
# several of these may run at once. DISPLAY is exported, the session bus disabled, and the
# server is stopped when the command ends. Exit status: the command's.
#   scripts/with-xvfb.sh CMD [ARG...]
set -u
[ $# -ge 1 ] || { echo "usage: $0 CMD [ARG...]" >&2; exit 2; }
command -v Xvfb >/dev/null 2>&1 || { echo "with-xvfb: Xvfb is not installed (package xvfb)" >&2; exit 2; }

dir=$(mktemp -d "${TMPDIR:-/tmp}/with-xvfb.XXXXXX") || exit 2
server=
stop_server() {
  if [ -n "$server" ] && kill -0 "$server" 2>/dev/null; then
    kill -TERM "$server" 2>/dev/null
    wait "$server" 2>/dev/null
  fi
  rm -rf "$dir"
}
trap stop_server EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

# Xvfb writes the display number it took to descriptor 3, then a newline.
Xvfb -displayfd 3 -screen 0 1920x1080x24 -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
server=$!
tries=0
while ! grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null; do
  if ! kill -0 "$server" 2>/dev/null; then
    echo "with-xvfb: Xvfb did not start:" >&2
    cat "$dir/xvfb.log" >&2
    exit 2
  fi
  tries=$((tries + 1))
  [ "$tries" -le 500 ] || { echo "with-xvfb: no display from Xvfb after 10 s" >&2; exit 2; }
  sleep 0.02
done
# Mesa's software GL driver is opened when a context is made and closed again with the display;
# what its one-time set-up allocated is then referenced only from the unmapped library, so
# LeakSanitizer reports it at exit. Under the sanitizers every program of ours opens the driver at
# start and keeps it mapped until the process ends (cmake/AsanDefaultOptions.cpp); the shell tools
# the tests start do not load it.
if [ -n "${ASAN_OPTIONS:-}" ]; then
  for driver in /usr/lib/*/dri/swrast_dri.so; do
    [ -f "$driver" ] && ZELK_ASAN_KEEP_LIBRARY=$driver && export ZELK_ASAN_KEEP_LIBRARY
    break
  done
fi
DISPLAY=":$(cat "$dir/display")"
DBUS_SESSION_BUS_ADDRESS=disabled:
export DISPLAY DBUS_SESSION_BUS_ADDRESS
"$@"
