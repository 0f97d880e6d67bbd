#!/bin/sh
# wizard_run from the command line, as a host would drive it: three JPEGs made with ImageMagick
# edited in turn into PSDs, a cancel on the second file, a file that does not open between two
# that do, results written back over handed files of modes 0600 and 0444, a write path that climbs
# out of its folder, a generated NEF handed without a write path, and host files that keep the
# input's depth and profile unless the host asks for others.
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
expected=$(printf '%s\n%s\n%s\ncomplete: 1\nfailed: 0' "$t/w/out1.psd" "$t/w/out2.psd" "$t/w/out3.psd")
[ "$out" = "$expected" ] || fail "op 5 printed: $out"
size=$(identify -format '%m %w %h\n' "$t/w/out1.psd[0]") || fail "identify"
[ "$size" = "PSD 320 200" ] || fail "identify said: $size"

# A cancel on the second file: one path; the third file is never opened.
out=$("$W" --op 5 --answers done,cancel "$t/w/in1.jpg" "$t/w/in2.jpg" "$t/w/in3.jpg" 2>"$t/err2") || fail "cancel exit"
[ "$out" = "$(printf '%s\ncomplete: 1\nfailed: 0' "$t/w/in1.jpg")" ] || fail "cancel printed: $out"
grep -q "opened: $t/w/in2.jpg" "$t/err2" || fail "in2 was not opened"
if grep -q "opened: $t/w/in3.jpg" "$t/err2"; then fail "in3 was opened"; fi

# A file that does not open between two that do: reported and skipped, the run goes on to the
# last file, the summary counts the failure and the exit status says so.
printf 'not a photo' > "$t/w/bad.jpg"
out=$("$W" --op 5 --answers done,done --write-path "$t/w/in1.jpg=$t/w/a.psd" --write-path "$t/w/in3.jpg=$t/w/b.psd" \
      --host-format psd "$t/w/in1.jpg" "$t/w/bad.jpg" "$t/w/in3.jpg" 2>"$t/err5")
status=$?
[ "$status" = 1 ] || fail "a failed file exits $status"
[ "$out" = "$(printf '%s\n%s\ncomplete: 1\nfailed: 1' "$t/w/a.psd" "$t/w/b.psd")" ] || fail "skip printed: $out"
grep -q "opened: $t/w/in3.jpg" "$t/err5" || fail "in3 was not opened after the failed file"
grep -q "failed: $t/w/bad.jpg" "$t/err5" || fail "the failed file was not named"

# Written back over the handed file: a private one stays private; a read-only one is refused,
# counted as failed and left as it was.
cp "$t/w/in2.jpg" "$t/w/private.jpg" && chmod 0600 "$t/w/private.jpg"
out=$("$W" --op 5 --answers done "$t/w/private.jpg" 2>"$t/err6") || fail "private exit"
[ "$out" = "$(printf '%s\ncomplete: 1\nfailed: 0' "$t/w/private.jpg")" ] || fail "private printed: $out"
[ "$(stat -c %a "$t/w/private.jpg")" = 600 ] || fail "the private file became $(stat -c %a "$t/w/private.jpg")"
cp "$t/w/in2.jpg" "$t/w/readonly.jpg" && chmod 0444 "$t/w/readonly.jpg"
before=$(sha256sum < "$t/w/readonly.jpg")
out=$("$W" --op 5 --answers done "$t/w/readonly.jpg" 2>"$t/err7")
[ $? = 1 ] || fail "a read-only file did not fail the run"
[ "$out" = "$(printf 'complete: 1\nfailed: 1')" ] || fail "read-only printed: $out"
[ "$(sha256sum < "$t/w/readonly.jpg")" = "$before" ] || fail "the read-only file was replaced"
[ "$(stat -c %a "$t/w/readonly.jpg")" = 444 ] || fail "the read-only file became $(stat -c %a "$t/w/readonly.jpg")"

# A write path out of the folder: refused, nothing written there.
out=$("$W" --op 5 --answers done --write-path "$t/w/in1.jpg=$t/w/../x.psd" "$t/w/in1.jpg" 2>"$t/err3")
[ $? = 1 ] || fail "a refused write path did not fail the run"
[ "$out" = "$(printf 'complete: 1\nfailed: 1')" ] || fail "refused printed: $out"
[ ! -e "$t/x.psd" ] || fail "x.psd was written"

# A raw file stays as it was; the result lands beside it under a name of its own.
cp "$NEF" "$t/w/photo.nef"
convert -size 8x8 xc:red "$t/w/photo.psd"
before=$(sha256sum < "$t/w/photo.nef")
out=$("$W" --op 5 --answers done --host-format psd "$t/w/photo.nef" 2>"$t/err4") || fail "raw exit"
after=$(sha256sum < "$t/w/photo.nef")
[ "$before" = "$after" ] || fail "the raw file changed"
written=$(echo "$out" | head -n 1)
[ "$(echo "$out" | tail -n 2)" = "$(printf 'complete: 1\nfailed: 0')" ] || fail "raw printed: $out"
case "$written" in
  "$t/w/"*.psd) ;;
  *) fail "raw result at: $written" ;;
esac
[ "$written" != "$t/w/photo.psd" ] || fail "the existing photo.psd was written over"
[ -s "$written" ] || fail "no raw result"
identify "$written[0]" >/dev/null 2>&1 || fail "the raw result does not open"
# A host that asks for no depth or profile gets the input's: an untagged 8-bit JPEG (sRGB) comes
# back as an 8-bit sRGB PSD within a level of it, a 16-bit TIFF as a 16-bit PSD, the NEF's render
# (wider than 8 bits) as a 16-bit one; a depth the host asks for is written.
convert -size 160x100 gradient:red-blue -depth 16 "$t/w/deep.tif" || fail "convert deep.tif"
convert -size 160x100 xc:"rgb(44,219,72)" xc:"rgb(20,120,240)" xc:"rgb(224,172,140)" +append \
  -quality 100 -sampling-factor 1x1 "$t/w/patches.jpg" || fail "convert patches.jpg"
out=$("$W" --op 5 --answers done,done,done --host-format psd --write-path "$t/w/in1.jpg=$t/w/kept1.psd" \
      --write-path "$t/w/patches.jpg=$t/w/kept2.psd" --write-path "$t/w/deep.tif=$t/w/kept16.psd" \
      "$t/w/in1.jpg" "$t/w/patches.jpg" "$t/w/deep.tif" 2>"$t/err8") || fail "kept exit $?"
for name in kept1 kept2; do
  [ "$(identify -format '%z %[icc:description]' "$t/w/$name.psd[0]")" = "8 sRGB IEC61966-2.1" ] ||
    fail "$name.psd is $(identify -format '%z-bit %[icc:description]' "$t/w/$name.psd[0]")"
done
for pair in in1:kept1 patches:kept2; do
  peak=$(compare -metric PAE "$t/w/${pair%%:*}.jpg" "$t/w/${pair#*:}.psd[0]" null: 2>&1 | cut -d' ' -f1)
  [ "${peak%.*}" -le 257 ] || fail "${pair#*:}.psd parts from ${pair%%:*}.jpg by $peak (of 65535): more than a level"
done
[ "$(identify -format '%z' "$t/w/kept16.psd[0]" 2>/dev/null)" = 16 ] || fail "the 16-bit TIFF came back in 8 bits"
[ "$(identify -format '%z' "$written[0]" 2>/dev/null)" = 16 ] || fail "the NEF's result is not 16-bit"
out=$("$W" --op 5 --answers done --host-format psd --host-depth 16 --host-profile "sRGB IEC61966-2.1" \
      --write-path "$t/w/in1.jpg=$t/w/asked.psd" "$t/w/in1.jpg" 2>"$t/err9") || fail "asked exit $?"
[ "$(identify -format '%z %[icc:description]' "$t/w/asked.psd[0]" 2>/dev/null)" = "16 sRGB IEC61966-2.1" ] ||
  fail "the host's 16 bits were not written: $(identify -format '%z' "$t/w/asked.psd[0]" 2>/dev/null)"
echo "wizard_run: all rows passed"
