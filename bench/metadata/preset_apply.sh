#!/usr/bin/env bash
# A 12-field metadata preset stamped on 10,000 photos of a 100,000-photo generated catalogue
# (qvcatalog gen --photos 100000 --seed 7) and undone, as applying a preset runs it, with the main
# thread's longest gap; the merge of the same 10,000 records; plain SQLite writing and reading the
# same records (the floor); and exiftool writing the same 12 fields into 100 files, one command
# per file as a user would run it.
# Usage: bench/metadata/preset_apply.sh BUILD-FOLDER [PHOTOS] [COUNT]   (a release tree with bench_preset_apply, qvcatalog)
set -euo pipefail
build=$(cd "${1:?usage: preset_apply.sh BUILD-FOLDER [PHOTOS] [COUNT]}" && pwd)
photos=${2:-100000}
count=${3:-10000}
# shellcheck source=../common/generated-catalogue.sh
. "$(dirname "$0")/../common/generated-catalogue.sh"
gen_catalogue "$build" metadata/bench_preset_apply "$photos"
"$bench" "$es" "$count"
if command -v exiftool >/dev/null && command -v convert >/dev/null; then
  mkdir -p "$work/files"
  for i in $(seq 1 100); do convert -size 64x48 xc:gray "$work/files/f$i.jpg"; done
  start=$(date +%s%N)
  for f in "$work/files"/*.jpg; do
    exiftool -q -overwrite_original -XMP-dc:Creator="Ann Vik" -XMP-photoshop:AuthorsPosition=Photographer \
      -XMP-iptcCore:CreatorAddress="Kaigata 1" -XMP-iptcCore:CreatorCity=Oslo -XMP-iptcCore:CreatorPostalCode=0150 \
      -XMP-iptcCore:CreatorCountry=Norway -XMP-iptcCore:CreatorWorkTelephone="+47 22 00 00 00" \
      -XMP-iptcCore:CreatorWorkEmail=desk@agency.no -XMP-iptcCore:CreatorWorkURL=https://agency.no \
      -XMP-photoshop:Credit=Agency -XMP-dc:Rights="© 2026 Agency" -XMP-xmpRights:UsageTerms="Editorial use only" "$f"
  done
  end=$(date +%s%N)
  echo "exiftool, the same 12 fields into 100 files, one command each: $(((end - start) / 1000000)) ms"
fi
