// Helpers shared by the image handle functions: the record behind a handle, records of each
// storage kind, and the answer of functions that may hand back their own source image.
#pragma once

#include "CImageRec.h"
#include "QVGuard.h"
#include "QVImage.h"

// A new initialised record with its storage: kind 1 memory, 3 solid fill, 0 and 2 paged;
// any other kind is refused with 1005. *outImage is set to null first.
int ImageHandleCreate(const _QVRect& bounds, int32_t depth, int32_t channels, QVColorSpaceType colorSpace,
                      int32_t transparency, QVImageDataSourceType kind, QVImageRef* outImage);

// The parameters of an existing image with another storage kind or bounds, made again.
int ImageHandleCreateLike(QVImageRef image, const _QVRect& bounds, QVImageDataSourceType kind, QVImageRef* outImage);

// Hands the image itself out with one more reference; 0.
inline int ImageHandleSame(QVImageRef image, QVImageRef* outImage) {
  ImageOf(image)->AddRef();
  *outImage = image;
  return 0;
}

// Holds a new image until it is handed out; an early return releases it.
class ImageHandleHolder {
 public:
  ImageHandleHolder() = default;
  ImageHandleHolder(const ImageHandleHolder&) = delete;
  ImageHandleHolder& operator=(const ImageHandleHolder&) = delete;
  ~ImageHandleHolder() {
    if (fImage) QVImageRelease(fImage);
  }
  QVImageRef* out() { return &fImage; }
  QVImageRef get() const { return fImage; }
  // Hands the image to *outImage; 0.
  int HandOut(QVImageRef* outImage) {
    *outImage = fImage;
    fImage = nullptr;
    return 0;
  }

 private:
  QVImageRef fImage = nullptr;
};

// A record operation behind the C interface: exceptions become codes (-108 for memory) and
// a failure is logged again at this level.
template <class F>
int ImageHandleForward(F&& body) {
  return QVGuard([&]() -> int {
    const int err = body();
    QV_LOG_EVENT(err);
    return err;
  });
}
