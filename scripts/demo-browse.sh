#!/bin/sh
# The tour's stage "Browse": Vintrel opens its browse module on a folder of photos (the tour's
# generated sample folder, copied into the Pictures folder of a home inside OUTPUT-FOLDER, one
# photo rated 5 and one labelled red, the view sorted by rating, highest first) and shows the thumbnails in the grid; its first-screen line, a screenshot of the window
# (browse.png), then a quit.
# With SHOW=1 the program is left on the display given until the user closes it.
# Usage: demo-browse.sh BUILD-FOLDER OUTPUT-FOLDER PHOTO-FOLDER   (under scripts/with-xvfb.sh,
# or on a desktop's display with SHOW=1)
set -u
. "$(dirname "$0")/xwindows.sh"
build=$1
out=$2
photos=$3
vintrel="$build/app/Vintrel"
[ -x "$vintrel" ] || { echo "  no $vintrel"; exit 1; }
home="$out/browse-home"
rm -rf "$home"
mkdir -p "$home/Pictures" && mkdir -m 0700 "$home/runtime"
cp "$photos"/* "$home/Pictures/"
count=$(ls "$home/Pictures" | wc -l)
export ZELK_HOME="$home" XDG_RUNTIME_DIR="$home/runtime"
rated=$(ls "$home/Pictures"/*.jpg | head -n 1)
labelled=$(ls "$home/Pictures"/*.jpg | sed -n 2p)
# The rating and the label are written into the files; the browse module catalogues the folder
# when it opens it.
if exiftool -q -overwrite_original -XMP:Rating=5 "$rated" &&
  exiftool -q -overwrite_original -XMP:Label=Red "$labelled" &&
  "$build/tools/qvsettings/qvsettings" set BrowseSortType 7 --as int >/dev/null &&
  "$build/tools/qvsettings/qvsettings" set BrowseSortAscending false --as bool >/dev/null; then
  echo "  $(basename "$rated") rated 5, $(basename "$labelled") labelled red; the view sorted by rating, highest first"
else
  echo "  cannot rate, label or sort (exiftool, qvsettings)"
  exit 1
fi
if [ "${SHOW:-0}" = 1 ]; then
  echo "  Vintrel is open on $count photos ($home/Pictures); close its window to end the tour"
  "$vintrel" >/dev/null 2>&1
  exit 0
fi
now_ms() { awk '{ printf "%d\n", $1 * 1000 }' /proc/uptime; }
ZELK_STARTUP_TRACE=1 "$vintrel" >/dev/null 2>"$home/trace" &
pid=$!
start=$(now_ms)
deadline=$((start + 180000))
while ! grep -q 'browse: first screen complete' "$home/trace" 2>/dev/null; do
  kill -0 "$pid" 2>/dev/null || { echo "  the program ended early"; tail -n 20 "$home/trace"; exit 1; }
  [ "$(now_ms)" -lt "$deadline" ] || { echo "  no thumbnails in time"; kill -TERM "$pid"; exit 1; }
  sleep 0.1
done
# The grid keeps filling as the previews come: give it a moment, then take the picture.
sleep 1
wait_window 60 --onlyvisible --pid "$pid" --name '.' >/dev/null || { echo "  no visible window"; exit 1; }
import -window root "$out/browse.png"
echo "  the browse module on $count photos, $(grep -o 'first screen complete.*' "$home/trace" | head -n 1)"
echo "  the first cell: $(grep -o 'browse: cell 0 .*' "$home/trace" | head -n 1 | sed 's|.*/||');" \
  "the screenshot $out/browse.png"
kill -TERM "$pid"
wait "$pid"
echo "  ended by SIGTERM: exit status $?"
