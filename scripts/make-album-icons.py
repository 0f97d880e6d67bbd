#!/usr/bin/python3
# Draws the albums pane's glyphs as white shapes on transparency (the pane tints them with the
# theme's colours), drawn at 4x and reduced for smooth edges: the album and smart-album row icons,
# the header's add button and the missing-file badge. Run from the repository's top: writes
# platform/widgets/core/resources/Browse/BrowseAlbum.png, SmartAlbumFolder.png, BrowseAdd.png and
# BrowseMissing.png.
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


def album():
    # Two stacked prints: the back one's edge above the front one.
    big, draw = canvas(16)
    s = SCALE
    draw.rectangle([4 * s, 2 * s, 14 * s, 3 * s], fill=WHITE)
    draw.rectangle([2 * s, 5 * s, 14 * s, 14 * s], outline=WHITE, width=int(1.5 * s))
    draw.polygon([(4 * s, 12 * s), (7 * s, 8 * s), (9 * s, 10 * s), (10 * s, 9 * s), (12 * s, 12 * s)], fill=WHITE)
    return big


def smart_album():
    big, draw = canvas(16)
    s = SCALE
    draw.rectangle([2 * s, 4 * s, 14 * s, 14 * s], outline=WHITE, width=int(1.5 * s))
    draw.rectangle([2 * s, 2 * s, 7 * s, 4 * s], fill=WHITE)
    draw.ellipse([6 * s, 7 * s, 10 * s, 11 * s], outline=WHITE, width=int(1 * s))
    draw.line([(9.5 * s, 10.5 * s), (12 * s, 13 * s)], fill=WHITE, width=int(1.2 * s))
    return big


def add():
    big, draw = canvas(19)
    s = SCALE
    draw.rectangle([8.5 * s, 4 * s, 10.5 * s, 15 * s], fill=WHITE)
    draw.rectangle([4 * s, 8.5 * s, 15 * s, 10.5 * s], fill=WHITE)
    return big


def missing():
    big, draw = canvas(14)
    s = SCALE
    draw.ellipse([1 * s, 1 * s, 13 * s, 13 * s], outline=WHITE, width=int(1.5 * s))
    draw.rectangle([6.25 * s, 3.5 * s, 7.75 * s, 8.5 * s], fill=WHITE)
    draw.rectangle([6.25 * s, 9.75 * s, 7.75 * s, 11 * s], fill=WHITE)
    return big


save(album(), 16, "Browse", "BrowseAlbum.png")
save(smart_album(), 16, "Browse", "SmartAlbumFolder.png")
save(add(), 19, "Browse", "BrowseAdd.png")
save(missing(), 14, "Browse", "BrowseMissing.png")
