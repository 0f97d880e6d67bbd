// The gallery-wrap render: a picture with wings of a thickness around it, built on the CPU through
// the wing bridge at full size (mirrored or stretched edges, softened, tinted), with the photo
// copied unscaled into the middle.
#pragma once

#include "QVImage.h"
#include "YBCustomDataSource.h"

class GDFilterGalleryWrap {
 public:
  // The wings' thickness in output pixels at 100 % (times the scale factor when used).
  float wrapSize = 0.0f;
  bool stretch = false;
  bool soft = false;
  float color[4] = {0, 0, 0, 0};
  float scaleFactor = 1.0f;

  // The method the flags name: 3 stretch and soft, 2 stretch, 1 soft, 0 Reflect.
  int32_t method() const { return stretch ? (soft ? 3 : 2) : (soft ? 1 : 0); }
  // The thickness the render uses: the whole part of wrapSize x scaleFactor.
  int32_t thickness() const;
  // The wrapped picture (one reference): (W + 2t) x (H + 2t) of the source's form, the source at
  // (t, t). With no thickness a copy of the reference. 0; 1005 for a missing source; 1002 when
  // the picture cannot be made; the bridge's codes (logged unless 1007).
  int applyToCPUImage(QVImageRef source, QVImageRef* outImage) const;
};
