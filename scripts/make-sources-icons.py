#!/usr/bin/python3
# Draws the sources panes' glyphs as white shapes on transparency (the panes tint them with the
# theme's colours), drawn at 4x and reduced for smooth edges: the open and closed disclosure
# arrows, the eject badge of removable volumes and the cataloguing-in-progress badge. Run from
# the repository's top: writes platform/widgets/core/resources/ToolButtons/Disclosure*Small.png
# and Browse/BrowseEject.png, Browse/BrowseCatalogingInProgress.png.
import os

from PIL import Image, ImageDraw

SCALE = 4
RESOURCES = "platform/widgets/core/resources"
WHITE = (255, 255, 255, 255)


def canvas(size):
    big = Image.new("RGBA", (size * SCALE, size * SCALE), (0, 0, 0, 0))
    return big, ImageDraw.Draw(big)


def save(big, size, folder, name):
    path = os.path.join(RESOURCES, folder)
    os.makedirs(path, exist_ok=True)
    big.resize((size, size), Image.LANCZOS).save(os.path.join(path, name), optimize=True)


def disclosure(open_):
    big, draw = canvas(10)
    s = SCALE
    if open_:
        draw.polygon([(1 * s, 3 * s), (9 * s, 3 * s), (5 * s, 8 * s)], fill=WHITE)
    else:
        draw.polygon([(3 * s, 1 * s), (8 * s, 5 * s), (3 * s, 9 * s)], fill=WHITE)
    return big


def eject():
    big, draw = canvas(14)
    s = SCALE
    draw.polygon([(7 * s, 2 * s), (12 * s, 8 * s), (2 * s, 8 * s)], fill=WHITE)
    draw.rectangle([2 * s, 10 * s, 12 * s, 12 * s], fill=WHITE)
    return big


def cataloguing():
    big, draw = canvas(14)
    s = SCALE
    draw.arc([2 * s, 2 * s, 12 * s, 12 * s], start=30, end=330, fill=WHITE, width=int(1.5 * s))
    return big


save(disclosure(True), 10, "ToolButtons", "DisclosureOpenSmall.png")
save(disclosure(False), 10, "ToolButtons", "DisclosureClosedSmall.png")
save(eject(), 14, "Browse", "BrowseEject.png")
save(cataloguing(), 14, "Browse", "BrowseCatalogingInProgress.png")
