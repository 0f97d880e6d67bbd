#!/usr/bin/python3
"""Layered files made by ImageMagick (RGB, grey and CMYK; 8 and 16 bits; RLE and ZIP; PSD and
PSB; several layers) read by `qvtool layers` equal to psd-tools wherever psd-tools reads them,
and without a report where it does not; files written by `qvtool convert` read back equal
through psd-tools, `identify` lists their layers, and exiftool finds the metadata resources."""
import json
import os
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import psd_crosscheck  # noqa: E402

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "common"))
from codec_crosscheck import run_pairs, sanitizer_reported  # noqa: E402

# Pinned ImageMagick commands: the composite first, then the layers. Depth is always given
# (without it grey and CMYK files come out 16-bit), RGB layers are TrueColorAlpha and no RGB
# file starts with a grey image.
LAYERS = ["-size", "64x48", "gradient:red-blue", "(", "-size", "64x48", "gradient:blue-red", ")",
          "(", "-size", "30x20", "gradient:green-yellow", ")"]
FIXTURES = [
    ("rgb8_rle.psd", ["-type", "TrueColorAlpha", "-depth", "8", "-compress", "RLE"]),
    ("rgb16_rle.psd", ["-type", "TrueColorAlpha", "-depth", "16", "-compress", "RLE"]),
    ("rgb8_zip.psd", ["-type", "TrueColorAlpha", "-depth", "8", "-compress", "Zip"]),
    ("rgb16_zip.psb", ["-type", "TrueColorAlpha", "-depth", "16", "-compress", "Zip"]),
    ("rgb8_rle.psb", ["-type", "TrueColorAlpha", "-depth", "8", "-compress", "RLE"]),
    ("gray8_rle.psd", ["-colorspace", "Gray", "-depth", "8", "-compress", "RLE"]),
    ("gray16_rle.psb", ["-colorspace", "Gray", "-depth", "16", "-compress", "RLE"]),
    ("cmyk8_rle.psd", ["-colorspace", "CMYK", "-depth", "8", "-compress", "RLE"]),
    ("cmyk16_zip.psd", ["-colorspace", "CMYK", "-depth", "16", "-compress", "Zip"]),
]


def psdtools_reads(path):
    try:
        psd_crosscheck.describe(path, None)
    except Exception:  # psd-tools calls the file broken
        return False
    return True


def dump_layers(qvtool, path, folder):
    """The layer channel planes `qvtool layers --dump` writes, by file name, or None."""
    os.makedirs(folder)
    if subprocess.run([qvtool, "layers", path, "--dump", folder], capture_output=True).returncode != 0:
        return None
    planes = {}
    for name in sorted(os.listdir(folder)):
        if name.startswith("layer"):
            with open(os.path.join(folder, name), "rb") as f:
                planes[name] = f.read()
    return planes


def check_proxy(qvtool, path, folder, problems):
    name = os.path.basename(path).replace(".", "_")
    proxy = os.path.join(folder, "proxy_%s.qvphoto" % name)
    run = subprocess.run([qvtool, "convert", path, proxy, "--proxy"], capture_output=True, text=True)
    if run.returncode != 0:
        problems.append("%s: proxy convert failed: %s" % (name, run.stderr.strip()))
        return
    with open(proxy, "rb") as f:
        data = f.read()
    # A channel's compression 202 followed by a codestream's SOC and SIZ markers.
    if b"\x00\xca\xff\x4f\xff\x51" not in data:
        problems.append("%s: the proxy holds no JPEG 2000 channel" % name)
    want = dump_layers(qvtool, path, os.path.join(folder, "planes_" + name))
    got = dump_layers(qvtool, proxy, os.path.join(folder, "planes_proxy_" + name))
    if not want or got != want:
        problems.append("%s: the proxy's layer planes differ from the source's" % name)


def main():
    qvtool = sys.argv[1]
    problems = []
    with tempfile.TemporaryDirectory() as folder:
        made = []
        for name, options in FIXTURES:
            path = os.path.join(folder, name)
            # Each layer takes the options, so the colour space and depth hold for all of them.
            command = ["convert"]
            for word in LAYERS:
                command.append(word)
                if word.startswith("gradient:"):
                    command += options[:-2]
            command += options[-2:] + [path]
            if subprocess.run(command, capture_output=True).returncode != 0:
                problems.append("%s: ImageMagick failed" % name)
                continue
            made.append(path)
        # The files psd-tools reads are compared with it, in one qvtool run over all of them.
        readable = {path: psdtools_reads(path) for path in made}
        psd_crosscheck.check_group(qvtool, [path for path in made if readable[path]], problems)
        for path in made:
            if not readable[path]:  # psd-tools calls the file broken: it must still read without a report
                run = subprocess.run([qvtool, "layers", path, "--json"], capture_output=True, text=True)
                if sanitizer_reported(run.stderr):
                    problems.append("%s: sanitizer report" % os.path.basename(path))
        # Our writer: every fixture read and written again as PSD and PSB, all in one qvtool run.
        pairs = [(path, os.path.join(folder, "ours_" + os.path.basename(path).split(".")[0] + extension))
                 for path in made for extension in (".psd", ".psb")]
        written = []
        for (path, out), run in zip(pairs, run_pairs(qvtool, "convert", pairs)):
            if run.returncode != 0:
                problems.append("%s: convert failed: %s" % (os.path.basename(out), run.stderr.decode().strip()))
                continue
            if not psdtools_reads(out):
                problems.append("%s: psd-tools cannot read our file" % os.path.basename(out))
                continue
            written.append(out)
        psd_crosscheck.check_group(qvtool, written, problems)
        # Their layers as qvtool lists them (one run, a line a file) against identify's images.
        lines = subprocess.run([qvtool, "layers", *written, "--json"], capture_output=True,
                               text=True).stdout.splitlines() if written else []
        if len(lines) != len(written):
            lines = [subprocess.run([qvtool, "layers", out, "--json"], capture_output=True, text=True).stdout
                     for out in written]
        for out, line in zip(written, lines):
            layers = json.loads(line)["layers"]
            listed = subprocess.run(["identify", out], capture_output=True, text=True).stdout.splitlines()
            if len(listed) != len(layers) + 1:
                problems.append("%s: identify lists %d images for %d layers" % (out, len(listed), len(layers)))
        # Scaled-down proxies as layered photo documents: their layers' colour goes into JPEG 2000
        # codestreams (channel compression 202), lossless at quality 100, so every layer channel
        # reads back as the source's.
        for path in made:
            if not os.path.basename(path).startswith("rgb"):
                continue
            check_proxy(qvtool, path, folder, problems)
        # Metadata resources: a photo with EXIF, IPTC and XMP written as PSD.
        photo = os.path.join(os.environ.get("ZELK_TESTDATA_DIR", ""), "exiftool-images", "ExifTool.jpg")
        if os.path.exists(photo):
            out = os.path.join(folder, "photo.psd")
            if subprocess.run([qvtool, "convert", photo, out], capture_output=True).returncode != 0:
                problems.append("photo.psd: convert failed")
            else:
                tags = subprocess.run(["exiftool", "-G", "-XMP:all", "-IPTC:all", "-EXIF:all", out],
                                      capture_output=True, text=True).stdout
                for group in ("[XMP]", "[IPTC]", "[EXIF]"):
                    if group not in tags:
                        problems.append("photo.psd: exiftool finds no %s tags" % group)
    for problem in problems:
        print(problem)
    print("%d problems" % len(problems))
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main())
