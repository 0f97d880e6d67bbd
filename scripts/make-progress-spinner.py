#!/usr/bin/python3
"""Makes the progress spinner animation: a 48 x 48 GIF of twelve spokes around the centre, the
bright one stepping on by one spoke a frame with a fading trail, white on a transparent ground.

    scripts/make-progress-spinner.py [output]   (default: platform/widgets/core/resources/ZarvoProgressSpinner.gif)
"""
import math
import os
import sys

from PIL import Image, ImageDraw

SIZE = 48
SPOKES = 12
FRAME_MS = 80
SCALE = 4  # drawn larger and reduced, for smooth edges


def frame(lead):
    big = Image.new("L", (SIZE * SCALE, SIZE * SCALE), 0)
    draw = ImageDraw.Draw(big)
    centre = SIZE * SCALE / 2
    inner, outer, width = 10 * SCALE, 20 * SCALE, 4 * SCALE
    for spoke in range(SPOKES):
        age = (lead - spoke) % SPOKES
        level = max(40, 255 - age * 20)
        angle = 2 * math.pi * spoke / SPOKES - math.pi / 2
        dx, dy = math.cos(angle), math.sin(angle)
        draw.line([(centre + dx * inner, centre + dy * inner), (centre + dx * outer, centre + dy * outer)],
                  fill=level, width=width)
    alpha = big.resize((SIZE, SIZE), Image.LANCZOS)
    # Palette: index 0 transparent, 1..255 white at rising coverage shown as grey levels over
    # black, so the spinner reads on the dark rounded square it is drawn over.
    image = Image.new("P", (SIZE, SIZE), 0)
    palette = [0, 0, 0] + [v for level in range(1, 256) for v in (level, level, level)]
    image.putpalette(palette)
    image.putdata([0 if a < 8 else a for a in alpha.getdata()])
    return image


def main():
    root = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
    output = sys.argv[1] if len(sys.argv) > 1 else os.path.join(
        root, "platform/widgets/core/resources/ZarvoProgressSpinner.gif")
    frames = [frame(lead) for lead in range(SPOKES)]
    frames[0].save(output, save_all=True, append_images=frames[1:], duration=FRAME_MS, loop=0,
                   transparency=0, disposal=2, optimize=False)


if __name__ == "__main__":
    main()
