#!/usr/bin/python3
"""Cross-check of `qvtool convert-colour` against Little CMS's tificc.

A photograph (the owl of Debian's libvips-doc, enlarged to 1800 x 1191 so that conversions
with several threads run in bands) as 8-bit and 16-bit RGB is converted by qvtool from a
PPM and by tificc from the same pixels in an uncompressed TIFF, with the same profiles,
intent, black-point compensation and depth (`-t<intent> -b -w<bits>`). Every sample must
lie within 1 of tificc's, with one thread and with four. Exits 77 (skipped) without
tificc, numpy, Pillow or the photograph.

usage: tificc_crosscheck.py QVTOOL
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import crosscheck_common as common  # noqa: E402

PHOTO = "/usr/share/gtk-doc/html/libvips/owl.jpg"
SCALE = 3
# (qvtool profile, qvtool intent, tificc intent, target name)
CASES = [("srgb", "1998", 2, 1), ("1998", "prop", 1, 0), ("srgb", "tables", 1, 0), ("srgb", "tables", 2, 1),
         ("prop", "pp22", 2, 1)]


def photographs():
    try:
        from PIL import Image
    except ImportError:
        print("python3-pil missing: skipped")
        sys.exit(common.SKIP)
    if not os.path.exists(PHOTO):
        print(f"{PHOTO} missing (Debian libvips-doc): skipped")
        sys.exit(common.SKIP)
    photo = Image.open(PHOTO).convert("RGB")
    size = (photo.width * SCALE, photo.height * SCALE)
    eight = common.np.asarray(photo.resize(size, Image.BICUBIC))
    # 16 bits: each channel enlarged in floating point, so the samples use the whole range.
    planes = [Image.fromarray(common.np.asarray(photo, common.np.float32)[:, :, c] * 257.0, "F").resize(size, Image.BICUBIC)
              for c in range(3)]
    sixteen = common.np.clip(common.np.rint(common.np.stack([common.np.asarray(p) for p in planes], -1)), 0, 65535)
    return eight, sixteen.astype(common.np.uint16)


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    tool = common.require_tool("tificc")
    eight, sixteen = photographs()
    home = common.Home(sys.argv[1])
    try:
        tables = os.path.join(home.dir, "IntentTest.icc")
        common.write_intent_profile(tables)
        files = {"srgb": "*sRGB", "1998": home.profile("AdobeRGB1998.icc"), "prop": home.profile("ProPhoto.icm"),
                 "pp22": home.profile("ProPhoto(2.2) RGB.icc"), "tables": tables}
        names = dict(files, srgb="srgb", tables=tables)
        failures = 0
        for pixels in (eight, sixteen):
            bits = pixels.dtype.itemsize * 8
            src_ppm = os.path.join(home.dir, "in%d.ppm" % bits)
            src_tif = os.path.join(home.dir, "in%d.tif" % bits)
            common.write_ppm(src_ppm, pixels)
            common.write_tiff(src_tif, pixels)
            for source, target, ours, theirs in CASES:
                out_tif = os.path.join(home.dir, "tificc.tif")
                # 16-bit samples go through the whole pipeline, as the program converts them.
                exact = ["-c0"] if bits > 8 else []
                subprocess.run([tool, "-t%d" % theirs, "-b", "-n", "-w%d" % bits] + exact + ["-i" + files[source],
                                "-o" + files[target], src_tif, out_tif], check=True, capture_output=True)
                expected = common.read_tiff(out_tif).astype(int)
                for threads in (1, 4):
                    out_ppm = os.path.join(home.dir, "qvtool.ppm")
                    home.run(["convert-colour", src_ppm, out_ppm, "--from", names[source], "--to", names[target],
                              "--intent", str(ours), "--threads", str(threads)])
                    got = common.read_ppm(out_ppm).astype(int)
                    worst = int(abs(got - expected).max())
                    changed = int((expected != pixels.astype(int)).sum())
                    print(f"{bits}-bit {source} -> {target} intent {ours}, {threads} thread(s): worst {worst}, "
                          f"{changed} samples changed by the conversion")
                    if worst > 1 or changed == 0:
                        failures += 1
        print(f"{failures} failures")
        return 1 if failures else 0
    finally:
        home.close()


if __name__ == "__main__":
    sys.exit(main())
