#!/usr/bin/python3
# Draws the preview tools' cursors of the widget set as 32 x 32 glyphs on transparency, black with
# a white edge so they read on any photo, drawn at 4x and reduced for smooth edges. Run from the
# repository's top: writes platform/widgets/core/resources/Cursors/*.png (the hand's hot spot is
# its finger tip, the level's its top-left corner, every other cursor's its centre).
import math
import os

from PIL import Image, ImageDraw

SIZE = 32
SCALE = 4
OUT = "platform/widgets/core/resources/Cursors"
BLACK = (0, 0, 0, 255)
WHITE = (255, 255, 255, 255)


def s(v):
    return v * SCALE


def canvas():
    big = Image.new("RGBA", (s(SIZE), s(SIZE)), (0, 0, 0, 0))
    return big, ImageDraw.Draw(big)


def save(big, name):
    os.makedirs(OUT, exist_ok=True)
    big.resize((SIZE, SIZE), Image.LANCZOS).save(os.path.join(OUT, name), optimize=True)


def line(draw, points, width=2.0):
    pts = [(s(x), s(y)) for x, y in points]
    draw.line(pts, fill=WHITE, width=int(s(width + 2)), joint="curve")
    draw.line(pts, fill=BLACK, width=int(s(width)), joint="curve")


def ring(draw, cx, cy, r, width=2.0):
    for colour, w in ((WHITE, width + 2), (BLACK, width)):
        draw.ellipse([s(cx - r), s(cy - r), s(cx + r), s(cy + r)], outline=colour, width=int(s(w)))


def dot(draw, cx, cy, r):
    draw.ellipse([s(cx - r - 1), s(cy - r - 1), s(cx + r + 1), s(cy + r + 1)], fill=WHITE)
    draw.ellipse([s(cx - r), s(cy - r), s(cx + r), s(cy + r)], fill=BLACK)


def magnifier(plus):
    big, d = canvas()
    # The lens centred on the hot spot (the image's centre).
    ring(d, 16, 16, 7)
    line(d, [(21, 21), (29, 29)], 3)
    line(d, [(12.5, 16), (19.5, 16)])
    if plus:
        line(d, [(16, 12.5), (16, 19.5)])
    return big


def hand(open_hand):
    big, d = canvas()
    # Four fingers and a thumb over a palm.
    for x, top in ((10, 7 if open_hand else 12), (14, 5 if open_hand else 11), (18, 6 if open_hand else 11),
                   (22, 9 if open_hand else 13)):
        line(d, [(x, top), (x, 18)], 3)
    line(d, [(7, 15), (10, 20)], 3)
    for colour, pad in ((WHITE, 1), (BLACK, 0)):
        d.rounded_rectangle([s(9 - pad), s(15 - pad), s(23 + pad), s(26 + pad)], radius=s(4), fill=colour)
    return big


def pointing_hand():
    big, d = canvas()
    # The index finger up, its tip at (6, 3).
    line(d, [(6, 3), (6, 16)], 3)
    for x in (10, 14, 18):
        line(d, [(x, 12), (x, 18)], 3)
    for colour, pad in ((WHITE, 1), (BLACK, 0)):
        d.rounded_rectangle([s(4 - pad), s(14 - pad), s(20 + pad), s(26 + pad)], radius=s(4), fill=colour)
    return big


def crop():
    big, d = canvas()
    line(d, [(10, 4), (10, 22), (28, 22)])
    line(d, [(4, 10), (22, 10), (22, 28)])
    return big


def box():
    big, d = canvas()
    line(d, [(8, 8), (24, 8), (24, 24), (8, 24), (8, 8)])
    for x, y in ((8, 8), (24, 8), (24, 24), (8, 24)):
        dot(d, x, y, 2)
    return big


def trim():
    big, d = canvas()
    line(d, [(16, 4), (16, 28)])
    line(d, [(6, 16), (12, 12), (12, 20), (6, 16)])
    line(d, [(26, 16), (20, 12), (20, 20), (26, 16)])
    return big


def arrows(angle):
    big, d = canvas()
    a = math.radians(angle)
    dx, dy = math.cos(a), -math.sin(a)
    px, py = -dy, dx
    tip1 = (16 + 12 * dx, 16 + 12 * dy)
    tip2 = (16 - 12 * dx, 16 - 12 * dy)
    line(d, [tip1, tip2])
    for tip, sign in ((tip1, 1), (tip2, -1)):
        back = (tip[0] - sign * 5 * dx, tip[1] - sign * 5 * dy)
        line(d, [(back[0] + 4 * px, back[1] + 4 * py), tip, (back[0] - 4 * px, back[1] - 4 * py)])
    return big


def rotate():
    big, d = canvas()
    # A quarter-and-more arc about the hot spot with a head at each end.
    for colour, w in ((WHITE, 4), (BLACK, 2)):
        d.arc([s(6), s(6), s(26), s(26)], 200, 340, fill=colour, width=int(s(w)))
    for deg, sign in ((200, -1), (340, 1)):
        a = math.radians(deg)
        tip = (16 + 10 * math.cos(a), 16 + 10 * math.sin(a))
        tx, ty = -math.sin(a) * sign, math.cos(a) * sign
        back = (tip[0] - 5 * tx, tip[1] - 5 * ty)
        nx, ny = math.cos(a), math.sin(a)
        line(d, [(back[0] + 4 * nx, back[1] + 4 * ny), tip, (back[0] - 4 * nx, back[1] - 4 * ny)])
    return big


def level():
    big, d = canvas()
    # The line starts at the hot spot, the top-left corner: a short cross there, and a spirit
    # level's vial with its bubble below and to the right.
    line(d, [(1, 1), (9, 1)], 1.5)
    line(d, [(1, 1), (1, 9)], 1.5)
    for colour, w in ((WHITE, 4), (BLACK, 2)):
        d.rounded_rectangle([s(8), s(16), s(30), s(25)], radius=s(4), outline=colour, width=int(s(w)))
    dot(d, 19, 20.5, 2)
    return big


def crosshairs():
    big, d = canvas()
    # A ring about the hot spot (the centre) with four ticks that leave the centre free.
    ring(d, 16, 16, 7)
    for a, b in (((16, 2), (16, 11)), ((16, 21), (16, 30)), ((2, 16), (11, 16)), ((21, 16), (30, 16))):
        line(d, [a, b], 1.5)
    return big


def bug():
    big, d = canvas()
    ring(d, 16, 16, 6)
    dot(d, 16, 16, 2)
    line(d, [(16, 3), (16, 9)])
    line(d, [(16, 23), (16, 29)])
    line(d, [(24, 26), (30, 26)])
    line(d, [(27, 23), (27, 29)])
    return big


def mouth(right):
    big, d = canvas()
    sign = 1 if right else -1
    line(d, [(16 - 10 * sign, 12), (16, 16), (16 - 10 * sign, 20)])
    dot(d, 16, 16, 2)
    return big


def eye(right):
    big, d = canvas()
    line(d, [(5, 16), (16, 10), (27, 16), (16, 22), (5, 16)])
    dot(d, 16, 16, 3)
    line(d, [(16 + 8 * (1 if right else -1), 4), (16 + 12 * (1 if right else -1), 4)])
    return big


def pen(extra):
    big, d = canvas()
    # The nib's point at the centre, its body up and to the right.
    line(d, [(16, 16), (28, 4)], 3)
    line(d, [(16, 16), (19, 9), (23, 13), (16, 16)])
    if extra == "close":
        ring(d, 24, 24, 3)
    elif extra == "add":
        line(d, [(21, 25), (29, 25)])
        line(d, [(25, 21), (25, 29)])
    elif extra == "remove":
        line(d, [(21, 25), (29, 25)])
    elif extra == "point":
        dot(d, 25, 25, 2.5)
    return big


def main():
    save(hand(True), "Pan_Cursor.png")
    save(magnifier(True), "ZoomIn_Cursor.png")
    save(magnifier(False), "ZoomOut_Cursor.png")
    save(crop(), "Crop_Cursor.png")
    save(box(), "Transform_Cursor.png")
    save(trim(), "Trim_Cursor.png")
    save(arrows(0), "Arrows0.png")
    save(arrows(45), "Arrows45.png")
    save(arrows(90), "Arrows90.png")
    save(arrows(135), "Arrows135.png")
    save(pointing_hand(), "HandPointing.png")
    save(rotate(), "TransformRotate.png")
    save(level(), "Level_Cursor.png")
    save(crosshairs(), "crosshairs_cursor.png")
    save(bug(), "MaskingBug_Cursor.png")
    save(mouth(True), "RightMouth.png")
    save(mouth(False), "LeftMouth.png")
    save(eye(True), "RightEye.png")
    save(eye(False), "LeftEye.png")
    save(pen(None), "LineMaskCursor.png")
    save(pen("close"), "LineMaskCursorClosePath.png")
    save(pen("add"), "LineMaskCursorFillPathAdd.png")
    save(pen("remove"), "LineMaskCursorFillPathRemove.png")
    save(pen("point"), "LineMaskCursorAddPoint.png")


if __name__ == "__main__":
    main()
