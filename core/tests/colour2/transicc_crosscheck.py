#!/usr/bin/python3
"""Cross-check of `qvtool colour` against Little CMS's transicc.

For a table of colours, profile pairs and intents, each 8-bit colour qvtool prints (all colours
of a pair and intent in one run) must lie within 1 of transicc's result (`-t<intent> -b`, black-point compensation on), rounded. The
profiles are the standard profile files qvtool makes at start-up, the built-in sRGB, a
table-based printer profile whose intents differ, and a real profile from the public test
data when it is there. qvtool's intent 1 is Little CMS's perceptual (0); 2, 0 and any other
value relative colorimetric (1). Exits 77 (skipped) without transicc or numpy.

usage: transicc_crosscheck.py QVTOOL
"""
import os
import subprocess
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import crosscheck_common as common  # noqa: E402

COLOURS = [(255, 0, 0), (0, 255, 0), (0, 0, 255), (255, 255, 255), (0, 0, 0), (128, 128, 128), (12, 34, 56),
           (200, 150, 100), (1, 2, 3), (250, 240, 5), (90, 30, 210), (17, 230, 199)]
# qvtool intent -> transicc intent
INTENTS = [(2, 1), (1, 0), (0, 1)]


def transicc(tool, source, target, intent, colours):
    text = "".join("%d %d %d\n" % c for c in colours)
    result = subprocess.run([tool, "-t%d" % intent, "-b", "-s", "-i" + source, "-o" + target, "-n"], input=text,
                            capture_output=True, text=True, check=True)
    rows = [line.split() for line in result.stdout.splitlines() if line.strip()]
    return [tuple(float(v) for v in row[:3]) for row in rows]


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    tool = common.require_tool("transicc")
    home = common.Home(sys.argv[1])
    try:
        tables = os.path.join(home.dir, "IntentTest.icc")
        common.write_intent_profile(tables)
        # (name qvtool is given, file or built-in name transicc is given)
        profiles = {
            "srgb": ("srgb", "*sRGB"),
            "1998": ("1998", home.profile("AdobeRGB1998.icc")),
            "prop": ("prop", home.profile("ProPhoto.icm")),
            "pp22": ("pp22", home.profile("ProPhoto(2.2) RGB.icc")),
            "file": (home.profile("ProPhoto.icm"), home.profile("ProPhoto.icm")),
            "tables": (tables, tables),
        }
        nikon = os.environ.get("ZELK_TESTDATA_DIR", "") + "/exiftool-images/ICC_Profile.icc"
        if os.path.exists(nikon):
            profiles["nikon"] = (nikon, nikon)
        pairs = [("srgb", "1998"), ("srgb", "prop"), ("1998", "pp22"), ("prop", "srgb"), ("pp22", "1998"),
                 ("srgb", "tables"), ("tables", "1998"), ("file", "tables"), ("srgb", "nikon"), ("nikon", "prop")]
        checked = failures = 0
        intent_differs = False
        for source, target in pairs:
            if source not in profiles or target not in profiles:
                continue
            results = {}
            for ours, theirs in INTENTS:
                expected = transicc(tool, profiles[source][1], profiles[target][1], theirs, COLOURS)
                results[ours] = expected
                # All colours in one run: one line each, in the order given.
                out = home.run(["colour", *(str(v) for colour in COLOURS for v in colour), "--from",
                                profiles[source][0], "--to", profiles[target][0], "--intent", str(ours)])
                lines = out.splitlines()
                if len(lines) != len(COLOURS):
                    print(f"{source} -> {target} intent {ours}: {len(lines)} lines for {len(COLOURS)} colours")
                    failures += 1
                    continue
                for colour, want, line in zip(COLOURS, expected, lines):
                    got = tuple(int(v) for v in line.split())
                    checked += 1
                    if any(abs(g - round(w)) > 1 for g, w in zip(got, want)):
                        failures += 1
                        print(f"{source} -> {target} intent {ours}: {colour} gave {got}, transicc {want}")
            intent_differs = intent_differs or results[1] != results[2]
        if not intent_differs:
            print("no profile pair told the intents apart")
            failures += 1
        print(f"{checked} conversions checked, {failures} failures")
        return 1 if failures else 0
    finally:
        home.close()


if __name__ == "__main__":
    sys.exit(main())
