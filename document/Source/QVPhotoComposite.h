// The layered photo document's reduced forms: rectangles scaled so that even sides stay
// even, images scaled into them, and the half-size JPEG composite the file carries.
#pragma once

#include <CoreFoundation/CoreFoundation.h>

#include <cstdint>

#include "QVGeometry.h"
#include "QVImage.h"

class CImageDoc;

// Quality of the composite JPEG.
inline constexpr int32_t kQVPhotoCompositeQuality = 80;

// The rectangle scaled (QVImageCreateScaledR); then a scaled width that is odd and at least 2
// loses one pixel when the unscaled width is even, and the same for the height.
_QVRect QVPhotoCreateScaledREven(_QVRect rect, float scale);

// The image drawn into the even-scaled bounds with the blit mode on threadCount threads; the
// image itself (one more reference) when those bounds equal its own.
int QVPhotoCreateScaledImage(QVImageRef image, int32_t threadCount, QVBlitMode mode, QVImageRef* outImage, float scale);

// The composite scaled to half size (affine blit on threadCount threads) and saved as a JPEG
// of quality 80 without metadata, from a one-layer document with the document's colour space
// type, depth, density unit and densities.
int QVPhotoCreateCompositeJPEG(const CImageDoc* doc, QVImageRef composite, int32_t threadCount, CFDataRef* outJPEG);
