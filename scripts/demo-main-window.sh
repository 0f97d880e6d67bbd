#!/bin/sh
# The tour's stage "Main window": Vintrel under a private X server with a home inside
# OUTPUT-FOLDER; a screenshot of the main window (main.png), its size, the stand-ins its start-up
# started, the answer to a "ping" on its local server, a "quit" request (SIGTERM when the server
# does not answer) and the shutdown and session lines of its log.
# Usage: demo-main-window.sh BUILD-FOLDER OUTPUT-FOLDER   (run it under scripts/with-xvfb.sh)
set -u
. "$(dirname "$0")/xwindows.sh"
build=$1
out=$2
vintrel="$build/app/Vintrel"
qv="$build/tools/qvtool/qvtool"
product="Zelk Lumora"
[ -x "$vintrel" ] || { echo "  no $vintrel"; exit 1; }
home="$out/main-window-home"
rm -rf "$home"
mkdir -p "$home" && mkdir -m 0700 "$home/runtime"
now_ms() { awk '{ printf "%d\n", $1 * 1000 }' /proc/uptime; }
wait_for() {
  deadline=$(($(now_ms) + 60000))
  while ! grep -qF -- "$1" "$home/trace" 2>/dev/null; do
    kill -0 "$pid" 2>/dev/null || { echo "  the program ended early"; cat "$home/trace"; exit 1; }
    [ "$(now_ms)" -lt "$deadline" ] || { echo "  no \"$1\" in time"; exit 1; }
    sleep 0.02
  done
}
export ZELK_HOME="$home" XDG_RUNTIME_DIR="$home/runtime"
ZELK_STARTUP_TRACE=1 "$vintrel" >/dev/null 2>"$home/trace" &
pid=$!
wait_for "HMApplication did finish launching end>"
window=$(wait_window 60 --onlyvisible --pid "$pid" --name '.') || { echo "  no visible window"; exit 1; }
echo "  window: $(xwininfo -id "$window" | awk '/Width:/ { w = $2 } /Height:/ { h = $2 } END { print w " x " h }')"
import -window root "$out/main.png"
echo "  screenshot: $out/main.png"
log=$(find "$home" -name '* Log.txt' -type f | head -n 1)
echo "  stand-ins the start-up started, in order:"
grep -o '[A-Za-z0-9]* started (stand-in)' "$log" | sed 's/ started (stand-in)//' | tr '\n' ' ' | fold -s -w 96 | sed 's/^/    /'
echo
start=$(now_ms)
if answer=$("$qv" request "$product" layers cmd=ping 2>&1); then
  echo "  \"ping\" answered:"
  echo "$answer" | sed 's/^/    /'
  "$qv" request "$product" quit >/dev/null 2>&1 || kill -TERM "$pid"
  how="a \"quit\" request"
else
  echo "  no local server answered the \"ping\": $answer" | head -n 1
  kill -TERM "$pid"
  how="SIGTERM"
fi
wait "$pid"
status=$?
echo "  ended by $how: exit status $status after $(($(now_ms) - start)) ms"
echo "  the shutdown and session lines of its log:"
grep -E 'Starting Shutdown|Shutdown|Session|Photos ' "$log" | sed 's/^/    /'
