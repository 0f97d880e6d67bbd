// The large views' roads of one photo: the full-size composite (a raw's embedded preview when it
// covers the sensor's frame, else the raw engine's full render), the raw proxy (the half-size
// raw render) and the fit preview, each handed out as a core document.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include "QVDoc.h"
#include "QVProgress.h"

struct QVPreviewLargeResult {
  int error = 0;
  QVDocRef doc = nullptr;  // one reference for the caller; null on error
  // "composite", "embedded", "raw-render", "raw-proxy" or "fit".
  QString road;
  // The fit road's picture (upright, fitted); null on the other roads.
  QImage picture;
};

class QVPreviewRenderLarge {
 public:
  // The share of the sensor's visible frame an embedded preview must reach on both sides to stand
  // in for the full render.
  static constexpr double kEmbeddedCoverage = 0.95;

  // The photo at full size. Raw files: the largest embedded preview when it covers the frame
  // (coversFrame), else the raw engine's full render on threads with progress's cancel; other
  // files: the stored composite read whole. 1002 past the process's pixel limit (checked before
  // the decode where the size is known), the readers' codes, 1007 when cancelled.
  static QVPreviewLargeResult fullSize(const QString& path, int threads, QVProgressRef progress);
  // A raw file's half-size render (one pixel per 2 x 2 sites), upright; 1026 for other files.
  // With a fit size (the box the photo is fitted to): the whole frame when half of it would not
  // cover the fit (a small raw fitted at more than half its size is never sharp from a half).
  static QVPreviewLargeResult rawProxy(const QString& path, int threads, QVProgressRef progress,
                                       QSize fitSize = QSize());
  // The first state's picture of the preview road fitted to size, and a document of it.
  static QVPreviewLargeResult fit(const QString& path, QSize size, QVProgressRef progress);

  // Whether a preview of an upright size stands in for a frame of the sensor's size (not turned)
  // under an EXIF orientation: at least kEmbeddedCoverage of it on both sides.
  static bool coversFrame(QSize preview, QSize frame, int orientation);
  // A document whose composite is the picture (8-bit RGB, sRGB); null when it cannot be made.
  static QVDocRef createDocOfPicture(const QImage& picture);
  // Whether a document has an image the views can draw: a composite or first layer of 1 to 4
  // channels, 8, 16 or 32 bits, with sides > 0 inside the pixel limit.
  static bool isDrawable(QVDocRef doc);

 private:
  static QVPreviewLargeResult rawRender(const QString& path, bool halfSize, int threads, QVProgressRef progress,
                                       QSize fitSize = QSize());
};
