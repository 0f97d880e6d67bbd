// HEIC and HEIF through libheif: the container read over the format's stream, the primary
// image decoded to interleaved RGB(A) and copied once into the layer image, EXIF, profile and
// first thumbnail beside it, turned by the requested orientation unless the decoder already has.
#include "CImageFormatHEIC.h"

#include <libheif/heif.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cstring>
#include <memory>
#include <string>

#include "CImageFormatHEICLibrary.h"
#include "CImageLayer.h"
#include "DocResultCodes.h"
#include "HEICSizeCheck.h"
#include "ImageFormatFactory.h"
#include "MetaData.h"
#include "QVColorProfile.h"
#include "QVFileMgr.h"
#include "QVImageLimits.h"
#include "QVLog.h"
#include "QVMetaData.h"

namespace {
// The bound library, set by the first reader made; every call below runs in a reader's use.
std::atomic<const HeicLibrary*> gHeicFunctions{nullptr};
const HeicLibrary& Heif() { return *gHeicFunctions.load(std::memory_order_acquire); }

constexpr int kHeifFailed = kQVResultFailed;  // 1003: libheif refused the container or the image

int HeifLogged(const heif_error& error) {
  QVLogUTF8("HEIC: %s (%d.%d).\n", error.message ? error.message : "", int(error.code), int(error.subcode));
  return Logged(kHeifFailed);
}

// The reader interface libheif reads the container through; the user data is the stream.
int64_t HeifGetPosition(void* data) {
  uint64_t position = 0;
  return QVStreamGetPos2(static_cast<QVStreamRef>(data), &position) == 0 ? int64_t(position) : -1;
}

// A read that cannot give every byte asked for fails: libheif would use the rest unset.
int HeifRead(void* buffer, size_t size, void* data) {
  uint64_t got = 0;
  const int result = QVStreamRead(static_cast<QVStreamRef>(data), buffer, size, &got);
  return result != 0 || got != size ? 1 : 0;
}

int HeifSeek(int64_t position, void* data) {
  if (position < 0) return 1;
  return QVStreamSetPos2(static_cast<QVStreamRef>(data), uint64_t(position)) == 0 ? 0 : 1;
}

// The size check reads the stream where it likes; the library seeks before each read of its own.
bool HeifReadAt(void* data, uint64_t offset, void* buffer, size_t size) {
  auto stream = static_cast<QVStreamRef>(data);
  uint64_t got = 0;
  return QVStreamSetPos2(stream, offset) == 0 && QVStreamRead(stream, buffer, size, &got) == 0 && got == size;
}

heif_reader_grow_status HeifWaitForFileSize(int64_t target, void* data) {
  uint64_t length = 0;
  if (target < 0 || QVStreamGetLength2(static_cast<QVStreamRef>(data), &length) != 0)
    return heif_reader_grow_status_size_beyond_eof;
  return uint64_t(target) <= length ? heif_reader_grow_status_size_reached : heif_reader_grow_status_size_beyond_eof;
}

struct HandleDeleter {
  void operator()(heif_image_handle* handle) const { Heif().heif_image_handle_release(handle); }
};
struct HeifImageDeleter {
  void operator()(heif_image* image) const { Heif().heif_image_release(image); }
};
using HandlePtr = std::unique_ptr<heif_image_handle, HandleDeleter>;
using HeifImagePtr = std::unique_ptr<heif_image, HeifImageDeleter>;

// Decodes the handle to 8-bit interleaved RGB, or RGBA with alpha, after checking its size
// against the pixel limit, unless the file's coded sizes were refused (`refusal`, the result to
// give); the plane is lent by the image.
int DecodeInterleaved(heif_image_handle* handle, int refusal, bool alpha, HeifImagePtr* outImage,
                      const uint8_t** outPlane, int* outStride) {
  *outPlane = nullptr;
  if (refusal) return Logged(refusal);
  if (int result = CImageFormat::CheckPixelCount(Heif().heif_image_handle_get_width(handle),
                                                 Heif().heif_image_handle_get_height(handle)))
    return result;
  heif_image* raw = nullptr;
  const heif_error error = Heif().heif_decode_image(
      handle, &raw, heif_colorspace_RGB, alpha ? heif_chroma_interleaved_RGBA : heif_chroma_interleaved_RGB, nullptr);
  HeifImagePtr image(raw);
  if (error.code != heif_error_Ok) return HeifLogged(error);
  int stride = 0;
  const uint8_t* plane = Heif().heif_image_get_plane_readonly(image.get(), heif_channel_interleaved, &stride);
  if (plane) {
    // The chroma asked for holds 8-bit samples; the plane must cover every row it claims.
    const int width = Heif().heif_image_get_width(image.get(), heif_channel_interleaved);
    const int height = Heif().heif_image_get_height(image.get(), heif_channel_interleaved);
    const int bits = Heif().heif_image_get_bits_per_pixel(image.get(), heif_channel_interleaved);
    if (bits != (alpha ? 32 : 24) || width != Heif().heif_image_handle_get_width(handle) ||
        height != Heif().heif_image_handle_get_height(handle) || int64_t(stride) < int64_t(width) * (bits / 8))
      return Logged(kHeifFailed);
  }
  *outPlane = plane;
  *outStride = stride;
  *outImage = std::move(image);
  return 0;
}

// Writes the interleaved plane into planes 0..planes-1 of the image.
int WritePlane(QVImageRef image, const uint8_t* plane, int stride, int32_t planes, uint32_t flags) {
  const _QVRect bounds = QVImageGetBounds(image);
  const int result = QVImageWrite2(image, bounds, 0, planes - 1, plane, int64_t(stride), flags);
  return result == 0 || result == kCancelled ? result : Logged(result);
}

// The handle's pixels as a new 8-bit RGBA image with transparency (thumbnails); none without a plane.
int ConvertToQVImage(heif_image_handle* handle, int refusal, QVImageRef* outImage) {
  *outImage = nullptr;
  HeifImagePtr decoded;
  const uint8_t* plane = nullptr;
  int stride = 0;
  if (int result = DecodeInterleaved(handle, refusal, true, &decoded, &plane, &stride)) return result;
  if (!plane) return 0;
  const _QVRect bounds{0, 0, Heif().heif_image_handle_get_width(handle), Heif().heif_image_handle_get_height(handle)};
  QVImageRef image = nullptr;
  if (int result = QVImageCreateWithParams2(bounds, 8, 4, kQVColorSpaceRGB, 1, kQVImageDataSourceMemory, &image))
    return result == kCancelled ? result : Logged(result);
  if (int result = WritePlane(image, plane, stride, 4, 0)) {
    QVImageRelease(image);
    return result;
  }
  *outImage = image;
  return 0;
}

uint32_t ReadBigEndian32(const uint8_t* p) {
  return (uint32_t{p[0]} << 24) | (uint32_t{p[1]} << 16) | (uint32_t{p[2]} << 8) | uint32_t{p[3]};
}
}  // namespace

QV_REGISTER_IMAGE_FORMAT(HEIC, CImageFormatHEIC);

CImageFormatHEIC::CImageFormatHEIC() : fReader(new heif_reader{}) {
  const HeicLibrary* library = nullptr;
  if (HeicBindLibrary(&library) != 0) return;  // Open answers for the missing context
  gHeicFunctions.store(library, std::memory_order_release);
  fContext = library->heif_context_alloc();
}

CImageFormatHEIC::~CImageFormatHEIC() {
  if (fContext) Heif().heif_context_free(fContext);
  delete fReader;
}

int CImageFormatHEIC::Open(CFURLRef url, CFStringRef) { return OpenFileStream(url, CFSTR("r")); }

int CImageFormatHEIC::Open(QVStreamRef stream) {
  if (!fContext) return Logged(kNoMemory);
  if (int result = HoldStream(stream)) return result;
  QVStreamSetCaching(fStream, false);
  if (int result = QVStreamGetLength2(fStream, &fLength)) return Logged(result);
  // No side may pass the pixel limit (a one-pixel-high image at most); the pixel count itself
  // is checked before each decode.
  Heif().heif_context_set_maximum_image_size_limit(fContext, int(std::min<int64_t>(QVImageGetPixelLimit(), INT_MAX)));
  fReader->reader_api_version = 1;
  fReader->get_position = HeifGetPosition;
  fReader->read = HeifRead;
  fReader->seek = HeifSeek;
  fReader->wait_for_file_size = HeifWaitForFileSize;
  if (int result = QVStreamSetPos2(fStream, 0)) return Logged(result);
  const heif_error error = Heif().heif_context_read_from_reader(fContext, fReader, fStream, nullptr);
  if (error.code != heif_error_Ok) return HeifLogged(error);
  // The decoder allocates by the picture size of the parameter sets it is given and the library
  // by a grid's own canvas size, not by the stored size checked against the pixel limit: a file
  // where they disagree keeps its metadata, but nothing of it is decoded.
  const heicsize::Finding found =
      heicsize::CheckCodedSizes(heicsize::Source{HeifReadAt, fStream, fLength}, QVImageGetPixelLimit());
  if (found.verdict != heicsize::Verdict::kFits) {
    QVLogUTF8("HEIC: %s; nothing will be decoded.\n", found.why.c_str());
    fDecodeRefusal = found.verdict == heicsize::Verdict::kOverPixelLimit ? kQVResultNotCreated : kHeifFailed;
  }
  return 0;
}

int CImageFormatHEIC::Close() { return 0; }

int CImageFormatHEIC::SaveDoc(CImageDoc*) { return kUnsupported; }

bool CImageFormatHEIC::ImageNeedsOrientationApplied(int32_t width, int32_t height, int32_t orientation) {
  if (orientation == 3) return true;
  if (orientation == 6 || orientation == 8) return width > height;
  return false;
}

int CImageFormatHEIC::LoadExif(heif_image_handle* handle, CImageDoc* doc) {
  MetaData* metaData = doc->GetMetaData();
  heif_item_id id = 0;
  if (!metaData || Heif().heif_image_handle_get_list_of_metadata_block_IDs(handle, "Exif", &id, 1) < 1) return 0;
  const size_t size = Heif().heif_image_handle_get_metadata_size(handle, id);
  // The block's bytes come from the file: a size beyond it is refused before any allocation.
  if (size > fLength) return Logged(kHeifFailed);
  CFMutableDataRef block = CFDataCreateMutable(nullptr, 0);
  if (!block) return Logged(kNoMemory);
  CFDataSetLength(block, CFIndex(size));
  if (CFDataGetLength(block) != CFIndex(size)) {
    CFRelease(block);
    return Logged(kNoMemory);
  }
  const heif_error error = Heif().heif_image_handle_get_metadata(handle, id, CFDataGetMutableBytePtr(block));
  if (error.code != heif_error_Ok) {
    CFRelease(block);
    return HeifLogged(error);
  }
  // The block starts with the offset of the TIFF header after its own four bytes: dropped with
  // the offset field when "Exif" follows it, else skipped to the header it points at.
  const uint8_t* bytes = CFDataGetBytePtr(block);
  size_t start = 0;
  if (size >= 8 && std::memcmp(bytes + 4, "Exif", 4) == 0) {
    start = 4;
  } else if (size >= 4) {
    const uint64_t offset = ReadBigEndian32(bytes);
    if (4 + offset < size) start = size_t(4 + offset);
  }
  CFDataRef exif = CFDataCreate(nullptr, bytes + start, CFIndex(size - start));
  CFRelease(block);
  if (!exif) return Logged(kNoMemory);
  const int result = metaData->LoadData(exif, kQVMetaDataNameSpaceEXIF, true);
  CFRelease(exif);
  if (result != 0) return Logged(result);
  if (metaData->GetThumbnail()) doc->SetThumbnail(metaData->GetThumbnail());
  return 0;
}

void CImageFormatHEIC::LoadColorProfile(heif_image_handle* handle, CImageDoc* doc) {
  const size_t size = Heif().heif_image_handle_get_raw_color_profile_size(handle);
  QVColorProfileRef profile = nullptr;
  if (size > 0 && size <= fLength) {
    CFMutableDataRef icc = CFDataCreateMutable(nullptr, 0);
    if (icc) CFDataSetLength(icc, CFIndex(size));
    if (icc && CFDataGetLength(icc) == CFIndex(size) &&
        Heif().heif_image_handle_get_raw_color_profile(handle, CFDataGetMutableBytePtr(icc)).code == heif_error_Ok) {
      profile = QVColorProfileCreate();
      if (profile && QVColorProfileSetICCData(profile, icc) != 0) {
        QVColorProfileRelease(profile);
        profile = nullptr;
      }
    }
    if (icc) CFRelease(icc);
  }
  if (!profile) profile = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
  if (profile) {
    doc->SetColorProfile(profile);
    QVColorProfileRelease(profile);
  }
}

int CImageFormatHEIC::LoadThumbnail(heif_image_handle* handle, CImageDoc* doc) {
  heif_item_id id = 0;
  if (Heif().heif_image_handle_get_list_of_thumbnail_IDs(handle, &id, 1) < 1) return 0;
  heif_image_handle* raw = nullptr;
  if (Heif().heif_image_handle_get_thumbnail(handle, id, &raw).code != heif_error_Ok) return 0;
  HandlePtr thumbnail(raw);
  QVImageRef image = nullptr;
  if (int result = ConvertToQVImage(thumbnail.get(), fDecodeRefusal, &image)) return result;
  if (image) {
    doc->SetThumbnail(image);
    QVImageRelease(image);
  }
  return 0;
}

int CImageFormatHEIC::ReadPixels(heif_image_handle* handle, CImageDoc* doc, CFStringRef layerName) {
  const bool alpha = fOptions && fOptions->fAddTransparency;
  const bool wide = fOptions && fOptions->fLoad16Bit;
  HeifImagePtr decoded;
  const uint8_t* plane = nullptr;
  int stride = 0;
  if (int result = DecodeInterleaved(handle, fDecodeRefusal, alpha, &decoded, &plane, &stride)) return result;
  if (!plane) return 0;

  const _QVRect bounds{0, 0, Heif().heif_image_handle_get_width(handle), Heif().heif_image_handle_get_height(handle)};
  if (MetaData* metaData = doc->GetMetaData()) metaData->SetDimensions(_QVSize{bounds.width, bounds.height});
  doc->SetImageBounds(bounds);
  doc->fFilterRect = bounds;
  CImageLayer* layer = doc->AddLayer(layerName, bounds, true, alpha ? 1 : 0, 0, 0);
  if (!layer) return Logged(kNoMemory);
  int32_t depth = 8;
  uint32_t flags = 0;
  if (wide) {
    // Each 8-bit sample widened by 257; a later save writes the 8-bit samples again.
    doc->SetOptions(2);
    doc->fOriginalDepth = 8;
    depth = 16;
    flags = kQVImageIOWrite8Bit;
  }
  doc->SetImageMode(kQVColorSpaceRGB, depth);
  const int32_t planes = alpha ? 4 : 3;
  QVImageRef image = nullptr;
  if (int result = QVImageCreateWithParams2(bounds, depth, planes, kQVColorSpaceRGB, alpha ? 1 : 0,
                                            kQVImageDataSourceMemory, &image))
    return result == kCancelled ? result : Logged(result);
  layer->SetImage(image);
  QVImageRelease(image);
  if (int result = WritePlane(image, plane, stride, planes, flags)) return result;
  doc->fPlanes = planes;
  return 0;
}

int CImageFormatHEIC::ReadPrimary(heif_image_handle* handle, CImageDoc* doc, CFStringRef layerName) {
  const int32_t requested = fOptions ? fOptions->fOrientation : 0;
  // EXIF, reconcile and thumbnail failures are logged where they happen and never fail the read.
  LoadExif(handle, doc);
  LoadColorProfile(handle, doc);
  MetaData* metaData = doc->GetMetaData();
  ReconcileMetaData(doc);
  QVMetaDataOrientation stored = 0;
  if (metaData) metaData->GetOrientation(&stored);
  // Turned by the requested orientation when it is not the stored one, or when it is and the
  // decoder has not applied it yet (libheif applies the container's rotation, not EXIF's).
  auto needsTurn = [&](int32_t width, int32_t height) {
    return requested != stored || ImageNeedsOrientationApplied(width, height, requested);
  };

  if (!(fOptions && (fOptions->fPreviewTypes & kQVPreviewMetaDataOnly))) {
    LoadThumbnail(handle, doc);
    if (QVImageRef thumbnail = doc->GetThumbnail()) {
      const _QVRect bounds = QVImageGetBounds(thumbnail);
      if (needsTurn(bounds.width, bounds.height)) Logged(OrientThumbnail(doc, requested));
    }
  }
  doc->fImageFormat = kQVImageFormatHEIC;
  doc->SetImageMode(kQVColorSpaceRGB, 8);
  if (fOptions && fOptions->fMetaDataOnly) return 0;

  if (int result = ReadPixels(handle, doc, layerName)) return result;
  CImageLayer* layer = doc->GetLayerAtIndex(0);
  QVImageRef image = layer ? layer->GetImage() : nullptr;
  if (!image) return 0;

  // A profile that cannot take these pixels to sRGB is replaced by sRGB.
  if (QVColorProfileRef srgb = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB)) {
    bool valid = false;
    QVColorProfileRef profile = doc->GetColorProfile();
    if (!profile ||
        QVColorProfileValidColorTransform(profile, srgb, image, image, kQVColorProfileRenderIntentPerceptual, &valid) !=
            0 ||
        !valid)
      doc->SetColorProfile(srgb);
    QVColorProfileRelease(srgb);
  }

  if (requested >= 2 && requested <= 8 && needsTurn(doc->GetWidth(), doc->GetHeight())) {
    if (int result = OrientImage(doc, requested, kQVImageDataSourceMemory)) return Logged(result);
    if (metaData) metaData->SetDimensions(_QVSize{doc->GetWidth(), doc->GetHeight()});
  }
  return 0;
}

int CImageFormatHEIC::CreateDoc(CImageDoc** outDoc) {
  if (!outDoc) return Logged(kBadParam);
  *outDoc = nullptr;
  if (!fStream || !fContext) return Logged(kBadParam);
  const bool fromFile = fOwnsStream && GetFilePath();
  CFStringRef name = fromFile ? QVFileMgrGetFileNameNoExtCopy(GetFilePath()) : nullptr;
  QVRef<CImageDoc> doc(new CImageDoc());
  int result = 0;
  if (Heif().heif_context_get_number_of_top_level_images(fContext) > 0) {
    if (fromFile) ReadSidecarFile(GetFilePath(), doc.get());
    heif_image_handle* raw = nullptr;
    const heif_error error = Heif().heif_context_get_primary_image_handle(fContext, &raw);
    HandlePtr handle(raw);
    if (error.code != heif_error_Ok) {
      result = HeifLogged(error);
    } else if (handle) {
      result = ReadPrimary(handle.get(), doc.get(), name ? name : CFSTR(""));
    }
  }
  if (name) CFRelease(name);
  if (result != 0) return result;
  *outDoc = doc.Detach();
  return 0;
}
