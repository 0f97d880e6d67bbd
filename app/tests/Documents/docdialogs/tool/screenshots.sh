#!/bin/sh
# Writes the four document dialogs in English and German with docdialogs_tool into OUT and
# checks each picture: a PNG of a dialog's size that is not one flat colour.
#   screenshots.sh TOOL OUT
set -eu
tool=$1
out=$2
mkdir -p "$out"
home=$(mktemp -d)
folder=$(mktemp -d)
trap 'rm -rf "$home" "$folder"' EXIT
export ZELK_HOME="$home"
for lang in en de; do
  set --
  [ "$lang" = de ] && set -- --lang de
  "$tool" newdoc "$@" --shot "$out/newdocument_$lang.png" >/dev/null
  "$tool" canvas --folder "$folder" --name "canvas_$lang" "$@" --shot "$out/newcanvas_$lang.png" >/dev/null
  "$tool" canvassize "$@" --shot "$out/canvassize_$lang.png" >/dev/null
  "$tool" sizes --add "Poster:8.5:11:inches" --add "Card:85:55:mm" --cancel "$@" --shot "$out/customsizes_$lang.png" >/dev/null
done
/usr/bin/python3 - "$out" <<'PY'
import sys, os
from PIL import Image
out = sys.argv[1]
for name in sorted(os.listdir(out)):
    image = Image.open(os.path.join(out, name)).convert("RGB")
    w, h = image.size
    colours = image.getcolors(maxcolors=1 << 20)
    assert w >= 200 and h >= 100, (name, image.size)
    assert colours is None or len(colours) > 1, (name, "one flat colour")
    print(name, w, h)
PY
