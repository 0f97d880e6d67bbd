#!/bin/sh
# Under an X server with a window manager, as a user without root's right to pass permissions: a
# folder of twelve generated JPEGs (a white bar one step further across a gradient in each), Ctrl+A,
# right click > "Create Time-Lapse..." (the second time the Time button): the dialog shows a frame and "Time-Lapse (12 frames --
# 00:00:00:12)"; "Create Video" makes IMG_0001.mp4 beside the photos, which ffprobe reads as h264
# 1920x1080 at 30 fps with twelve frames, the bar of frame k where photo k has it (within 4 px). A
# second run with ProRes and speed 2 makes IMG_0001.mov of 24 prores frames and leaves the first
# movie as it was; a third in the background writes IMG_0001 1.mov while the window works on; a
# run into the folder made read-only shows the error naming the folder and leaves no file, hidden
# or not.
# Screens: <build>/screenshots/browse_timelapse_*.png.
. "$(dirname "$0")/lib.sh"
command -v ffprobe >/dev/null && command -v ffmpeg >/dev/null || fail "ffprobe and ffmpeg are not installed (scripts/install-packages.sh)"
ffmpeg -hide_banner -encoders 2>/dev/null | grep -q libx264 || fail "this FFmpeg has no x264 encoder (scripts/install-packages.sh)"
browse_fresh
seen_greeting
program_unprivileged
# Photo k: the bar's left edge at 60 + 60 k, 30 pixels wide, on a 960 x 540 gradient.
k=0
while [ "$k" -lt 12 ]; do
  x=$((60 + 60 * k))
  /usr/bin/convert -size 540x960 gradient:'rgb(40,40,30)-rgb(150,150,110)' -rotate 90 -fill white \
    -draw "rectangle $x,0 $((x + 29)),539" -quality 92 "$P0/IMG_$(printf %04d $((k + 1))).jpg" || fail "no convert"
  k=$((k + 1))
done
start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
wait_window 60 --onlyvisible --pid "$P" --name '.' >/dev/null || fail "no visible window of the program"
wait_trace "browse: cell " 60
sleep 0.5

# movie_listed NAME: waits until the grid has added the movie NAME made beside the photos (a grid
# that gains a cell while the photos are being selected takes the selection back to one photo).
movie_listed() {
  ml_deadline=$(($(now_ms) + 60000))
  until grep -a "browse: cell added " "$T/trace" | grep -qF "/$1"; do
    [ "$(now_ms)" -lt "$ml_deadline" ] || fail "the grid did not list $1"
    sleep 0.1
  done
}

# open_timelapse [button]: every photo selected, right click > "Create Time-Lapse..." (with
# "button": a click on the Time button beside the grid, once enabled), the dialog up with its
# first frame drawn.
open_timelapse() {
  grid_cell IMG_0001.jpg
  xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on IMG_0001.jpg"
  xdotool key --clearmodifiers ctrl+a
  # Every cell selected: the photos and any movie made before.
  ot_deadline=$(($(now_ms) + 30000))
  until last_line "browse: selection " | grep -Eq "selection (1[2-9]) of"; do
    [ "$(now_ms)" -lt "$ot_deadline" ] || fail "Ctrl+A: $(last_line 'browse: selection ')"
    sleep 0.05
  done
  trace_mark
  ot_mark=$MARK
  if [ "${1:-}" = button ]; then
    until last_line "browse: utility Time " | grep -q " enabled$"; do
      [ "$(now_ms)" -lt "$ot_deadline" ] || fail "the Time button is not enabled: $(last_line 'browse: utility Time ')"
      sleep 0.05
    done
    box_centre "$(last_line 'browse: utility Time ')" 5
    xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on the Time button"
  else
    cell_menu_choose IMG_0001.jpg 35
  fi
  wait_trace_after "$ot_mark" "dialog: shown HMTimelapseDlg" 60
  wait_trace_after "$ot_mark" "timelapse: preview frame 0" 60
  wait_trace_after "$ot_mark" "timelapse: control mOK " 30
  sleep 0.3
}

# bar_positions MOVIE FRAMES SCALE: each frame's bar centre on the middle row against photo k's
# (its left edge 60 + 60 k, 30 wide, times SCALE from the photo to the movie), within 4 pixels.
bar_positions() {
  ffmpeg -y -v error -i "$1" -f rawvideo -pix_fmt gray "$T/frames.gray" || fail "ffmpeg could not decode $1"
  python3 - "$T/frames.gray" "$2" "$3" <<'EOF' || fail "the bars of $1 are not where the photos have them"
import sys
data = open(sys.argv[1], 'rb').read()
frames, scale = int(sys.argv[2]), float(sys.argv[3])
w, h = 1920, 1080
assert len(data) == w * h * frames, (len(data), frames)
for f in range(frames):
    row = data[f * w * h + 540 * w:f * w * h + 541 * w]
    bright = [x for x in range(w) if row[x] > 200]
    k = int(f / (frames / 12))
    want = (60 + 60 * k + 14.5) * scale
    got = (bright[0] + bright[-1]) / 2 if bright else -1
    if f % (frames // 12) == 0 and abs(got - want) > 4:
        sys.exit("frame %d: bar at %s, photo %d's at %.1f" % (f, got, k, want))
EOF
}

# The first movie: the defaults (H.264 High, HD 1080p, 30 fps, speed 1).
open_timelapse
grep -aF "timelapse: title Time-Lapse (12 frames -- 00:00:00:12)" "$T/trace" >/dev/null ||
  fail "the title: $(last_line 'timelapse: title')"
screenshot browse_timelapse_dialog >/dev/null
n=$(count_lines "timelapse: ended ")
click_traced "timelapse: control mOK"
wait_more "$n" "timelapse: ended " 300
last_line "timelapse: ended " | grep -q "ended 0$" || fail "the build: $(last_line 'timelapse: ended ')"
[ -f "$P0/IMG_0001.mp4" ] || fail "no IMG_0001.mp4 beside the photos: $(ls -a "$P0")"
probe=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries \
  stream=codec_name,width,height,r_frame_rate,nb_read_frames -of csv=p=0 "$P0/IMG_0001.mp4")
[ "$probe" = "h264,1920,1080,30/1,12" ] || fail "ffprobe of IMG_0001.mp4: $probe"
bar_positions "$P0/IMG_0001.mp4" 12 2
first_sum=$(cksum <"$P0/IMG_0001.mp4")
movie_listed IMG_0001.mp4
sleep 0.3
screenshot browse_timelapse_done >/dev/null

# The second, from the Time button: ProRes (the quality box then off) at speed 2, typed into the
# speed's box.
open_timelapse button
click_traced "timelapse: control mCodec"
xdotool key Escape
xdotool key Down
click_traced "timelapse: control mTimeDilationEdit"
xdotool key --clearmodifiers ctrl+a type 2
xdotool key Tab
sleep 0.3
screenshot browse_timelapse_prores >/dev/null
n=$(count_lines "timelapse: create ")
click_traced "timelapse: control mOK"
wait_more "$n" "timelapse: create " 30
last_line "timelapse: create " | grep -qF "Time-Lapse (24 frames -- 00:00:00:24)" ||
  fail "the second dialog: $(last_line 'timelapse: create ')"
n=$(count_lines "timelapse: ended ")
wait_more "$n" "timelapse: ended " 300
last_line "timelapse: ended " | grep -q "ended 0$" || fail "the second build: $(last_line 'timelapse: ended ')"
probe=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries \
  stream=codec_name,width,height,nb_read_frames -of csv=p=0 "$P0/IMG_0001.mov")
[ "$probe" = "prores,1920,1080,24" ] || fail "ffprobe of IMG_0001.mov: $probe"
bar_positions "$P0/IMG_0001.mov" 24 2
[ "$(cksum <"$P0/IMG_0001.mp4")" = "$first_sum" ] || fail "the first movie changed"
movie_listed IMG_0001.mov

# Cancel in the progress window of a long build (4K 4096 at speed 4): no box, no movie.
open_timelapse
box_focused $(last_line "timelapse: control mSize" | awk '{ print $5 + $7 / 2, $6 + $8 / 2 }')
xdotool key End
click_traced "timelapse: control mTimeDilationEdit"
xdotool key --clearmodifiers ctrl+a type 4
xdotool key Tab
trace_mark
pr_mark=$MARK
n=$(count_lines "timelapse: ended ")
click_traced "timelapse: control mOK"
pr_line=
pr_deadline=$(($(now_ms) + 120000))
while [ -z "$pr_line" ]; do
  [ "$(now_ms)" -lt "$pr_deadline" ] || fail "no progress window with Cancel: $(last_line 'timelapse: progress')"
  [ "$(count_lines 'timelapse: ended ')" -gt "$n" ] && fail "the build ended before its window offered Cancel"
  pr_line=$(tail -n +"$((pr_mark + 1))" "$T/trace" | grep -a "timelapse: progress .* cancel [0-9]" | tail -n 1)
  sleep 0.1
done
screenshot browse_timelapse_progress >/dev/null
set -- $(echo "${pr_line#*cancel }")
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on Cancel"
wait_more "$n" "timelapse: ended " 120
last_line "timelapse: ended " | grep -q "ended 1007$" || fail "the cancelled build: $(last_line 'timelapse: ended ')"
tail -n +"$((pr_mark + 1))" "$T/trace" | grep -aq "timelapse: error " && fail "a box after Cancel"
[ -e "$P0/IMG_0001 1.mov" ] && fail "a movie after Cancel"
ls -a "$P0" | grep -q '^\..*mov' && fail "a hidden file left after Cancel: $(ls -a "$P0")"

# In the background: the dialog closes at once, the movie (ProRes at speed 2, its name taken) is
# written by a task of the background-task list as IMG_0001 1.mov.
open_timelapse
box_focused $(last_line "timelapse: control mSize" | awk '{ print $5 + $7 / 2, $6 + $8 / 2 }')
xdotool key Home Down
click_traced "timelapse: control mTimeDilationEdit"
xdotool key --clearmodifiers ctrl+a type 2
xdotool key Tab
click_traced "timelapse: control mBackground"
n=$(count_lines "timelapse: ended ")
click_traced "timelapse: control mOK"
wait_more "$n" "timelapse: ended " 300
last_line "timelapse: ended " | grep -q "ended 0$" || fail "the background build: $(last_line 'timelapse: ended ')"
probe=$(ffprobe -v error -count_frames -select_streams v:0 -show_entries stream=codec_name,nb_read_frames -of csv=p=0 \
  "$P0/IMG_0001 1.mov")
[ "$probe" = "prores,24" ] || fail "ffprobe of IMG_0001 1.mov: $probe"
sleep 0.3
screenshot browse_timelapse_background >/dev/null
movie_listed "IMG_0001 1.mov"

# A folder that cannot be written: the error names it, and nothing is left there (in the
# foreground again).
chmod 0555 "$P0" || fail "chmod"
before=$(ls -a "$P0" | wc -l)
open_timelapse
click_traced "timelapse: control mBackground"
n=$(count_lines "timelapse: error ")
click_traced "timelapse: control mOK"
wait_more "$n" "timelapse: error " 300
last_line "timelapse: error " | grep -qF "$P0" || fail "the error does not name the folder: $(last_line 'timelapse: error ')"
wait_window 30 --onlyvisible --pid "$P" --name '^Time-Lapse Error$' >/dev/null || fail "no error box"
sleep 0.3
screenshot browse_timelapse_readonly >/dev/null
xdotool key Return
chmod 0755 "$P0"
[ "$(ls -a "$P0" | wc -l)" = "$before" ] || fail "a file was left in the read-only folder: $(ls -a "$P0")"

stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
exit 0
