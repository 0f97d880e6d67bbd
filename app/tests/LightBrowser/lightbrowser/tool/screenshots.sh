#!/bin/sh
# Writes the start page of the HDR, effects and resize editions in English and German with
# lightbrowser_shots into OUT, each after three photos of our own were opened, and checks each
# picture: 1280 x 800, not one flat colour, and where the edition has the recent strip, its
# cells hold the photos (many colours along the strip, not one flat cell colour).
#   screenshots.sh TOOL OUT
set -eu
tool=$1
out=$2
mkdir -p "$out"
photos=$(mktemp -d)
trap 'rm -rf "$photos"' EXIT
convert -size 640x480 gradient:'#1c4f9c'-'#f2c14e' "$photos/Dawn.jpg"
convert -size 640x480 radial-gradient:'#f7f3e8'-'#2e6b3a' "$photos/Meadow.jpg"
convert -size 640x480 plasma:fractal -seed 7 "$photos/Harbour.jpg" 2>/dev/null ||
  convert -size 640x480 gradient:'#7a2d18'-'#9fd3e6' -rotate 90 "$photos/Harbour.jpg"
for edition in 16:hdr 3:effects 20:resize; do
  id=${edition%%:*}
  name=${edition#*:}
  for lang in en de; do
    home=$(mktemp -d)
    mkdir -m 0700 "$home/runtime"
    ZELK_HOME="$home" XDG_RUNTIME_DIR="$home/runtime" \
      "$tool" --edition "$id" --lang "$lang" --open "$photos/Dawn.jpg" --open "$photos/Meadow.jpg" \
      --open "$photos/Harbour.jpg" --out "$out/${name}_$lang.png" >/dev/null
    rm -rf "$home"
  done
done
/usr/bin/python3 - "$out" <<'PY'
import sys, os
from PIL import Image
out = sys.argv[1]
strip_editions = ("hdr", "effects")
for name in sorted(os.listdir(out)):
    image = Image.open(os.path.join(out, name)).convert("RGB")
    assert image.size == (1280, 800), (name, image.size)
    colours = image.getcolors(maxcolors=1 << 20)
    assert colours is None or len(colours) > 1, (name, "one flat colour")
    if name.split("_")[0] in strip_editions:
        # The strip lies in the bottom area under its label: its first three cells.
        strip = image.crop((10, 670, 400, 790))
        cells = strip.getcolors(maxcolors=1 << 20)
        assert cells is None or len(cells) > 200, (name, "the strip's cells hold no photos", len(cells))
    print(name, *image.size)
PY
