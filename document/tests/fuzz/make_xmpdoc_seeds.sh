#!/bin/sh
# Writes seed inputs for fuzz_xmpdoc into the folder given (default ./xmpdoc-seeds): a byte
# that says whether existing fields are kept, then an XMP packet (the test JPEGs' packets when present).
set -eu
out=$(realpath -m "${1:-xmpdoc-seeds}")
mkdir -p "$out"
here=$(cd "$(dirname "$0")" && pwd)
/usr/bin/python3 - "$out" "$here" <<'PY'
import glob, os, re, sys
out, here = sys.argv[1], sys.argv[2]
sys.path.insert(0, os.path.join(here, "..", "tiff"))
from exif_block import find_testdata
head = ("<x:xmpmeta xmlns:x='adobe:ns:meta/'><rdf:RDF xmlns:rdf='http://www.w3.org/1999/02/22-rdf-syntax-ns#'>"
        "<rdf:Description rdf:about='' xmlns:dc='http://purl.org/dc/elements/1.1/' "
        "xmlns:photoshop='http://ns.adobe.com/photoshop/1.0/' xmlns:exif='http://ns.adobe.com/exif/1.0/' "
        "xmlns:Iptc4xmpCore='http://iptc.org/std/Iptc4xmpCore/1.0/xmlns/' ")
tail = "</rdf:Description></rdf:RDF></x:xmpmeta>"
packets = [
    head + "photoshop:SidecarForExtension='CR2' exif:GPSLatitude='45,30.5N' exif:ExposureTime='1/250'>"
    "<dc:subject><rdf:Bag><rdf:li>a</rdf:li><rdf:li>a</rdf:li></rdf:Bag></dc:subject>"
    "<dc:title><rdf:Alt><rdf:li xml:lang='x-default'>T</rdf:li></rdf:Alt></dc:title>" + tail,
    head + "exif:GPSLongitude='122,15.0W' exif:FNumber='5.6'><Iptc4xmpCore:CreatorContactInfo "
    "Iptc4xmpCore:CiAdrCity='Bern'/><exif:ISOSpeedRatings><rdf:Seq><rdf:li>400</rdf:li></rdf:Seq>"
    "</exif:ISOSpeedRatings>" + tail,
]
for path in sorted(glob.glob(os.path.join(find_testdata(), "exiftool-images", "*.jpg"))):
    data = open(path, "rb").read()
    m = re.search(rb"<x:xmpmeta.*?</x:xmpmeta>", data, re.S)
    if m:
        packets.append(m.group(0).decode("utf-8", "replace"))
# Packets past the structure bounds: arrays nested 2000 deep, 3000 attributes of one element,
# 5000 namespace declarations.
packets.append(head + "><dc:subject>" + "<rdf:Bag><rdf:li>" * 2000 + "</rdf:li></rdf:Bag>" * 2000 + "</dc:subject>" + tail)
packets.append(head + " ".join("photoshop:a%d='v'" % i for i in range(3000)) + ">" + tail)
packets.append(head + " ".join("xmlns:n%d='u:%d'" % (i, i) for i in range(5000)) + ">" + tail)
for i, p in enumerate(packets):
    open(f"{out}/packet-{i}", "wb").write(bytes([i % 3]) + p.encode())
PY
