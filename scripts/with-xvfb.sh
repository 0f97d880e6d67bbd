#!/bin/sh
# Runs a command under a private X server: Xvfb picks a free display itself (-displayfd), so
# several of these may run at once. DISPLAY is exported, the session bus disabled, and the
# server is stopped when the command ends. Exit status: the command's.
#   scripts/with-xvfb.sh [--window-manager] CMD [ARG...]
# --window-manager: openbox manages the windows, as on a desktop (placement, focus, frames); the
# command starts once it has taken the screen. XVFB_SCREEN sets the screen (default 1920x1080x24).
set -u
wm=
if [ "${1:-}" = "--window-manager" ]; then
  wm=openbox
  shift
fi
[ $# -ge 1 ] || { echo "usage: $0 [--window-manager] CMD [ARG...]" >&2; exit 2; }
command -v Xvfb >/dev/null 2>&1 || { echo "with-xvfb: Xvfb is not installed (package xvfb)" >&2; exit 2; }
if [ -n "$wm" ] && ! command -v "$wm" >/dev/null 2>&1; then
  echo "with-xvfb: $wm is not installed (package $wm)" >&2
  exit 2
fi

dir=$(mktemp -d "${TMPDIR:-/tmp}/with-xvfb.XXXXXX") || exit 2
server=
manager=
stop_server() {
  if [ -n "$manager" ] && kill -0 "$manager" 2>/dev/null; then
    kill -TERM "$manager" 2>/dev/null
    wait "$manager" 2>/dev/null
  fi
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
# await NAME PID LOG SECONDS CHECK...: runs CHECK every 20 ms until it succeeds; exits 2 with the
# log when the process PID ends first or SECONDS pass.
await() {
  aw_name=$1 aw_pid=$2 aw_log=$3 aw_tries=$(($4 * 50))
  shift 4
  until "$@"; do
    if ! kill -0 "$aw_pid" 2>/dev/null; then
      echo "with-xvfb: $aw_name did not start:" >&2
      cat "$aw_log" >&2
      exit 2
    fi
    aw_tries=$((aw_tries - 1))
    [ "$aw_tries" -gt 0 ] || { echo "with-xvfb: $aw_name was not ready in time" >&2; exit 2; }
    sleep 0.02
  done
}
display_written() { grep -q '^[0-9][0-9]*$' "$dir/display" 2>/dev/null; }
# A window manager that has taken the screen names its check window on the root window.
screen_managed() { xprop -root _NET_SUPPORTING_WM_CHECK 2>/dev/null | grep -q 'window id'; }

Xvfb -displayfd 3 -screen 0 "${XVFB_SCREEN:-1920x1080x24}" -nolisten tcp -noreset 3>"$dir/display" 2>"$dir/xvfb.log" &
server=$!
await Xvfb "$server" "$dir/xvfb.log" 10 display_written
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
if [ -n "$wm" ]; then
  # Its own configuration home: nothing of the user's is read or written.
  mkdir -p "$dir/wm-config" "$dir/wm-cache"
  XDG_CONFIG_HOME="$dir/wm-config" XDG_CACHE_HOME="$dir/wm-cache" "$wm" >"$dir/wm.log" 2>&1 &
  manager=$!
  await "$wm" "$manager" "$dir/wm.log" 20 screen_managed
fi
"$@"
