#!/bin/sh
# The preferences dialog driven by dialog_shots, read back by qvsettings in another process:
# a refused resolution writes nothing (exit 1 with the box), accepted choices are stored, and
# the sign-in record never reaches the settings file.
set -eu
S=$1
Q=$2
ZELK_HOME=$(mktemp -d)
export ZELK_HOME
trap 'rm -rf "$ZELK_HOME"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

"$S" --edition 1 --cancel || fail "cancel exit $?"
"$Q" dump --json > "$ZELK_HOME/before.json"
set +e
out=$("$S" --edition 1 --set resolutionFilesLineEdit=71 --set mLanguageComboBox=German --accept)
rc=$?
set -e
[ "$rc" = 1 ] || fail "refused OK exit $rc"
echo "$out" | grep -q "box: Preferences | The resolution must be equal to or greater than 72 ppi." || fail "no box: $out"
"$Q" dump --json | cmp - "$ZELK_HOME/before.json" || fail "a refused OK wrote"
"$S" --edition 1 --set mLanguageComboBox=German --set mFontSizeComboBox=Large --accept || fail "OK exit $?"
[ "$("$Q" get Language FontSize | tr '\n' ' ')" = "German 4 " ] || fail "stored: $("$Q" get Language FontSize)"
[ "$(grep -c SmugMugAuth "$("$Q" paths --store)" || true)" = 0 ] || fail "sign-in record in the settings file"
set +e
"$S" --edition 1 --set noSuchControl=1 --accept 2>/dev/null
rc=$?
set -e
[ "$rc" = 2 ] || fail "bad argument exit $rc"
echo ok
