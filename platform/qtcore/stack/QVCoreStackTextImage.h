// The text areas of an edit alone, drawn over transparency in the frame of one of its renders
// (the pixels of a document's own text layer), or painted over such a render.
#pragma once

#include "QVImage.h"

class QVCoreImage;
class QVCoreStackDocCtrlr;

// The document's shown text areas painted over a transparent image of the size, place and scale
// of the render like (16 bits, four channels; one reference for the caller in outImage). 0 with
// no image when no area shows anything; 1026 for a render without pixels; 1002 when no picture
// of that size can be made; the image's code.
int QVCoreStackCreateTextImage(QVCoreStackDocCtrlr& doc, const QVCoreImage& like, QVImageRef& outImage);
// The document's shown text areas painted over a render of it, as createImage paints them over
// its layers (the render's extent and scale say which part of the canvas it shows): a new image
// of the render's size, kind and place in outImage (one reference for the caller). 0 with no
// image when no area shows anything; 1026 for a render without pixels; the painter's code.
int QVCoreStackPaintTextOver(QVCoreStackDocCtrlr& doc, const QVCoreImage& render, int threads,
                             QVCoreImage*& outImage);
