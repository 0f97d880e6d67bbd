// The slideshow's data provider: requests forwarded to the wrapped provider, its last image kept.
#include "HMSlideshowImageDataProvider.h"

#include "QVCoreImage.h"

// Wraps another provider and passes view requests on to it, holding a counted reference on that
// base and another on the image it last gave out. Image requests run through createBaseImage,
// which records the result; the rectangle, loaded and cache calls go straight through and leave
// the kept image alone. Changing the base does not clear the kept image either, so it can stem
// from the former base until the next image request.
HMSlideshowImageDataProvider::HMSlideshowImageDataProvider(QVCoreViewDataProvider* base) {
  setBaseImageProvider(base);
}

HMSlideshowImageDataProvider::~HMSlideshowImageDataProvider() {
  setBaseImageProvider(nullptr);
  _setCreatedImage(nullptr);
}

void HMSlideshowImageDataProvider::setBaseImageProvider(QVCoreViewDataProvider* base) {
  // Taking the new reference first keeps the object alive when the same base is set again.
  if (base) base->AddRef();
  if (fBase) fBase->Release();
  fBase = base;
}

void HMSlideshowImageDataProvider::_setCreatedImage(QVCoreImage* image) {
  if (image) image->AddRef();
  if (fCreated) fCreated->Release();
  fCreated = image;
}

int HMSlideshowImageDataProvider::createImage(QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) {
  return createBaseImage(params, outImage);
}

int HMSlideshowImageDataProvider::createBaseImage(QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) {
  if (!fBase) {
    _setCreatedImage(nullptr);
    return kQVResultInvalidRequest;
  }
  const int err = fBase->createImage(params, outImage);
  // _setCreatedImage adds a reference of its own, so the one handed to the caller through outImage
  // is not used up.
  _setCreatedImage(outImage);
  return err;
}

_QVRectF HMSlideshowImageDataProvider::origImageRectAt100() {
  return fBase ? fBase->origImageRectAt100() : _QVRectF{0, 0, 0, 0};
}

_QVRectF HMSlideshowImageDataProvider::filteredImageRectAt100() {
  return fBase ? fBase->filteredImageRectAt100() : _QVRectF{0, 0, 0, 0};
}

bool HMSlideshowImageDataProvider::imageLoaded() { return fBase && fBase->imageLoaded(); }

void HMSlideshowImageDataProvider::invalidateCache() {
  if (fBase) fBase->invalidateCache();
}
