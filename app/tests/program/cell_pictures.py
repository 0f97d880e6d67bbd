#!/usr/bin/python3
# Reads the browse trace's cell lines on stdin ("N browse: cell I X Y W H PATH") and, for each
# file name given, prints the aspect (2 decimals) and mean brightness of the picture inside that
# file's cell on the screenshot: the bounding box of the pixels that differ from the cell's corner.
import sys

from PIL import Image

shot = Image.open(sys.argv[1]).convert('RGB')
cells = {}
for line in sys.stdin:
    words = line.split()
    if len(words) >= 9 and words[1] == 'browse:' and words[2] == 'cell':
        x, y, w, h = (int(v) for v in words[4:8])
        cells[' '.join(words[8:]).rsplit('/', 1)[-1]] = (x, y, w, h)
out = []
for name in sys.argv[2:]:
    if name not in cells:
        sys.exit('no cell of ' + name)
    x, y, w, h = cells[name]
    cell = shot.crop((x, y, x + w, y + h))
    background = cell.getpixel((1, 1))
    pixels = cell.load()
    xs, ys, total, count = [], [], 0, 0
    # Inside the cell's one-pixel frame.
    for j in range(2, h - 2):
        for i in range(2, w - 2):
            p = pixels[i, j]
            if max(abs(p[k] - background[k]) for k in range(3)) > 24:
                xs.append(i)
                ys.append(j)
                total += sum(p) / 3
                count += 1
    if not count:
        out += ['0.00', '0']
        continue
    # The picture is the largest box; badges and the frame sit at its edges, so take the spread
    # of the rows and columns that hold many picture pixels.
    def span(values, size):
        hist = [0] * size
        for v in values:
            hist[v] += 1
        full = [i for i, n in enumerate(hist) if n > max(hist) / 2]
        return full[-1] - full[0] + 1
    pw, ph = span(xs, w), span(ys, h)
    out += ['%.2f' % (pw / ph), '%d' % (total / count)]
print(' '.join(out))
