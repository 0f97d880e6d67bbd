// The line shapes of a bundle's mask drawn as grey pixels.
#include "QVCoreStackMaskBundleLine.h"

#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cmath>
#include <cstdint>

// Blurs in place in two passes, along the rows into a float plane and then along the columns back
// into grey, so the cost grows with the radius and not its square. The image must have one byte
// per pixel. A sigma below 0.3 changes nothing.
void QVCoreStackMaskBundleLine::gaussianBlur(QImage& grey, double sigma) {
  if (grey.isNull() || sigma < 0.3) return;
  // Three sigmas hold nearly all of the curve's weight; sigma 1 gives radius 3 and 7 weights.
  const int radius = std::max(1, int(std::ceil(3.0 * sigma)));
  std::vector<float> kernel(size_t(2 * radius + 1));
  float sum = 0;
  for (int i = -radius; i <= radius; ++i) sum += kernel[size_t(i + radius)] = float(std::exp(-0.5 * i * i / (sigma * sigma)));
  // With weights adding up to 1, evenly filled areas keep their value.
  for (float& k : kernel) k /= sum;
  const int w = grey.width(), h = grey.height();
  // The plane holds fractions between the passes, so values are rounded only once, at the end.
  std::vector<float> line(size_t(std::max(w, h))), plane(size_t(w) * size_t(h));
  for (int y = 0; y < h; ++y) {
    const uint8_t* row = grey.constScanLine(y);
    for (int x = 0; x < w; ++x) {
      float acc = 0;
      // The edge's values stand beyond it.
      for (int i = -radius; i <= radius; ++i) acc += kernel[size_t(i + radius)] * row[std::clamp(x + i, 0, w - 1)];
      plane[size_t(y) * size_t(w) + size_t(x)] = acc;
    }
  }
  for (int x = 0; x < w; ++x) {
    for (int y = 0; y < h; ++y) line[size_t(y)] = plane[size_t(y) * size_t(w) + size_t(x)];
    for (int y = 0; y < h; ++y) {
      float acc = 0;
      for (int i = -radius; i <= radius; ++i) acc += kernel[size_t(i + radius)] * line[size_t(std::clamp(y + i, 0, h - 1))];
      grey.scanLine(y)[x] = uint8_t(std::clamp(int(std::lround(acc)), 0, 255));
    }
  }
}

// Draws a shape on black at the grid's size, its opacity as grey, then softens it. An unusable
// shape gives an all-black picture, and an empty grid a null one.
QImage QVCoreStackMaskBundleLine::drawOne(const QVLineMaskShape& shape, QSize grid) {
  if (grid.isEmpty()) return {};
  QImage grey(grid, QImage::Format_Grayscale8);
  grey.fill(0);
  if (!shape.usable()) return grey;
  {
    // The painter lives in its own block so that it has finished before gaussianBlur writes to the
    // same image.
    QPainter painter(&grey);
    painter.setRenderHint(QPainter::Antialiasing, true);
    painter.setPen(Qt::NoPen);
    // Opacity from 0 to 100 becomes grey from 0 to 255: 40 gives 102.
    const int level = int(std::lround(std::clamp(shape.opacity, 0, 100) * 2.55));
    painter.setBrush(QColor(level, level, level));
    QPainterPath path = shape.pathIn(grid);
    // Qt's default odd-even rule would leave holes where a path crosses itself.
    path.setFillRule(Qt::WindingFill);
    painter.drawPath(path);
  }
  gaussianBlur(grey, shape.sigmaIn(grid));
  return grey;
}

namespace {
// The shapes that add (or subtract), the larger value where they overlap.
QImage DrawOf(const std::vector<QVLineMaskShape>& shapes, QSize grid, bool subtracting) {
  if (grid.isEmpty()) return {};
  QImage out(grid, QImage::Format_Grayscale8);
  out.fill(0);
  for (const QVLineMaskShape& shape : shapes) {
    if (shape.subtract != subtracting) continue;
    // drawOne returns a picture of exactly the grid's size here, as the grid is not empty, so the
    // rows below match.
    const QImage one = QVCoreStackMaskBundleLine::drawOne(shape, grid);
    for (int y = 0; y < grid.height(); ++y) {
      uint8_t* to = out.scanLine(y);
      const uint8_t* from = one.constScanLine(y);
      // Taking the larger value makes the order of the shapes irrelevant and keeps overlaps from
      // adding up: 102 over 255 stays 255.
      for (int x = 0; x < grid.width(); ++x) to[x] = std::max(to[x], from[x]);
    }
  }
  return out;
}
}  // namespace

// Subtracting shapes are skipped here, not taken away; drawTaken gives them as a picture of their
// own.
QImage QVCoreStackMaskBundleLine::draw(const std::vector<QVLineMaskShape>& shapes, QSize grid) {
  return DrawOf(shapes, grid, false);
}

QImage QVCoreStackMaskBundleLine::drawTaken(const std::vector<QVLineMaskShape>& shapes, QSize grid) {
  return DrawOf(shapes, grid, true);
}
