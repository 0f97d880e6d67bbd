#!/bin/sh
# Under an X server with a window manager, at 1280 x 800 and at 1440 x 900 (each on an X server of
# its own), from a fresh home: twelve 3000 x 2000 photos exported in the background with the preset
# "Web steps" of tests/fixtures/export/web-steps.json; while the task list's row tells the export's
# progress in the bottom bar, every browse control of the bar (sort, size slider, like, reject,
# rating, colours, the Filter field) lies inside the window, apart from the others and enabled,
# and all but the slider inside what the bar's middle shows (none under the right footer where
# the task's row and Cancel are); the Filter field at least 48 pixels wide. Screens in
# <build>/screenshots/browse_job_footer_{1280,1440}/{before,running}.png.
. "$(dirname "$0")/lib.sh"
if [ -z "${JOB_FOOTER_SCREEN:-}" ]; then
  src=$(cd "$(dirname "$0")/../../.." && pwd)
  JOB_FOOTER_SCREEN=1280x800 XVFB_SCREEN=1280x800x24 "$src/scripts/with-xvfb.sh" --window-manager sh "$0" || exit 1
  JOB_FOOTER_SCREEN=1440x900 XVFB_SCREEN=1440x900x24 exec "$src/scripts/with-xvfb.sh" --window-manager sh "$0"
fi
export JOB_FOOTER_SCREEN
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY"
WIDTH=${JOB_FOOTER_SCREEN%x*}
COUNT=12
catalogued_photos "browse_job_footer_$WIDTH" "$COUNT" 3000x2000
web_steps_preset 1

start
wait_trace "browse: first screen complete" 120
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
wait_trace "browse: menu title File " 60
wait_trace " browse: control filter-text " 30

# controls_whole: the bar's controls by their last trace lines, each inside the window and the
# bar's middle, enabled, apart from the others; prints what is wrong, and the Filter field's width
# as "field W".
controls_whole() {
  grep -a " browse: control " "$T/trace" >"$T/controls"
  /usr/bin/python3 - "$WIDTH" "$T/controls" <<'PY'
import sys
width = int(sys.argv[1])
controls = {}
for line in open(sys.argv[2]):
    f = line.split()
    i = f.index("control")
    controls[f[i + 1]] = (tuple(int(v) for v in f[i + 2:i + 6]), f[i + 6] if len(f) > i + 6 else "")
if "footer-middle" not in controls:
    bad.append("no footer-middle")
names = ["sort", "size-slider", "filter-text", "like", "reject", "rating-op", "rating",
         "label-R", "label-Y", "label-G", "label-B", "label-P"]
bad = []
for name in names:
    if name not in controls:
        bad.append("no %s" % name)
        continue
    (x, y, w, h), state = controls[name]
    if state != "enabled":
        bad.append("%s %s" % (name, state))
    if w <= 0 or x < 0 or x + w > width:
        bad.append("%s lies outside the window: %d..%d" % (name, x, x + w))
    if name != "size-slider" and "footer-middle" in controls:
        (mx, my, mw, mh), _ = controls["footer-middle"]
        if x < mx or x + w > mx + mw:
            bad.append("%s at %d..%d lies outside the bar's middle %d..%d" % (name, x, x + w, mx, mx + mw))
    for other in names:
        if other < name and other in controls:
            (x2, y2, w2, h2), _ = controls[other]
            if x < x2 + w2 and x2 < x + w and y < y2 + h2 and y2 < y + h:
                bad.append("%s over %s" % (name, other))
print("; ".join(bad) + "|field %d" % controls.get("filter-text", ((0, 0, 0, 0), ""))[0][2])
PY
}
before=$(controls_whole)
[ "${before%%|*}" = "" ] || fail "before the export: ${before%%|*}"
field=${before##*|field }
screenshot "browse_job_footer_$WIDTH/before" >/dev/null

export_with_preset "Web steps" "$COUNT" "browse_job_footer_$WIDTH/menu"
wait_trace_after "$MARK" "tasks: row Export Job 1|" 60
wait_trace_after "$MARK" " of $COUNT|Exporting " 120
# The bar laid out again with the row in it.
sleep 1
now=$(controls_whole)
screenshot "browse_job_footer_$WIDTH/running" >/dev/null
[ "${now%%|*}" = "" ] || fail "while the export runs: ${now%%|*}"
[ "${now##*|field }" -ge 48 ] || fail "the Filter field is ${now##*|field } pixels wide while the export runs"
echo "$WIDTH: Filter field $field pixels wide before the export, ${now##*|field } while it runs"
wait_trace_after "$MARK" "export: done $COUNT written 0 failed" 600
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
