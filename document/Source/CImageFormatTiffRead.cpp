// Reading one TIFF directory: the layout checked against the document before any pixel is
// read, the profile, density and metadata, then the pixels by strips or tiles.
#include <algorithm>
#include <cstring>
#include <vector>

#include "CImageFormatTiff.h"
#include "CImageFormatTiffLibrary.h"
#include "CImageLayer.h"
#include "DocResultCodes.h"
#include "MetaData.h"
#include "QVDoc.h"
#include "QVImageFormatResources.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "QVUtilsValues.h"

namespace {
// ReadDirectoryDoc drives the reading of the current directory: CheckLayout fills a Layout or
// refuses it, the document then gets its bounds, mode, profile, density and metadata, and
// CheckStoredData must pass before the layer's image is made. ReadStrips, ReadLines and ReadTiles
// decode into a buffer of their own and hand it to WriteRows, which converts the samples where
// needed and writes them to the image. They share the open fTiff and the function table in
// fLibrary, so both must be set beforehand. A result of 0 lets the read go on.
constexpr int kUnsupportedDepth = 1020;
constexpr int kUnsupportedLayout = 1025;
constexpr int kNoDocument = 1026;
constexpr int kPhotometric = 1052;
constexpr uint64_t kTiffMaxBuffer = 1ull << 31;  // the largest working buffer taken from sizes in a file
// A strip larger than this is read a row at a time into bands of this size, never whole: a strip
// may hold the whole picture.
constexpr uint64_t kTiffBandBytes = uint64_t(16) << 20;

constexpr int32_t kTiffGray = 1, kTiffRGB = 2, kCMYK = 3;

QVMetaDataRef Handle(MetaData* metaData) { return reinterpret_cast<QVMetaDataRef>(metaData); }

// Ends the pixel reader's progress stage: the reader's own failure first, else the stage's.
int EndStage(QVProgressRef progress, int result) {
  // The stage is ended after a failure too, so each stage begun by a pixel reader is closed on its
  // way out.
  int ended = progress ? QVProgressDoProgressEndStage(progress) : 0;
  return result != 0 ? result : ended;
}

// Gray samples of 1, 2 or 4 bits (most significant first) widened to 8 bits.
void WidenGray(const uint8_t* source, uint32_t width, int bits, uint8_t* out) {
  // With 2 bits the mask is 3 and a byte holds 4 samples: 0x1B splits into 0, 1, 2, 3 and becomes
  // 0, 85, 170, 255. The division leaves no remainder, as 255 is a multiple of 1, 3 and 15, and
  // the largest sample always becomes 255.
  const unsigned mask = (1u << bits) - 1;
  const unsigned perByte = 8u / static_cast<unsigned>(bits);
  for (uint32_t x = 0; x < width; ++x) {
    const unsigned shift = 8u - static_cast<unsigned>(bits) * (x % perByte + 1);
    const unsigned value = (source[x / perByte] >> shift) & mask;
    out[x] = static_cast<uint8_t>(value * 255u / mask);
  }
}
}  // namespace

// Fills the layout from the directory's tags and stops at the first thing the reader does not
// support. The pixel readers rely on what passes here, such as the sample count and the absence of
// tiled separate planes, and do not test it again.
int CImageFormatTiff::CheckLayout(Layout* layout) {
  const TiffLibrary& lib = *fLibrary;
  uint16_t photometric = 0, sampleFormat = SAMPLEFORMAT_UINT, extraCount = 0;
  uint16_t* extra = nullptr;
  // Width, height and photometric must be present in the directory; the other three fall back to
  // TIFF's defaults of 1 bit, 1 sample and contiguous planes.
  if (!lib.TIFFGetField(fTiff, TIFFTAG_IMAGEWIDTH, &layout->width) ||
      !lib.TIFFGetField(fTiff, TIFFTAG_IMAGELENGTH, &layout->height) ||
      !lib.TIFFGetFieldDefaulted(fTiff, TIFFTAG_BITSPERSAMPLE, &layout->bitsPerSample) ||
      !lib.TIFFGetFieldDefaulted(fTiff, TIFFTAG_SAMPLESPERPIXEL, &layout->samples) ||
      !lib.TIFFGetFieldDefaulted(fTiff, TIFFTAG_PLANARCONFIG, &layout->planar) ||
      !lib.TIFFGetField(fTiff, TIFFTAG_PHOTOMETRIC, &photometric))
    return Logged(kFailed);
  lib.TIFFGetFieldDefaulted(fTiff, TIFFTAG_SAMPLEFORMAT, &sampleFormat);
  lib.TIFFGetFieldDefaulted(fTiff, TIFFTAG_EXTRASAMPLES, &extraCount, &extra);
  uint16_t compression = COMPRESSION_NONE;
  lib.TIFFGetFieldDefaulted(fTiff, TIFFTAG_COMPRESSION, &compression);

  // JPEG data stored as YCbCr is delivered as RGB by libtiff's JPEG colour mode.
  if (photometric == PHOTOMETRIC_YCBCR && compression == COMPRESSION_JPEG) photometric = PHOTOMETRIC_RGB;
  layout->photometric = photometric;
  int32_t basePlanes = 0;
  switch (photometric) {
    case PHOTOMETRIC_MINISBLACK:
      layout->colorSpace = kTiffGray;
      basePlanes = 1;
      break;
    case PHOTOMETRIC_RGB:
      layout->colorSpace = kTiffRGB;
      basePlanes = 3;
      break;
    case PHOTOMETRIC_SEPARATED:
      layout->colorSpace = kCMYK;
      basePlanes = 4;
      break;
    // Gray with white stored as 0 ends here, as do palettes that libtiff reports as such and YCbCr
    // that is not JPEG compressed.
    default:
      return kPhotometric;
  }
  // A palette without its colour map reaches here as gray or RGB: it is not read either.
  uint64_t count = 0, stored = 0;
  // The stored tag is asked for because libtiff's answer has already been changed by then. When
  // the entry cannot be found or read, the test is false and the layout stands as libtiff gave it.
  if (photometric != PHOTOMETRIC_SEPARATED && StoredEntry(TIFFTAG_PHOTOMETRIC, &count, &stored) == 0 &&
      stored == PHOTOMETRIC_PALETTE)
    return Logged(kPhotometric);

  // Depth: 8 and 16 bits as stored, 1, 2 and 4-bit gray widened to 8, 32-bit floating RGB.
  const uint16_t bits = layout->bitsPerSample;
  // Each branch names the sample format too: 16-bit floating samples, 32-bit integers, floating
  // gray, and 4-bit gray with an extra sample all fall through to the refusal.
  if ((bits == 8 || bits == 16) && sampleFormat == SAMPLEFORMAT_UINT) {
    layout->depth = bits;
  } else if ((bits == 1 || bits == 2 || bits == 4) && layout->colorSpace == kTiffGray &&
             sampleFormat == SAMPLEFORMAT_UINT && layout->samples == 1) {
    layout->depth = 8;
  } else if (bits == 32 && sampleFormat == SAMPLEFORMAT_IEEEFP && layout->colorSpace == kTiffRGB) {
    layout->depth = 32;
  } else {
    return Logged(kUnsupportedDepth);
  }

  // Samples: the colour planes, and at most one extra sample, taken as transparency.
  if (layout->samples != basePlanes && layout->samples != basePlanes + 1) return Logged(kUnsupportedLayout);
  // RGB passes with 3 or 4 samples. With 4, the directory may describe one extra sample or none,
  // but not several.
  if (layout->samples == basePlanes + 1 && extraCount > 1) return Logged(kUnsupportedLayout);
  if (layout->planar != PLANARCONFIG_CONTIG && layout->planar != PLANARCONFIG_SEPARATE)
    return Logged(kUnsupportedLayout);

  layout->tiled = lib.TIFFIsTiled(fTiff) != 0;
  if (layout->tiled) {
    if (!lib.TIFFGetField(fTiff, TIFFTAG_TILEWIDTH, &layout->tileWidth) ||
        !lib.TIFFGetField(fTiff, TIFFTAG_TILELENGTH, &layout->tileHeight) || layout->tileWidth == 0 ||
        layout->tileHeight == 0)
      return Logged(kFailed);
    // This lets ReadTiles treat every tile as interleaved and ask for sample 0.
    if (layout->planar == PLANARCONFIG_SEPARATE) return Logged(kUnsupportedLayout);
  }
  return CheckPixelCount(layout->width, layout->height);
}

// Fills the document in steps, so a failure leaves in it what was set up to that point. The order
// matters: the layout decides the mode, the mode decides the image's depth and planes, and the
// metadata supplies the orientation that decides whether rows may be streamed.
int CImageFormatTiff::ReadDirectoryDoc(CImageFormatOptions* options, QVProgressRef progress, CImageDoc* doc) {
  const TiffLibrary& lib = *fLibrary;
  uint16_t compression = COMPRESSION_NONE;
  lib.TIFFGetFieldDefaulted(fTiff, TIFFTAG_COMPRESSION, &compression);
  // Set before CheckLayout, which counts JPEG YCbCr as RGB on the strength of it, and before any
  // strip or row size is asked for, since libtiff computes those for the form it will deliver.
  if (compression == COMPRESSION_JPEG) lib.TIFFSetField(fTiff, TIFFTAG_JPEGCOLORMODE, JPEGCOLORMODE_RGB);
  Layout layout;
  if (int result = CheckLayout(&layout)) return result;

  const _QVRect bounds{0, 0, static_cast<int32_t>(layout.width), static_cast<int32_t>(layout.height)};
  doc->SetImageBounds(bounds);
  doc->fFilterRect = bounds;
  doc->fImageFormat = 3;
  doc->SetImageMode(layout.colorSpace, layout.depth);
  uint32_t flags = 0;
  // The two options exclude each other by depth, and 32-bit images take neither. Gray of 1, 2 or 4
  // bits has depth 8 here, so it can be loaded as 16-bit too. The flags travel unchanged to
  // QVImageWrite2.
  if (options && options->fLoad15Bit && layout.depth == 16) {
    doc->SetOptions(1);
    flags = kQVImageIOFFFFto8000;
  } else if (options && options->fLoad16Bit && layout.depth == 8) {
    doc->SetOptions(2);  // the document becomes 16-bit with an original depth of 8
    flags = kQVImageIOWrite8Bit;
  }

  float xResolution = 72, yResolution = 72;
  uint16_t resolutionUnit = 1;
  // Written as a negated comparison so that NaN falls back to 72 along with zero and negative
  // values.
  if (!lib.TIFFGetField(fTiff, TIFFTAG_XRESOLUTION, &xResolution) || !(xResolution > 0)) xResolution = 72;
  if (!lib.TIFFGetField(fTiff, TIFFTAG_YRESOLUTION, &yResolution) || !(yResolution > 0)) yResolution = 72;
  lib.TIFFGetField(fTiff, TIFFTAG_RESOLUTIONUNIT, &resolutionUnit);

  // The embedded profile, else the standard one the metadata names (sRGB by default).
  MetaData* metaData = doc->GetMetaData();
  uint32_t iccSize = 0;
  const void* icc = nullptr;
  if (lib.TIFFGetField(fTiff, TIFFTAG_ICCPROFILE, &iccSize, &icc) && icc && iccSize > 0) {
    // The profile bytes belong to libtiff, so they are copied into a CFData that is released once
    // the profile has taken it.
    CFDataRef data = CFDataCreate(nullptr, static_cast<const UInt8*>(icc), static_cast<CFIndex>(iccSize));
    if (!data) return Logged(kNoMemory);
    QVColorProfileRef profile = doc->GetColorProfile();
    int result = profile ? QVColorProfileSetICCData(profile, data) : kNoMemory;
    CFRelease(data);
    if (result != 0) return Logged(result);
    CFStringRef name = QVColorProfileGetDisplayNameCopy(profile);
    QVColorProfileStandardProfile standard = QVColorProfileGetStandardFromName(name);
    if (name) CFRelease(name);
    // Only a profile recognised as one of the standard ones is noted in the metadata; for any
    // other the colour space there stays as it was.
    if (metaData && standard > kQVColorProfileStandardOther)
      QVMetaDataSetColorSpace(Handle(metaData), static_cast<int32_t>(standard));
  } else {
    int32_t space = kQVColorProfileStandardSRGB;
    if (!metaData || !QVMetaDataGetColorSpace(Handle(metaData), &space) || space <= kQVColorProfileStandardOther)
      space = kQVColorProfileStandardSRGB;
    QVColorProfileRef standard = QVColorProfileCreateStandard(static_cast<QVColorProfileStandardProfile>(space));
    if (!standard) standard = QVColorProfileCreateStandard(kQVColorProfileStandardSRGB);
    if (standard) {
      doc->SetColorProfile(standard);
      QVColorProfileRelease(standard);
    }
  }
  doc->fDensityUnit = QVDocExifToLocalDensityUnits(resolutionUnit);
  doc->fDensityX = xResolution;
  doc->fDensityY = yResolution;

  // A nonzero orientation in the options wins; 0 means the metadata's is looked up below, then the
  // camera's.
  int32_t orientation = options ? options->fOrientation : 0;
  if (metaData) {
    if (int result = ReadMetaData(doc)) return result;
    // A sidecar needs a path, so streams have none. It is read after the embedded metadata and
    // before the reconciliation, which therefore sees both.
    if (fStream == nullptr && GetFilePath()) ReadSidecarFile(GetFilePath(), doc);
    if (int result = ReconcileMetaData(doc)) {
      QVLogUTF8("TIFF metadata reconciliation failed: (%d).\n", result);
      return result;
    }
    QVMetaDataOrientation tagOrientation = 0, held = 0;
    // The directory's own tag replaces the held orientation only when it is 2 to 8; a tag of 1, or
    // one out of range, leaves the held value alone.
    if (metaData->GetOrientation(&held) && lib.TIFFGetField(fTiff, TIFFTAG_ORIENTATION, &tagOrientation) &&
        tagOrientation != 1 && tagOrientation >= 1 && tagOrientation <= 8) {
      metaData->SetOrientation(static_cast<QVMetaDataOrientation>(tagOrientation));
    }
    _QVSize size{bounds.width, bounds.height};
    QVMetaDataOrientation current = 0;
    // The metadata notes the size as seen after turning: where the orientation swaps the sides,
    // 4000 by 3000 is recorded as 3000 by 4000. The document's bounds still have the stored size
    // here.
    if (metaData->GetOrientation(&current) && OrientationSwapsSides(current)) std::swap(size.width, size.height);
    metaData->SetDimensions(size);
    QVMetaDataSetResolution(Handle(metaData), QVUtilsFloatToRational(xResolution), QVUtilsFloatToRational(yResolution));
    QVMetaDataSetResolutionUnits(Handle(metaData), QVDocExifToLocalDensityUnits(resolutionUnit));
    QVMetaDataSetBitsPerSample(Handle(metaData), layout.bitsPerSample);
    if (orientation == 0) metaData->GetOrientation(&orientation);
    if (orientation == 0) metaData->GetCameraOrientation(&orientation);
  }
  // Placed before the check of the stored data, so metadata can be read from a file whose pixels
  // are missing or cut short.
  if (options && options->fMetaDataOnly) return 0;
  if (int result = CheckStoredData(layout)) return result;

  // The layer: transparency from the file's extra sample, or an opaque one when asked for.
  const int32_t planes = doc->GetNumPlanes();
  // A sample more than the document's planes is the file's transparency: 4 samples against 3
  // planes. An opaque plane is added only when the file brings none.
  const bool fileAlpha = layout.samples != planes;
  const bool addAlpha = !fileAlpha && options && options->fAddTransparency;
  const bool transparent = fileAlpha || addAlpha;
  CFStringRef name = fStream ? CFSTR("untitled") : (fLayerName ? fLayerName : CFSTR(""));
  CImageLayer* layer = doc->AddLayer(name, bounds, true, transparent ? 1 : 0, 0, 0);
  QVImageRef image = nullptr;
  // Strips and rows of tiles come top to bottom, each sample once, when the samples are
  // interleaved: a consumer of the read's rows takes them as they come, unless the image is to
  // be turned after them. Separate planes come one after another over the whole image.
  const bool streams = layout.planar != PLANARCONFIG_SEPARATE && !(orientation > 1 && orientation <= 8);
  // The depth is the document's, not the layout's: with 8-bit samples loaded as 16-bit, the image
  // has to be made at 16.
  int result = CreateLayerImage(bounds, doc->GetDepth(), planes + (transparent ? 1 : 0), layout.colorSpace,
                                transparent ? 1 : 0, streams, &image);
  if (result != 0) return Logged(result);
  // The layer gets the image before any row is read, so after a failed read it holds the rows that
  // arrived. The local reference is still needed for the reading and is released on both outcomes.
  layer->SetImage(image);
  // The file's rows carry no sample for the added plane, so the flag asks the image write to make
  // it opaque.
  if (addAlpha) {
    doc->fPlanes = QVImageGetNumPlanes(image);
    flags |= kQVImageIOSetAlphaOpaque;
  }
  if (layout.tiled)
    result = ReadTiles(layout, image, flags, progress);
  else
    result = ReadStrips(layout, image, flags, progress);
  if (result == 0) result = FinishLayerImage(image);
  QVImageRelease(image);
  if (result != 0) return result;

  // Turning needs the whole image, so it comes after the last row; 0 and 1 mean there is nothing
  // to turn. The same range test kept the rows from being streamed above.
  if (orientation > 1 && orientation <= 8) {
    if ((result = OrientImage(doc, orientation, options ? options->fDataSourceType : 0))) return result;
    if (metaData) metaData->SetOrientation(static_cast<QVMetaDataOrientation>(orientation));
  }
  return 0;
}

// Loads the TIFF fields from the path or stream first, then lays the directory's XMP packet, IPTC
// block and image resources over them. A failed load ends the read, as does running out of memory
// for a copy, but a block that cannot be parsed does not.
int CImageFormatTiff::ReadMetaData(CImageDoc* doc) {
  MetaData* metaData = doc ? doc->GetMetaData() : nullptr;
  if (!metaData) return Logged(kNoDocument);
  if (!fStream && !GetFilePath()) return Logged(kNoDocument);
  const TiffLibrary& lib = *fLibrary;

  int result = 0;
  if (fStream) {
    QVStreamRef copy = nullptr;
    // The loader works on a copy of its own, released right after, rather than on the stream this
    // reader holds.
    if ((result = QVStreamCreateCopy(fStream, &copy))) return Logged(result);
    result = metaData->LoadFromTiff(copy, kQVMetaDataNameSpaceTIFF);
    QVStreamRelease(copy);
  } else {
    result = metaData->LoadFromTiff(GetFilePath(), kQVMetaDataNameSpaceTIFF);
  }
  if (result != 0) return Logged(result);

  uint32_t count = 0;
  const void* bytes = nullptr;
  if (lib.TIFFGetField(fTiff, TIFFTAG_XMLPACKET, &count, &bytes) && bytes && count > 0) {
    CFDataRef packet = CFDataCreate(nullptr, static_cast<const UInt8*>(bytes), static_cast<CFIndex>(count));
    if (!packet) return Logged(kNoMemory);
    metaData->SetRawXMP(packet);
    // The raw packet is stored before it is parsed, so it stays with the metadata even when
    // parsing fails; the failure is only logged.
    if ((result = metaData->ParseXMP(packet, true))) Logged(result);
    CFRelease(packet);
  }
  count = 0;
  bytes = nullptr;
  if (lib.TIFFGetField(fTiff, TIFFTAG_RICHTIFFIPTC, &count, &bytes) && bytes && count > 0) {
    CFDataRef block = CFDataCreate(nullptr, static_cast<const UInt8*>(bytes), static_cast<CFIndex>(count));
    if (!block) return Logged(kNoMemory);
    metaData->SetRawIptc(block);
    if (metaData->ParseIPTC(block) != 0)
      QVLog(CFSTR("Failed to parse IPTC-IIM for %@ Data size=%d."),
            GetFilePath() ? (CFTypeRef)GetFilePath() : CFSTR(""), static_cast<int>(count));
    CFRelease(block);
  }
  count = 0;
  bytes = nullptr;
  if (lib.TIFFGetField(fTiff, TIFFTAG_PHOTOSHOP, &count, &bytes) && bytes && count > 0) {
    QVDocRef handle = nullptr;
    const bool readThumbnail = !(fOptions && fOptions->fSkipThumbnail > 0);
    // The resources are parsed into a temporary document, from which only the thumbnail and the
    // IPTC digest are taken over. A block that gives no document is passed over in silence.
    if (QVImageFormatCreateDocFromPSDResource2(bytes, count, readThumbnail, &handle) == 0 && handle) {
      QVRef<CImageDoc> resources(reinterpret_cast<CImageDoc*>(handle));
      if (resources->GetThumbnail()) doc->SetThumbnail(resources->GetThumbnail());
      MetaData* found = resources->GetMetaData();
      if (found && found->GetIptcBlockDigest()) metaData->SetIptcBlockDigest(found->GetIptcBlockDigest());
    }
  }
  QVMetaDataOrientation orientation = 0;
  // Only the thumbnail is turned here; the main image has no pixels yet and is turned by
  // ReadDirectoryDoc.
  if (metaData->GetOrientation(&orientation) && orientation > 1) return OrientThumbnail(doc, orientation);
  return 0;
}

// Leaves the source untouched: samples below 8 bits and CMYK go through a converted copy, anything
// else is written straight from the caller's buffer. The planes lo to hi are the ones interleaved
// in the source. The rectangle must have at least one row, as the CMYK copy counts on a last row.
int CImageFormatTiff::WriteRows(const Layout& layout, QVImageRef image, const uint8_t* source, size_t stride,
                                _QVRect rect, int32_t lo, int32_t hi, uint32_t flags) {
  const int32_t samples = hi - lo + 1;
  std::vector<uint8_t> converted;
  const uint8_t* pixels = source;
  int64_t rowBytes = static_cast<int64_t>(stride);
  if (layout.bitsPerSample < 8) {
    // The widened rows are packed without padding, so the row size passed on becomes the width: 10
    // one-bit pixels go from a stride of 2 bytes to rows of 10.
    converted.resize(static_cast<size_t>(rect.width) * static_cast<size_t>(rect.height));
    for (int32_t y = 0; y < rect.height; ++y)
      WidenGray(source + static_cast<size_t>(y) * stride, static_cast<uint32_t>(rect.width), layout.bitsPerSample,
                converted.data() + static_cast<size_t>(y) * static_cast<size_t>(rect.width));
    pixels = converted.data();
    rowBytes = rect.width;
  } else if (layout.colorSpace == kCMYK) {
    // Documents hold inks; the file holds their complement (the extra sample too).
    const size_t used = static_cast<size_t>(rect.width) * static_cast<size_t>(samples) * (layout.bitsPerSample / 8);
    // Copies full strides except for the last row, where only the used bytes are taken. For a CMYK
    // 8-bit tile 256 wide of which 100 by 10 pixels are wanted, that is 9 * 1024 + 400 = 9616
    // bytes. Keeping the stride lets rowBytes stay as it is.
    converted.assign(source, source + stride * static_cast<size_t>(rect.height - 1) + used);
    for (int32_t y = 0; y < rect.height; ++y)
      Invert(converted.data() + static_cast<size_t>(y) * stride, layout.bitsPerSample, used);
    pixels = converted.data();
  }
  int result = QVImageWrite2(image, rect, lo, hi, pixels, rowBytes, flags);
  return Logged(result);
}

// Decodes one strip after another into a single buffer, with y as the next row to fill and plane
// as the one being filled. Strips too large for that are handed to ReadLines.
int CImageFormatTiff::ReadStrips(const Layout& layout, QVImageRef image, uint32_t flags, QVProgressRef progress) {
  const TiffLibrary& lib = *fLibrary;
  const tmsize_t stripSize = lib.TIFFStripSize(fTiff);
  const tmsize_t lineSize = lib.TIFFScanlineSize(fTiff);
  const uint32_t strips = lib.TIFFNumberOfStrips(fTiff);
  const bool separate = layout.planar == PLANARCONFIG_SEPARATE;
  const uint32_t perPixel = separate ? 1u : layout.samples;
  // The bytes a row must have for the layout; a shorter row from libtiff is refused, since
  // WriteRows would read beyond it.
  const uint64_t needed = (uint64_t{layout.width} * perPixel * layout.bitsPerSample + 7) / 8;
  if (stripSize <= 0 || lineSize <= 0 || static_cast<uint64_t>(lineSize) < needed ||
      static_cast<uint64_t>(stripSize) > kTiffMaxBuffer || strips == 0)
    return Logged(kFailed);
  // Decided before the buffer is allocated and before a progress stage is begun, so ReadLines can
  // open and close its own.
  if (static_cast<uint64_t>(stripSize) > kTiffBandBytes) return ReadLines(layout, image, flags, progress);
  std::vector<uint8_t> buffer;
  try {
    buffer.resize(static_cast<size_t>(stripSize));
  } catch (const std::bad_alloc&) {
    return Logged(kNoMemory);
  }
  const int32_t lastPlane = QVImageGetNumPlanes(image) - 1;
  const int32_t planes = separate ? layout.samples : 1;
  if (progress) QVProgressDoProgressBeginStage(progress, 0, nullptr, static_cast<int32_t>(strips));
  uint32_t y = 0;
  int32_t plane = 0;
  int result = 0;
  for (uint32_t strip = 0; strip < strips && plane < planes && result == 0; ++strip) {
    const tmsize_t got = lib.TIFFReadEncodedStrip(fTiff, strip, buffer.data(), stripSize);
    if (got < 0) {
      result = Logged(kFailed);
      break;
    }
    // Only whole rows count, and never more than the image has left: with 100 rows in strips of
    // 16, the strip starting at row 96 gives at most 4.
    const uint32_t rows = std::min<uint32_t>(static_cast<uint32_t>(got / lineSize), layout.height - y);
    if (rows > 0) {
      const _QVRect rect{0, static_cast<int32_t>(y), static_cast<int32_t>(layout.width), static_cast<int32_t>(rows)};
      const int32_t lo = separate ? plane : 0;
      // Samples beyond the image's last plane are not asked for.
      const int32_t hi = separate ? plane : std::min<int32_t>(layout.samples - 1, lastPlane);
      result = WriteRows(layout, image, buffer.data(), static_cast<size_t>(lineSize), rect, lo, hi, flags);
      if (result != 0) break;
    }
    y += rows;
    if (y >= layout.height) {
      // The next strips hold the next plane, which stops after the last one.
      y = 0;
      // Strips of separate planes are numbered plane after plane: with 100 rows in strips of 16,
      // strips 0 to 6 fill plane 0 and strip 7 starts plane 1 at row 0.
      ++plane;
      // Interleaved samples are complete once the last row is in; further strips are ignored.
      if (!separate) break;
    }
    // A nonzero answer from the progress step ends the loop just as a read error does.
    result = ProgressStep(progress, static_cast<int32_t>(strip + 1));
  }
  return EndStage(progress, result);
}

// Only ReadStrips calls this, after checking that the row size is positive and large enough; the
// division below depends on it. Rows are asked for in rising order, plane by plane, which lets
// libtiff decode each strip straight through.
int CImageFormatTiff::ReadLines(const Layout& layout, QVImageRef image, uint32_t flags, QVProgressRef progress) {
  const TiffLibrary& lib = *fLibrary;
  const tmsize_t lineSize = lib.TIFFScanlineSize(fTiff);
  const bool separate = layout.planar == PLANARCONFIG_SEPARATE;
  // Bands of rows of at most kTiffBandBytes (one row at least) each go to the image in turn.
  const uint32_t bandRows = static_cast<uint32_t>(
      std::clamp<uint64_t>(kTiffBandBytes / static_cast<uint64_t>(lineSize), 1, layout.height));
  // Rows of 60000 bytes give bands of 279 rows, a little under 16 MiB. A row larger than the limit
  // would give 0, which the clamp raises to 1.
  std::vector<uint8_t> band;
  try {
    band.resize(static_cast<size_t>(lineSize) * bandRows);
  } catch (const std::bad_alloc&) {
    return Logged(kNoMemory);
  }
  const int32_t lastPlane = QVImageGetNumPlanes(image) - 1;
  const int32_t planes = separate ? std::min<int32_t>(layout.samples, lastPlane + 1) : 1;
  if (progress)
    QVProgressDoProgressBeginStage(progress, 0, nullptr, static_cast<int32_t>(uint64_t{layout.height} * planes));
  int result = 0;
  for (int32_t plane = 0; plane < planes && result == 0; ++plane) {
    for (uint32_t y = 0; y < layout.height && result == 0;) {
      const uint32_t rows = std::min(bandRows, layout.height - y);
      for (uint32_t r = 0; r < rows && result == 0; ++r)
        if (lib.TIFFReadScanline(fTiff, band.data() + static_cast<size_t>(r) * static_cast<size_t>(lineSize), y + r,
                                 static_cast<uint16_t>(separate ? plane : 0)) < 0)
          result = Logged(kFailed);
      // A row that fails ends the read before its band is written, so no half-filled band reaches
      // the image.
      if (result != 0) break;
      const _QVRect rect{0, static_cast<int32_t>(y), static_cast<int32_t>(layout.width), static_cast<int32_t>(rows)};
      const int32_t lo = separate ? plane : 0;
      const int32_t hi = separate ? plane : std::min<int32_t>(layout.samples - 1, lastPlane);
      result = WriteRows(layout, image, band.data(), static_cast<size_t>(lineSize), rect, lo, hi, flags);
      y += rows;
      // Progress counts rows over all planes: with 5000 rows and 3 planes, row 200 of plane 1
      // reports 5200 of 15000.
      if (result == 0) result = ProgressStep(progress, static_cast<int32_t>(uint64_t{layout.height} * plane + y));
    }
  }
  return EndStage(progress, result);
}

// Reads the tiles row by row, left to right, each whole into the same buffer, and writes only the
// part that lies within the image.
int CImageFormatTiff::ReadTiles(const Layout& layout, QVImageRef image, uint32_t flags, QVProgressRef progress) {
  const TiffLibrary& lib = *fLibrary;
  const tmsize_t tileSize = lib.TIFFTileSize(fTiff);
  // The stride of a full tile row, used for edge tiles as well. The check that follows makes sure
  // libtiff's tile holds this many bytes for each of its rows.
  const uint64_t rowBytes = (uint64_t{layout.tileWidth} * layout.samples * layout.bitsPerSample + 7) / 8;
  if (tileSize <= 0 || static_cast<uint64_t>(tileSize) > kTiffMaxBuffer ||
      static_cast<uint64_t>(tileSize) < rowBytes * layout.tileHeight)
    return Logged(kNoDocument);
  std::vector<uint8_t> buffer;
  try {
    buffer.resize(static_cast<size_t>(tileSize));
  } catch (const std::bad_alloc&) {
    return Logged(kNoDocument);
  }
  // Rounded up so that a partly covered tile counts: a width of 1000 with tiles of 256 needs 4
  // columns.
  const uint32_t columns = (layout.width + layout.tileWidth - 1) / layout.tileWidth;
  const uint32_t rowsOfTiles = (layout.height + layout.tileHeight - 1) / layout.tileHeight;
  const int32_t hi = std::min<int32_t>(layout.samples - 1, QVImageGetNumPlanes(image) - 1);
  if (progress)
    QVProgressDoProgressBeginStage(progress, 0, nullptr, static_cast<int32_t>(uint64_t{columns} * rowsOfTiles));
  int result = 0;
  int32_t done = 0;
  for (uint32_t ty = 0; ty < rowsOfTiles && result == 0; ++ty) {
    for (uint32_t tx = 0; tx < columns && result == 0; ++tx) {
      const uint32_t x = tx * layout.tileWidth, y = ty * layout.tileHeight;
      if (lib.TIFFReadTile(fTiff, buffer.data(), x, y, 0, 0) < 0) {
        result = Logged(kFailed);
        break;
      }
      // Clips the tile at the right and bottom edges: in the fourth column of that example x is
      // 768 and 232 pixels are written, while the buffer still has rows of 256.
      const _QVRect rect{static_cast<int32_t>(x), static_cast<int32_t>(y),
                         static_cast<int32_t>(std::min(layout.tileWidth, layout.width - x)),
                         static_cast<int32_t>(std::min(layout.tileHeight, layout.height - y))};
      result = WriteRows(layout, image, buffer.data(), static_cast<size_t>(rowBytes), rect, 0, hi, flags);
      if (result == 0) result = ProgressStep(progress, ++done);
    }
  }
  return EndStage(progress, result);
}
