#!/bin/sh
# Under an X server with a window manager: a grey gradient opened in the edit module; the Retouch
# group's Clone Stamp made current: before any stroke its bar says how its source is picked, with
# this platform's key ("Ctrl+click the spot to copy from": Alt with the mouse is the window
# manager's move under openbox); a click before a source is set asks for one in a box naming the
# same key, no stroke made; Ctrl+click then sets the source and a click clones (one "Clone Stroke"
# step). The screens are kept as <build>/screenshots/edit_clone_hint_{bar,notice,cloned}.png.
. "$(dirname "$0")/lib.sh"
dusty_in_edit edit_clone_hint_open "rgb(140,140,140)"
retouch_pick P2cs 25
HINT="edit: brush bar P2cs hint Ctrl+click the spot to copy from"
wait_trace "$HINT " 30
set -- $(last_line "$HINT " | sed "s/.*$HINT //")
[ "$#" -ge 4 ] && [ "$3" -gt 20 ] && [ "$4" -gt 5 ] || fail "the bar's hint is not shown: $(last_line "$HINT")"
sleep 0.5
screenshot edit_clone_hint_bar >/dev/null

clone_places
clone_asks_source "edit: notice The clone stamp copies from a source you pick: Ctrl+click the spot to copy from first." \
  edit_clone_hint_notice

# The key the bar names: Ctrl+click sets the source, a click then clones.
clone_stroke
sleep 0.5
screenshot edit_clone_hint_cloned >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
