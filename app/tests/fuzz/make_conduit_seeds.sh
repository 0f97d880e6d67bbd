#!/bin/sh
# Seeds of fuzz_conduit, each after its selector byte: "layers" requests as they come off the
# wire (0), "send_meta" bodies (1), migration cache indexes "mapping.xml" (2) and a request's
# file options, one value a line (3). ZELKDIR stands for the target's own folder.
set -eu
out=$(realpath -m "${1:-conduit-seeds}")
mkdir -p "$out"
/usr/bin/python3 - "$out" <<'PY'
import plistlib, re, sys
out = sys.argv[1]
def w(name, selector, data):
    with open(f"{out}/{name}", "wb") as f:
        f.write(bytes([selector]) + data)
def plist(value, binary=False):
    if binary:
        return plistlib.dumps(value, fmt=plistlib.FMT_BINARY)
    return re.sub(rb"<!DOCTYPE[^>]*>", b"", plistlib.dumps(value))
def request(query, body=plist({})):
    head = b"GET /layers?" + query.encode() + b" HTTP/1.1\r\n"
    head += b"Content-Type: text/xml; charset=UTF8\r\nContent-Length: " + str(len(body)).encode() + b"\r\n\r\n"
    return head + body
photo = "ZELKDIR%2Fphotos%2Fa.jpg"
meta = {"exif": {"datetimeoriginal": "2026-03-14T10:00:00"}, "iptc": {"keywords": "a, b"},
        "xmp": {"title": "Harbour", "rating": "3", "label": "Red"}, "crs": {"Exposure2012": 0.5, "Temperature": 5200}}
w("status", 0, request("cmd=check_conduit_status"))
w("start", 0, request("cmd=open_layers_start&ktz_plugin_ID=com.tesquali.ktz.developplugin&host=lightroom"))
w("browse-start", 0, request("cmd=open_layers_as_browse&lrMigration=1&ktz_plugin_ID=com.tesquali.ktz.browseplugin"))
w("edit-lightroom", 0, request(f"cmd=edit_single_image&host=lightroom&path={photo}&writePath=ZELKDIR%2Fphotos%2Fa-edit.tif"
                               "&format=TIFF&color_space=AdobeRGB&bit_depth=16&resolution=240&resolution_units=cm"
                               "&ask_edit_options_every_time=true"))
w("edit-escapes", 0, request(f"cmd=edit_single_image&path={photo}&writePath=ZELKDIR%2Fphotos%2F..%2F..%2Fx.jpg"))
w("edit-elsewhere", 0, request(f"cmd=edit_single_image&path={photo}&writePath=%2Ftmp%2Fx.jpg&savePath=relative"))
w("layers-counts", 0, request(f"cmd=open_as_layers&path={photo}&path={photo}&path=ZELKDIR%2Fnone.jpg"
                              "&writePath=ZELKDIR%2Fsave%2Fb.psd&writePath=ZELKDIR%2Fsave%2Fc.psd&savePath=ZELKDIR%2Fsave%2Fout.psd"))
w("layers-save", 0, request(f"cmd=open_as_layers&path={photo}&savePath=ZELKDIR%2Fsave%2Fout.psd"))
w("batch", 0, request(f"cmd=run_batch_pause_on_first_photo&path={photo}&ktz_plugin_ID=com.tesquali.ktz.hdrplugin&savePath=ZELKDIR%2Fsave"))
w("browse", 0, request("cmd=open_browse&host=lightroom&folder=ZELKDIR%2Fphotos&folder=%2F&folder=ZELKDIR%2Fnone"))
w("send-meta", 0, request(f"cmd=send_meta&path={photo}", plist(meta)))
w("send-meta-copy", 0, request(f"cmd=send_meta&path={photo}", plist({"crs": {"lrId": "42"}, "xmp": {"rating": "5"}})))
w("collection", 0, request("cmd=send_collection&collectionName=Trip&collectionParent=0&host=lightroom",
                           plist({"photos": [{"path": "ZELKDIR/photos/a.jpg"}, {"path": "ZELKDIR/photos/a.jpg", "lrId": "7"}, {}]})))
for cmd in ["cancel", "file_save_info", "check_load_status", "get_result_paths", "quit", "nope"]:
    w(cmd, 0, request("cmd=" + cmd))
w("auto-quit", 0, request("cmd=set_auto_quit&auto_quit_state=2"))
w("meta", 1, plist(meta))
w("meta-binary", 1, plist(meta, binary=True))
w("meta-rendered", 1, plist({"crs": {"lrId": "42", "renderedPhotoPath": "ZELKDIR/outside.zelkmeta"}}))
w("meta-bad-id", 1, plist({"crs": {"lrId": "../x"}, "exif": {"make": "Z"}}))
w("meta-deep", 1, b"<plist><dict><key>crs</key>" + b"<array>" * 200 + b"</array>" * 200 + b"</dict></plist>")
def mapping(entries):
    text = b'<?xml version="1.0"?>\n<photos>\n'
    for path, fields in entries:
        text += b"<photo><path>" + path.encode() + b"</path>"
        for k, v in fields:
            text += b"<" + k.encode() + b">" + v.encode() + b"</" + k.encode() + b">"
        text += b"</photo>\n"
    return text + b"</photos>\n"
files = "ZELKDIR/appdata/MigrationCache/Files"
w("mapping", 2, mapping([("ZELKDIR/photos/a.jpg", [("MetaFile", files + "/entry/a.zelkmeta"), ("RenderedFile", files + "/entry/a.tif")])]))
w("mapping-outside", 2, mapping([("ZELKDIR/photos/a.jpg", [("MetaFile", "ZELKDIR/outside.zelkmeta")]),
                                 ("1", [("MetaFile", files + "/entry/../../../../outside.zelkmeta"), ("RenderedFile", files + "/top.zelkmeta")]),
                                 ("guid-1", [("RenderedFile", files + "/mapping.xml"), ("MetaFile", "ZELKDIR/photos/a.jpg")])]))
w("mapping-entities", 2, b'<?xml version="1.0"?><!DOCTYPE p [<!ENTITY a "aaaa">]><photos><photo><path>&a;</path></photo></photos>')
w("mapping-broken", 2, b"<photos><photo><path>ZELKDIR/photos/a.jpg</path><MetaFile>x")
w("options", 3, b"TIFF\nAdobeRGB\ncm\n240")
w("options-odd", 3, b"SMART_PHOTO_PSD\nProPhotoRGB\nin\n-300")
w("options-huge", 3, b"JPEG\n\n\n1e400")
PY
