#!/usr/bin/python3
# Draws the two module tool-bar icons of the widget set (the edit module's and, in the effects
# edition, the effects module's) and the three bumper buttons' icons (sync status, preferences,
# learning hub), the five view-mode buttons' (grid, detail, filmstrip, compare, map) and the dual-mode
# button's as 32 x 32 glyphs on transparency, drawn at 4x and reduced for smooth edges. Run from the
# repository's top: writes platform/widgets/core/resources/ModuleToolButtons/ModuleEdit.png and
# ModuleEffects.png, ToolButtons/SyncStatusGray.png and Preferences.png, Browse/BrowseHelp.png, and
# ViewModes/ViewModeGrid.png, ViewModeDetail.png, ViewModeFilmstrip.png, ViewModeCompare.png,
# ViewModeMap.png and DualMode.png.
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


VIEW_MODES = RESOURCES + "/ViewModes"


def frame(d, box, width=2):
    s = SCALE
    d.rectangle(tuple(v * s for v in box), outline=WHITE, width=width * s)


def grid_icon():
    # Three by three thumbnails.
    big, d = canvas()
    s = SCALE
    for row in range(3):
        for col in range(3):
            x, y = 4 + col * 9, 4 + row * 9
            d.rectangle((x * s, y * s, (x + 6) * s, (y + 6) * s), fill=WHITE)
    save(big, "ViewModeGrid.png", VIEW_MODES)


def detail_icon():
    # One photo filling the frame: a landscape with a sun.
    big, d = canvas()
    s = SCALE
    frame(d, (3, 6, 29, 26))
    d.polygon([(6 * s, 23 * s), (13 * s, 14 * s), (18 * s, 20 * s), (21 * s, 17 * s), (26 * s, 23 * s)], fill=WHITE)
    d.ellipse((20 * s, 9 * s, 24 * s, 13 * s), fill=WHITE)
    save(big, "ViewModeDetail.png", VIEW_MODES)


def filmstrip_icon():
    # A photo above a strip of four small ones.
    big, d = canvas()
    s = SCALE
    frame(d, (5, 3, 27, 19))
    for col in range(4):
        x = 3 + col * 7
        d.rectangle((x * s, 23 * s, (x + 5) * s, 28 * s), fill=WHITE)
    save(big, "ViewModeFilmstrip.png", VIEW_MODES)


def compare_icon():
    # Two photos side by side.
    big, d = canvas()
    s = SCALE
    frame(d, (2, 8, 15, 24))
    frame(d, (17, 8, 30, 24))
    d.rectangle((5 * s, 17 * s, 12 * s, 21 * s), fill=WHITE)
    d.rectangle((20 * s, 13 * s, 27 * s, 21 * s), fill=WHITE)
    save(big, "ViewModeCompare.png", VIEW_MODES)


def map_icon():
    # A location pin.
    big, d = canvas()
    s = SCALE
    d.ellipse((8 * s, 3 * s, 24 * s, 19 * s), fill=WHITE)
    d.polygon([(9 * s, 14 * s), (23 * s, 14 * s), (16 * s, 29 * s)], fill=WHITE)
    d.ellipse((13 * s, 8 * s, 19 * s, 14 * s), fill=(0, 0, 0, 0))
    save(big, "ViewModeMap.png", VIEW_MODES)


def dual_mode_icon():
    # Two screens, the second behind the first.
    big, d = canvas()
    s = SCALE
    frame(d, (11, 4, 29, 17))
    d.rectangle((3 * s, 10 * s, 21 * s, 23 * s), fill=(0, 0, 0, 0))
    frame(d, (3, 10, 21, 23))
    d.rectangle((10 * s, 23 * s, 14 * s, 26 * s), fill=WHITE)
    d.rectangle((7 * s, 26 * s, 17 * s, 28 * s), fill=WHITE)
    save(big, "DualMode.png", VIEW_MODES)


if __name__ == "__main__":
    os.makedirs(OUT, exist_ok=True)
    edit_icon()
    effects_icon()
    sync_status_icon()
    preferences_icon()
    learning_hub_icon()
    grid_icon()
    detail_icon()
    filmstrip_icon()
    compare_icon()
    map_icon()
    dual_mode_icon()
