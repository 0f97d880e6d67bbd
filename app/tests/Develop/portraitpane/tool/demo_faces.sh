#!/bin/sh
# pane_demo's portrait pane over a photo whose side file names two faces: with --faces one pane
# per face, without it one face; each says that retouching is not available. A fresh home.
set -eu
D=$1
T=$(mktemp -d)
trap 'rm -rf "$T"' EXIT
ZELK_HOME=$T/home
export ZELK_HOME
/usr/bin/convert -size 400x300 xc:gray "$T/p.png"
echo '[{"x":50,"y":40,"w":100,"h":120},{"x":220,"y":60,"w":90,"h":100}]' >"$T/p.png.faces.json"
for run in "--faces 2" "- 1"; do
  set -- $run
  flag=$1
  [ "$flag" = - ] && flag=
  out=$(QT_QPA_PLATFORM=offscreen "$D" --pane portrait --file "$T/p.png" $flag --json --shot "$T/s.png" 2>/dev/null)
  echo "$out" | grep -q '"result":0' || { echo "FAIL: $run: $out"; exit 1; }
  echo "$out" | grep -q "\"faces\":$2" || { echo "FAIL: $run: not $2 faces: $out"; exit 1; }
  echo "$out" | grep -q '"notice":"Portrait retouching is not available in this build."' ||
    { echo "FAIL: $run: no notice: $out"; exit 1; }
done
echo ok
