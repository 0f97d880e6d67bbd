#!/usr/bin/python3
"""qvtool's command line as its users meet it.

- `qvtool --help`, `qvtool help CMD` and `qvtool CMD --help` print usage on standard output and
  exit 0, for every command the overview lists;
- each line of the bad-input table gets exit status 1 or 2 and a message that says what was
  wrong, never a signal or a sanitizer report;
- images go through the reader and writer unchanged: 8-bit P5 with comments, 16-bit P7 with
  alpha and a maxval below 65535, in place and mapped, and nothing is left beside the outputs;
- `decode` and `convert` over several IN OUT pairs write each output as a run of its own pair
  does, and `layers` over several files prints each file's line and writes its planes into
  DIR/N as a run over that file alone does; a pair or file that fails names its file, sets exit
  status 1 and does not stop the others;
- `previews --locate` over several files prints each file's object as a run over it alone does;
- `previews --extract` writes exactly the block `--locate` names: to a new file, over a longer
  one, into a pipe and into a folder, and never over the raw file it reads;
- `convert` reads PPM, PGM and PAM and writes TIFF uncompressed, with LZW or with Deflate;
- `decode` of a layered file without options writes the document's composite, not its top layer;
- `decode` of a gray JPEG whose RGB image (300 MB) is larger than the tool's image budget stays
  within 500 MB of address space and writes djpeg's samples (optimised builds: the sanitizers
  reserve address space of their own);
- `decode` of JPEG, PNG and TIFF files of every kind (8 and 16 bits, gray, CMYK, alpha, strips and
  tiles, a reduced decode, interlaced and turned files) writes the bytes a decode of the whole
  image (`--memory`) writes, and a streamed decode of a 24 MB image holds no whole image: its peak
  resident set lies at least 16 MB below the whole decode's;
- `resize` writes its result a band at a time: a 16384 x 16384 result (256 MB) peaks within 48 MB
  of a 64 x 64 one's resident set, and bands blitted over threads hold the samples one thread
  gives;
- `decode` and `warp` write into a pipe or device given as the output (the bytes a regular file
  would get), and never put a file in its place;
- a FIFO given as the file to read is refused at once by `meta`, `decode`, `previews`, `layers`,
  `md5` and `exif-dump`, never waited on;
- a block that holds no JPEG (a placeholder of a few bytes) is neither located nor extracted, and
  a Minolta MRW file gives its metadata and size but no preview block;
- the tool's start, and JPEG, PNG and TIFF reads and writes, load none of the libraries bound on
  first use by the readers that need them (LibRaw and its OpenMP runtime, libheif, OpenJPEG), and
  the bare start loads no codec library at all (libjpeg, libpng and libtiff neither); every help
  request is answered without loading the command library (the core, the framework, Qt), which
  running a command loads.

Usage: command_line_test.py QVTOOL
"""
import json
import os
import resource
import select
import stat
import struct
import subprocess
import sys
import tempfile
import time
import zlib

sys.path.insert(0, os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tests", "support"))
import peakmemory  # noqa: E402  (the shared helper, found beside the fixtures)

QVTOOL = None
RAWGEN = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "..", "tests", "fixtures", "rawgen.py")


def run(args, env=None, limit_memory=None):
    def limit():
        if limit_memory:
            resource.setrlimit(resource.RLIMIT_AS, (limit_memory, limit_memory))
    return subprocess.run([QVTOOL] + args, capture_output=True, text=True, env=env, timeout=300,
                          preexec_fn=limit if limit_memory else None)


def check(condition, what, failures):
    if not condition:
        failures.append(what)
        print("FAIL:", what)
    return condition


def test_help(failures):
    overview = run(["--help"])
    check(overview.returncode == 0 and overview.stdout.startswith("usage: qvtool COMMAND"),
          "--help prints the overview and exits 0", failures)
    names = []
    in_list = False
    for line in overview.stdout.splitlines():
        if line.endswith("Commands:"):
            in_list = True
        elif in_list and line.startswith("  "):
            names.append(line.split()[0])
        elif in_list:
            in_list = False
    check(len(names) >= 10 and "resize" in names and "image-stress" in names, f"overview lists the commands: {names}",
          failures)
    for words in (["-h"], ["help"]):
        again = run(words)
        check(again.returncode == 0 and again.stdout == overview.stdout, f"{words} prints the overview", failures)
    usage = {}
    for name in names:
        by_help = run(["help", name])
        by_option = run([name, "--help"])
        check(by_help.returncode == 0 and by_help.stdout.startswith("usage: qvtool " + name) and
              "-h, --help" in by_help.stdout, f"help {name} prints its usage and options", failures)
        check(by_option.returncode == 0 and by_option.stdout == by_help.stdout, f"{name} --help equals help {name}",
              failures)
        usage[name] = by_option.stdout
    # The `CMD --help` texts read above (each a start of its own; no need to start them again).
    resize = usage.get("resize", "")
    warp = usage.get("warp", "")
    names_line = "nearest|linear|cubic|lanczos3"
    check(names_line in resize and names_line in warp, "resize and warp name the same filters", failures)
    for command in ("resize", "convert-colour", "warp"):
        check("--threads N" in usage.get(command, ""), f"{command} takes --threads", failures)
    check("default lanczos3" in resize and "0 to 4096" in resize, "the help shows defaults and ranges", failures)


def write(path, data):
    with open(path, "wb") as f:
        f.write(data)


def bad_input_table(folder, sanitized):
    """(arguments, exit status, text the message must hold, environment or memory limit)."""
    ppm = os.path.join(folder, "small.ppm")
    write(ppm, b"P6\n4 3\n255\n" + bytes(range(36)))
    huge = os.path.join(folder, "huge.pgm")
    write(huge, b"P5\n100000 100000\n255\n" + bytes(10))
    short = os.path.join(folder, "short.ppm")
    write(short, b"P6\n100 100\n255\n" + bytes(10))
    text = os.path.join(folder, "text.ppm")
    write(text, b"hello\n")
    out = os.path.join(folder, "out.ppm")
    home = {**os.environ, "ZELK_HOME": os.path.join(folder, "home")}
    table = [
        ([], 2, "usage: qvtool COMMAND", None),
        (["nosuch"], 2, "unknown command 'nosuch'", None),
        (["help", "nosuch"], 2, "no command named 'nosuch'", None),
        (["resize", ppm, out, "1048576", "1048576"], 1, "more than the image limit", None),
        (["resize", ppm, out, "100000", "100000"], 1, "more than the image limit", None),
        (["resize", ppm, out, "0", "10"], 2, "WIDTH must be a whole number from 1 to 1048576", None),
        (["resize", ppm, out, "10", "10x"], 2, "HEIGHT must be a whole number", None),
        (["resize", ppm, out, "10"], 2, "missing operands", None),
        (["resize", ppm, out, "10", "10", "--filter", "bogus"], 2, "--filter takes one of nearest|linear", None),
        (["resize", ppm, out, "10", "10", "--threads", "-1"], 2, "--threads takes a whole number from 0 to 4096", None),
        (["resize", ppm, out, "10", "10", "--threads"], 2, "--threads needs a value", None),
        (["resize", ppm, out, "10", "10", "--time=yes"], 2, "--time takes no value", None),
        (["resize", ppm, out, "10", "10", "--frobnicate"], 2, "unknown option '--frobnicate'", None),
        (["resize", os.path.join(folder, "missing.ppm"), out, "10", "10"], 1, "cannot open", None),
        (["resize", short, out, "10", "10"], 1, "shorter than the header promises", None),
        (["resize", huge, out, "10", "10"], 1, "a 100000 x 100000 image has 10000000000 pixels, more than the image limit",
         None),
        (["resize", text, out, "10", "10"], 1, "not a binary PGM, PPM or PAM file", None),
        (["resize", folder, out, "10", "10"], 1, "is not a regular file", None),
        (["resize", ppm, os.path.join(folder, "no", "such", "out.ppm"), "2", "2"], 1, "cannot create a file beside",
         None),
        (["warp", ppm, out, "--rotate", "10", "--filter", "lanczos3"], 2, "no lanczos3", None),
        (["warp", ppm, out], 2, "--rotate is required", None),
        (["warp", ppm, out, "--rotate", "nan"], 2, "--rotate takes a number", None),
        (["warp", ppm, out, "--rotate", "5", "--background", "2,0,0"], 2, "--background takes one number", None),
        (["convert-colour", ppm, out, "--from", "srgb", "--to", "nope"], 1, "no profile 'nope'", home),
        (["convert-colour", ppm, out, "--from", "srgb", "--to", "1998", "--threads", "5000"], 2,
         "--threads takes a whole number", None),
        (["colour", "256", "0", "0", "--from", "srgb", "--to", "srgb"], 2, "R must be a whole number from 0 to 255",
         None),
        (["colour", "1", "2", "3", "4", "--from", "srgb", "--to", "srgb"], 2, "colours are given as R G B triples",
         None),
        (["portfile", "read", "No Such Product"], 1, "no product named 'No Such Product'", home),
        (["portfile", "read", "Zelk Layers"], 1, "no port file for 'Zelk Layers'", home),
        (["portfile", "frobnicate", "Zelk Layers"], 2, "unknown action 'frobnicate'", home),
        (["portfile", "write", "Zelk Layers", "70000"], 2, "PORT must be a whole number from 0 to 65535", home),
        (["request", "No Such Product", "test"], 1, "no product named 'No Such Product'", home),
        (["image-stress", "--bogus", "1"], 2, "usage: qvtool image-stress", None),
        (["image-stress", "--width", "10"], 2, "--height is required", None),
        (["image-stress", "--width", "10", "--height", "10", "--depth", "12"], 2, "--depth takes one of 8|16|32",
         None),
        (["image-stress", "--width", "100000", "--height", "100000"], 1, "more than the image limit", None),
        (["md5", os.path.join(folder, "missing")], 1, "cannot read", None),
        (["meta-write", ppm, out], 2, "no field=value to write", None),
        (["meta-write", ppm, "Title=x", "junk"], 2, "not a field=value the command knows: junk", None),
        (["decode", ppm, out, ppm], 2, "operands come in pairs: IN OUT", None),
        (["convert", ppm, out, ppm], 2, "operands come in pairs: IN OUT", None),
        (["zip", "list", "a.zip", "b.zip"], 2, "list takes ARCHIVE only", None),
        (["plist", "to-json", ppm, out], 2, "unknown form 'to-json'", None),
    ]
    if not sanitized:
        # The sanitizers reserve terabytes of address space and cannot run under a limit. (A resize
        # writes its result a band at a time, so no size within the image limit asks for more than
        # a process may map: only an unpaged image does.)
        table.append((["image-stress", "--width", "60000", "--height", "60000", "--budget-mb", "0"], 1,
                      "give a --budget-mb to page it", 4 << 30))
    return table


def test_bad_input(folder, failures):
    # A sanitizer runtime is linked in (clang) or loaded (GCC): either way its entry is named.
    with open(QVTOOL, "rb") as binary:
        image = binary.read()
    sanitized = b"__asan_init" in image or b"__tsan_init" in image
    for args, status, text, extra in bad_input_table(folder, sanitized):
        env = extra if isinstance(extra, dict) else None
        limit = extra if isinstance(extra, int) else None
        result = run(args, env=env, limit_memory=limit)
        what = f"qvtool {' '.join(args)}"
        check(result.returncode == status, f"{what}: exit {result.returncode}, expected {status} ({result.stderr!r})",
              failures)
        check(text in result.stderr, f"{what}: message {result.stderr!r} lacks {text!r}", failures)
        check("Sanitizer" not in result.stderr and "runtime error" not in result.stderr and
              "terminate called" not in result.stderr, f"{what}: no crash report", failures)


def pam(width, height, depth, maxval, tuple_type, samples):
    header = f"P7\nWIDTH {width}\nHEIGHT {height}\nDEPTH {depth}\nMAXVAL {maxval}\nTUPLTYPE {tuple_type}\nENDHDR\n"
    wide = maxval > 255
    body = b"".join(v.to_bytes(2 if wide else 1, "big") for v in samples)
    return header.encode() + body


def test_round_trips(folder, failures):
    """An identity warp and an identity colour conversion give back the file they read."""
    cases = []
    gray = bytes((x * 7 + y * 13) & 255 for y in range(5) for x in range(6))
    cases.append(("gray.pgm", b"P5\n# made by the test\n6 5\n255\n" + gray, b"P5\n6 5\n255\n" + gray))
    samples = [(i * 2654435761) % 1001 for i in range(7 * 3 * 4)]
    rgba = pam(7, 3, 4, 1000, "RGB_ALPHA", samples)
    cases.append(("rgba16.pam", rgba, rgba))
    rgb16 = [(i * 40503) % 65536 for i in range(5 * 4 * 3)]
    cases.append(("rgb16.ppm", b"P6\n5 4\n65535\n" + b"".join(v.to_bytes(2, "big") for v in rgb16),
                  b"P6\n5 4\n65535\n" + b"".join(v.to_bytes(2, "big") for v in rgb16)))
    home = {**os.environ, "ZELK_HOME": os.path.join(folder, "home")}
    for name, data, expected in cases:
        source = os.path.join(folder, name)
        write(source, data)
        runs = [(["warp", source, "OUT", "--rotate", "0", "--filter", "nearest", "--replicate"], None)]
        if name != "rgba16.pam":  # the conversion needs samples over the whole range
            runs.append((["convert-colour", source, "OUT", "--from", "srgb", "--to", "srgb"], home))
        for args, env in runs:
            target = os.path.join(folder, "out-" + name)
            result = run([target if a == "OUT" else a for a in args], env=env)
            with open(target, "rb") as f:
                got = f.read()
            check(result.returncode == 0 and got == expected, f"{args[0]} of {name} gives the same file back "
                  f"({result.stderr.strip()!r})", failures)
            os.unlink(target)
    leftovers = [n for n in os.listdir(folder) if n.startswith("out-")]
    check(not leftovers, f"no temporary files left beside the outputs: {leftovers}", failures)


def png(width, height, rgb):
    """An 8-bit RGB PNG of the samples, rows unfiltered."""
    def chunk(kind, data):
        return struct.pack(">I", len(data)) + kind + data + struct.pack(">I", zlib.crc32(kind + data))
    rows = b"".join(b"\0" + rgb[y * width * 3:(y + 1) * width * 3] for y in range(height))
    header = struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0)
    return b"\x89PNG\r\n\x1a\n" + chunk(b"IHDR", header) + chunk(b"IDAT", zlib.compress(rows)) + chunk(b"IEND", b"")


def test_pairs(folder, failures):
    """One run over several pairs gives what one run per pair gives; a failing pair stops none."""
    source = os.path.join(folder, "pair.png")
    write(source, png(5, 3, bytes((i * 37) & 255 for i in range(45))))
    missing = os.path.join(folder, "missing.png")
    home = {**os.environ, "ZELK_HOME": os.path.join(folder, "home")}
    for command, extension in (("decode", ".pam"), ("convert", ".png")):
        alone = os.path.join(folder, "alone" + extension)
        outs = [os.path.join(folder, "pair%d%s" % (i, extension)) for i in range(3)]
        single = run([command, source, alone], env=home)
        several = run([command, source, outs[0], missing, outs[1], source, outs[2]], env=home)
        what = f"{command} over three pairs, the second missing"
        check(single.returncode == 0, f"{command} of one pair: exit {single.returncode} ({single.stderr!r})", failures)
        check(several.returncode == 1 and "cannot read " + missing in several.stderr,
              f"{what}: exit {several.returncode}, message {several.stderr!r}", failures)
        check("Sanitizer" not in several.stderr and "runtime error" not in several.stderr, f"{what}: no crash report",
              failures)
        with open(alone, "rb") as f:
            expected = f.read()
        for out in (outs[0], outs[2]):
            got = open(out, "rb").read() if os.path.exists(out) else None
            check(got == expected, f"{what}: {os.path.basename(out)} equals a run of its own pair", failures)
        check(not os.path.exists(outs[1]), f"{what}: nothing written for the missing file", failures)
        for path in [alone] + outs:
            if os.path.exists(path):
                os.unlink(path)
    # layers: a JSON line a file, and each file's planes in DIR/N as a run over that file alone writes them.
    layered = os.path.join(folder, "pair.psd")
    made = run(["convert", source, layered], env=home)
    single_dir, several_dir = os.path.join(folder, "layers-one"), os.path.join(folder, "layers-all")
    os.mkdir(single_dir)
    os.mkdir(several_dir)
    single = run(["layers", layered, "--json", "--dump", single_dir], env=home)
    several = run(["layers", layered, missing, layered, "--json", "--dump", several_dir], env=home)
    lines = several.stdout.splitlines()
    what = "layers over three files, the second missing"
    check(made.returncode == 0 and single.returncode == 0, f"layers of one file: {made.stderr!r} {single.stderr!r}",
          failures)
    check(several.returncode == 1 and "cannot read " + missing in several.stderr and len(lines) == 3 and
          lines[0] == lines[2] == single.stdout.strip() and json.loads(lines[1]).get("error"),
          f"{what}: exit {several.returncode}, lines {lines!r}", failures)
    planes = sorted(os.listdir(single_dir))
    for index in ("1", "3"):
        got = sorted(os.listdir(os.path.join(several_dir, index))) if os.path.isdir(
            os.path.join(several_dir, index)) else []
        same = got == planes and all(open(os.path.join(several_dir, index, n), "rb").read() ==
                                     open(os.path.join(single_dir, n), "rb").read() for n in planes)
        check(planes and same, f"{what}: the planes in {index}/ equal those of a run over the file alone", failures)


def psd(width, height, composite, layer_rect, layer):
    """An 8-bit RGB PSD: one layer (rect top, left, bottom, right; planes R, G, B) over a canvas
    whose stored composite holds other planes, all uncompressed."""
    top, left, bottom, right = layer_rect
    header = b"8BPS" + struct.pack(">H6xHIIHH", 1, 3, height, width, 8, 3)
    name = b"\x01L\0\0"  # a Pascal name padded to four bytes
    extra = struct.pack(">II", 0, 0) + name
    plane_bytes = (bottom - top) * (right - left)
    record = struct.pack(">iiiiH", top, left, bottom, right, 3)
    record += b"".join(struct.pack(">hI", c, 2 + plane_bytes) for c in range(3))
    record += b"8BIMnorm" + bytes([255, 0, 0, 0]) + struct.pack(">I", len(extra)) + extra
    channels = b"".join(struct.pack(">H", 0) + plane for plane in layer)
    info = struct.pack(">h", 1) + record + channels
    info += b"\0" * (len(info) % 2)
    layers = struct.pack(">I", len(info)) + info + struct.pack(">I", 0)
    image = struct.pack(">H", 0) + b"".join(composite)
    return header + struct.pack(">I", 0) + struct.pack(">I", 0) + struct.pack(">I", len(layers)) + layers + image


def test_decode_composite(folder, failures):
    """A decode without options writes the document's composite, not its top layer."""
    width, height = 6, 4
    composite = [bytes((x * 40 + y * 9 + c * 70) & 255 for y in range(height) for x in range(width)) for c in range(3)]
    layer = [bytes([200 - c * 50] * 4) for c in range(3)]
    source = os.path.join(folder, "layered.psd")
    write(source, psd(width, height, composite, (1, 2, 3, 4), layer))
    target = os.path.join(folder, "layered.ppm")
    result = run(["decode", source, target])
    expected = f"P6\n{width} {height}\n255\n".encode() + bytes(
        composite[c][i] for i in range(width * height) for c in range(3))
    got = open(target, "rb").read() if os.path.exists(target) else b""
    check(result.returncode == 0 and got == expected,
          f"decode of a layered file writes its {width} x {height} composite (got {got[:12]!r}, "
          f"{result.stderr.strip()!r})", failures)


def test_output_into_pipe(folder, failures):
    """An output that is a pipe (or a device such as /dev/null) is written into, not replaced."""
    width, height = 300, 70  # a few bands of rows
    rgb = bytes((x * 3 + y * 5 + c * 50) & 255 for y in range(height) for x in range(width) for c in range(3))
    source = os.path.join(folder, "pipe.png")
    write(source, png(width, height, rgb))
    expected = f"P6\n{width} {height}\n255\n".encode() + rgb
    cases = [(["decode", source, "OUT"], expected),
             (["warp", os.path.join(folder, "pipe.ppm"), "OUT", "--rotate", "0", "--filter", "nearest",
               "--replicate"], expected)]
    write(os.path.join(folder, "pipe.ppm"), expected)
    for args, wanted in cases:
        fifo = os.path.join(folder, "out.fifo")
        os.mkfifo(fifo)
        # Opened for reading first without waiting for a writer, so that a tool that replaced the
        # pipe instead of writing into it ends the wait with nothing read.
        fd = os.open(fifo, os.O_RDONLY | os.O_NONBLOCK)
        child = subprocess.Popen([QVTOOL] + [fifo if a == "OUT" else a for a in args], stdout=subprocess.PIPE,
                                 stderr=subprocess.PIPE)
        chunks = []
        while True:
            select.select([fd], [], [], 0.05)
            try:
                data = os.read(fd, 1 << 16)
            except BlockingIOError:
                continue
            if data:
                chunks.append(data)
            elif child.poll() is not None:
                break
            else:
                time.sleep(0.01)  # no writer yet
        os.close(fd)
        got = b"".join(chunks)
        _, err = child.communicate(timeout=300)
        check(child.returncode == 0 and got == wanted and stat.S_ISFIFO(os.lstat(fifo).st_mode),
              f"{args[0]} into a pipe: its bytes, the pipe left in place ({err.decode().strip()!r})", failures)
        os.unlink(fifo)
    leftovers = [n for n in os.listdir(folder) if n.startswith("out.fifo")]
    check(not leftovers, f"no temporary files left beside a pipe: {leftovers}", failures)


def test_fifo_inputs(folder, failures):
    """A FIFO given as the file to read (no writer at the other end) is refused at once, by every
    command that reads a user's file, and stays in place."""
    cases = []
    for name in ("pipe.jpg", "pipe.png", "pipe.arw", "pipe.psd", "pipe.exif"):
        path = os.path.join(folder, "in-" + name)
        os.mkfifo(path)
        cases.append(path)
    jpg, png, arw, psd, exif = cases
    out = os.path.join(folder, "fifo-out.ppm")
    commands = [["meta", "--json", jpg], ["meta", "--json", exif], ["decode", jpg, out], ["decode", png, out],
                ["decode", arw, out], ["previews", arw, "--json"], ["previews", jpg, "--json"],
                ["layers", psd, "--json"], ["md5", jpg], ["exif-dump", jpg]]
    for args in commands:
        started = time.monotonic()
        try:
            result = subprocess.run([QVTOOL] + args, capture_output=True, text=True, timeout=60)
        except subprocess.TimeoutExpired:
            check(False, f"qvtool {' '.join(args)}: still waiting on the FIFO after 60 s", failures)
            continue
        check(result.returncode == 1 and time.monotonic() - started < 30,
              f"qvtool {' '.join(args)}: exit {result.returncode} ({result.stderr.strip()!r})", failures)
    for path in cases:
        check(stat.S_ISFIFO(os.lstat(path).st_mode), f"{path} is still a FIFO", failures)
        os.unlink(path)


def test_large_decode_within_memory(folder, failures):
    """A decode pages its image past the budget and streams its output: no whole image is held twice."""
    with open(QVTOOL, "rb") as f:
        image = f.read()
    if b"__asan_init" in image or b"__tsan_init" in image:
        return
    side = 10000
    source, target, reference = (os.path.join(folder, n) for n in ("large.jpg", "large.ppm", "large.pgm"))
    maker = subprocess.Popen(["cjpeg", "-quality", "50", "-grayscale", "-outfile", source], stdin=subprocess.PIPE)
    maker.stdin.write(f"P5\n{side} {side}\n255\n".encode())
    row = bytes(range(250)) * (side // 250)
    for y in range(side):
        shift = (y * 7) % 250
        maker.stdin.write(row[shift:] + row[:shift])
    maker.stdin.close()
    check(maker.wait() == 0, "cjpeg made the large gray JPEG", failures)
    home = {**os.environ, "ZELK_HOME": os.path.join(folder, "home-large")}
    result = run(["decode", source, target], env=home, limit_memory=500_000_000)
    header = f"P6\n{side} {side}\n255\n".encode()
    ok = check(result.returncode == 0 and os.path.getsize(target) == len(header) + side * side * 3,
               f"decode of a {side} x {side} gray JPEG within 500 MB of address space ({result.stderr.strip()!r})",
               failures)
    if ok:
        subprocess.run(["djpeg", "-outfile", reference, source], check=True)
        with open(target, "rb") as ours, open(reference, "rb") as peer:
            for y in (0, side // 2, side - 1):
                ours.seek(len(header) + y * side * 3)
                peer.seek(len(f"P5\n{side} {side}\n255\n") + y * side)
                gray = peer.read(side)
                check(ours.read(side * 3) == bytes(v for v in gray for _ in range(3)),
                      f"large decode: row {y} holds djpeg's samples", failures)
    for path in (source, target, reference):
        if os.path.exists(path):
            os.unlink(path)


def rawgen_module(name):
    sys.path.insert(0, os.path.dirname(RAWGEN))
    try:
        return __import__(name)
    finally:
        sys.path.pop(0)


def test_previews_placeholders(folder, failures):
    """A block that is not a JPEG (a placeholder of a few bytes) is never offered as a preview, and
    a Minolta MRW file gives metadata and size but no preview block."""
    rawgen = rawgen_module("rawgen")
    placeholder = b"<Dummy preview image data>"
    path = os.path.join(folder, "placeholder.cr2")
    write(path, rawgen.file_bytes(rawgen.cr2(preview_data=placeholder)))
    thumbnail = rawgen.jpeg(160, 120)
    located = json.loads(run(["previews", path, "--locate"]).stdout)
    lengths = sorted(b["length"] for b in located["blocks"])
    check(lengths == [len(thumbnail)], f"placeholder.cr2: only the thumbnail is located: {located}", failures)
    for kind in ("thumbnail", "full"):
        target = os.path.join(folder, "placeholder-" + kind + ".jpg")
        result = run(["previews", path, "--extract", kind, target])
        got = open(target, "rb").read() if os.path.exists(target) else b""
        check(result.returncode == 0 and got == thumbnail,
              f"placeholder.cr2: --extract {kind} writes the thumbnail JPEG, not {got[:28]!r}", failures)
    only = os.path.join(folder, "placeholders.cr2")
    tiff = rawgen.cr2(preview_data=placeholder)
    data = rawgen.file_bytes(tiff).replace(thumbnail, b"<Dummy thumbnail image data>" + bytes(len(thumbnail) - 28))
    write(only, data)
    result = run(["previews", only, "--extract", "full", os.path.join(folder, "none.jpg")])
    check(result.returncode == 1 and "no full block" in result.stderr and
          not os.path.exists(os.path.join(folder, "none.jpg")),
          f"placeholders.cr2: --extract full finds no block (exit {result.returncode}, {result.stderr!r})", failures)

    minolta = rawgen_module("rawgen_minolta")
    mrw = os.path.join(folder, "minolta.mrw")
    write(mrw, minolta.mrw())
    located = json.loads(run(["previews", mrw, "--locate"]).stdout)
    check(located["result"] == 0 and located["blocks"] == [], f"minolta.mrw: no block located: {located}", failures)
    # The extraction gives the picture block's size and the TIFF block's metadata, no preview; a read
    # that wants previews falls back to the raw reader and keeps the file's own metadata over its.
    for kinds, size in (("0x100", [2560, 1920]), ("0x001", None)):
        summary = json.loads(run(["previews", mrw, "--json", "--kinds", kinds]).stdout)
        check(summary["result"] == 0 and summary.get("slots") == {} and summary.get("make") == "Minolta Co., Ltd." and
              summary.get("model") == "DiMAGE A1" and summary.get("iso") == 100 and
              (size is None or [summary.get("width"), summary.get("height")] == size),
              f"minolta.mrw, kinds {kinds}: the file's metadata and size, no preview: {summary}", failures)


def test_convert_netpbm_to_tiff(folder, failures):
    """convert reads PPM, PGM and PAM and writes TIFF uncompressed, with LZW or with Deflate: the
    TIFF names that compression and decodes to the samples (scaled to the full range below a full
    maxval)."""
    import tifffile
    w, h = 5, 3
    rgb8 = [(i * 37) & 255 for i in range(w * h * 3)]
    gray8 = [(i * 11) & 255 for i in range(w * h)]
    rgb16 = [(i * 40503) % 65536 for i in range(w * h * 3)]
    rgba1000 = [(i * 2654435761) % 1001 for i in range(w * h * 4)]
    cases = [  # name, file bytes, --compression, TIFF compression code, decode options and output, samples
        ("rgb8.ppm", b"P6\n5 3\n255\n" + bytes(rgb8), "none", 1, [], ".ppm", bytes(rgb8)),
        ("gray8.pgm", b"P5\n# a comment\n5 3\n255\n" + bytes(gray8), "lzw", 5, [], ".pgm", bytes(gray8)),
        ("rgb16.ppm", b"P6\n5 3\n65535\n" + b"".join(v.to_bytes(2, "big") for v in rgb16), "deflate", 8, ["--16"],
         ".ppm", b"".join(v.to_bytes(2, "big") for v in rgb16)),
        ("rgba1000.pam", pam(w, h, 4, 1000, "RGB_ALPHA", rgba1000), "lzw", 5, ["--16", "--alpha"], ".pam",
         b"".join(((v * 65535 + 500) // 1000).to_bytes(2, "big") for v in rgba1000)),
    ]
    for name, data, compression, code, options, kind, samples in cases:
        source = os.path.join(folder, name)
        write(source, data)
        target = os.path.join(folder, name + ".tif")
        back = os.path.join(folder, name + ".back" + kind)
        result = run(["convert", source, target, "--compression", compression])
        what = f"convert {name} --compression {compression}"
        if not check(result.returncode == 0 and os.path.exists(target), f"{what}: {result.stderr.strip()!r}",
                     failures):
            continue
        with tifffile.TiffFile(target) as tiff:
            named = int(tiff.pages[0].compression)
        check(named == code, f"{what}: compression {named}, not {code}", failures)
        decoded = run(["decode", target, back] + options)
        got = open(back, "rb").read() if os.path.exists(back) else b""
        check(decoded.returncode == 0 and got.endswith(samples) and len(got) - len(samples) < 80,
              f"{what}: decodes to the samples ({decoded.stderr.strip()!r})", failures)
    result = run(["convert", os.path.join(folder, "rgb8.ppm"), os.path.join(folder, "x.tif"), "--compression", "zip"])
    check(result.returncode == 2 and "none, lzw or deflate" in result.stderr and "Sanitizer" not in result.stderr,
          f"an unknown compression is a usage error: {result.returncode} {result.stderr!r}", failures)


def test_previews_extract(folder, failures):
    raw = os.path.join(folder, "raw")
    subprocess.run(["/usr/bin/python3", RAWGEN, raw, "--bench", "3", "320x240", "cr3,raf,rw2"], check=True,
                   capture_output=True, timeout=120)
    names = sorted(os.listdir(raw))
    check(len(names) == 3, f"rawgen wrote three files: {names}", failures)
    expected = {}
    singles = []
    for name in names:
        path = os.path.join(raw, name)
        singles.append(run(["previews", path, "--locate"]).stdout)
        located = json.loads(singles[-1])
        largest = max((b for b in located["blocks"] if b["jpeg"]), key=lambda b: b["length"])
        with open(path, "rb") as f:
            f.seek(largest["offset"])
            expected[name] = f.read(largest["length"])
        check(expected[name][:2] == b"\xff\xd8", f"{name}: the located block is a JPEG", failures)
        target = os.path.join(folder, "out-" + name + ".jpg")
        write(target, b"x" * (len(expected[name]) * 2))  # a longer file is replaced, not overwritten in part
        result = run(["previews", path, "--extract", "full", target])
        with open(target, "rb") as f:
            check(result.returncode == 0 and f.read() == expected[name], f"{name}: --extract full OUT", failures)
        os.unlink(target)
        piped = subprocess.run([QVTOOL, "previews", path, "--extract", "full", "/dev/stdout"], capture_output=True,
                               timeout=300)
        check(piped.returncode == 0 and piped.stdout == expected[name], f"{name}: --extract into a pipe", failures)
        with open(path, "rb") as f:
            before = f.read()
        result = run(["previews", path, "--extract", "full", path])
        with open(path, "rb") as f:
            check(result.returncode == 1 and "cannot copy" in result.stderr and f.read() == before,
                  f"{name}: --extract over the raw file itself is refused and leaves it whole", failures)
    together = run(["previews"] + [os.path.join(raw, n) for n in names] + ["--locate"])
    check(together.returncode == 0 and together.stdout == "".join(singles),
          f"--locate over all files prints each file's object in turn ({together.stderr!r})", failures)
    out = os.path.join(folder, "out-dir")
    os.mkdir(out)
    result = run(["previews"] + [os.path.join(raw, n) for n in names] + ["--extract", "full", "--out-dir", out])
    check(result.returncode == 0, f"--out-dir: exit {result.returncode} ({result.stderr!r})", failures)
    for name in names:
        with open(os.path.join(out, name + ".jpg"), "rb") as f:
            check(f.read() == expected[name], f"{name}: --extract full --out-dir", failures)


def loaded_libraries(args):
    """The shared libraries a run of the tool loads, as the dynamic loader reports them."""
    env = {**os.environ, "LD_DEBUG": "files"}
    result = run(args, env=env)
    names = set()
    for line in result.stderr.splitlines():
        at = line.find("file=")
        if at >= 0 and " [" in line[at:]:
            names.add(os.path.basename(line[at + 5:line.index(" [", at)]))
    return result, names


def test_codecs_load_on_first_use(folder, failures):
    """Everyday codecs and the bare start leave the raw, HEIC and JPEG 2000 libraries unloaded."""
    lazy = ("libraw_r.so", "libomp.so", "libheif.so", "libopenjp2.so")
    source = os.path.join(folder, "lazy.png")
    write(source, png(8, 6, bytes((i * 53) & 255 for i in range(8 * 6 * 3))))
    jpg, tif = os.path.join(folder, "lazy.jpg"), os.path.join(folder, "lazy.tif")
    runs = [["--help"], ["convert", source, jpg, "--quality", "90"], ["decode", jpg, os.devnull],
            ["decode", source, os.devnull], ["convert", source, tif, "--compression", "deflate"],
            ["decode", tif, os.devnull]]
    for args in runs:
        result, names = loaded_libraries(args)
        if not check(result.returncode == 0 and names, f"{' '.join(args[:1])} runs and the loader names its "
                     f"libraries ({result.returncode})", failures):
            continue
        early = sorted(n for n in names if n.startswith(lazy))
        check(not early, f"{args[0]} of {os.path.basename(args[1]) if len(args) > 1 else 'nothing'} loads none of "
              f"the libraries bound on first use: {early}", failures)
    # The bare start reads nothing, so it loads no codec library at all (the everyday ones too).
    result, names = loaded_libraries(["--help"])
    codecs = sorted(n for n in names if n.startswith(lazy + ("libjpeg.so", "libpng16.so", "libtiff.so")))
    check(result.returncode == 0 and names and not codecs, f"--help loads no codec library: {codecs}", failures)
    # Help of every kind is answered before the command library is loaded: no core, framework or Qt
    # (the sanitizer runtimes of a test tree bring the C++ library themselves); a command loads them.
    framework = ("libqvtoolcommands.so", "libQVCore17.so", "libQVDocument17.so", "libzelkcf.so", "libQt6Core.so")
    for args in (["--help"], ["help", "decode"], ["decode", "--help"], ["resize", "in", "out", "-h"], []):
        result, names = loaded_libraries(args)
        loaded = sorted(n for n in names if n.startswith(framework))
        check(result.returncode in (0, 2) and names and not loaded,
              f"{' '.join(args) or 'no arguments'} loads none of the command library's: {loaded}", failures)
    result, names = loaded_libraries(["md5", source])
    check(result.returncode == 0 and "libqvtoolcommands.so" in names and "libQVCore17.so" in names,
          f"a command loads the command library and the core ({result.returncode}, {result.stderr!r})", failures)


def peak_kb(args, env):
    """Runs qvtool; its exit status and its own peak resident set in kB."""
    status, peak, _ = peakmemory.run_measured([QVTOOL] + args, env)
    return status, peak


def test_streamed_decode(folder, failures):
    """Rows written as they are decoded are the whole image's rows, with far less memory held."""
    home = {**os.environ, "ZELK_HOME": os.path.join(folder, "home-stream")}
    base = os.path.join(folder, "stream.png")
    made = subprocess.run(["convert", "-size", "1200x800", "plasma:fractal", "-seed", "3", base], capture_output=True)
    check(made.returncode == 0, f"convert made the picture ({made.stderr!r})", failures)
    forms = [("rgb.jpg", ["-quality", "90"]), ("cmyk.jpg", ["-colorspace", "CMYK"]), ("gray.png", ["-colorspace", "Gray"]),
             ("alpha.png", ["-alpha", "set", "-channel", "A", "-evaluate", "set", "60%", "+channel"]),
             ("deep.png", ["-depth", "16"]), ("interlaced.png", ["-interlace", "PNG"]),
             ("strips.tif", ["-compress", "lzw"]),
             ("tiled.tif", ["-depth", "16", "-define", "tiff:tile-geometry=128x64", "-compress", "zip"]),
             ("turned.tif", ["-orient", "RightTop", "-compress", "lzw"])]
    for name, form in forms:
        source = os.path.join(folder, name)
        subprocess.run(["convert", base] + form + [source], check=True, capture_output=True)
        options = [[], ["--16"], ["--alpha"]] + ([["--size", "300x200"]] if name.endswith(".jpg") else [])
        for extra in options:
            for extension in (".ppm", ".pam"):
                streamed, whole = (os.path.join(folder, "stream-" + n + extension) for n in ("rows", "whole"))
                a = run(["decode", source, streamed] + extra, env=home)
                b = run(["decode", source, whole, "--memory"] + extra, env=home)
                same = a.returncode == b.returncode == 0 and open(streamed, "rb").read() == open(whole, "rb").read()
                check(same, f"decode {name} {' '.join(extra)} to {extension}: the rows as decoded equal the whole "
                      f"image's ({a.stderr.strip()!r} {b.stderr.strip()!r})", failures)
                for path in (streamed, whole):
                    if os.path.exists(path):
                        os.unlink(path)
    # A 4000 x 2000 RGB JPEG (24 MB of samples): the streamed decode never holds them.
    large, out = os.path.join(folder, "stream-large.jpg"), os.path.join(folder, "stream-large.ppm")
    subprocess.run(["convert", "-size", "4000x2000", "gradient:red-blue", "-quality", "80", large], check=True,
                   capture_output=True)
    streamed = peak_kb(["decode", large, out], home)
    whole = peak_kb(["decode", large, out, "--memory"], home)
    check(streamed[0] == whole[0] == 0 and streamed[1] + 16 * 1024 < whole[1],
          f"a streamed decode peaks at {streamed[1]} kB, the whole image's at {whole[1]} kB", failures)
    for path in (large, out, base):
        os.unlink(path)


def test_resize_in_bands(folder, failures):
    """A result far larger than a band is written band by band, never held whole."""
    home = {**os.environ, "ZELK_HOME": os.path.join(folder, "home-resize")}
    source, small, large, reference = (os.path.join(folder, n) for n in ("tiny.pgm", "r64.pgm", "r16k.pgm", "ref.pgm"))
    write(source, b"P5\n8 8\n255\n" + bytes((i * 53) & 255 for i in range(64)))
    base = peak_kb(["resize", source, small, "64", "64", "--filter", "cubic"], home)
    big = peak_kb(["resize", source, large, "16384", "16384", "--filter", "cubic"], home)
    check(base[0] == big[0] == 0 and big[1] < base[1] + 48 * 1024,
          f"resize to 16384 x 16384 peaks at {big[1]} kB, to 64 x 64 at {base[1]} kB", failures)
    # A result of two bands (32 MB), each band blitted over three threads or on one: the same
    # samples (a band's samples are those of a blit of the whole result: the blitter's own tests).
    wide = os.path.join(folder, "wide.pgm")
    write(wide, b"P5\n300 200\n255\n" + bytes((i * 7 + i // 300) & 255 for i in range(60000)))
    several, one = os.path.join(folder, "several.pgm"), os.path.join(folder, "one.pgm")
    a = run(["resize", wide, several, "20000", "1600", "--threads", "3"], env=home)
    b = run(["resize", wide, one, "20000", "1600", "--threads", "1"], env=home)
    check(a.returncode == b.returncode == 0 and open(several, "rb").read() == open(one, "rb").read(),
          f"resize in bands, over threads or not, gives the same samples ({a.stderr!r} {b.stderr!r})", failures)
    for path in (source, small, large, wide, several, one):
        if os.path.exists(path):
            os.unlink(path)


def main():
    global QVTOOL
    if len(sys.argv) != 2:
        print(__doc__)
        return 2
    QVTOOL = os.path.abspath(sys.argv[1])
    failures = []
    with tempfile.TemporaryDirectory(prefix="qvtool-cli-") as folder:
        test_help(failures)
        test_bad_input(folder, failures)
        test_round_trips(folder, failures)
        test_pairs(folder, failures)
        test_previews_extract(folder, failures)
        test_decode_composite(folder, failures)
        test_output_into_pipe(folder, failures)
        test_fifo_inputs(folder, failures)
        test_large_decode_within_memory(folder, failures)
        test_streamed_decode(folder, failures)
        test_resize_in_bands(folder, failures)
        test_previews_placeholders(folder, failures)
        test_convert_netpbm_to_tiff(folder, failures)
        test_codecs_load_on_first_use(folder, failures)
    print(f"{len(failures)} failures")
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
