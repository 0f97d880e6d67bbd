#!/usr/bin/python3
# Draws the two module tool-bar icons of the widget set (the edit module's and, in the effects
# edition, the effects module's) as 32 x 32 white glyphs on transparency, drawn at 4x and
# reduced for smooth edges. Run from the repository's top: writes
# platform/widgets/core/resources/ModuleToolButtons/ModuleEdit.png and ModuleEffects.png.
import math
import os

from PIL import Image, ImageDraw

SIZE = 32
SCALE = 4
OUT = "platform/widgets/core/resources/ModuleToolButtons"
WHITE = (255, 255, 255, 255)


def canvas():
    big = Image.new("RGBA", (SIZE * SCALE, SIZE * SCALE), (0, 0, 0, 0))
    return big, ImageDraw.Draw(big)


def save(big, name):
    big.resize((SIZE, SIZE), Image.LANCZOS).save(os.path.join(OUT, name), optimize=True)


def edit_icon():
    # Three slider tracks with their knobs at different stops.
    big, d = canvas()
    s = SCALE
    for row, knob in ((8, 20), (16, 10), (24, 16)):
        d.rounded_rectangle((5 * s, (row - 1) * s, 27 * s, (row + 1) * s), radius=s, fill=WHITE)
        d.ellipse(((knob - 3) * s, (row - 3) * s, (knob + 3) * s, (row + 3) * s), fill=WHITE)
    save(big, "ModuleEdit.png")


def effects_icon():
    # A four-pointed spark with a smaller one beside it.
    big, d = canvas()
    s = SCALE

    def spark(cx, cy, outer, inner):
        points = []
        for i in range(8):
            radius = outer if i % 2 == 0 else inner
            angle = math.pi / 4 * i - math.pi / 2
            points.append(((cx + radius * math.cos(angle)) * s, (cy + radius * math.sin(angle)) * s))
        d.polygon(points, fill=WHITE)

    spark(13, 17, 11, 3)
    spark(25, 7, 5, 1.5)
    save(big, "ModuleEffects.png")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    edit_icon()
    effects_icon()
