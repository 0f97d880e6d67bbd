#!/usr/bin/python3
# Draws the two module tool-bar icons of the widget set (the edit module's and, in the effects
# edition, the effects module's) and the three bumper buttons' icons (sync status, preferences,
# learning hub) as 32 x 32 glyphs on transparency, drawn at 4x and reduced for smooth edges. Run
# from the repository's top: writes platform/widgets/core/resources/ModuleToolButtons/ModuleEdit.png
# and ModuleEffects.png, ToolButtons/SyncStatusGray.png and Preferences.png, Browse/BrowseHelp.png.
import math
import os

from PIL import Image, ImageDraw

SIZE = 32
SCALE = 4
RESOURCES = "platform/widgets/core/resources"
OUT = RESOURCES + "/ModuleToolButtons"
WHITE = (255, 255, 255, 255)
GRAY = (150, 150, 150, 255)


def canvas():
    big = Image.new("RGBA", (SIZE * SCALE, SIZE * SCALE), (0, 0, 0, 0))
    return big, ImageDraw.Draw(big)


def save(big, name, folder=OUT):
    os.makedirs(folder, exist_ok=True)
    big.resize((SIZE, SIZE), Image.LANCZOS).save(os.path.join(folder, name), optimize=True)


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


def sync_status_icon():
    # A grey cloud with two turning arrows: the sync service, status unknown.
    big, d = canvas()
    s = SCALE
    for box in ((4, 12, 16, 24), (10, 7, 24, 21), (17, 12, 29, 24)):
        d.ellipse(tuple(v * s for v in box), fill=GRAY)
    d.rectangle((10 * s, 18 * s, 23 * s, 24 * s), fill=GRAY)
    d.arc((12 * s, 12 * s, 22 * s, 22 * s), 200, 340, fill=WHITE, width=2 * s)
    d.arc((12 * s, 12 * s, 22 * s, 22 * s), 20, 160, fill=WHITE, width=2 * s)
    d.polygon([(20 * s, 11 * s), (24 * s, 14 * s), (19 * s, 15 * s)], fill=WHITE)
    d.polygon([(14 * s, 23 * s), (10 * s, 20 * s), (15 * s, 19 * s)], fill=WHITE)
    save(big, "SyncStatusGray.png", RESOURCES + "/ToolButtons")


def preferences_icon():
    # A gear: eight teeth round a ring.
    big, d = canvas()
    s = SCALE
    cx = cy = 16
    for i in range(8):
        angle = math.pi / 4 * i
        x, y = cx + 10 * math.cos(angle), cy + 10 * math.sin(angle)
        d.ellipse(((x - 3) * s, (y - 3) * s, (x + 3) * s, (y + 3) * s), fill=WHITE)
    d.ellipse(((cx - 10) * s, (cy - 10) * s, (cx + 10) * s, (cy + 10) * s), fill=WHITE)
    d.ellipse(((cx - 4) * s, (cy - 4) * s, (cx + 4) * s, (cy + 4) * s), fill=(0, 0, 0, 0))
    save(big, "Preferences.png", RESOURCES + "/ToolButtons")


def learning_hub_icon():
    # A question mark in a ring.
    big, d = canvas()
    s = SCALE
    d.ellipse((3 * s, 3 * s, 29 * s, 29 * s), outline=WHITE, width=2 * s)
    d.arc((11 * s, 8 * s, 21 * s, 17 * s), 180, 400, fill=WHITE, width=3 * s)
    d.line((16 * s, 16 * s, 16 * s, 20 * s), fill=WHITE, width=3 * s)
    d.ellipse((14 * s, 22 * s, 18 * s, 26 * s), fill=WHITE)
    save(big, "BrowseHelp.png", RESOURCES + "/Browse")


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    edit_icon()
    effects_icon()
    sync_status_icon()
    preferences_icon()
    learning_hub_icon()
