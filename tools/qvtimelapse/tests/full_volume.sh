#!/bin/sh
# A time-lapse movie on a volume without its room (a tmpfs of its own, in a mount namespace of its
# own: needs root, skipped elsewhere): a ProRes movie, whose size is known, is refused before any
# frame with the room it needs; an H.264 one fails when the volume fills; each names the folder and
# leaves nothing of the movie there, hidden or not.
# usage: full_volume.sh QVTIMELAPSE
set -u
qt=$1
if [ -z "${ZELK_TIMELAPSE_NS:-}" ]; then
  if [ "$(id -u)" = 0 ] && unshare --mount --propagation private true 2>/dev/null; then
    ZELK_TIMELAPSE_NS=1 exec unshare --mount --propagation private sh "$0" "$@"
  fi
  echo "SKIP: a volume of its own needs root to mount"
  exit 77
fi
fail() { echo "FAIL: $*" >&2; exit 1; }
work=$(mktemp -d)
trap 'umount "$work/vol" 2>/dev/null; rm -rf "$work"' EXIT
mkdir -p "$work/vol" "$work/home"
mount -t tmpfs -o size=8m,mode=0777 zelk-timelapse-full "$work/vol" || { echo "SKIP: tmpfs cannot be mounted"; exit 77; }
# Noise: every ProRes frame of it is large, so the movie cannot fit beside the photos.
for k in 1 2 3 4; do
  /usr/bin/convert -size 1920x1080 -seed "$k" xc:gray +noise Random -quality 80 "$work/vol/IMG_000$k.jpg" || fail "no convert"
done
before=$(ls -a "$work/vol" | wc -l)
# run JSON EXPECTED: qvtimelapse over the photos fails saying EXPECTED and the folder's name, and
# leaves the volume as it was.
run() {
  out=$(ZELK_HOME="$work/home" "$qt" --params "$1" "$work"/vol/IMG_000*.jpg 2>/dev/null)
  status=$?
  echo "$out"
  [ "$status" -eq 1 ] || fail "qvtimelapse ended with $status on a full volume: $out"
  echo "$out" | grep -qF "$2" || fail "the reason: $out"
  echo "$out" | grep -qF "$work/vol" || fail "the folder is not named: $out"
  [ "$(ls -a "$work/vol" | wc -l)" -eq "$before" ] || fail "a file was left on the full volume: $(ls -a "$work/vol")"
}
# ProRes's size is known before: refused before any frame.
run '{"codec": 3, "resolution": 2, "timeDilation": 2, "detectCameraMovement": false}' "The movie needs about "
# H.264's is not: the disk fills while it is written.
run '{"codec": 1, "resolution": 2, "timeDilation": 4, "detectCameraMovement": false}' "There is no room left for the movie in the folder"
exit 0
