#!/usr/bin/python3
"""peakmem.py CMD...: runs a whole command and prints one JSON line of what it took: its exit
status, wall and processor seconds (user + system, of it and what it waited for), its peak
resident set in MiB (the kernel's high-water mark, the largest of it and its descendants, as
/usr/bin/time reports it: a process forked from this Python one would carry Python's pages in
its figure) and the largest anonymous part of the resident set of the command or one of its
descendants seen while it ran (/proc polled every 2 ms: a shell's child counts), with the
file-backed part (the mapped libraries) at that moment, and the largest proportional set seen
(Pss of /proc/PID/smaps_rollup: a page shared with other processes divided among them).
Shared by the benchmark scripts that compare memory with a peer's."""
import json
import os
import subprocess
import sys
import tempfile
import time


def descendants(pid):
    """The processes below pid, from /proc's lists of children."""
    found, queue = [], [pid]
    while queue:
        parent = queue.pop()
        try:
            with open(f"/proc/{parent}/task/{parent}/children") as f:
                children = [int(c) for c in f.read().split()]
        except OSError:
            children = []
        found += children
        queue += children
    return found


def main():
    if len(sys.argv) < 2:
        print(__doc__)
        return 2
    report = tempfile.NamedTemporaryFile(prefix="peakmem-", delete=False)
    report.close()
    start = time.monotonic()
    timer = subprocess.Popen(["/usr/bin/time", "-f", "%M %U %S", "-o", report.name] + sys.argv[1:],
                             stdout=subprocess.DEVNULL)
    anon = files = pss = 0
    while timer.poll() is None:
        for pid in descendants(timer.pid):
            try:
                with open(f"/proc/{pid}/smaps_rollup") as f:
                    for line in f:
                        if line.startswith("Pss:"):
                            pss = max(pss, int(line.split()[1]))
            except (OSError, ValueError, IndexError):
                pass
            try:
                with open(f"/proc/{pid}/status") as f:
                    fields = dict(line.split(":", 1) for line in f if line.startswith(("RssAnon", "RssFile")))
                now = int(fields["RssAnon"].split()[0])
                if now > anon:
                    anon, files = now, int(fields["RssFile"].split()[0])
            except (OSError, KeyError, ValueError):
                pass
        time.sleep(0.002)
    wall = time.monotonic() - start
    with open(report.name) as f:
        peak, user, system = f.read().split()[-3:]
    os.unlink(report.name)
    print(json.dumps({"status": timer.returncode, "wall_s": round(wall, 3), "cpu_s": round(float(user) + float(system), 3),
                      "peak_mib": round(int(peak) / 1024, 1), "anon_mib": round(anon / 1024, 1),
                      "file_mib": round(files / 1024, 1), "pss_mib": round(pss / 1024, 1)}))
    return 0


if __name__ == "__main__":
    sys.exit(main())
