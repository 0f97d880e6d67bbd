"""qvtool meta-write --sidecar against exiftool: the fields written are what exiftool reads from
the sidecar; a second write keeps the first one's fields; a refused value leaves the file."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

qvtool = sys.argv[1]
if not shutil.which("exiftool"):
    sys.exit("exiftool is missing (libimage-exiftool-perl is in scripts/packages.txt)")


def exiftool(path):
    out = subprocess.run(["exiftool", "-j", "-n", path], check=True, capture_output=True, text=True).stdout
    return json.loads(out)[0]


with tempfile.TemporaryDirectory() as folder:
    os.environ["ZELK_HOME"] = folder
    image = os.path.join(folder, "IMG_0042.CR2")
    open(image, "wb").close()
    sidecar = os.path.join(folder, "IMG_0042.xmp")
    subprocess.run([qvtool, "meta-write", image, "Title=Tïtle", "Keywords=eins,zwëi,drei", "Rating=4",
                    "City=Zürich", "Orientation=6", "--sidecar"], check=True)
    tags = exiftool(sidecar)
    want = {"Title": "Tïtle", "Subject": ["eins", "zwëi", "drei"], "Rating": 4, "City": "Zürich",
            "Orientation": 6, "SidecarForExtension": "cr2"}
    failures = [f"{k}: {tags.get(k)!r} != {v!r}" for k, v in want.items() if tags.get(k) != v]

    subprocess.run([qvtool, "meta-write", image, "Copyright=© Someone", "Artist=A,B", "--sidecar"], check=True)
    tags = exiftool(sidecar)
    want.update({"Rights": "© Someone", "Creator": ["A", "B"]})
    failures += [f"after the second write {k}: {tags.get(k)!r} != {v!r}" for k, v in want.items() if tags.get(k) != v]

    before = open(sidecar, "rb").read()
    refused = subprocess.run([qvtool, "meta-write", image, "Rating=9", "--sidecar"], capture_output=True)
    if refused.returncode == 0 or open(sidecar, "rb").read() != before:
        failures.append("a refused rating changed the sidecar or answered success")
    if failures:
        sys.exit("\n".join(failures))
print("meta-write sidecar crosscheck: ok")
