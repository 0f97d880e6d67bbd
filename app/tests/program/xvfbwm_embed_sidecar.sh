#!/bin/sh
# Under an X server with a window manager: files' XMP sidecars embedded into the files with the
# sidecar embed's tool (its question answered OK: exiftool reads each sidecar's title and keywords
# from the JPEG, whose image data is unchanged, and the sidecars are gone); a damaged TIFF among
# the files: the failure's box names it, and the TIFF and its sidecar are as they were; a read-only
# photo: the refusal's box before anything is asked or written. Screens in
# <build>/screenshots/embed_sidecar/ (01_question.png, 02_write_failed.png, 03_refused.png to review).
. "$(dirname "$0")/lib.sh"
fresh
SHOTS=$SCREENSHOTS/embed_sidecar
rm -rf "$SHOTS"
mkdir -p "$SHOTS" || fail "cannot make $SHOTS"
TOOL=$(dirname "$VINTREL")/tests/embedmetadata/sidecar_embed
[ -x "$TOOL" ] || fail "no $TOOL (build sidecar_embed)"
command -v exiftool >/dev/null || fail "no exiftool (package libimage-exiftool-perl)"
D=$T/photos
mkdir -p "$D" || fail "mkdir"

# sidecar FILE TITLE: the sidecar another program would write beside FILE.
sidecar() {
  printf '%s' "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF xmlns:rdf=\"http://www.w3.org/1999/02/22-rdf-syntax-ns#\"><rdf:Description rdf:about=\"\" xmlns:dc=\"http://purl.org/dc/elements/1.1/\"><dc:title><rdf:Alt><rdf:li xml:lang=\"x-default\">$2</rdf:li></rdf:Alt></dc:title><dc:subject><rdf:Bag><rdf:li>Harbour</rdf:li><rdf:li>Boats</rdf:li></rdf:Bag></dc:subject></rdf:Description></rdf:RDF></x:xmpmeta>" \
    >"${1%.*}.xmp" || fail "sidecar of $1"
}
# image_data FILE: the sha256 of a JPEG's entropy-coded data (from its first start of scan).
image_data() {
  /usr/bin/python3 -c 'import hashlib, sys; b = open(sys.argv[1], "rb").read(); print(hashlib.sha256(b[b.index(b"\xff\xda"):]).hexdigest())' "$1" ||
    fail "image data of $1"
}
# run_tool FILE...: the tool started with the trace on; its pid in P.
run_tool() {
  : >"$T/trace"
  ZELK_STARTUP_TRACE=1 "$TOOL" "$@" >"$T/stdout" 2>"$T/trace" &
  P=$!
}
# box_closed TITLE: the newest window of the tool titled TITLE answered with Return, then the tool's end
# waited for (its status in STATUS).
box_closed() {
  bc_win=$(wait_window 60 --onlyvisible --pid "$P" --name "^$1\$") || fail "no \"$1\" box"
  xdotool windowactivate --sync "$bc_win" 2>/dev/null
  # To the focused box (a key sent to the window itself fails once the box has closed on it).
  xdotool key Return 2>/dev/null || true
  wait_exit 60
}

for n in a b; do
  /usr/bin/convert -size 320x240 "plasma:fractal" -seed 3 -quality 90 "$D/$n.jpg" || fail "convert $n.jpg"
  sidecar "$D/$n.jpg" "Title of $n"
done
before_a=$(image_data "$D/a.jpg")
run_tool "$D/a.jpg" "$D/b.jpg"
wait_trace "metadata: sidecar embed question " 60
sleep 0.3
shot 01_question >/dev/null
click_traced "metadata: sidecar embed question"
wait_trace "metadata: sidecar embed done 2 written 0 skipped code 0" 60
wait_exit 60
[ "$STATUS" = 0 ] || fail "the tool's status $STATUS"
for n in a b; do
  read=$(exiftool -j -XMP:Title -XMP:Subject "$D/$n.jpg")
  echo "$read" | grep -q "\"Title\": \"Title of $n\"" || fail "the title in $n.jpg: $read"
  echo "$read" | tr -d ' \n' | grep -q '"Subject":\["Harbour","Boats"\]' || fail "the keywords in $n.jpg: $read"
  [ ! -e "$D/$n.xmp" ] || fail "$n.xmp is still there"
done
[ "$(image_data "$D/a.jpg")" = "$before_a" ] || fail "a.jpg's image data changed"

# A TIFF cut short: its write fails, the box says which file, the file and its sidecar stay.
/usr/bin/convert -size 320x240 "plasma:fractal" -compress none "$D/whole.tif" || fail "convert whole.tif"
head -c 2000 "$D/whole.tif" >"$D/cut.tif" && rm "$D/whole.tif" || fail "cut.tif"
sidecar "$D/cut.tif" "Never written"
/usr/bin/convert -size 320x240 xc:'rgb(40,90,200)' "$D/c.jpg" || fail "convert c.jpg"
sidecar "$D/c.jpg" "Title of c"
cut_before=$(sha256sum <"$D/cut.tif")
cut_sidecar=$(sha256sum <"$D/cut.xmp")
run_tool "$D/cut.tif" "$D/c.jpg"
wait_trace "metadata: sidecar embed question " 60
click_traced "metadata: sidecar embed question"
wait_trace "metadata: sidecar embed done 0 written 1 skipped code " 60
wait_window 60 --onlyvisible --pid "$P" --name '^Embed Metadata$' >/dev/null || fail "no failure box"
sleep 0.3
shot 02_write_failed >/dev/null
box_closed "Embed Metadata"
[ "$STATUS" = 4 ] || fail "the tool's status after a failed write: $STATUS"
[ "$(sha256sum <"$D/cut.tif")" = "$cut_before" ] || fail "cut.tif changed"
[ "$(sha256sum <"$D/cut.xmp")" = "$cut_sidecar" ] || fail "cut.xmp changed"
[ -e "$D/c.xmp" ] || fail "c.xmp went though the run had ended before c.jpg"
leftover=$(ls -A "$D" | grep -v -e '^[abc]\.jpg$' -e '^c\.xmp$' -e '^cut\.tif$' -e '^cut\.xmp$')
[ -z "$leftover" ] || fail "left in the folder: $leftover"

# A read-only photo: refused before anything is asked, nothing written.
chmod a-w "$D/c.jpg" || fail "chmod"
c_before=$(sha256sum <"$D/c.jpg")
run_tool "$D/c.jpg"
wait_trace "metadata: sidecar embed refused 1003" 60
wait_window 60 --onlyvisible --pid "$P" --name '^Embed Metadata$' >/dev/null || fail "no refusal box"
sleep 0.3
shot 03_refused >/dev/null
box_closed "Embed Metadata"
[ "$STATUS" = 3 ] || fail "the tool's status after the refusal: $STATUS"
! grep -q "metadata: sidecar embed question" "$T/trace" || fail "asked although refused"
[ "$(sha256sum <"$D/c.jpg")" = "$c_before" ] || fail "the read-only c.jpg changed"
[ -e "$D/c.xmp" ] || fail "c.xmp went"
echo "ok"
