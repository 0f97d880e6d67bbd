// Bringing an 8-bit RGB bitmap within a size bound (box averaging) into the decoder's
// four-byte thumbnail layout: an unused first byte, then R, G and B.
#pragma once

#include <cstdint>

#include "QVImageIOSource.h"

namespace imageio {
bool ResampleToXRGB(const Bitmap& rgb, int32_t maxPixelSize, Bitmap* out);
}  // namespace imageio
