// Image handles: creation of images of each storage kind, memory images over a caller's
// buffer, the stream form, copies and the reference count.
#include "QVImage.h"

#include <new>

#include "CImageRecFile.h"
#include "CImageRecMemory.h"
#include "CImageRecSink.h"
#include "QVGuard.h"
#include "QVImageHandle.h"

// Builds image records of each storage kind and gives them out as opaque handles whose lifetime is
// a reference count. The creation functions hold a new record in a QVRef while it is initialised
// and detach it into the handle only after success, so an early return leaves nothing for the
// caller to release. The general creators all end in ImageHandleCreate, while caller-owned memory,
// row sinks and streams have their own paths because they need a buffer, callback or stream as
// well. QVImageRetain and QVImageRelease then move the count on a finished handle.
int ImageHandleCreate(const _QVRect& bounds, int32_t depth, int32_t channels, QVColorSpaceType colorSpace,
                      int32_t transparency, QVImageDataSourceType kind, QVImageRef* outImage) {
  QV_REQUIRE_ARG(outImage, kQVResultBadParam);
  *outImage = nullptr;
  CImageRec* made = nullptr;
  // The type given to Initialize differs from kind in one case: an unset kind becomes tiled.
  // QVImageCreateWithParams relies on this, as it passes the unset kind and so gets a
  // CImageRecFile of tiled type.
  QVImageDataSourceType type = kind;
  switch (kind) {
    case kQVImageDataSourceMemory:
      made = new (std::nothrow) CImageRecMemory();
      break;
    case kQVImageDataSourceSolidFill:
      made = new (std::nothrow) CImageRecSolidFill();
      break;
    case kQVImageDataSourceUnset:
    case kQVImageDataSourceTiled:
      made = new (std::nothrow) CImageRecFile();
      type = kQVImageDataSourceTiled;
      break;
    // A row sink kind also ends here, since a sink cannot exist without the callback that
    // QVImageCreateRowSink takes.
    default:
      QV_LOG_EVENT(kQVResultBadParam);
      return kQVResultBadParam;
  }
  // The nothrow form of new returns null when memory runs out, so this one test serves all three
  // record classes.
  if (!made) {
    QV_LOG_EVENT(kQVResultNoMemory);
    return kQVResultNoMemory;
  }
  QVRef<CImageRec> record(made);
  if (int err = record->Initialize(bounds, depth, channels, colorSpace, transparency, type, true)) {
    QV_LOG_EVENT(err);
    return err;
  }
  *outImage = HandleOf(record.Detach());
  return 0;
}

// Takes depth, plane count, colour space and transparency from image, but bounds and kind from the
// caller; no pixels are copied. The handle is read without a check, so it must not be null.
int ImageHandleCreateLike(QVImageRef image, const _QVRect& bounds, QVImageDataSourceType kind, QVImageRef* outImage) {
  CImageRec* r = ImageOf(image);
  return ImageHandleCreate(bounds, r->GetDepth(), r->GetNumPlanes(), r->GetColorSpaceType(), r->GetTransparency(), kind,
                           outImage);
}

extern "C" {

// The record is handed out without a call to Initialize, unlike those of the other creators.
QVImageRef QVImageCreate(void) { return HandleOf(new (std::nothrow) CImageRecMemory()); }

int QVImageCreateWithParams2(_QVRect bounds, int32_t depth, int32_t channels, QVColorSpaceType colorSpace,
                             int32_t transparency, QVImageDataSourceType kind, QVImageRef* outImage) {
  return ImageHandleCreate(bounds, depth, channels, colorSpace, transparency, kind, outImage);
}

int QVImageCreateWithParams(_QVRect bounds, int32_t depth, int32_t channels, QVImageRef* outImage) {
  return ImageHandleCreate(bounds, depth, channels, kQVColorSpaceUnset, 0, kQVImageDataSourceUnset, outImage);
}

int QVImageCreateWithParams3(const _QVImageCreateParams* params, QVImageRef* outImage) {
  QV_REQUIRE_ARG(params, kQVResultBadParam);
  int err = ImageHandleCreate(params->bounds, params->depth, params->channels, params->colorSpaceType,
                              params->transparency, params->dataSourceType, outImage);
  QV_LOG_EVENT(err);
  return err;
}

// Fills the structure that QVImageCreateWithParams3 reads, so the result can be passed back to
// make an image of the same shape without its pixels. That does not work for a row sink type,
// which ImageHandleCreate refuses.
int QVImageGetCreateParams(QVImageRef image, _QVImageCreateParams* outParams) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  QV_REQUIRE_ARG(outParams, kQVResultBadParam);
  CImageRec* r = ImageOf(image);
  outParams->bounds = r->GetBounds();
  outParams->depth = r->GetDepth();
  outParams->channels = r->GetNumPlanes();
  outParams->colorSpaceType = r->GetColorSpaceType();
  outParams->transparency = r->GetTransparency();
  outParams->dataSourceType = r->GetDataSourceType();
  return 0;
}

int QVImageCreateMemory(_QVRect bounds, int32_t depth, int32_t channels, QVColorSpaceType colorSpace,
                        int32_t transparency, void* buffer, QVImageRef* outImage) {
  QV_REQUIRE_ARG(outImage, kQVResultBadParam);
  if (!buffer) {
    QV_LOG_EVENT(kQVResultInvalidRequest);
    return kQVResultInvalidRequest;
  }
  *outImage = nullptr;
  QVRef<CImageRecMemory> record(new (std::nothrow) CImageRecMemory());
  if (!record) {
    QV_LOG_EVENT(kQVResultNoMemory);
    return kQVResultNoMemory;
  }
  // The last argument is false here and true in ImageHandleCreate: the pixels of this image come
  // from the caller through SetBuffer.
  if (int err =
          record->Initialize(bounds, depth, channels, colorSpace, transparency, kQVImageDataSourceMemory, false)) {
    QV_LOG_EVENT(err);
    return err;
  }
  // The buffer is attached only after Initialize has succeeded, so on a failure the record never
  // knew of it and it stays the caller's to free.
  record->SetBuffer(buffer);
  *outImage = HandleOf(record.Detach());
  return 0;
}

// Works on memory records alone, found by the dynamic cast; another kind gives kQVResultBadParam,
// whereas a null image gives kQVResultInvalidRequest. The callback itself is passed on unchecked.
int QVImageSetFreeCB(QVImageRef image, QVImageFreeCallback callback) {
  if (!image) {
    QV_LOG_EVENT(kQVResultInvalidRequest);
    return kQVResultInvalidRequest;
  }
  auto* memory = dynamic_cast<CImageRecMemory*>(ImageOf(image));
  if (!memory) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  memory->SetFreeCallback(callback);
  return 0;
}

int QVImageCreateRowSink(_QVRect bounds, int32_t depth, int32_t channels, QVColorSpaceType colorSpace,
                         int32_t transparency, QVImageRowSinkCallback callback, void* refCon, QVImageRef* outImage) {
  QV_REQUIRE_ARG(outImage, kQVResultBadParam);
  *outImage = nullptr;
  // Tested after outImage is cleared, so a missing callback leaves the caller with a null handle
  // and not an old value.
  QV_REQUIRE_ARG(callback, kQVResultBadParam);
  QVRef<CImageRecSink> record(new (std::nothrow) CImageRecSink(callback, refCon));
  if (!record) {
    QV_LOG_EVENT(kQVResultNoMemory);
    return kQVResultNoMemory;
  }
  if (int err = record->Initialize(bounds, depth, channels, colorSpace, transparency, kQVImageDataSourceRowSink, false))
    return err;
  *outImage = HandleOf(record.Detach());
  return 0;
}

// An image that is not a row sink has nothing to finish and gives 0, so callers need not know the
// kind before calling.
int QVImageFinishRows(QVImageRef image) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  auto* sink = dynamic_cast<CImageRecSink*>(ImageOf(image));
  return sink ? QVGuard([&] { return sink->Finish(); }) : 0;
}

// The unnamed second parameter is ignored.
int QVImageCreateFromStream(struct __QVStream* stream, void*, QVImageRef* outImage) {
  QV_REQUIRE_ARG(outImage, kQVResultBadParam);
  *outImage = nullptr;
  QV_REQUIRE_ARG(stream, kQVResultBadParam);
  return QVGuard([&]() -> int {
    // Plain new throws when memory runs out, so no null test follows; the allocation has to stay
    // inside the QVGuard body for that reason.
    QVRef<CImageRecFile> record(new CImageRecFile());
    if (int err = record->Initialize(stream)) {
      QV_LOG_EVENT(err);
      return err;
    }
    *outImage = HandleOf(record.Detach());
    return 0;
  });
}

// A null image counts as success with nothing written, and is tested before the stream: null for
// both also gives 0.
int QVImageSaveToStream(QVImageRef image, struct __QVStream* stream) {
  if (!image) return 0;
  QV_REQUIRE_ARG(stream, kQVResultBadParam);
  return ImageHandleForward([&] { return ImageOf(image)->Save(stream); });
}

int QVImageCreateCopy(QVImageRef image, QVImageRef* outImage) {
  QV_REQUIRE_ARG(outImage, kQVResultBadParam);
  *outImage = nullptr;
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  return QVGuard([&]() -> int {
    CImageRec* copy = nullptr;
    int err = ImageOf(image)->CreateCopy(&copy);
    QV_LOG_EVENT(err);
    // The handle is stored only for a zero result, so outImage is still null after a failed copy.
    // A successful copy carries its own reference, which the caller releases.
    if (err == 0) *outImage = HandleOf(copy);
    return err;
  });
}

// Returns the handle it was given, so a call can stand inside an assignment. Each retain must be
// matched by one QVImageRelease.
QVImageRef QVImageRetain(QVImageRef image) {
  QV_REQUIRE_ARG(image, nullptr);
  ImageOf(image)->AddRef();
  return image;
}

void QVImageRelease(QVImageRef image) {
  // The empty second argument is the return value of a void function.
  QV_REQUIRE_ARG(image, );
  ImageOf(image)->Release();
}

}  // extern "C"
