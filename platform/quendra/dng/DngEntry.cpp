// The DNG module's entry points: argument checks, handle reference counting and the guard that
// keeps exceptions inside the library; handed to the library's exported functions as one table.
#include <algorithm>
#include <new>

#include "DngHandle.h"
#include "DngModule.h"

using quendra::DngGuard;

namespace quendra {
// Needed by EntryRead2 for mosaic files; answers 0 or an error code, with the size in the two out
// parameters.
int DngMosaicSize(QVDNGRef dng, uint32_t* width, uint32_t* height);
}

namespace {
// The Release helpers take the field by reference so they can null it: a second
// EntryMetadataRelease on the same record then finds nothing left to release.
void ReleaseText(CFStringRef& s) {
  if (s) CFRelease(s);
  s = nullptr;
}
void ReleaseData(CFDataRef& d) {
  if (d) CFRelease(d);
  d = nullptr;
}
void ReleaseDate(QVDateRef& d) {
  if (d) QVDateRelease(d);
  d = nullptr;
}
// Depths the pixel functions give.
bool ValidDepth(int32_t depth) { return depth == 8 || depth == 16; }
}  // namespace

namespace {

int EntryInit(void) { return 0; }

int EntryMergeSidecar(CFURLRef file, CFDataRef xmp) {
  if (!file || !xmp) return 1005;
  return DngGuard([&] { return quendra::DngMerge(file, xmp); });
}

QVDNGRef EntryOpen(QVStreamRef stream) {
  if (!stream) return nullptr;
  // nothrow turns exhausted memory into a null handle, since no DngGuard stands around this call.
  // The new handle starts with one reference, the caller's, and holds its own on the stream until
  // EntryRelease.
  auto* dng = new (std::nothrow) __QVDNG;
  if (!dng) return nullptr;
  QVStreamRetain(stream);
  dng->stream = stream;
  return dng;
}

int EntryRead2(QVDNGRef dng, int32_t, int32_t threadCount, QVProgressRef progress) {
  if (!dng) return 1005;
  return DngGuard([&]() -> int {
    // Cleared first, so that after a failed second parse the getters answer 1026 instead of giving
    // the earlier file's data.
    dng->read = false;
    // Kept between 1 and 64: a request of 0 becomes 1, one of 200 becomes 64.
    dng->threads = std::clamp<int32_t>(threadCount, 1, 64);
    if (int err = quendra::DngParse(dng, progress)) return err;
    if (dng->parsed.main.kind == quendra::DngKind::CFA) {
      uint32_t w = 0, h = 0;
      if (int err = quendra::DngMosaicSize(dng, &w, &h)) {
        // DngParse has already set the flag, so an error here has to take it back.
        dng->read = false;
        return err;
      }
      // From here on EntryGetDimensions gives the mosaic's size, not the one in the directory's
      // tags.
      dng->parsed.main.width = w;
      dng->parsed.main.height = h;
    }
    return 0;
  });
}

int EntrySave2(QVDNGRef dng, const _QVDNGMetaData* record, QVProgressRef progress) {
  if (!dng || !record) return 1005;
  return DngGuard([&] { return quendra::DngSave(dng, record, progress); });
}

int EntrySetImage(QVDNGRef dng, QVImageRef image, QVLinearImageInfoRef info) {
  if (!dng || !image) return 1005;
  // The new image is retained before the old one is released: setting the same image again could
  // otherwise free it in between. The info below follows the same order, and a null info clears
  // the one held.
  QVImageRetain(image);
  if (dng->saveImage) QVImageRelease(dng->saveImage);
  dng->saveImage = image;
  if (info) QVLinearImageInfoRetain(info);
  if (dng->saveInfo) QVLinearImageInfoRelease(dng->saveInfo);
  dng->saveInfo = info;
  return 0;
}

QVDNGRef EntryRetain(QVDNGRef dng) {
  if (dng) dng->refs.fetch_add(1, std::memory_order_relaxed);
  return dng;
}

void EntryRelease(QVDNGRef dng) {
  // fetch_sub gives the count before the subtraction, so 1 means the last reference. acq_rel makes
  // the other threads' writes to the handle visible before it is torn down.
  if (!dng || dng->refs.fetch_sub(1, std::memory_order_acq_rel) != 1) return;
  if (dng->stream) QVStreamRelease(dng->stream);
  if (dng->saveImage) QVImageRelease(dng->saveImage);
  if (dng->saveInfo) QVLinearImageInfoRelease(dng->saveInfo);
  delete dng;
}

int EntryGetDimensions(QVDNGRef dng, _QVRect* outBounds) {
  if (!dng || !outBounds) return 1005;
  *outBounds = _QVRect{0, 0, 0, 0};
  if (!dng->read) return 1026;
  outBounds->width = static_cast<int32_t>(dng->parsed.main.width);
  outBounds->height = static_cast<int32_t>(dng->parsed.main.height);
  return 0;
}

int EntryGetPlanes(QVDNGRef dng, int32_t) {
  // The answer is a plane count, not an error code, so a null or unread handle gives 0.
  if (!dng || !dng->read) return 0;
  const auto& main = dng->parsed.main;
  // Grey files are of kind RGB too; only their sample count tells them apart. A mosaic has three
  // planes once rendered.
  if (main.kind == quendra::DngKind::RGB && main.samples < 3) return 1;
  return 3;
}

int EntryGetMetadata(QVDNGRef dng, _QVDNGMetaData* record) {
  if (!dng || !record) return 1005;
  if (!dng->read) return 1026;
  return DngGuard([&] { return quendra::DngFillMetadata(dng, record); });
}

int EntryMetadataRelease(_QVDNGMetaData* m) {
  if (!m) return 1005;
  ReleaseText(m->cameraMake);
  ReleaseText(m->cameraModel);
  ReleaseText(m->artist);
  ReleaseText(m->copyright);
  ReleaseText(m->userComment);
  ReleaseText(m->lensMake);
  ReleaseText(m->lensModel);
  ReleaseText(m->gpsLatitudeRef);
  ReleaseText(m->gpsLongitudeRef);
  ReleaseData(m->xmp);
  ReleaseData(m->privateData);
  ReleaseData(m->thumbnailJPEG);
  ReleaseData(m->previewJPEG);
  ReleaseDate(m->gpsTimeStamp);
  ReleaseDate(m->gpsDateStamp);
  return 0;
}

int EntryMakeThumbnail(QVDNGRef dng, QVImageRef* outImage) {
  // Checked ahead of the handle, so that every later error leaves the caller a null image.
  if (!outImage) return 1005;
  *outImage = nullptr;
  if (!dng) return 1005;
  if (!dng->read) return 1026;
  return DngGuard([&] { return quendra::DngMakeThumbnail(dng, outImage); });
}

int EntryCreateComposite(QVDNGRef dng, int32_t depth, bool addAlpha, QVImageRef* outImage) {
  if (!outImage) return 1005;
  *outImage = nullptr;
  if (!dng || !ValidDepth(depth)) return 1005;
  if (!dng->read) return 1026;
  return DngGuard([&] { return quendra::DngComposite(dng, depth, addAlpha, outImage); });
}

int EntryCreateLinearRGB(QVDNGRef dng, int32_t depth, bool addAlpha, QVImageRef* outImage) {
  if (!outImage) return 1005;
  *outImage = nullptr;
  if (!dng || !ValidDepth(depth)) return 1005;
  if (!dng->read) return 1026;
  return DngGuard([&] { return quendra::DngLinear(dng, depth, addAlpha, outImage); });
}

}  // namespace

const QVDNGModuleTable* QVDNGModuleFunctions(void) {
  // The initialisers go by position and must keep the order of the table's fields. Swapping
  // EntryCreateComposite and EntryCreateLinearRGB would still compile, as their signatures are the
  // same.
  static const QVDNGModuleTable table = {
      EntryInit,        EntryMergeSidecar,    EntryOpen,          EntryRead2,           EntrySave2,
      EntrySetImage,    EntryRetain,          EntryRelease,       EntryGetDimensions,   EntryGetPlanes,
      EntryGetMetadata, EntryMetadataRelease, EntryMakeThumbnail, EntryCreateComposite, EntryCreateLinearRGB};
  return &table;
}
