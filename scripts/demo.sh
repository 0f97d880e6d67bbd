#!/usr/bin/env bash
# The product's main job, as a new user meets it: Vintrel started on a private X server with a
# window manager and a fresh home; the Getting Started greeting answered by clicks with a folder of
# photos; the folder browsed under a rating sort; a raw opened in the edit module, one stop
# brighter through the Develop pane, kept with Done and read back by a second process; a JPEG of
# the edited photo; the quit on SIGTERM. One line per stage and a screenshot each in the output
# folder. On a desktop with someone at the terminal, Vintrel is then left open on the tour's folder.
# The tour's photos are made in a temporary folder, never in the checkout; its trace and log are
# written beside the home, not in it. (The core's internals have their own tour, demo-core.sh.)
# Usage: demo.sh BUILD-FOLDER [OUTPUT-FOLDER]   (the output folder defaults to BUILD-FOLDER/tour;
# TOUR_KEEP=1 keeps the temporary folder with the home and the photos, and names it)
set -euo pipefail
here=$(cd "$(dirname "$0")" && pwd)
build=$(cd "${1:?usage: demo.sh BUILD-FOLDER [OUTPUT-FOLDER]}" && pwd)
out=${2:-$build/tour}
mkdir -p "$out"
out=$(cd "$out" && pwd)
for tool in Xvfb openbox xdotool xwininfo import exiftool; do
  command -v "$tool" >/dev/null 2>&1 || { echo "demo: $tool is missing (scripts/install-packages.sh installs it)" >&2; exit 2; }
done
for program in app/Vintrel tools/qvcatalog/qvcatalog tools/hmdoc/hmdoc; do
  [ -x "$build/$program" ] || { echo "demo: no $build/$program (build the release tree first)" >&2; exit 2; }
done

scratch=$(mktemp -d "${TMPDIR:-/tmp}/vintrel-tour.XXXXXX")
trap '[ -n "${TOUR_KEEP:-}" ] && echo "kept $scratch" || rm -rf "$scratch"' EXIT
photos="$scratch/Tour Photos"
mkdir -p "$photos"
rm -f "$out"/*.png "$out/edited.jpg" "$out/unedited.jpg"
# The tour's photos: six fractal landscapes (ImageMagick's plasma, fixed seeds), the first rated
# five stars in its own metadata; a raw that develops (the sample photo's scene, as a DNG); and a
# raw of previews only, whose sensor data no decoder can read.
for i in 1 2 3 4 5 6; do
  convert -seed "$i" -size 900x600 plasma:fractal -blur 0x1 -quality 90 "$photos/Field $i.jpg"
done
exiftool -q -overwrite_original -XMP:Rating=5 "$photos/Field 4.jpg"
/usr/bin/python3 "$here/make-sample-photo.py" "$photos/Evening.dng"
/usr/bin/python3 "$here/../tests/fixtures/rawgen.py" "$scratch/raw" >/dev/null
cp "$scratch/raw/nikon.nef" "$photos/Preview Only.nef"

mkdir -p "$scratch/home" && mkdir -m 0700 "$scratch/runtime"
status=0
VINTREL="$build/app/Vintrel" ZELK_SOURCE_DIR="$here/.." SCREENSHOTS="$out" ZELK_HOME="$scratch/home" \
  XDG_RUNTIME_DIR="$scratch/runtime" TOUR_PHOTOS="$photos" TOUR_SCRATCH="$scratch" TOUR_BUILD="$build" \
  "$here/with-xvfb.sh" --window-manager sh "$here/demo-tour.sh" || status=$?
cp "$scratch/trace" "$out/trace.txt" 2>/dev/null || true
find "$scratch/home" -name '* Log.txt' -exec cp {} "$out/log.txt" \; 2>/dev/null || true
if [ "$status" != 0 ]; then
  echo "The tour failed (status $status); its trace and log: $out/trace.txt, $out/log.txt" >&2
  exit "$status"
fi

# On a desktop, with someone at the terminal: the tour's folder in Vintrel's window, left open.
if [ -n "${DISPLAY:-}" ] && [ -t 0 ] && [ -t 1 ]; then
  keep="$out/photos"
  rm -rf "$keep" && cp -r "$photos" "$keep"
  echo "Vintrel is open on the tour's photos ($keep); close its window to end the tour."
  ZELK_HOME="$scratch/home" XDG_RUNTIME_DIR="$scratch/runtime" "$build/app/Vintrel" "$keep" >/dev/null 2>&1 || true
fi
echo "What the tour made: $out"
