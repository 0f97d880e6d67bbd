// Image handles: the record's properties through getters and setters, and the plane-bytes
// change with the sizes that follow from it.
#include <algorithm>

#include "CImageRecFile.h"
#include "QVGuard.h"
#include "QVImageHandle.h"

// Lets C callers read and change an image record through its handle: a null handle is dealt with
// first, then ImageOf yields the record whose method does the work. Plain properties come from two
// macros, and calls with their own null rule or a result code are written out. ChangePlaneBytes,
// behind QVImageSetPlaneBytes, must run before the image has storage, because it only rewrites the
// derived sizes and converts no pixels.
int CImageRec::ChangePlaneBytes(int32_t planeBytes) {
  if (planeBytes != 1 && planeBytes != 2 && planeBytes != 4) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  StMutexLocker lock(fMutex);
  // Storage laid out for the old sample size would no longer match the sizes.
  auto* paged = dynamic_cast<CImageRecFile*>(this);
  // A CImageRecFile is judged by its tile count, any other record by whether LockBuffer returns a
  // pointer. That successful lock has to be undone before either return below.
  const bool hasStorage = paged ? paged->GetTileCount() > 0 : LockBuffer() != nullptr;
  if (!paged && hasStorage) UnlockBuffer();
  if (hasStorage) {
    QV_LOG_EVENT(kQVResultUnsupported);
    return kQVResultUnsupported;
  }
  fPlaneBytes = planeBytes;
  fDepth = planeBytes * 8;
  // The plane range includes both ends. With planeBytes 2, planes 0 to 3 and width 100, the depth
  // is 16, a column takes 2 * 4 = 8 bytes and a row 8 * 100 = 800.
  fColBytes = planeBytes * (fHiPlane - fLoPlane + 1);
  // Widening before the product keeps a long row from overflowing 32 bits.
  fRowBytes = int64_t{fColBytes} * fBounds.width;
  return 0;
}

// A getter that answers neutral (and logs 1005) for a null image.
#define QV_IMAGE_GETTER(Type, Name, neutral, expr) \
  Type Name(QVImageRef image) {                    \
    QV_REQUIRE_ARG(image, neutral);                \
    return expr;                                   \
  }
// A setter that does nothing (and logs 1005) for a null image.
#define QV_IMAGE_SETTER(Type, Name, Method) \
  void Name(QVImageRef image, Type value) { \
    QV_REQUIRE_ARG(image, );                \
    ImageOf(image)->Method(value);          \
  }

extern "C" {

// The extra parentheses keep the rectangle's commas from splitting the macro arguments. The IDs
// and RefCon2 answer -1 for a null image, so 0 stays usable as a value.
QV_IMAGE_GETTER(_QVRect, QVImageGetBounds, (_QVRect{0, 0, 0, 0}), ImageOf(image)->GetBounds())
QV_IMAGE_GETTER(int32_t, QVImageGetWidth, 0, ImageOf(image)->GetWidth())
QV_IMAGE_GETTER(int32_t, QVImageGetHeight, 0, ImageOf(image)->GetHeight())
QV_IMAGE_GETTER(int32_t, QVImageGetLoPlane, 0, ImageOf(image)->GetLoPlane())
QV_IMAGE_GETTER(int32_t, QVImageGetHiPlane, 0, ImageOf(image)->GetHiPlane())
QV_IMAGE_GETTER(int32_t, QVImageGetNumPlanes, 0, ImageOf(image)->GetNumPlanes())
QV_IMAGE_GETTER(int32_t, QVImageGetPlaneBytes, 0, ImageOf(image)->GetPlaneBytes())
QV_IMAGE_GETTER(int32_t, QVImageGetColBytes, 0, ImageOf(image)->GetColBytes())
QV_IMAGE_GETTER(int32_t, QVImageGetRowBytes, 0, static_cast<int32_t>(ImageOf(image)->GetRowBytes()))
QV_IMAGE_GETTER(int32_t, QVImageGetSize, 0, static_cast<int32_t>(ImageOf(image)->GetSize()))
QV_IMAGE_GETTER(int32_t, QVImageGetDepth, 0, ImageOf(image)->GetDepth())
QV_IMAGE_GETTER(double, QVImageGetRate, 0.0, ImageOf(image)->GetRate())
QV_IMAGE_GETTER(int16_t, QVImageGetPadding, 0, ImageOf(image)->GetPadding())
QV_IMAGE_GETTER(int32_t, QVImageGetType, 0, ImageOf(image)->GetType())
QV_IMAGE_GETTER(QVColorSpaceType, QVImageGetColorSpaceType, 0, ImageOf(image)->GetColorSpaceType())
QV_IMAGE_GETTER(int32_t, QVImageGetTransparency, 0, ImageOf(image)->GetTransparency())
QV_IMAGE_GETTER(QVImageDataSourceType, QVImageGetDataSourceType, 0, ImageOf(image)->GetDataSourceType())
QV_IMAGE_GETTER(int32_t, QVImageGetID, -1, ImageOf(image)->GetID())
QV_IMAGE_GETTER(int32_t, QVImageGetInternalID, -1, ImageOf(image)->GetInternalID())
QV_IMAGE_GETTER(void*, QVImageGetRefCon, nullptr, ImageOf(image)->GetRefCon())
QV_IMAGE_GETTER(int32_t, QVImageGetRefCon2, -1, ImageOf(image)->GetRefCon2())
QV_IMAGE_GETTER(int32_t, QVImageGetMipLevel, 0, ImageOf(image)->GetMipLevel())

QV_IMAGE_SETTER(double, QVImageSetRate, SetRate)
QV_IMAGE_SETTER(int16_t, QVImageSetPadding, SetPadding)
QV_IMAGE_SETTER(int32_t, QVImageSetType, SetType)
QV_IMAGE_SETTER(QVColorSpaceType, QVImageSetColorSpaceType, SetColorSpaceType)
QV_IMAGE_SETTER(int32_t, QVImageSetTransparency, SetTransparency)
QV_IMAGE_SETTER(int32_t, QVImageSetID, SetID)
QV_IMAGE_SETTER(void*, QVImageSetRefCon, SetRefCon)
QV_IMAGE_SETTER(int32_t, QVImageSetRefCon2, SetRefCon2)
QV_IMAGE_SETTER(int32_t, QVImageSetMipLevel, SetMipLevel)
QV_IMAGE_SETTER(CFStringRef, QVImageSetName, SetName)

int QVImageAdjustBounds(QVImageRef image, _QVRect bounds, int32_t lo, int32_t hi) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  return ImageHandleForward([&] { return ImageOf(image)->AdjustBounds(bounds, lo, hi); });
}

void QVImageAdjustOrigin(QVImageRef image, _QVPoint origin) {
  QV_REQUIRE_ARG(image, );
  ImageOf(image)->AdjustOrigin(origin);
}

int QVImageSetPlaneBytes(QVImageRef image, int32_t planeBytes) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  return ImageOf(image)->ChangePlaneBytes(planeBytes);
}

// Unlike the macro getters, this one answers a null image without logging.
CFStringRef QVImageGetName(QVImageRef image) { return image ? ImageOf(image)->GetName() : nullptr; }

// Only a null outBurned is an error. A null image still returns 0 and leaves *outBurned untouched,
// so the caller must initialise it.
int QVImageGetLensCorrectionBurned(QVImageRef image, bool* outBurned) {
  QV_REQUIRE_ARG(outBurned, kQVResultBadParam);
  if (image) *outBurned = ImageOf(image)->GetLensCorrectionBurned();
  return 0;
}

int QVImageSetLensCorrectionBurned(QVImageRef image, bool burned) {
  if (image) ImageOf(image)->SetLensCorrectionBurned(burned);
  return 0;
}

// A null handle equals nothing, not even another null.
bool QVImageEqual(QVImageRef a, QVImageRef b) {
  if (!a || !b) return false;
  return ImageOf(a)->Equal(ImageOf(b));
}

}  // extern "C"
