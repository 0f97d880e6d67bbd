#!/usr/bin/python3
# Where a launch's processor time went between the browse trace's stages, per thread.
#   threadsplit.py sample PID OUT      every 10 ms, each thread's run time (schedstat, ns) and name, with the
#                                      ms since the process started (the trace's clock), until it ends
#   threadsplit.py split OUT TRACE     per stage of the trace (listing started, explored, searched, grid
#                                      filled, first screen complete): its wall time and each thread's share
# Threads the program does not name carry the process's name; the main thread's id is the process's.
import collections
import os
import re
import sys
import time

STAGES = ("listing started", "listing explored", "listing searched", "grid filled", "first screen complete")


def sample(pid, out_path):
    hz = os.sysconf("SC_CLK_TCK")
    start = int(open(f"/proc/{pid}/stat").read().rsplit(")", 1)[1].split()[19]) / hz
    with open(out_path, "w") as out:
        while True:
            try:
                now = (time.clock_gettime(time.CLOCK_BOOTTIME) - start) * 1000
                rows = []
                for tid in os.listdir(f"/proc/{pid}/task"):
                    try:
                        comm = open(f"/proc/{pid}/task/{tid}/comm").read().strip()
                        run = int(open(f"/proc/{pid}/task/{tid}/schedstat").read().split()[0])
                    except OSError:
                        continue
                    rows.append(f"{tid}:{comm.replace(' ', '_').replace(':', '_')}:{run}")
                out.write(f"{now:.0f} " + " ".join(rows) + "\n")
            except OSError:
                return
            time.sleep(0.01)


def split(samples_path, trace_path):
    samples = []
    for line in open(samples_path):
        fields = line.split()
        if not fields:
            continue
        threads = {}
        for row in fields[1:]:
            tid, comm, run = row.split(":")
            threads[tid] = (comm, int(run))
        samples.append((float(fields[0]), threads))
    if not samples:
        return
    marks = []
    for line in open(trace_path):
        m = re.match(r"(\d+) browse: (" + "|".join(STAGES) + ")", line)
        if m and m.group(2) not in [name for _, name in marks]:
            marks.append((int(m.group(1)), m.group(2)))

    def at(t):
        best = samples[0][1]
        for when, threads in samples:
            if when <= t:
                best = threads
        return best

    for (t0, n0), (t1, n1) in zip(marks, marks[1:]):
        a, b = at(t0), at(t1)
        use = collections.Counter()
        for tid, (comm, run) in b.items():
            use[f"{tid}:{comm}"] += (run - a.get(tid, (comm, 0))[1]) / 1e6
        shares = ", ".join(f"{name} {ms:.0f}" for name, ms in use.most_common(8) if ms >= 1)
        print(f"{n0} -> {n1}: {t1 - t0} ms wall, {sum(use.values()):.0f} ms processor: {shares}")


if __name__ == "__main__":
    if len(sys.argv) == 4 and sys.argv[1] == "sample":
        sample(int(sys.argv[2]), sys.argv[3])
    elif len(sys.argv) == 4 and sys.argv[1] == "split":
        split(sys.argv[2], sys.argv[3])
    else:
        sys.exit("usage: threadsplit.py sample PID OUT | split OUT TRACE")
