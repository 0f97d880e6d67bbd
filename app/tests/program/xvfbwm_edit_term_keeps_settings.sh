#!/bin/sh
# Under an X server with a window manager: a catalogued raw opened from the browse grid in the edit
# module and brightened there (Settings > Apply Preset > Bright, not saved). The program asked to
# end by SIGTERM (as a session's log-out asks) ends with 0 and, as leaving by File > Exit does, has
# stored the open photo's settings: its record holds the brightening. Twice: with the edit alone,
# and with the modal Create Preset form open when the signal comes. The screens are kept as
# <build>/screenshots/edit_term_keeps_settings_{alone,form}.png.
. "$(dirname "$0")/lib.sh"
for form in alone form; do
  grid_opened_bright
  if [ "$form" = form ]; then
    edit_title Settings
    xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
    edit_item Settings "Create Preset..."
    xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
    wait_window 30 --onlyvisible --pid "$P" --name "Create Preset" >/dev/null || fail "no Create Preset form"
  fi
  screenshot edit_term_keeps_settings_$form >/dev/null
  stop TERM
  [ "$STATUS" -eq 0 ] || fail "$form: exit status $STATUS"

  "$QC" list "$P0" >"$T/list" || fail "qvcatalog list"
  guid=$(grep -F '/plain.dng"' "$T/list" | sed 's/.*"guid":"\([^"]*\)".*/\1/')
  [ -n "$guid" ] || fail "plain.dng is not catalogued: $(cat "$T/list")"
  sqlite3 "$DB" "SELECT CAST(data AS TEXT) FROM photo_settings WHERE photo_guid = '$guid' AND usage = 1;" >"$T/settings" ||
    fail "cannot read the settings"
  tr -d ' \t\n' <"$T/settings" | grep -qF '<key>ToneEnhancerExposure</key><real>1.5</real>' ||
    fail "$form: the photo's stored settings have not the edit's exposure 1.5: $(head -c 400 "$T/settings")"
  rm -rf "$T"
done
