#!/bin/sh
# qvprint from a fresh home: seven colour patches catalogued, one brightened by an edit; a contact
# sheet, photo per page and a repeated size written as PDFs and read back with poppler (pages,
# paper, each cell's colour in reading order, the names as text), the sheet as the print window
# previews it; the refusals of bad input.
# Usage: qvprint_test.sh QVPRINT HMDOC
set -eu
QVPRINT=$1
HMDOC=$2
for tool in pdfinfo pdftoppm pdftotext cjpeg; do
  command -v "$tool" >/dev/null || { echo "FAIL: no $tool (scripts/install-packages.sh installs it)" >&2; exit 1; }
done
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export ZELK_HOME="$t/home" XDG_RUNTIME_DIR="$t/run" QT_QPA_PLATFORM=offscreen
mkdir -p "$t/photos" "$t/run" "$t/out"
chmod 700 "$t/run"
fail() { echo "FAIL: $*" >&2; exit 1; }

# Seven patches, landscape and portrait in turn.
python3 - "$t/photos" <<'PY'
import subprocess, sys
cols = [(200, 40, 40), (40, 180, 60), (40, 60, 200), (200, 190, 40), (180, 60, 180), (40, 180, 190), (110, 110, 110)]
for i, c in enumerate(cols):
    w, h = (600, 400) if i % 2 == 0 else (400, 600)
    ppm = b"P6\n%d %d\n255\n" % (w, h) + bytes(c) * (w * h)
    out = subprocess.run(["cjpeg", "-quality", "95"], input=ppm, capture_output=True, check=True).stdout
    open("%s/p%d.jpg" % (sys.argv[1], i), "wb").write(out)
PY
"$HMDOC" edit-session "$t/photos/p6.jpg" --set ToneEnhancerExposure=1 --save settings >/dev/null || fail "edit-session"
set -- "$t/photos/p0.jpg" "$t/photos/p1.jpg" "$t/photos/p2.jpg" "$t/photos/p3.jpg" "$t/photos/p4.jpg" \
  "$t/photos/p5.jpg" "$t/photos/p6.jpg"

# check PDF PAGES LAYOUT_JSON EXPECT: EXPECT is "page:cell:photo ..." (photo -1 for an empty cell,
# "e" for the edited grey, which must come out brighter than the unedited grey).
check() {
  pdftoppm -r 36 "$1" "$1.page"
  python3 - "$1" "$2" "$3" "$4" <<'PY'
import glob, json, sys
pdf, pages, layout, expect = sys.argv[1], int(sys.argv[2]), json.loads(sys.argv[3]), sys.argv[4].split()
files = sorted(glob.glob(pdf + ".page-*.ppm"))
assert len(files) == pages, "%s: %d pages, not %d" % (pdf, len(files), pages)
cols = [(200, 40, 40), (40, 180, 60), (40, 60, 200), (200, 190, 40), (180, 60, 180), (40, 180, 190), (110, 110, 110)]
def read(path):
    data = open(path, "rb").read()
    parts = data.split(b"\n", 3)
    w, h = map(int, parts[1].split())
    return w, h, parts[3]
for item in expect:
    page, cell, photo = item.split(":")
    w, h, px = read(files[int(page)])
    x, y = layout["positions"][int(cell)]
    sw, sh = layout["photoSize"]
    s = 36.0 / 300
    cx, cy = int((x + sw / 2) * s), int((y + sh / 2) * s)
    r, g, b = px[(cy * w + cx) * 3:(cy * w + cx) * 3 + 3]
    if photo == "e":
        assert r > 130 and abs(r - g) < 12 and abs(g - b) < 12, "%s cell %s: %s is not a brighter grey" % (pdf, item, (r, g, b))
        continue
    want = (255, 255, 255) if photo == "-1" else cols[int(photo)]
    assert all(abs(a - b) <= 14 for a, b in zip((r, g, b), want)), "%s cell %s: %s, not %s" % (pdf, item, (r, g, b), want)
PY
}

# A contact sheet of three columns on A4: one page, the photos in reading order with their names.
"$QVPRINT" pdf "$t/out/sheet.pdf" --mode contact --columns 3 --paper A4 "$@" >"$t/sheet.json" || fail "contact sheet"
grep -q '"pages":1' "$t/sheet.json" || fail "contact sheet summary: $(cat "$t/sheet.json")"
grep -q '"printed":7' "$t/sheet.json" || fail "contact sheet summary: $(cat "$t/sheet.json")"
pdfinfo "$t/out/sheet.pdf" | grep -q "Pages: *1$" || fail "contact sheet pages"
pdfinfo "$t/out/sheet.pdf" | grep -q "595 x 842 pts (A4)" || fail "contact sheet paper"
layout=$("$QVPRINT" layout --mode contact --columns 3 --paper A4 --count 7)
check "$t/out/sheet.pdf" 1 "$layout" "0:0:0 0:1:1 0:2:2 0:3:3 0:4:4 0:5:5 0:6:e 0:7:-1"
names=$(pdftotext "$t/out/sheet.pdf" - | tr -d '\f' | tr -s '\n' ' ' | sed 's/ *$//')
[ "$names" = "p0.jpg p1.jpg p2.jpg p3.jpg p4.jpg p5.jpg p6.jpg" ] || fail "names: $names"

# The same sheet as the print window shows it: the previews carry the photos' edits too.
"$QVPRINT" pdf "$t/out/screen.pdf" --mode contact --columns 3 --paper A4 --preview "$@" >"$t/screen.json" ||
  fail "preview sheet"
grep -q '"printed":7' "$t/screen.json" || fail "preview sheet summary: $(cat "$t/screen.json")"
check "$t/out/screen.pdf" 1 "$layout" "0:0:0 0:1:1 0:2:2 0:3:3 0:4:4 0:5:5 0:6:e 0:7:-1"

# Photo per page at 4 x 6: seven pages, each with copies of one photo only.
"$QVPRINT" pdf "$t/out/each.pdf" --mode single --photo-per-page --size 4x6 "$@" >/dev/null || fail "photo per page"
pdfinfo "$t/out/each.pdf" | grep -q "Pages: *7$" || fail "photo per page: pages"
layout=$("$QVPRINT" layout --mode single --photo-per-page --size 4x6 --count 7)
cells=$(echo "$layout" | python3 -c 'import json,sys; print(json.load(sys.stdin)["cells"])')
[ "$cells" -ge 1 ] || fail "photo per page: $cells cells"
expect=""
for p in 0 1 2 3 4 5; do
  for c in $(seq 0 $((cells - 1))); do expect="$expect $p:$c:$p"; done
done
check "$t/out/each.pdf" 7 "$layout" "$expect 6:0:e"

# Wallet size repeated: the photos side by side on one page.
"$QVPRINT" pdf "$t/out/wallet.pdf" --mode single --size 2.5x3.5 "$@" >/dev/null || fail "wallet"
layout=$("$QVPRINT" layout --mode single --size 2.5x3.5 --count 7)
check "$t/out/wallet.pdf" 1 "$layout" "0:0:0 0:1:1 0:2:2 0:3:3 0:4:4 0:5:5 0:6:e"

# No printer is needed for a file; the printer list says what the system has.
"$QVPRINT" printers >"$t/printers.txt" || fail "printers"
if ! lpstat -e >/dev/null 2>&1 || [ -z "$(lpstat -e 2>/dev/null)" ]; then
  [ ! -s "$t/printers.txt" ] || fail "printers listed without a print system: $(cat "$t/printers.txt")"
fi

# Bad input: refused with the option named, nothing written; a photo that cannot print is named.
refused() {
  expected=$1
  shift
  set +e
  "$QVPRINT" "$@" >"$t/refused.out" 2>"$t/refused.err"
  rc=$?
  set -e
  [ "$rc" -ne 0 ] || fail "accepted: $*"
  grep -q -- "$expected" "$t/refused.err" || fail "refusal of $* does not say $expected: $(cat "$t/refused.err")"
}
# The print-area styles: the program's seven; a style's area with the options after it.
[ "$("$QVPRINT" area-presets | cut -f1 | tr '\n' '|')" = "Fit|Fill|8 x 10|Contact|5 x 7|4 x 5|Custom|" ] ||
  fail "area-presets: $("$QVPRINT" area-presets)"
"$QVPRINT" layout --area-preset "5 x 7" --count 1 | grep -q '"photoSize":\[1499' || fail "5 x 7: $("$QVPRINT" layout --area-preset "5 x 7" --count 1)"
"$QVPRINT" layout --area-preset Contact --columns 3 --count 1 | grep -q '"photosPerPage":9' ||
  fail "Contact, 3 columns: $("$QVPRINT" layout --area-preset Contact --columns 3 --count 1)"
refused "--area-preset takes one of: Fit, Fill" layout --area-preset Bogus --count 1
refused "--columns" pdf "$t/out/x.pdf" --mode contact --columns 0 "$t/photos/p0.jpg"
refused "--columns" pdf "$t/out/x.pdf" --mode contact --columns 1000 "$t/photos/p0.jpg"
refused "--size" pdf "$t/out/x.pdf" --size 0x0 "$t/photos/p0.jpg"
refused "--size" pdf "$t/out/x.pdf" --size -4x6 "$t/photos/p0.jpg"
refused "unknown paper Postkarte; the printer lists: " pdf "$t/out/x.pdf" --paper Postkarte "$t/photos/p0.jpg"
refused "cannot write into" pdf "$t/out/missing/x.pdf" "$t/photos/p0.jpg"
refused "cannot load the printer profile" pdf "$t/out/x.pdf" --profile "No Such Profile" "$t/photos/p0.jpg"
refused "no sharpening style" pdf "$t/out/x.pdf" --sharpening "No Such Style" "$t/photos/p0.jpg"
refused "cannot read the watermark preset" pdf "$t/out/x.pdf" --watermark-preset "$t/none.json" "$t/photos/p0.jpg"
printf '{"version":1,"image_name":"none.png","user":true,"opacity":100,"size":20,"inset":0,"location":8}' >"$t/mark.json"
refused "no watermark image none.png" pdf "$t/out/x.pdf" --watermark-preset "$t/mark.json" "$t/photos/p0.jpg"
[ ! -e "$t/out/x.pdf" ] || fail "a refused run wrote a file"
echo "not a photo" >"$t/photos/notes.jpg"
set +e
"$QVPRINT" pdf "$t/out/some.pdf" --mode contact "$t/photos/p0.jpg" "$t/photos/notes.jpg" "$t/photos/p1.jpg" >"$t/some.json" 2>/dev/null
rc=$?
set -e
[ "$rc" -eq 3 ] || fail "a photo that cannot print exits $rc"
grep -q "notes.jpg" "$t/some.json" || fail "the failed photo is not named: $(cat "$t/some.json")"
grep -q '"printed":2' "$t/some.json" || fail "the other photos did not print: $(cat "$t/some.json")"
[ -z "$(find "$t/out" -name '.*')" ] || fail "hidden files left behind"
# Memory stays flat: the photos are rendered one at a time and released, so 200 photos take about
# what 20 take (both runs on photos catalogued already, so the catalogue's own growth is left out).
if [ -x /usr/bin/time ]; then
  mkdir -p "$t/many"
  python3 - "$t/many" <<'PY'
import subprocess, sys
for i in range(200):
    c = ((i * 37) % 256, (i * 91) % 256, (i * 53) % 256)
    ppm = b"P6\n600 400\n255\n" + bytes(c) * (600 * 400)
    out = subprocess.run(["cjpeg", "-quality", "90"], input=ppm, capture_output=True, check=True).stdout
    open("%s/m%03d.jpg" % (sys.argv[1], i), "wb").write(out)
PY
  "$QVPRINT" pdf "$t/out/catalogue.pdf" --mode contact "$t"/many/*.jpg >/dev/null || fail "200 photos"
  few=$(/usr/bin/time -f "%M" "$QVPRINT" pdf "$t/out/few.pdf" --mode contact $(ls "$t"/many/*.jpg | head -20) 2>&1 >/dev/null | tail -1)
  many=$(/usr/bin/time -f "%M" "$QVPRINT" pdf "$t/out/many.pdf" --mode contact "$t"/many/*.jpg 2>&1 >/dev/null | tail -1)
  pdfinfo "$t/out/many.pdf" | grep -q "Pages: *7$" || fail "200 photos: pages"
  [ "$many" -le $((few * 13 / 10)) ] || fail "200 photos took $many KB at most, 20 took $few KB"
fi
echo "qvprint: all checks passed"
