// The render context of one grid or filmstrip: what its cells are drawn for (cell size in
// logical and device pixels, display profile). The cache keys its thumbnails by it.
#pragma once

#include <QSize>
#include <QString>

class ZarvoBrowserRenderContext {
 public:
  QSize cellSize;  // logical pixels
  int devicePixelRatio = 1;
  QString displayProfile;
  bool wantsPhotoSettings = false;

  QSize pixelSize() const { return cellSize * devicePixelRatio; }
};
