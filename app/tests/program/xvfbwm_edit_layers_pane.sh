#!/bin/sh
# Under an X server with a window manager: a photo opened in the edit module shows its layers
# section unfolded (the layer buttons under the "Layers" header). Window > Layers folds it (the
# buttons go), Window > Show Layers hides the whole section, Window > Layers shows it again
# unfolded; Show Layers keeps its check mark in step. The screens are kept as
# <build>/screenshots/edit_layers_pane_{open,folded,menu,hidden,shown}.png.
. "$(dirname "$0")/lib.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
/usr/bin/convert -size 600x400 gradient:gray20-gray80 "$T/photo.png" || fail "no convert"
start --PLUGIN=com.tesquali.ktz.processplugin "$T/photo.png"
wait_trace "edit: document shown" 180
wait_trace "edit: menus File|Edit|Layer|Mask|Photo|Settings|View|Window|Help" 30
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "edit: layer places end" 60
last_line "edit: layers pane " | grep -q "shown expanded" || fail "the layers section does not start shown and unfolded"
grep -aq "edit: layer button " "$T/trace" || fail "no layer button on the screen"
screenshot edit_layers_pane_open >/dev/null

# window_entry TEXT STATE: Window > TEXT chosen, then the trace's layers section line STATE waited for.
window_entry() {
  edit_title Window
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
  edit_item Window "$1"
  [ "$1" = "Show Layers" ] && screenshot edit_layers_pane_menu >/dev/null
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
  wait_pane "$2" 30
}
# checked: the newest traced check of Window > Show Layers.
checked() { grep -F "edit: menu item Window|Show Layers " "$T/trace" | tail -n 1 | grep -q " checked"; }
wait_pane() {
  wm_deadline=$(($(now_ms) + $2 * 1000))
  until last_line "edit: layers pane " | grep -q "$1"; do
    [ "$(now_ms)" -lt "$wm_deadline" ] || fail "not traced in time: $1"
    sleep 0.05
  done
}

window_entry Layers "shown collapsed"
checked || fail "Show Layers is not checked while the section is shown"
sleep 0.5
screenshot edit_layers_pane_folded >/dev/null
window_entry "Show Layers" "hidden"
sleep 0.5
screenshot edit_layers_pane_hidden >/dev/null
window_entry Layers "shown expanded"
checked && fail "Show Layers was checked while the section was hidden"
sleep 0.5
screenshot edit_layers_pane_shown >/dev/null
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
