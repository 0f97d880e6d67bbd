// The image codecs the document operations and the resource blocks need (a thumbnail, an
// image to or from JPEG or PNG data), reached through the image-format C interface.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include "QVImage.h"

// Format types of the registry used here.
enum : int32_t { kDocCodecJPEG = 2, kDocCodecPNG = 8 };

// An image decoded from data of a format type; 1026 when no reader for it is built in.
int DocCodecsDecodeImage(CFDataRef data, int32_t type, QVImageRef* outImage);
// The image encoded as a file of the format type, without metadata; 1026 without a writer.
int DocCodecsEncodeImage(QVImageRef image, int32_t type, CFDataRef* outData);
// The image fitted into width x height (its proportions kept).
int DocCodecsCreateThumbnail(QVImageRef image, int32_t width, int32_t height, QVImageRef* outImage);
