#!/usr/bin/python3
"""Lists every program of a build tree that defines a function one of the tree's shared libraries
it links (directly or through another library) also defines and exports. The libraries are linked with -Bsymbolic-functions, so their own calls
keep going to their own definition: a program's definition would not replace it for them.
Two of the libraries one program loads defining the same function are listed too. Weak
definitions (template and inline copies, one the same as the other) are not counted.
Usage: scripts/check-interposition.py BUILD-FOLDER; exit status 1 when any program is listed."""
import os
import subprocess
import sys


def elf_files(root):
    for folder, dirs, files in os.walk(root):
        dirs[:] = [d for d in dirs if d != "CMakeFiles" and not d.startswith("_deps")]
        for name in files:
            path = os.path.join(folder, name)
            if os.path.islink(path) or not os.access(path, os.X_OK) and ".so" not in name:
                continue
            with open(path, "rb") as f:
                if f.read(4) == b"\x7fELF":
                    yield path


def batches(paths, size=200):
    for i in range(0, len(paths), size):
        yield paths[i:i + size]


def headers(paths):
    """Each file's ELF type line and the libraries it needs, read by one readelf per batch of files
    (a start per file and library cost more than the reading)."""
    kinds, needs, current = {}, {}, None
    for batch in batches(paths):
        out = subprocess.run(["readelf", "-h", "-d"] + batch, capture_output=True, text=True).stdout
        for line in out.splitlines():
            if line.startswith("File: "):
                current = line[len("File: "):]
                kinds[current], needs[current] = "", []
            elif current is None:
                continue
            elif line.strip().startswith("Type:"):
                kinds[current] = line
            elif "(NEEDED)" in line:
                needs[current].append(line.split("[")[1].split("]")[0])
    return kinds, needs


def strong_functions(paths):
    """The functions each file defines and exports, from one nm per batch of files."""
    found, current = {path: set() for path in paths}, None
    for batch in batches(paths):
        names = set(batch)
        out = subprocess.run(["nm", "-D", "--defined-only"] + batch, capture_output=True, text=True).stdout
        for line in out.splitlines():
            if line.endswith(":") and line[:-1] in names:
                current = line[:-1]
                continue
            words = line.split()
            if current is not None and len(words) == 3 and words[1] == "T":
                found[current].add(words[2])
    return found


def linked(path, by_name, needs):
    """The tree's libraries a file links, directly or through another of them."""
    found, todo = set(), [path]
    while todo:
        for name in needs.get(todo.pop(), []):
            library = by_name.get(name)
            if library and library not in found:
                found.add(library)
                todo.append(library)
    return found


def main():
    root = sys.argv[1]
    files = list(elf_files(root))
    kinds, needs = headers(files)
    library_paths, programs = [], []
    for path in files:
        kind = kinds.get(path, "")
        if ".so" in os.path.basename(path) and "DYN" in kind:
            library_paths.append(path)
        elif "EXEC" in kind or "DYN" in kind:
            programs.append(path)
    functions = strong_functions(library_paths + programs)
    libraries = {path: functions[path] for path in library_paths}
    by_name = {os.path.basename(path): path for path in libraries}
    found = 0
    for path in sorted(programs):
        own = functions[path]
        loaded = sorted(linked(path, by_name, needs))
        # Two libraries of one process defining one function would each keep their own as well.
        for i, first in enumerate(loaded):
            for second in loaded[i + 1:]:
                for name in sorted(libraries[first] & libraries[second]):
                    print("%s loads %s and %s, which both define %s" % (
                        os.path.relpath(path, root), os.path.relpath(first, root), os.path.relpath(second, root), name))
                    found += 1
        for library in loaded:
            for name in sorted(own & libraries[library]):
                print("%s defines %s, which %s defines too" % (os.path.relpath(path, root), name,
                                                               os.path.relpath(library, root)))
                found += 1
    print("%d libraries, %d programs, %d functions defined twice" % (len(libraries), len(programs), found))
    return 1 if found else 0


if __name__ == "__main__":
    sys.exit(main())
