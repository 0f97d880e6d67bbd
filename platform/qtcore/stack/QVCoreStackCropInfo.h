// The crop record of an edit stack: whether the crop is applied, its angle in degrees and its
// rectangle in pixels of the original photo at 100 %.
#pragma once

#include "QVCoreTypes.h"

struct QVCoreStackCropInfo {
  bool applied = false;
  float angle = 0.0f;
  _QVRectF rect{0.0f, 0.0f, 0.0f, 0.0f};

  bool isEmpty() const { return !(rect.width > 0.0f) || !(rect.height > 0.0f); }
  bool operator==(const QVCoreStackCropInfo& o) const {
    return applied == o.applied && angle == o.angle && rect.x == o.rect.x && rect.y == o.rect.y &&
           rect.width == o.rect.width && rect.height == o.rect.height;
  }
  bool operator!=(const QVCoreStackCropInfo& o) const { return !(*this == o); }
};
