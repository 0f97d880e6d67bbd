#!/bin/sh
# A generated pane under a private X server: its slider dragged by the pointer previews live and
# leaves one undo step; Ctrl+Z takes it back. Usage: drag_undo.sh PANE_DEMO (run inside with-xvfb.sh).
set -eu
demo=$1
command -v xdotool >/dev/null || { echo "skipped: xdotool is not installed"; exit 77; }
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
cat > "$t/t.json" <<'JSON'
[{"widget":"aSlider","label":"aLabel","stack_item":"QVCoreFilterRAWDecodeStage2","key":"ToneEnhancerContrast","item_type":"sliderFloat","range":"Automatic"}]
JSON
ZELK_STARTUP_TRACE=1 ZELK_HOME="$t/home" "$demo" --table "$t/t.json" --json >"$t/out" 2>"$t/trace" &
pid=$!
# The pane prints its handle once it is laid out.
i=0
until grep -q 'pane: handle aSlider' "$t/trace" 2>/dev/null; do
  i=$((i + 1)); [ $i -lt 300 ] || { echo "no handle line"; cat "$t/trace"; kill $pid; exit 1; }; sleep 0.1
done
sleep 0.5
eval "$(sed -n 's/.*pane: handle aSlider \([0-9]*\) \([0-9]*\)/x=\1 y=\2/p' "$t/trace")"
xdotool mousemove "$x" "$y" mousedown 1
for dx in 10 20 30; do sleep 0.2; xdotool mousemove $((x + dx)) "$y"; done
xdotool mouseup 1
i=0
until grep -q 'pane: undo 1 1' "$t/trace"; do
  i=$((i + 1)); [ $i -lt 100 ] || { echo "no undo step"; cat "$t/trace"; kill $pid; exit 1; }; sleep 0.1
done
xdotool key ctrl+z
i=0
until grep -q 'pane: undo 0 1' "$t/trace"; do
  i=$((i + 1)); [ $i -lt 100 ] || { echo "the undo did not arrive"; cat "$t/trace"; kill $pid; exit 1; }; sleep 0.1
done
kill -TERM $pid
wait $pid
grep 'pane: input' "$t/trace"
live=$(grep -c 'pane: input .* live$' "$t/trace")
settled=$(grep -c 'pane: input .* settled$' "$t/trace")
[ "$live" -ge 1 ] || { echo "no live step"; exit 1; }
[ "$settled" -eq 1 ] || { echo "$settled settled steps"; exit 1; }
[ "$(grep -c 'pane: undo' "$t/trace")" -eq 2 ] || { echo "undo lines:"; grep 'pane: undo' "$t/trace"; exit 1; }
grep -q '"undo_index":0' "$t/out" || { cat "$t/out"; exit 1; }
grep -q '"ToneEnhancerContrast":0[,}]' "$t/out" || { cat "$t/out"; exit 1; }
echo "drag and undo: $live live steps, one settled step, undone"
