#!/usr/bin/python3
"""The command-line tools without a display, as on a server or over ssh.

Every tool prints its usage for --help and exits 0 with no display and no Qt platform named; the
export tool lists its presets there; the tools that show windows say that a command needs a display
instead of aborting; and what a tool renders without a display (the offscreen platform it picks
itself) is the same picture it renders on an X display. Run under scripts/with-xvfb.sh, which gives
this process a DISPLAY for the comparison's X side.

usage: headless_check.py BINARY_DIR
"""
import json
import os
import subprocess
import sys
import tempfile

from PIL import Image

BIN = sys.argv[1]
TOOL = {
    "qvexport": "qvexport/qvexport",
    "qvresize": "qvresize/qvresize",
    "qvprint": "qvprint/qvprint",
    "qvgrid": "qvgrid/qvgrid",
    "qvview": "qvview/qvview",
    "qvbrowserkit": "qvbrowserkit/qvbrowserkit",
    "hmdoc": "hmdoc/hmdoc",
    "qvbatch": "qvbatch/qvbatch",
    "qvcatalog": "qvcatalog/qvcatalog",
    "qvpresets": "qvpresets/qvpresets",
    "qvsettings": "qvsettings/qvsettings",
    "qvimport": "qvimport/qvimport",
    "qvfileop": "qvfileop/qvfileop",
    "qvassets": "qvassets/qvassets",
    "qvsources": "qvsources/qvsources",
    "qvpreview": "qvpreview/qvpreview",
    "qvstack": "qvstack/qvstack",
    "qvtool": "qvtool/qvtool",
    "qvtimelapse": "qvtimelapse/qvtimelapse",
    "qvmerge": "qvmerge/qvmerge",
}
failures = []


def fail(what):
    failures.append(what)
    print("FAIL: " + what)


def env_for(home, display):
    env = dict(os.environ)
    env["ZELK_HOME"] = home
    for name in ("QT_QPA_PLATFORM", "WAYLAND_DISPLAY"):
        env.pop(name, None)
    if not display:
        env.pop("DISPLAY", None)
    return env


def run(tool, args, home, display=False):
    return subprocess.run([os.path.join(BIN, TOOL[tool])] + args, env=env_for(home, display), capture_output=True,
                          text=True, timeout=300)


def help_prints_usage(home):
    for tool in TOOL:
        done = run(tool, ["--help"], home)
        if done.returncode != 0 or "usage" not in done.stdout:
            fail(f"{tool} --help without a display: exit {done.returncode}, stdout {done.stdout[:200]!r}, "
                 f"stderr {done.stderr[-300:]!r}")


def export_tool_works(home):
    done = run("qvexport", ["preset", "list"], home)
    if done.returncode != 0:
        fail(f"qvexport preset list without a display: exit {done.returncode}, {done.stderr[-300:]!r}")


def window_tools_say_they_need_a_display(home, folder):
    # (tool, a command that shows windows)
    table = [
        ("qvgrid", ["show", "--folder", folder]),
        ("qvview", ["--image", os.path.join(folder, "p.jpg")]),
        ("qvbrowserkit", ["show", "--keys", "10"]),
    ]
    for tool, args in table:
        done = run(tool, args, home)
        if done.returncode != 1 or "needs a display" not in done.stderr:
            fail(f"{tool} {' '.join(args)} without a display: exit {done.returncode}, {done.stderr[-300:]!r}")


def pixels(path):
    with Image.open(path) as image:
        return image.convert("RGB").tobytes(), image.size


def same_render_with_and_without_display(home, folder):
    """A text watermark's export (fonts, the painter) and a resize render, each on X and offscreen."""
    out = {True: os.path.join(folder, "x"), False: os.path.join(folder, "offscreen")}
    for display, dest in out.items():
        os.makedirs(dest)
        preset = {
            "name": "Marked " + ("x" if display else "offscreen"), "fileType": 2, "quality": 90, "dest": 1,
            "destFolder": {"version": 1, "path": dest, "folder": True},
            "watermark": {"enabled": True, "entries": [
                {"type": 1, "text": "Vintrel 2027", "textFont": "DejaVu Sans", "textFontColor": "#ffffff",
                 "size": 30, "inset": 5, "opacity": 100, "location": 8}]},
        }
        path = os.path.join(folder, f"preset-{display}.json")
        with open(path, "w") as f:
            json.dump(preset, f)
        added = run("qvexport", ["preset", "add", "--json", path], home, display)
        if added.returncode != 0:
            fail(f"qvexport preset add (display {display}): {added.stderr[-300:]!r}")
            return
        done = run("qvexport", ["run", "--preset", preset["name"], os.path.join(folder, "p.jpg")], home, display)
        if done.returncode != 0:
            fail(f"qvexport run (display {display}): exit {done.returncode}, {done.stderr[-300:]!r}")
            return
        resized = run("qvresize", ["render", "--percent", "50", os.path.join(folder, "p.jpg"),
                                   os.path.join(dest, "half.tif")], home, display)
        if resized.returncode != 0:
            fail(f"qvresize render (display {display}): exit {resized.returncode}, {resized.stderr[-300:]!r}")
            return
    for name in ("p.jpg", "half.tif"):
        on_x, offscreen = (pixels(os.path.join(out[d], name)) for d in (True, False))
        if on_x != offscreen:
            fail(f"{name}: the render without a display differs from the one on X")
        else:
            print(f"{name}: {on_x[1][0]} x {on_x[1][1]}, the same on X and without a display")
    # The watermark is there: the exported corner holds white letters the photo does not have.
    data, size = pixels(os.path.join(out[False], "p.jpg"))
    if not any(data[i] > 200 and data[i + 1] > 200 and data[i + 2] > 200 for i in range(0, len(data), 3)):
        fail("the exported photo holds no watermark text")


def main():
    if not os.environ.get("DISPLAY"):
        print("needs a display for the comparison's X side: run under scripts/with-xvfb.sh")
        return 1
    with tempfile.TemporaryDirectory() as top:
        home, folder = os.path.join(top, "home"), os.path.join(top, "photos")
        os.makedirs(home)
        os.makedirs(folder)
        # A dark photo with a gradient, so that white letters stand out.
        Image.frombytes("RGB", (640, 480), bytes((x // 8) % 120 for x in range(640 * 480 * 3))).save(
            os.path.join(folder, "p.jpg"), quality=92)
        help_prints_usage(home)
        export_tool_works(home)
        window_tools_say_they_need_a_display(home, folder)
        same_render_with_and_without_display(home, folder)
    print(f"{len(failures)} failed" if failures else "all passed")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
