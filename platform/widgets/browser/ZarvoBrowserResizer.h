// Scales a picture to fit a box with the core's resampling blitter: cubic when it shrinks by more
// than 2, Lanczos-3 otherwise; the aspect ratio is kept. Any thread.
#pragma once

#include <QImage>
#include <QSize>

class ZarvoBrowserResizer {
 public:
  // Whether a request for box over image may be served: a non-null, non-empty picture and box,
  // each within the core's pixel limit.
  static bool acceptable(const QImage& image, const QSize& box);
  // The size image takes inside box, aspect kept (at least 1 x 1).
  static QSize fittedSize(const QSize& image, const QSize& box);
  // The picture scaled to fit box (premultiplied ARGB32); a null picture when the request is not
  // acceptable or the blitter fails.
  static QImage resize(const QImage& image, const QSize& box);
};
