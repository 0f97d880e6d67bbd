// Stands in for the preview framework's mask-image helpers the layered document calls: fill,
// merge, and the trimask conversions (copies here: no mask of this system is a trimask).
#pragma once

#include "QVImage.h"

// Every sample of the image set to value (0 to 1) of its depth's full scale; the flag is not
// used. 0, 1005 for a null image, or the image's write error.
int QVPreviewMaskFillMaskImage(QVImageRef image, float value, bool flag);

// destination := first x second per sample, divided by the full scale (255 or 65535) and
// rounded. The three images have one plane and the same bounds and depth (8 or 16); destination
// may be one of the two. 0; 1005 for a null or unlike image; 1025 for another depth.
int QVPreviewMaskMergeMaskImages(QVImageRef first, QVImageRef second, QVImageRef destination);

// The mask's samples as they are (a copy into destination when the two differ).
int QVPreviewMaskConvertTrimaskMaskImageToNormal(QVImageRef source, QVImageRef destination);
int QVPreviewMaskConvertNormalMaskImageToTrimask(QVImageRef source, QVImageRef destination);
