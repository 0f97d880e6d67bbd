// The viewer's data provider of one finished image (a preview, a cached photo, an error picture):
// its mip levels serve every magnification, mapped from the photo's full size onto the image.
#pragma once

#include <QImage>

#include <cstdint>
#include <functional>
#include <mutex>
#include <vector>

#include "QVCoreStackMips.h"
#include "QVCoreTypes.h"
#include "QVCoreViewDataProvider.h"
#include "QVDocumentTypes.h"
#include "QVExploreKey.h"
#include "QVImage.h"

class HMImageDataProvider : public QVCoreViewDataProvider {
 public:
  // Empty: no image, a zero original rectangle, an empty key, an empty mip stack.
  HMImageDataProvider();
  HMImageDataProvider(const HMImageDataProvider&) = delete;
  HMImageDataProvider& operator=(const HMImageDataProvider&) = delete;

  // The level of the mip stack for the request's scale (relative to the photo's original size),
  // mapped onto the loaded image, scaled once more when the request's extra scale is on; named
  // "static_image", a new reference in outImage. The stack's code otherwise (logged unless
  // cancelled), outImage untouched.
  int createImage(QVCoreStackCreateImageParams& params, QVCoreImage*& outImage) override;
  // Both the stored original rectangle.
  _QVRectF origImageRectAt100() override;
  _QVRectF filteredImageRectAt100() override;
  bool imageLoaded() override;
  // Nothing is kept beyond the mip stack.
  void invalidateCache() override;
  // Stores the photo's rectangle at 100 %, turned to the orientation of the loaded image (width
  // and height swapped when one is landscape and the other portrait; a square never swaps).
  virtual void setOriginalRect(const _QVRectF& rect);

  // The image shown (a reference of its own taken before the old one goes; the same image again is
  // safe): its levels are built here, on the calling thread. Null empties the provider.
  void setImage(QVImageRef image);
  // As setImage, but the levels below the image are built on a pool thread (the view's first
  // picture leaves the main thread free): until they are in, every request is served from the
  // image itself, and a request's ready callback runs once they are in (from that thread).
  void setImageLevelsInBackground(QVImageRef image);
  // Whether the levels of the image shown are all in (true with no image).
  bool levelsReady() const;
  QVImageRef image() const { return fImage; }
  // Turns the image from one orientation to another; on success the original rectangle becomes
  // (0, 0, the new size) and the levels are built anew. 0, or the turn's code (logged unless
  // cancelled) with everything as it was.
  int rotate(QVMetaDataOrientation oldOrientation, QVMetaDataOrientation newOrientation, _QVSize newSize);

  // A new image (one reference) holding a picture as 8-bit RGB, or null (logged) when it cannot
  // be made; the pictures the preview service keeps become images this way.
  static QVImageRef createImageFromPicture(const QImage& picture);

  // The catalogue key of the photo shown; written by the detail view.
  QVExploreKey key;

 protected:
  ~HMImageDataProvider() override;
  // The level of the mip stack for a magnification relative to the loaded image, and the turned
  // copy of an image: the stack's and the core's; tests make them fail.
  virtual int levelForMag(const QString& renderID, float magnification, QVCoreImage*& image);
  virtual int createRotatedImage(QVImageRef image, QVCoreRotateDirection direction, QVImageRef* outImage);

 private:
  // The stack serving requests now (one reference for the caller) and whether its levels are
  // still being built.
  QVRef<QVCoreStackMips> currentMips(bool* pending = nullptr) const;
  void install(QVImageRef image, bool lazily);
  QVImageRef fImage = nullptr;
  _QVRectF fOriginal{0, 0, 0, 0};
  // Guards the stack's pointer, the image's serial, the pending flag and the waiting callbacks.
  mutable std::mutex fMipsLock;
  QVRef<QVCoreStackMips> fMips;
  uint64_t fImageSerial = 0;
  bool fLevelsPending = false;
  std::vector<std::function<void()>> fWaiting;
};
