#!/bin/sh
# Under an X server with a window manager: a megabyte of text on the clipboard (one paragraph,
# held by a small Tk program) pasted with Ctrl+V into a text box opened on a catalogued black
# 1200 x 800 photo. The paste is cut to what a box holds (10,000 characters) with one message
# over the box, the box holds the cut text, and the program answers a click on Done within a
# second: one "Text Added" step. The screens are kept as
# <build>/screenshots/edit_text_paste_{pasted,added}.png.
. "$(dirname "$0")/lib.sh"
/usr/bin/python3 -c 'import tkinter' 2>/dev/null || {
  echo "SKIP: no Tk for Python to hold the clipboard (python3-tk)"
  exit 77
}
black_in_edit

tool_well_clicked PTte
wait_trace_after "$MARK" "edit: text begin " 30
trace_mark
xdotool mousemove --sync $((PX + PW / 4)) $((PY + PH / 4)) click 1 || fail "xdotool click on the photo"
wait_trace_after "$MARK" "edit: text edit " 30

# The clipboard: 1,048,576 characters without a line break, held until the test ends.
/usr/bin/python3 - "$T/clipboard.ready" <<'PY' &
import sys, tkinter
root = tkinter.Tk()
root.withdraw()
root.clipboard_clear()
root.clipboard_append(("Lorem ipsum dolor sit amet " * 40000)[:1 << 20])
root.update()
open(sys.argv[1], "w").write("ready\n")
root.mainloop()
PY
HOLDER=$!
trap 'kill "$HOLDER" 2>/dev/null; cleanup' EXIT
wait_file() {
  wf_deadline=$(($(now_ms) + 30000))
  until [ -s "$1" ]; do
    [ "$(now_ms)" -lt "$wf_deadline" ] || fail "no $1"
    sleep 0.1
  done
}
wait_file "$T/clipboard.ready"

trace_mark
xdotool key ctrl+v || fail "xdotool ctrl+v"
wait_trace_after "$MARK" "edit: text paste cut " 30
line=$(last_line "edit: text paste cut ")
echo "$line"
set -- ${line#*"edit: text paste cut "}
[ "$1" -eq 10000 ] && [ "$3" -eq 1048576 ] && [ "$5" -eq 10000 ] ||
  fail "the paste was not cut to the box's 10,000 characters: $line"
[ "$(count_lines "edit: text paste cut ")" -eq 1 ] || fail "more than one message for one paste"
sleep 0.5
screenshot edit_text_paste_pasted >/dev/null

# The program answers at once: Done clicked, the step there within a second.
box_centre "$(last_line "edit: text done button ")" 6
trace_mark
clicked=$(now_ms)
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on Done"
wait_trace_after "$MARK" "edit: text committed " 10
answered=$(($(now_ms) - clicked))
echo "Done answered in $answered ms"
[ "$answered" -le 1000 ] || fail "Done took $answered ms after the paste"
wait_trace_after "$MARK" "edit: history Text Added" 10
[ "$(count_lines "edit: history Text")" -eq 1 ] || fail "not one text step: $(grep -a 'edit: history Text' "$T/trace")"
sleep 1
screenshot edit_text_paste_added >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
