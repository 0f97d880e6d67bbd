// One slide of the quick slideshow: the photo's key, the best picture reported for it (one
// reference held) and the pixel size of the preview that picture was rendered from.
#pragma once

#include "QVCoreTypes.h"
#include "QVExploreKey.h"

class QVCoreImage;

class BRSlideshowSlideData {
 public:
  BRSlideshowSlideData() = default;
  BRSlideshowSlideData(const QVExploreKey& key, QVCoreImage* image, const _QVSize& size);
  BRSlideshowSlideData(const BRSlideshowSlideData& other);
  BRSlideshowSlideData& operator=(const BRSlideshowSlideData& other);
  ~BRSlideshowSlideData();

  // Key and size copied, a reference taken to image (null: none) before the old one goes.
  void setSlideData(const QVExploreKey& key, QVCoreImage* image, const _QVSize& size);
  void setQVCoreImage(QVCoreImage* image);
  // A new reference for the caller to release, or null.
  QVCoreImage* copyQVCoreImage() const;

  const QVExploreKey& key() const { return fKey; }
  QVCoreImage* image() const { return fImage; }
  const _QVSize& size() const { return fSize; }

 private:
  QVExploreKey fKey;
  QVCoreImage* fImage = nullptr;
  _QVSize fSize{0, 0};
};
