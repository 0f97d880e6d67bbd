#!/bin/sh
# Under an X server with a window manager, from a fresh home: two photos of the grid selected,
# the share button clicked and "Open With Default Application" chosen: each photo is rendered as
# a full-size sRGB JPEG and handed to the desktop's opener (here an xdg-open on PATH that keeps a
# copy of what it is given), one file at a time. Screens in <build>/screenshots/share_open/*.png.
. "$(dirname "$0")/lib.sh"
menus_fresh share_open 2
catalogue_tool
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
OPENED="$T/opened"
mkdir -p "$OPENED" "$T/bin" || fail "no folders"
cat >"$T/bin/xdg-open" <<SCRIPT || fail "no opener"
#!/bin/sh
n=\$(ls "$OPENED" | wc -l)
f=\$(printf '%s' "\${1#file://}" | sed 's/%20/ /g')
cp "\$f" "$OPENED/\$n-\$(basename "\$f")"
echo "\$1" >>"$OPENED.list"
SCRIPT
chmod +x "$T/bin/xdg-open" || fail "chmod"
PATH="$T/bin:$PATH"
export PATH
# The desktop's own launchers go first for a known desktop: here none is, so xdg-open is asked.
unset XDG_CURRENT_DESKTOP DESKTOP_SESSION KDE_FULL_SESSION GNOME_DESKTOP_SESSION_ID

menus_start
grid_cell p1.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on p1.jpg"
xdotool key --clearmodifiers ctrl+a
wait_trace "browse: selection 2 of" 30
deadline=$(($(now_ms) + 30000))
until last_line "share: button " | grep -q " enabled\$"; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the share button is not enabled: $(last_line "share: button ")"
  sleep 0.1
done
set -- $(last_line "share: button " | sed 's/.*share: button //')
trace_mark
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on the share button"
wait_trace_after "$MARK" "share: menu item Open With Default Application|" 30
sleep 0.3
screenshot share_open/menu >/dev/null
set -- $(last_line "share: menu item Open With Default Application|" | sed 's/.*Application|//')
[ "$5" = enabled ] || fail "Open With Default Application is disabled"
trace_mark
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Open With Default Application"
wait_trace_after "$MARK" "share: ready 2 files" 120
deadline=$(($(now_ms) + 30000))
until [ "$(ls "$OPENED" | wc -l)" -ge 2 ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the opener was given $(ls "$OPENED" | tr '\n' ' ')"
  sleep 0.1
done
sleep 0.5
screenshot share_open/opened >/dev/null
for file in "$OPENED"/*; do
  [ "$(identify -format '%m %w %h' "$file")" = "JPEG 320 240" ] || fail "$file is $(identify -format '%m %w %h' "$file")"
  exiftool -s -s -s -ICC_Profile:ProfileDescription "$file" | grep -q sRGB || fail "$file is not tagged sRGB"
done
[ "$(sort -u "$OPENED.list" | wc -l)" -eq 2 ] || fail "the opener was given $(cat "$OPENED.list")"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
