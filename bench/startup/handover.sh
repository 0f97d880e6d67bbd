#!/bin/sh
# Handing a photo to a running Vintrel: a second start with a 24 MP JPEG and
# --plugin=com.tesquali.ktz.emptyplugin, from its exec until the first instance's trace says the
# document was taken in ("HMMainWindow handleDocOpened <path>>"), RUNS times under a private X
# server; djpeg decoding the same file is reported beside it as the decode floor.
#   bench/startup/handover.sh [BUILD]     (a release tree with the targets Vintrel and qvsettings;
#                                          default build/release)
#   RUNS=10 CORES=2-9 bench/startup/handover.sh build/bench     (CORES: taskset's list, "all": none)
set -u
here=$(cd "$(dirname "$0")" && pwd)
root=$(cd "$here/../.." && pwd)
if [ -z "${DISPLAY:-}" ]; then exec "$root/scripts/with-xvfb.sh" sh "$0" "$@"; fi

build=${1:-$root/build/release}
vintrel="$build/app/Vintrel"
qvsettings="$build/tools/qvsettings/qvsettings"
RUNS=${RUNS:-10}
CORES=${CORES:-2-9}
[ -x "$vintrel" ] || { echo "no $vintrel" >&2; exit 2; }
[ -x "$qvsettings" ] || { echo "no $qvsettings (build the qvsettings target)" >&2; exit 2; }
command -v convert >/dev/null && command -v djpeg >/dev/null || { echo "needs imagemagick and libjpeg-turbo-progs" >&2; exit 2; }

work=$(mktemp -d "${TMPDIR:-/tmp}/handover-bench.XXXXXX")
trap 'rm -rf "$work"' EXIT
unset QT_QPA_PLATFORM
export DBUS_SESSION_BUS_ADDRESS=disabled:
pin=""
[ "$CORES" = all ] || pin="taskset -c $CORES"

. "$here/common.sh"

export MAGICK_TMPDIR="$work"
convert -size 6000x4000 plasma:fractal -seed 7 -quality 92 "$work/photo.jpg"
echo "machine: $(nproc) cores, load: $(cut -d' ' -f1-3 /proc/loadavg); photo: 6000 x 4000 JPEG, $(stat -c %s "$work/photo.jpg") bytes; cores: $CORES"

: >"$work/djpeg"
i=1
while [ "$i" -le "$RUNS" ]; do
  start=$(now_ms)
  $pin djpeg -outfile /dev/null "$work/photo.jpg"
  echo $(($(now_ms) - start)) >>"$work/djpeg"
  i=$((i + 1))
done

home="$work/home"
new_home "$qvsettings" "$home"
export ZELK_HOME="$home" XDG_RUNTIME_DIR="$home/runtime"
"$qvsettings" set ShowDocEditOptions false --as bool >/dev/null
ZELK_STARTUP_TRACE=1 $pin "$vintrel" >/dev/null 2>"$work/trace" &
pid=$!
wait_for "did finish launching end>" "$work/trace" "$pid" || { echo "launch failed:" >&2; cat "$work/trace" >&2; exit 1; }
sleep 2
: >"$work/handover"
failed=0
i=1
while [ "$i" -le "$RUNS" ]; do
  cp "$work/photo.jpg" "$work/photo-$i.jpg"
  start=$(now_ms)
  $pin "$vintrel" --plugin=com.tesquali.ktz.emptyplugin "$work/photo-$i.jpg" >/dev/null 2>&1 || failed=$((failed + 1))
  if wait_for "handleDocOpened $work/photo-$i.jpg>" "$work/trace" "$pid"; then
    echo $(($(now_ms) - start)) >>"$work/handover"
  else
    failed=$((failed + 1))
  fi
  i=$((i + 1))
done
user_sys=$(awk '{ print ($14 + $15) * 1000 / '"$(getconf CLK_TCK)"' }' "/proc/$pid/stat")
kill -TERM "$pid"
wait "$pid" 2>/dev/null
echo "hand-over, exec to the document taken in: median $(median <"$work/handover") ms over $RUNS ($failed failed)"
echo "djpeg of the same file (decode floor):    median $(median <"$work/djpeg") ms"
echo "first instance's processor time over the whole run: ${user_sys} ms"
