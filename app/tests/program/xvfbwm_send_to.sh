#!/bin/sh
# Send to Other Application... from the browse File menu, under an X server with a window manager,
# from a fresh home that has met the greeting: the photo p1.jpg selected, the entry chosen, a fake
# editor (a script that records its arguments) picked in the file dialog, the edit-in options
# dialog's copy options opened and "TIFF (No Layers)" chosen, Edit pressed: the editor is started
# with one file, a TIFF copy beside the photo of its size, and the original is untouched. The
# dialog is kept as <build>/screenshots/send_to_options.png.
. "$(dirname "$0")/lib.sh"
menus_fresh send_to 1
EDITOR_SCRIPT="$T/bin/fake-editor"
mkdir -p "$T/bin" || fail "no bin folder"
printf '#!/bin/sh\nfor a in "$@"; do printf "%%s\\n" "$a"; done >"%s.tmp" && mv "%s.tmp" "%s"\n' \
  "$T/editor.args" "$T/editor.args" "$T/editor.args" >"$EDITOR_SCRIPT" && chmod 0755 "$EDITOR_SCRIPT" || fail "no editor"
cp "$P0/p1.jpg" "$T/original.jpg"
menus_start
select_all_open_menu 1 File
# The file dialog, found by its title (the open menu is a window of the program too): on a loaded
# machine a click on the entry now and then never reaches the menu, which stays open; then Escape
# closes it and the entry is chosen again, as a user would. Three tries at most.
st_tries=0
while :; do
  browse_menu_entry File "Send to Other Application..."
  st_tries=$((st_tries + 1))
  wait_window 20 --onlyvisible --pid "$P" --name '^Choose the application$' >/dev/null && break
  [ "$st_tries" -lt 3 ] || fail "no \"Choose the application\" dialog after $st_tries clicks on the entry"
  echo "send_to: no file dialog 20 s after click $st_tries; the entry chosen again" >&2
  xdotool key Escape || fail "xdotool Escape"
  open_menu File
done
# The editor's path typed into its name field.
sleep 1
xdotool type --delay 20 "$EDITOR_SCRIPT" || fail "xdotool type"
xdotool key Return || fail "xdotool Return"
wait_trace "sendto: dialog copyOptionsButton " 60
sleep 1  # placed by the window manager (traced again where it moves)
set -- $(grep -F "sendto: dialog copyOptionsButton " "$T/trace" | tail -n 1)
trace_mark
xdotool mousemove $(($5 + $7 / 2)) $(($6 + $8 / 2)) click 1 || fail "xdotool click on the copy options"
wait_trace_after "$MARK" "sendto: dialog popupFileFormat " 30
set -- $(grep -F "sendto: dialog popupFileFormat " "$T/trace" | tail -n 1)
xdotool mousemove $(($5 + $7 / 2)) $(($6 + $8 / 2)) click 1 || fail "xdotool click on the format"
sleep 1
xdotool key Down Return || fail "xdotool keys in the format list"
wait_trace "sendto: format TIFF (No Layers)" 30
sleep 1
shot=$(screenshot send_to_options)
echo "screenshot: $shot"
set -- $(grep -F "sendto: dialog edit " "$T/trace" | tail -n 1)
[ "$#" -ge 8 ] || fail "no Edit button traced"
xdotool mousemove $(($5 + $7 / 2)) $(($6 + $8 / 2)) click 1 || fail "xdotool click on Edit"
wait_trace "sendto: started $EDITOR_SCRIPT 1 files" 120
i=0
until [ -s "$T/editor.args" ]; do
  i=$((i + 1))
  [ "$i" -lt 300 ] || fail "the editor recorded no arguments"
  sleep 0.1
done
[ "$(wc -l <"$T/editor.args")" = 1 ] || fail "not one file: $(cat "$T/editor.args")"
copy=$(cat "$T/editor.args")
case $copy in "$P0"/*.tif) ;; *) fail "not a TIFF copy beside the photo: $copy" ;; esac
[ "$(identify -format '%m %w %h' "$copy")" = "TIFF 320 240" ] || fail "the copy is $(identify -format '%m %w %h' "$copy")"
cmp -s "$P0/p1.jpg" "$T/original.jpg" || fail "the original changed"
stop
echo "PASS"
