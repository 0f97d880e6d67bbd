#!/usr/bin/python3
"""The effect panes' built-in presets: gradient positions and colour curves.

Writes, for every preset, its property-list data file (".QVEffects") and its small swatch
(".png") into app/Resources/EffectPresets/<folder>/, the folders the application compiles in:
  PhotoFilterPresets        the 25 gradient positions (angle, distance, transition)
  CurvesStylePresets        ten sets of four tone curves (composite, red, green, blue)
  CrossProcessStylePresets  six sets for the cross process pane
  MaskBugPresets            the mask bug's six gradients (radial vignettes, linear from each side)
  LUTs/<category>           the program's own colour tables (".cube", no swatch): identity, red and
                            blue swapped, a warm look; the build copies them into the program's
                            extras

  effectpresets.py [--out DIR]     write every file (DIR: app/Resources/EffectPresets)
  effectpresets.py --check [DIR]   exit 1 when a data file differs from what would be written
  effectpresets.py --sheet PNG     one review picture of every swatch, large, with its name
  effectpresets.py --extras [DIR]  draw the program's own textures, borders and sun flares into
                                   DIR/{Textures,Borders,Sun Flares}/<category>/ (DIR:
                                   app/Resources), the collections' program side

Curves are given as (input level, output level) pairs in 0..255. A curve file stores them as
control points in the curve's own unit form: x = input / 255, y = 1 - output / 255 (y grows
downwards), 11 slots, each point in the slot nearest its x, unused slots (-1, -1). An unchanged channel is (0, 255) .. (255, 0)
in that form: (0, 1) and (1, 0).
"""

import argparse
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.dirname(os.path.abspath(__file__))))
DEFAULT_OUT = os.path.join(ROOT, "app", "Resources", "EffectPresets")
DEFAULT_EXTRAS = os.path.join(ROOT, "app", "Resources")

SLOTS = 11
SWATCH = 32  # shown at 16 x 16; drawn twice that for sharp high-density screens

# ---- gradient positions ---------------------------------------------------------------------

SIDES = [("Bottom", 90), ("Left", 180), ("Right", 0), ("Top", -90)]
SPANS = [("Half", 0), ("Third", 35), ("Two Thirds", -35)]
SPEEDS = [("Fast", 5), ("Slow", 15)]


def positions():
    out = [("All", -90, -100, 0)]
    for side, angle in SIDES:
        for span, distance in SPANS:
            for speed, transition in SPEEDS:
                out.append(("%s %s %s" % (side, span, speed), angle, distance, transition))
    return out


# ---- curves ---------------------------------------------------------------------------------

IDENTITY = [(0, 0), (255, 255)]

# Each preset changes at least one channel, so a photo's unchanged curves match none of them.
# "Cool"'s blue curve is (2, 52) .. (255, 205): in unit form (0.0078431377, 0.79607844) and
# (1, 0.19607843).
CURVES = {
    "Cool": {"blue": [(2, 52), (255, 205)]},
    "Earth": {"composite": [(0, 15), (255, 240)], "red": [(0, 10), (128, 140), (255, 250)],
              "green": [(0, 5), (128, 130), (255, 235)], "blue": [(0, 0), (128, 105), (255, 210)]},
    "Iris": {"red": [(0, 20), (255, 235)], "green": [(0, 0), (128, 118), (255, 245)],
             "blue": [(0, 40), (128, 150), (255, 255)]},
    "Lavender": {"red": [(0, 25), (128, 140), (255, 255)], "green": [(0, 0), (128, 115), (255, 235)],
                 "blue": [(0, 35), (128, 150), (255, 255)]},
    "Oatmeal": {"composite": [(0, 25), (128, 135), (255, 235)], "red": [(0, 10), (255, 250)],
                "blue": [(0, 0), (255, 215)]},
    "Ocean": {"red": [(0, 0), (128, 100), (255, 225)], "green": [(0, 15), (128, 135), (255, 255)],
              "blue": [(0, 35), (128, 150), (255, 255)]},
    "Slurpee": {"composite": [(0, 0), (64, 48), (192, 210), (255, 255)], "red": [(0, 30), (255, 255)],
                "blue": [(0, 40), (128, 145), (255, 240)]},
    "Split Pea": {"red": [(0, 0), (128, 120), (255, 235)], "green": [(0, 20), (128, 145), (255, 255)],
                  "blue": [(0, 0), (128, 105), (255, 200)]},
    "Teal": {"red": [(0, 0), (128, 105), (255, 230)], "green": [(0, 10), (128, 135), (255, 250)],
             "blue": [(0, 20), (128, 140), (255, 245)]},
    "Warm": {"red": [(0, 20), (128, 145), (255, 255)], "blue": [(0, 0), (128, 110), (255, 230)]},
}

CROSS_PROCESS = {
    "Blue": {"composite": [(0, 10), (64, 56), (192, 200), (255, 250)], "red": [(0, 0), (128, 118), (255, 240)],
             "blue": [(0, 30), (128, 145), (255, 255)]},
    "Blue Strong": {"composite": [(0, 15), (64, 50), (192, 208), (255, 250)], "red": [(0, 0), (128, 105), (255, 225)],
                    "blue": [(0, 55), (128, 165), (255, 255)]},
    "Green": {"composite": [(0, 10), (64, 56), (192, 200), (255, 250)], "green": [(0, 20), (128, 145), (255, 255)],
              "blue": [(0, 10), (128, 120), (255, 235)]},
    "Green Strong": {"composite": [(0, 15), (64, 50), (192, 208), (255, 250)],
                     "red": [(0, 0), (128, 115), (255, 235)], "green": [(0, 35), (128, 160), (255, 255)],
                     "blue": [(0, 15), (128, 110), (255, 215)]},
    "Yellow": {"composite": [(0, 10), (64, 56), (192, 200), (255, 250)], "red": [(0, 15), (128, 140), (255, 255)],
               "green": [(0, 10), (128, 138), (255, 255)], "blue": [(0, 0), (128, 105), (255, 215)]},
    "Yellow Strong": {"composite": [(0, 15), (64, 50), (192, 208), (255, 250)],
                      "red": [(0, 30), (128, 155), (255, 255)], "green": [(0, 25), (128, 150), (255, 255)],
                      "blue": [(0, 0), (128, 85), (255, 185)]},
}

CHANNELS = [("curveComposite", "composite", 0), ("curveRed", "red", 1), ("curveGreen", "green", 2),
            ("curveBlue", "blue", 3)]


def unit(points):
    """(input, output) levels to the curve's slots: x = in / 255, y = 1 - out / 255, each point
    in the slot of its x (round(x * 10) of 11), as the curve keeps them; the rest (-1, -1)."""
    slots = [(-1.0, -1.0)] * SLOTS
    for i, o in points:
        x = i / 255.0
        slot = int(x * (SLOTS - 1) + 0.5)
        assert slots[slot] == (-1.0, -1.0), "two points in slot %d" % slot
        slots[slot] = (x, 1.0 - o / 255.0)
    return slots


# ---- property-list text ---------------------------------------------------------------------

def real(v):
    # Single-precision values, as the curve keeps them, written with the digits that read back.
    import struct
    v = struct.unpack("f", struct.pack("f", v))[0]
    if v == int(v):
        return "%d" % int(v)
    return "%.8g" % v


def plist(body):
    return ('<?xml version="1.0" encoding="UTF-8"?>\n\n<plist version="1.0">\n<dict>\n' + body +
            "</dict>\n</plist>\n")


def position_text(key, angle, distance, transition):
    body = ""
    body += "\t<key>angle</key>\n\t<integer>%d</integer>\n" % angle
    body += "\t<key>distance</key>\n\t<integer>%d</integer>\n" % distance
    body += "\t<key>presetName</key>\n\t<string>%s</string>\n" % key
    body += "\t<key>presetPhotoFilterVersion</key>\n\t<integer>8</integer>\n"
    body += "\t<key>transition</key>\n\t<integer>%d</integer>\n" % transition
    return plist(body)


def curve_dict(ident, points, indent):
    t = "\t" * indent
    slots = unit(points)
    s = t + "<dict>\n"
    s += t + "\t<key>controlPointCount</key>\n" + t + "\t<integer>%d</integer>\n" % SLOTS
    s += t + "\t<key>controlPoints</key>\n" + t + "\t<array>\n"
    for x, y in slots:
        s += t + "\t\t<dict>\n"
        s += t + "\t\t\t<key>controlPointX</key>\n" + t + "\t\t\t<real>%s</real>\n" % real(x)
        s += t + "\t\t\t<key>controlPointY</key>\n" + t + "\t\t\t<real>%s</real>\n" % real(y)
        s += t + "\t\t</dict>\n"
    s += t + "\t</array>\n"
    s += t + "\t<key>curveVersion</key>\n" + t + "\t<integer>2</integer>\n"
    s += t + "\t<key>free</key>\n" + t + "\t<false/>\n"
    s += t + "\t<key>id</key>\n" + t + "\t<integer>%d</integer>\n" % ident
    s += t + "\t<key>selectedControlPoint</key>\n" + t + "\t<integer>0</integer>\n"
    s += t + "</dict>\n"
    return s


def curves_text(key, preset):
    entries = {}
    for file_key, channel, ident in CHANNELS:
        entries[file_key] = curve_dict(ident, preset.get(channel, IDENTITY), 1)
    body = ""
    for file_key in sorted(entries):
        body += "\t<key>%s</key>\n" % file_key + entries[file_key]
    body += "\t<key>presetCurvesVersion</key>\n\t<integer>8</integer>\n"
    body += "\t<key>presetName</key>\n\t<string>%s</string>\n" % key
    return plist(body)


# ---- swatches -------------------------------------------------------------------------------

def lut(points):
    """The channel's 256 output levels, straight segments between the points (a swatch only)."""
    import numpy as np
    xs = [p[0] for p in points]
    ys = [p[1] for p in points]
    return np.interp(np.arange(256), xs, ys)


def curves_swatch(preset):
    """A grey ramp left to right over a soft skin-and-sky picture, through the four curves."""
    import numpy as np
    from PIL import Image
    n = SWATCH
    x = np.linspace(0, 255, n)
    img = np.zeros((n, n, 3))
    img[: n // 2] = x[None, :, None]  # top: neutral ramp
    sky = np.array([90, 140, 205]); skin = np.array([225, 170, 135])
    t = np.linspace(0, 1, n - n // 2)[:, None, None]
    img[n // 2:] = (sky * (1 - t) + skin * t) * (0.45 + 0.55 * x[None, :, None] / 255)
    comp = lut(preset.get("composite", IDENTITY))
    out = np.empty_like(img)
    for c, name in enumerate(["red", "green", "blue"]):
        ch = lut(preset.get(name, IDENTITY))
        out[..., c] = comp[np.clip(ch[np.clip(img[..., c], 0, 255).astype(int)], 0, 255).astype(int)]
    return Image.fromarray(np.clip(out, 0, 255).astype("uint8"), "RGB")


def coverage(distance):
    """The share of the frame a gradient covers: half at 0, a third at 35, two thirds at -35."""
    return min(1.0, 0.5 - (distance / 100.0) * (0.5 - 1.0 / 3.0) / 0.35)


def position_swatch(angle, distance, transition):
    """A sky-blue frame darkened on the covered side, the edge as soft as the transition."""
    import math
    import numpy as np
    from PIL import Image
    n = SWATCH
    yy, xx = np.mgrid[0:n, 0:n] + 0.5
    dx, dy = math.cos(math.radians(angle)), math.sin(math.radians(angle))  # y grows downwards
    # 0 at the far edge, 1 at the covered edge along the gradient's direction.
    along = ((xx / n - 0.5) * dx + (yy / n - 0.5) * dy) / (abs(dx) * 0.5 + abs(dy) * 0.5) * 0.5 + 0.5
    edge = 1.0 - coverage(distance)
    soft = max(transition / 100.0 * 2.0, 1.0 / n)
    w = np.clip((along - edge) / soft + 0.5, 0.0, 1.0) if distance > -100 else np.ones_like(along)
    base = np.array([200, 214, 228])
    tint = np.array([70, 92, 140])
    rgb = base * (1 - w[..., None]) + tint * w[..., None]
    img = Image.fromarray(np.clip(rgb, 0, 255).astype("uint8"), "RGB")
    return img


def rounded(img):
    from PIL import Image, ImageDraw
    mask = Image.new("L", img.size, 0)
    ImageDraw.Draw(mask).rounded_rectangle([0, 0, img.size[0] - 1, img.size[1] - 1], radius=4, fill=255)
    out = img.convert("RGBA")
    out.putalpha(mask)
    return out


# ---- mask bugs ------------------------------------------------------------------------------

# The bug's shape codes (four characters as a 32-bit number).
RADIAL_INVERTED = 0x62735249  # 'bsRI': all of the bundle outside the ellipse
LINEAR = 0x62734752           # 'bsGR': all of it above the line
PI = 3.14159265358979

# name: (shape, across, down, top, bottom, feather, rotation). Sizes are shares of the photo's
# width (across) and height (down, top, bottom); the feather a share of the bug's reach; the
# rotation in radians. The centre is the bug's own: a preset keeps it.
MASK_BUGS = {
    "Vignette": (RADIAL_INVERTED, 0.55, 0.55, 0.15, 0.15, 0.6, 0.0),
    "StrongVignette": (RADIAL_INVERTED, 0.45, 0.45, 0.15, 0.15, 0.4, 0.0),
    "LinearTop": (LINEAR, 0.25, 0.25, 0.1, 0.25, 0.5, 0.0),
    "LinearBottom": (LINEAR, 0.25, 0.25, 0.1, 0.25, 0.5, PI),
    "LinearLeft": (LINEAR, 0.25, 0.25, 0.1, 0.25, 0.5, -PI / 2),
    "LinearRight": (LINEAR, 0.25, 0.25, 0.1, 0.25, 0.5, PI / 2),
}


def mask_bug_text(key, bug):
    shape, across, down, top, bottom, feather, rotation = bug
    reals = [("BotFeatherPercent", 0.5), ("FeatherAmountPercent", feather), ("HorzRadiusPercent", across),
             ("MaskOpacityPercent", 1.0), ("RotationAngle", rotation), ("TopFeatherPercent", 0.5),
             ("VertBotExtentPercent", bottom), ("VertExtentPercent", down), ("VertTopExtentPercent", top)]
    body = "\t<key>BugShape</key>\n\t<integer>%d</integer>\n" % shape
    for name, value in reals:
        body += "\t<key>%s</key>\n\t<real>%s</real>\n" % (name, real(value))
    body += "\t<key>Inverted</key>\n\t<integer>0</integer>\n"
    body += "\t<key>presetName</key>\n\t<string>%s</string>\n" % key
    return plist(body)


def mask_bug_swatch(bug):
    """The bug's weight over a square photo: light where the bundle acts."""
    import math
    from PIL import Image
    shape, across, down, top, bottom, feather, rotation = bug
    img = Image.new("RGBA", (SWATCH, SWATCH))
    px = img.load()
    for y in range(SWATCH):
        for x in range(SWATCH):
            u, v = (x + 0.5) / SWATCH - 0.5, (y + 0.5) / SWATCH - 0.5
            if shape == LINEAR:
                # Above the line all of it, fading to none over the bottom reach.
                c, s = math.cos(rotation), math.sin(rotation)
                along = -s * u + c * v
                w = min(1.0, max(0.0, 0.5 - along / max(1e-6, bottom)))
            else:
                r = math.hypot(u / across, v / down)
                w = min(1.0, max(0.0, (r - (1 - feather)) / max(1e-6, feather)))
            g = int(40 + 200 * w)
            px[x, y] = (g, g, g, 255)
    return img


# ---- colour tables ---------------------------------------------------------------------------

def warm(r, g, b):
    """A warm look on encoded sRGB values 0..1: reds up and blues down by the tone (most in the
    midtones), a gentle S-curve of contrast, and the result kept inside 0..1."""
    def s_curve(v):
        return v + 0.08 * (v - 0.5) * (1.0 - abs(2.0 * v - 1.0))
    mid = 4.0 * ((r + g + b) / 3.0) * (1.0 - (r + g + b) / 3.0)
    r2 = s_curve(r) + 0.06 * mid
    g2 = s_curve(g) + 0.015 * mid
    b2 = s_curve(b) - 0.07 * mid
    return tuple(min(1.0, max(0.0, v)) for v in (r2, g2, b2))


# category: [(name, size, function of (r, g, b) in 0..1 to (r, g, b))]
LUTS = {
    "Basic": [
        ("Identity", 9, lambda r, g, b: (r, g, b)),
        ("Swap Red Blue", 9, lambda r, g, b: (b, g, r)),
        ("Warm", 17, warm),
    ],
}


def cube_text(name, size, f):
    """A .cube table: red changes fastest, then green, then blue; six decimals."""
    lines = ["# %s: made by tools/effectpresets/effectpresets.py (the program's own colour table)" % name,
             'TITLE "%s"' % name, "LUT_3D_SIZE %d" % size, "DOMAIN_MIN 0.0 0.0 0.0", "DOMAIN_MAX 1.0 1.0 1.0"]
    n = size - 1
    for b in range(size):
        for g in range(size):
            for r in range(size):
                out = f(r / n, g / n, b / n)
                lines.append("%.6f %.6f %.6f" % out)
    return "\n".join(lines) + "\n"


def every_table():
    """(relative path, text) of every colour table."""
    for category in sorted(LUTS):
        for name, size, f in LUTS[category]:
            yield os.path.join("LUTs", category, name + ".cube"), cube_text(name, size, f)


# ---- the program's own textures ---------------------------------------------------------------
# Drawn here from seeded noise and shapes, so they are the program's own: 512 x 512, repeating
# without a seam where they are noise.

TEXTURE_SIDE = 512


def tiled_noise(rng, side, cells):
    """Smooth noise in 0..1 that repeats every side pixels: random values on a cells x cells grid,
    interpolated with a cosine ease and wrapped."""
    grid = rng.random((cells, cells))
    t = np.arange(side) * cells / side
    i0 = np.floor(t).astype(int)
    f = t - i0
    f = (1 - np.cos(np.pi * f)) / 2
    i1 = (i0 + 1) % cells
    rows = grid[i0][:, i0] * (1 - f)[None, :] + grid[i0][:, i1] * f[None, :]
    rows1 = grid[i1][:, i0] * (1 - f)[None, :] + grid[i1][:, i1] * f[None, :]
    return rows * (1 - f)[:, None] + rows1 * f[:, None]


def octaves(rng, side, cells, count):
    out = np.zeros((side, side))
    weight, total = 1.0, 0.0
    for k in range(count):
        out += weight * tiled_noise(rng, side, cells * 2 ** k)
        total += weight
        weight /= 2
    return out / total


def texture_paper():
    rng = np.random.default_rng(1501)
    n = TEXTURE_SIDE
    tone = octaves(rng, n, 4, 6)
    fibre = tiled_noise(rng, n, 128)  # fine grain
    v = 0.82 + 0.12 * (tone - 0.5) + 0.06 * (fibre - 0.5)
    rgb = np.stack([v * 1.0, v * 0.96, v * 0.86], axis=-1)
    return np.clip(rgb * 255, 0, 255)


def texture_scratches():
    rng = np.random.default_rng(1502)
    n = TEXTURE_SIDE
    v = 0.6 + 0.25 * (octaves(rng, n, 8, 5) - 0.5)
    for _ in range(140):  # thin dark scratches, mostly upright
        x, y = rng.integers(0, n, 2)
        length = int(rng.integers(20, 160))
        slope = rng.normal(0, 0.15)
        depth = rng.uniform(0.15, 0.45)
        for k in range(length):
            v[(y + k) % n, int(x + slope * k) % n] -= depth
    for _ in range(900):  # specks
        x, y = rng.integers(0, n, 2)
        v[y, x] -= rng.uniform(0.2, 0.5)
    grey = np.clip(v, 0, 1)
    return np.clip(np.stack([grey, grey * 0.98, grey * 0.94], axis=-1) * 255, 0, 255)


def texture_leak():
    rng = np.random.default_rng(1503)
    n = TEXTURE_SIDE
    yy, xx = np.mgrid[0:n, 0:n] / n
    rgb = np.zeros((n, n, 3))
    for cx, cy, r, colour in ((0.05, 0.1, 0.45, (1.0, 0.45, 0.1)), (0.95, 0.85, 0.35, (0.95, 0.2, 0.35)),
                              (0.1, 0.9, 0.25, (1.0, 0.75, 0.3))):
        d = np.sqrt((xx - cx) ** 2 + (yy - cy) ** 2) / r
        glow = np.exp(-d * d * 2.5)
        rgb += glow[..., None] * np.array(colour)[None, None, :]
    rgb *= 0.9 + 0.1 * octaves(rng, n, 4, 3)[..., None]
    return np.clip(rgb * 255, 0, 255)


# The weather's precipitation: light on black (screened over the photo), repeating every side.
def texture_rain():
    rng = np.random.default_rng(1504)
    n = TEXTURE_SIDE
    v = np.zeros((n, n))
    for _ in range(700):  # thin streaks falling a little to the right
        x, y = rng.integers(0, n, 2)
        length = int(rng.integers(12, 40))
        bright = rng.uniform(0.35, 0.9)
        for k in range(length):
            v[(y + k) % n, int(x + 0.18 * k) % n] = max(v[(y + k) % n, int(x + 0.18 * k) % n], bright * (1 - k / (2 * length)))
    return np.clip(np.stack([v, v, v * 1.02], axis=-1) * 255, 0, 255)


def texture_snow():
    rng = np.random.default_rng(1505)
    n = TEXTURE_SIDE
    yy, xx = np.mgrid[0:n, 0:n]
    v = np.zeros((n, n))
    for _ in range(420):  # soft round flakes of a few sizes, wrapped at the edges
        cx, cy = rng.uniform(0, n, 2)
        r = rng.uniform(1.0, 3.5)
        dx = (xx - cx + n / 2) % n - n / 2
        dy = (yy - cy + n / 2) % n - n / 2
        v = np.maximum(v, rng.uniform(0.6, 1.0) * np.exp(-(dx * dx + dy * dy) / (r * r)))
    return np.clip(np.stack([v, v, v], axis=-1) * 255, 0, 255)


TEXTURES = [
    ("Paper", "Warm Paper", texture_paper),
    ("Grunge", "Scratches", texture_scratches),
    ("Light", "Light Leak", texture_leak),
    ("Weather", "Weather Rain", texture_rain),
    ("Weather", "Weather Snow", texture_snow),
]


# Borders: 900 x 600 pictures whose middle is transparent, the frame opaque; drawn with a rough
# inner edge from seeded noise.
BORDER_SIZE = (900, 600)


def border_picture(seed, colour, width, roughness, corner):
    rng = np.random.default_rng(seed)
    w, h = BORDER_SIZE
    yy, xx = np.mgrid[0:h, 0:w].astype(float)
    # The signed distance from the frame's inner rectangle (rounded at its corners): above 0 in
    # the frame.
    qx = np.abs(xx - (w - 1) / 2) - ((w - 1) / 2 - width - corner)
    qy = np.abs(yy - (h - 1) / 2) - ((h - 1) / 2 - width - corner)
    outside = np.sqrt(np.maximum(qx, 0) ** 2 + np.maximum(qy, 0) ** 2) + np.minimum(np.maximum(qx, qy), 0) - corner
    edge = roughness * (tiled_noise(rng, max(w, h), 64)[:h, :w] - 0.5)
    alpha = np.clip((outside + edge) / 1.5 + 0.5, 0, 1)
    rgb = np.empty((h, w, 3))
    rgb[...] = np.array(colour)[None, None, :]
    return np.dstack([rgb * 255, alpha * 255])


BORDERS = [
    ("Film", "Film Edge", lambda: border_picture(1601, (0.05, 0.05, 0.05), 36, 6.0, 18)),
    ("Simple", "White", lambda: border_picture(1602, (0.97, 0.97, 0.95), 28, 2.0, 2)),
]


# Sun flares: a light on black (screened over the photo, the black leaves it as it is), a hot
# core, a soft halo and thin rays from seeded noise, its middle the flare's centre.
FLARE_SIDE = 512


def flare_sun():
    rng = np.random.default_rng(1701)
    n = FLARE_SIDE
    yy, xx = (np.mgrid[0:n, 0:n] + 0.5) / n - 0.5
    r = np.sqrt(xx * xx + yy * yy)
    angle = np.arctan2(yy, xx)
    rays = np.zeros_like(r)
    for _ in range(24):
        a, width, reach = rng.uniform(-np.pi, np.pi), rng.uniform(0.004, 0.012), rng.uniform(0.25, 0.5)
        d = np.abs(np.angle(np.exp(1j * (angle - a))))
        rays += np.exp(-(d / width) ** 2) * np.clip(1 - r / reach, 0, 1) * rng.uniform(0.3, 0.7)
    light = np.exp(-(r / 0.035) ** 2) + 0.55 * np.exp(-(r / 0.14) ** 2) + 0.5 * rays
    colour = np.array((1.0, 0.9, 0.7))
    return np.clip(light[..., None] * colour[None, None, :] * 255, 0, 255)


SUN_FLARES = [
    ("Sun", "Warm Sun", flare_sun),
]


def write_extras(out):
    global np
    import numpy as np
    from PIL import Image
    for category, name, draw in TEXTURES:
        folder = os.path.join(out, "Textures", category)
        os.makedirs(folder, exist_ok=True)
        Image.fromarray(draw().astype("uint8"), "RGB").save(os.path.join(folder, name + ".jpg"), quality=90)
    for category, name, draw in BORDERS:
        folder = os.path.join(out, "Borders", category)
        os.makedirs(folder, exist_ok=True)
        Image.fromarray(draw().astype("uint8"), "RGBA").save(os.path.join(folder, name + ".png"), optimize=True)
    for category, name, draw in SUN_FLARES:
        folder = os.path.join(out, "Sun Flares", category)
        os.makedirs(folder, exist_ok=True)
        Image.fromarray(draw().astype("uint8"), "RGB").save(os.path.join(folder, name + ".jpg"), quality=90)


# ---- writing --------------------------------------------------------------------------------

def every_file():
    """(folder, key, data text, swatch maker) for every preset."""
    for key, a, d, t in positions():
        yield "PhotoFilterPresets", key, position_text(key, a, d, t), (lambda a=a, d=d, t=t: position_swatch(a, d, t))
    for folder, table in (("CurvesStylePresets", CURVES), ("CrossProcessStylePresets", CROSS_PROCESS)):
        for key in sorted(table):
            yield folder, key, curves_text(key, table[key]), (lambda p=table[key]: curves_swatch(p))
    for key in sorted(MASK_BUGS):
        yield "MaskBugPresets", key, mask_bug_text(key, MASK_BUGS[key]), (lambda b=MASK_BUGS[key]: mask_bug_swatch(b))


def write(out):
    for folder, key, text, swatch in every_file():
        os.makedirs(os.path.join(out, folder), exist_ok=True)
        with open(os.path.join(out, folder, key + ".QVEffects"), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)
        rounded(swatch()).save(os.path.join(out, folder, key + ".png"), optimize=True)
    for rel, text in every_table():
        os.makedirs(os.path.dirname(os.path.join(out, rel)), exist_ok=True)
        with open(os.path.join(out, rel), "w", encoding="utf-8", newline="\n") as f:
            f.write(text)


def check(out):
    bad = 0
    for folder, key, text, _ in every_file():
        path = os.path.join(out, folder, key + ".QVEffects")
        try:
            with open(path, encoding="utf-8") as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            print("differs: %s" % path)
            bad += 1
        if not os.path.isfile(os.path.join(out, folder, key + ".png")):
            print("missing: %s.png" % os.path.join(out, folder, key))
            bad += 1
    for rel, text in every_table():
        path = os.path.join(out, rel)
        try:
            with open(path, encoding="utf-8") as f:
                same = f.read() == text
        except OSError:
            same = False
        if not same:
            print("differs: %s" % path)
            bad += 1
    return bad


def sheet(path):
    from PIL import Image, ImageDraw
    items = list(every_file())
    cols, cell = 6, 140
    rows = (len(items) + cols - 1) // cols
    img = Image.new("RGB", (cols * cell, rows * cell), (48, 48, 48))
    draw = ImageDraw.Draw(img)
    for i, (folder, key, _, swatch) in enumerate(items):
        x, y = (i % cols) * cell, (i // cols) * cell
        big = rounded(swatch()).resize((96, 96), Image.NEAREST)
        img.paste(big, (x + 22, y + 8), big)
        draw.text((x + 6, y + 110), key, fill=(230, 230, 230))
        draw.text((x + 6, y + 124), folder[:18], fill=(150, 150, 150))
    img.save(path)


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--out", default=DEFAULT_OUT)
    ap.add_argument("--check", nargs="?", const=DEFAULT_OUT, metavar="DIR")
    ap.add_argument("--sheet", metavar="PNG")
    ap.add_argument("--extras", nargs="?", const=DEFAULT_EXTRAS, metavar="DIR")
    args = ap.parse_args()
    if args.extras:
        write_extras(args.extras)
        return 0
    if args.check:
        bad = check(args.check)
        print("presets: %d differ" % bad)
        return 1 if bad else 0
    if args.sheet:
        sheet(args.sheet)
        return 0
    write(args.out)
    return 0


if __name__ == "__main__":
    sys.exit(main())
