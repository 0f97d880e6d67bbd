#!/bin/sh
# File > Print... under an X server with a window manager, from a fresh home with no printer, the
# program without root's right to pass permissions: seven photos selected, the print window opens
# with File chosen and no "No printers found." box; a printer profile imported turns soft proofing
# on, printer-managed colour again off; Contact with 3 columns and captions, two check
# marks cleared in the filmstrip: "Page 1 of 1"; Print All asks where the PDF goes and writes one
# page with five cells in the checked photos' colours and order. Opened again: the sheet's settings
# are kept, and kept again as a style of one's own ("More" > "Save New Style..."); Fit with one photo
# per page, not turned, the watermark on with a dark logo at the bottom right, output sharpening
# on, the fourth photo
# selected in the filmstrip, Print One writes a one-page PDF of that photo with the mark in that
# corner only. The saved style from "More" brings the sheet back, and qvprint lists it once the
# program is gone. The screens and the PDFs' pages are kept in <build>/screenshots/print_window/.
. "$(dirname "$0")/lib.sh"
for tool in pdfinfo pdftoppm; do
  command -v "$tool" >/dev/null || fail "no $tool (scripts/install-packages.sh installs it)"
done
menus_fresh print_window 7
program_unprivileged
OUT="$T/out"
mkdir -p "$OUT" || fail "no out folder"
chmod 0777 "$T" "$OUT" 2>/dev/null

# pw_control NAME: "X Y W H state..." of the print window's control from its newest trace line.
pw_control() {
  pw_line=$(last_line "print: control $1 ")
  [ -n "$pw_line" ] || fail "no place of $1 in the trace"
  echo "${pw_line#*"print: control $1 "}"
}
# pw_click NAME [left]: a click on the middle of the control (on its left end: a check box's
# box), which must be enabled.
pw_click() {
  pc_left=${2:-}
  set -- $(pw_control "$1") "$1"
  [ "$5" = enabled ] || fail "$6 is $5"
  pc_x=$(($1 + $3 / 2))
  [ -z "$pc_left" ] || pc_x=$(($1 + 8))
  xdotool mousemove --sync "$pc_x" $(($2 + $4 / 2)) click 1 || fail "xdotool click on $6"
}
# pw_wait_state NAME WORDS: waits until the control's newest trace line ends with WORDS.
pw_wait_state() {
  pws_deadline=$(($(now_ms) + 60000))
  until pw_control "$1" | grep -q " $2\$"; do
    [ "$(now_ms)" -lt "$pws_deadline" ] || fail "$1 is not \"$2\": $(pw_control "$1")"
    sleep 0.05
  done
}
# pw_strip KIND NAME: "X Y W H" of a filmstrip cell or check mark of the photo NAME.
pw_strip() {
  pws_line=$(grep -F "print: filmstrip $1 " "$T/trace" | grep " $2\$" | tail -n 1)
  [ -n "$pws_line" ] || fail "no filmstrip $1 of $2 in the trace"
  set -- ${pws_line#*"print: filmstrip $1 "}
  echo "$2 $3 $4 $5"
}
# pw_open: File > Print... with every photo selected; waits for the window with its previews.
pw_open() {
  po_n=$(count_lines "print: window ")
  select_all_open_menu 7 File
  browse_menu_entry File "Print..."
  wait_more "$po_n" "print: window " 60
  po_win=$(wait_window 30 --onlyvisible --pid "$P" --name '^Print$') || fail "no Print window"
  xdotool windowactivate --sync "$po_win" 2>/dev/null || true
}
# pw_previews_loaded: waits for a paint of the preview with every photo of the page on screen.
pw_previews_loaded() {
  pl_deadline=$(($(now_ms) + 120000))
  until last_line "print: preview pages " | grep -q " visible [1-9][0-9]* loading 0\$"; do
    [ "$(now_ms)" -lt "$pl_deadline" ] || fail "the previews did not load: $(last_line 'print: preview pages ')"
    sleep 0.05
  done
}
# pw_save PATH: the save question answered with PATH.
pw_save() {
  ps_n=$(count_lines "print: save question ")
  pw_click printAllButton
  wait_more "$ps_n" "print: save question " 60
  ps_win=$(wait_window 30 --onlyvisible --pid "$P" --name '^Print To File$') || fail "no Print To File question"
  xdotool windowactivate --sync "$ps_win" 2>/dev/null || true
  shot "$2" >/dev/null
  xdotool key --clearmodifiers ctrl+a || fail "xdotool key"
  xdotool type --delay 5 "$1" || fail "xdotool type"
  xdotool key Return || fail "xdotool key"
}
# pw_cells PDF SHOT: the page kept as SHOT.png; its photo cells (large coloured areas) in reading
# order as "R,G,B" each.
pw_cells() {
  pdftoppm -r 30 -png -singlefile "$1" "$SHOTS/$2" || fail "pdftoppm $1"
  pdftoppm -r 30 -singlefile "$1" "$T/cells" || fail "pdftoppm $1"
  python3 - "$T/cells.ppm" <<'PY'
import sys
data = open(sys.argv[1], "rb").read()
head = data.split(b"\n", 3)
w, h = map(int, head[1].split())
px = head[3]
def at(x, y):
    i = (y * w + x) * 3
    return px[i], px[i + 1], px[i + 2]
seen = bytearray(w * h)
cells = []
for y in range(h):
    for x in range(w):
        if seen[y * w + x] or min(at(x, y)) > 235: continue
        stack, top, left, n, total = [(x, y)], y, x, 0, [0, 0, 0]
        seen[y * w + x] = 1
        while stack:
            cx, cy = stack.pop(); n += 1
            total = [t + v for t, v in zip(total, at(cx, cy))]
            top, left = min(top, cy), min(left, cx)
            for nx, ny in ((cx + 1, cy), (cx - 1, cy), (cx, cy + 1), (cx, cy - 1)):
                if 0 <= nx < w and 0 <= ny < h and not seen[ny * w + nx] and min(at(nx, ny)) <= 235:
                    seen[ny * w + nx] = 1; stack.append((nx, ny))
        if n >= 150: cells.append((top // 8, left, [t // n for t in total]))
cells.sort()
print(" ".join("%d,%d,%d" % tuple(c[2]) for c in cells))
PY
}
# pw_expect CELLS PHOTOS: each cell near the colour coloured_photos gave photo pI.
pw_expect() {
  python3 - "$1" "$2" <<'PY' || fail "cells $1, not photos $2"
import sys
cells = [tuple(map(int, c.split(","))) for c in sys.argv[1].split()]
photos = [int(p) for p in sys.argv[2].split()]
assert len(cells) == len(photos), "%d cells" % len(cells)
for c, i in zip(cells, photos):
    want = (i * 37 % 256, i * 91 % 256, i * 53 % 256)
    assert all(abs(a - b) <= 16 for a, b in zip(c, want)), (c, want)
PY
}

# pw_styles_menu SHOT: "More" of the print area opened; waits for the menu's trace (kept in MENU,
# its place in MARK) and keeps the screen as SHOT.
pw_styles_menu() {
  trace_mark
  pw_click moreButton
  wait_trace_after "$MARK" "styles: menu printarea " 30
  MENU=$(tail -n +$((MARK + 1)) "$T/trace" | grep -a "styles: menu printarea " | tail -n 1)
  wait_trace_after "$MARK" "styles: item " 30
  shot "$1" >/dev/null
}
# pw_menu_click TEXT: the shown styles menu's entry TEXT clicked where its trace line puts it.
pw_menu_click() {
  pmc_line=$(tail -n +$((MARK + 1)) "$T/trace" | grep -a "styles: item [0-9-]* [0-9-]* [0-9]* [0-9]* enabled $1\$" | tail -n 1)
  [ -n "$pmc_line" ] || fail "no enabled entry $1 in the styles menu"
  set -- ${pmc_line#*"styles: item "}
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool"
}

# A dark logo to choose.
mkdir -p "$T/logos" && /usr/bin/convert -size 200x200 xc:black "$T/logos/mark.png" || fail "no logo"
chmod -R a+rX "$T/logos"

menus_start
pw_open
pw_previews_loaded
shot 01_window >/dev/null
[ "$(count_lines "print: box ")" -eq 0 ] || fail "a box: $(last_line 'print: box ')"
pw_wait_state printFileButton "enabled checked"
pw_control printerCombo | grep -q " disabled" || fail "the empty printer list is enabled: $(pw_control printerCombo)"
# Printer-managed colour: there is no intent to choose.
pw_control colorProfileCombo | grep -q " enabled" || fail "no colour choice: $(pw_control colorProfileCombo)"
pw_control intentCombo | grep -q " disabled" || fail "an intent with printer-managed colour: $(pw_control intentCombo)"

# A printer profile taken in from a file turns proofing on; printer-managed colour again turns it off.
/usr/bin/python3 "${ZELK_SOURCE_DIR:-$(dirname "$0")/../../..}/tests/fixtures/iccgen.py" "$T/logos/narrow.icc" ||
  fail "no profile"
chmod a+r "$T/logos/narrow.icc"
n=$(windows_shown)
pw_click colorProfileCombo
wait_windows_more "$n" 30
xdotool key End Return || fail "xdotool keys in the colour list"
chooser=$(wait_window 30 --onlyvisible --pid "$P" --name '^Import Color Profile') || fail "no profile chooser"
window_active "$chooser"
xdotool key --clearmodifiers ctrl+a && xdotool type --delay 5 "$T/logos/narrow.icc" && xdotool key Return || fail "xdotool"
wait_trace "print: color profile Narrow Gamut Test" 60
pw_wait_state softProofButton "enabled checked"
pw_wait_state intentCombo "enabled"
shot 01b_profile >/dev/null
n=$(windows_shown)
pw_click colorProfileCombo
wait_windows_more "$n" 30
xdotool key Home Return || fail "xdotool keys in the colour list"
wait_trace "print: color profile printer managed" 30
pw_wait_state softProofButton "disabled"

# Contact with three columns; captions are on.
pw_click contactButton
pw_wait_state contactButton "enabled checked"
pw_click columnsSlider
xdotool key Home Right Right || fail "xdotool keys on the columns"
pw_wait_state columnsSlider "enabled value 3"
pw_control filenameCheckBox | grep -q " checked$" || fail "captions off: $(pw_control filenameCheckBox)"
# Two check marks cleared: p2 and p4 leave the print.
for photo in p2.jpg p4.jpg; do
  n=$(count_lines " unchecked $photo")
  set -- $(pw_strip check "$photo")
  xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 2)) click 1 || fail "xdotool click on the check of $photo"
  wait_more "$n" " unchecked $photo" 30
done
wait_trace "print: pages 1 current 1" 30
last_line "print: pages " | grep -q "pages 1 current 1$" || fail "pages: $(last_line 'print: pages ')"
pw_previews_loaded
shot 02_contact >/dev/null

pw_save "$OUT/sheet.pdf" 03_save_question
wait_trace "print: printed $OUT/sheet.pdf pages 1 failed 0 code 0" 120
pdfinfo "$OUT/sheet.pdf" | grep -q "Pages: *1$" || fail "sheet: $(pdfinfo "$OUT/sheet.pdf")"
pw_expect "$(pw_cells "$OUT/sheet.pdf" 04_sheet_page)" "1 3 5 6 7"
wait_windows_back 1 "the print window"

# Opened again, the window remembers the sheet (kept for PDF files, there being no printer); then
# Fit, one photo per page, the fourth photo selected: Print One prints its page only.
pw_open
pw_wait_state contactButton "enabled checked"
pw_wait_state columnsSlider "enabled value 3"
# The sheet saved as a style of one's own.
pw_styles_menu 05a_styles_menu
case $MENU in *" 7 factory 0 user "*) ;; *) fail "a fresh home's styles: $MENU" ;; esac
pw_menu_click "Save New Style..."
sv_win=$(wait_window 30 --onlyvisible --pid "$P" --name '^Save') || fail "no window to name the style"
xdotool windowactivate --sync "$sv_win" 2>/dev/null || true
xdotool type --delay 20 "Three across" || fail "xdotool type"
shot 05b_style_name >/dev/null
xdotool key Return || fail "xdotool key"
wait_trace "styles: saved Three across " 30
pw_wait_state contactButton "enabled"
pw_click fitButton
pw_wait_state fitButton "enabled checked"
pw_click photoPerPageCheckbox left
pw_wait_state photoPerPageCheckbox "enabled checked"
pw_click rotateToFitCheckbox left
pw_wait_state rotateToFitCheckbox "enabled"
wait_trace "print: pages 7 current 1" 30
# The watermark: its pane opened, switched on, the dark logo chosen with Choose..., at the bottom right.
pw_click watermarkPaneHeaderExpand
wait_trace "print: control watermarkPaneSwitch " 30
pw_click watermarkPaneSwitch left
pw_wait_state watermarkPaneSwitch "enabled checked"
n=$(count_lines "print: open question ")
pw_click mChooseLogoFileButton
wait_more "$n" "print: open question " 60
oq_win=$(wait_window 30 --onlyvisible --pid "$P" --name '^Choose a Logo$') || fail "no Choose a Logo question"
xdotool windowactivate --sync "$oq_win" 2>/dev/null || true
xdotool key --clearmodifiers ctrl+a && xdotool type --delay 5 "$T/logos/mark.png" && xdotool key Return || fail "xdotool"
wait_trace "print: logo mark.png" 60
pw_click mBtnLocation8
pw_wait_state mBtnLocation8 "enabled checked"
# Output sharpening on with its first style (flat patches look the same sharpened).
pw_click sharpeningPaneHeaderExpand
wait_trace "print: control sharpeningPaneSwitch " 30
pw_click sharpeningPaneSwitch left
pw_wait_state sharpeningPaneSwitch "enabled checked"
set -- $(pw_strip cell p4.jpg)
xdotool mousemove --sync $(($1 + $3 / 2)) $(($2 + $4 / 3)) click 1 || fail "xdotool click on p4.jpg"
pw_previews_loaded
shot 05_fit >/dev/null
n=$(count_lines "print: save question ")
pw_click printOneButton
wait_more "$n" "print: save question " 60
xdotool key --clearmodifiers ctrl+a && xdotool type --delay 5 "$OUT/one.pdf" && xdotool key Return || fail "xdotool"
wait_trace "print: printed $OUT/one.pdf pages 1 failed 0 code 0" 120
pdfinfo "$OUT/one.pdf" | grep -q "Pages: *1$" || fail "one: $(pdfinfo "$OUT/one.pdf")"
pdftoppm -r 30 -singlefile "$OUT/one.pdf" "$T/one" || fail "pdftoppm one"
python3 - "$T/one.ppm" <<'PY' || fail "the watermark is not in the photo's bottom right corner only"
import sys
data = open(sys.argv[1], "rb").read()
head = data.split(b"\n", 3)
w, h = map(int, head[1].split())
px = head[3]
at = lambda x, y: px[(y * w + x) * 3:(y * w + x) * 3 + 3]
ink = [(x, y) for y in range(h) for x in range(w) if min(at(x, y)) < 235]
left, top = min(p[0] for p in ink), min(p[1] for p in ink)
right, bottom = max(p[0] for p in ink), max(p[1] for p in ink)
def corner(fx, fy):
    return tuple(at(int(left + fx * (right - left)), int(top + fy * (bottom - top))))
photo = (4 * 37 % 256, 4 * 91 % 256, 4 * 53 % 256)
for fx, fy in ((0.06, 0.06), (0.94, 0.06), (0.06, 0.94)):
    c = corner(fx, fy)
    assert all(abs(a - b) <= 16 for a, b in zip(c, photo)), ("corner", fx, fy, c)
assert max(corner(0.94, 0.94)) < 40, ("bottom right", corner(0.94, 0.94))
PY
pdftoppm -r 30 -png -singlefile "$OUT/one.pdf" "$SHOTS/06_one_page" || fail "pdftoppm one"
# The saved style, listed first under "More", brings the sheet of three columns back.
wait_windows_back 1 "the print window"
pw_open
pw_wait_state fitButton "enabled checked"
pw_styles_menu 07_styles_listed
case $MENU in *" 7 factory 1 user Three across|"*) ;; *) fail "the menu does not list Three across first: $MENU" ;; esac
n=$(count_lines "print: pages 1 current 1")
pw_menu_click "Three across"
pw_wait_state columnsSlider "enabled value 3"
pw_wait_state fitButton "enabled"
pw_wait_state contactButton "enabled"
wait_more "$n" "print: pages 1 current 1" 30
pw_previews_loaded
shot 08_style_applied >/dev/null
xdotool key Escape || fail "xdotool key"
wait_windows_back 1 "the print window"
stop
# Kept in the settings database, where qvprint finds it too.
QVP=$(dirname "$pu_real")/../tools/qvprint/qvprint
[ -x "$QVP" ] || fail "no $QVP (build qvprint)"
"$QVP" area-presets | grep -q "^Three across	" || fail "qvprint does not list the saved style: $("$QVP" area-presets)"
"$QVP" pdf "$OUT/again.pdf" --area-preset "Three across" --paper A4 "$P0"/p*.jpg >"$T/again.json" ||
  fail "qvprint with the saved style: $(cat "$T/again.json")"
grep -q '"photosPerPage":9,' "$T/again.json" || fail "the saved style is not three across: $(cat "$T/again.json")"
