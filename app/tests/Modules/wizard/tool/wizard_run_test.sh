#!/bin/sh
# wizard_run from the command line, as a host would drive it: three JPEGs made with ImageMagick
# edited in turn into PSDs, a cancel on the second file, a write path that climbs out of its
# folder, and a generated NEF handed without a write path.
# Usage: wizard_run_test.sh WIZARD_RUN NEF
set -u
W=$1
NEF=$2
t=$(mktemp -d)
trap 'rm -rf "$t"' EXIT
export ZELK_HOME="$t/home"
mkdir -p "$ZELK_HOME"
fail() { echo "FAIL: $*"; exit 1; }
command -v convert >/dev/null || fail "ImageMagick's convert is needed"
mkdir "$t/w"
for i in 1 2 3; do convert -seed $i -size 320x200 plasma:fractal "$t/w/in$i.jpg" || fail "convert"; done

# Every file in turn, each to its PSD.
out=$("$W" --op 5 --answers done,done,done --write-path "$t/w/in1.jpg=$t/w/out1.psd" \
      --write-path "$t/w/in2.jpg=$t/w/out2.psd" --write-path "$t/w/in3.jpg=$t/w/out3.psd" --host-format psd \
      "$t/w/in1.jpg" "$t/w/in2.jpg" "$t/w/in3.jpg" 2>"$t/err1") || fail "op 5 exit $?"
expected=$(printf '%s\n%s\n%s\ncomplete: 1' "$t/w/out1.psd" "$t/w/out2.psd" "$t/w/out3.psd")
[ "$out" = "$expected" ] || fail "op 5 printed: $out"
size=$(identify -format '%m %w %h\n' "$t/w/out1.psd[0]") || fail "identify"
[ "$size" = "PSD 320 200" ] || fail "identify said: $size"

# A cancel on the second file: one path; the third file is never opened.
out=$("$W" --op 5 --answers done,cancel "$t/w/in1.jpg" "$t/w/in2.jpg" "$t/w/in3.jpg" 2>"$t/err2") || fail "cancel exit"
[ "$out" = "$(printf '%s\ncomplete: 1' "$t/w/in1.jpg")" ] || fail "cancel printed: $out"
grep -q "opened: $t/w/in2.jpg" "$t/err2" || fail "in2 was not opened"
if grep -q "opened: $t/w/in3.jpg" "$t/err2"; then fail "in3 was opened"; fi

# A write path out of the folder: refused, nothing written there.
out=$("$W" --op 5 --answers done --write-path "$t/w/in1.jpg=$t/w/../x.psd" "$t/w/in1.jpg" 2>"$t/err3") ||
  fail "refused exit"
[ "$out" = "complete: 1" ] || fail "refused printed: $out"
[ ! -e "$t/x.psd" ] || fail "x.psd was written"

# A raw file stays as it was; the result lands beside it under a name of its own.
cp "$NEF" "$t/w/photo.nef"
convert -size 8x8 xc:red "$t/w/photo.psd"
before=$(sha256sum < "$t/w/photo.nef")
out=$("$W" --op 5 --answers done --host-format psd "$t/w/photo.nef" 2>"$t/err4") || fail "raw exit"
after=$(sha256sum < "$t/w/photo.nef")
[ "$before" = "$after" ] || fail "the raw file changed"
written=$(echo "$out" | head -n 1)
[ "$(echo "$out" | tail -n 1)" = "complete: 1" ] || fail "raw printed: $out"
case "$written" in
  "$t/w/"*.psd) ;;
  *) fail "raw result at: $written" ;;
esac
[ "$written" != "$t/w/photo.psd" ] || fail "the existing photo.psd was written over"
[ -s "$written" ] || fail "no raw result"
identify "$written[0]" >/dev/null 2>&1 || fail "the raw result does not open"
echo "wizard_run: all rows passed"
