#!/bin/sh
# Under an X server with a window manager: a filter plug-in's descriptor in the plug-in folder
# shows in the edit module's Layer > Filters menu under its category; choosing "Invert All" on an
# open photo runs it through the filter emulator (descriptors that are links to a device or a FIFO
# beside it are skipped) and adds one layer above the photo's own, the new
# target, as one history step named after the filter. The photo's colour (200,60,30) is on the
# screen before the run, its inverse after it, and Ctrl+Z gives the first colour back. The screens
# are kept as <build>/screenshots/edit_filter_{before,menu,done,undone}.png.
. "$(dirname "$0")/lib.sh"
[ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
QT_XCB_GL_INTEGRATION=none
export QT_XCB_GL_INTEGRATION
fresh
F="$T/flat.png"
/usr/bin/convert -size 600x400 'xc:rgb(200,60,30)' "$F" || fail "no convert"
start --PLUGIN=com.tesquali.ktz.processplugin "$F"
wait_trace "edit: document shown" 180
wait_trace "edit: menus File|Edit|Layer|Mask|Photo|Settings|View|Window|Help" 30
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
# The plug-in folder the edit module made; the Filters menu reads it when it first opens.
PLUGS=$(find "$ZELK_HOME" -type d -name PhotoshopPlugins | head -n 1)
[ -n "$PLUGS" ] || fail "no plug-in folder under $ZELK_HOME"
echo '{"name": "Invert All", "category": "Tests", "runs_in_process": false, "action": "invert"}' >"$PLUGS/invert.qvfilter"
# Beside it, descriptors that are no regular files: a link to a device that reads for ever and a
# link to a FIFO that never answers. The menu still opens at once, without them.
ln -s /dev/zero "$PLUGS/zero.qvfilter" || fail "ln"
mkfifo "$T/pipe" && ln -s "$T/pipe" "$PLUGS/pipe.qvfilter" || fail "mkfifo"
# The photo as the view draws it (the middle half of its rectangle).
wait_trace "view: painted generation" 60
photo_rect
set -- $rect
BOX="$1 $2 $3 $4"
wait_box_colour edit_filter_before $BOX 200 60 30

edit_title Layer
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
edit_item Layer Filters
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
edit_item Filters Tests
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
edit_item Tests "Invert All"
screenshot edit_filter_menu >/dev/null
trace_mark
xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
wait_trace_after "$MARK" "edit: history Invert All" 60
wait_trace_after "$MARK" "edit: layers flat.png 2:Normal:100:1|flat.png:Normal:100:1 target 0" 30
# The filter's layer over the photo: the view shows the inverted colour.
wait_box_colour edit_filter_done $BOX 55 195 225
trace_mark
xdotool key ctrl+z || fail "xdotool ctrl+z"
wait_trace_after "$MARK" "edit: layers flat.png:Normal:100:1 target 0" 30
wait_box_colour edit_filter_undone $BOX 200 60 30
stop
