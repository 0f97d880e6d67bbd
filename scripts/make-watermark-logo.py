#!/usr/bin/python3
"""Writes the program's own watermark logo (app/Resources/Watermarks/Zelk/Copyright_Symbol.png): a
white copyright ring and letter on a transparent ground with a soft dark edge, so that it reads on
light photos too. Run it again after changing the drawing below."""

import os

from PIL import Image, ImageDraw, ImageFont

SIZE = 256
FONT = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"


def main():
    out = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "app", "Resources", "Watermarks", "Zelk",
                       "Copyright_Symbol.png")
    os.makedirs(os.path.dirname(out), exist_ok=True)
    picture = Image.new("RGBA", (SIZE, SIZE), (0, 0, 0, 0))
    draw = ImageDraw.Draw(picture)
    for width, colour in ((26, (0, 0, 0, 110)), (18, (255, 255, 255, 255))):
        draw.ellipse((18, 18, SIZE - 18, SIZE - 18), outline=colour, width=width)
    font = ImageFont.truetype(FONT, 150)
    box = draw.textbbox((0, 0), "C", font=font)
    x = (SIZE - (box[2] - box[0])) / 2 - box[0]
    y = (SIZE - (box[3] - box[1])) / 2 - box[1]
    draw.text((x, y), "C", font=font, fill=(255, 255, 255, 255), stroke_width=4, stroke_fill=(0, 0, 0, 110))
    picture.save(out, optimize=True)


if __name__ == "__main__":
    main()
