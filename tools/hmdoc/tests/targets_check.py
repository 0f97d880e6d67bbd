#!/usr/bin/python3
"""What a save may replace, through every writer (`hmdoc open`'s `--save-as psd|qvphoto`, the
composite save, and `--stack-save`, the document manager's; with QVSTACK `qvstack render --out`
and `archive --out`): a 0600 file stays 0600 and a 0640 one 0640; a read-only file, a FIFO and a
folder are refused (the tool fails) with nothing written into them and nothing left beside them;
a link (live, dangling, to /dev/null) is itself replaced by the new file, what it points to
untouched; a name of 255 bytes saves. A save killed while it writes leaves its hidden
copy beside the target, and the next save there removes it at once. Saves started together
over one file each answer 0 and leave one of their files whole, its mode kept, nothing beside it.
With QVEXPORT the export's own files over the same kinds of name: the run's "ExportLog.txt" (always
0600; the run goes on without it where it is refused) and the ZIP finish action's archive (a
refused one fails the run, saying why); a ZIP name that is no file name ("../../../zipout", "a/b",
300 bytes, a NUL) and a subfolder or file name too long for a folder refused before the run with
1005 and one message, nothing written anywhere; and no
"zelk-export-*" folder left in the home by runs without a chosen folder.
With QVASSETS the extras import (`qvassets import`, a colour table copied and a picture stored as a
texture) over what may lie at the name a file is stored under: a dangling link is replaced as a
name, nothing made where it points; a live link, one to /dev/null and a FIFO keep their name, never
written through nor waited on (each import within 10 s), and the file lands whole beside them.

usage: targets_check.py HMDOC [QVSTACK [QVEXPORT [QVASSETS]]]"""
import json
import os
import select
import signal
import stat
import subprocess
import sys
import tempfile
import time
import zipfile

from PIL import Image


def hmdoc(tool, home, *args, timeout=120):
    return subprocess.run([tool, *args], capture_output=True, text=True, timeout=timeout,
                          env={**os.environ, "ZELK_HOME": home})


KEPT = b"kept as it was"


def target_cases(pointed, nowhere):
    """Every kind of name a save may meet: (name, how it is made, saved, the mode a saved file keeps
    (None: any)). A made regular file holds KEPT; "live" links to `pointed`, "dangling" to `nowhere`."""
    def regular(mode):
        def make(path):
            with open(path, "wb") as f:
                f.write(KEPT)
            os.chmod(path, mode)
        return make

    def live_link(path):
        regular(0o640)(pointed)
        os.symlink(pointed, path)

    return [("private", regular(0o600), True, 0o600), ("shared", regular(0o640), True, 0o640),
            ("readonly", regular(0o444), False, 0o444),
            ("fifo", lambda p: os.mkfifo(p, 0o644), False, None),
            ("folder", lambda p: os.mkdir(p, 0o700), False, None),
            ("null", lambda p: os.symlink("/dev/null", p), True, None),
            ("dangling", lambda p: os.symlink(nowhere, p), True, None),
            ("live", live_link, True, None),
            ("long", lambda p: None, True, None)]


def check_targets(tool, qvstack, home, work, failures):
    """Every writer over every kind of name: a regular file keeps its mode; a read-only file, a
    FIFO and a folder are refused with nothing written into them and nothing left beside them; a
    link, live, dangling or to a device, is itself replaced by the new file, what it points to
    untouched; the longest name a folder takes saves."""
    photo = os.path.join(work, "photo.jpg")
    Image.new("RGB", (64, 48), (40, 90, 160)).save(photo, quality=90)
    kept = KEPT
    pointed = os.path.join(work, "pointed.txt")
    cases = target_cases(pointed, os.path.join(work, "nowhere"))
    writers = [("hmdoc --save-as psd", ".psd", lambda out: hmdoc(tool, home, "open", photo, "--save-as", "psd", out)),
               ("hmdoc --save-as qvphoto", ".qvphoto",
                lambda out: hmdoc(tool, home, "open", photo, "--save-as", "qvphoto", out)),
               ("hmdoc --stack-save", ".psd", lambda out: hmdoc(tool, home, "open", photo, "--stack-save", out))]
    if qvstack:
        writers += [("qvstack render --out", ".tif", lambda out: hmdoc(qvstack, home, "render", photo, "--out", out)),
                    ("qvstack archive --out", ".plist",
                     lambda out: hmdoc(qvstack, home, "archive", photo, "--out", out))]
    for index, (writer, ext, run) in enumerate(writers):
        for name, make, saved, mode in cases:
            base = f"w{index}-{name}"
            if name == "long":
                base += "-" + "n" * (255 - len(base) - 1 - len(ext))
            path = os.path.join(work, base + ext)
            if os.path.lexists(pointed):
                os.unlink(pointed)
            make(path)
            reader = os.open(path, os.O_RDONLY | os.O_NONBLOCK) if name == "fifo" else None
            result = run(path)
            what = f"{writer} over {name}"
            if saved != (result.returncode == 0):
                failures.append(f"{what}: exit {result.returncode} ({(result.stdout + result.stderr).strip()[-300:]!r})")
            info = os.lstat(path)
            if name == "fifo":
                ready = select.select([reader], [], [], 0)[0]
                if not stat.S_ISFIFO(info.st_mode) or (ready and os.read(reader, 1)):
                    failures.append(f"{what}: the FIFO was replaced or written into")
                os.close(reader)
            elif name == "folder":
                if not stat.S_ISDIR(info.st_mode) or os.listdir(path):
                    failures.append(f"{what}: the folder was replaced or written into")
            elif saved and not stat.S_ISREG(info.st_mode):
                failures.append(f"{what}: the name does not hold the new file itself")
            else:
                with open(path, "rb") as f:
                    body = f.read()
                if (mode is not None and stat.S_IMODE(info.st_mode) != mode) or (body == kept) == saved:
                    failures.append(f"{what}: mode {oct(stat.S_IMODE(info.st_mode))}, written {body != kept}")
            if name == "live":
                with open(pointed, "rb") as f:
                    if f.read() != kept or stat.S_IMODE(os.stat(pointed).st_mode) != 0o640:
                        failures.append(f"{what}: the file the link pointed to was changed")
            if name == "dangling" and os.path.lexists(os.path.join(work, "nowhere")):
                failures.append(f"{what}: a file was made where the dangling link pointed")
    left = sorted(n for n in os.listdir(work) if n.startswith("."))
    if left:
        failures.append(f"hidden files left beside the targets: {left}")


def tool_run(tool, home, *args, timeout=120):
    """A tool of the application without a display."""
    return subprocess.run([tool, *args], capture_output=True, text=True, timeout=timeout,
                          env={**os.environ, "ZELK_HOME": home, "QT_QPA_PLATFORM": "offscreen"})


def check_export_targets(qvexport, home, work, failures):
    """The export log and the ZIP archive over every kind of name, each in a folder of its own that
    the preset names: what the table of check_targets asks of every save, and nothing written
    outside the folder."""
    photo = os.path.join(work, "export.jpg")
    Image.new("RGB", (64, 48), (160, 90, 40)).save(photo, quality=90)
    kept = KEPT
    pointed = os.path.join(work, "pointed-export.txt")
    nowhere = os.path.join(work, "nowhere-export")
    cases = target_cases(pointed, nowhere)

    def run(preset, timeout=120):
        path = os.path.join(work, preset["name"] + ".json")
        with open(path, "w") as f:
            json.dump(preset, f)
        added = tool_run(qvexport, home, "preset", "add", "--json", path)
        if added.returncode != 0:
            return None, f"preset add: {added.stderr.strip()!r}"
        try:
            return tool_run(qvexport, home, "run", "--preset", preset["name"], photo, timeout=timeout), ""
        except subprocess.TimeoutExpired:
            return None, f"still running after {timeout} s"

    for writer in ("log", "zip"):
        for name, make, saved, mode in cases:
            if writer == "log" and name == "long":
                continue
            folder = os.path.join(work, f"x{writer}-{name}")
            os.mkdir(folder)
            base = f"z-{name}"
            if name == "long":
                base += "-" + "n" * (255 - len(base) - 1 - len(".zip"))
            path = os.path.join(folder, "ExportLog.txt" if writer == "log" else base + ".zip")
            if os.path.lexists(pointed):
                os.unlink(pointed)
            make(path)
            reader = os.open(path, os.O_RDONLY | os.O_NONBLOCK) if name == "fifo" else None
            preset = {"name": f"T-{writer}-{name}", "fileType": 2, "dest": 1, "collisionAction": 2,
                      "destFolder": {"version": 1, "path": folder, "folder": True}}
            if writer == "zip":
                preset["finishActions"] = [{"order": 0, "type": 2, "basis": 1, "time": 2, "data1": base}]
            result, why = run(preset)
            what = f"qvexport run's {writer} over {name}"
            if result is None:
                failures.append(f"{what}: {why}")
                if reader is not None:
                    os.close(reader)
                continue
            said = (result.stdout + result.stderr).strip()[-400:]
            # A refused log leaves the run to go on; a refused archive fails it, saying why.
            ok = saved or writer == "log"
            if ok != (result.returncode == 0):
                failures.append(f"{what}: exit {result.returncode} ({said!r})")
            if writer == "zip" and not saved and "ZIP archive" not in result.stderr + result.stdout:
                failures.append(f"{what}: the answer does not say the archive failed ({said!r})")
            info = os.lstat(path)
            if name == "fifo":
                ready = select.select([reader], [], [], 0)[0]
                if not stat.S_ISFIFO(info.st_mode) or (ready and os.read(reader, 1)):
                    failures.append(f"{what}: the FIFO was replaced or written into")
                os.close(reader)
            elif name == "folder":
                if not stat.S_ISDIR(info.st_mode) or os.listdir(path):
                    failures.append(f"{what}: the folder was replaced or written into")
            elif saved and not stat.S_ISREG(info.st_mode):
                failures.append(f"{what}: the name does not hold the new file itself")
            else:
                with open(path, "rb") as f:
                    body = f.read()
                if (body == kept) == saved:
                    failures.append(f"{what}: written {body != kept}, expected {saved}")
                want = 0o600 if writer == "log" and saved else mode
                if want is not None and stat.S_IMODE(info.st_mode) != want:
                    failures.append(f"{what}: mode {oct(stat.S_IMODE(info.st_mode))}, not {oct(want)}")
                if saved and writer == "log" and b"Starting Export" not in body:
                    failures.append(f"{what}: the file is not the run's log: {body[:80]!r}")
                if saved and writer == "zip" and not zipfile.is_zipfile(path):
                    failures.append(f"{what}: the file is no ZIP archive")
            if name == "live":
                with open(pointed, "rb") as f:
                    if f.read() != kept or stat.S_IMODE(os.stat(pointed).st_mode) != 0o640:
                        failures.append(f"{what}: the file the link pointed to was changed")
            if os.path.lexists(nowhere):
                failures.append(f"{what}: a file was made where the dangling link pointed")
                os.unlink(nowhere)
            left = sorted(n for n in os.listdir(folder) if n.startswith("."))
            if left:
                failures.append(f"{what}: hidden files left beside it: {left}")

    # ZIP names that are no file name: refused before the run, with one message and nothing
    # written, in the folder or above it.
    deep = os.path.join(work, "zz", "a", "b", "out")
    os.makedirs(deep)
    # (The preset's own subfolder and file name too long for a folder: every photo would fail.)
    named = [(f"the ZIP name {label}", {"finishActions": [{"order": 0, "type": 2, "basis": 1, "time": 2, "data1": name}]},
              "ZIP archive's name")
             for label, name in [("dots", "../../../zipout"), ("slash", "a/b"), ("long", "n" * 300),
                                 ("nul", "bad\u0000name")]]
    named += [("a subfolder of 300 bytes", {"subfolderEnabled": True, "subfolder": "s" * 300}, "subfolder name"),
              ("a file name of 300 bytes", {"destFileName": "f" * 300}, "The file name")]
    for index, (label, fields, said) in enumerate(named):
        preset = {"name": f"N-{index}", "fileType": 2, "dest": 1, "destFolder": {"version": 1, "path": deep,
                                                                                 "folder": True}, **fields}
        result, why = run(preset)
        what = f"qvexport run with {label}"
        if result is None:
            failures.append(f"{what}: {why}")
            continue
        if result.returncode == 0 or '"preflight":1005' not in result.stdout:
            failures.append(f"{what}: exit {result.returncode} ({(result.stdout + result.stderr).strip()[-300:]!r})")
        if result.stderr.count(said) != 1:
            failures.append(f"{what}: not one message naming the {said} ({result.stderr.strip()[-300:]!r})")
        written = [os.path.relpath(os.path.join(d, f), work) for d, _, files in os.walk(os.path.join(work, "zz"))
                   for f in files]
        if written:
            failures.append(f"{what}: files written: {written}")
        if os.path.lexists(os.path.join(work, "zipout.zip")):
            failures.append(f"{what}: zipout.zip was written above the folder")

    # Runs without a chosen folder keep their log in a folder of the home only while it shows
    # something: none is left once a later run has started after them.
    beside = {"name": "B-beside", "fileType": 2, "dest": 0, "subfolderEnabled": True, "subfolder": "beside"}
    blocked = {"name": "B-blocked", "fileType": 2, "dest": 0, "subfolderEnabled": True, "subfolder": "blocker"}
    with open(os.path.join(work, "blocker"), "wb") as f:
        f.write(b"a file where the subfolder would go")
    failed, why = run(blocked)
    if failed is None or failed.returncode == 0 or '"failed":1' not in failed.stdout:
        failures.append(f"an export that fails every photo: {why or (failed.stdout + failed.stderr).strip()[-300:]!r}")
    else:
        log = json.loads(failed.stdout.strip().splitlines()[-1]).get("log", "")
        if not log or not os.path.isfile(log):
            failures.append(f"a failed export without a chosen folder keeps no log to show: {log!r}")
    done, why = run(beside)
    if done is None or done.returncode != 0:
        failures.append(f"an export beside the photo: {why or (done.stdout + done.stderr).strip()[-300:]!r}")
    litter = [os.path.relpath(os.path.join(d, n), home) for d, names, _ in os.walk(home) for n in names
              if n.startswith("zelk-export-")]
    if litter:
        failures.append(f"export log folders left in the home: {litter}")


def check_extras_targets(qvassets, work, failures):
    """The extras import over every kind of name at the stored file's: each import answers within
    10 s with the file stored whole, 0600, a file of its own in its category's folder; a dangling
    link there is the stored file's name (nothing made where it pointed), what any other thing
    there is or points to stays as it was."""
    home = os.path.join(work, "extras-home")
    os.mkdir(home, 0o700)
    kept = b"kept as it was"
    pointed = os.path.join(work, "pointed-extras.txt")
    nowhere = os.path.join(work, "nowhere-extras")
    cube = b"LUT_3D_SIZE 2\n0 0 0\n1 0 0\n0 1 0\n1 1 0\n0 0 1\n1 0 1\n0 1 1\n1 1 1\n"
    with open(os.path.join(work, "warm.cube"), "wb") as f:
        f.write(cube)
    Image.new("RGB", (64, 48), (90, 160, 40)).save(os.path.join(work, "paper.png"))

    def live(path):
        with open(pointed, "wb") as f:
            f.write(kept)
        os.symlink(pointed, path)

    # name, how it is made, whether the stored file takes the name
    cases = [("free", lambda p: None, True), ("dangling", lambda p: os.symlink(nowhere, p), True),
             ("live", live, False), ("null", lambda p: os.symlink("/dev/null", p), False),
             ("fifo", lambda p: os.mkfifo(p, 0o644), False)]
    kinds = [("luts", "warm.cube", "warm.cube"), ("textures", "paper.png", "paper.jpg")]

    def imported(kind, category, source):
        try:
            run = tool_run(qvassets, home, "import", kind, category, os.path.join(work, source), timeout=10)
        except subprocess.TimeoutExpired:
            return None, "waited more than 10 s"
        lines = [json.loads(line) for line in run.stdout.splitlines() if line.startswith("{")]
        if run.returncode != 0 or len(lines) != 1 or lines[0].get("code") != 0:
            return None, f"exit {run.returncode}: {run.stdout.strip()} {run.stderr.strip()[-300:]}"
        return lines[0], None

    for kind, source, stored_name in kinds:
        for name, make, takes_name in cases:
            label = f"qvassets import {kind} over {name}"
            category = "Row " + name
            # The category's folder, made by a first import of the same file.
            first, why = imported(kind, category, source)
            if not first:
                failures.append(f"{label}: the first import failed: {why}")
                continue
            folder = os.path.dirname(first["stored"])
            os.remove(first["stored"])
            target = os.path.join(folder, stored_name)
            make(target)
            before = sorted(os.listdir(folder))
            outcome, why = imported(kind, category, source)
            if not outcome:
                failures.append(f"{label}: {why}")
                continue
            stored = outcome["stored"]
            info = os.lstat(stored)
            if os.path.dirname(stored) != folder or not stat.S_ISREG(info.st_mode):
                failures.append(f"{label}: stored as {stored}, not a file of its own in {folder}")
            elif stat.S_IMODE(info.st_mode) != 0o600:
                failures.append(f"{label}: stored with mode {oct(stat.S_IMODE(info.st_mode))}")
            if takes_name != (stored == target):
                failures.append(f"{label}: stored at {stored}")
            if kind == "luts":
                with open(stored, "rb") as f:
                    if f.read() != cube:
                        failures.append(f"{label}: the stored table differs from the imported one")
            else:
                with Image.open(stored) as picture:
                    if picture.format != "JPEG" or picture.size != (64, 48):
                        failures.append(f"{label}: stored {picture.format} {picture.size}")
            if os.path.lexists(nowhere):
                failures.append(f"{label}: a file was made where a dangling link pointed")
                os.remove(nowhere)
            if name == "live":
                with open(pointed, "rb") as f:
                    if f.read() != kept:
                        failures.append(f"{label}: the file the link points to was written")
            if not takes_name:
                there = os.lstat(target)
                if name == "fifo" and not stat.S_ISFIFO(there.st_mode):
                    failures.append(f"{label}: the FIFO was replaced")
                if name != "fifo" and not stat.S_ISLNK(there.st_mode):
                    failures.append(f"{label}: the link was replaced")
            added = sorted(set(os.listdir(folder)) - set(before) - {os.path.basename(stored)})
            if added:
                failures.append(f"{label}: left beside the stored file: {added}")


def check_killed_save(tool, home, work, failures):
    big = os.path.join(work, "big.jpg")
    Image.effect_noise((6000, 4000), 64).convert("RGB").save(big, quality=95)
    target = os.path.join(work, "killed.psd")
    child = subprocess.Popen([tool, "open", big, "--save-as", "psd", target], stdout=subprocess.DEVNULL,
                             stderr=subprocess.DEVNULL, env={**os.environ, "ZELK_HOME": home})
    copy = None
    deadline = time.monotonic() + 240
    while copy is None and time.monotonic() < deadline and child.poll() is None:
        names = [n for n in os.listdir(work) if n.startswith(".killed.psd.")]
        copy = names[0] if names else None
        time.sleep(0.01)
    if copy is None:
        child.kill()
        child.wait()
        failures.append("the save of a 6000 x 4000 photo ended before its copy was seen")
        return
    os.kill(child.pid, signal.SIGKILL)
    child.wait()
    if not os.path.exists(os.path.join(work, copy)):
        failures.append(f"the killed save left no copy to remove ({copy})")
        return
    if f".{child.pid}-" not in copy:
        failures.append(f"the killed save's copy {copy} does not carry its process id {child.pid}")
    # The next save of that file removes the ended writer's copy at once.
    small = os.path.join(work, "photo.jpg")
    result = hmdoc(tool, home, "open", small, "--save-as", "psd", target)
    if result.returncode != 0:
        failures.append(f"the save after the kill failed: {result.stderr.strip()!r}")
    left = [n for n in os.listdir(work) if n.startswith(".killed.psd.")]
    if left:
        failures.append(f"the killed save's copy is still there: {left}")


def check_saves_together(tool, home, work, failures):
    colours = [(200, 30, 30), (30, 200, 30), (30, 30, 200), (200, 200, 30)]
    photos = []
    for i, colour in enumerate(colours):
        photos.append(os.path.join(work, f"together{i}.jpg"))
        Image.new("RGB", (1200, 800), colour).save(photos[-1], quality=95)
    target = os.path.join(work, "together.psd")
    with open(target, "wb") as f:
        f.write(b"kept as it was")
    os.chmod(target, 0o600)
    children = [subprocess.Popen([tool, "open", photo, "--save-as", "psd", target], stdout=subprocess.DEVNULL,
                                 stderr=subprocess.PIPE, text=True, env={**os.environ, "ZELK_HOME": home})
                for photo in photos]
    for child in children:
        _, err = child.communicate(timeout=240)
        if child.returncode != 0:
            failures.append(f"a save started with three others failed: exit {child.returncode} ({err.strip()!r})")
    if stat.S_IMODE(os.lstat(target).st_mode) != 0o600:
        failures.append(f"saves together: mode {oct(stat.S_IMODE(os.lstat(target).st_mode))}, not 0600")
    try:
        with Image.open(target) as psd:
            centre = psd.convert("RGB").getpixel((600, 400))
        if not any(all(abs(a - b) <= 4 for a, b in zip(centre, colour)) for colour in colours):
            failures.append(f"saves together: the file's colour {centre} is none of the four saved")
    except Exception as error:  # noqa: BLE001 - any failure to read is the finding
        failures.append(f"saves together: the file left does not read as a PSD ({error})")
    left = [n for n in os.listdir(work) if n.startswith(".together.psd.")]
    if left:
        failures.append(f"saves together left copies beside the file: {left}")


def main():
    if len(sys.argv) not in (2, 3, 4, 5):
        print(__doc__)
        return 2
    tool = sys.argv[1]
    qvstack = sys.argv[2] if len(sys.argv) >= 3 else None
    qvexport = sys.argv[3] if len(sys.argv) >= 4 else None
    qvassets = sys.argv[4] if len(sys.argv) == 5 else None
    failures = []
    with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as work:
        check_targets(tool, qvstack, home, work, failures)
        if qvexport:
            with tempfile.TemporaryDirectory() as exports:
                check_export_targets(qvexport, home, exports, failures)
        if qvassets:
            with tempfile.TemporaryDirectory() as extras:
                check_extras_targets(qvassets, extras, failures)
        check_killed_save(tool, home, work, failures)
        check_saves_together(tool, home, work, failures)
    for line in failures:
        print("FAIL " + line)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
