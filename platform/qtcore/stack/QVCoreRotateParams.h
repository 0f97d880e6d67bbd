// A quarter-turn of a stack: the direction (1 none, 2 a quarter turn clockwise, 3 counter-
// clockwise, 4 a half turn), the sizes before and after, the new orientation; maps rectangles.
#pragma once

#include "QVCoreTypes.h"
#include "QVDocumentTypes.h"

struct QVCoreRotateParams {
  QVCoreRotateDirection direction = 1;
  _QVSizeF oldSize{0.0f, 0.0f};
  _QVSizeF newSize{0.0f, 0.0f};
  QVMetaDataOrientation orientation = 1;

  // A rectangle of the picture before the turn, where it lies after it.
  _QVRectF mapRect(const _QVRectF& rect) const {
    switch (direction) {
      case 2:  // clockwise: (x, y) -> (H - y, x)
        return _QVRectF{oldSize.height - (rect.y + rect.height), rect.x, rect.height, rect.width};
      case 3:  // counter-clockwise: (x, y) -> (y, W - x)
        return _QVRectF{rect.y, oldSize.width - (rect.x + rect.width), rect.height, rect.width};
      case 4:
        return _QVRectF{oldSize.width - (rect.x + rect.width), oldSize.height - (rect.y + rect.height), rect.width,
                        rect.height};
      default:
        return rect;
    }
  }
};
