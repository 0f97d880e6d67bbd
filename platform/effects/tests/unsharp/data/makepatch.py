#!/usr/bin/python3
# Writes the 64 x 64 grey test patches the unsharp mask test reads: a ramp, a bright square with
# hard edges, a thin line and fixed noise (a linear congruential generator, so every run writes the
# same bytes); patch8.pgm at 8 bits, patch16.pgm the same picture at 16 bits with fine levels.
import struct

SIZE = 64
state = 12345


def noise():
    global state
    state = (1103515245 * state + 12345) % 2**31
    return (state >> 16) % 17 - 8


def level(x, y):
    v = 40 + 2 * x
    if 20 <= x < 44 and 16 <= y < 40:
        v += 90
    if x == 52:
        v = 230
    return v + noise()


pixels = [[max(0, min(255, level(x, y))) for x in range(SIZE)] for y in range(SIZE)]
with open("patch8.pgm", "wb") as out:
    out.write(b"P5\n%d %d\n255\n" % (SIZE, SIZE))
    out.write(bytes(v for row in pixels for v in row))
with open("patch16.pgm", "wb") as out:
    out.write(b"P5\n%d %d\n65535\n" % (SIZE, SIZE))
    for y, row in enumerate(pixels):
        for x, v in enumerate(row):
            out.write(struct.pack(">H", min(65535, v * 257 + (x * 37 + y * 11) % 200)))
