#!/usr/bin/python3
"""Checks, in a tree whose hot sources are optimised (cmake/ZelkLibraries.cmake, zelk_hot_sources),
that every link taking a target's objects takes all of its hot objects (<target>_hot) too, each
once and before any other object of the target: the linker keeps the first copy it meets of an
inline function or a template instance, which must be the hot one. No object may be linked twice.
Usage: scripts/check-hot-objects.py BUILD.NINJA TARGET...; exit status 1 on a fault."""
import re
import sys

LINK = re.compile(r"^build ([^:]+): (?:CXX|C)_(?:SHARED_LIBRARY|MODULE_LIBRARY|EXECUTABLE)_LINKER__\S+ (.*)$")


def links(ninja):
    """(output, objects in link order) of every link in a Ninja file."""
    with open(ninja, encoding="utf-8") as f:
        text = f.read().replace("$\n", "")
    for line in text.splitlines():
        m = LINK.match(line)
        if m:
            inputs = m.group(2).split(" || ")[0].split(" | ")[0].split()
            yield m.group(1), [i for i in inputs if i.endswith(".o")]


def faults(ninja, targets):
    hot_of = {t: f"/{t}_hot.dir/" for t in targets}
    own_of = {t: f"/{t}.dir/" for t in targets}
    everywhere = {t: set() for t in targets}
    for _, objects in links(ninja):
        for t in targets:
            everywhere[t].update(o for o in objects if hot_of[t] in "/" + o)
    for output, objects in links(ninja):
        seen = set()
        for o in objects:
            if o in seen:
                yield f"{output}: {o} is linked twice"
            seen.add(o)
        for t in targets:
            own = [i for i, o in enumerate(objects) if own_of[t] in "/" + o]
            hot = [i for i, o in enumerate(objects) if hot_of[t] in "/" + o]
            if own and {objects[i] for i in hot} != everywhere[t]:
                yield f"{output}: takes {t}'s objects without all of its hot objects"
            elif own and hot and max(hot) > min(own):
                yield f"{output}: {t}'s hot objects do not all come before its other objects"
    for t in targets:
        if not everywhere[t]:
            yield f"{t}: no link takes its hot objects"


def main():
    if len(sys.argv) < 3:
        print(__doc__, file=sys.stderr)
        return 2
    found = list(faults(sys.argv[1], sys.argv[2:]))
    for f in found:
        print(f)
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
