#!/bin/sh
# Under an X server with a window manager: a flat grey photo opened in the edit module; Film Grain
# added from the Effects tab's picker is one step "Add Film Grain" and puts grain on the photo on
# the screen (the spread of its grey levels grows, their mean stays); the Strong style button
# makes it coarser still. The screens are kept as
# <build>/screenshots/edit_film_grain_{before,added,strong}.png.
. "$(dirname "$0")/lib.sh"
grey_in_edit 120
photo_rect
set -- $rect
BOX="$(($1 + $3 / 4)) $(($2 + $4 / 4)) $(($3 / 2)) $(($4 / 2))"
sleep 0.5
shot=$(screenshot edit_film_grain_before) || exit 1
FLAT=$(box_spread "$shot" $BOX) || fail "cannot sample $shot"
MEAN=$(grey edit_film_grain_before $BOX) || exit 1
[ "$FLAT" -le 1 ] || fail "the grey photo is not flat: spread $FLAT"

click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
wait_trace "edit: filters button " 30
click_traced "edit: filters button"
wait_trace "edit: picker search " 30
sleep 0.4
click_traced "edit: picker search"
xdotool type --delay 40 "grain" || fail "xdotool type"
# The first listed is the one Return adds.
wait_trace "edit: picker listed 3 Film Grain|" 30
xdotool key Return || fail "xdotool key"
wait_trace "edit: history Add Film Grain" 30
wait_trace "edit: picker closed" 30
# Grain on the screen: the box's grey levels spread, their mean about the same.
deadline=$(($(now_ms) + 60000))
while :; do
  shot=$(screenshot edit_film_grain_added) || exit 1
  ADDED=$(box_spread "$shot" $BOX) || fail "cannot sample $shot"
  [ "$ADDED" -ge 4 ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "no grain on the screen: spread $ADDED"
  sleep 0.3
done
GRAINED=$(grey edit_film_grain_added $BOX) || exit 1
[ $((GRAINED - MEAN)) -lt 8 ] && [ $((MEAN - GRAINED)) -lt 8 ] || fail "the grain moved the grey: $MEAN -> $GRAINED"
# The Strong style: a larger spread.
wait_trace "pane: style button Strong " 30
click_traced "pane: style button Strong"
deadline=$(($(now_ms) + 60000))
while :; do
  shot=$(screenshot edit_film_grain_strong) || exit 1
  STRONG=$(box_spread "$shot" $BOX) || fail "cannot sample $shot"
  [ "$STRONG" -gt $((ADDED + 2)) ] && break
  [ "$(now_ms)" -lt "$deadline" ] || fail "Strong did not strengthen the grain: $ADDED -> $STRONG"
  sleep 0.3
done
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
