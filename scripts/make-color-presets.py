#!/usr/bin/python3
"""Writes the toning presets the effects panes offer in their colour combos: for each preset a
".QVEffects" property list of its values and a 16 x 16 PNG swatch, and the resource list naming them.

Run from the repository's top: /usr/bin/python3 scripts/make-color-presets.py
"""
import os
from xml.sax.saxutils import escape

from PIL import Image

OUT = os.path.join("app", "Resources", "ColorPresets")

# key: balance, highlight amount, highlight colour, shadow amount, shadow colour
ANTIQUE = [
    ("Athens", 16, 35, (254, 247, 188), 45, (10, 47, 50)),
    ("Berlin", 39, 52, (255, 245, 187), 60, (21, 32, 58)),
    ("Cairo", 60, 75, (217, 201, 178), 30, (44, 11, 3)),
    ("Delhi", 50, 80, (220, 199, 185), 80, (54, 61, 54)),
    ("Istanbul", 60, 50, (255, 242, 224), 20, (59, 24, 1)),
    ("Kiev", 80, 60, (209, 223, 231), 60, (55, 42, 55)),
    ("London", 80, 68, (252, 246, 230), 60, (26, 29, 29)),
    ("Marseille", 50, 80, (219, 205, 174), 80, (71, 52, 13)),
    ("Moscow", 80, 68, (227, 221, 186), 60, (12, 18, 43)),
    ("New York", 60, 60, (228, 213, 189), 90, (39, 26, 33)),
    ("Paris", 50, 70, (249, 240, 203), 90, (34, 27, 6)),
    ("Stockholm", 50, 8, (255, 255, 255), 15, (0, 99, 189)),
    ("Yalta", 50, 30, (253, 253, 253), 50, (55, 23, 13)),
]
TONERS = [
    ("None", 50, 0, (146, 148, 134), 0, (39, 48, 51)),
    ("Antique Ambrotype", 39, 52, (255, 245, 187), 60, (21, 32, 58)),
    ("Antique Grayed", 50, 46, (146, 148, 134), 70, (39, 48, 51)),
    ("Antique Lavender Cream", 16, 35, (254, 202, 184), 45, (72, 62, 78)),
    ("Antique Yellow", 60, 30, (255, 239, 46), 15, (42, 23, 1)),
    ("Black Tea 1", 60, 25, (255, 242, 224), 10, (59, 24, 1)),
    ("Black Tea 2", 60, 50, (255, 242, 224), 20, (59, 24, 1)),
    ("Black Tea 3", 60, 100, (255, 242, 224), 35, (59, 24, 1)),
    ("Coffee 1", 56, 50, (217, 201, 178), 15, (44, 11, 3)),
    ("Coffee 2", 60, 75, (217, 201, 178), 30, (44, 11, 3)),
    ("Coffee 3", 60, 100, (217, 201, 178), 47, (44, 11, 3)),
    ("Copper 1", 60, 10, (255, 236, 224), 15, (107, 0, 3)),
    ("Copper 2", 50, 20, (255, 236, 224), 25, (107, 0, 3)),
    ("Copper 3", 50, 25, (255, 236, 224), 40, (107, 0, 3)),
    ("Cyanotype 1", 50, 0, (255, 255, 255), 50, (6, 23, 68)),
    ("Cyanotype 2", 50, 10, (209, 232, 255), 100, (6, 23, 68)),
    ("Cyanotype 3", 40, 40, (209, 232, 255), 100, (6, 23, 68)),
    ("Gold & Iron Blue", 50, 35, (202, 213, 201), 45, (57, 56, 54)),
    ("Gold & Selenium", 45, 35, (213, 200, 184), 45, (33, 24, 21)),
    ("Gold", 50, 35, (229, 228, 223), 45, (44, 23, 28)),
    ("Iron Blue 1", 50, 8, (255, 255, 255), 15, (0, 99, 189)),
    ("Iron Blue 2", 50, 6, (136, 194, 255), 27, (0, 99, 189)),
    ("Iron Blue 3", 41, 12, (136, 194, 255), 41, (0, 99, 189)),
    ("Iron Blue 4", 16, 35, (254, 247, 188), 45, (10, 47, 50)),
    ("Selenium 1", 25, 0, (255, 255, 255), 15, (38, 18, 38)),
    ("Selenium 2", 25, 0, (255, 255, 255), 30, (38, 18, 38)),
    ("Selenium 3", 40, 0, (255, 255, 255), 50, (38, 18, 38)),
    ("Sepia 1", 60, 5, (255, 244, 208), 5, (182, 78, 5)),
    ("Sepia 2", 65, 10, (255, 244, 208), 10, (182, 78, 5)),
    ("Sepia 3", 50, 10, (255, 244, 208), 15, (182, 78, 5)),
]


def color_xml(name, rgb):
    r, g, b = rgb
    return (f"\t<key>{name}</key>\n\t<dict>\n"
            f"\t\t<key>alpha</key>\n\t\t<integer>255</integer>\n"
            f"\t\t<key>blue</key>\n\t\t<integer>{b}</integer>\n"
            f"\t\t<key>green</key>\n\t\t<integer>{g}</integer>\n"
            f"\t\t<key>qColorVersion</key>\n\t\t<integer>1</integer>\n"
            f"\t\t<key>red</key>\n\t\t<integer>{r}</integer>\n\t</dict>\n")


def preset_xml(row, sort_order):
    key, balance, hi_amount, hi, sh_amount, sh = row
    body = (f"\t<key>balance</key>\n\t<integer>{balance}</integer>\n"
            f"\t<key>free</key>\n\t<false/>\n"
            f"\t<key>highlightAmount</key>\n\t<integer>{hi_amount}</integer>\n"
            + color_xml("highlightColor", hi) +
            f"\t<key>presetName</key>\n\t<string>{escape(key)}</string>\n"
            f"\t<key>presetTonerVersion</key>\n\t<integer>8</integer>\n"
            f"\t<key>shadowAmount</key>\n\t<integer>{sh_amount}</integer>\n"
            + color_xml("shadowColor", sh))
    if sort_order is not None:
        body += f"\t<key>sortOrder</key>\n\t<integer>{sort_order}</integer>\n"
    return ('<?xml version="1.0" encoding="UTF-8"?>\n'
            '<plist version="1.0">\n<dict>\n' + body + "</dict>\n</plist>\n")


def swatch(row):
    """Shadow colour at the bottom to highlight colour at the top, mixed by the balance."""
    _, balance, _, hi, _, sh = row
    img = Image.new("RGB", (16, 16))
    split = 16 - round(16 * balance / 100)
    for y in range(16):
        t = 0.0 if y < split - 3 else 1.0 if y > split + 3 else (y - split + 3) / 6
        c = tuple(round(h * (1 - t) + s * t) for h, s in zip(hi, sh))
        for x in range(16):
            img.putpixel((x, y), c)
    return img


def main():
    entries = []
    for prefix, rows in (("AntiqueStylePresets", ANTIQUE), ("BWTonerStylePresets", TONERS)):
        folder = os.path.join(OUT, prefix)
        os.makedirs(folder, exist_ok=True)
        for row in rows:
            key = row[0]
            with open(os.path.join(folder, key + ".QVEffects"), "w", encoding="utf-8") as f:
                f.write(preset_xml(row, 0 if key == "None" else None))
            swatch(row).save(os.path.join(folder, key + ".png"), optimize=True)
            for ext in (".png", ".QVEffects"):
                name = f"{prefix}/{key}{ext}"
                entries.append(f'    <file alias="{escape(name, {chr(34): "&quot;"})}">{escape(name)}</file>\n')
    with open(os.path.join(OUT, "ColorPresets.qrc"), "w", encoding="utf-8") as f:
        f.write('<!DOCTYPE RCC>\n<RCC version="1.0">\n  <qresource prefix="/">\n'
                + "".join(entries) + "  </qresource>\n</RCC>\n")


if __name__ == "__main__":
    main()
