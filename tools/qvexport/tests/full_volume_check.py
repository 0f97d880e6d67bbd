#!/usr/bin/python3
"""An export whose volume fills part-way: 40 photos of 1600 x 1200 into a small volume of its own
(a tmpfs: needs root to mount; the export itself runs without root's right to pass file
permissions). The run stops once, with 1079 and one message, exits non-zero, and tells every
photo once: written, failed with its code, or cancelled; each file it says it wrote is whole, and
nothing half-written or hidden is left on the volume. Its peak memory stays within that of the
same export into a roomy folder (and is printed).

usage: full_volume_check.py QVEXPORT UNPRIVILEGED_SH"""
import json
import os
import subprocess
import sys
import tempfile

from PIL import Image

PHOTOS = 40
SKIP = 77


def run(command, home, timeout=600):
    """The command's exit status, output and error text (None for the status when it hung)."""
    try:
        child = subprocess.run(command, capture_output=True, text=True, timeout=timeout,
                               env={**os.environ, "ZELK_HOME": home, "QT_QPA_PLATFORM": "offscreen"})
    except subprocess.TimeoutExpired:
        return None, "", f"still running after {timeout} s"
    return child.returncode, child.stdout, child.stderr


def fill(volume, leave):
    """Fills the volume but for about leave bytes, as another program writing there would."""
    with open(os.path.join(volume, "filler.bin"), "wb", buffering=0) as f:
        block = b"\0" * (1 << 20)
        while True:
            stat = os.statvfs(volume)
            free = stat.f_bavail * stat.f_frsize
            if free <= leave:
                break
            f.write(block[:min(len(block), free - leave)])


def measured(qvexport, unprivileged, home, work, name, folder, photos, filled=None):
    preset = os.path.join(work, name + ".json")
    with open(preset, "w") as f:
        json.dump({"name": name, "fileType": 2, "quality": 95, "dest": 1,
                   "destFolder": {"version": 1, "path": folder, "folder": True}}, f)
    code, out, err = run([qvexport, "preset", "add", "--json", preset], home)
    if code != 0:
        return None, f"preset add: {err.strip()!r}"
    # The run under a process of its own that tells its child's peak resident memory, in MB, after
    # handing on what the child says as it says it.
    probe = os.path.join(work, "probe.py")
    with open(probe, "w") as f:
        f.write("import resource, subprocess, sys\n"
                "code = subprocess.run(sys.argv[1:]).returncode\n"
                "print('peak', resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss // 1024, file=sys.stderr)\n"
                "sys.exit(code)\n")
    command = [sys.executable, probe, unprivileged, qvexport, "run", "--preset", name, *photos]
    env = {**os.environ, "ZELK_HOME": home, "QT_QPA_PLATFORM": "offscreen", "PYTHONUNBUFFERED": "1"}
    with tempfile.TemporaryFile("w+") as errors:
        child = subprocess.Popen(command, stdout=subprocess.PIPE, stderr=errors, text=True, env=env)
        out = ""
        for line in child.stdout:
            out += line
            # Another writer fills the volume once the run is under way.
            if filled and '"step"' in line:
                filled()
                filled = None
        code = child.wait(timeout=600)
        errors.seek(0)
        err = errors.read()
    peak = [int(line.split()[1]) for line in err.splitlines() if line.startswith("peak ")]
    return (code, out, err, peak[-1] if peak else 0), ""


def main():
    if len(sys.argv) != 3:
        print(__doc__)
        return 2
    qvexport, unprivileged = sys.argv[1], sys.argv[2]
    # In a mount namespace of its own where one can be made: the small volume goes with the
    # process however it ends (a run stopped at its time limit leaves no mount behind).
    if not os.environ.get("ZELK_OWN_MOUNTS") and subprocess.run(
            ["unshare", "--mount", "--propagation", "private", "true"], capture_output=True).returncode == 0:
        os.environ["ZELK_OWN_MOUNTS"] = "1"
        os.execvp("unshare", ["unshare", "--mount", "--propagation", "private", sys.executable, *sys.argv])
    failures = []
    with tempfile.TemporaryDirectory() as home, tempfile.TemporaryDirectory() as work:
        volume = os.path.join(work, "volume")
        roomy = os.path.join(work, "roomy")
        os.mkdir(volume)
        os.mkdir(roomy)
        photos = []
        for i in range(PHOTOS):
            photos.append(os.path.join(work, f"p{i:02}.jpg"))
            Image.effect_noise((1600, 1200), 40 + i).convert("RGB").save(photos[-1], quality=95)
        made, why = measured(qvexport, unprivileged, home, work, "Roomy", roomy, photos)
        if made is None or made[0] != 0:
            print(f"FAIL the export into a roomy folder: {why or made[2].strip()[-300:]!r}")
            return 1
        roomy_peak = made[3]
        total = sum(os.path.getsize(os.path.join(roomy, n)) for n in os.listdir(roomy) if n.endswith(".jpg"))
        # Room for the whole export as the check before the run estimates it; filled by another
        # writer once the run is under way, so that about half the photos fit.
        size = int(total * 1.5) + (8 << 20)
        mounted = subprocess.run(["mount", "-t", "tmpfs", "-o", f"size={size},mode=0777", "zelk-export-full", volume],
                                 capture_output=True, text=True)
        if mounted.returncode != 0:
            print(f"SKIP a volume of its own needs root to mount: {mounted.stderr.strip()}")
            return SKIP
        try:
            made, why = measured(qvexport, unprivileged, home, work, "Full", volume, photos,
                                 filled=lambda: fill(volume, total // 2))
            if made is None:
                failures.append(f"the export into the small volume: {why}")
            else:
                code, out, err, peak = made
                print(f"peak {peak} MB filling the volume, {roomy_peak} MB into a roomy folder")
                print(f"the run answered {out.strip().splitlines()[-1] if out.strip() else None}")
                lines = [json.loads(line) for line in out.splitlines() if line.startswith("{")]
                steps = [line for line in lines if "files" in line]
                summary = lines[-1] if lines else {}
                written = [s for s in steps if s["error"] == 0 and not s["skipped"]]
                failed = [s for s in steps if s["error"] not in (0, 1007)]
                cancelled = [s for s in steps if s["error"] == 1007]
                if code == 0:
                    failures.append("the run that filled the volume exits 0")
                if len(steps) != PHOTOS:
                    failures.append(f"{len(steps)} photos told of {PHOTOS}")
                if (summary.get("written"), summary.get("failed"), summary.get("cancelled")) != (
                        len(written), len(failed), len(cancelled)):
                    failures.append(f"the summary {summary} does not count the photos' lines")
                if summary.get("written", 0) + summary.get("failed", 0) + summary.get("cancelled", 0) != PHOTOS:
                    failures.append(f"the summary does not count every photo: {summary}")
                if not written or summary.get("failed", 0) + summary.get("cancelled", 0) == 0:
                    failures.append(f"the volume did not fill part-way: {summary}")
                if any(s["error"] != 1079 for s in failed):
                    failures.append(f"photos failed with other codes: {sorted({s['error'] for s in failed})}")
                if summary.get("stopped") != 1079 or not summary.get("message"):
                    failures.append(f"the stop is not told with 1079 and its message: {summary}")
                elif err.count(summary["message"]) != 1:
                    failures.append(f"the stop's message is not said once: {err.strip()[-400:]!r}")
                for step in written:
                    try:
                        with Image.open(step["files"][0]) as image:
                            image.load()
                    except Exception as error:  # noqa: BLE001 - any failure to read is the finding
                        failures.append(f"{step['files'][0]} said written does not read: {error}")
                told = {os.path.basename(s["files"][0]) for s in written}
                left = sorted(n for n in os.listdir(volume) if n not in told and n not in ("ExportLog.txt", "filler.bin"))
                if left:
                    failures.append(f"files on the volume no photo's line names: {left}")
                if roomy_peak and peak > roomy_peak * 1.25 + 64:
                    failures.append(f"the full volume's run peaks at {peak} MB, the roomy one at {roomy_peak} MB")
        finally:
            subprocess.run(["umount", volume], check=False)
    for line in failures:
        print("FAIL " + line)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
