#!/bin/sh
# Under an X server with a window manager: a raw chart in the edit module, brightened by the
# preset "Bright" (+1.5 EV) so that its light patches clip. View > Show Clipping (Alt+J) draws the
# clipping overlay over the photo: where the photo is clipped the screen changes, where it is not
# it stays; Alt+J again takes the overlay away. The screens are kept as
# <build>/screenshots/edit_show_clipping_{off,on,again}.png.
. "$(dirname "$0")/lib.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
bright_preset_edit edit_show_clipping_plain
apply_bright
sleep 1.5
photo_rect
off=$(screenshot edit_show_clipping_off)
xdotool key alt+j || fail "xdotool alt+j"
sleep 1.5
on=$(screenshot edit_show_clipping_on)
xdotool key alt+j || fail "xdotool alt+j"
sleep 1.5
again=$(screenshot edit_show_clipping_again)
/usr/bin/python3 - "$off" "$on" "$again" $rect <<'PY' || fail "the clipping overlay is not shown where the photo clips"
import sys
from PIL import Image
off, on, again = (Image.open(p).convert("RGB") for p in sys.argv[1:4])
x, y, w, h = (int(v) for v in sys.argv[4:8])
box = (x + 2, y + 2, x + w - 2, y + h - 2)
a, b, c = (im.crop(box).getdata() for im in (off, on, again))
clipped = [i for i, p in enumerate(a) if max(p) >= 254]
unclipped = [i for i, p in enumerate(a) if max(p) <= 200]
changed = sum(1 for i in clipped if b[i] != a[i])
kept = sum(1 for i in unclipped if b[i] == a[i])
back = sum(1 for i in range(len(a)) if c[i] == a[i])
print("clipped %d, overlaid %d; unclipped %d, kept %d; back %d of %d" % (len(clipped), changed, len(unclipped), kept,
                                                                       back, len(a)))
ok = clipped and changed >= 0.9 * len(clipped) and kept >= 0.9 * len(unclipped) and back >= 0.99 * len(a)
sys.exit(0 if ok else 1)
PY
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "ok"
