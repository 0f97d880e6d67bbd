// The one resize-and-orient step of every preview: the picture fitted into the requested
// size with its aspect kept and never enlarged (the core's cubic blitter when shrinking by
// more than 2, Lanczos-3 otherwise), then turned upright by an EXIF orientation.
#pragma once

#include <QImage>
#include <QSize>

#include "QVBlitter.h"

class QVPreviewResize {
 public:
  // The size the picture of `source` pixels takes in a box of `box` once turned by
  // orientation (1-8; 5-8 swap the sides): aspect kept, never larger than the source.
  static QSize fittedSize(QSize source, QSize box, int orientation);
  // 0 and the fitted, upright picture in *out (8-bit RGB, never sharing the source's pixels
  // unless the source is RGB already and needs no fitting); 1005 for an empty picture or box,
  // or the blitter's code. An RGBX source is resampled in place of a converted copy.
  static int resizeAndOrient(const QImage& picture, QSize box, int orientation, QImage* out);
  // The filter that fits a picture of source pixels to target: cubic when shrinking by more
  // than 2, Lanczos-3 otherwise.
  static QVAccelerateBlitMode fitMode(QSize source, QSize target);
  // The picture turned by an EXIF orientation (1 or out of range: unchanged).
  static QImage orient(const QImage& picture, int orientation);
};
