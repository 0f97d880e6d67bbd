// The gallery wrap as a screen render composes it: every wing pixel at a distance outside an edge
// takes the photo's pixel at that distance inside (a quarter of it when stretching), the wings
// softened with a box blur whose radius follows the render's scale and tinted, the photo itself
// over the middle. At scale 1 Reflect gives the full-size render's pixels.
#pragma once

#include "QVImage.h"

class GDFilterGalleryWrapWings {
 public:
  // The wings' thickness in output pixels at 100 % (times the scale factor when used).
  float wrapSize = 0.0f;
  bool stretch = false;
  bool soft = false;
  float color[4] = {0, 0, 0, 0};
  float scaleFactor = 1.0f;

  // The wrapped picture (one reference): (W + 2t) x (H + 2t) of the input's form, t the whole part
  // of wrapSize x scaleFactor. 0; 1005 for a missing input or a sample size other than 8 or 16
  // bits; 1002 when the picture cannot be made; the reads' and writes' codes.
  int previewImage(QVImageRef input, QVImageRef* outImage) const;
};
