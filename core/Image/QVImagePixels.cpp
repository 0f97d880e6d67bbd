// Image handles: pixel reads and writes (clipped and unclipped), reads and writes with
// conversion, tiles in and out, native tiles, keep-resident and purging, bounds reports.
#include <cstdio>

#include "CImageTile.h"
#include "ImageRects.h"
#include "QVGuard.h"
#include "QVImageHandle.h"
#include "QVProcess.h"

namespace {

// Clips rect to the image's bounds, reporting a clip. False when nothing is left.
bool ClipToImage(CImageRec* record, const _QVRect& rect, _QVRect* clipped) {
  // The clipped rectangle is written even when it is empty, so callers must go by the return
  // value.
  const _QVRect bounds = record->GetBounds();
  *clipped = ClipRect(rect, bounds);
  // A partial overhang is reported too, and the report dumps the stack, so callers that regularly
  // pass oversized rectangles pay for it on each call.
  if (!RectEquals(*clipped, rect)) QVImageLogBoundsFail(rect, bounds);
  return !RectIsEmpty(*clipped);
}

// A record operation behind the C interface: exceptions become codes, failures are logged here.
}  // namespace

extern "C" {

// Returns null for a null image. Each lock is to be paired with QVImageUnlockBuffer, as the mask
// conversion does.
void* QVImageLockBuffer(QVImageRef image) { return image ? ImageOf(image)->LockBuffer() : nullptr; }

void QVImageUnlockBuffer(QVImageRef image) {
  if (image) ImageOf(image)->UnlockBuffer();
}

bool QVImageIsContiguous(QVImageRef image) {
  QV_REQUIRE_ARG(image, false);
  return ImageOf(image)->IsContiguous();
}

int QVImageRead2(QVImageRef image, _QVRect rect, int32_t lo, int32_t hi, void* buffer, int64_t rowBytes,
                 QVImageIOFlags flags) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  QV_REQUIRE_ARG(buffer, kQVResultBadParam);
  _QVRect clipped;
  // A rectangle entirely outside the image is a success that leaves the buffer untouched. After a
  // partial clip the buffer is passed on unshifted: with x -10 and width 50 on an image starting
  // at 0, the read covers x 0 to 39 and starts at the beginning of the buffer.
  if (!ClipToImage(ImageOf(image), rect, &clipped)) return 0;
  return ImageHandleForward([&] { return ImageOf(image)->Read(clipped, lo, hi, buffer, rowBytes, flags); });
}

int QVImageRead(QVImageRef image, _QVRect rect, int32_t lo, int32_t hi, void* buffer, int64_t rowBytes) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  QV_REQUIRE_ARG(buffer, kQVResultBadParam);
  // No clipping here: the rectangle goes to the record as given. Of the four plain calls,
  // QVImageRead2 and QVImageWrite clip, while QVImageRead and QVImageWrite2 do not, so they are
  // not interchangeable for rectangles that overhang.
  return ImageHandleForward([&] { return ImageOf(image)->Read(rect, lo, hi, buffer, rowBytes, 0); });
}

int QVImageWrite(QVImageRef image, _QVRect rect, int32_t lo, int32_t hi, const void* buffer, int64_t rowBytes) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  QV_REQUIRE_ARG(buffer, kQVResultBadParam);
  _QVRect clipped;
  // As with QVImageRead2, nothing left to write counts as success.
  if (!ClipToImage(ImageOf(image), rect, &clipped)) return 0;
  return ImageHandleForward([&] { return ImageOf(image)->Write(clipped, lo, hi, buffer, rowBytes, 0); });
}

int QVImageWrite2(QVImageRef image, _QVRect rect, int32_t lo, int32_t hi, const void* buffer, int64_t rowBytes,
                  QVImageIOFlags flags) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  QV_REQUIRE_ARG(buffer, kQVResultBadParam);
  // Unclipped, so callers keep the rectangle inside the image, as the row loops of the conversions
  // do by building it from the bounds.
  return ImageHandleForward([&] { return ImageOf(image)->Write(rect, lo, hi, buffer, rowBytes, flags); });
}

int QVImageReadWithConversion(QVImageRef image, _QVRect rect, const _QVImageConvertDesc* desc, void* buffer) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  // Checked here because the descriptor is dereferenced in the call below.
  QV_REQUIRE_ARG(desc, kQVResultBadParam);
  QV_REQUIRE_ARG(buffer, kQVResultBadParam);
  return ImageHandleForward([&] { return ImageOf(image)->ReadWithConversion(rect, *desc, buffer); });
}

int QVImageWriteWithConversion(QVImageRef image, _QVRect rect, const _QVImageConvertDesc* desc, const void* buffer) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  QV_REQUIRE_ARG(desc, kQVResultBadParam);
  QV_REQUIRE_ARG(buffer, kQVResultBadParam);
  return ImageHandleForward([&] { return ImageOf(image)->WriteWithConversion(rect, *desc, buffer); });
}

int QVImageGetImageTile2(QVImageRef image, struct __QVTile* tile, int32_t lo, int32_t hi, QVImageIOFlags flags) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  QV_REQUIRE_ARG(tile, kQVResultBadParam);
  return ImageHandleForward([&] { return ImageOf(image)->GetImageTile(TileOf(tile), lo, hi, flags); });
}

int QVImageSetImageTile2(QVImageRef image, struct __QVTile* tile, int32_t lo, int32_t hi, QVImageIOFlags flags) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  QV_REQUIRE_ARG(tile, kQVResultBadParam);
  return ImageHandleForward([&] { return ImageOf(image)->SetImageTile(TileOf(tile), lo, hi, flags); });
}

// Planes 0 to -1 with no flags is the same selection the conversions use to write a whole pixel.
int QVImageGetImageTile(QVImageRef image, struct __QVTile* tile) { return QVImageGetImageTile2(image, tile, 0, -1, 0); }

int QVImageSetImageTile(QVImageRef image, struct __QVTile* tile) { return QVImageSetImageTile2(image, tile, 0, -1, 0); }

int QVImageGetImage(QVImageRef image, _QVRect rect, QVImageRef destination) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  // The destination is an existing image that receives the pixels; nothing is created here.
  QV_REQUIRE_ARG(destination, kQVResultBadParam);
  return ImageHandleForward([&] { return ImageOf(image)->GetImage(rect, ImageOf(destination)); });
}

int QVImageGetNativeTile2(QVImageRef image, int32_t row, int32_t column, QVImageNativeTileFlags flags,
                          struct __QVTile** outTile) {
  QV_REQUIRE_ARG(outTile, kQVResultBadParam);
  *outTile = nullptr;
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  // The record fills a local, and the handle is made from it only when there is a tile. A caller
  // that gets one holds a use of it, which QVImageIsTileBacked shows being given back with
  // ReleaseUse.
  CImageTile* tile = nullptr;
  const int err = ImageHandleForward([&] { return ImageOf(image)->GetNativeTile(row, column, flags, &tile); });
  *outTile = tile ? HandleOf(tile) : nullptr;
  return err;
}

int QVImageGetNativeTile(QVImageRef image, int32_t row, int32_t column, struct __QVTile** outTile) {
  return QVImageGetNativeTile2(image, row, column, 0, outTile);
}

bool QVImageIsTileBacked(QVImageRef image) {
  if (!image) return false;
  CImageTile* tile = nullptr;
  // Probes for tile 0, 0. QVGuard is used directly because a failure here is an ordinary answer,
  // not an event to log at this level.
  const int err = QVGuard([&]() -> int { return ImageOf(image)->GetNativeTile(0, 0, 0, &tile); });
  // The probe must give its use back, or the tile would stay in use after a mere question.
  if (tile) tile->ReleaseUse();
  return err == 0 && tile != nullptr;
}

bool QVImageGetTileLoaded(QVImageRef image, int32_t row, int32_t column) {
  return image ? ImageOf(image)->GetTileLoaded(row, column) : false;
}

bool QVImageTileInUse(QVImageRef image) { return image ? ImageOf(image)->TileInUse() : false; }

bool QVImageSetKeepResident(QVImageRef image, int32_t keep) {
  QV_REQUIRE_ARG(image, false);
  // The result is reduced to true for success; the code itself appears only in the log.
  return ImageHandleForward([&] { return ImageOf(image)->SetKeepResident(keep); }) == 0;
}

int QVImagePurge(QVImageRef image) {
  QV_REQUIRE_ARG(image, kQVResultBadParam);
  // Exceptions become codes as elsewhere, but a failure is returned without being logged again at
  // this level.
  return QVGuard([&]() -> int { return ImageOf(image)->Purge(); });
}

void QVImageLogBoundsFail(_QVRect rect, _QVRect bounds) {
  // Large enough for the worst case: 55 fixed characters, eight numbers of up to 11 characters and
  // the terminator make 144.
  char text[200];
  std::snprintf(text, sizeof text, "Bounds check failure - r x:%d y:%d w:%d h:%d bounds x:%d y:%d w:%d h:%d", rect.x,
                rect.y, rect.width, rect.height, bounds.x, bounds.y, bounds.width, bounds.height);
  QVProcessDumpStack(text, 20);
  (void)QVLogGetDebugAssert();
}

// The form for copies, with a rectangle and bounds for each side; the record class does the
// reporting.
void QVImageLogBoundsFail2(_QVRect srcRect, _QVRect srcBounds, _QVRect dstRect, _QVRect dstBounds) {
  CImageRec::LogBoundsFail(srcRect, srcBounds, dstRect, dstBounds);
}

}  // extern "C"
