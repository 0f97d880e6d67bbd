// The slide record's reference keeping: every holder of a picture owns one reference to it.
#include "BRSlideshowSlideData.h"

#include "QVCoreImage.h"

// Keeps the reference count right for each slide record. Constructors, assignment and destructor
// all go through setQVCoreImage, the one place that changes fImage; its null initial value lets
// constructors share that path.
BRSlideshowSlideData::BRSlideshowSlideData(const QVExploreKey& key, QVCoreImage* image, const _QVSize& size) {
  setSlideData(key, image, size);
}

BRSlideshowSlideData::BRSlideshowSlideData(const BRSlideshowSlideData& other) {
  setSlideData(other.fKey, other.fImage, other.fSize);
}

BRSlideshowSlideData& BRSlideshowSlideData::operator=(const BRSlideshowSlideData& other) {
  if (this != &other) setSlideData(other.fKey, other.fImage, other.fSize);
  return *this;
}

BRSlideshowSlideData::~BRSlideshowSlideData() { setQVCoreImage(nullptr); }

void BRSlideshowSlideData::setSlideData(const QVExploreKey& key, QVCoreImage* image, const _QVSize& size) {
  fKey = key;
  setQVCoreImage(image);
  fSize = size;
}

void BRSlideshowSlideData::setQVCoreImage(QVCoreImage* image) {
  // Taking the new reference first matters when image is already fImage: a count of 1 goes to 2
  // and back, never reaching 0.
  if (image) image->AddRef();
  if (fImage) fImage->Release();
  fImage = image;
}

QVCoreImage* BRSlideshowSlideData::copyQVCoreImage() const {
  if (fImage) fImage->AddRef();
  return fImage;
}
