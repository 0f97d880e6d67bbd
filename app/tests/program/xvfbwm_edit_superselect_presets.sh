#!/bin/sh
# Under an X server with a window manager: the preset "Framed" (a strong vignette among its effects)
# in the preset store, and a photo of a red disc on a blue ground opened for editing. Super Select
# from the tool well shows the Effects persona; with the ground picked, the pointer resting on
# Framed's cell in the Presets tab shows the vignette on the ground only (the corner darkens, the
# disc stays) with no history step; the pointer out of the browser gives it back as it was. A click
# on the cell inserts the vignette, masked to the ground, as one step ("Insert Filter 'Framed'"),
# and Ctrl+Z takes it off. With nothing picked a click on the cell adds nothing. The screens are
# kept as <build>/screenshots/edit_superselect_presets_{start,picked,hover,left,applied,undone}.png.
. "$(dirname "$0")/lib.sh"
disc_photo
SRC=$(cd "$(dirname "$0")/../../.." && pwd)
HMDOC=${HMDOC:-$(dirname "$VINTREL")/../tools/hmdoc/hmdoc}
[ -x "$HMDOC" ] || fail "no $HMDOC (build hmdoc)"
command -v sqlite3 >/dev/null 2>&1 || fail "no sqlite3 (package sqlite3)"
catalogue_tool

# Framed: a photo's settings record stored as a preset (usage 3), a vignette put into its effects.
preset_store Framed framed-preset 0.01
/usr/bin/python3 - "$DB" <<'PY' || fail "cannot put the vignette into the preset"
import plistlib, sqlite3, sys
db = sqlite3.connect(sys.argv[1])
rowid, data = db.execute("SELECT rowid, data FROM photo_settings WHERE key = 'framed-preset'").fetchone()
binary = bytes(data).startswith(b"bplist")
archive = plistlib.loads(bytes(data))
vignette = {"classID": "vignette", "enabled": True, "items": {"QVCoreFilterVignette": {"VignetteBrightness": -1.0}}}
def put(node):
    count = 0
    if isinstance(node, dict):
        groups = node.get("groups")
        if isinstance(groups, list) and any(isinstance(g, dict) and g.get("classID") == "develop" for g in groups):
            groups[:] = [g for g in groups if not (isinstance(g, dict) and g.get("classID") == "effects")]
            groups.append({"classID": "effects", "enabled": True, "bundles": [vignette]})
            count += 1
        for value in node.values():
            count += put(value)
    elif isinstance(node, list):
        for value in node:
            count += put(value)
    return count
if put(archive) == 0:
    sys.exit("no stack in the record")
out = plistlib.dumps(archive, fmt=plistlib.FMT_BINARY if binary else plistlib.FMT_XML)
db.execute("UPDATE photo_settings SET data = ? WHERE rowid = ?", (out, rowid))
db.commit()
PY

disc_started
CORNER="$(sx 20) $(sy 20) 8 8"
DISC="$(sx 290) $(sy 190) 20 20"
BEFORE=$(grey edit_superselect_presets_start $CORNER) || exit 1
DISC_BEFORE=$(grey edit_superselect_presets_start $DISC) || exit 1
steps() { grep -ac "edit: history " "$T/trace"; }
disc_kept() {
  dk=$(grey "$1" $DISC) || exit 1
  [ $((dk - DISC_BEFORE)) -lt 5 ] && [ $((DISC_BEFORE - dk)) -lt 5 ] || fail "$1: the vignette reached the disc ($dk, not $DISC_BEFORE)"
}

# Super Select: the Effects persona; its Presets tab lists Framed.
super_select_started
wait_trace_after "$MARK" "edit: tab selected Effects " 30
wait_trace "window: left tab Presets " 30
sleep 0.5
click_traced "window: left tab Presets"
deadline=$(($(now_ms) + 60000))
until last_line "browser: preset grid " | grep -q " cells .*Framed:"; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the Presets tab does not list Framed"
  sleep 0.05
done
line=$(last_line "browser: preset grid " | sed 's/.*browser: preset grid //')
cell=$(echo "$line" | sed 's/.* cells //' | tr '|' '\n' | grep '^Framed:' | head -n 1 | tr ':' ' ')
set -- $line
set -- $1 $2 $(echo "$cell" | cut -d' ' -f2-)
CX=$(($1 + $3 + $5 / 2))
CY=$(($2 + $4 + $6 / 2))

# Nothing picked: a click on the cell adds nothing.
start_steps=$(steps)
trace_mark
xdotool mousemove --sync "$CX" "$CY" click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: super select preset framed-preset with nothing selected" 30
[ "$(steps)" -eq "$start_steps" ] || fail "the preset was added with nothing picked"

# The ground picked.
trace_mark
xdotool mousemove --sync "$(sx 60)" "$(sy 60)" click 1 || fail "xdotool"
wait_trace_after "$MARK" "tools: super select added segment" 30
# The picked ground tinted (lighter), as it shows again once a preview ends.
wait_corner edit_superselect_presets_picked above $((BEFORE + 5))
PICKED=$CORNER_LEVEL

# The pointer rests on Framed: the vignette on the ground, the disc as it was, no step.
trace_mark
xdotool mousemove --sync "$((CX - 4))" "$CY" mousemove --sync "$CX" "$CY" || fail "xdotool"
wait_trace_after "$MARK" "edit: super select preset preview Framed effects 1" 30
wait_corner edit_superselect_presets_hover below $((BEFORE - 8))
HOVER=$CORNER_LEVEL
disc_kept edit_superselect_presets_hover
[ "$(steps)" -eq "$start_steps" ] || fail "the preview left a step"

# Out of the browser (below the photo, where no part is lit): as it was, the ground tinted again.
OFF="$((X0 + W / 2)) $((Y0 + H + 40))"
trace_mark
xdotool mousemove --sync $OFF || fail "xdotool"
wait_trace_after "$MARK" "edit: super select preset preview ended" 30
wait_corner edit_superselect_presets_left above $((PICKED - 4))
[ "$CORNER_LEVEL" -lt $((PICKED + 4)) ] || fail "out of the browser the corner is $CORNER_LEVEL, not $PICKED as picked"
[ "$(steps)" -eq "$start_steps" ] || fail "leaving the browser left a step"

# A click on the cell: one step, the vignette on the ground only; Ctrl+Z takes it off.
trace_mark
xdotool mousemove --sync "$((CX - 4))" "$CY" mousemove --sync "$CX" "$CY" || fail "xdotool"
wait_trace_after "$MARK" "edit: super select preset preview Framed effects 1" 30
xdotool click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: history Insert Filter 'Framed'" 30
wait_trace_after "$MARK" "tools: super select added 1 parts 0" 30
[ "$(steps)" -eq $((start_steps + 1)) ] || fail "the click left $(($(steps) - start_steps)) steps"
xdotool mousemove --sync $OFF || fail "xdotool"
wait_corner edit_superselect_presets_applied below $((BEFORE - 8))
disc_kept edit_superselect_presets_applied
echo "corner $BEFORE, picked $PICKED, hovered $HOVER, applied $CORNER_LEVEL; disc $DISC_BEFORE"
trace_mark
xdotool key ctrl+z || fail "xdotool"
wait_trace_after "$MARK" "edit: undo" 30
wait_corner edit_superselect_presets_undone above $((BEFORE - 3))
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
