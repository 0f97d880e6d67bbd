#!/bin/sh
# The tour's stage "The application starts": Vintrel launched under a private X server with a
# fresh home; screenshots of the splash and of the window go to OUTPUT-FOLDER, the launch lines of
# its log and its start-up trace are printed, and SIGTERM ends it.
# Usage: demo-launch.sh BUILD-FOLDER OUTPUT-FOLDER   (run it under scripts/with-xvfb.sh)
set -u
build=$1
out=$2
vintrel="$build/app/Vintrel"
[ -x "$vintrel" ] || { echo "  no $vintrel"; exit 1; }
home=$(mktemp -d)
trap 'rm -rf "$home"' EXIT
mkdir -m 0700 "$home/runtime"
now_ms() { awk '{ printf "%d\n", $1 * 1000 }' /proc/uptime; }
wait_for() {
  deadline=$(($(now_ms) + 60000))
  while ! grep -qF -- "$1" "$home/trace" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || { echo "  the program ended early"; cat "$home/trace"; exit 1; }
    [ "$(now_ms)" -lt "$deadline" ] || { echo "  no \"$1\" in time"; exit 1; }
    sleep 0.02
  done
}
ZELK_HOME="$home" XDG_RUNTIME_DIR="$home/runtime" ZELK_STARTUP_TRACE=1 "$vintrel" >/dev/null 2>"$home/trace" &
pid=$!
wait_for "HMApplication show splash screen end>"
import -window root "$out/launch-splash.png"
wait_for " stall "
import -window root "$out/launch-window.png"
start=$(now_ms)
kill -TERM "$pid"
wait "$pid"
status=$?
echo "  start-up trace (ms since the process started):"
sed 's/^/    /' "$home/trace"
echo "  the launch lines of its log:"
find "$home" -name '* Log.txt' -exec cat {} \; | sed -n '/Starting build/,$p' | grep -v '^\s*$' | head -n 30 | sed 's/^/    /'
echo "  quit on SIGTERM: exit status $status after $(($(now_ms) - start)) ms"
echo "  screenshots: $out/launch-splash.png, $out/launch-window.png"
