// A rendered photo placed on a canvas of another size (the canvas size command): the photo's
// pixels where the canvas covers it, the uncovered area filled from the photo's edges.
#pragma once

#include "QVCoreTypes.h"
#include "QVImage.h"

#include <cstdint>
#include <vector>

class QVCoreImage;

// Whether a canvas (at 100 %, in the photo's pixels, its corner relative to the photo's) is
// other than the photo of that size: an offset or another size of more than 0.1 pixel.
bool QVStackCanvasDiffers(const _QVRectF& canvas, const _QVRectF& photo);

// The image on the canvas at scale (render pixels per pixel at 100 %), one new reference in
// outImage: the same depth, channels and colour space, the covered part copied, the rest filled
// by Telea inpainting of each channel (an alpha channel is opaque there). With fillSide above 0
// and a larger canvas the fill is made on the canvas reduced to that many pixels a side and
// enlarged into the uncovered part (the covered part stays exact): a screen's fill at a fraction
// of the work. 0; 1005 for an empty canvas or one larger than 65535 pixels a side; 1003 when the
// pixels cannot be had.
int QVStackPlaceOnCanvas(QVImageRef image, const _QVRectF& canvas, float scale, QVImageRef* outImage, int fillSide = 0);

// A render of the photo (its pixels where its extent and scale put them) laid on the canvas: a
// new image of the whole canvas at the render's scale, in its profile and of its generation, one
// reference in outImage; fillSide as QVStackPlaceOnCanvas's. Codes as QVStackPlaceOnCanvas; 1005
// for an empty render.
int QVStackCanvasImage(const QVCoreImage& render, const _QVRectF& canvas, QVCoreImage*& outImage, int fillSide = 0);

// Fills the pixels of an image that uncovered marks (one byte a pixel, row by row over the
// image's bounds, non-zero for a pixel to fill) from the rest, in place, as QVStackPlaceOnCanvas
// fills a canvas (fillSide as its). 0 (nothing to do when every pixel or none is marked); 1005
// for a mask of another size or an image of more than four channels; the pixels' code.
int QVStackFillUncovered(QVImageRef image, const std::vector<uint8_t>& uncovered, int fillSide = 0);

// Fills the pixels of a region of a larger output that uncovered marks (as QVStackFillUncovered's
// mask, over the region's image) from a filled picture of the whole output (any size, the same
// depth and channels), read at each pixel's place in the whole: a region shows the fill the whole
// output shows, even one wholly in the fill. 0; 1005 for mismatched images, sizes or masks.
int QVStackFillUncoveredFromWhole(QVImageRef region, const _QVRect& inWhole, int32_t wholeWidth, int32_t wholeHeight,
                                  QVImageRef filledWhole, const std::vector<uint8_t>& uncovered);
