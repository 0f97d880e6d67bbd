#!/bin/sh
# Under an X server with a window manager, from a fresh home, the whole session under
# strace -f -e trace=connect: three photos of 3000 x 2000 selected in the grid, the share menu's
# gallery entry chosen. With no gallery service set up the Publish dialog says so and nothing is
# sent. Set Up... takes the test gallery service on 127.0.0.1 (tools/galleryserver); Sign-In opens
# the code box, the code the service's page would show is typed; the galleries come in their
# folder, "→Trams" is chosen with "Medium (2000px on the long side)", and Share: the service
# holds three JPEGs of 2000 x 1333, every request signed, and the program connected to nothing
# but local sockets and 127.0.0.1. Screens in <build>/screenshots/sync_publish/*.png.
. "$(dirname "$0")/lib.sh"
catalogued_photos sync_publish 3 3000x2000
GS="${ZELK_SOURCE_DIR:-$(dirname "$0")/../../..}/tools/galleryserver/galleryserver"
[ -x "$GS" ] || fail "no $GS"
cat >"$T/seed.json" <<'JSON'
{"user": "Ana Lima",
 "folders": [{"id": "f1", "name": "Travel", "parent": ""}],
 "albums": [{"id": "a1", "name": "Trams", "folder": "f1", "privacy": "Public"},
            {"id": "a2", "name": "Loose", "folder": "", "privacy": "Private"}]}
JSON
python3 "$GS" --listen 127.0.0.1:0 --consumer key42:secret42 --approve 482913 --seed "$T/seed.json" \
  --record "$T/gallery" >"$T/gallery.out" 2>&1 &
GP=$!
trap 'kill "$GP" 2>/dev/null; cleanup' EXIT
deadline=$(($(now_ms) + 30000))
until grep -q "galleryserver: listening 127.0.0.1:" "$T/gallery.out"; do
  kill -0 "$GP" 2>/dev/null || fail "the gallery service ended: $(cat "$T/gallery.out")"
  [ "$(now_ms)" -lt "$deadline" ] || fail "the gallery service did not start"
  sleep 0.05
done
PORT=$(sed -n 's/.*listening 127\.0\.0\.1:\([0-9]*\).*/\1/p' "$T/gallery.out" | head -n 1)

# The program under strace; P is the program itself, a child of strace. The leak checker of a
# sanitizer build cannot run under a tracer, so it is off for this run.
: >"$T/trace"
ASAN_OPTIONS="${ASAN_OPTIONS:+$ASAN_OPTIONS:}detect_leaks=0" ZELK_STARTUP_TRACE=1 strace -f -qq -e trace=connect -o "$T/connects" "$VINTREL" >"$T/stdout" 2>"$T/trace" &
SP=$!
deadline=$(($(now_ms) + 30000))
until P=$(pgrep -P "$SP" | head -n 1) && [ -n "$P" ]; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the program did not start under strace"
  sleep 0.05
done
wait_trace "HMApplication did finish launching end>" 180
wait_trace "browse: first screen complete" ${BROWSE_FOLDER_WAIT:-120}
win=$(wait_window 60 --onlyvisible --pid "$P" --name '.') || fail "no visible window of the program"
xdotool windowactivate --sync "$win" 2>/dev/null
grid_cell p1.jpg
xdotool mousemove --sync "$X" "$Y" click 1 || fail "xdotool click on p1.jpg"
xdotool key --clearmodifiers ctrl+a
wait_trace "browse: selection 3 of" 30

# The share menu's gallery entry: no service yet.
set -- $(last_line "share: button " | sed 's/.*share: button //')
trace_mark
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on the share button"
wait_trace_after "$MARK" "share: menu item Photo Gallery|" 30
sleep 0.3
set -- $(last_line "share: menu item Photo Gallery|" | sed 's/.*Photo Gallery|//')
[ "$5" = enabled ] || fail "the gallery entry is disabled in the browse"
trace_mark
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool on the gallery entry"
wait_trace_after "$MARK" "publish: not set up" 30
wait_trace_after "$MARK" "publish: dialog mSetUpBtn " 30
sleep 0.5
screenshot sync_publish/not_set_up >/dev/null
! grep -q "publish: request" "$T/trace" || fail "a request was sent before the service was set up"
[ ! -s "$T/gallery/requests.jsonl" ] || fail "the service heard from the program: $(cat "$T/gallery/requests.jsonl")"

# Set Up...: the service's address, key and secret.
trace_mark
click_traced "publish: dialog mSetUpBtn" "$(last_line "publish: dialog mSetUpBtn " | sed 's/.*mSetUpBtn //; s/ enabled$//')"
wait_trace_after "$MARK" "publish: setup mSaveBtn " 30
sleep 0.3
click_traced "publish: setup mUrlEdit"
xdotool type --delay 20 "http://127.0.0.1:$PORT/" || fail "xdotool type"
click_traced "publish: setup mKeyEdit"
xdotool type --delay 20 "key42" || fail "xdotool type"
click_traced "publish: setup mSecretEdit"
xdotool type --delay 20 "secret42" || fail "xdotool type"
screenshot sync_publish/set_up >/dev/null
trace_mark
click_traced "publish: setup mSaveBtn"
wait_trace_after "$MARK" "publish: dialog mAuthBtn " 30
line=$(last_line "publish: dialog mAuthBtn ")
case "$line" in *" enabled") ;; *) fail "Sign-In is off after the set-up: $line" ;; esac

# Sign-In: the code box; the code typed.
trace_mark
click_traced "publish: dialog mAuthBtn" "$(echo "$line" | sed 's/.*mAuthBtn //; s/ enabled$//')"
wait_trace_after "$MARK" "publish: signin mOpenPageButton " 60
sleep 0.3
click_traced "publish: signin mCodeField"
xdotool type --delay 20 "482913" || fail "xdotool type"
screenshot sync_publish/signin >/dev/null
trace_mark
click_traced "publish: signin mSignInButton"
deadline=$(($(now_ms) + 60000))
until grep -a "publish: dialog mAlbumComboBox " "$T/trace" | tail -n 1 | grep -q " enabled\$" &&
  grep -q "publish: request GET 127.0.0.1 /node/a1!parents 200" "$T/trace"; do
  [ "$(now_ms)" -lt "$deadline" ] || fail "the galleries did not load"
  sleep 0.1
done
sleep 0.3

# The gallery in its folder, then the size.
line=$(last_line "publish: dialog mAlbumComboBox " | sed 's/.*mAlbumComboBox //; s/ enabled$//')
trace_mark
click_centre $line
wait_trace_after "$MARK" "publish: row mAlbumComboBox " 30
sleep 0.3
row=$(grep -a "publish: row mAlbumComboBox [0-9]* →Trams " "$T/trace" | tail -n 1)
[ -n "$row" ] || fail "no Trams row: $(grep -a 'publish: row mAlbumComboBox' "$T/trace" | tail -n 6)"
grep -aq "publish: row mAlbumComboBox [0-9]* Travel " "$T/trace" || fail "no Travel folder row"
screenshot sync_publish/galleries >/dev/null
click_centre ${row##*"→Trams "}
line=$(last_line "publish: dialog mSizeComboBox " | sed 's/.*mSizeComboBox //; s/ enabled$//')
sleep 0.3
trace_mark
click_centre $line
wait_trace_after "$MARK" "publish: row mSizeComboBox 2 Medium (2000px on the long side) " 30
sleep 0.3
row=$(last_line "publish: row mSizeComboBox 2 Medium (2000px on the long side) ")
click_centre ${row##*"long side) "}
sleep 0.5
screenshot sync_publish/dialog >/dev/null
trace_mark
click_traced "publish: dialog mShareBtn" "$(last_line "publish: dialog mShareBtn " | sed 's/.*mShareBtn //; s/ enabled$//')"
wait_trace_after "$MARK" "publish: job done " 180
line=$(last_line "publish: job done ")
case "$line" in *"publish: job done 3 failed 0 result 0") ;; *) fail "the job: $line" ;; esac
sleep 0.3
screenshot sync_publish/published >/dev/null

for name in p1 p2 p3; do
  file="$T/gallery/a1/$name.jpg"
  [ -f "$file" ] || fail "the service holds no $name.jpg: $(ls "$T/gallery/a1" 2>&1)"
  [ "$(identify -format '%m %w %h' "$file")" = "JPEG 2000 1333" ] || fail "$file is $(identify -format '%m %w %h' "$file")"
done
bad=$(grep -v '"/oauth/authorize"' "$T/gallery/requests.jsonl" | grep -v '"signature": "ok"' || true)
[ -z "$bad" ] || fail "unsigned requests: $bad"
grep -q '"path": "/upload/a1"' "$T/gallery/requests.jsonl" || fail "no upload recorded"

kill -TERM "$P"
wait "$SP"
STATUS=$?
P=
[ "$STATUS" -eq 0 ] || fail "exit status $STATUS"
others=$(grep -a "connect(" "$T/connects" | grep -v "AF_UNIX" | grep -v 'inet_addr("127.0.0.1")' || true)
[ -z "$others" ] || fail "connections beyond this machine: $others"
grep -aq "htons($PORT)" "$T/connects" || fail "strace saw no connection to the service"
