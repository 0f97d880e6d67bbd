// Image handles: blits between images, resizing, crops and added channels, fills and the
// in-place sample and alpha conversions of the records.
#include "QVGuard.h"
#include "QVImageHandle.h"

namespace {

// A record operation that hands out a new record through outImage.
template <class F>
int ImageForwardCreate(QVImageRef image, QVImageRef* outImage, F&& body) {
  // The out pointer is checked and cleared before the image is, so a null image still leaves the
  // caller a null handle.
  QV_REQUIRE_ARG(outImage, kQVResultBadParam);
  *outImage = nullptr;
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  return ImageHandleForward([&] {
    CImageRec* made = nullptr;
    // The body writes to a local pointer and not to outImage, so a record made by an operation
    // that then fails is released below and never reaches the caller. On success its reference
    // passes to the caller.
    int err = body(ImageOf(image), &made);
    if (err == 0)
      *outImage = HandleOf(made);
    else if (made)
      made->Release();
    return err;
  });
}

}  // namespace

extern "C" {

// The destination's record does the work, so the argument order turns round: Blit2 is called on
// the destination with dstRect first, then the source and srcRect. Both handles must be non-null,
// while progress may be null, as QVImageBlit shows.
int QVImageBlit3(QVImageRef source, _QVRect srcRect, QVImageRef destination, _QVRect dstRect, int32_t option,
                 QVBlitMode mode, struct __QVProgress* progress) {
  QV_REQUIRE_ARG(source, kQVResultBadParam);
  QV_REQUIRE_ARG(destination, kQVResultBadParam);
  return ImageHandleForward(
      [&] { return ImageOf(destination)->Blit2(dstRect, ImageOf(source), srcRect, option, mode, progress); });
}

// Fixes option at 1; callers that need another value use QVImageBlit3.
int QVImageBlit2(QVImageRef source, _QVRect srcRect, QVImageRef destination, _QVRect dstRect, QVBlitMode mode,
                 struct __QVProgress* progress) {
  return QVImageBlit3(source, srcRect, destination, dstRect, 1, mode, progress);
}

int QVImageBlit(QVImageRef source, _QVRect srcRect, QVImageRef destination, _QVRect dstRect, QVBlitMode mode) {
  return QVImageBlit3(source, srcRect, destination, dstRect, 1, mode, nullptr);
}

// Changes the record behind the handle instead of making a new one, so everyone who retained this
// image sees the new size.
int QVImageResize(QVImageRef image, _QVRect rect, QVResizeMode mode) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  return ImageHandleForward([&] { return ImageOf(image)->Resize(rect, mode); });
}

// The source handle keeps its own reference; the crop arrives as a separate handle that the caller
// releases.
int QVImageCreateCrop(QVImageRef image, _QVRect rect, QVImageRef* outImage) {
  return ImageForwardCreate(image, outImage, [&](CImageRec* r, CImageRec** out) { return r->CreateCrop(rect, out); });
}

int QVImageCreateCopyAddingChannels(QVImageRef image, int32_t channels, QVImageRef* outImage) {
  return ImageForwardCreate(image, outImage,
                            [&](CImageRec* r, CImageRec** out) { return r->CreateCopyAddingChannels(channels, out); });
}

int QVImageFill(QVImageRef image, uint8_t value) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  return ImageHandleForward([&] { return ImageOf(image)->Fill(value); });
}

// Only the pointers are checked here; lo and hi go to the record as given.
int QVImageFillColor(QVImageRef image, const float* values, int32_t lo, int32_t hi) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  QV_REQUIRE_ARG(values, kQVResultBadParam);
  return ImageHandleForward([&] { return ImageOf(image)->FillColor(values, lo, hi); });
}

int QVImageFillTransparent(QVImageRef image) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  return ImageHandleForward([&] { return ImageOf(image)->FillTransparent(); });
}

int QVImageFillCheckerboard(QVImageRef image, int32_t size, float red, float green, float blue) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  return ImageHandleForward([&] { return ImageOf(image)->FillCheckerboard(size, red, green, blue); });
}

// Like the conversions below, this works on the record in place, so holders of the same handle
// share the result. Make a copy with QVImageCreateCopy first if the old samples are still needed.
int QVImageConvertToPremultipliedAlpha(QVImageRef image) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  return ImageHandleForward([&] { return ImageOf(image)->ConvertToPremultipliedAlpha(); });
}

int QVImageConvertToMask(QVImageRef image) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  return ImageHandleForward([&] { return ImageOf(image)->ConvertToMask(); });
}

// With the scale helpers of ImageSampleIO.h, 0x8000 becomes 0xFFFF and 0x4000 becomes 0x7FFF. The
// conversion does not mark its samples here, so the caller has to know which scale they are in
// before asking for it.
int QVImageConvert8000ToFFFF(QVImageRef image) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  return ImageHandleForward([&] { return ImageOf(image)->Convert8000toFFFF(); });
}

// The way back rounds: by the same helpers 0xFFFF gives 0x8000 and 0x7FFF gives 0x4000, so these
// two values survive a trip in both directions.
int QVImageConvertFFFFTo8000(QVImageRef image) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  return ImageHandleForward([&] { return ImageOf(image)->ConvertFFFFto8000(); });
}

}  // extern "C"
