// The move-and-scale filter: the matrix applied to the input's rectangle, the pixels shared.
#include "QVCoreFilterAffineTransform.h"

#include <QRectF>

#include "QVCoreImage.h"

// Holds one counted reference to its input and produces new images that share the input's pixels,
// with the mapped rectangle as their extent.
QVCoreFilterAffineTransform::~QVCoreFilterAffineTransform() { setInputImage(nullptr); }

void QVCoreFilterAffineTransform::setInputImage(QVCoreImage* image) {
  if (image == fInput) return;
  // The new image is retained before the old one is released, in case the old one holds the last
  // reference to it.
  if (image) image->AddRef();
  if (fInput) fInput->Release();
  fInput = image;
}

void QVCoreFilterAffineTransform::setBorderColor(float red, float green, float blue, float alpha) {
  fBorder[0] = red;
  fBorder[1] = green;
  fBorder[2] = blue;
  fBorder[3] = alpha;
}

QVCoreImage* QVCoreFilterAffineTransform::outputImage() const {
  if (!fInput || fInput->isEmpty()) return nullptr;
  // The result is the upright bounding rectangle: scaling 200 x 100 by 0.5 and moving it by 10, 20
  // gives 10, 20, 100 x 50.
  const QRectF mapped = fMatrix.mapRect(QRectF(0, 0, fInput->width(), fInput->height()));
  auto* out = new QVCoreImage(fInput->image(),
                              _QVRectF{float(mapped.x()), float(mapped.y()), float(mapped.width()), float(mapped.height())},
                              fInput->name());
  out->setColorProfile(fInput->colorProfile());
  return out;
}
