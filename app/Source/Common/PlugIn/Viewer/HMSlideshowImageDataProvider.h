// The slideshow's data provider: it forwards every request to the provider it wraps and keeps
// the image that provider handed out last, the photo the viewer drew, for the slideshow's fades.
#pragma once

#include "QVCoreViewDataProvider.h"

class QVCoreImage;

class HMSlideshowImageDataProvider : public QVCoreViewDataProvider {
 public:
  // Takes a reference to the base (when there is one); no created image yet.
  explicit HMSlideshowImageDataProvider(QVCoreViewDataProvider* base);
  HMSlideshowImageDataProvider(const HMSlideshowImageDataProvider&) = delete;
  HMSlideshowImageDataProvider& operator=(const HMSlideshowImageDataProvider&) = delete;

  // The same as createBaseImage.
  int createImage(QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) override;
  // The base's answers: a zero rectangle, false and nothing without a base.
  _QVRectF origImageRectAt100() override;
  _QVRectF filteredImageRectAt100() override;
  bool imageLoaded() override;
  void invalidateCache() override;

  // The base's createImage with the same request and slot; whatever the slot then holds (null
  // too) becomes the created image; the base's code, unchanged. Without a base: 1026, the slot
  // untouched and the created image dropped.
  int createBaseImage(QVCoreStackCreateImageParams& params, QVCoreImage*& outImage);

  // The provider wrapped (a reference taken before the old one goes).
  void setBaseImageProvider(QVCoreViewDataProvider* base);
  QVCoreViewDataProvider* baseImageProvider() const { return fBase; }
  // The image the base handed out last (borrowed; null when it gave none).
  QVCoreImage* createdImage() const { return fCreated; }
  void _setCreatedImage(QVCoreImage* image);

 protected:
  ~HMSlideshowImageDataProvider() override;

 private:
  QVCoreImage* fCreated = nullptr;
  QVCoreViewDataProvider* fBase = nullptr;
};
