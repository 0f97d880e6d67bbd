# Shared steps of the program tests (sourced by each; POSIX sh). The program is $VINTREL.
#   fresh   a new ZELK_HOME in $T (on a volume with room for the tile store) with a 0700
#           XDG_RUNTIME_DIR; everything is removed at exit
#   off     the offscreen platform without GLX and without a session bus
#   start   runs the program with the start-up trace into $T/trace (pid in $P) until the launch
#           has finished ("did finish launching end>"); arguments go to the program
#   log     the path of the program's log
# Window look-ups under an X server (windows, wait_window) come from scripts/xwindows.sh (found
# from ZELK_SOURCE_DIR when a tool outside this folder sources this file).
# Tests wait on trace lines (wait_trace), never for fixed times, and end the program with SIGTERM.

set -u

: "${VINTREL:?VINTREL names the program}"
. "${ZELK_SOURCE_DIR:-$(dirname "$0")/../../..}/scripts/xwindows.sh"

fail() {
  echo "FAIL: $*" >&2
  if [ -n "${T:-}" ] && [ -f "$T/trace" ]; then
    echo "--- trace" >&2
    cat "$T/trace" >&2
  fi
  exit 1
}

cleanup() {
  if [ -n "${P:-}" ] && kill -0 "$P" 2>/dev/null; then kill -KILL "$P" 2>/dev/null; fi
  if [ -n "${KEEP_TRACE:-}" ] && [ -f "${T:-}/trace" ]; then cp "$T/trace" "$KEEP_TRACE"; fi
  if [ -n "${T:-}" ]; then rm -rf "$T"; fi
}

# roomy_base: the temporary folder, or /dev/shm when only that has the 2 GiB the program wants
# free beside its tile store (with less it warns at every launch, as it should, and the box would
# stop the test); fails when neither has.
roomy_base() {
  for rb_dir in "${TMPDIR:-/tmp}" /dev/shm; do
    rb_kib=$(df -Pk "$rb_dir" 2>/dev/null | awk 'NR == 2 { print $4 }')
    if [ -n "$rb_kib" ] && [ "$rb_kib" -ge 2621440 ]; then
      echo "$rb_dir"
      return 0
    fi
  done
  echo "FAIL: less than 2.5 GiB free in ${TMPDIR:-/tmp} and /dev/shm: the program would warn at launch" >&2
  exit 1
}

fresh() {
  fresh_base=$(roomy_base) || exit 1
  T=$(mktemp -d "$fresh_base/vintrel-program.XXXXXX") || exit 1
  trap cleanup EXIT
  ZELK_HOME="$T/home"
  XDG_RUNTIME_DIR="$T/runtime"
  mkdir -p "$ZELK_HOME" && mkdir -m 0700 "$XDG_RUNTIME_DIR" || exit 1
  export ZELK_HOME XDG_RUNTIME_DIR
  P=
  [ -n "${FIRST_START:-}" ] || seen_greeting
}

# seen_greeting: the home of a user who has met the Getting Started greeting, which a first start
# shows (modal, before the launch ends): its flag off, the first double click's question answered
# and a last browsed folder, the home's Pictures. A test of the first start itself sets FIRST_START=1 before fresh.
seen_greeting() {
  sg_qs=$(dirname "$VINTREL")/../tools/qvsettings/qvsettings
  [ -x "$sg_qs" ] || fail "no $sg_qs (build qvsettings)"
  mkdir -p "$ZELK_HOME/Pictures" || fail "cannot make Pictures"
  # Its flag off; the first double click's zoom-or-edit question answered (with the default, zoom); the
  # last browsed folder. One start of the tool: under the sanitizers each start links for a while.
  "$sg_qs" set ShowFirstRun/ShowFirstRunBrowse false --as bool DidShowDoubleClickDlg true --as bool \
    LastBrowsedPathBM "<?xml version=\"1.0\" encoding=\"UTF-8\"?><plist version=\"1.0\"><dict><key>v</key><integer>1</integer><key>path</key><string>$ZELK_HOME/Pictures</string><key>folder</key><true/></dict></plist>" --as bytes >/dev/null ||
    fail "qvsettings: the greeting seen"
}

# gl_off_when_sanitized: in an AddressSanitizer build, Qt's GLX integration is turned off. The X
# server's GL driver, unloaded at exit, leaves a 128-byte block behind that LeakSanitizer reports
# from an unknown module (exit status 1) on some runs and not on others. The release tree keeps the
# GLX road, so the launch's OpenGL probe is still run by these tests there.
gl_off_when_sanitized() {
  if grep -q __asan_init "$VINTREL" 2>/dev/null; then
    QT_XCB_GL_INTEGRATION=none
    export QT_XCB_GL_INTEGRATION
  fi
}

# A browse run under the X server: a fresh home with an empty Pictures folder ($P0) and the
# settings tool ($QS). The grid draws through the raster engine; without the GLX integration the
# launch's OpenGL probe does not load the X server's GL driver, whose unloaded module
# LeakSanitizer reports.
# chart_in_edit WxH: a fresh home and a raw chart of that size ("$T/chart.dng", F) opened in the
# edit module, without GL; returns once the document is shown and the program's window is up
# (EDIT_WINDOW). SRC is the source tree.
chart_in_edit() {
  QT_XCB_GL_INTEGRATION=none
  export QT_XCB_GL_INTEGRATION
  fresh
  SRC=$(cd "$(dirname "$0")/../../.." && pwd)
  F="$T/chart.dng"
  /usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$F" --size "$1" --fill chart >/dev/null || fail "dnggen"
  start --PLUGIN=com.tesquali.ktz.processplugin "$F"
  wait_trace "edit: document shown" 180
  EDIT_WINDOW=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
}
# crop_tool_chosen: the tool well's Crop clicked in the edit window (enabled), its session begun.
crop_tool_chosen() {
  tool_well_clicked P2cr
  wait_trace_after "$MARK" "edit: crop begin " 30
}
# crop_preset_chosen NAME [SHOT]: the crop bar's preset button clicked and its menu's entry NAME
# clicked (the open menu's screen kept as SHOT when given).
crop_preset_chosen() {
  cp_count=$(count_lines "edit: crop preset menu item $1|")
  wait_trace "edit: crop preset button " 30
  click_traced "edit: crop preset button"
  wait_more "$cp_count" "edit: crop preset menu item $1|" 30
  cp_line=$(grep -aF "edit: crop preset menu item $1|" "$T/trace" | tail -n 1)
  [ -z "${2:-}" ] || { sleep 0.3; screenshot "$2" >/dev/null; }
  box_centre "${cp_line#*"$1|"}" 1
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the preset $1"
}
# tool_well_clicked CODE: the tool well's button of CODE (enabled) clicked in the edit window;
# MARK is the trace's line count before the click.
tool_well_clicked() {
  wait_trace "edit: tool well $1 " 60
  set -- $1 $(grep -a "edit: tool well $1 " "$T/trace" | tail -n 1 | sed "s/.*edit: tool well $1 //")
  [ "$6" = enabled ] || fail "$1 is $6 in the tool well"
  xdotool windowactivate --sync "$EDIT_WINDOW" 2>/dev/null || true
  sleep 1
  trace_mark
  xdotool mousemove --sync $(($2 + $4 / 2)) $(($3 + $5 / 2)) click 1 || fail "xdotool click on $1"
}

# crop_drag FROM_X FROM_Y TO_X TO_Y: a press, moves in eight steps and a release.
crop_drag() {
  xdotool mousemove --sync "$1" "$2" mousedown 1 || fail "xdotool press"
  for step in 1 2 3 4 5 6 7 8; do
    xdotool mousemove --sync $(($1 + ($3 - $1) * step / 8)) $(($2 + ($4 - $2) * step / 8)) || fail "xdotool move"
    sleep 0.03
  done
  xdotool mouseup 1 || fail "xdotool release"
}

# crop_screen: the crop's place on the screen at the newest "edit: crop" line: X Y W H; crop_size:
# its size in pixels at 100 % there, CW CH.
crop_screen() {
  set -- $(grep -a "edit: crop [a-z]* [-0-9.e]* .* screen " "$T/trace" | tail -n 1 | sed 's/.* screen //; s/ angle .*//')
  X=$1 Y=$2 W=$3 H=$4
}
crop_size() {
  set -- $(grep -a "edit: crop [a-z]* [-0-9.e]* .* screen " "$T/trace" | tail -n 1 | sed 's/.*edit: crop [a-z]* //; s/ screen .*//')
  CW=$3 CH=$4
}

# transform_corner STEP: the transform outline's first corner on the screen (SX SY) at the newest
# "edit: transform STEP" line.
transform_corner() {
  set -- $(last_line "edit: transform $1 " | sed 's/.* screen //')
  SX=$1 SY=$2
}
# transform_tool_chosen: the tool well's Transform clicked in the edit window (enabled), its session
# begun; BX BY is its outline's first corner on the screen.
transform_tool_chosen() {
  tool_well_clicked P2tr
  wait_trace_after "$MARK" "edit: tool current 35" 30
  wait_trace_after "$MARK" "edit: transform begin " 30
  transform_corner begin
  BX=$SX BY=$SY
}
# transform_moved_right DX: with the Transform tool chosen, a drag of DX points to the right from
# within the photo (FX FY) moves the layer's outline corner DX +- 20 points right on the screen, and
# Return applies it as one "Transform" step; MARK is the trace's line count before the Return.
transform_moved_right() {
  tm_steps=$(count_lines "edit: history Transform")
  # From within the photo (the outline spans the whole photo at fit).
  FX=$((BX + 400)) FY=$((BY + 300))
  trace_mark
  crop_drag "$FX" "$FY" $((FX + $1)) "$FY"
  wait_trace_after "$MARK" "edit: transform moved " 30
  transform_corner moved
  [ $((SX - BX)) -ge $(($1 - 20)) ] && [ $((SX - BX)) -le $(($1 + 20)) ] && [ $((SY - BY)) -ge -2 ] &&
    [ $((SY - BY)) -le 2 ] || fail "the drag moved the layer's corner from $BX $BY to $SX $SY"
  echo "moved by $((SX - BX)) $((SY - BY)) screen points"
  trace_mark
  xdotool key Return || fail "xdotool Return"
  wait_trace_after "$MARK" "edit: transform applied " 30
  wait_trace_after "$MARK" "edit: history Transform" 30
  [ "$(count_lines "edit: history Transform")" -eq $((tm_steps + 1)) ] || fail "not one Transform step"
}

# painted_aspect MARK WANT [TOLERANCE]: waits until a frame painted after the trace's line MARK has
# the proportions WANT (width over height) within TOLERANCE (0.02 unless given).
painted_aspect() {
  pa_deadline=$(($(now_ms) + 30000))
  until tail -n +$(($1 + 1)) "$T/trace" | grep -a "^view: painted .* rect " | awk '$NF >= 300' | tail -n 1 |
      awk -v want="$2" -v tol="${3:-0.02}" '{ a = $(NF - 1) / $NF; ok = a > want * (1 - tol) && a < want * (1 + tol) } END { exit !(NR > 0 && ok) }'; do
    [ "$(now_ms)" -lt "$pa_deadline" ] || fail "no painted frame of proportions $2"
    kill -0 "$P" 2>/dev/null || fail "the program ended"
    sleep 0.05
  done
}


browse_fresh() {
  [ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
  unset ZELK_TEST_HOSTCONFIG
  QS=$(dirname "$VINTREL")/../tools/qvsettings/qvsettings
  [ -x "$QS" ] || fail "no $QS (build qvsettings)"
  QT_XCB_GL_INTEGRATION=none
  export QT_XCB_GL_INTEGRATION
  fresh
  P0="$ZELK_HOME/Pictures"
  mkdir -p "$P0" || fail "cannot make Pictures"
}

# coloured_photos DIR COUNT WxH: the JPEGs DIR/p1.jpg ... DIR/pCOUNT.jpg, each of one colour of its own.
coloured_photos() {
  i=1
  while [ "$i" -le "$2" ]; do
    /usr/bin/convert -size "$3" "xc:rgb($((i * 37 % 256)),$((i * 91 % 256)),$((i * 53 % 256)))" "$1/p$i.jpg" ||
      fail "no convert"
    i=$((i + 1))
  done
}

# made_picture OUT ARGS...: OUT as `convert ARGS... OUT` makes it, from a cache of this user's in the
# temporary folder (0700, owned by the user, else not used). A fractal texture takes ImageMagick
# seconds of processor time, and the sanitizer and release trees run the same tests with the same
# pictures; a picture made without a seed is then one fixed texture too. The cache's name is the
# arguments' digest with OUT's suffix; a new entry is made aside and renamed into place.
made_picture() {
  mp_out=$1
  shift
  mp_dir="${TMPDIR:-/tmp}/vintrel-pictures-$(id -u)"
  mkdir -m 0700 "$mp_dir" 2>/dev/null
  if [ ! -d "$mp_dir" ] || [ -L "$mp_dir" ] || [ ! -O "$mp_dir" ] || [ "$(stat -c %a "$mp_dir")" != 700 ]; then
    /usr/bin/convert "$@" "$mp_out"
    return
  fi
  mp_key=$(printf '%s\n' "$@" "${mp_out##*.}" | md5sum)
  mp_file="$mp_dir/${mp_key%% *}.${mp_out##*.}"
  if [ ! -s "$mp_file" ]; then
    mp_aside="$mp_dir/.new.$$.${mp_out##*.}"
    /usr/bin/convert "$@" "$mp_aside" || { rm -f "$mp_aside"; return 1; }
    mv -f "$mp_aside" "$mp_file" || return 1
  fi
  cp "$mp_file" "$mp_out"
}

# textured_photos DIR COUNT WxH: the JPEGs DIR/p1.jpg ... DIR/pCOUNT.jpg, each a texture of its own.
textured_photos() {
  i=1
  while [ "$i" -le "$2" ]; do
    made_picture "$1/p$i.jpg" -size "$3" plasma:fractal -seed "$i" +noise Gaussian || fail "no convert"
    i=$((i + 1))
  done
}

# slideshow_fresh NAME [SECONDS]: browse_fresh with four JPEGs of one colour each (red, green, blue,
# yellow; 1600x1067) catalogued, sorted by name, slides of SECONDS (1) with fades;
# SHOTS=<screenshots>/NAME emptied, and shot SHOT writing SHOTS/SHOT.png and printing its path.
slideshow_fresh() {
  browse_fresh
  SHOTS=$SCREENSHOTS/$1
  rm -rf "$SHOTS"
  mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
  for c in red green blue yellow; do /usr/bin/convert -size 1600x1067 "xc:$c" "$P0/$c.jpg" || fail "no convert"; done
  catalogue_tool
  "$QC" add "$P0" >/dev/null || fail "qvcatalog add"
  "$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"
  "$QS" set Slideshow/SlideshowDurationInSeconds "${2:-1}" --as int >/dev/null || fail "qvsettings duration"
  "$QS" set Slideshow/SlideshowTransition 1 --as int >/dev/null || fail "qvsettings transition"
}
shot() { screen_png "$SHOTS/$1.png" || fail "no screenshot $1"; echo "$SHOTS/$1.png"; }

# window_frame WINDOW: "X Y W H" of the window's client area on the screen, as the X server has it.
window_frame() {
  xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
    /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}

# catalogued_photos NAME COUNT WxH: browse_fresh with COUNT photos of one colour each in a
# catalogued Pictures (coloured_photos), sorted by name, and SHOTS=<screenshots>/NAME emptied.
catalogued_photos() {
  browse_fresh
  SHOTS=$SCREENSHOTS/$1
  rm -rf "$SHOTS"
  mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
  coloured_photos "$P0" "$2" "$3"
  catalogue_tool
  "$QC" add "$P0" >/dev/null || fail "qvcatalog add"
  "$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"
}

# settle TEXT: waits until a second passes with no new line holding TEXT (an animated zoom writes
# one per step; a loaded machine may deliver the last wheel steps late), at most 20 s.
settle() {
  st_deadline=$(($(now_ms) + 20000))
  st_count=$(count_lines "$1")
  st_since=$(now_ms)
  while [ $(($(now_ms) - st_since)) -lt 1000 ]; do
    kill -0 "$P" 2>/dev/null || fail "the program ended"
    [ "$(now_ms)" -lt "$st_deadline" ] || fail "\"$1\" lines did not settle"
    sleep 0.05
    st_now=$(count_lines "$1")
    if [ "$st_now" != "$st_count" ]; then st_count=$st_now; st_since=$(now_ms); fi
  done
}

# catalogue_tool: sets QC to the catalogue tool built beside the program (or the one $QVCATALOG names).
catalogue_tool() {
  QC=${QVCATALOG:-$(dirname "$VINTREL")/../tools/qvcatalog/qvcatalog}
  [ -x "$QC" ] || fail "no catalogue tool at $QC (QVCATALOG names it)"
}

off() {
  QT_QPA_PLATFORM=offscreen
  QT_QPA_OFFSCREEN_NO_GLX=1
  DBUS_SESSION_BUS_ADDRESS=disabled:
  export QT_QPA_PLATFORM QT_QPA_OFFSCREEN_NO_GLX DBUS_SESSION_BUS_ADDRESS
}

# now_ms: milliseconds of the monotonic clock.
now_ms() {
  uptime_ms
  echo "$UPTIME_MS"
}

# wait_trace TEXT [SECONDS] [FILE]: waits until FILE (default $T/trace) holds TEXT; fails when the
# program ends first or SECONDS (default 60) pass. The shell reads the file itself, on from where
# the last look stopped (a grep every 20 ms cost more processor time than the program it waited on).
wait_trace() { wait_trace_after 0 "$@"; }

# windows_shown: the number of the program's windows shown now; wait_windows_more N [SECONDS]:
# waits until more than N are (a popup list, a dialog: each is a window of its own).
windows_shown() { windows --onlyvisible --pid "$P" --name '' | wc -l; }
wait_windows_more() {
  ww_deadline=$(($(now_ms) + ${2:-30} * 1000))
  until [ "$(windows_shown)" -gt "$1" ]; do
    kill -0 "$P" 2>/dev/null || fail "the program ended before it showed another window"
    [ "$(now_ms)" -lt "$ww_deadline" ] || fail "no new window of the program in time"
    sleep 0.05
  done
}
# wait_windows_back N [WHAT]: waits until at most N of the program's windows are shown (a box or a
# dialog closed); fails saying WHAT stays open.
wait_windows_back() {
  wb_deadline=$(($(now_ms) + 30000))
  until [ "$(windows_shown)" -le "$1" ]; do
    [ "$(now_ms)" -lt "$wb_deadline" ] || fail "${2:-a window of the program} stayed open"
    sleep 0.05
  done
}

# box_focused X Y: the combo box at X Y given the focus as a user does, without a key (a tool may
# take Escape or Return first): a click opens its list (waited for: a window more of the program
# shows), which lays the entry already chosen over the box; a click there takes it again and
# closes the list (the list lets a click through only once the double-click time has passed since
# it opened: clicked again until it closes). The wheel over a box turns it only once it holds the focus.
box_focused() {
  bf_shown=$(windows_shown)
  xdotool mousemove --sync "$1" "$2" click 1 || fail "xdotool"
  wait_windows_more "$bf_shown"
  bf_tries=0
  while [ "$(windows_shown)" -gt "$bf_shown" ]; do
    bf_tries=$((bf_tries + 1))
    [ "$bf_tries" -le 20 ] || fail "the box's list stays open"
    xdotool click 1 || fail "xdotool"
    bf_deadline=$(($(now_ms) + 600))
    while [ "$(windows_shown)" -gt "$bf_shown" ] && [ "$(now_ms)" -lt "$bf_deadline" ]; do sleep 0.05; done
  done
}

# trace_mark: sets MARK to the number of whole lines the trace holds now. Taken before an action
# whose answer is a line the trace may already hold (a state an undo goes back to), it lets
# wait_trace_after MARK TEXT [SECONDS] [FILE] wait for TEXT in the lines after the first MARK only.
trace_mark() {
  MARK=$(wc -l <"$T/trace") || fail "cannot count the trace's lines"
  MARK=$((MARK + 0))
}
wait_trace_after() {
  wt_skip=$1
  shift
  wt_file=${3:-$T/trace}
  uptime_ms
  wt_deadline=$((UPTIME_MS + ${2:-60} * 1000))
  wt_open=
  wt_part=
  while :; do
    if [ -z "$wt_open" ] && [ -f "$wt_file" ] && exec 8<"$wt_file"; then wt_open=1; fi
    if [ -n "$wt_open" ]; then
      while IFS= read -r wt_line <&8; do
        if [ "$wt_skip" -gt 0 ]; then
          wt_skip=$((wt_skip - 1))
          wt_part=
          continue
        fi
        case $wt_part$wt_line in *"$1"*) exec 8<&-; return 0 ;; esac
        wt_part=
      done
      # A line still being written: kept, and read on at the next look.
      wt_part=$wt_part$wt_line
      if [ "$wt_skip" -eq 0 ]; then
        case $wt_part in *"$1"*) exec 8<&-; return 0 ;; esac
      fi
    fi
    if [ -n "${P:-}" ] && ! kill -0 "$P" 2>/dev/null; then fail "the program ended before \"$1\""; fi
    uptime_ms
    if [ "$UPTIME_MS" -ge "$wt_deadline" ]; then fail "no \"$1\" in time"; fi
    sleep 0.02
  done
}

# grid_shown: the grid sorted by name, the program started and its first browse screen, its window,
# the size slider's place and the cell of p1.jpg waited for.
grid_shown() {
  "$QS" set BrowseSortType 4 --as int >/dev/null || fail "qvsettings BrowseSortType"
  start
  wait_trace "browse: first screen complete" 120
  wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
  wait_trace " browse: control size-slider " 30
  grid_cell p1.jpg
}

# screen_right SHOT CHECK...: screenshots into $T/shot.png, with the trace's cell places in
# $T/places, until the command CHECK... prints nothing on its first line (its output in $T/check);
# fails with that line after 60 seconds, keeping the screen as <screenshots>/SHOT_failed.png;
# else the screen is kept as <screenshots>/SHOT.png.
screen_right() {
  sr_shot=$1
  shift
  sr_deadline=$(($(now_ms) + 60000))
  mkdir -p "$SCREENSHOTS"
  while :; do
    screen_png "$T/shot.png" || fail "no screenshot"
    grep -a " browse: \(cell [0-9]\|grid columns\|first screen complete\)" "$T/trace" >"$T/places"
    "$@" >"$T/check" || fail "$*"
    [ -n "$(head -n 1 "$T/check")" ] || break
    kill -0 "$P" 2>/dev/null || fail "the program ended"
    if [ "$(now_ms)" -ge "$sr_deadline" ]; then
      cp "$T/shot.png" "$SCREENSHOTS/${sr_shot}_failed.png"
      fail "$sr_shot: $(head -n 1 "$T/check")"
    fi
    sleep 0.5
  done
  cp "$T/shot.png" "$SCREENSHOTS/$sr_shot.png"
}

# slider_ends CHECK: the size slider's two ends, each by clicks on its groove (a page step each)
# until it goes no further, the left (smallest cells) first; after each end CHECK left or right.
slider_ends() {
  set -- "$1" $(grep -a " browse: control size-slider " "$T/trace" | tail -n 1)
  se_check=$1 se_x=$6 se_y=$(($7 + $9 / 2)) se_w=$8
  for se_end in "$((se_x + 2)):left" "$((se_x + se_w - 3)):right"; do
    se_n=$(count_lines " browse: grid columns ")
    xdotool mousemove --sync "${se_end%%:*}" "$se_y" click --repeat 12 --delay 150 1 || fail "xdotool clicks on the slider"
    wait_more "$se_n" " browse: grid columns " 30
    "$se_check" "${se_end#*:}"
  done
}

# grid_cell NAME: sets X Y (the centre of the grid cell of the photo NAME) from the trace's geometry
# lines (not the "cell renewed/added/removed" lines of a changed listing), the newest; the cells
# are traced as each is laid out, so it waits up to 30 seconds for the first.
grid_cell() {
  gc_deadline=$(($(now_ms) + 30000))
  while :; do
    c_line=$(grep -E " browse: cell [0-9]+ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ " "$T/trace" | grep -F "/$1" | tail -n 1)
    [ -z "$c_line" ] || break
    [ "$(now_ms)" -lt "$gc_deadline" ] || fail "no cell of $1 in the trace"
    sleep 0.05
  done
  box_centre "$c_line" 5
}

# gold SHOT NAME: the gold (rated) pixels in the lower third of NAME's cell, the newest traced.
gold() {
  g_line=$(grep -E " browse: cell [0-9]+ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ " "$T/trace" | grep -F "/$2" | tail -n 1)
  [ -n "$g_line" ] || fail "no cell of $2 in the trace"
  set -- "$1" $(echo "$g_line" | awk '{ print $5, $6, $7, $8 }')
  /usr/bin/python3 - "$@" <<'PY'
import sys
from PIL import Image
shot, x, y, w, h = sys.argv[1], *map(int, sys.argv[2:6])
image = Image.open(shot).convert("RGB")
count = 0
for py in range(y + 2 * h // 3, y + h):
    for px in range(x, x + w):
        r, g, b = image.getpixel((px, py))
        if r > 180 and g > 120 and b < 90 and r - b > 120:
            count += 1
print(count)
PY
}

# menus_fresh NAME COUNT: browse_fresh with COUNT photos of one colour each in Pictures and
# SHOTS=<screenshots>/NAME emptied; menus_start: the program started on them, its window ($win)
# active, the bar's titles traced.
menus_fresh() {
  browse_fresh
  SHOTS=$SCREENSHOTS/$1
  rm -rf "$SHOTS"
  mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
  coloured_photos "$P0" "$2" 320x240
}
menus_start() {
  start
  wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
  win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
  xdotool windowactivate --sync "$win" 2>/dev/null
  wait_trace "browse: menu title Help "
}

# key_traced KEYS TEXT: KEYS pressed (xdotool key) until a new trace line holding TEXT follows;
# pressed again when none has come 20 s after (a key lost on a loaded machine, as a click may be:
# see open_menu), three times at most. For keys whose effect is traced as it happens and which do
# nothing twice over (the browse module's one step of undo, its redo).
key_traced() {
  kt_n=$(count_lines "$2")
  kt_presses=0
  while :; do
    xdotool key $1 || fail "xdotool key $1"
    kt_presses=$((kt_presses + 1))
    kt_deadline=$(($(now_ms) + 20000))
    while [ "$(count_lines "$2")" -le "$kt_n" ] && [ "$(now_ms)" -lt "$kt_deadline" ]; do
      kill -0 "$P" 2>/dev/null || fail "the program ended before \"$2\""
      sleep 0.05
    done
    [ "$(count_lines "$2")" -gt "$kt_n" ] && return 0
    [ "$kt_presses" -lt 3 ] || fail "no new \"$2\" after $kt_presses presses of $1"
    echo "key_traced: no \"$2\" 20 s after $1; pressed again" >&2
  done
}

# menu_title NAME: sets X Y to the centre of the browse menu's title on the bar (the trace's
# "browse: menu title NAME x y w h"); open_menu NAME clicks it and waits for the menu's
# validation ("browse: menu shown NAME ...").
menu_title() {
  # From the text itself: another thread's line may have begun the same line of the file.
  mt_line=$(grep -F "browse: menu title $1 " "$T/trace" | tail -n 1 | sed "s/.*browse: menu title $1 //")
  [ -n "$mt_line" ] || fail "no title of the $1 menu in the trace"
  box_centre "$mt_line" 1
}
open_menu() {
  om_n=$(count_lines "browse: menu shown $1 ")
  om_mapped=$(all_windows)
  menu_title "$1"
  # On a loaded machine a click on a title now and then never reaches the menu bar: the menu is
  # not validated a minute later while the program goes on idle, and a second click opens it at
  # once. Without the menu 20 s after a click (longer than the main thread's stalls there), the
  # title is clicked again, as a user would; three clicks at most.
  om_clicks=0
  while :; do
    # A move with --sync to where the pointer already is waits for a motion that never comes.
    if [ "$(xdotool getmouselocation | awk '{ print $1, $2 }')" = "x:$X y:$Y" ]; then
      xdotool click 1 || fail "xdotool click on the $1 menu"
    else
      xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the $1 menu"
    fi
    om_clicks=$((om_clicks + 1))
    om_deadline=$(($(now_ms) + 20000))
    while [ "$(count_lines "browse: menu shown $1 ")" -le "$om_n" ] && [ "$(now_ms)" -lt "$om_deadline" ]; do
      kill -0 "$P" 2>/dev/null || fail "the program ended before its $1 menu showed"
      sleep 0.05
    done
    [ "$(count_lines "browse: menu shown $1 ")" -gt "$om_n" ] && break
    [ "$om_clicks" -lt 3 ] || fail "no new \"browse: menu shown $1 \" after $om_clicks clicks"
    echo "open_menu: the $1 menu did not show 20 s after click $om_clicks; clicked again" >&2
  done
  # The menu is traced as it is validated, before its popup is mapped: keys sent before the
  # popup takes the keyboard are lost, so the caller's keys wait for it (bounded; they go anyway).
  om_deadline=$(($(now_ms) + 10000))
  while [ "$(all_windows)" -le "$om_mapped" ] && [ "$(now_ms)" -lt "$om_deadline" ]; do sleep 0.05; done
}

# select_all_open_menu COUNT MENU: the grid's COUNT items selected (a click on p1.jpg, then Ctrl+A)
# and the browse menu MENU opened; MARK is the trace's length before it opened.
select_all_open_menu() {
  grid_cell p1.jpg
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on p1.jpg"
  xdotool key --clearmodifiers ctrl+a
  wait_trace "browse: selection $1 of" 30
  trace_mark
  open_menu "$2"
}

# export_with_preset PRESET COUNT SHOT: the grid's COUNT photos selected (a click on p1.jpg, then
# Ctrl+A), File > Export with Preset > PRESET clicked by the traced entries, the submenu's screen
# saved as SHOT first. MARK is the trace's length before the menu opened.
export_with_preset() {
  select_all_open_menu "$2" File
  wait_trace_after "$MARK" "export: preset menu item Export with Preset|" 30
  ep_line=$(grep -aF "export: preset menu item Export with Preset|" "$T/trace" | tail -n 1)
  set -- "$1" "$2" "$3" $(echo "${ep_line#*|}")
  [ "$8" = enabled ] || fail "Export with Preset is disabled: $ep_line"
  # Clicked again when its submenu's entries are not traced 20 s after a click (a click lost on
  # the way, as open_menu's may be); a click on an open submenu's entry keeps it open.
  ep_clicks=0
  until tail -n +$((MARK + 1)) "$T/trace" | grep -aqF "export: preset menu item $1|"; do
    [ "$ep_clicks" -lt 3 ] || fail "no \"export: preset menu item $1|\" after $ep_clicks clicks"
    xdotool mousemove --sync $(($4 + $6 / 2)) $(($5 + $7 / 2)) click 1 || fail "xdotool on Export with Preset"
    ep_clicks=$((ep_clicks + 1))
    ep_deadline=$(($(now_ms) + 20000))
    while ! tail -n +$((MARK + 1)) "$T/trace" | grep -aqF "export: preset menu item $1|" && [ "$(now_ms)" -lt "$ep_deadline" ]; do
      kill -0 "$P" 2>/dev/null || fail "the program ended before the preset's entry showed"
      sleep 0.05
    done
  done
  ep_line=$(grep -aF "export: preset menu item $1|" "$T/trace" | tail -n 1)
  ep_shot=$3
  set -- $(echo "${ep_line#*|}")
  screenshot "$ep_shot" >/dev/null
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on the preset"
}

# web_steps_preset [PAUSE]: the "Web steps" export preset of tests/fixtures/export/web-steps.json
# stored with qvexport, and the logo its watermark names (a white disc on a transparent ground, twice
# as wide as high) kept where the Extras Manager keeps the user's watermarks (category "Logos").
# With PAUSE, each photo's own finish action sleeps PAUSE seconds, so that a test can see the run
# while it runs (an optimised build exports the twelve test photos in a quarter of a second).
web_steps_preset() {
  wsp_qe=$(dirname "$VINTREL")/../tools/qvexport/qvexport
  [ -x "$wsp_qe" ] || fail "no $wsp_qe (build qvexport)"
  wsp_src=$(cd "$(dirname "$0")/../../.." && pwd)
  /usr/bin/convert -size 200x100 xc:none -fill white -draw "ellipse 100,50 95,45 0,360" "$T/logo.png" ||
    fail "no convert"
  wsp_marks="$ZELK_HOME/.local/share/Zelk/Extras 2023/Watermarks/Logos"
  mkdir -p "$wsp_marks" && cp "$T/logo.png" "$wsp_marks/logo.png" || fail "cannot store the logo among the extras"
  /usr/bin/python3 - "$wsp_src/tests/fixtures/export/web-steps.json" "$T/web-steps.json" "${1:-}" <<'PY' ||
import json, sys
preset = json.load(open(sys.argv[1]))
if sys.argv[3]:
    preset["finishActions"] = [{"order": 0, "type": 4, "basis": 0, "time": 2, "data1": "/bin/sleep " + sys.argv[3]}]
json.dump(preset, open(sys.argv[2], "w"))
PY
    fail "cannot write the preset"
  "$wsp_qe" preset add --json "$T/web-steps.json" | grep -q '"name":"Web steps"' || fail "qvexport preset add"
}

# export_report_closed SHOT: the export's report window (a run that ended with failures puts it up)
# saved as SHOT, then closed with Return (Close is its default button); fails when it does not come
# within 30 s or does not close.
export_report_closed() {
  erc_box=$(wait_window 30 --onlyvisible --pid "$P" --name '^Export Report$') || fail "no report of the failed export"
  sleep 1
  screenshot "$1" >/dev/null
  xdotool windowactivate --sync "$erc_box" 2>/dev/null
  xdotool windowfocus --sync "$erc_box" 2>/dev/null
  xdotool key Return || fail "xdotool on the report"
  for _ in $(seq 50); do
    [ -n "$(windows --onlyvisible --pid "$P" --name '^Export Report$')" ] || break
    sleep 0.1
  done
  [ -z "$(windows --onlyvisible --pid "$P" --name '^Export Report$')" ] || fail "the report did not close"
}

# browse_control NAME: CX CY (the centre of the browse control NAME), CLEFT CTOP CW CH and CSTATE from
# the trace's last "browse: control NAME x y w h state" line, which c_line keeps.
browse_control() {
  c_line=$(grep -aF "browse: control $1 " "$T/trace" | tail -n 1)
  [ -n "$c_line" ] || fail "no trace line of the control $1"
  set -- $(echo "$c_line" | awk '{ print $5, $6, $7, $8, $9 }')
  CX=$(($1 + $3 / 2))
  CY=$(($2 + $4 / 2))
  CLEFT=$1
  CTOP=$2
  CW=$3
  CH=$4
  CSTATE=$5
}

# all_windows: every mapped window of the program, the menus' unnamed popups among them.
all_windows() { xdotool search --onlyvisible --pid "$P" 2>/dev/null | wc -l; }

# edit_item MENU TEXT: sets X Y to the middle of the entry TEXT of the shown edit menu MENU (the
# trace's "edit: menu item MENU|TEXT x y w h ..."); edit_title TEXT: to the middle of the edit
# module's bar title TEXT.
edit_item() {
  wait_trace "edit: menu item $1|$2 " 30
  set -- $(grep -F -- "edit: menu item $1|$2 " "$T/trace" | tail -n 1 | sed "s/.*edit: menu item $1|$2 //")
  X=$(($1 + $3 / 2))
  Y=$(($2 + $4 / 2))
}
# edit_pick MENU ITEM: opens the edit module's MENU and clicks ITEM once this opening has traced it
# (an item's line from an earlier opening gives its place before the menu is on the screen again).
edit_pick() { module_menu_pick edit "$1" "$2"; }
edit_title() { module_menu_title edit "$1"; }
# module_menu_pick MODULE MENU ITEM: the same for a module tracing "MODULE: menu title" and
# "MODULE: menu item" lines (edit, resize); module_menu_title MODULE TEXT sets X Y to its title.
module_menu_pick() {
  ep_n=$(count_lines "$1: menu item $2|$3 ")
  module_menu_title "$1" "$2"
  xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
  wait_more "$ep_n" "$1: menu item $2|$3 " 30
  set -- $(last_line "$1: menu item $2|$3 " | sed "s/.*$1: menu item $2|$3 //")
  xdotool mousemove "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" click 1 || fail "xdotool"
}
module_menu_title() {
  wait_trace "$1: menu title $2 " 30
  set -- $(grep -F -- "$1: menu title $2 " "$T/trace" | tail -n 1 | sed "s/.*$1: menu title $2 //")
  X=$(($1 + $3 / 2))
  Y=$(($2 + $4 / 2))
}

# box_spread SHOT X Y W H: the spread of grey levels in the middle half of the box of the screenshot
# SHOT (a textured photo: large; an empty page: about 0).
box_spread() {
  /usr/bin/python3 - "$@" <<'PY'
import sys
from PIL import Image, ImageStat
shot = Image.open(sys.argv[1]).convert('L')
x, y, w, h = (int(v) for v in sys.argv[2:6])
box = (x + w // 4, y + h // 4, x + 3 * w // 4, y + 3 * h // 4)
print(int(ImageStat.Stat(shot.crop(box)).stddev[0]))
PY
}

# box_colour SHOT [X Y W H]: the median colour "R G B" of the middle half of the box of the
# screenshot SHOT (of the whole picture without a box). wait_box_colour NAME X Y W H R G B
# [TOLERANCE]: looks at the box again until that colour is within TOLERANCE (default 30) of R G B in
# each channel, 60 seconds at most, then keeps the screenshot NAME (as screenshot does); fails with
# the colour seen last.
box_colour() {
  /usr/bin/python3 - "$@" <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert('RGB')
box = shot
if len(sys.argv) > 2:
    x, y, w, h = (int(v) for v in sys.argv[2:6])
    box = shot.crop((x + w // 4, y + h // 4, x + 3 * w // 4, y + 3 * h // 4))
channels = [sorted(c.getdata()) for c in box.split()]
print(" ".join(str(c[len(c) // 2]) for c in channels))
PY
}
# middle_grab X Y W H: the middle half of the box on the screen now (the pixels the box's
# functions take from a whole screenshot), as $T/middle.png; a poll looks at it: a crop is encoded
# and read again in a fraction of a whole screen's time, which the program under test then has.
middle_grab() {
  mg_x=$(($1 + $3 / 4)) mg_y=$(($2 + $4 / 4))
  mg_w=$(($1 + 3 * $3 / 4 - mg_x)) mg_h=$(($2 + 3 * $4 / 4 - mg_y))
  import -window root -crop "${mg_w}x${mg_h}+${mg_x}+${mg_y}" +repage "$T/middle.png" || fail "no screenshot of the box $*"
}
wait_box_colour() {
  wb_deadline=$(($(now_ms) + 60000))
  while :; do
    middle_grab "$2" "$3" "$4" "$5"
    wb_seen=$(box_colour "$T/middle.png") || fail "cannot sample the box $2 $3 $4 $5"
    if echo "$wb_seen" | awk -v r="$6" -v g="$7" -v b="$8" -v t="${9:-30}" \
      'function d(a, b) { return a > b ? a - b : b - a } { exit !(d($1, r) <= t && d($2, g) <= t && d($3, b) <= t) }'; then
      screenshot "$1" >/dev/null
      return 0
    fi
    kill -0 "$P" 2>/dev/null || fail "the program ended before $1 showed $6 $7 $8"
    if [ "$(now_ms)" -ge "$wb_deadline" ]; then
      screenshot "$1" >/dev/null
      fail "$1: the box $2 $3 $4 $5 shows $wb_seen, not $6 $7 $8"
    fi
    sleep 0.2
  done
}

# box_centre LINE FIELD: sets X Y to the centre of the box "x y w h" at fields FIELD..FIELD+3 of LINE.
box_centre() {
  set -- $(echo "$1" | awk -v f="$2" '{ print $f, $(f + 1), $(f + 2), $(f + 3) }')
  X=$(($1 + $3 / 2))
  Y=$(($2 + $4 / 2))
}

# click_traced PREFIX [PLACE]: a click on the middle of the newest "PREFIX X Y W H" place in the
# trace, or of PLACE "X Y W H" when given (one of several controls of that name, chosen by the caller).
click_traced() {
  if [ -n "${2:-}" ]; then
    click_centre $2
    return
  fi
  line=$(grep -a "$1 [0-9-]* [0-9-]* [0-9]* [0-9]*\$" "$T/trace" | tail -n 1)
  [ -n "$line" ] || fail "no place of $1 in the trace"
  click_centre ${line#*"$1" }
}
# click_centre X Y W H: a click on the middle of that box.
click_centre() {
  xdotool mousemove $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
}

# share_copy_to_folder COUNT FOLDER SHOTS: the Share button clicked once it is enabled, "Copy to
# Folder..." chosen (screen SHOTS/menu), waited for until COUNT files are ready, FOLDER typed into
# the "Copy to Folder" dialog (screen SHOTS/folder) and Return.
share_copy_to_folder() {
  scf_deadline=$(($(now_ms) + 30000))
  until last_line "share: button " | grep -q " enabled\$"; do
    [ "$(now_ms)" -lt "$scf_deadline" ] || fail "the share button is not enabled: $(last_line "share: button ")"
    sleep 0.1
  done
  set -- "$@" $(last_line "share: button " | sed 's/.*share: button //')
  trace_mark
  xdotool mousemove --sync $(($4 + $6 / 2)) $(($5 + $7 / 2)) click 1 || fail "xdotool on the share button"
  wait_trace_after "$MARK" "share: menu item Copy to Folder...|" 30
  sleep 0.3
  screenshot "$3/menu" >/dev/null
  set -- "$1" "$2" "$3" $(last_line "share: menu item Copy to Folder...|" | sed 's/.*Copy to Folder\.\.\.|//')
  [ "$8" = enabled ] || fail "Copy to Folder... is disabled"
  trace_mark
  xdotool mousemove --sync $(($4 + $6 / 2)) $(($5 + $7 / 2)) click 1 || fail "xdotool on Copy to Folder..."
  wait_trace_after "$MARK" "share: ready $1 files" 120
  scf_dialog=$(wait_window 30 --onlyvisible --pid "$P" --name '^Copy to Folder$') || fail "no Copy to Folder dialog"
  sleep 0.5
  xdotool windowactivate --sync "$scf_dialog" 2>/dev/null || true
  xdotool key --clearmodifiers ctrl+a || fail "xdotool key"
  xdotool type --delay 5 "$2" || fail "xdotool type"
  screenshot "$3/folder" >/dev/null
  xdotool key Return || fail "xdotool key"
}

# share_scratch_emptied: the share job's scratch folder under the home found empty within 20 s
# (the job goes 2 s after the hand-over, and its files with it).
share_scratch_emptied() {
  sse_scratch=$(find "$ZELK_HOME" -type d -name TempShareFolder | head -n 1)
  [ -n "$sse_scratch" ] || fail "no scratch folder under the home"
  sse_deadline=$(($(now_ms) + 20000))
  while [ -n "$(ls -A "$sse_scratch")" ]; do
    [ "$(now_ms)" -lt "$sse_deadline" ] || fail "the scratch folder still holds $(ls "$sse_scratch" | tr '\n' ' ')"
    sleep 0.2
  done
}

# extras_manager_tab KIND: File > Manage Extras... clicked, then the tab KIND (as the trace names
# it) shown; DLG is the Extras Manager's window.
extras_manager_tab() {
  emt_kind=$1
  open_menu File
  wait_trace "browse: menu item File|Manage Extras... " 30
  set -- $(last_line "browse: menu item File|Manage Extras... " | sed 's/.*Manage Extras\.\.\. //')
  trace_mark
  xdotool mousemove --sync "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" click 1 || fail "xdotool click on Manage Extras..."
  wait_trace_after "$MARK" "extras: tab button $emt_kind " 60
  DLG=$(xdotool search --onlyvisible --pid "$P" --name '^Extras Manager$' | head -n 1)
  [ -n "$DLG" ] || fail "no Extras Manager"
  trace_mark
  click_traced "extras: tab button $emt_kind"
  wait_trace_after "$MARK" "extras: tab $emt_kind " 30
}

# presets_rows: the newest "DEPTH:NAME|..." of the Extras Manager's Presets tree, in name order;
# presets_wait_rows ROWS waits until they are ROWS; presets_click_button NAME clicks the Presets
# tab's button NAME once it is enabled.
presets_rows() { last_line "extras: preset tree presets " | sed 's/.* rows //' | tr '|' '\n' | sort | tr '\n' '|' | sed 's/|$//'; }
presets_wait_rows() {
  pwr_deadline=$(($(now_ms) + 60000))
  until [ "$(presets_rows)" = "$1" ]; do
    [ "$(now_ms)" -lt "$pwr_deadline" ] || fail "the Presets tree lists \"$(presets_rows)\", not \"$1\""
    sleep 0.05
  done
}
presets_click_button() {
  pcb_deadline=$(($(now_ms) + 60000))
  until last_line "extras: preset button presets $1 " | grep -q " enabled$"; do
    [ "$(now_ms)" -lt "$pcb_deadline" ] || fail "the button $1 is not enabled: $(last_line "extras: preset button presets $1 ")"
    sleep 0.05
  done
  box_centre "$(last_line "extras: preset button presets $1 ")" 7
  xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
}

# extras_new_category CATEGORY: in the Extras Manager's "Choose Category" dialog, "Add
# Category..." chosen, CATEGORY typed into "Category Name" (screen "category_name"), then OK; MARK
# is set before that OK.
extras_new_category() {
  enc_chooser=$(wait_window 30 --onlyvisible --pid "$P" --name '^Choose Category$') || fail "no Choose Category dialog"
  sleep 0.3
  xdotool windowactivate --sync "$enc_chooser" 2>/dev/null
  xdotool key Home || fail "xdotool Home on the category list"
  enc_name=$(wait_window 30 --onlyvisible --pid "$P" --name '^Category Name$') || fail "no Category Name dialog"
  sleep 0.3
  xdotool windowactivate --sync "$enc_name" 2>/dev/null
  xdotool key ctrl+a || fail "xdotool ctrl+a"
  xdotool type --delay 20 "$1" || fail "xdotool type the category"
  shot category_name >/dev/null
  trace_mark
  xdotool key Return || fail "xdotool Return on the name"
  wait_trace_after "$MARK" "extras: category added $1" 30
  sleep 0.3
  xdotool windowactivate --sync "$enc_chooser" 2>/dev/null
  shot category_chosen >/dev/null
  trace_mark
  xdotool key Return || fail "xdotool Return on OK"
}

# window_active WINDOW [SECONDS]: asks for the window until the X server has it as the active one
# (a window just mapped on a loaded machine may not have the keyboard yet); fails after SECONDS (30).
window_active() {
  wa_deadline=$(($(now_ms) + ${2:-30} * 1000))
  until [ "$(xdotool getactivewindow 2>/dev/null)" = "$1" ]; do
    kill -0 "$P" 2>/dev/null || fail "the program ended before its window $1 was active"
    [ "$(now_ms)" -lt "$wa_deadline" ] || fail "the window $1 never became the active one"
    xdotool windowactivate --sync "$1" 2>/dev/null
    sleep 0.1
  done
}

# window_top WINDOW: a digest of the top three fifths of the window's pixels on the screen (above a
# chooser's name field, whose cursor blinks); window_top_settled WINDOW BEFORE [SECONDS]: waits until
# that digest differs from BEFORE and then stays the same for a second (what the window was asked to
# show is drawn: a chooser's folder listed); fails after SECONDS (30).
window_top() {
  set -- $(window_frame "$1")
  import -window root -crop "${3}x$(($4 * 3 / 5))+${1}+${2}" +repage rgb:- 2>/dev/null | md5sum | cut -d' ' -f1
}
window_top_settled() {
  wt_deadline=$(($(now_ms) + ${3:-30} * 1000))
  wt_last=$2
  wt_since=
  while :; do
    kill -0 "$P" 2>/dev/null || fail "the program ended before its window $1 settled"
    [ "$(now_ms)" -lt "$wt_deadline" ] || fail "the window $1 did not settle on a new picture"
    wt_now=$(window_top "$1")
    if [ "$wt_now" != "$2" ] && [ "$wt_now" = "$wt_last" ]; then
      [ -n "$wt_since" ] || wt_since=$(now_ms)
      [ $(($(now_ms) - wt_since)) -lt 1000 ] || return 0
    else
      wt_since=
    fi
    wt_last=$wt_now
    sleep 0.1
  done
}

# chooser_ready: waits until the file chooser of an Import... ("Import ...") is shown and active,
# its window in CHOOSER; chooser_folder FOLDER: the folder typed and entered in it, then waited for
# until the chooser lists it.
chooser_ready() {
  CHOOSER=$(wait_window 30 --onlyvisible --pid "$P" --name '^Import ') || fail "no chooser after Import..."
  window_active "$CHOOSER"
}
chooser_folder() {
  xdotool type --delay 20 "$1/" || fail "xdotool type the folder"
  cf_before=$(window_top "$CHOOSER")
  xdotool key Return || fail "xdotool Return on the folder"
  window_top_settled "$CHOOSER" "$cf_before"
  window_active "$CHOOSER"
}

# extras_import FOLDER NAMES CATEGORY: Import... of the Extras Manager's shown tab; in its chooser
# (chooser_ready) the folder entered (chooser_folder), then NAMES (quoted names, as the chooser
# takes them) typed (screen "chooser"), then a new category CATEGORY made and chosen
# (extras_new_category); MARK is set before its OK.
extras_import() {
  xdotool windowactivate --sync "$DLG" 2>/dev/null
  xdotool key alt+i || fail "xdotool alt+i on Import"
  chooser_ready
  chooser_folder "$1"
  xdotool type --delay 10 "$2" || fail "xdotool type the names"
  shot chooser >/dev/null
  xdotool key Return || fail "xdotool Return in the chooser"
  extras_new_category "$3"
}

# traced_row PREFIX DEPTH NAME: sets ROW_X ROW_Y to the middle of the newest traced album row
# "PREFIX row DEPTH COUNT X Y W H NAME" (DEPTH a grep pattern: [0-9]* for any).
traced_row() {
  tr_line=$(grep -a "$1 row $2 [0-9-]* [0-9-]* [0-9-]* [0-9]* [0-9]* $3\$" "$T/trace" | tail -n 1)
  [ -n "$tr_line" ] || fail "no row $3 of $1 in the trace"
  set -- ${tr_line#*"$1 row "}
  ROW_X=$(($3 + $5 / 2))
  ROW_Y=$(($4 + $6 / 2))
}

# traced_entry PREFIX TEXT: sets X Y to the middle of the newest traced menu entry
# "PREFIX X Y W H enabled TEXT".
traced_entry() {
  te_line=$(grep -a "$1 [0-9-]* [0-9-]* [0-9]* [0-9]* enabled $2\$" "$T/trace" | tail -n 1)
  [ -n "$te_line" ] || fail "no enabled entry $2 of $1 in the trace"
  set -- ${te_line#*"$1 "}
  X=$(($1 + $3 / 2))
  Y=$(($2 + $4 / 2))
}

# row_colour_red PREFIX: the album row at ROW_X ROW_Y given the colour label Red through its menu
# (traced as "PREFIX menu ..."), waited for until the label command ran.
row_colour_red() {
  trace_mark
  xdotool mousemove --sync "$ROW_X" "$ROW_Y" click 3 || fail "xdotool right click the row"
  wait_trace_after "$MARK" "$1 menu " 30
  traced_entry "$1 menu" "Color"
  xdotool mousemove --sync "$X" "$Y" || fail "xdotool onto Color"
  wait_trace_after "$MARK" " enabled Red" 30
  traced_entry "$1 menu" "Red"
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click Red"
  wait_trace_after "$MARK" " albums: command label " 30
}

# cells_since_mark N: the names of the cells laid out since MARK, sorted, in $T/cells once there
# are N of them (at most 30 s).
cells_since_mark() {
  cs_deadline=$(($(now_ms) + 30000))
  while :; do
    tail -n +"$((MARK + 1))" "$T/trace" | grep -aE " browse: cell [0-9]+ -?[0-9]+ -?[0-9]+ [0-9]+ [0-9]+ " |
      sed 's#.*/##' | sort -u >"$T/cells"
    [ "$(wc -l <"$T/cells")" -ge "$1" ] && break
    [ "$(now_ms)" -lt "$cs_deadline" ] || fail "the cells were not laid out: $(cat "$T/cells")"
    sleep 0.1
  done
}

# local_adjustment_added: on the Local tab an adjustment added, its pane's Exposure shown.
local_adjustment_added() {
  click_traced "edit: tab Local"
  wait_trace "edit: tab selected Local " 30
  wait_trace "edit: add adjustment button" 30
  click_traced "edit: add adjustment button"
  wait_trace "edit: history Add Adjustment" 30
  wait_trace "pane: edit exposureSlider" 30
  sleep 0.5
}

# adjustment_exposure_typed VALUE: the adjustment pane's Exposure typed as VALUE and entered.
adjustment_exposure_typed() {
  click_traced "pane: edit exposureSlider"
  xdotool key ctrl+a || fail "xdotool key"
  xdotool type --delay 40 "$1" || fail "xdotool type"
  xdotool key Return || fail "xdotool key"
}

# pixel_drag X Y STEP N: pressed at X Y, then moved N times by STEP pixels along the row (an event
# each), held a moment and let go.
pixel_drag() {
  xdotool mousemove --sync "$1" "$2" mousedown 1 || fail "xdotool"
  pd_i=0
  while [ "$pd_i" -lt "$4" ]; do
    pd_i=$((pd_i + 1))
    xdotool mousemove "$(($1 + pd_i * $3))" "$2" || fail "xdotool"
  done
  sleep 0.3
  xdotool mouseup 1 || fail "xdotool"
}

# hand_tool_picked: the tool well's pan and zoom button clicked (tool 9), so that a click on the
# canvas moves nothing and paints nothing (an added adjustment makes its brush the current tool).
hand_tool_picked() {
  wait_trace "edit: tool well PTpz " 30
  set -- $(grep -a "edit: tool well PTpz " "$T/trace" | tail -n 1 | sed "s/.*edit: tool well PTpz //")
  trace_mark
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
  wait_trace_after "$MARK" "edit: tool current 9" 30
}

# local_adjustment_bright SHOT: on the Local tab an adjustment added and its Exposure set to 1; waits
# until the box CORNER is 25 levels above BEFORE (BRIGHT its level then), then picks the View tool
# and clicks OUTSIDE so that the keys go to the module again (with the Adjustment Brush the Add
# made current, that click would paint the new adjustment in where the brush reaches the photo).
local_adjustment_bright() {
  local_adjustment_added
  adjustment_exposure_typed 1
  wait_corner "$1" above $((BEFORE + 25))
  BRIGHT=$CORNER_LEVEL
  xdotool windowactivate --sync "$win" 2>/dev/null
  hand_tool_picked
  xdotool mousemove $OUTSIDE click 1 || fail "xdotool"
  sleep 0.3
}

# row_pick GROUP CODE TOOL [N]: the GROUP button of the edit module's tool well clicked, which
# shows the group's row of tool buttons under the well ("tools: row shown GROUP CODE:enabled|
# disabled ..."); then the row's button CODE (with N: the row's N-th button, for a group whose
# buttons share one code) is clicked where this showing painted it ("tools: row GROUP N CODE X Y W H
# enabled|disabled SHOWING", SHOWING counting the row's showings); TOOL then the current tool.
# MARK is left before the first click, so that a caller waits for what the pick made after it.
row_pick() {
  wait_trace "edit: tool well $1 " 60
  rp_group=$1 rp_code=$2 rp_tool=$3 rp_index=${4:-[0-9]*}
  set -- $(grep -a "edit: tool well $rp_group " "$T/trace" | tail -n 1 | sed "s/.*edit: tool well $rp_group //")
  [ "$5" = enabled ] || fail "$rp_group is $5 in the tool well"
  trace_mark
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
  wait_trace_after "$MARK" "tools: row shown $rp_group " 30
  listed=$(last_line "tools: row shown $rp_group " | sed "s/.*tools: row shown $rp_group //")
  echo "row $rp_group: $listed"
  case "$listed" in *"$rp_code":enabled*) ;; *) fail "$rp_code is not offered: $listed" ;; esac
  rp_shown=$(grep -ac "tools: row shown $rp_group " "$T/trace")
  rp_deadline=$(($(now_ms) + 60000))
  while :; do
    rp_line=$(grep -a "tools: row $rp_group $rp_index $rp_code [0-9-]* [0-9-]* [0-9]* [0-9]* enabled $rp_shown\$" "$T/trace" | tail -n 1)
    [ -n "$rp_line" ] && break
    kill -0 "$P" 2>/dev/null || fail "the program ended before the $rp_group row was painted"
    [ "$(now_ms)" -lt "$rp_deadline" ] || fail "no place of $rp_code in the $rp_group row's showing $rp_shown"
    sleep 0.1
  done
  set -- $(echo "$rp_line" | sed "s/.*tools: row $rp_group [0-9]* $rp_code //")
  rp_mark=$MARK
  trace_mark
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
  wait_trace_after "$MARK" "edit: tool current $rp_tool" 30
  MARK=$rp_mark
}

# pick_mask_brush: the Masking Brush from the Mask group's row.
pick_mask_brush() { row_pick Mask PTm2 3; }

# pick_refine_tool CODE NUMBER: tool CODE from the Refine group's row; NUMBER then the current tool.
pick_refine_tool() { row_pick Refine "$1" "$2"; }

# drag_along X0 X1 Y: a left drag along the row Y from X0 to X1 in steps of 12 px.
drag_along() {
  xdotool mousemove --sync "$1" "$3" mousedown 1 || fail "xdotool"
  da_x=$1
  while [ "$da_x" -lt "$2" ]; do
    da_x=$((da_x + 12))
    xdotool mousemove --sync "$da_x" "$3" || fail "xdotool"
  done
  xdotool mouseup 1 || fail "xdotool"
}

# brush_bar_value NAME VALUE: types VALUE into the edit field of the brush bar's slider NAME
# (maskBrushSize, maskBrushFeather, ...); entered, the keys go to the module again.
brush_bar_value() {
  wait_trace "edit: brush bar $1Edit " 30
  click_traced "edit: brush bar $1Edit"
  xdotool key ctrl+a || fail "xdotool key"
  xdotool type --delay 40 "$2" || fail "xdotool type"
  xdotool key Return || fail "xdotool key"
  sleep 0.3
}

# count_lines TEXT: the trace lines holding TEXT; last_line TEXT: the last of them.
# wait_more N TEXT [SECONDS]: waits until the trace holds more than N lines holding TEXT.
# A stall line, "stall MS after LINE until LINE", names other lines (spaces as underscores): it never counts as one of them.
count_lines() { grep -F -- "$1" "$T/trace" | grep -vc '^[0-9]* stall [0-9]* after '; }
wait_more() {
  wm_deadline=$(($(now_ms) + ${3:-60} * 1000))
  while [ "$(count_lines "$2")" -le "$1" ]; do
    kill -0 "$P" 2>/dev/null || fail "the program ended before a new \"$2\""
    [ "$(now_ms)" -lt "$wm_deadline" ] || fail "no new \"$2\" in time"
    sleep 0.05
  done
}
last_line() { grep -F -- "$1" "$T/trace" | grep -v '^[0-9]* stall [0-9]* after ' | tail -n 1; }
# open_detail NAME: a double click on NAME's grid cell, then waits for the single-photo view.
open_detail() {
  grid_cell "$1"
  xdotool mousemove --sync "$X" "$Y" click --repeat 2 --delay 80 1 || fail "xdotool double click"
  wait_trace "browse: view detail" 30
}
# wait_strip_traced N [SECONDS]: waits until the strip, centred on its selection after a switch to
# the single-photo view, has traced its cells anew (more than N "filmstrip: cell " lines) and the
# selection line that follows them. A selection change alone also writes "filmstrip: selected ".
wait_strip_traced() {
  ws_deadline=$(($(now_ms) + ${2:-60} * 1000))
  while ! awk -v n="$1" '/ filmstrip: cell /{ c++ } / filmstrip: selected / && c > n { f = 1 } END { exit !f }' "$T/trace"; do
    kill -0 "$P" 2>/dev/null || fail "the program ended before the strip traced its cells"
    [ "$(now_ms)" -lt "$ws_deadline" ] || fail "the strip traced no cells in time"
    sleep 0.05
  done
}
# strip_pictured SHOT [SECONDS]: waits until every strip cell last traced ("filmstrip: cell INDEX X
# Y W H PATH", the last line of each index) shows its own photo, and keeps that screen in SHOT: the
# middle of the cell (a grey placeholder there is a cell without a picture) matches the middle of
# the photo's file within 40 per channel (a folder's cell is left out). Fails naming the cells that never did.
strip_pictured() {
  sp_deadline=$(($(now_ms) + ${2:-20} * 1000))
  while :; do
    screen_png "$1" || fail "no screenshot $1"
    sp_bad=$(/usr/bin/python3 - "$1" "$T/trace" <<'PY'
import os
import sys
from PIL import Image
screen = Image.open(sys.argv[1]).convert("RGB")
cells = {}
for line in open(sys.argv[2], errors="replace"):
    if " filmstrip: cell " not in line:
        continue
    f = line.split()
    i = f.index("cell")
    cells[f[i + 1]] = (int(f[i + 2]), int(f[i + 3]), int(f[i + 4]), int(f[i + 5]), " ".join(f[i + 6:]))
def middle(image, x, y):
    px = sorted(image.getpixel((x + dx, y + dy)) for dx in range(-3, 4) for dy in range(-3, 4))
    return px[len(px) // 2]
bad = []
for index, (x, y, w, h, path) in sorted(cells.items(), key=lambda c: int(c[0])):
    if os.path.isdir(path):
        continue  # a folder's cell shows its folder picture, not a photo's
    photo = Image.open(path).convert("RGB")
    want = middle(photo, photo.width // 2, photo.height // 2)
    got = middle(screen, x + w // 2, y + h // 2)
    if max(abs(a - b) for a, b in zip(want, got)) > 40:
        bad.append("cell %s (%s) shows %s, its photo %s" % (index, path.rsplit("/", 1)[-1], got, want))
if not cells:
    bad.append("no strip cells traced")
print("; ".join(bad))
PY
) || fail "cannot sample the strip's cells in $1"
    [ -n "$sp_bad" ] || return 0
    [ "$(now_ms)" -lt "$sp_deadline" ] || fail "strip cells without their pictures: $sp_bad"
    sleep 0.2
  done
}
# menu_item ID: sets X Y to the centre of the last traced menu entry of that id, and ENABLED.
menu_item() {
  mi_line=$(grep -F "menu: item $1 " "$T/trace" | tail -n 1)
  [ -n "$mi_line" ] || fail "no menu entry $1 in the trace"
  box_centre "$mi_line" 5
  ENABLED=$(echo "$mi_line" | awk '{ print $9 }')
}

# browse_menu_entry MENU TEXT: a click on the open browse menu's entry TEXT, which must be enabled.
browse_menu_entry() {
  me_line=$(grep -aF "browse: menu item $1|$2 " "$T/trace" | tail -n 1)
  [ -n "$me_line" ] || fail "no entry $2 of the $1 menu in the trace"
  echo "$me_line" | grep -q ' enabled$' || fail "$1 > $2 is disabled: $me_line"
  box_centre "${me_line#*"$1|$2 "}" 1
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on $2"
}

# embed_metadata_answered N: Photo > "Embed Metadata" chosen, its question (screenshot
# 01_embed_question in $SHOTS; it has no default button) answered with a click on OK, and the run
# done with N files written.
embed_metadata_answered() {
  em_q=$(count_lines "metadata: embed question ")
  browse_menu_entry Photo "Embed Metadata"
  wait_more "$em_q" "metadata: embed question " 60
  shot 01_embed_question >/dev/null
  em_n=$(count_lines "metadata: embed done ")
  click_traced "metadata: embed question"
  wait_more "$em_n" "metadata: embed done " 120
  last_line "metadata: embed done " | grep -q "embed done $1 written 0 skipped" ||
    fail "the embed: $(last_line 'metadata: embed done ')"
}

# cell_menu_choose NAME ID: a right click on NAME's grid cell opens the browse menu; its entry ID,
# which must be enabled, is clicked.
cell_menu_choose() {
  grid_cell "$1"
  cm_count=$(count_lines "menu: item $2 ")
  xdotool mousemove --sync "$X" "$Y" click 3 || fail "xdotool right click on $1"
  wait_more "$cm_count" "menu: item $2 " 30
  menu_item "$2"
  [ "$ENABLED" = 1 ] || fail "menu entry $2 is disabled on $1: $mi_line"
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on menu entry $2"
}

# cell_dragged NAME X Y: a left drag from the middle of NAME's grid cell to X Y in ten steps, let go
# there once the grid traced that it accepts the drag there.
cell_dragged() {
  grid_cell "$1"
  cd_from_x=$X cd_from_y=$Y
  cd_seen=$(count_lines "browse: drag over $2 $3 accepted")
  xdotool mousemove --sync "$cd_from_x" "$cd_from_y" mousedown 1 || fail "xdotool mousedown"
  cd_step=1
  while [ "$cd_step" -le 10 ]; do
    xdotool mousemove --sync $((cd_from_x + ($2 - cd_from_x) * cd_step / 10)) $((cd_from_y + ($3 - cd_from_y) * cd_step / 10))
    sleep 0.05
    cd_step=$((cd_step + 1))
  done
  # Let go only once the grid answered the drag at the target: on a loaded machine the drag can
  # begin after the pointer got there, so the pointer is nudged until the answer comes.
  cd_deadline=$(($(now_ms) + 60000))
  while [ "$(count_lines "browse: drag over $2 $3 accepted")" -le "$cd_seen" ]; do
    [ "$(now_ms)" -lt "$cd_deadline" ] || fail "the drag of $1 was never accepted at $2 $3"
    sleep 0.2
    xdotool mousemove --sync $(($2 + 1)) "$3" mousemove --sync "$2" "$3"
  done
  xdotool mouseup 1 || fail "xdotool mouseup"
}

# source_row PANE PATH: sets X Y (the centre of the last traced row of PATH in the sources pane).
source_row() {
  sr_line=$(grep -F "sources: row $1 " "$T/trace" | grep -F " $2" | tail -n 1)
  [ -n "$sr_line" ] || fail "no row of $2 in the $1 pane"
  box_centre "$sr_line" 6
}

# catalogued_shoots: the catalogued folders A=<home>/Shoots/Alpha (2 photos) and
# B=<home>/Shoots/Beta (3 photos), each with a "Day 1" folder, shown in the combined left tab.
catalogued_shoots() {
  A="$ZELK_HOME/Shoots/Alpha"
  B="$ZELK_HOME/Shoots/Beta"
  mkdir -p "$A/Day 1" "$B/Day 1" || fail "cannot make the folders"
  coloured_photos "$A" 2 160x120
  coloured_photos "$B" 3 160x120
  "$QC" add "$A" >/dev/null || fail "qvcatalog add $A"
  "$QC" add "$B" >/dev/null || fail "qvcatalog add $B"
  "$QS" set ShowLegacyBrowseTab true --as bool >/dev/null || fail "qvsettings ShowLegacyBrowseTab"
}

# start_shoots: catalogued_shoots, then the program started and shown with both folders as rows
# of the catalog pane and the grid filled.
start_shoots() {
  catalogued_shoots
  start
  wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
  wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
  # The folder the browse module opened at start may join them.
  wait_row catalog "$A"
  wait_row catalog "$B"
  wait_trace "browse: grid filled" 60
}

# wait_row PANE PATH [SECONDS]: waits until the pane's rows traced hold one of PATH.
wait_row() {
  wr_deadline=$(($(now_ms) + ${3:-60} * 1000))
  until grep -F "sources: row $1 " "$T/trace" | grep -qF " $2"; do
    kill -0 "$P" 2>/dev/null || fail "the program ended before a row of $2"
    [ "$(now_ms)" -lt "$wr_deadline" ] || fail "no row of $2 in the $1 pane in time"
    sleep 0.05
  done
}

# trace_ms TEXT: the milliseconds of the first trace line holding TEXT.
trace_ms() {
  grep -F -- "$1" "$T/trace" | head -n 1 | awk '{ print $1 }'
}

# The trace of an earlier start is emptied before the program starts (its own redirection does that
# only once it runs), so a wait that follows never reads a line of the earlier run.
start() {
  : >"$T/trace"
  ZELK_STARTUP_TRACE=1 "$VINTREL" "$@" >"$T/stdout" 2>"$T/trace" &
  P=$!
  wait_trace "HMApplication did finish launching end>"
}

# start_only: runs the program like start without waiting for anything.
start_only() {
  : >"$T/trace"
  ZELK_STARTUP_TRACE=1 "$VINTREL" "$@" >"$T/stdout" 2>"$T/trace" &
  P=$!
}

# wait_exit SECONDS: waits until the program has ended by itself; its status in STATUS.
wait_exit() {
  we_deadline=$(($(now_ms) + $1 * 1000))
  while kill -0 "$P" 2>/dev/null; do
    [ "$(now_ms)" -lt "$we_deadline" ] || fail "the program did not end after the close"
    sleep 0.1
  done
  wait "$P"
  STATUS=$?
  P=
}

# stop [SIGNAL]: sends SIGNAL (default TERM) and waits; the exit status is in $STATUS and the
# time from the signal to the exit in $STOP_MS.
stop() {
  st_start=$(now_ms)
  kill -"${1:-TERM}" "$P"
  wait "$P"
  STATUS=$?
  STOP_MS=$(($(now_ms) - st_start))
  P=
}
# stop_within SECONDS SHOT WHY: as stop TERM, but a quit that has not ended within SECONDS fails
# ("still running SECONDS s after SIGTERM WHY") with the screen kept as SHOT: a hung quit shows its
# reason there (stop waits for ever).
stop_within() {
  st_start=$(now_ms)
  kill -TERM "$P"
  sw_waited=0
  while kill -0 "$P" 2>/dev/null && [ "$sw_waited" -lt $(($1 * 10)) ]; do sleep 0.1; sw_waited=$((sw_waited + 1)); done
  if kill -0 "$P" 2>/dev/null; then
    screenshot "$2" >/dev/null
    fail "still running $1 s after SIGTERM $3"
  fi
  wait "$P"
  STATUS=$?
  P=
  STOP_MS=$(($(now_ms) - st_start))
}

log() {
  find "$ZELK_HOME" -name '* Log.txt' -type f | head -n 1
}

# screen_png FILE: the whole screen as the PNG FILE (under an X server only), through the tree's
# xshot (one request to the server, fast compression), else ImageMagick's import, which takes
# several times its processor time for the same pixels.
screen_png() {
  sp_tool=$(dirname "$VINTREL")/../tools/xshot/xshot
  if [ -x "$sp_tool" ]; then
    "$sp_tool" "$1"
  else
    import -window root "$1"
  fi
}

# screenshot NAME: the screen as <build>/screenshots/NAME.png (under an X server only).
screenshot() {
  mkdir -p "$SCREENSHOTS"
  screen_png "$SCREENSHOTS/$1.png" || fail "no screenshot $1"
  echo "$SCREENSHOTS/$1.png"
}

# unprivileged COMMAND...: runs COMMAND without root's right to write where permissions say no
# (as root a 0555 folder refuses nobody otherwise); as any other user it runs as it is.
unprivileged() {
  if [ "$(id -u)" = 0 ]; then
    setpriv --bounding-set -dac_override,-dac_read_search,-fowner "$@"
  else
    "$@"
  fi
}

# as_user COMMAND...: COMMAND in place of this (sub)shell, without root's right to write where
# permissions say no; run it in a backgrounded subshell, so that $! is the command's own id.
as_user() {
  if [ "$(id -u)" = 0 ]; then
    exec setpriv --bounding-set -dac_override,-dac_read_search,-fowner "$@"
  fi
  exec "$@"
}

# conduit_home: the conduit client (CONDUITCLIENT, else the build's) finds the running program
# through the registry in its user's home, so HOME becomes ZELK_HOME; a client started in the
# background (its id in C) is killed at the end.
conduit_home() {
  CONDUITCLIENT=${CONDUITCLIENT:-$(dirname "$VINTREL")/../tools/conduitclient/conduitclient}
  [ -x "$CONDUITCLIENT" ] || fail "no conduitclient at $CONDUITCLIENT"
  HOME="$ZELK_HOME"
  export HOME
  C=
  trap conduit_cleanup EXIT
}
conduit_cleanup() {
  [ -n "$C" ] && kill -KILL "$C" 2>/dev/null
  cleanup
}

# program_unprivileged: VINTREL becomes a wrapper that starts the program through
# scripts/unprivileged.sh (as root, without the right to pass permissions; the same process id),
# so a folder made read-only refuses the program as it refuses a user.
program_unprivileged() {
  pu_real=$VINTREL
  pu_runner="$(cd "${ZELK_SOURCE_DIR:-$(dirname "$0")/../../..}" && pwd)/scripts/unprivileged.sh"
  VINTREL="$T/vintrel-unprivileged"
  printf '#!/bin/sh\nexec "%s" "%s" "$@"\n' "$pu_runner" "$pu_real" >"$VINTREL" && chmod +x "$VINTREL" ||
    fail "no wrapper of the program"
}

# import_open SOURCE: File > Import from Device... clicked by its traced entry; waits for the
# grid of the source named SOURCE and the dialog's Import button.
import_open() {
  io_source=$1
  trace_mark
  open_menu File
  wait_trace_after "$MARK" "browse: menu item File|Import from Device... " 30
  io_line=$(last_line "browse: menu item File|Import from Device... ")
  case $io_line in *" enabled") ;; *) fail "Import from Device... is not enabled: $io_line" ;; esac
  set -- ${io_line#*"Import from Device... "}
  xdotool mousemove --sync "$(($1 + $3 / 2))" "$(($2 + $4 / 2))" click 1 || fail "xdotool click on Import from Device..."
  wait_trace_after "$MARK" "import: grid $io_source " 60
  wait_trace_after "$MARK" "import: button Import " 30
}

# The edit module's develop column: column_wheel_place sets wx wy to its margin left of the
# sliders (a wheel over a slider would move it) and screen_h to the screen's height;
# scroll_to TEXT then steps the wheel there until the traced control holding TEXT lies in the
# upper three fifths of the screen, or the column can scroll no further (its place stays the same
# over two steps).
column_wheel_place() {
  screen_h=$(xdpyinfo | awk '/dimensions:/ { split($2, d, "x"); print d[2] }')
  set -- $(last_line "pane: widget exposureSlider ")
  wx=$(($5 - 4))
  wy=$(($6 + 11))
}
scroll_to() {
  last=-1
  same=0
  n=0
  while :; do
    y=$(last_line "$1" | awk '{ y = $6 } END { print y + 0 }')
    [ "$y" -gt 0 ] && [ "$y" -lt $((screen_h * 3 / 5)) ] && return 0
    if [ "$y" -gt 0 ] && [ "$y" = "$last" ]; then same=$((same + 1)); else same=0; fi
    [ "$same" -ge 2 ] && return 0
    last=$y
    n=$((n + 1))
    [ "$n" -le 60 ] || fail "$1never scrolled into view"
    xdotool mousemove "$wx" "$wy" click 5 || fail "xdotool wheel"
    sleep 0.25
  done
}

# The edit view's frames: photo_rect sets rect to the photo's rectangle on the screen ("x y w h",
# the largest painted one: the navigator's overview paints too); input_serial TEXT prints the
# serial of the last "pane: input SERIAL ... TEXT" line; wait_input_painted SERIAL waits until the
# view has painted the photo's rectangle in a frame that carries that input or a newer one.
photo_rect() {
  rect=$(grep -a "view: painted generation" "$T/trace" | sed 's/.* rect //' | awk '{ print $3 * $4, $0 }' | sort -n | tail -n 1 | cut -d' ' -f2-)
  [ -n "$rect" ] || fail "no photo rectangle in the view's trace"
}
input_serial() {
  grep -a "pane: input .* $1" "$T/trace" | tail -n 1 | awk '{ for (i = 1; i <= NF; ++i) if ($i == "input") { print $(i + 1); exit } }'
}
wait_input_painted() {
  wip_deadline=$(($(now_ms) + 30000))
  while [ "$(grep -aE "view: painted generation [0-9]+ input [0-9]+ .* rect $rect\$" "$T/trace" |
            grep -aoE "input [0-9]+" | awk '{ print $2 }' | sort -n | tail -n 1)" -lt "$1" ] 2>/dev/null ||
        ! grep -aqE "view: painted generation [0-9]+ input [0-9]+ .* rect $rect\$" "$T/trace"; do
    [ "$(now_ms)" -lt "$wip_deadline" ] || fail "no painted frame with input $1"
    kill -0 "$P" 2>/dev/null || fail "the program ended"
    sleep 0.05
  done
}

# photo_difference A B X Y W H: the largest difference of a colour sample between the screenshots A
# and B inside the box (2 pixels in from its edges, where the photo's frame is drawn).
photo_difference() {
  /usr/bin/python3 -c 'import sys
from PIL import Image, ImageChops
a, b = (Image.open(p).convert("RGB") for p in sys.argv[1:3])
x, y, w, h = map(int, sys.argv[3:7])
box = (x + 2, y + 2, x + w - 2, y + h - 2)
print(max(hi for _, hi in ImageChops.difference(a.crop(box), b.crop(box)).getextrema()))' "$@"
}
# mean SHOT [X Y W H]: the mean grey of the middle half of the box of the screenshot SHOT (of the
# whole picture without a box).
mean() {
  /usr/bin/python3 -c 'import sys
from PIL import Image, ImageStat
im = Image.open(sys.argv[1]).convert("L")
if len(sys.argv) > 2:
    x, y, w, h = map(int, sys.argv[2:6])
    im = im.crop((x + w // 4, y + h // 4, x + 3 * w // 4, y + 3 * h // 4))
print(int(ImageStat.Stat(im).mean[0]))' "$@"
}
# until_mean NAME SECONDS CONDITION: looks at the middle half of the photo (at rect) until the shell
# CONDITION holds on $MEAN, its mean grey, then keeps the screenshot NAME.
until_mean() {
  um_name=$1 um_deadline=$(($(now_ms) + $2 * 1000))
  shift 2
  while :; do
    middle_grab $rect
    MEAN=$(mean "$T/middle.png")
    if eval "$@"; then
      screenshot "$um_name" >/dev/null
      return 0
    fi
    if [ "$(now_ms)" -ge "$um_deadline" ]; then
      screenshot "$um_name" >/dev/null
      fail "$um_name: not shown in time (mean $MEAN)"
    fi
    sleep 0.3
  done
}

# defaults_mean RAW: the mean brightness (0-255) of RAW developed at its defaults, from a copy
# developed by $HMDOC beside the test's files. A grid cell without settings shows the raw's own
# preview or, once a render of it at its defaults is made (a render job queued while the photo
# still had settings may end after they went), that render: both are its plain look.
defaults_mean() {
  dm_dir="$T/defaults.$(basename "$1")"
  mkdir -p "$dm_dir" && cp "$1" "$dm_dir/probe.dng" || fail "cannot copy $1 to develop it"
  "$HMDOC" edit-session "$dm_dir/probe.dng" --render "$dm_dir/probe.png" >/dev/null || fail "cannot develop $1"
  /usr/bin/python3 -c "
from PIL import Image, ImageStat
print(round(sum(ImageStat.Stat(Image.open('$dm_dir/probe.png').convert('RGB')).mean) / 3))" ||
    fail "cannot measure the render of $1"
}

# grey NAME X Y W H: the grey level of the middle of the box on a new screenshot NAME.
grey() {
  g_shot=$(screenshot "$1") || exit 1
  box_colour "$g_shot" "$2" "$3" "$4" "$5" | awk '{ print int(($1 + $2 + $3) / 3) }'
}
# warmth SHOT X Y W H: the box's red less its blue, plus 255 (so never negative).
warmth() {
  w_shot=$(screenshot "$1") || exit 1
  box_colour "$w_shot" "$2" "$3" "$4" "$5" | awk '{ print $1 - $3 + 255 }'
}
# wait_warmth SHOT X Y W H above|below LEVEL: until the box's warmth is above (below) LEVEL, within
# a minute; the warmth in WARM_NOW.
wait_warmth() {
  ww_deadline=$(($(now_ms) + 60000))
  while :; do
    WARM_NOW=$(warmth "$1" $2 $3 $4 $5) || exit 1
    if [ "$6" = below ]; then [ "$WARM_NOW" -lt "$7" ] && return 0; else [ "$WARM_NOW" -gt "$7" ] && return 0; fi
    [ "$(now_ms)" -lt "$ww_deadline" ] || fail "$1: the warmth stays at $WARM_NOW, not $6 $7"
    sleep 0.2
  done
}
# pane_category_chosen NAME: the effect pane's category combo clicked and NAME typed into it and
# taken: exactly one history step more, "Category".
pane_category_chosen() {
  pc_steps=$(count_lines "edit: history ")
  trace_mark
  click_traced "pane: combo categoryComboBox"
  sleep 0.6
  xdotool type --delay 60 "$1" || fail "xdotool type"
  sleep 0.3
  xdotool key Return || fail "xdotool key"
  wait_trace_after "$MARK" "edit: history Category" 30
  [ "$(count_lines "edit: history ")" -eq $((pc_steps + 1)) ] ||
    fail "$(($(count_lines "edit: history ") - pc_steps)) history steps for the category"
}

# checker_png FILE [MODE]: a 64 x 64 checker of 8-pixel black and white squares as the PNG FILE,
# grey unless MODE names another of the picture library's modes (RGB).
checker_png() {
  /usr/bin/python3 -c 'import sys
from PIL import Image
im = Image.new("L", (64, 64))
im.putdata([255 * ((x // 8 + y // 8) % 2) for y in range(64) for x in range(64)])
im.convert(sys.argv[2]).save(sys.argv[1])' "$1" "${2:-L}" || fail "no checker $1"
}

# grey_photo_edited: a flat grey 600 x 400 photo ($F) opened in the edit module (edit_started), its
# place on the screen in X0 Y0 W H.
grey_photo_edited() {
  F="$T/grey.png"
  /usr/bin/convert -size 600x400 "xc:rgb(128,128,128)" "$F" || fail "no convert"
  edit_started
  set -- $rect
  X0=$1 Y0=$2 W=$3 H=$4
}

# checker_correlation PNG CHECKER [TURNS]: the correlation (per cent) of the photo's grey levels on
# the screenshot PNG (the photo at X0 Y0 W H) with the picture CHECKER turned TURNS quarters
# clockwise and stretched over the photo, inside its border (a twelfth of each side in).
checker_correlation() {
  /usr/bin/python3 -c 'import sys
from PIL import Image
x, y, w, h, turns = map(int, sys.argv[3:8])
shot = Image.open(sys.argv[1]).convert("L").crop((x, y, x + w, y + h))
checker = Image.open(sys.argv[2]).convert("L")
for _ in range(turns):
    checker = checker.transpose(Image.Transpose.ROTATE_270)
checker = checker.resize((w, h), Image.BILINEAR)
inside = (w // 12, h // 12, w - w // 12, h - h // 12)
a, b = list(shot.crop(inside).getdata()), list(checker.crop(inside).getdata())
n = len(a)
ma, mb = sum(a) / n, sum(b) / n
cov = sum((p - ma) * (q - mb) for p, q in zip(a, b))
va = sum((p - ma) ** 2 for p in a) ** 0.5
vb = sum((q - mb) ** 2 for q in b) ** 0.5
print(int(100 * cov / (va * vb)) if va and vb else 0)' "$1" "$2" $X0 $Y0 $W $H "${3:-0}"
}

# edit_closed: the edit module's window ($win) closed with Alt+F4 and the program's exit waited
# for, its status 0 (the settings saved on the way out).
edit_closed() {
  xdotool windowactivate --sync "$win" 2>/dev/null
  xdotool key alt+F4 || fail "xdotool"
  wait_exit 120
  [ "$STATUS" -eq 0 ] || fail "exit status $STATUS after the close"
}
# edit_started: the program started on $F in the edit module under the window manager; returns
# once its window ($win) shows and the view has painted the photo, its place on the screen in rect.
edit_started() {
  start --PLUGIN=com.tesquali.ktz.processplugin "$F"
  wait_trace "edit: document shown" 180
  win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
  xdotool windowactivate --sync "$win" 2>/dev/null
  wait_trace "view: painted generation" 60
  sleep 1
  photo_rect
}
# dusty_in_edit SHOT COLOUR [CONVERT...]: a 600 x 400 grey gradient with a spot of COLOUR (radius 6,
# at two thirds across and half way down; CONVERT: more of ImageMagick's operators, as -blur 0x2)
# as $F, opened in the edit module under the window manager ($win) and painted; SX SY the spot's
# middle on the screen, SPOT a box on it, NEAR one on the gradient above it; open_spot and
# open_near their greys in the screenshot SHOT.
dusty_in_edit() {
  [ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
  QT_XCB_GL_INTEGRATION=none
  export QT_XCB_GL_INTEGRATION
  fresh
  F="$T/dusty.png"
  di_shot=$1 di_colour=$2
  shift 2
  /usr/bin/convert -size 400x600 "gradient:rgb(170,170,170)-rgb(110,110,110)" -rotate 90 \
    -fill "$di_colour" -draw "circle 300,200 306,200" "$@" "$F" || fail "no convert"
  edit_started
  set -- $rect
  SX=$(($1 + $3 / 2)) SY=$(($2 + $4 / 2))
  SPOT="$((SX - 1)) $((SY - 1)) 3 3"
  NEAR="$((SX - 1)) $((SY - $4 / 8)) 3 3"
  open_spot=$(grey "$di_shot" $SPOT) || exit 1
  open_near=$(grey "$di_shot" $NEAR) || exit 1
  echo "spot $open_spot, beside it $open_near"
}
# healing_brush_on_spot NAME SIZE: dusty_in_edit's dark spot on the first screen (NAME), the
# Healing Brush taken from the Retouch group and its size set to SIZE.
healing_brush_on_spot() {
  dusty_in_edit "$1" "rgb(25,25,25)"
  [ $((open_near - open_spot)) -gt 60 ] || fail "no dark spot on the first screen ($open_spot beside $open_near)"
  retouch_pick P2he 26
  retouch_size P2he "$2"
}
# heal_click X Y N: with the Healing Brush, a click there, the Nth heal stroke step; SRC_X SRC_Y: its
# source on the screen (dusty_in_edit's photo is 600 pixels wide, shown $W wide; without W, none).
heal_click() {
  trace_mark
  xdotool mousemove --sync "$1" "$2" click 1 || fail "xdotool"
  wait_trace_after "$MARK" "edit: retouch retouch_heal 1 points" 30
  wait_trace_after "$MARK" "edit: history Heal Stroke" 30
  [ "$(grep -ac "edit: history Heal Stroke" "$T/trace")" -eq "$3" ] || fail "not heal step $3"
  hc_line=$(last_line "edit: retouch retouch_heal 1 points")
  SRC_X=$(echo "$hc_line" | sed 's/.* offset \([-0-9.]*\) \([-0-9.]*\) .*/\1/' | awk -v s="$1" -v w="${W:-0}" '{ printf "%d", s + $1 * w / 600 }')
  SRC_Y=$(echo "$hc_line" | sed 's/.* offset \([-0-9.]*\) \([-0-9.]*\) .*/\2/' | awk -v s="$2" -v w="${W:-0}" '{ printf "%d", s + $1 * w / 600 }')
}
# group_pick GROUP CODE TOOL: tool CODE from the edit module's GROUP row; TOOL then the current tool.
group_pick() { row_pick "$@"; }
# retouch_pick CODE TOOL: the Retouch group's entry CODE picked; TOOL then the current tool.
retouch_pick() { group_pick Retouch "$1" "$2"; }
# retouch_size CODE SIZE: the size SIZE typed into the bar of the retouch brush CODE (current),
# as a user sets it; the brushes keep their sizes apart (the blemish brush's and the clone
# stamp's bars are named by their codes, the healing brush's and the eraser's controls share one).
retouch_size() {
  case $1 in
    P2bl | P2cs) brush_bar_value "$1Size" "$2" ;;
    *) brush_bar_value retouchBrushSize "$2" ;;
  esac
}
# clone_places: FROM_X TO_X ROW after dusty_in_edit, places on the screen in its gradient: a fifth
# of the way across (dark) and four fifths (light), a quarter of the way down.
clone_places() {
  set -- $rect
  FROM_X=$(($1 + $3 / 5)) TO_X=$(($1 + $3 * 4 / 5)) ROW=$(($2 + $4 / 4))
}
# clone_asks_source TRACE SHOT: with the Clone Stamp current and no source set, a click at TO_X ROW
# shows a box asking for one (TRACE: its line in the trace after the click), kept as screenshot
# SHOT; Return closes it, and no "Clone Stroke" step was made.
clone_asks_source() {
  ca_shown=$(windows_shown)
  trace_mark
  xdotool mousemove --sync "$TO_X" "$ROW" click 1 || fail "xdotool"
  wait_trace_after "$MARK" "$1" 30
  wait_windows_more "$ca_shown"
  sleep 0.5
  screenshot "$2" >/dev/null
  xdotool key Return || fail "xdotool"
  wait_windows_back "$ca_shown" "the box asking for a source"
  grep -aq "edit: history Clone Stroke" "$T/trace" && fail "a clone stroke without a source"
}
# clone_stroke: with the Clone Stamp current, Ctrl+click at FROM_X ROW sets the source and a click
# at TO_X ROW clones, one "Clone Stroke" step.
clone_stroke() {
  trace_mark
  xdotool mousemove --sync "$FROM_X" "$ROW" keydown ctrl click 1 keyup ctrl || fail "xdotool"
  wait_trace_after "$MARK" "edit: retouch source " 30
  xdotool mousemove --sync "$TO_X" "$ROW" click 1 || fail "xdotool"
  wait_trace_after "$MARK" "edit: history Clone Stroke" 30
}
# until_spot NAME near|dark: after dusty_in_edit, retakes NAME until the spot is within 8 levels
# of the grey beside it (near) or dark again (dark), a minute at most; LEVEL is its last grey.
until_spot() {
  us_deadline=$(($(now_ms) + 60000))
  while :; do
    LEVEL=$(grey "$1" $SPOT) || exit 1
    if [ "$2" = near ]; then
      [ $((LEVEL - open_near)) -le 8 ] && [ $((open_near - LEVEL)) -le 8 ] && return 0
    else
      [ "$LEVEL" -lt $((open_spot + 25)) ] && return 0
    fi
    [ "$(now_ms)" -lt "$us_deadline" ] || fail "$1: the spot stays at $LEVEL, not $2 ($open_spot, beside it $open_near)"
    sleep 0.2
  done
}
# spot_until NAME below|above LEVEL: after dusty_in_edit, retakes NAME until the spot is darker
# (lighter) than LEVEL, 30 s at most; LEVEL is its last grey.
spot_until() {
  su_deadline=$(($(now_ms) + 30000))
  while :; do
    LEVEL=$(grey "$1" $SPOT) || exit 1
    if [ "$2" = below ]; then [ "$LEVEL" -lt "$3" ] && return 0; else [ "$LEVEL" -gt "$3" ] && return 0; fi
    [ "$(now_ms)" -lt "$su_deadline" ] || fail "$1: the spot stays at $LEVEL, not $2 $3"
    sleep 0.2
  done
}
# wait_corner NAME below|above LEVEL: retakes NAME until the box $CORNER is darker (lighter) than
# LEVEL; CORNER_LEVEL is its last grey.
wait_corner() {
  wc_deadline=$(($(now_ms) + 60000))
  wc_last=
  while :; do
    CORNER_LEVEL=$(grey "$1" $CORNER) || exit 1
    # Two screens in a row agree first: a busy machine may show the view half drawn anew (a black
    # corner for a moment), which is no level to compare the next change with.
    if [ -n "$wc_last" ] && [ $((CORNER_LEVEL - wc_last)) -le 2 ] && [ $((wc_last - CORNER_LEVEL)) -le 2 ]; then
      if [ "$2" = below ]; then [ "$CORNER_LEVEL" -lt "$3" ] && return 0; else [ "$CORNER_LEVEL" -gt "$3" ] && return 0; fi
    fi
    wc_last=$CORNER_LEVEL
    [ "$(now_ms)" -lt "$wc_deadline" ] || fail "$1: the corner stays at $CORNER_LEVEL, not $2 $3"
    sleep 0.2
  done
}

# disc_in_edit: a 600 x 400 photo of a red disc (radius 100 about its middle) on a blue ground,
# $T/photos/disc.png ($F), opened in the edit module and painted; win its window, X0 Y0 W H the
# photo's place on the screen, sx and sy a point of the photo on the screen. disc_photo makes the
# home and the photo alone and disc_started opens it, for a test that sets up more between them.
disc_in_edit() {
  disc_photo
  disc_started
}
disc_photo() {
  [ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
  QT_XCB_GL_INTEGRATION=none
  export QT_XCB_GL_INTEGRATION
  fresh
  mkdir -p "$T/photos" || fail "cannot make the folders"
  F="$T/photos/disc.png"
  /usr/bin/python3 -c 'import sys
from PIL import Image, ImageDraw
im = Image.new("RGB", (600, 400), (40, 70, 150))
ImageDraw.Draw(im).ellipse((200, 100, 400, 300), fill=(180, 40, 35))
im.save(sys.argv[1])' "$F" || fail "no photo"
}
disc_started() {
  edit_started
  set -- $rect
  X0=$1 Y0=$2 W=$3 H=$4
}
# segment_info_on: the AI quick mask's "Show Segment Info" switch on in the configuration, before
# the program starts (Super Select's bar then shows the dumps and Rebuild Mask).
segment_info_on() {
  mkdir -p "$ZELK_HOME/.config/tesquali.com" || fail "cannot make the configuration folder"
  printf '{"version": 1, "values": {"ai_quick_mask": {"show_segment_info": true}}}\n' \
    >"$ZELK_HOME/.config/tesquali.com/QVConfig-ZelkLumora2023.json" || fail "no configuration"
}
# super_select_started: the edit module's Super Select picked in the tool well of the edit window
# ($win), once it has begun with the photo's segments.
super_select_started() {
  EDIT_WINDOW=$win
  tool_well_clicked P2ss
  wait_trace_after "$MARK" "tools: super select started segments" 60
}
sx() { echo $((X0 + $1 * W / 600)); }
sy() { echo $((Y0 + $1 * H / 400)); }
# disc_drag X Y X Y ...: a left drag through the photo points of disc_in_edit (its 600 x 400 frame),
# pressed at the first, moved to each of the others in turn, let go at the last.
disc_drag() {
  xdotool mousemove --sync "$(sx $1)" "$(sy $2)" mousedown 1 || fail "xdotool"
  shift 2
  while [ $# -ge 2 ]; do
    xdotool mousemove --sync "$(sx $1)" "$(sy $2)" || fail "xdotool"
    shift 2
  done
  xdotool mouseup 1 || fail "xdotool"
}
# disc_quick_mask_strokes: with the Quick Mask tool current on disc_in_edit's photo, a keep stroke across
# the disc's middle and two drop strokes along the ground above and right of it, each traced. The drop
# strokes are straight: a loaded machine may hand the program only a drag's ends.
disc_quick_mask_strokes() {
  wait_trace "edit: quick mask bar quickMaskKeep " 30
  click_traced "edit: quick mask bar quickMaskKeep"
  disc_drag 260 200 340 200
  wait_trace "tools: quick mask stroke keep" 30
  click_traced "edit: quick mask bar quickMaskDrop"
  trace_mark
  disc_drag 60 50 540 50
  wait_trace_after "$MARK" "tools: quick mask stroke drop" 30
  trace_mark
  disc_drag 565 60 565 340
  wait_trace_after "$MARK" "tools: quick mask stroke drop" 30
}
# disc_overlap SHOT BRIGHT: whether the part of the photo on screenshot SHOT as light as on BRIGHT
# (the whole photo brightened) is the disc of disc_in_edit: their overlap at least 0.9 of their union.
disc_overlap() {
  /usr/bin/python3 - "$1" "$X0" "$Y0" "$W" "$H" "$2" <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert('RGB')
bright = Image.open(sys.argv[6]).convert('RGB')
x0, y0, w, h = (int(v) for v in sys.argv[2:6])
inter = union = 0
for y in range(y0 + 4, y0 + h - 4, 2):
    for x in range(x0 + 4, x0 + w - 4, 2):
        px, py = (x - x0) * 600.0 / w, (y - y0) * 400.0 / h
        disc = (px - 300) ** 2 + (py - 200) ** 2 <= 100 ** 2
        a, b = shot.getpixel((x, y)), bright.getpixel((x, y))
        # Brightened here: as light as the whole-photo brightening, not the photo as it was.
        lit = sum(a) >= sum(b) - 30
        inter += disc and lit
        union += disc or lit
iou = inter / max(1, union)
print("IoU %.3f" % iou, file=sys.stderr)
sys.exit(0 if iou >= 0.9 else 1)
PY
}
# sky_in_edit: a 600 x 400 photo of a blue sky (the top 180 rows) over brown, faintly noisy ground,
# $T/photos/sky.png ($F), opened in the edit module; returns once its window shows (its id in win)
# and the view has painted it, with X0 Y0 W H the photo's place on the screen and SKY and GROUND a
# box inside each part.
sky_in_edit() {
  [ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
  QT_XCB_GL_INTEGRATION=none
  export QT_XCB_GL_INTEGRATION
  fresh
  mkdir -p "$T/photos" || fail "cannot make the folders"
  F="$T/photos/sky.png"
  /usr/bin/python3 -c 'import sys, random
from PIL import Image
random.seed(3)
im = Image.new("RGB", (600, 400))
px = im.load()
for y in range(400):
    for x in range(600):
        if y < 180:
            px[x, y] = (90 + y // 6, 140 + y // 6, 235)
        else:
            g = random.randint(-10, 10)
            px[x, y] = (100 + g, 75 + g, 55 + g)
im.save(sys.argv[1])' "$F" || fail "no photo"
  start --PLUGIN=com.tesquali.ktz.processplugin "$F"
  wait_trace "edit: document shown" 180
  win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
  wait_trace "view: painted generation" 60
  photo_rect
  set -- $rect
  X0=$1 Y0=$2 W=$3 H=$4
  SKY="$((X0 + W * 2 / 5)) $((Y0 + H / 8)) $((W / 5)) $((H / 10))"
  GROUND="$((X0 + W * 2 / 5)) $((Y0 + H * 3 / 4)) $((W / 5)) $((H / 10))"
}

# tick_sky SHOT: in the quick mask's open picker, a click on Sky's box ticks it, and the screen is
# looked at (kept as SHOT) until the sky box (sky_in_edit's SKY) shows the overlay's red tint over
# its colour SKY_RED SKY_BLUE before.
tick_sky() {
  click_traced "edit: quick mask category Sky"
  wait_trace "edit: quick mask ticked Sky 1" 30
  ts_deadline=$(($(now_ms) + 30000))
  while :; do
    ts_shot=$(screenshot "$1")
    set -- "$1" $(box_colour "$ts_shot" $SKY)
    [ "$2" -gt $((SKY_RED + 30)) ] && [ "$4" -lt $((SKY_BLUE - 10)) ] && break
    [ "$(now_ms)" -lt "$ts_deadline" ] || fail "the ticked sky is not tinted ($2 $3 $4, not redder than $SKY_RED $SKY_BLUE)"
    sleep 0.2
  done
}

# develop_open NAME TRACE DNGGEN-ARGS...: a raw "$T/NAME" ($F) made by dnggen.py cfa with DNGGEN-ARGS,
# opened alone in the edit module, once the document is shown, TRACE has been traced and a first
# frame is painted. Sets SRC.
# grey_in_edit LEVEL [DRAW...]: a flat 600 x 400 photo of that grey level (with convert's DRAW
# options drawn over it), $T/grey.png, opened in the edit module; returns once its window shows
# (its id in EDIT_WINDOW) and the view has painted it. The command BEFORE_START names, when set,
# runs in the fresh home before the program starts.
grey_in_edit() {
  [ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
  QT_XCB_GL_INTEGRATION=none
  export QT_XCB_GL_INTEGRATION
  fresh
  [ -z "${BEFORE_START:-}" ] || $BEFORE_START
  F="$T/grey.png"
  gie_level=$1
  shift
  /usr/bin/convert -size 600x400 "xc:rgb($gie_level,$gie_level,$gie_level)" "$@" "$F" || fail "no convert"
  start --PLUGIN=com.tesquali.ktz.processplugin "$F"
  wait_trace "edit: document shown" 180
  EDIT_WINDOW=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
  wait_trace "view: painted generation" 60
}

# grey_on_effects_tab LEVEL: a grey photo of LEVEL open in the edit module (grey_in_edit) and its
# Effects tab selected; X0 Y0 W H the photo on the screen, BOX the middle half of it.
grey_on_effects_tab() {
  grey_in_edit "$1"
  photo_rect
  set -- $rect
  X0=$1 Y0=$2 W=$3 H=$4
  BOX="$((X0 + W / 4)) $((Y0 + H / 4)) $((W / 2)) $((H / 2))"
  sleep 0.5
  click_traced "edit: tab Effects"
  wait_trace "edit: tab selected Effects " 30
}

develop_open() {
  QT_XCB_GL_INTEGRATION=none
  export QT_XCB_GL_INTEGRATION
  fresh
  SRC=$(cd "$(dirname "$0")/../../.." && pwd)
  F="$T/$1"
  do_trace=$2
  shift 2
  /usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$F" "$@" >/dev/null || fail "dnggen"
  start --PLUGIN=com.tesquali.ktz.processplugin "$F"
  wait_trace "edit: document shown" 180
  wait_trace "$do_trace" 60
  wait_trace "view: painted generation" 60
  sleep 1
}

# patch_rough SHOT: the spread of the chart's noisy patch (second row, fifth column) on the
# screen, inside the photo's rectangle ($rect, photo_rect).
patch_rough() {
  /usr/bin/python3 - "$1" $rect <<'PY'
import sys
from PIL import Image, ImageStat
x, y, w, h = (int(v) for v in sys.argv[2:6])
cx, cy, r = x + w * 9 // 16, y + h * 3 // 8, max(3, w // 60)
part = Image.open(sys.argv[1]).convert("L").crop((cx - r, cy - r, cx + r, cy + r))
print("%.2f" % ImageStat.Stat(part).stddev[0])
PY
}
# until_patch_rough SHOT_NAME ABOVE|BELOW LIMIT: screens until the noisy patch's spread is above
# or below LIMIT; R is the last spread.
until_patch_rough() {
  deadline=$(($(now_ms) + 30000))
  while :; do
    shot=$(screenshot "$1")
    R=$(patch_rough "$shot")
    /usr/bin/python3 -c "import sys; r = float('$R'); sys.exit(0 if (r > $3 if '$2' == 'ABOVE' else r < $3) else 1)" && return 0
    [ "$(now_ms)" -lt "$deadline" ] || fail "$1: the noisy patch's spread is $R"
    sleep 0.3
  done
}

# details_pane_open PLACE: the develop column's "Details" pane, which lies below "Tone & Color",
# scrolled into view by the wheel over the column and opened when it shows closed; then the column
# scrolled on until the control traced as PLACE is in view.
details_pane_open() {
  column_wheel_place
  scroll_to "pane: expand details "
  case $(last_line "pane: expand details ") in
  *closed)
    box_centre "$(last_line "pane: expand details ")" 5
    xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
    ;;
  esac
  scroll_to "$1"
}

# preset_store NAME ID EXPOSURE: the preset NAME (usage 3, uuid ID) in the preset store, made from a raw
# "$T/source/<id's first word>.dng" catalogued and edited through $HMDOC to EXPOSURE (SRC, HMDOC and QC set
# before). Sets DB.
preset_store() {
  [ -x "$HMDOC" ] || fail "no $HMDOC (build hmdoc)"
  command -v sqlite3 >/dev/null 2>&1 || fail "no sqlite3 (package sqlite3)"
  ps_raw="$T/source/${2%%-*}.dng"
  mkdir -p "$T/source" || fail "cannot make the source folder"
  /usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$ps_raw" --size 600x400 --fill chart >/dev/null ||
    fail "dnggen ${2%%-*}"
  "$QC" add "$T/source" >/dev/null || fail "qvcatalog add source"
  "$HMDOC" edit-session "$ps_raw" --set ToneEnhancerExposure="$3" --save settings >/dev/null ||
    fail "edit-session"
  # The edited photo's settings become the preset of the preset store.
  DB=$(find "$ZELK_HOME" -name Settings.db -type f | head -n 1)
  [ -n "$DB" ] || fail "no settings database under $ZELK_HOME"
  sqlite3 "$DB" "INSERT INTO photo_settings(photo_guid, key, data, usage, uuid, name, plugin_ids, modified)
    SELECT 'presets', '$2', data, 3, '$2', '$1', key, modified FROM photo_settings
    WHERE usage = 1 LIMIT 1;" || fail "cannot store the preset"
}

# bright_preset_store: the preset "Bright" (+1.5 EV) of preset_store, from "$T/source/bright.dng".
bright_preset_store() { preset_store Bright bright-preset 1.5; }

# plain_with_bright: a fresh home with a catalogued raw chart ($F, "$P0/plain.dng", 600 x 400) and the
# preset "Bright" (+1.5 EV, usage 3) in the preset store. Sets SRC, HMDOC, DB and QC as it goes.
plain_with_bright() {
  browse_fresh
  SRC=$(cd "$(dirname "$0")/../../.." && pwd)
  HMDOC=${HMDOC:-$(dirname "$VINTREL")/../tools/hmdoc/hmdoc}
  catalogue_tool
  F="$P0/plain.dng"
  /usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$F" --size 600x400 --fill chart >/dev/null || fail "dnggen plain"
  "$QC" add "$P0" >/dev/null || fail "qvcatalog add photos"
  bright_preset_store
}

# grid_edit NAME: the program started on the browse grid of $P0 with Double Click Zoom off (so a
# double click edits), and NAME's cell double-clicked, until the edit module shows its document.
grid_edit() {
  "$QS" set DoubleClickZoom false --as bool >/dev/null || fail "qvsettings DoubleClickZoom"
  start
  wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
  wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
  wait_trace "browse: cell 0 " 60
  ge_cell=$(grep -a "browse: cell .*/$1" "$T/trace" | tail -n 1)
  [ -n "$ge_cell" ] || fail "no cell of $1 in the trace"
  # "<ms> browse: cell I X Y W H PATH": the cell's box on the screen.
  set -- $ge_cell
  xdotool mousemove "$(($5 + $7 / 2))" "$(($6 + $8 / 2))" click --repeat 2 --delay 80 1 || fail "xdotool double click"
  wait_trace "edit: document shown" 180
}

# black_in_edit: browse_fresh with a catalogued black 1200 x 800 photo ($F, black.png), Double Click
# Zoom off, opened from the grid with a double click on its cell in the edit module and painted
# there, the program's window ($EDIT_WINDOW) active; PX PY PW PH the photo's place on the screen.
black_in_edit() {
  browse_fresh
  catalogue_tool
  F="$P0/black.png"
  /usr/bin/convert -size 1200x800 xc:black "$F" || fail "no convert"
  "$QC" add "$P0" >/dev/null || fail "qvcatalog add"
  "$QS" set DoubleClickZoom false --as bool >/dev/null || fail "qvsettings DoubleClickZoom"
  start
  wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
  EDIT_WINDOW=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
  grid_cell black.png
  xdotool mousemove "$X" "$Y" click --repeat 2 --delay 80 1 || fail "xdotool"
  wait_trace "edit: document shown" 180
  wait_trace "view: painted generation" 60
  xdotool windowactivate --sync "$EDIT_WINDOW" 2>/dev/null
  sleep 1
  photo_rect
  set -- $rect
  PX=$1 PY=$2 PW=$3 PH=$4
}

# grid_opened_plain: plain_with_bright's raw opened from the browse grid in the edit module (Double
# Click Zoom off), once its view has painted it.
grid_opened_plain() {
  plain_with_bright
  grid_edit plain.dng
  wait_trace "edit: menus File|Edit|Layer|Mask|Photo|Settings|View|Window|Help" 30
  wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
  wait_trace "view: painted generation" 60
}

# apply_bright: the open edit brightened through Settings > Apply Preset > Bright (one "Replace
# Filter 'Bright'" step).
apply_bright() {
  edit_title Settings
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
  edit_item Settings "Apply Preset"
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
  edit_item "Apply Preset" Bright
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
  wait_trace "edit: history Replace Filter 'Bright'" 30
}

# charts_catalogued NAME...: browse_fresh with a raw chart NAME.dng (600 x 400) for each name in
# Pictures, catalogued. Sets SRC, HMDOC and QC.
charts_catalogued() {
  browse_fresh
  SRC=$(cd "$(dirname "$0")/../../.." && pwd)
  HMDOC=${HMDOC:-$(dirname "$VINTREL")/../tools/hmdoc/hmdoc}
  catalogue_tool
  for cc_name in "$@"; do
    /usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$P0/$cc_name.dng" --size 600x400 --fill chart >/dev/null ||
      fail "dnggen $cc_name"
  done
  "$QC" add "$P0" >/dev/null || fail "qvcatalog add"
}
# cell_reset NAME: Reset Settings from NAME's cell menu, its question answered.
cell_reset() {
  cell_menu_choose "$1" 6
  wait_window 30 --onlyvisible --pid "$P" --name '^Reset All$' >/dev/null || fail "no question before the reset"
  xdotool key Return || fail "cannot answer the question"
}
# cell_opened_bright NAME: NAME's grid cell opened in the edit module (a double click, Double Click
# Zoom off) and, once its view has painted it, brightened by apply_bright; done_clicked: the edit
# module's Done clicked.
cell_opened_bright() {
  cell_opened "$1"
  apply_bright
}
# cell_opened NAME: NAME's grid cell opened in the edit module, once its view has painted it.
cell_opened() {
  grid_cell "$1"
  xdotool mousemove "$X" "$Y" click --repeat 2 --delay 80 1 || fail "xdotool"
  wait_trace "edit: document shown" 180
  wait_trace "edit: menus File|Edit|Layer|Mask|Photo|Settings|View|Window|Help" 30
  wait_trace "view: painted generation" 60
}
# layer_duplicated: the layers panel's Duplicate clicked and the one-time box before the first
# layer answered with its default.
layer_duplicated() {
  wait_trace "edit: layer button duplicateLayerButton " 30
  set -- $(last_line "edit: layer button duplicateLayerButton " | sed "s/.*edit: layer button duplicateLayerButton //")
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
  wait_window 30 --onlyvisible --pid "$P" --name '^Creating Layered Photo$' >/dev/null || fail "no box before the first layer"
  xdotool key Return || fail "xdotool"
  wait_trace "edit: history Duplicate Layer" 30
}
done_clicked() {
  dc_line=$(last_line "window: button done ")
  [ -n "$dc_line" ] || fail "no place of Done in the trace"
  box_centre "$dc_line" 5
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool"
}

# grid_opened_bright: grid_opened_plain, then apply_bright.
grid_opened_bright() {
  grid_opened_plain
  apply_bright
}

# glow_cell: once the Filters tab has pictured the glow filter's cell, CELL is its box "X Y W H";
# cell_level SHOT: the mean grey of the middle of that cell in the screenshot SHOT.
glow_cell() {
  wait_trace "edit: style cell glow pictured " 60
  sleep 0.5
  set -- $(last_line "edit: style cell glow pictured " | sed 's/.* pictured //')
  CELL="$1 $2 $3 $4"
}
cell_level() {
  /usr/bin/python3 -c 'import sys
from PIL import Image, ImageStat
x, y, w, h = map(int, sys.argv[2:6])
im = Image.open(sys.argv[1]).convert("L").crop((x + w // 4, y + h // 4, x + 3 * w // 4, y + 3 * h // 4))
print(int(ImageStat.Stat(im).mean[0]))' "$1" $CELL
}
# glow_brighter BEFORE SHOT: waits (a minute at most) until the glow cell's grey in the screenshot
# SHOT is more than 15 levels above BEFORE.
glow_brighter() {
  gb_deadline=$(($(now_ms) + 60000))
  while :; do
    gb_after=$(cell_level "$(screenshot "$2")")
    [ "$gb_after" -gt $(($1 + 15)) ] && return 0
    [ "$(now_ms)" -lt "$gb_deadline" ] || fail "the glow cell stays at $gb_after (before the edit $1)"
    sleep 0.3
  done
}

# bright_preset_edit SCREEN: a plain raw $F ("$T/photos/plain.dng") opened alone in the edit module, with
# the preset "Bright" (+1.5 EV, usage 3) in the preset store beside it, made from another catalogued raw
# through hmdoc; once the photo is painted, rect is its place on the screen and PLAIN its mean grey in
# the screen SCREEN. Sets SRC, HMDOC, DB and QC as it goes.
bright_preset_edit() {
  SRC=$(cd "$(dirname "$0")/../../.." && pwd)
  HMDOC=${HMDOC:-$(dirname "$VINTREL")/../tools/hmdoc/hmdoc}
  catalogue_tool
  mkdir -p "$T/photos" || fail "cannot make the folders"
  F="$T/photos/plain.dng"
  /usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$F" --size 600x400 --fill chart >/dev/null || fail "dnggen plain"
  bright_preset_store

  start --PLUGIN=com.tesquali.ktz.processplugin "$F"
  wait_trace "edit: document shown" 180
  wait_trace "edit: menus File|Edit|Layer|Mask|Photo|Settings|View|Window|Help" 30
  wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
  wait_trace "view: painted generation" 60
  photo_rect
  until_mean "$1" 60 '[ "$MEAN" -gt 5 ]'
  PLAIN=$MEAN
}

# transform_pane_open FILE: FILE opened alone in the edit module, its photo painted (rect, as photo_rect
# sets it), and the column's "Transform" pane scrolled to and opened when the column shows it closed.
transform_pane_open() {
  start --PLUGIN=com.tesquali.ktz.processplugin "$1"
  wait_trace "edit: document shown" 180
  wait_trace "pane: widget exposureSlider " 60
  wait_trace "view: painted generation" 60
  sleep 1
  photo_rect
  column_wheel_place
  scroll_to "pane: expand transform "
  if last_line "pane: expand transform " | grep -q " closed$"; then
    box_centre "$(last_line "pane: expand transform ")" 5
    xdotool mousemove "$X" "$Y" click 1 || fail "xdotool"
  fi
}

# chart_to_edit WxH: a raw chart of that size, "$P0/chart.dng", catalogued in a fresh browse home and
# opened from the grid into the edit module by a double click (window: the program's window).
chart_to_edit() {
  browse_fresh
  SRC=$(cd "$(dirname "$0")/../../.." && pwd)
  catalogue_tool
  /usr/bin/python3 "$SRC/tests/fixtures/dnggen.py" cfa "$P0/chart.dng" --size "$1" --fill chart >/dev/null ||
    fail "dnggen"
  "$QC" add "$P0" >/dev/null || fail "qvcatalog add"
  # A double click edits the photo (rather than zooming into it).
  "$QS" set DoubleClickZoom false --as bool >/dev/null || fail "qvsettings DoubleClickZoom"
  start
  wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
  window=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
  wait_trace "browse: cell 0 " 60
  cell=$(grep -a "browse: cell .*/chart.dng" "$T/trace" | tail -n 1)
  [ -n "$cell" ] || fail "no cell of chart.dng in the trace"
  set -- $cell
  xdotool mousemove "$(($5 + $7 / 2))" "$(($6 + $8 / 2))" click --repeat 2 --delay 80 1 || fail "xdotool"
  wait_trace "edit: document shown" 180
}

# bar_in_edit: a 600 x 400 grey (150) photo with a black bar down its middle (columns 288 to 311)
# as $F, opened in the edit module under the window manager and painted (its window in EDIT_WINDOW);
# with BAR_TEXTURE set, a patch of fine noise (220 x 200 at 350, 100) right of the bar.
bar_in_edit() {
  [ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
  QT_XCB_GL_INTEGRATION=none
  export QT_XCB_GL_INTEGRATION
  fresh
  F="$T/bar.png"
  if [ -n "${BAR_TEXTURE:-}" ]; then
    /usr/bin/convert -size 600x400 "xc:rgb(150,150,150)" -fill black -draw "rectangle 288,0 311,399" \
      \( -size 220x200 "xc:rgb(150,150,150)" -attenuate 1.0 +noise Gaussian -colorspace Gray \) -geometry +350+100 \
      -composite "$F" || fail "no convert"
  else
    /usr/bin/convert -size 600x400 "xc:rgb(150,150,150)" -fill black -draw "rectangle 288,0 311,399" "$F" ||
      fail "no convert"
  fi
  start --PLUGIN=com.tesquali.ktz.processplugin "$F"
  wait_trace "edit: document shown" 180
  EDIT_WINDOW=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
  wait_trace "view: painted generation" 60
}
# bar_boxes: after bar_in_edit, the photo's place on the screen (X0 Y0 W H) and boxes on it:
# BESIDE the grey just left of the bar, FIELD the far field left of it, BAR the bar's middle,
# CORNER the top left corner, CENTRE the grey a little left of the middle (the middle is the bar),
# TEXTURED the noise patch right of the bar (with BAR_TEXTURE set before bar_in_edit).
bar_boxes() {
  photo_rect
  set -- $rect
  X0=$1 Y0=$2 W=$3 H=$4
  BESIDE="$((X0 + W * 279 / 600)) $((Y0 + H * 2 / 5)) $((W * 8 / 600)) $((H / 5))"
  FIELD="$((X0 + W * 120 / 600)) $((Y0 + H * 2 / 5)) $((W / 20)) $((H / 5))"
  BAR="$((X0 + W * 296 / 600)) $((Y0 + H * 2 / 5)) $((W * 8 / 600)) $((H / 5))"
  CORNER="$X0 $Y0 $((W / 12)) $((H / 12))"
  CENTRE="$((X0 + W * 200 / 600)) $((Y0 + H * 11 / 24)) $((W / 24)) $((H / 12))"
  TEXTURED="$((X0 + W * 360 / 600)) $((Y0 + H * 110 / 400)) $((W * 200 / 600)) $((H * 180 / 400))"
}
# texture_spread SHOT: the spread of grey levels over the middle of the TEXTURED box (bar_boxes) on
# a new screenshot SHOT.
texture_spread() {
  ts_shot=$(screenshot "$1") || exit 1
  box_spread "$ts_shot" $TEXTURED
}
# wait_texture_spread SHOT above LEVEL: until that spread is above LEVEL, within a minute; the
# spread in SPREAD_NOW.
wait_texture_spread() {
  wts_deadline=$(($(now_ms) + 60000))
  while :; do
    SPREAD_NOW=$(texture_spread "$1") || exit 1
    [ "$SPREAD_NOW" -gt "$3" ] && return 0
    [ "$(now_ms)" -lt "$wts_deadline" ] || fail "$1: the texture's spread stays at $SPREAD_NOW, not $2 $3"
    sleep 0.2
  done
}
# add_effect SEARCH NAME: on the Effects tab, the effect NAME added through the picker's search,
# one "Add NAME" step.
add_effect() {
  trace_mark
  wait_trace "edit: filters button " 30
  click_traced "edit: filters button"
  wait_trace_after "$MARK" "edit: picker search " 30
  sleep 0.4
  click_traced "edit: picker search"
  xdotool type --delay 40 "$1" || fail "xdotool type"
  wait_trace_after "$MARK" "edit: picker listed 1 $2" 30
  xdotool key Return || fail "xdotool key"
  wait_trace_after "$MARK" "edit: history Add $2" 30
  wait_trace_after "$MARK" "edit: picker closed" 30
}
# highest_traced PREFIX: the place "X Y W H" of PREFIX highest on the screen among its lines traced
# since MARK. An effect's pane is added above the others, whose controls of the same names are
# traced again at their new places (before or after the new pane's) as they move down: the highest
# is the new pane's.
highest_traced() {
  tail -n +$((MARK + 1)) "$T/trace" | grep -a -- "$1 [0-9-]* [0-9-]* [0-9]* [0-9]*\$" |
    awk '{ print $(NF - 3), $(NF - 2), $(NF - 1), $NF }' | sort -n -k2,2 | head -n 1
}
# type_value FIELD VALUE [PLACE]: VALUE typed into the pane's numeric field FIELD (its last traced
# place, or PLACE "X Y W H") and entered.
type_value() {
  wait_trace "pane: edit $1 " 30
  sleep 0.3
  click_traced "pane: edit $1" "${3:-}"
  xdotool key ctrl+a || fail "xdotool key"
  xdotool type --delay 40 -- "$2" || fail "xdotool type"
  xdotool key Return || fail "xdotool key"
}
# typed_step FIELD VALUE HISTORY [PLACE]: VALUE typed into the pane's field FIELD (at PLACE, as
# type_value) makes exactly one history step, its trace line beginning "edit: history HISTORY".
typed_step() {
  ts_steps=$(count_lines "edit: history ")
  trace_mark
  type_value "$1" "$2" "${4:-}"
  wait_trace_after "$MARK" "edit: history $3" 30
  [ "$(count_lines "edit: history ")" -eq $((ts_steps + 1)) ] ||
    fail "$1 made $(($(count_lines "edit: history ") - ts_steps)) history steps"
}
# patches_in_edit: a six-patch chart (red, green, blue / cyan, magenta, yellow; 600 x 400) as $F,
# opened in the edit module from a fresh home; X0 Y0 W H the photo's place on the screen. Then
# patch N (0 red ... 5 yellow) is the box of patch N on the screen and patch_colours SHOT N its mean
# red, green and blue on the screenshot SHOT.
patches_in_edit() {
  [ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
  QT_XCB_GL_INTEGRATION=none
  export QT_XCB_GL_INTEGRATION
  fresh
  F="$T/patches.png"
  /usr/bin/convert -size 600x400 xc:black \
    -fill "rgb(200,30,30)" -draw "rectangle 0,0 199,199" -fill "rgb(30,170,30)" -draw "rectangle 200,0 399,199" \
    -fill "rgb(30,30,200)" -draw "rectangle 400,0 599,199" -fill "rgb(30,170,170)" -draw "rectangle 0,200 199,399" \
    -fill "rgb(180,30,180)" -draw "rectangle 200,200 399,399" -fill "rgb(210,190,30)" -draw "rectangle 400,200 599,399" \
    "$F" || fail "no convert"
  edit_started
  set -- $rect
  X0=$1 Y0=$2 W=$3 H=$4
}
patch() { echo "$((X0 + W * ($1 % 3) / 3 + W / 24)) $((Y0 + H * ($1 / 3) / 2 + H / 16)) $((W / 4)) $((H * 3 / 8))"; }
patch_colours() { box_colour "$SCREENSHOTS/$1.png" $(patch $2); }
# patch_chroma SHOT N: patch N's largest channel less its smallest on the screenshot SHOT.
patch_chroma() { patch_colours "$1" "$2" | awk '{ mx = $1; mn = $1; for (i = 2; i <= 3; ++i) { if ($i > mx) mx = $i; if ($i < mn) mn = $i } print mx - mn }'; }
# near_levels A B: "ok" when the two triples of levels lie within 3 of each other, else "no".
near_levels() { echo "$1 $2" | awk '{ for (i = 1; i <= 3; ++i) { d = $i - $(i + 3); if (d > 3 || d < -3) { print "no"; exit } } print "ok" }'; }
# factory_content DIR: the program's extras read from DIR (made if missing), which the user's store
# names, instead of from beside the program; after fresh.
factory_content() {
  mkdir -p "$1" "$ZELK_HOME/.config/Zelk" || fail "no factory content folder"
  printf '[General]\nFactoryContent=%s\n' "$1" >"$ZELK_HOME/.config/Zelk/Zelk Lumora 2023.ini" || fail "no store"
}
# list_step LIST TEXT HISTORY [PLACE]: the pane's list LIST opened (at its last traced place, or
# PLACE "X Y W H"), TEXT typed into it and entered makes exactly one history step, its trace line
# beginning "edit: history HISTORY".
list_step() {
  ls_steps=$(count_lines "edit: history ")
  trace_mark
  wait_trace "pane: button $1 " 30
  click_traced "pane: button $1" "${4:-}"
  sleep 0.6
  xdotool type --delay 40 "$2" || fail "xdotool type"
  sleep 0.3
  xdotool key Return || fail "xdotool key"
  wait_trace_after "$MARK" "edit: history $3" 30
  sleep 0.5
  [ "$(count_lines "edit: history ")" -eq $((ls_steps + 1)) ] || fail "$1 made more than one step"
}
# expand_section HEADER SHOWN: a click on the arrow of a pane's collapsed section header (traced
# as "pane: widget HEADER"), a wait for its "pane: section HEADER expanded", then for a place of
# SHOWN (a trace prefix of a control in the section).
expand_section() {
  es_line=$(grep -a "pane: widget $1 [0-9-]* [0-9-]* [0-9]* [0-9]*\$" "$T/trace" | tail -n 1)
  [ -n "$es_line" ] || fail "no place of the section header $1 in the trace"
  es_header=$1 es_shown=$2
  set -- ${es_line#*"pane: widget $1" }
  trace_mark
  xdotool mousemove $(($1 + 12)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
  wait_trace_after "$MARK" "pane: section $es_header expanded" 30
  wait_trace "$es_shown" 30
  sleep 0.5
}
# undo_below: a click below the photo (X0 Y0 W H) takes the keys from any field, then Ctrl+Z; waits
# until the photo's history has undone a step (its "edit: undo" line), so that a slow redraw and a
# lost key are told apart.
undo_below() {
  xdotool mousemove $((X0 + W / 2)) $((Y0 + H + 30)) click 1 || fail "xdotool"
  sleep 0.3
  trace_mark
  xdotool key ctrl+z || fail "xdotool ctrl+z"
  wait_trace_after "$MARK" "edit: undo " 30
}
# undo_to SHOT X Y W H below|above LEVEL EXPECTED: one Ctrl+Z (after a click beside the photo,
# which leaves the pane's field) until the box's grey is below (above) LEVEL, then within 3 of
# EXPECTED; its grey in LEVEL_NOW.
undo_to() {
  undo_below
  wait_grey "$@"
  [ $((LEVEL_NOW - $8)) -lt 4 ] && [ $(($8 - LEVEL_NOW)) -lt 4 ] || fail "$1: undo left $LEVEL_NOW, not $8"
}
# wait_grey SHOT X Y W H below|above LEVEL: until the grey of the box is below (above) LEVEL, within
# a minute; its grey in LEVEL_NOW.
wait_grey() {
  wg_deadline=$(($(now_ms) + 60000))
  while :; do
    LEVEL_NOW=$(grey "$1" $2 $3 $4 $5) || exit 1
    if [ "$6" = below ]; then [ "$LEVEL_NOW" -lt "$7" ] && return 0; else [ "$LEVEL_NOW" -gt "$7" ] && return 0; fi
    [ "$(now_ms)" -lt "$wg_deadline" ] || fail "$1: the grey stays at $LEVEL_NOW, not $6 $7"
    sleep 0.2
  done
}
# line_photo_fresh: the liquify tests' start: under an X server, Qt's GLX integration off, a fresh
# home and line_photo_edited's photo open in the edit module.
line_photo_fresh() {
  [ -n "${DISPLAY:-}" ] || fail "no DISPLAY: run under scripts/with-xvfb.sh"
  QT_XCB_GL_INTEGRATION=none
  export QT_XCB_GL_INTEGRATION
  fresh
  line_photo_edited
}
# line_photo_edited: a white 1200 x 800 photo with a black vertical line 2 px wide at x = 600 made
# as F and opened for editing; the photo's place on the screen in X0 Y0 W H, and sx, sy mapping its
# pixels to the screen (the liquify tests).
line_photo_edited() {
  F="$T/line.png"
  /usr/bin/convert -size 1200x800 xc:white -fill black -draw "rectangle 599,0 600,799" "$F" || fail "no convert"
  edit_started
  set -- $rect
  X0=$1 Y0=$2 W=$3 H=$4
  sx() { echo $((X0 + $1 * W / 1200)); }
  sy() { echo $((Y0 + $1 * H / 800)); }
}
# line_at SHOT ROW: the line's centre (photo pixels) on the photo's row ROW of the screenshot SHOT.
line_at() {
  /usr/bin/python3 - "$1" "$X0" "$Y0" "$W" "$H" "$2" <<'PY'
import sys
from PIL import Image
shot = Image.open(sys.argv[1]).convert('L')
x0, y0, w, h, row = (int(v) for v in sys.argv[2:7])
y = y0 + int((row + 0.5) * h / 800)
weight = total = 0.0
for x in range(x0, x0 + w):
    dark = max(0, 120 - shot.getpixel((x, y)))
    weight += dark
    total += dark * ((x - x0 + 0.5) * 1200.0 / w)
print("%.1f" % (total / weight if weight else -1))
PY
}
# line_check NAME ROW LOW HIGH: the line on ROW lies within [LOW, HIGH] (photo pixels) in a shot
# NAME taken again until it does, for 30 seconds; LINE its last place.
line_check() {
  lc_deadline=$(($(now_ms) + 30000))
  while :; do
    lc_shot=$(screenshot "$1") || exit 1
    LINE=$(line_at "$lc_shot" "$2") || fail "no line measured"
    awk -v v="$LINE" -v lo="$3" -v hi="$4" 'BEGIN { exit !(v >= lo && v <= hi) }' && return 0
    [ "$(now_ms)" -lt "$lc_deadline" ] || fail "$1: the line on row $2 lies at $LINE, not within $3..$4"
    sleep 0.3
  done
}

# liquify_pick N: the N-th tool of the Liquify group's row (they share one code).
liquify_pick() { row_pick Liquify PTlq 37 "$1"; }
# liquify_stroke X0 Y0 X1 Y1: a drag on the photo in ten steps, the pointer off the photo after it.
liquify_stroke() {
  xdotool mousemove --sync "$(sx $1)" "$(sy $2)" mousedown 1 || fail "xdotool"
  k=1
  while [ "$k" -le 10 ]; do
    xdotool mousemove --sync "$(sx $(($1 + ($3 - $1) * k / 10)))" "$(sy $(($2 + ($4 - $2) * k / 10)))" || fail "xdotool"
    k=$((k + 1))
  done
  xdotool mouseup 1 || fail "xdotool"
  # The pointer off the photo, so that the brush's outline is not measured as the line.
  xdotool mousemove --sync $((X0 + W / 2)) $((Y0 + H + 40)) || fail "xdotool"
}

# place PREFIX: X Y W H of the newest trace line "PREFIX X Y W H ..." (set as $1.. by the caller).
place() {
  pl_line=$(grep -a -- "$1 -\{0,1\}[0-9]* -\{0,1\}[0-9]* [0-9]* [0-9]*" "$T/trace" | tail -n 1)
  [ -n "$pl_line" ] || fail "no place of \"$1\" in the trace"
  echo "${pl_line#*"$1" }"
}

# click_place PREFIX: a click on the middle of that newest place.
click_place() {
  set -- $(place "$1")
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool click"
}

# grid_filled_is N: waits until the newest traced fill of the grid after the mark is of N cells.
grid_filled_is() {
  gf_deadline=$(($(now_ms) + 60000))
  until tail -n +"$((MARK + 1))" "$T/trace" | grep -a "browse: grid filled " | tail -n 1 | grep -q " $1\$"; do
    [ "$(now_ms)" -lt "$gf_deadline" ] || fail "the grid was not filled with $1 cells: $(grep -a 'browse: grid filled ' "$T/trace" | tail -n 1)"
    sleep 0.1
  done
}

# filename_rule TEXT: the search window's first rule made "Filename contains TEXT" by typing, and
# its count settled.
filename_rule() {
  trace_mark
  click_place "search: field 0"
  sleep 1
  xdotool type --delay 60 Filename || fail "xdotool type"
  xdotool key Return || fail "xdotool key"
  wait_trace_after "$MARK" "search: row 0 Name Contains " 60
  trace_mark
  click_place "search: row 0 Name Contains"
  xdotool type --delay 60 "$1" || fail "xdotool type"
  wait_trace_after "$MARK" "search: count " 60
}

# catalog_go PATH: the catalog pane's row of PATH clicked, the browser there and its grid filled.
catalog_go() {
  trace_mark
  source_row catalog "$1"
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on $1"
  wait_trace_after "$MARK" "browse: location 1 $1" 60
  wait_trace_after "$MARK" "browse: grid filled " 60
}

# search_window_opened: after the main window's first screen, the tool well's Advanced Search
# (enabled) clicked and the search window shown.
search_window_opened() {
  wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
  wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
  wait_trace "browse: tool well Advanced Search " 60
  set -- $(place "browse: tool well Advanced Search")
  [ "$5" = enabled ] || fail "Advanced Search is $5 in the tool well"
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool click"
  wait_trace "search: shown" 60
}

# keyword_rule_started: the program started and its search window opened, the source set to the
# catalogued folders and the first rule's field to Keyword, as a user picks them (its row traced as
# "search: row 0 HierarchicalKeyword Is"); MARK is the trace's length before the field was chosen.
# The catalogued folders lay the window out anew (the "Always Search" row goes, the rules move up):
# the field is clicked at its place once that layout is traced.
keyword_rule_started() {
  start
  search_window_opened
  wait_trace "search: field 0 " 60
  wait_trace "search: source " 60
  kr_shown=$(windows_shown)
  click_place "search: source"
  wait_windows_more "$kr_shown" 30
  trace_mark
  xdotool key Down Return || fail "xdotool key"
  wait_trace_after "$MARK" " Search Cataloged Folders" 30
  settle "search: field 0 "
  kr_shown=$(windows_shown)
  trace_mark
  click_place "search: field 0"
  wait_windows_more "$kr_shown" 30
  xdotool type --delay 60 Keyword || fail "xdotool type"
  xdotool key Return || fail "xdotool key"
  wait_trace_after "$MARK" "search: row 0 HierarchicalKeyword Is " 60
}

# export_photo_fresh NAME WxH COLOUR: browse_fresh with one catalogued photo of COLOUR, p1.png, in
# Pictures, exports run in the foreground (under their progress window), SHOTS=<screenshots>/NAME
# emptied.
export_photo_fresh() {
  browse_fresh
  SHOTS=$SCREENSHOTS/$1
  rm -rf "$SHOTS"
  mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
  /usr/bin/convert -size "$2" "xc:$3" "$P0/p1.png" || fail "no convert"
  catalogue_tool
  "$QC" add "$P0" >/dev/null || fail "qvcatalog add"
  "$QS" set ExportInBackground false --as bool >/dev/null || fail "qvsettings"
}

# export_dialog_opened COUNT TITLE: the grid's COUNT photos selected (a click on p1's cell, then
# Ctrl+A), File > Export... clicked and the Export dialog titled TITLE shown with its controls
# traced (active as $dlg); MARK is the trace's length before the click.
export_dialog_opened() {
  grid_cell "p1."
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on p1"
  xdotool key --clearmodifiers ctrl+a
  wait_trace "browse: selection $1 of" 30
  trace_mark
  open_menu File
  wait_trace_after "$MARK" "browse: menu item File|Export... " 30
  browse_menu_entry File "Export..."
  wait_trace_after "$MARK" "exportdlg: shown " 60
  wait_trace_after "$MARK" "exportdlg: control destination " 30
  dlg=$(wait_window 30 --onlyvisible --pid "$P" --name "^$2\$") || fail "no window \"$2\""
  xdotool windowactivate --sync "$dlg" 2>/dev/null
}

# export_dialog_preset ROWS PRESET [X Y W H]: the grid's one photo selected, File > Export... clicked
# and the Export dialog (ROWS presets listed) moved to X Y and made W x H (default 400 20 1000 1040:
# tall enough for its lowest pane; its rows traced again there), then the row of PRESET clicked (its
# box); active as $dlg; MARK is the trace's length before that click.
export_dialog_preset() {
  ep_rows=$1 ep_preset=$2 ep_x=${3:-400} ep_y=${4:-20} ep_w=${5:-1000} ep_h=${6:-1040}
  select_all_open_menu 1 File
  wait_trace_after "$MARK" "browse: menu item File|Export... " 30
  set -- $(last_line "browse: menu item File|Export... " | sed 's/.*File|Export\.\.\. //')
  [ "$5" = enabled ] || fail "File > Export... is disabled"
  trace_mark
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Export..."
  wait_trace_after "$MARK" "exportdlg: shown $ep_rows rows" 60
  dlg=$(wait_window 30 --onlyvisible --pid "$P" --name '^Export - 1 Photo') || fail "no export window"
  xdotool windowactivate --sync "$dlg" 2>/dev/null
  trace_mark
  xdotool windowmove --sync "$dlg" "$ep_x" "$ep_y" 2>/dev/null
  xdotool windowsize --sync "$dlg" "$ep_w" "$ep_h" 2>/dev/null
  wait_trace_after "$MARK" "exportdlg: row $ep_preset " 30
  sleep 0.5
  set -- $(last_line "exportdlg: row $ep_preset " | sed "s/.*exportdlg: row $ep_preset //")
  trace_mark
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on $ep_preset's box"
}

# export_control NAME: X Y the centre of the Export dialog's control NAME as last traced shown
# after MARK (waits for it).
export_control() {
  ec_deadline=$(($(now_ms) + 30000))
  while :; do
    ec_line=$(tail -n +$((MARK + 1)) "$T/trace" | grep -a "exportdlg: control $1 .* shown\$" | tail -n 1)
    [ -n "$ec_line" ] && break
    [ "$(now_ms)" -lt "$ec_deadline" ] || fail "no shown $1 of the Export dialog in the trace"
    sleep 0.05
  done
  box_centre "${ec_line#*"control $1 "}" 1
}

# export_list_pick NAME KEY...: the Export dialog's list box NAME clicked open (waited for: a window
# more of the program shows), then KEYs pressed in its list; MARK is the trace's length before the keys.
export_list_pick() {
  export_control "$1"
  lp_shown=$(windows_shown)
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool on the $1 box"
  wait_windows_more "$lp_shown" 30
  trace_mark
  shift
  xdotool key "$@" || fail "xdotool in the list"
}
# export_long_edge N: with the Export dialog's resizing on, "Resize to" set to Long Edge (its list's
# second entry) and N typed as the long edge, until the estimate follows.
export_long_edge() {
  export_list_pick resizetype Down Return
  export_control longedge
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool on the long edge"
  xdotool key --clearmodifiers ctrl+a
  trace_mark
  xdotool type --delay 40 "$1" || fail "xdotool type $1"
  wait_trace_after "$MARK" "exportdlg: estimate " 30
}

# export_to_same_folder: the Export dialog's destination set to "Same Folder as Original" (its
# list's first entry, from "Other Folder" below it), then export_clicked.
export_to_same_folder() {
  export_list_pick destination Up Return
  wait_trace_after "$MARK" "exportdlg: estimate " 30
  sleep 0.3
  shot destination >/dev/null
  export_clicked
}
# export_clicked [SHOT]: the Export dialog's Export clicked (a question to keep the changed
# settings answered No, after the screenshot SHOT of it when given) and the run waited for
# ("export: ended 0").
export_clicked() {
  trace_mark
  click_traced "exportdlg: button Export"
  es_deadline=$(($(now_ms) + 30000))
  until [ -n "$(windows --onlyvisible --pid "$P" --name '^Save Preset$')" ]; do
    tail -n +$((MARK + 1)) "$T/trace" | grep -aq "export: started" && break
    [ "$(now_ms)" -lt "$es_deadline" ] || fail "no question and no export after Export"
    sleep 0.1
  done
  if ! tail -n +$((MARK + 1)) "$T/trace" | grep -aq "export: started"; then
    [ -n "${1:-}" ] && screenshot "$1" >/dev/null
    xdotool key n
  fi
  wait_trace_after "$MARK" "export: ended 0" 120
}

# findsimilar_click PREFIX NAME: a click on the centre of the widget the last
# "findsimilar: PREFIX NAME X Y W H" line places (the find-similar window's controls).
findsimilar_click() {
  fc_line=$(grep -aF "findsimilar: $1 $2 " "$T/trace" | tail -n 1)
  [ -n "$fc_line" ] || fail "no \"findsimilar: $1 $2\" in the trace"
  set -- ${fc_line#*"findsimilar: $1 $2 "}
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool click"
}
# findsimilar_open [SHOT]: File > "Vized Uzodeziv..." in the running browse (the menu entry
# enabled), then waits for the start dialog with "Find" disabled until a mode is chosen; SHOT
# names a screenshot of the dialog once "Similar Appearance" is chosen, and "Find" is pressed.
findsimilar_open() {
  trace_mark
  open_menu File
  wait_trace_after "$MARK" "browse: menu item File|Vized Uzodeziv" 30
  fo_line=$(grep -aF "browse: menu item File|Vized Uzodeziv" "$T/trace" | tail -n 1)
  set -- "${1:-}" ${fo_line#*"Vized Uzodeziv... "}
  [ "$6" = enabled ] || fail "File > Vized Uzodeziv... is disabled: $fo_line"
  xdotool mousemove --sync $(($2 + $4 / 2)) $(($3 + $5 / 2)) click 1 || fail "xdotool on Vized Uzodeziv..."
  wait_trace_after "$MARK" "findsimilar: wizard mOK" 60
  grep -aF "findsimilar: wizard mOK" "$T/trace" | tail -n 1 | grep -q " disabled" || fail "Find was enabled before a mode was chosen"
  findsimilar_click wizard mSimilar
  [ -z "$1" ] || screenshot "$1" >/dev/null
  findsimilar_click wizard mOK
}

# resize_open: the resize module button clicked once it is enabled; the 1200x800 photo shown with
# its panes.
resize_open() {
  oi_deadline=$(($(now_ms) + 30000))
  until last_line "resize: module button " | grep -q " enabled\$"; do
    [ "$(now_ms)" -lt "$oi_deadline" ] || fail "the Resize button is not enabled: $(last_line "resize: module button ")"
    sleep 0.1
  done
  trace_mark
  click_centre $(last_line "resize: module button " | awk '{ print $5, $6, $7, $8 }')
  wait_trace_after "$MARK" "resize: document shown 1200 800" 60
  wait_trace_after "$MARK" "resize: button Apply " 30
  wait_trace_after "$MARK" "resize: field resolutionEdit " 30
}
# resize_typed FIELD TEXT: the pane's field clicked, its text replaced by TEXT and Return.
resize_typed() {
  click_traced "resize: field $1"
  xdotool key --clearmodifiers ctrl+a || fail "xdotool key"
  xdotool type --delay 20 "$2" || fail "xdotool type"
  xdotool key Return || fail "xdotool key"
}

# resize_pane_state TITLE on|off: waits until the Resize pane's last traced line since the mark says so.
resize_pane_state() {
  ps_deadline=$(($(now_ms) + 30000))
  until tail -n +$((MARK + 1)) "$T/trace" | grep -a "resize: pane $1 " | tail -n 1 | grep -q " $2\$"; do
    [ "$(now_ms)" -lt "$ps_deadline" ] || fail "the $1 pane is not $2"
    kill -0 "$P" 2>/dev/null || fail "the program ended"
    sleep 0.1
  done
}

# resize_strip_clicked R G B: the filmstrip's cell of the photo of that colour (coloured_photos) found on
# the screen's bottom band and clicked; the photo shown in the module.
resize_strip_clicked() {
  screen_png "$T/strip.png" || fail "no screenshot"
  set -- $(/usr/bin/python3 - "$T/strip.png" "$@" <<'PY'
import sys
from PIL import Image
im = Image.open(sys.argv[1]).convert("RGB")
want = [int(v) for v in sys.argv[2:5]]
w, h = im.size
px = im.load()
xs, ys = [], []
for y in range(h - 120, h):
    for x in range(0, w // 2):
        if all(abs(a - b) <= 12 for a, b in zip(px[x, y], want)):
            xs.append(x); ys.append(y)
if xs:
    print((min(xs) + max(xs)) // 2, (min(ys) + max(ys)) // 2)
PY
)
  [ -n "${1:-}" ] || fail "no filmstrip cell of that colour on the screen"
  trace_mark
  xdotool mousemove --sync "$1" "$2" click 1 || fail "xdotool click on the strip"
  wait_trace_after "$MARK" "resize: document shown 1200 800" 30
}
