// Decoding of a camera's embedded JPEG thumbnail into packed 8-bit RGB, at the smallest
// library scale that still covers the size asked for.
#pragma once

#include <cstddef>
#include <cstdint>

#include "QVImageIOSource.h"

namespace imageio {
// False for data that is not a decodable JPEG.
bool DecodeJpegThumbnail(const JpegFunctions& functions, const unsigned char* data, size_t size, int32_t maxPixelSize, Bitmap* out);
}  // namespace imageio
