// The line shapes of a bundle's mask drawn as grey pixels: each shape's outline filled, softened
// by a Gaussian of its feather and faded by its opacity; overlapping shapes keep the larger value.
// The adding shapes and the subtracting ones are drawn apart (the mask record joins them).
#pragma once

#include <QImage>
#include <QSize>

#include <vector>

#include "QVLineMaskShape.h"

class QVCoreStackMaskBundleLine {
 public:
  // The adding shapes over a grid of this size (Grayscale8; 0 where none reaches). Null for an
  // empty grid.
  static QImage draw(const std::vector<QVLineMaskShape>& shapes, QSize grid);
  // The subtracting shapes, the same way (what they take away).
  static QImage drawTaken(const std::vector<QVLineMaskShape>& shapes, QSize grid);
  // One shape's pixels, the same way.
  static QImage drawOne(const QVLineMaskShape& shape, QSize grid);
  // A Grayscale8 image blurred by a Gaussian of this sigma in pixels (none for sigma < 0.3).
  static void gaussianBlur(QImage& grey, double sigma);
};
