// The whole-image pixel form of layered files (smart-object pixels): a compression field,
// then the row byte counts (RLE) or one length entry per plane (ZIP), then every plane.
#pragma once

#include <cstdint>

#include "QVImage.h"
#include "QVProgress.h"
#include "QVStream.h"

class PSDImage {
 public:
  // Compression 0 to 3 (JPEG forms cannot be read back in this form and are refused with 1025).
  void Init(QVStreamRef stream, int16_t compression, int32_t jpegQuality, int32_t version, bool load8As16,
            QVProgressRef progress);
  // Writes every plane of the image.
  int Write(QVImageRef image);
  // Reads an image of the rectangle's size, depth, planes and colour space type (transparency
  // with more than 3 planes); every length is checked against end, the size against the pixel
  // limit. *outImage holds a new image on success.
  int Read(_QVRect rect, int32_t depth, int32_t planes, int32_t colorSpace, uint64_t end, QVImageRef* outImage);

 private:
  QVStreamRef fStream = nullptr;  // borrowed for the call
  int16_t fCompression = 0;
  int32_t fJpegQuality = 100;
  int32_t fVersion = 1;
  bool fLoad8As16 = false;
  QVProgressRef fProgress = nullptr;
};
