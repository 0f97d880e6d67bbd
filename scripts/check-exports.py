#!/usr/bin/python3
# Checks what a shared library exports (nm -D --defined-only): every C++ symbol belongs to a
# class listed for the library in the exported-classes file, or is a function named in its
# public headers; every C symbol is named in its public headers; every listed class is there.
# usage: check-exports.py <lib.so> <exported-classes file> <public header folder>...
import os
import re
import subprocess
import sys

LINKER_NAMES = {'_init', '_fini', '__bss_start', '_edata', '_end'}
# Bounds of the coverage counters' sections in a tree built for fuzzing.
TOOLCHAIN_NAMES = re.compile(r'^__(?:start|stop)___sancov_')
RUNTIME_NAMESPACES = {'std', '__gnu_cxx', '__cxxabiv1'}
SPECIAL = re.compile(r'^(?:vtable|VTT|typeinfo name|typeinfo|guard variable|'
                     r'construction vtable|non-virtual thunk|virtual thunk|covariant return thunk) (?:for|to) ')


def strip_templates(name):
    out, depth = [], 0
    for ch in name:
        if ch == '<':
            depth += 1
        elif ch == '>':
            depth = max(0, depth - 1)
        elif depth == 0:
            out.append(ch)
    return ''.join(out)


def strip_decltype(name):
    """A return type spelled "decltype (...)" (clang, for templates of the runtime) goes."""
    if not name.startswith('decltype ('):
        return name
    depth = 0
    for i, ch in enumerate(name):
        if ch == '(':
            depth += 1
        elif ch == ')':
            depth -= 1
            if depth == 0:
                return name[i + 1:].strip()
    return name


def is_function_type_info(demangled):
    """Type information of a function type, which clang's UBSan emits for its call checks."""
    m = SPECIAL.match(demangled)
    if not m or not demangled.startswith('typeinfo'):
        return False
    rest = strip_templates(demangled[m.end():])
    return bool(re.search(r' \(.*\)$', rest))


def entity(demangled):
    """The qualified name a demangled symbol belongs to, without templates or arguments."""
    name = strip_decltype(demangled)
    while True:
        m = SPECIAL.match(name)
        if not m:
            break
        name = name[m.end():]
        if ' in ' in name and name.startswith('construction'):
            name = name.split(' in ')[0]
    name = strip_templates(re.sub(r'\[abi:[^\]]*\]', '', name))
    name = name.replace('(anonymous namespace)', '{anon}')
    depth, cut = 0, len(name)
    for i, ch in enumerate(name):
        if ch == '(':
            if depth == 0 and not name[:i].endswith('operator'):
                cut = i
                break
            depth += 1
        elif ch == ')':
            depth -= 1
    name = name[:cut].strip()
    # A template function's return type comes first: keep the last word, or for an operator
    # the word that names it.
    if ' ' in name and 'operator' not in name:
        return name.split(' ')[-1]
    m = re.search(r'(?:^|\s)(\S*operator.*)$', name)
    return m.group(1) if m else name


def header_words(folders):
    words = set()
    for folder in folders:
        for dirpath, _, files in os.walk(folder):
            if dirpath != folder and os.path.basename(folder) != 'include':
                continue  # only the top of a library folder is public
            for f in files:
                if f.endswith('.h'):
                    with open(os.path.join(dirpath, f), encoding='utf-8', errors='replace') as h:
                        words.update(re.findall(r'[A-Za-z_][A-Za-z0-9_]*', h.read()))
    return words


def main():
    lib, classes_file, folders = sys.argv[1], sys.argv[2], sys.argv[3:]
    libname = re.sub(r'^lib|\.so.*$', '', os.path.basename(lib))
    classes = set()
    with open(classes_file) as f:
        for line in f:
            parts = line.split('#')[0].split()
            if len(parts) == 2 and parts[0] == libname:
                classes.add(parts[1])
    words = header_words(folders)
    nm = subprocess.run(['nm', '-D', '--defined-only', lib], check=True, capture_output=True, text=True).stdout
    symbols = [line.split()[-1] for line in nm.splitlines() if line.strip()]
    mangled = [s for s in symbols if s.startswith('_Z')]
    demangled = subprocess.run(['c++filt'], input='\n'.join(mangled), check=True, capture_output=True,
                               text=True).stdout.splitlines() if mangled else []
    names = dict(zip(mangled, demangled))

    bad, seen = [], set()
    for sym in symbols:
        if sym in LINKER_NAMES or TOOLCHAIN_NAMES.match(sym):
            continue
        # AddressSanitizer's marker of an exported global is judged as the global.
        sym = re.sub(r'^__odr_asan[._]', '', sym)
        if sym not in names:
            if sym not in words:
                bad.append(sym)
            continue
        if is_function_type_info(names[sym]):
            continue
        ent = entity(names[sym])
        top = ent.split('::')[0]
        if top in RUNTIME_NAMESPACES:
            continue
        if top in classes:
            seen.add(top)
            continue
        if '::' not in ent and ent in words:
            continue  # a C++ function of the public headers
        bad.append(names[sym])
    missing = sorted(classes - seen)
    for b in sorted(bad):
        print(f'{libname} exports an unlisted name: {b}')
    for m in missing:
        print(f'{libname} does not export the listed class {m}')
    print(f'{libname}: {len(symbols)} exported symbols, {len(bad)} unlisted, {len(missing)} listed classes missing')
    return 1 if bad or missing else 0


if __name__ == '__main__':
    sys.exit(main())
