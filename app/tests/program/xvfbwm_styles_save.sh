#!/bin/sh
# Under an X server with a window manager: a grey photo opened in the edit module, Vignette added
# on the Effects tab; the pane's styles menu ("More") > "Save New Style..." asks a name in "Save
# Style"; "Warm 1" is kept in the settings database and the menu lists it (its trace "styles: menu
# KIND F factory U user NAME|..."). The program quits, starts again on the same home and photo, and
# the styles menu still lists "Warm 1" above the program's styles. The screens are kept as
# <build>/screenshots/styles_save_{menu,form,listed,restart}.png.
. "$(dirname "$0")/lib.sh"
command -v sqlite3 >/dev/null || fail "no sqlite3 shell"
grey_in_edit 150

# vignette_pane: the Effects tab's filter picker adds Vignette, whose style row is then shown.
vignette_pane() {
  sleep 0.5
  click_traced "edit: tab Effects"
  wait_trace "edit: tab selected Effects " 30
  if [ "${1:-}" = add ]; then
    wait_trace "edit: filters button " 30
    click_traced "edit: filters button"
    wait_trace "edit: picker search " 30
    sleep 0.4
    click_traced "edit: picker search"
    xdotool type --delay 40 "vign" || fail "xdotool type"
    wait_trace "edit: picker listed 1 Vignette" 30
    xdotool key Return || fail "xdotool key"
    wait_trace "edit: picker closed" 30
  fi
  wait_trace "pane: style button More " 30
  sleep 0.3
}

# styles_menu NAME: opens the styles menu, waits for its trace (kept in MENU) and keeps its
# screen as NAME.
styles_menu() {
  trace_mark
  click_traced "pane: style button More"
  wait_trace_after "$MARK" "styles: menu " 30
  MENU=$(tail -n +$((MARK + 1)) "$T/trace" | grep -a "styles: menu " | tail -n 1)
  wait_trace_after "$MARK" "styles: item " 30
  sleep 0.3
  screenshot "$1" >/dev/null
}

# menu_click TEXT: clicks the shown menu's entry TEXT at the place its trace line gives.
menu_click() {
  mc_line=$(tail -n +$((MARK + 1)) "$T/trace" | grep -a "styles: item [0-9-]* [0-9-]* [0-9]* [0-9]* enabled $1\$" | tail -n 1)
  [ -n "$mc_line" ] || fail "no enabled entry $1 in the styles menu"
  set -- ${mc_line#*"styles: item "}
  xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
}

# The names of the user's styles in the settings database.
user_styles() {
  sqlite3 "file:$(find "$ZELK_HOME" -name Settings.db | head -n 1)?mode=ro" \
    "SELECT s.name FROM photo_settings s JOIN preset_member m ON m.preset_uuid = s.uuid WHERE s.usage = 3 ORDER BY s.name" 2>/dev/null
}

vignette_pane add
styles_menu styles_save_menu
case $MENU in *" 0 user "*) ;; *) fail "a fresh home lists user styles: $MENU" ;; esac
menu_click "Save New Style..."
wait_window 30 --onlyvisible --pid "$P" --name "Save Style" >/dev/null || fail "no Save Style form"
xdotool type --delay 40 "Warm 1" || fail "xdotool type"
screenshot styles_save_form >/dev/null
xdotool key Return || fail "xdotool key"
wait_trace "styles: saved Warm 1 " 30
deadline=$(($(now_ms) + 30000))
until [ "$(user_styles)" = "Warm 1" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "Warm 1 is not kept: $(user_styles)"
  sleep 0.1
done
styles_menu styles_save_listed
case $MENU in *" 1 user Warm 1|"*) ;; *) fail "the menu does not list Warm 1 first: $MENU" ;; esac
xdotool key Escape || fail "xdotool key"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"

# The next start: the photo keeps its vignette, and the menu still lists the style.
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "view: painted generation" 60
vignette_pane
styles_menu styles_save_restart
case $MENU in *" 1 user Warm 1|"*) ;; *) fail "the menu does not list Warm 1 after the restart: $MENU" ;; esac
[ "$(user_styles)" = "Warm 1" ] || fail "Warm 1 is gone after the restart: $(user_styles)"
xdotool key Escape || fail "xdotool key"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
