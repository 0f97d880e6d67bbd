#!/bin/sh
# The edit module's layer operations from the command line: a photo with a second photo added as
# a layer merges down into one layer; a layer duplicated, set to 40 % in multiply and moved lists
# as set; a layered file opens with its three layers bottom first and merge visible leaves one; a
# file's layer mask is listed with its layer, inverted, reset and undone; a photo turned 2 degrees
# and moved by (7, -3) added as a layer is aligned back onto the first; a layered file left as the
# module leaves it keeps what its layers were given; a colour fill layer comes over the target.
# usage: layer_session.sh HMDOC QVSTACK
set -eu
HMDOC=$1 QVSTACK=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ZELK_HOME="$work/home"
mkdir -p "$ZELK_HOME" && chmod 700 "$ZELK_HOME"
t="$work/photos" && mkdir -p "$t"
convert -size 320x240 plasma:fractal -seed 7 "$t/a.png"
convert "$t/a.png" -distort SRT '1 2 7,-3' "$t/b.png"
check() {
  tail -1 | /usr/bin/python3 -c "
import json, sys
d = json.loads(sys.stdin.read())
layers = [(l['name'], l['mode'], l['opacity']) for l in d['layers']]
assert $1, layers
print('$2')"
}
"$HMDOC" edit-session "$t/a.png" --add-layer "$t/b.png" --merge down --print-layers |
  check "len(layers) == 1 and layers[0][0] == 'b'" merge-down-ok
"$HMDOC" edit-session "$t/a.png" --duplicate-layer --layer-opacity 1:40 --layer-mode 1:multiply --move-layer 1:0 \
  --print-layers | check "layers == [('a copy', 'multiply', 0.4), ('a', 'normal', 1.0)]" duplicate-ok
"$HMDOC" edit-session "$t/a.png" --duplicate-layer --layer-opacity 1:40 --undo 1 --print-layers |
  check "layers == [('a', 'normal', 1.0), ('a copy', 'normal', 1.0)]" undo-ok
for c in gray red blue; do convert -size 200x100 "xc:$c" "$t/$c.png"; done
"$QVSTACK" compose --size 200x100 --layer "$t/gray.png" --layer "$t/red.png:mode=multiply" \
  --layer "$t/blue.png:mode=screen:opacity=50" --depth 8 --out "$t/layers.psd" >/dev/null
"$HMDOC" edit-session "$t/layers.psd" --print-layers |
  check "[l[:2] for l in layers] == [('Layer 1', 'normal'), ('Layer 2', 'multiply'), ('Layer 3', 'screen')]" layered-open-ok
"$HMDOC" edit-session "$t/layers.psd" --merge visible --print-layers | check "len(layers) == 1" merge-visible-ok
"$HMDOC" edit-session "$t/layers.psd" --layer-mode 2:bogus 2>/dev/null && { echo "a mode that is none was taken"; exit 1; }
echo bad-mode-refused
convert -size 200x100 xc:white -fill black -draw "rectangle 0,0 49,99" "$t/mask.png"
"$QVSTACK" compose --size 200x100 --layer "$t/gray.png" --layer "$t/red.png:mask=$t/mask.png" --depth 8 \
  --out "$t/masked.psd" >/dev/null
masks() {
  tail -1 | /usr/bin/python3 -c "
import json, sys
d = json.loads(sys.stdin.read())
masks = [l['mask'] and l['mask']['mean'] for l in d['layers']]
assert masks == $1, masks
print('$2')"
}
"$HMDOC" edit-session "$t/masked.psd" --print-layers | masks "[None, 191.3]" file-mask-ok
"$HMDOC" edit-session "$t/masked.psd" --mask invert --print-layers | masks "[None, 63.8]" invert-ok
"$HMDOC" edit-session "$t/masked.psd" --mask invert --mask reset --print-layers | masks "[None, None]" reset-ok
"$HMDOC" edit-session "$t/masked.psd" --mask invert --mask reset --undo 2 --print-layers | masks "[None, 191.3]" mask-undo-ok
"$HMDOC" edit-session "$t/masked.psd" --mask bogus 2>/dev/null && { echo "a mask command that is none was taken"; exit 1; }
echo bad-mask-refused
# Left as the module leaves it: a layered file of its own beside the PSD, which opens with what the
# top layer was given (opacity, mode and its mask inverted).
"$HMDOC" edit-session "$t/masked.psd" --layer-opacity 1:40 --layer-mode 1:overlay --mask invert --leave >/dev/null
"$HMDOC" edit-session "$t/masked.qvphoto" --print-layers | tail -1 | /usr/bin/python3 -c "
import json, sys
d = json.loads(sys.stdin.read())
layers = [(l['name'], l['mode'], l['opacity'], l['mask'] and l['mask']['mean']) for l in d['layers']]
assert layers == [('Layer 1', 'normal', 1.0, None), ('Layer 2', 'overlay', 0.4, 63.8)], layers
print('layered-save-ok')"
# A colour fill layer over the target; a colour that is none is refused.
"$HMDOC" edit-session "$t/a.png" --fill-layer 255,0,0 --print-layers |
  check "[l[0] for l in layers] == ['a', 'Color Fill']" fill-layer-ok
"$HMDOC" edit-session "$t/a.png" --fill-layer 300,0,0 2>/dev/null && { echo "a colour that is none was taken"; exit 1; }
echo bad-fill-refused
# Turned 2 degrees about the middle and moved by (7, -3): ImageMagick's six-value form.
convert "$t/a.png" -distort SRT '160,120 1 2 167,117' "$t/turned.png"
"$HMDOC" edit-session "$t/a.png" --add-layer "$t/turned.png" --align --print-layers | tail -1 | /usr/bin/python3 -c "
import json, math, sys
d = json.loads(sys.stdin.read())
tx, ty, scale, angle = d['layers'][1]['transform']
assert d['layers'][0]['transform'] == [0, 0, 1, 0], d
assert abs(angle + 2) < 0.1 and abs(scale - 1) < 0.01, d
# The shift of the turned copy, turned back.
a = math.radians(-2)
assert abs(tx + (math.cos(a) * 7 + math.sin(a) * 3)) < 0.5 and abs(ty + (math.sin(a) * 7 - math.cos(a) * 3)) < 0.5, d
print('align-ok')"
