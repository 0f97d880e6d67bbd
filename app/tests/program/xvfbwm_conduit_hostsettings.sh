#!/bin/sh
# Under an X server with a window manager, from a fresh home: a host catalogue's plug-in hands a
# catalogued photo over with its develop settings ("send_meta" through qvtool's request, as the
# plug-in sends it: saturation -100, a centred crop of half each side, a dark vignette, a graduated
# filter two stops darker at the top, a brush stroke two stops brighter across the middle, a clone
# and a heal spot). Opened in
# the edit module, the photo is converted once ("migrate: ... 0" in the trace): its settings
# record is stored at once, the host's entry leaves the migration cache, and the screen shows the
# photo grey and cropped. Opened again, nothing is converted a second time.
# The screens are kept as <build>/screenshots/conduit_hostsettings/{before,opened}.png.
. "$(dirname "$0")/lib.sh"
QVTOOL=${QVTOOL:-$(dirname "$VINTREL")/../tools/qvtool/qvtool}
[ -x "$QVTOOL" ] || fail "no qvtool at $QVTOOL"
catalogued_photos conduit_hostsettings 1 600x400
SETTINGS="$ZELK_HOME/.local/share/Zelk/Zelk Lumora 2023/NDService/Settings.db"
MAPPING=$(find "$ZELK_HOME" -path '*MigrationCache/Files' -type d 2>/dev/null | head -n 1)
records() {
  [ -f "$SETTINGS" ] || { echo 0; return; }
  /usr/bin/python3 -c 'import sqlite3, sys
c = sqlite3.connect("file:" + sys.argv[1] + "?mode=ro", uri=True)
print(c.execute("select count(*) from photo_settings").fetchone()[0])' "$SETTINGS"
}
cat >"$T/meta.plist" <<'PLIST' || fail "no body"
<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0"><dict><key>crs</key><dict>
<key>Saturation</key><string>-100</string>
<key>PostCropVignetteAmount</key><string>-60</string>
<key>isCropped</key><string>true</string>
<key>pixelWidth</key><string>600</string><key>pixelHeight</key><string>400</string>
<key>CropLeft</key><string>0.25</string><key>CropTop</key><string>0.25</string>
<key>CropRight</key><string>0.75</string><key>CropBottom</key><string>0.75</string>
<key>CropAngle</key><string>0</string>
<key>PaintBasedCorrections</key><array><dict>
<key>LocalExposure2012</key><string>2</string>
<key>CorrectionMasks</key><array><dict><key>Radius</key><string>0.04</string><key>CenterWeight</key><string>1</string>
<key>MaskValue</key><string>1</string><key>Dabs</key><array><string>d 0.45 0.5</string><string>d 0.5 0.5</string>
<string>d 0.55 0.5</string></array></dict></array>
</dict></array>
<key>RetouchAreas</key><array>
<dict><key>SpotType</key><string>clone</string><key>Opacity</key><string>1</string><key>Feather</key><string>0.2</string>
<key>SourceX</key><string>0.3</string><key>OffsetY</key><string>0.5</string>
<key>Masks</key><array><dict><key>X</key><string>0.62</string><key>Y</key><string>0.62</string>
<key>SizeY</key><string>0.05</string></dict></array></dict>
<dict><key>SpotType</key><string>heal</string><key>Opacity</key><string>1</string><key>Feather</key><string>0.5</string>
<key>Masks</key><array><dict><key>X</key><string>0.4</string><key>Y</key><string>0.4</string>
<key>SizeY</key><string>0.03</string></dict></array></dict>
</array>
<key>GradientBasedCorrections</key><array><dict>
<key>LocalExposure2012</key><string>-2</string>
<key>CorrectionMasks</key><array><dict><key>ZeroX</key><string>0.5</string><key>ZeroY</key><string>0.6</string>
<key>FullX</key><string>0.5</string><key>FullY</key><string>0.3</string></dict></array>
</dict></array>
</dict>
<key>exif</key><dict><key>dimensions</key><string>600x400</string></dict>
</dict></plist>
PLIST
start
wait_trace "browse: first screen complete" 120
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
"$QVTOOL" request "Zelk Lumora" layers cmd=send_meta "path=$P0/p1.jpg" --body "$T/meta.plist" >"$T/request.out" 2>&1 ||
  fail "send_meta: $(cat "$T/request.out")"
MAPPING=$(find "$ZELK_HOME" -name mapping.xml -path '*MigrationCache*' | head -n 1)
[ -n "$MAPPING" ] && grep -q "p1.jpg" "$MAPPING" || fail "the host's settings were not kept: $(cat "$MAPPING" 2>&1)"
screenshot conduit_hostsettings/before >/dev/null
stop TERM
[ "$(records)" -eq 0 ] || fail "settings were stored before the photo was opened"

start --PLUGIN=com.tesquali.ktz.processplugin "$P0/p1.jpg"
wait_trace "edit: document shown" 180
grep -aq "migrate: $P0/p1.jpg 0 " "$T/trace" || fail "no conversion traced: $(grep -a 'migrate:' "$T/trace")"
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
[ "$(records)" -eq 1 ] || fail "the conversion stored $(records) settings records, not 1"
grep -q "p1.jpg" "$MAPPING" && fail "the host's entry stayed in the cache: $(cat "$MAPPING")"
sleep 1
shot=$(screenshot conduit_hostsettings/opened)
# The photo shows grey: saturation -100 came over.
/usr/bin/python3 - "$shot" <<'PY' || fail "the opened photo is not grey"
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
w, h = im.size
px = [im.getpixel((x, y)) for x in range(w // 3, 2 * w // 3, 7) for y in range(h // 3, 2 * h // 3, 7)]
coloured = [p for p in px if max(p) - min(p) > 24]
sys.exit(0 if len(coloured) < len(px) // 20 else 1)
PY
stop TERM
start --PLUGIN=com.tesquali.ktz.processplugin "$P0/p1.jpg"
wait_trace "edit: document shown" 180
grep -aq "migrate: " "$T/trace" && fail "converted again: $(grep -a 'migrate:' "$T/trace")"
stop TERM
