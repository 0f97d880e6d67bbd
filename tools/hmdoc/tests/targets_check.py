#!/usr/bin/python3
"""What a save may replace, through every writer (`hmdoc open`'s `--save-as psd|qvphoto`, the
composite save, and `--stack-save`, the document manager's; with QVSTACK `qvstack render --out`
and `archive --out`): a 0600 file stays 0600 and a 0640 one 0640; a read-only file, a FIFO and a
folder are refused (the tool fails) with nothing written into them and nothing left beside them;
a link (live, dangling, to /dev/null) is itself replaced by the new file, what it points to
untouched; a name of 255 bytes saves. A save killed while it writes leaves its hidden
copy beside the target, and the next save there removes it at once. Saves started together
over one file each answer 0 and leave one of their files whole, its mode kept, nothing beside it.

usage: targets_check.py HMDOC [QVSTACK]"""
import os
import select
import signal
import stat
import subprocess
import sys
import tempfile
import time

from PIL import Image


def hmdoc(tool, home, *args, timeout=120):
    return subprocess.run([tool, *args], capture_output=True, text=True, timeout=timeout,
                          env={**os.environ, "ZELK_HOME": home})


def check_targets(tool, qvstack, home, work, failures):
    """Every writer over every kind of name: a regular file keeps its mode; a read-only file, a
    FIFO and a folder are refused with nothing written into them and nothing left beside them; a
    link, live, dangling or to a device, is itself replaced by the new file, what it points to
    untouched; the longest name a folder takes saves."""
    photo = os.path.join(work, "photo.jpg")
    Image.new("RGB", (64, 48), (40, 90, 160)).save(photo, quality=90)
    kept = b"kept as it was"
    pointed = os.path.join(work, "pointed.txt")

    def regular(mode):
        def make(path):
            with open(path, "wb") as f:
                f.write(kept)
            os.chmod(path, mode)
        return make

    def live_link(path):
        regular(0o640)(pointed)
        os.symlink(pointed, path)

    # name, how it is made, saved, the mode a saved file has (None: any)
    cases = [("private", regular(0o600), True, 0o600), ("shared", regular(0o640), True, 0o640),
             ("readonly", regular(0o444), False, 0o444),
             ("fifo", lambda p: os.mkfifo(p, 0o644), False, None),
             ("folder", lambda p: os.mkdir(p, 0o700), False, None),
             ("null", lambda p: os.symlink("/dev/null", p), True, None),
             ("dangling", lambda p: os.symlink(os.path.join(work, "nowhere"), p), True, None),
             ("live", live_link, True, None),
             ("long", lambda p: None, True, None)]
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
    if len(sys.argv) not in (2, 3):
        print(__doc__)
        return 2
    tool = sys.argv[1]
    qvstack = sys.argv[2] if len(sys.argv) == 3 else None
    failures = []
    with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as work:
        check_targets(tool, qvstack, home, work, failures)
        check_killed_save(tool, home, work, failures)
        check_saves_together(tool, home, work, failures)
    for line in failures:
        print("FAIL " + line)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
