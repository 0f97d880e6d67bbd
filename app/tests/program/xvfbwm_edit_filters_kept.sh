#!/bin/sh
# Under an X server with a window manager: a plain raw opened in the edit module with the preset
# "Bright" (+1.5 EV) in the preset store; the Effects tab's Filters browser shows each filter's
# picture of the photo, made once. A refresh that changes nothing the pictures show (the Filters
# tab chosen; the Presets tab and the Filters tab again) makes none of them again and the cells
# keep their pictures; brightening the photo (Settings > Apply Preset > Bright) makes them all
# again from the brightened photo. The screens are kept as
# <build>/screenshots/edit_filters_kept_{before,kept,after}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
bright_preset_edit edit_filters_kept_start
click_traced "edit: tab Effects"
wait_trace "edit: tab selected Effects " 30
# The effects persona has the filters' pictures made of the photo as it is, once.
wait_trace "edit: filter pictures made again " 60
wait_trace "window: left tab Filters " 30
trace_mark
click_traced "window: left tab Filters"
# The tab's refresh keeps them: nothing they show changed.
wait_trace_after "$MARK" "edit: filter pictures " 60
case $(last_line "edit: filter pictures ") in
  *" kept "*) ;;
  *) fail "the filter pictures were made again on the Filters tab" ;;
esac
glow_cell
before=$(cell_level "$(screenshot edit_filters_kept_before)")
made=$(count_lines "edit: filter pictures made again ")

# Another tab and back: the refresh on the Presets tab serves the presets' pictures, the one on the
# Filters tab keeps every filter's picture.
trace_mark
click_traced "window: left tab Presets"
wait_trace_after "$MARK" "edit: preset pictures asked " 60
trace_mark
click_traced "window: left tab Filters"
wait_trace_after "$MARK" "edit: filter pictures " 60
[ "$(count_lines "edit: filter pictures made again ")" -eq "$made" ] || fail "the filter pictures were made again"
same=$(cell_level "$(screenshot edit_filters_kept_kept)")
[ "$same" -ge $((before - 3)) ] && [ "$same" -le $((before + 3)) ] || fail "the glow cell went from $before to $same"

# Brightened: every picture again, on the same cell.
apply_bright
wait_more "$made" "edit: filter pictures made again " 60
glow_brighter "$before" edit_filters_kept_after
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
