// Image pools and their C interface.
#include "CImagePool.h"

#include <new>

#include "CImageRec.h"
#include "QVBase.h"
#include "QVGeometry.h"
#include "QVGuard.h"
#include "QVImage.h"

ImagePool::ImagePool() { fImages = CFArrayCreateMutable(kCFAllocatorDefault, 0, QVUtilsGetArrayCallbacks()); }

ImagePool::~ImagePool() {
  if (fImages) CFRelease(fImages);
}

int32_t ImagePool::Count() const { return fImages ? static_cast<int32_t>(CFArrayGetCount(fImages)) : 0; }

int ImagePool::MakeImage(struct __QVImage** outImage) const {
  return QVImageCreateWithParams2(fRect, fDepth, fPlanes, fColorSpace, fTransparency, kQVImageDataSourceUnset,
                                  outImage);
}

int ImagePool::update(int32_t count, const _QVRect& rect, int32_t depth, int32_t planes, QVColorSpaceType colorSpace,
                      int32_t transparency) {
  if (!fImages) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  if (!QVRectEqual(rect, fRect) || depth != fDepth || planes != fPlanes || colorSpace != fColorSpace ||
      transparency != fTransparency) {
    fRect = rect;
    fDepth = depth;
    fPlanes = planes;
    fColorSpace = colorSpace;
    fTransparency = transparency;
    CFArrayRemoveAllValues(fImages);
  }
  while (Count() < count) {
    QVImageRef image = nullptr;
    int err = MakeImage(&image);
    if (err == 0) err = ImageOf(image)->SetKeepResident(1);
    if (err == 0) err = QVImageFill(image, 0xFF);
    if (err == 0) CFArrayAppendValue(fImages, image);
    if (image) QVImageRelease(image);
    if (err != 0) {
      QV_LOG_EVENT(err);
      return err;
    }
  }
  return 0;
}

int ImagePool::acquire(struct __QVImage** outImage) {
  *outImage = nullptr;
  if (Count() == 0) {
    const int err = MakeImage(outImage);
    QV_LOG_EVENT(err);
    return err;
  }
  auto* image = static_cast<QVImageRef>(const_cast<void*>(CFArrayGetValueAtIndex(fImages, 0)));
  QVImageRetain(image);
  CFArrayRemoveValueAtIndex(fImages, 0);
  QVImageSetKeepResident(image, 0);
  *outImage = image;
  return 0;
}

extern "C" {

int QVImagePoolCreate(QVImagePoolRef* outPool) {
  QV_REQUIRE_ARG(outPool, kQVResultBadParam);
  *outPool = nullptr;
  auto* pool = new (std::nothrow) ImagePool();
  if (!pool) {
    QV_LOG_EVENT(kQVResultNoMemory);
    return kQVResultNoMemory;
  }
  *outPool = reinterpret_cast<QVImagePoolRef>(pool);
  return 0;
}

void QVImagePoolRetain(QVImagePoolRef pool) {
  QV_REQUIRE_ARG(pool, );
  PoolOf(pool)->AddRef();
}

void QVImagePoolRelease(QVImagePoolRef pool) {
  QV_REQUIRE_ARG(pool, );
  PoolOf(pool)->Release();
}

int QVImagePoolUpdate(QVImagePoolRef pool, int32_t count, _QVRect rect, int32_t depth, int32_t planes,
                      QVColorSpaceType colorSpace, int32_t transparency) {
  QV_REQUIRE_ARG(pool, kQVResultBadParam);
  return QVGuard([&]() -> int { return PoolOf(pool)->update(count, rect, depth, planes, colorSpace, transparency); });
}

int QVImagePoolAcquire(QVImagePoolRef pool, struct __QVImage** outImage) {
  QV_REQUIRE_ARG(outImage, kQVResultBadParam);
  *outImage = nullptr;
  QV_REQUIRE_ARG(pool, kQVResultBadParam);
  return QVGuard([&]() -> int { return PoolOf(pool)->acquire(outImage); });
}

}  // extern "C"
