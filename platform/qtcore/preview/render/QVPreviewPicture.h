// A preview picture taken out of the document framework: the pixels of one image as an 8-bit
// RGB QImage, refused with 1002 past the process-wide pixel limit before anything is allocated.
#pragma once

#include <QImage>

#include <cstdint>
#include <vector>

#include "QVImage.h"

class QVPreviewPicture {
 public:
  // 0 and the picture in *out; 1002 past the pixel limit, 1005 for no image, or the read's code.
  // fullScale16: the value of a full 16-bit sample (65535; the raw decoders' 32768).
  static int fromImage(QVImageRef image, QImage* out, uint32_t fullScale16 = 65535);
  // The rows `rows` of image (inside its bounds) as fromImage makes them: 8-bit RGB, 3 bytes a
  // pixel, row r at out + r x outRowBytes. samples is the read's buffer, kept by the caller from
  // call to call. 1005 for sample sizes other than 1, 2 and 4 bytes, or the read's code.
  static int convertRows(QVImageRef image, _QVRect rows, uint32_t fullScale16, std::vector<uint8_t>& samples,
                         uint8_t* out, int64_t outRowBytes);
  // A QImage over the image's own rows, without a copy, when they already are 8-bit RGB (3 bytes
  // a pixel) or RGB with an opaque fourth byte in one contiguous buffer: true and *out, with the
  // buffer locked until the caller's QVImageUnlockBuffer (the view is read only and dies
  // with the image); false (nothing locked, *out untouched) otherwise.
  static bool view(QVImageRef image, QImage* out);
  // Whether width x height stays within the process-wide pixel limit.
  static bool withinPixelLimit(int64_t width, int64_t height);
};
