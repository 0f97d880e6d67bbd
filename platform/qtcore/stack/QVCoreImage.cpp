// The counted image of renders and data providers: retains its pixels, never copies them.
#include "QVCoreImage.h"

namespace {
const QString& DefaultName() {
  static const QString name = QStringLiteral("static_image");
  return name;
}
}  // namespace

QVCoreImage::QVCoreImage(QVImageRef pixels) : fName(DefaultName()) {
  if (pixels) {
    fPixels = QVImageRetain(pixels);
    const _QVRect bounds = QVImageGetBounds(pixels);
    fExtent = {float(bounds.x), float(bounds.y), float(bounds.width), float(bounds.height)};
  }
}

QVCoreImage::QVCoreImage(QVImageRef pixels, const _QVRectF& extent, const QString& name)
    : fExtent(extent), fName(name) {
  if (pixels) fPixels = QVImageRetain(pixels);
}

QVCoreImage::~QVCoreImage() {
  if (fPixels) QVImageRelease(fPixels);
}

QVImageRef QVCoreImage::copyImage() const { return fPixels ? QVImageRetain(fPixels) : nullptr; }

int32_t QVCoreImage::width() const { return fPixels ? QVImageGetWidth(fPixels) : 0; }

int32_t QVCoreImage::height() const { return fPixels ? QVImageGetHeight(fPixels) : 0; }
