#!/bin/sh
# Under an X server with a window manager, from a fresh home, the program run as an unprivileged
# user with "AlwaysUpdatePhotoSettingsFromSidecar" off: a settings sidecar another program changes
# is asked about. The key 4 on p1 writes p1.zelk (the program's own write: nothing is asked). A
# script then rewrites p1.zelk with the rating 1; the question "Update p1" comes up and "Use Local
# Settings" writes p1.zelk anew with the rating 4. The script rewrites it again with a develop
# record; "Update from Sidecar" takes the record into the photo's settings. The browse view goes on
# showing the folder. Screenshots: <build>/screenshots/sidecar_update/*.png.
. "$(dirname "$0")/lib.sh"
browse_fresh
SHOTS=$SCREENSHOTS/sidecar_update
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
catalogue_tool
coloured_photos "$P0" 3 160x120
"$QC" add "$P0" >/dev/null || fail "qvcatalog add"
"$QS" set BrowseSortType 4 --as int AlwaysUpdatePhotoSettingsFromSidecar false --as bool >/dev/null || fail "qvsettings"
program_unprivileged

sidecar_rating() { sed -n 's/^ *"rating": *\([0-9-]*\).*/\1/p' "$1" 2>/dev/null; }
# rewrite RATING [RECORD]: another program's rewrite of p1.zelk, in place: the rating, and a
# develop record of the text RECORD.
rewrite() {
  /usr/bin/python3 - "$P0/p1.zelk" "$1" "${2:-}" <<'PY' || fail "the script's rewrite of p1.zelk"
import base64, json, sys
path, rating, record = sys.argv[1], int(sys.argv[2]), sys.argv[3]
doc = json.load(open(path))
doc["rating"] = rating
if record:
    doc["settings"] = [r for r in doc["settings"] if r["key"] != "develop"] + [
        {"key": "develop", "data": base64.b64encode(record.encode()).decode(), "usage": 1, "uuid": "", "name": "",
         "plugins": []}]
with open(path, "r+") as f:
    f.seek(0)
    f.write(json.dumps(doc, indent=4))
    f.truncate()
PY
}
# answer TEXT SHOT: waits for the question after the mark, screen SHOT, clicks the control TEXT.
answer() {
  an_text=$1
  an_shot=$2
  wait_trace_after "$MARK" "dialog: shown HMSidecarUpdateDialog" 60
  wait_trace_after "$MARK" "sidecar: control Apply to All " 30
  box=$(wait_window 30 --onlyvisible --pid "$P" --name '^p1$') || fail "no question window titled p1"
  window_active "$box"
  set -- $(window_frame "$box")
  bx=$1
  by=$2
  sleep 0.3
  shot "$an_shot" >/dev/null
  line=$(grep -a "sidecar: control $an_text [0-9-]* [0-9-]* [0-9]* [0-9]*\$" "$T/trace" | tail -n 1)
  [ -n "$line" ] || fail "no place of $an_text in the trace"
  set -- ${line#*"sidecar: control $an_text "}
  xdotool mousemove --sync "$((bx + $1 + $3 / 2))" "$((by + $2 + $4 / 2))" click 1 || fail "xdotool click"
}

start
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
wait_trace "/p3.jpg" 60

# The program's own write asks nothing.
grid_cell p1.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on p1"
trace_mark
xdotool key 4 || fail "xdotool 4"
wait_trace_after "$MARK" "sidecar: write $P0/p1.zelk" 30
# The folder's watcher has taken the program's write in (it looks at most once a second).
wait_trace_after "$MARK" "sidecar: own write seen $P0/p1.zelk" 30
[ "$(sidecar_rating "$P0/p1.zelk")" = 4 ] || fail "p1.zelk holds the rating '$(sidecar_rating "$P0/p1.zelk")'"
[ "$(count_lines "sidecar: changed elsewhere")" = 0 ] || fail "the program's own write was taken for another's"

# Another program's change: Use Local Settings writes the local rating back.
trace_mark
rewrite 1
answer "Use Local Settings" 1_question
wait_trace_after "$MARK" "sidecar: ask p1 local" 30
wait_trace_after "$MARK" "sidecar: own write seen $P0/p1.zelk" 30
[ "$(sidecar_rating "$P0/p1.zelk")" = 4 ] || fail "p1.zelk was not written anew: rating '$(sidecar_rating "$P0/p1.zelk")'"
[ "$(count_lines "sidecar: changed elsewhere")" = 1 ] || fail "the rewrite of p1.zelk was asked about again"
sleep 0.3
shot 2_local_kept >/dev/null
grep -aq "sidecar: ask p1 none" "$T/trace" && fail "a question went unanswered"

# Again: Update from Sidecar takes its develop record.
trace_mark
rewrite 2 "exposure +1"
answer "Update from Sidecar" 3_question_again
wait_trace_after "$MARK" "sidecar: ask p1 sidecar" 30
db=$(find "$ZELK_HOME" -path '*/NDService/Settings.db' | head -n 1)
guid=$("$QC" get "$P0/p1.jpg" | sed -n 's/.*"guid":"\([^"]*\)".*/\1/p')
deadline=$(($(now_ms) + 30000))
until [ "$(sqlite3 "$db" "SELECT CAST(data AS TEXT) FROM photo_settings WHERE photo_guid = '$guid' AND key = 'develop';" 2>/dev/null)" = "exposure +1" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the sidecar's develop record was not taken"
  sleep 0.2
done
sleep 0.3
shot 4_sidecar_taken >/dev/null
kill -0 "$P" 2>/dev/null || fail "the program ended"
stop TERM
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
echo "PASS"
