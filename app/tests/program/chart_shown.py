# Reads a screenshot (argv[1]) and exits 0 when the middle of the screen shows the chart fixture's
# patches (many colours), 1 when it shows one colour or few (the preview's background, say).
import sys

from PIL import Image

image = Image.open(sys.argv[1]).convert("RGB")
w, h = image.size
middle = image.crop((w // 4, h // 4, 3 * w // 4, 3 * h // 4)).resize((64, 64))
colours = {tuple(v // 32 for v in pixel) for pixel in middle.getdata()}
sys.exit(0 if len(colours) >= 6 else 1)
