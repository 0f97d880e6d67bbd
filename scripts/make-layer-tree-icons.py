#!/usr/bin/python3
# Draws the layer tree's marks as 16 x 16 white glyphs on transparency (the views tint them with
# the theme's accent colour), drawn at 4x and reduced for smooth edges: an empty and a ticked
# check box, and the smart-layer badge. Run from the repository's top: writes
# platform/widgets/core/resources/CheckBoxes/CheckMarkOff.png and CheckMarkOn.png and
# Browse/LayersSmartLayer.png.
import os

from PIL import Image, ImageDraw

SIZE = 16
SCALE = 4
RESOURCES = "platform/widgets/core/resources"
WHITE = (255, 255, 255, 255)


def canvas():
    big = Image.new("RGBA", (SIZE * SCALE, SIZE * SCALE), (0, 0, 0, 0))
    return big, ImageDraw.Draw(big)


def save(big, folder, name):
    path = os.path.join(RESOURCES, folder)
    os.makedirs(path, exist_ok=True)
    big.resize((SIZE, SIZE), Image.LANCZOS).save(os.path.join(path, name), optimize=True)


def check_box(ticked):
    big, draw = canvas()
    s = SCALE
    draw.rounded_rectangle([2 * s, 2 * s, 14 * s - 1, 14 * s - 1], radius=2 * s, outline=WHITE, width=int(1.5 * s))
    if ticked:
        draw.line([(4.5 * s, 8 * s), (7 * s, 10.5 * s), (11.5 * s, 5 * s)], fill=WHITE, width=2 * s, joint="curve")
    return big


def smart_layer():
    big, draw = canvas()
    s = SCALE
    # A page with a folded corner over a second page: a layer that holds other items.
    draw.rectangle([5 * s, 2 * s, 14 * s - 1, 11 * s - 1], outline=WHITE, width=s)
    draw.polygon([(2 * s, 5 * s), (11 * s, 5 * s), (11 * s, 11 * s), (8 * s, 14 * s), (2 * s, 14 * s)], fill=WHITE)
    return big


save(check_box(False), "CheckBoxes", "CheckMarkOff.png")
save(check_box(True), "CheckBoxes", "CheckMarkOn.png")
save(smart_layer(), "Browse", "LayersSmartLayer.png")
