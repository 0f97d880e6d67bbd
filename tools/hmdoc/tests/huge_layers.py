#!/usr/bin/python3
"""Layers declared huge with little data: a PSD of ZIP layers of 8192 x 8192 (0.26 MB of file and
268 MB of pixels each), at least 100 of them and as many as it takes to pass any image budget this
machine could have (its memory), is refused before a pixel is read (code 1002) by `hmdoc info`,
`edit-session` and `open --save-as psd`, whatever the scratch volume's free space (the volume is
not asked), under a 6 GiB address-space limit, within 20 s, its peak resident size under 1.5 GB
and nothing paged to the disk; a PSD of three small layers of the same make reads whole.

usage: huge_layers.py HMDOC"""
import os
import resource
import struct
import subprocess
import sys
import tempfile
import time
import zlib


def psd(path, layers, side):
    """A PSD of `layers` layers of side x side pixels, every channel one grey level, ZIP coded."""
    be = lambda fmt, *v: struct.pack(">" + fmt, *v)
    plane = zlib.compress(bytes([120]) * (side * side), 9)
    records, data = b"", b""
    for i in range(layers):
        channels = [-1, 0, 1, 2]
        record = be("iiii", 0, 0, side, side) + be("H", len(channels))
        for c in channels:
            record += be("hI", c, 2 + len(plane))
        name = b"L%d" % i
        name = bytes([len(name)]) + name
        name += b"\0" * ((4 - len(name) % 4) % 4)
        extra = be("I", 0) + be("I", 0) + name
        records += record + b"8BIMnorm" + bytes([255, 0, 0, 0]) + be("I", len(extra)) + extra
        data += b"".join(be("H", 2) + plane for _ in channels)
    info = be("h", layers) + records + data
    info += b"\0" * (len(info) % 2)
    section = be("I", len(info)) + info + be("I", 0)
    row = b"".join(bytes([257 - min(128, side - x), 120]) for x in range(0, side, 128))
    composite = be("H", 1) + be("H", len(row)) * (side * 3) + row * (side * 3)
    with open(path, "wb") as f:
        f.write(b"8BPS" + be("H", 1) + b"\0" * 6 + be("HIIHH", 3, side, side, 8, 3) + be("I", 0) + be("I", 0) +
                be("I", len(section)) + section + composite)


SIDE = 8192


def layers_past_the_budget():
    """Layers whose declared pixels pass any image budget (at most the machine's memory)."""
    memory = os.sysconf("SC_PHYS_PAGES") * os.sysconf("SC_PAGE_SIZE")
    return max(100, memory // (4 * SIDE * SIDE) + 2)


def limited():
    limit = 6 << 30
    resource.setrlimit(resource.RLIMIT_AS, (limit, limit))


def folder_bytes(folder):
    return sum(os.path.getsize(os.path.join(d, f)) for d, _, files in os.walk(folder) for f in files
               if os.path.isfile(os.path.join(d, f)))


def main():
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    hmdoc = sys.argv[1]
    failures = []
    with tempfile.TemporaryDirectory() as work:
        huge, small = os.path.join(work, "huge.psd"), os.path.join(work, "small.psd")
        layers = layers_past_the_budget()
        psd(huge, layers, SIDE)
        print(f"{layers} layers of {SIDE} x {SIDE}, {os.path.getsize(huge) >> 20} MB of file")
        psd(small, 3, 64)
        for words in (["info", huge, "--json"], ["edit-session", huge], ["open", huge, "--save-as", "psd",
                                                                         os.path.join(work, "out.psd")]):
            home = tempfile.mkdtemp(dir=work)
            env = dict(os.environ, ZELK_HOME=home, QT_QPA_PLATFORM="offscreen")
            before = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
            start = time.monotonic()
            try:
                done = subprocess.run([hmdoc, *words], env=env, capture_output=True, text=True, timeout=20,
                                      preexec_fn=limited)
            except subprocess.TimeoutExpired:
                failures.append(f"hmdoc {words[0]}: still reading after 20 s")
                continue
            seconds = time.monotonic() - start
            peak = resource.getrusage(resource.RUSAGE_CHILDREN).ru_maxrss
            what = f"hmdoc {words[0]} of the huge PSD"
            if done.returncode == 0 or "1002" not in done.stdout + done.stderr:
                failures.append(f"{what}: exit {done.returncode}, not refused with 1002: {done.stderr.strip()[-200:]!r}")
            if peak > before and peak > 1536 * 1024:
                failures.append(f"{what}: peak resident size {peak // 1024} MB")
            if folder_bytes(home) > 64 << 20:
                failures.append(f"{what}: {folder_bytes(home) >> 20} MB written under the home")
            print(f"{what}: exit {done.returncode} in {seconds:.1f} s")
        home = tempfile.mkdtemp(dir=work)
        done = subprocess.run([hmdoc, "info", small, "--json"], capture_output=True, text=True, timeout=60,
                              env=dict(os.environ, ZELK_HOME=home, QT_QPA_PLATFORM="offscreen"))
        if done.returncode != 0 or done.stdout.count('"name":"L') != 3:
            failures.append(f"the small PSD does not read with its three layers: {done.stdout[-300:]!r}")
    for line in failures:
        print("FAIL " + line)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
