#!/usr/bin/python3
"""Turns bench_resize's JSON output into the Markdown table of bench/README.md.

usage: table.py RESULTS.json

Each cell is source megapixels per second of the fastest repetition (the "best"
aggregate when the run had repetitions, else the single run). OpenCV's linear
shrinks are its INTER_AREA and are marked "(area)".
"""
import json
import re
import sys

PIXELS = 4000 * 3000
FILTERS = {1: "linear", 2: "cubic", 3: "Lanczos-3"}
IMAGES = {"RGBA8": "RGBA 8-bit", "RGB16": "RGB 16-bit"}
PEERS = ["Own", "OpenCV", "Vips"]


def main():
    with open(sys.argv[1]) as f:
        data = json.load(f)
    seconds = {}
    threads = set()
    for b in data["benchmarks"]:
        if b.get("run_type") == "aggregate" and b.get("aggregate_name") != "best":
            continue
        m = re.match(r"(\w+)/(\w+)/filter:(\d)/scale%:(\d+)/threads:(\d+)", b["run_name"])
        if not m or b.get("error_occurred"):
            continue
        peer, image, mode, scale, thr = m.group(1), m.group(2), int(m.group(3)), int(m.group(4)), int(m.group(5))
        unit = {"ns": 1e-9, "us": 1e-6, "ms": 1e-3, "s": 1.0}[b["time_unit"]]
        key = (peer, image, mode, scale, thr)
        t = b["real_time"] * unit
        seconds[key] = min(t, seconds.get(key, t))
        threads.add(thr)
    many = max(threads)
    head = ["image", "filter", "scale"]
    for thr in (1, many):
        head += [f"own {thr} thr", f"OpenCV {thr} thr", f"libvips {thr} thr"]
    print("| " + " | ".join(head) + " |")
    print("|---|---|---|" + "---:|" * (len(head) - 3))
    for image in IMAGES:
        for mode in FILTERS:
            for scale in (50, 25, 10, 200):
                row = [IMAGES[image], FILTERS[mode], f"x{scale / 100:g}"]
                for thr in (1, many):
                    for peer in PEERS:
                        t = seconds.get((peer, image, mode, scale, thr))
                        cell = "-" if t is None else f"{PIXELS / t / 1e6:.0f}"
                        if peer == "OpenCV" and mode == 1 and scale < 100 and t is not None:
                            cell += " (area)"
                        row.append(cell)
                print("| " + " | ".join(row) + " |")


if __name__ == "__main__":
    main()
