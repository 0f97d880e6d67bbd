"""Shared parts of the colour cross-checks against Little CMS's own tools.

- a temporary ZELK_HOME in which `qvtool` starts colour management, so that the standard
  profile files ("AdobeRGB1998.icc", "ProPhoto.icm", "ProPhoto(2.2) RGB.icc") exist;
- a table-based RGB printer profile written here byte by byte (version 2.1, lut16 tables over
  Lab) whose perceptual tables darken colours while the colorimetric ones do not, so that a
  wrong intent shows;
- uncompressed TIFF writing and reading (8 and 16 bits, RGB) for tificc.
"""
import os
import shutil
import struct
import subprocess
import sys
import tempfile

SKIP = 77

try:
    import numpy as np
except ImportError:
    print("python3-numpy missing: skipped")
    sys.exit(SKIP)


def require_tool(name):
    path = shutil.which(name)
    if not path:
        print(f"{name} missing (Debian liblcms2-utils): skipped")
        sys.exit(SKIP)
    return path


class Home:
    """A temporary ZELK_HOME with the standard profile files made by qvtool."""

    def __init__(self, qvtool):
        self.qvtool = qvtool
        self.dir = tempfile.mkdtemp(prefix="zelk-colour2-")
        self.env = dict(os.environ, ZELK_HOME=self.dir)
        self.env.pop("DISPLAY", None)
        self.env.pop("WAYLAND_DISPLAY", None)
        # Any conversion starts colour management and writes the standard files.
        self.run(["colour", "0", "0", "0", "--from", "srgb", "--to", "srgb"])
        self.profiles = None
        for root, _, files in os.walk(self.dir):
            if "AdobeRGB1998.icc" in files:
                self.profiles = root
        if not self.profiles:
            raise SystemExit("qvtool made no standard profile files")

    def profile(self, file_name):
        return os.path.join(self.profiles, file_name)

    def run(self, args):
        result = subprocess.run([self.qvtool] + args, env=self.env, capture_output=True, text=True)
        if result.returncode != 0:
            raise SystemExit(f"qvtool {' '.join(args)} failed: {result.stderr.strip()}")
        return result.stdout

    def close(self):
        shutil.rmtree(self.dir, ignore_errors=True)


# ---- a table-based RGB profile -------------------------------------------------------------

D50 = np.array([0.9642, 1.0, 0.8249])
SRGB_TO_XYZ_D50 = np.array([[0.4360747, 0.3850649, 0.1430804],
                            [0.2225045, 0.7168786, 0.0606169],
                            [0.0139322, 0.0971045, 0.7141733]])


def _srgb_to_lab(rgb):
    linear = np.where(rgb <= 0.04045, rgb / 12.92, ((rgb + 0.055) / 1.055) ** 2.4)
    xyz = linear @ SRGB_TO_XYZ_D50.T / D50
    f = np.where(xyz > (6 / 29) ** 3, np.cbrt(xyz), xyz / (3 * (6 / 29) ** 2) + 4 / 29)
    return np.stack([116 * f[..., 1] - 16, 500 * (f[..., 0] - f[..., 1]), 200 * (f[..., 1] - f[..., 2])], -1)


def _lab_to_srgb(lab):
    fy = (lab[..., 0] + 16) / 116
    f = np.stack([fy + lab[..., 1] / 500, fy, fy - lab[..., 2] / 200], -1)
    xyz = np.where(f > 6 / 29, f ** 3, 3 * (6 / 29) ** 2 * (f - 4 / 29)) * D50
    linear = np.clip(xyz @ np.linalg.inv(SRGB_TO_XYZ_D50).T, 0, 1)
    return np.where(linear <= 0.0031308, linear * 12.92, 1.055 * linear ** (1 / 2.4) - 0.055)


def _grid(points):
    axis = np.linspace(0, 1, points)
    # The first input channel varies slowest.
    return np.stack(np.meshgrid(axis, axis, axis, indexing="ij"), -1).reshape(-1, 3)


def _lab_v2(lab):
    enc = np.stack([lab[:, 0] / 100 * 0xFF00, (lab[:, 1] + 128) * 256, (lab[:, 2] + 128) * 256], -1)
    return np.clip(np.rint(enc), 0, 0xFFFF).astype(">u2")


def _lut16(clut, points):
    identity = [0x10000, 0, 0, 0, 0x10000, 0, 0, 0, 0x10000]
    linear = np.array([0, 0xFFFF], ">u2").tobytes()
    return (b"mft2" + bytes(4) + struct.pack(">BBBB", 3, 3, points, 0) + struct.pack(">9i", *identity)
            + struct.pack(">HH", 2, 2) + linear * 3 + clut.astype(">u2").tobytes() + linear * 3)


def _desc(text):
    ascii_text = text.encode("ascii") + b"\0"
    return (b"desc" + bytes(4) + struct.pack(">I", len(ascii_text)) + ascii_text + struct.pack(">II", 0, 0)
            + struct.pack(">HB", 0, 0) + bytes(67))


def _xyz(x, y, z):
    return b"XYZ " + bytes(4) + struct.pack(">3i", *(round(v * 65536) for v in (x, y, z)))


def write_intent_profile(path, points=9):
    """A version 2.1 RGB printer profile whose perceptual tables darken colours to 80 %."""
    grid = _grid(points)
    tags = [
        (b"desc", _desc("Intent test RGB")),
        (b"cprt", b"text" + bytes(4) + b"No copyright, test profile\0"),
        (b"wtpt", _xyz(*D50)),
        (b"A2B0", _lut16(_lab_v2(_srgb_to_lab(grid * 0.8)), points)),
        (b"A2B1", _lut16(_lab_v2(_srgb_to_lab(grid)), points)),
        (b"B2A0", _lut16(np.rint(_lab_to_srgb(_from_lab_v2(grid)) * 0.8 * 0xFFFF), points)),
        (b"B2A1", _lut16(np.rint(_lab_to_srgb(_from_lab_v2(grid)) * 0xFFFF), points)),
    ]
    offset = 128 + 4 + 12 * len(tags)
    table, data = b"", b""
    for sig, body in tags:
        body += bytes(-len(body) % 4)
        table += sig + struct.pack(">II", offset + len(data), len(body))
        data += body
    size = offset + len(data)
    header = (struct.pack(">I", size) + bytes(4) + struct.pack(">I", 0x02100000) + b"prtr" + b"RGB " + b"Lab "
              + bytes(12) + b"acsp" + bytes(4) + bytes(4) + bytes(4) + bytes(4) + bytes(8) + struct.pack(">I", 0)
              + struct.pack(">3i", *(round(v * 65536) for v in D50)) + bytes(4) + bytes(16) + bytes(28))
    assert len(header) == 128
    with open(path, "wb") as f:
        f.write(header + struct.pack(">I", len(tags)) + table + data)


def _from_lab_v2(grid):
    return np.stack([grid[:, 0] * 0xFFFF / 0xFF00 * 100, grid[:, 1] * 0xFFFF / 256 - 128,
                     grid[:, 2] * 0xFFFF / 256 - 128], -1)


# ---- uncompressed TIFF ---------------------------------------------------------------------

def write_tiff(path, pixels):
    """pixels: height x width x 3 array of uint8 or uint16; little-endian, one strip."""
    height, width, channels = pixels.shape
    bits = pixels.dtype.itemsize * 8
    strip = pixels.astype("<u%d" % pixels.dtype.itemsize).tobytes()
    entries = [(256, 4, 1, width), (257, 4, 1, height), (258, 3, channels, None), (259, 3, 1, 1), (262, 3, 1, 2),
               (273, 4, 1, None), (277, 3, 1, channels), (278, 4, 1, height), (279, 4, 1, len(strip)),
               (284, 3, 1, 1)]
    ifd_size = 2 + 12 * len(entries) + 4
    bits_offset = 8 + ifd_size
    strip_offset = bits_offset + 2 * channels
    out = b"II" + struct.pack("<HI", 42, 8) + struct.pack("<H", len(entries))
    for tag, kind, count, value in entries:
        if tag == 258:
            out += struct.pack("<HHII", tag, kind, count, bits_offset)
        elif tag == 273:
            out += struct.pack("<HHII", tag, kind, count, strip_offset)
        elif kind == 3:
            out += struct.pack("<HHIHH", tag, kind, count, value, 0)
        else:
            out += struct.pack("<HHII", tag, kind, count, value)
    out += struct.pack("<I", 0) + struct.pack("<%dH" % channels, *([bits] * channels)) + strip
    with open(path, "wb") as f:
        f.write(out)


def read_tiff(path):
    """An uncompressed, interleaved TIFF as a height x width x samples array."""
    with open(path, "rb") as f:
        raw = f.read()
    order = "<" if raw[:2] == b"II" else ">"
    (ifd,) = struct.unpack(order + "I", raw[4:8])
    (count,) = struct.unpack(order + "H", raw[ifd:ifd + 2])
    sizes = {1: 1, 3: 2, 4: 4}
    fields = {}
    for i in range(count):
        tag, kind, n, value = struct.unpack(order + "HHI4s", raw[ifd + 2 + 12 * i:ifd + 14 + 12 * i])
        size = sizes.get(kind, 1) * n
        data = value if size <= 4 else raw[struct.unpack(order + "I", value)[0]:][:size]
        code = {1: "B", 3: "H", 4: "I"}.get(kind)
        if code:
            fields[tag] = struct.unpack(order + code * n, data[:sizes[kind] * n])
    width, height = fields[256][0], fields[257][0]
    bits, samples = fields[258][0], fields.get(277, (1,))[0]
    if fields.get(259, (1,))[0] != 1 or fields.get(284, (1,))[0] != 1:
        raise SystemExit(f"{path}: compressed or planar TIFF")
    strips = b"".join(raw[o:o + c] for o, c in zip(fields[273], fields[279]))
    dtype = np.dtype(order + ("u1" if bits == 8 else "u2"))
    return np.frombuffer(strips, dtype, width * height * samples).reshape(height, width, samples)


# ---- Netpbm --------------------------------------------------------------------------------

def write_ppm(path, pixels):
    height, width, _ = pixels.shape
    maxval = 255 if pixels.dtype == np.uint8 else 65535
    with open(path, "wb") as f:
        f.write(b"P6\n%d %d\n%d\n" % (width, height, maxval))
        f.write(pixels.astype(">u2" if maxval > 255 else "u1").tobytes())


def read_ppm(path):
    with open(path, "rb") as f:
        raw = f.read()
    fields, pos = [], 0
    while len(fields) < 4:
        while raw[pos:pos + 1].isspace():
            pos += 1
        if raw[pos:pos + 1] == b"#":
            pos = raw.index(b"\n", pos)
            continue
        end = pos
        while not raw[end:end + 1].isspace():
            end += 1
        fields.append(raw[pos:end])
        pos = end
    pos += 1
    width, height, maxval = int(fields[1]), int(fields[2]), int(fields[3])
    dtype = ">u2" if maxval > 255 else "u1"
    return np.frombuffer(raw[pos:], dtype, width * height * 3).reshape(height, width, 3)
