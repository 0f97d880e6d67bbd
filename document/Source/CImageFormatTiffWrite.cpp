// Writing a document as a one-directory TIFF file: pixels row by row, the main image's
// fields and metadata blocks through libtiff, then the EXIF and GPS directories appended in
// place.
#include <algorithm>
#include <cstring>
#include <iterator>
#include <memory>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

#include "CImageFormatTiff.h"
#include "CImageFormatTiffLibrary.h"
#include "CImageLayer.h"
#include "DocResultCodes.h"
#include "ExifDoc.h"
#include "MetaData.h"
#include "QVDoc.h"
#include "QVImageFormatResources.h"
#include "QVLog.h"
#include "QVProduct.h"
#include "TiffDoc.h"
#include "TiffIFD.h"
#include "TiffIFDEntry.h"

namespace {
constexpr uint32_t kPlaceholder = 0xFEAD;  // the directory pointers' value until the in-place update
constexpr uint32_t kWriteTagRating = 18246;
constexpr uint64_t kStripTarget = 256 * 1024;  // bytes per strip the writer aims at

// Whether the EXIF directory built from the metadata holds a field of the metadata's own. Every
// save gives the metadata the colour space and the pixel dimensions of the image, and the two
// version fields go with any EXIF directory: those alone are no reason for one.
bool TiffWriteHoldsExifFields(const TiffIFD* exif) {
  constexpr uint32_t kWriterFields[] = {36864, 40960, 40961, 40962, 40963};  // versions, colour space, size
  for (size_t i = 0; exif && i < exif->GetEntryCount(); ++i) {
    const uint32_t tag = exif->GetEntryAt(i)->GetTag();
    if (std::find(std::begin(kWriterFields), std::end(kWriterFields), tag) == std::end(kWriterFields)) return true;
  }
  return false;
}

struct CFReleaser {
  void operator()(CFTypeRef value) const { CFRelease(value); }
};

// Photometric interpretation of a document colour space type.
uint16_t PhotometricFor(int32_t colorSpace) {
  switch (colorSpace) {
    case 1:
      return PHOTOMETRIC_MINISBLACK;
    case 2:
      return PHOTOMETRIC_RGB;
    case 3:
      return PHOTOMETRIC_SEPARATED;
    case 5:
      return PHOTOMETRIC_MINISBLACK;
    default:
      return PHOTOMETRIC_MINISWHITE;
  }
}

// libtiff does not know the rating field of the main image.
char kRatingName[] = "Rating";
const TIFFFieldInfo kRatingField[] = {{kWriteTagRating, 1, 1, TIFF_SHORT, FIELD_CUSTOM, 1, 0, kRatingName}};

// The main image's text fields that the metadata fills, by tag.
constexpr uint32_t kTextTags[] = {TIFFTAG_IMAGEDESCRIPTION, TIFFTAG_MAKE,   TIFFTAG_MODEL,
                                  TIFFTAG_DATETIME,         TIFFTAG_ARTIST, TIFFTAG_COPYRIGHT};

// libtiff stores the IPTC block as bytes; readers expect LONG values. The entry of the
// written file is turned into LONG values of the same bytes (count / 4).
int MarkIptcAsLong(CFURLRef url) {
  QVStreamRef stream = QVStreamCreateForFile(url, CFSTR("r+"));
  if (!stream) return Logged(kNoMemory);
  int result = QVStreamOpen(stream);
  uint64_t entry = 0;
  if (result == 0) result = TiffDoc::GetTagOffset(stream, TIFFTAG_RICHTIFFIPTC, &entry);
  uint8_t field[12];
  if (result == 0 && entry != 0 && (result = QVStreamSetPos(stream, entry)) == 0)
    result = QVStreamRead(stream, field, sizeof field, nullptr);
  if (result == 0 && entry != 0) {
    const bool big = QVStreamGetByteOrder(stream) == kQVStreamByteOrderBigEndian;
    auto get16 = [&](const uint8_t* p) { return big ? uint16_t(p[0] << 8 | p[1]) : uint16_t(p[1] << 8 | p[0]); };
    auto get32 = [&](const uint8_t* p) {
      return big ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                 : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
    };
    const uint32_t count = get32(field + 4);
    if (get16(field + 2) == TIFF_UNDEFINED && count % 4 == 0) {
      uint8_t patch[6];
      const uint16_t type = TIFF_LONG;
      const uint32_t longs = count / 4;
      for (int i = 0; i < 2; ++i) patch[i] = uint8_t(type >> (big ? 8 * (1 - i) : 8 * i));
      for (int i = 0; i < 4; ++i) patch[2 + i] = uint8_t(longs >> (big ? 8 * (3 - i) : 8 * i));
      result = QVStreamSetPos(stream, entry + 2);
      if (result == 0) result = QVStreamWrite(stream, patch, sizeof patch);
    }
  }
  const int closed = QVStreamClose(stream);
  QVStreamRelease(stream);
  return Logged(result != 0 ? result : closed);
}
}  // namespace

int CImageFormatTiff::SaveDoc(CImageDoc* doc) {
  if (!doc) return Logged(kBadParam);
  if (!fTiff || !fWriting) return Logged(kFailed);
  CImageLayer* layer = doc->GetLayerAtIndex(0);
  if (!layer || !layer->GetImage()) return Logged(kNoImage);
  if (int result = SyncMetaDataForWrite(doc, true)) return result;
  const bool writeMetaData = !(fOptions && fOptions->fNoMetaData) && doc->GetMetaData();
  int result = SaveDirectory(doc, writeMetaData);
  Close();
  if (result != 0) return result;
  if (fIptcWritten && (result = MarkIptcAsLong(GetFilePath()))) return result;
  if (writeMetaData) {
    // The EXIF and GPS directories go after the image; a failure leaves the file unfinished,
    // and the caller's temporary file never replaces the old one.
    if ((result = doc->GetMetaData()->AppendToTiffFile(GetFilePath()))) return Logged(result);
    fWroteMetaData = true;
  }
  return 0;
}

int CImageFormatTiff::SaveDirectory(CImageDoc* doc, bool writeMetaData) {
  const TiffLibrary& lib = *fLibrary;
  QVImageRef image = doc->GetLayerAtIndex(0)->GetImage();
  const _QVRect bounds = QVImageGetBounds(image);
  const int32_t planes = QVImageGetNumPlanes(image);
  const bool transparent = QVImageGetTransparency(image) != 0;
  const int32_t space = doc->GetColorSpaceType();
  uint32_t flags = 0;
  int32_t bits = QVImageGetDepth(image);
  if (doc->GetOptions() == 1 && bits == 16) {
    flags = kQVImageIO8000toFFFF;
  } else if (doc->GetOptions() == 2 && bits == 16 && doc->GetOriginalDepth() == 8) {
    flags = kQVImageIORead8Bit;
    bits = 8;
  }
  if (bounds.width <= 0 || bounds.height <= 0 || planes <= 0 || (bits != 8 && bits != 16 && bits != 32))
    return Logged(kBadParam);

  if (fOptions && fOptions->fCompressType == kQVImageFormatCompressZIP)
    lib.TIFFSetField(fTiff, TIFFTAG_COMPRESSION, COMPRESSION_ADOBE_DEFLATE);
  else if (fOptions && fOptions->fCompressType == kQVImageFormatCompressLZW)
    lib.TIFFSetField(fTiff, TIFFTAG_COMPRESSION, COMPRESSION_LZW);

  QVProductRef product = QVProductGetProductByID(1, nullptr);
  CFStringRef productName = product ? QVProductGetName(product) : nullptr;
  char software[128] = "";
  if (productName) CFStringGetCString(productName, software, sizeof software, kCFStringEncodingUTF8);
  bool ok = (!software[0] || lib.TIFFSetField(fTiff, TIFFTAG_SOFTWARE, software)) &&
            lib.TIFFSetField(fTiff, TIFFTAG_IMAGEWIDTH, static_cast<uint32_t>(bounds.width)) &&
            lib.TIFFSetField(fTiff, TIFFTAG_IMAGELENGTH, static_cast<uint32_t>(bounds.height)) &&
            lib.TIFFSetField(fTiff, TIFFTAG_BITSPERSAMPLE, static_cast<uint16_t>(bits)) &&
            lib.TIFFSetField(fTiff, TIFFTAG_SAMPLESPERPIXEL, static_cast<uint16_t>(planes)) &&
            (bits != 32 || lib.TIFFSetField(fTiff, TIFFTAG_SAMPLEFORMAT, SAMPLEFORMAT_IEEEFP));
  if (ok && transparent) {
    // Document layers hold colours apart from their transparency: unassociated alpha.
    const uint16_t extra[1] = {EXTRASAMPLE_UNASSALPHA};
    ok = lib.TIFFSetField(fTiff, TIFFTAG_EXTRASAMPLES, uint16_t{1}, extra);
  }
  ok = ok && lib.TIFFSetField(fTiff, TIFFTAG_PLANARCONFIG, PLANARCONFIG_CONTIG) &&
       lib.TIFFSetField(fTiff, TIFFTAG_PHOTOMETRIC, PhotometricFor(space)) &&
       lib.TIFFSetField(fTiff, TIFFTAG_ORIENTATION, ORIENTATION_TOPLEFT) &&
       lib.TIFFSetField(fTiff, TIFFTAG_XRESOLUTION, static_cast<float>(doc->fDensityX)) &&
       lib.TIFFSetField(fTiff, TIFFTAG_YRESOLUTION, static_cast<float>(doc->fDensityY)) &&
       lib.TIFFSetField(fTiff, TIFFTAG_RESOLUTIONUNIT,
                        static_cast<uint16_t>(QVDocLocalToExifDensityUnits(doc->fDensityUnit)));
  if (!ok) return Logged(kFailed);
  // A producer of the rows (a render still making them) is asked for each strip's rows first.
  const QVImageRowSourceCallback source = fOptions ? fOptions->fRowSource : nullptr;
  void* const sourceRefCon = fOptions ? fOptions->fRowSourceRefCon : nullptr;
  // Without a producer of the rows, the image resources (their thumbnail sums the whole image) are
  // made on a thread of their own while the strips are written; the field takes them before the
  // directory is written, the same bytes in the same places.
  // (Float pixels make no thumbnail.)
  const bool resourcesBeside = writeMetaData && !source && space != 1 && bits != 32;
  if (writeMetaData) {
    if (int result = WriteMetaData(doc, source != nullptr || resourcesBeside)) return result;
  }
  CFDataRef besideResources = nullptr;
  int besideResult = 0;
  std::thread beside;
  if (resourcesBeside) {
    try {
      beside = std::thread([&] { besideResult = CreateImageResources(doc, &besideResources); });
    } catch (const std::system_error&) {
      besideResult = CreateImageResources(doc, &besideResources);
    }
  }
  // The thread is done before anything here returns, its resources given back after.
  struct BesideDone {
    std::thread& thread;
    CFDataRef& resources;
    ~BesideDone() {
      if (thread.joinable()) thread.join();
      if (resources) CFRelease(resources);
    }
  } besideDone{beside, besideResources};

  const tmsize_t lineSize = lib.TIFFScanlineSize(fTiff);
  const uint64_t rowBytes = uint64_t(bounds.width) * uint64_t(planes) * uint64_t(bits / 8);
  if (lineSize <= 0 || static_cast<uint64_t>(lineSize) != rowBytes) return Logged(kFailed);
  const uint32_t rowsPerStrip = static_cast<uint32_t>(std::max<uint64_t>(1, kStripTarget / rowBytes));
  if (!lib.TIFFSetField(fTiff, TIFFTAG_ROWSPERSTRIP, std::min<uint32_t>(rowsPerStrip, bounds.height)))
    return Logged(kFailed);
  // Uncompressed strips go to the file as they are read from the image: one copy less than
  // handing the library each row, the same bytes in the same places.
  const bool raw = !fOptions || (fOptions->fCompressType != kQVImageFormatCompressZIP &&
                                 fOptions->fCompressType != kQVImageFormatCompressLZW);
  const uint64_t stripRows = std::min<uint64_t>(rowsPerStrip, uint64_t(bounds.height));
  std::vector<uint8_t> row;
  try {
    row.resize(static_cast<size_t>(raw ? rowBytes * stripRows : rowBytes));
  } catch (const std::bad_alloc&) {
    return Logged(kNoMemory);
  }
  if (fProgress) QVProgressDoProgressBeginStage(fProgress, 0, nullptr, bounds.height);
  for (int32_t y = 0; raw && y < bounds.height; y += int32_t(stripRows)) {
    const int32_t rows = std::min<int32_t>(int32_t(stripRows), bounds.height - y);
    if (source) {
      if (int result = source(image, y, rows, sourceRefCon)) return Logged(result);
    }
    const _QVRect rect{bounds.x, bounds.y + y, bounds.width, rows};
    if (int result = QVImageRead2(image, rect, 0, -1, row.data(), static_cast<int64_t>(rowBytes), flags))
      return Logged(result);
    const size_t bytes = size_t(rowBytes) * size_t(rows);
    if (space == 3) Invert(row.data(), bits, bytes);
    if (lib.TIFFWriteRawStrip(fTiff, uint32_t(y) / uint32_t(stripRows), row.data(), tmsize_t(bytes)) !=
        tmsize_t(bytes))
      return Logged(kFailed);
    if (fProgress) {
      if (int result = QVProgressDoProgressUpdateStage(fProgress, y + rows)) return result;
    }
  }
  for (int32_t y = 0; !raw && y < bounds.height; ++y) {
    if (source && y % rowsPerStrip == 0) {
      if (int result = source(image, y, std::min<int32_t>(int32_t(rowsPerStrip), bounds.height - y), sourceRefCon))
        return Logged(result);
    }
    const _QVRect rect{bounds.x, bounds.y + y, bounds.width, 1};
    if (int result = QVImageRead2(image, rect, 0, -1, row.data(), static_cast<int64_t>(rowBytes), flags))
      return Logged(result);
    if (space == 3) Invert(row.data(), bits, row.size());
    if (lib.TIFFWriteScanline(fTiff, row.data(), static_cast<uint32_t>(y), 0) < 0) return Logged(kFailed);
    if (fProgress) {
      if (int result = QVProgressDoProgressUpdateStage(fProgress, y + 1)) return result;
    }
  }
  if (resourcesBeside) {
    if (beside.joinable()) beside.join();
    if (besideResult) return besideResult;
    // No resources made: the stand-in goes, and the file has no such field.
    if (!besideResources || CFDataGetLength(besideResources) == 0) {
      if (!lib.TIFFUnsetField(fTiff, TIFFTAG_PHOTOSHOP)) return Logged(kFailed);
    } else if (int result = WriteImageResources(besideResources)) {
      return result;
    }
  } else if (source && writeMetaData && doc->GetColorSpaceType() != 1) {
    CFDataRef resources = nullptr;
    if (int result = CreateImageResources(doc, &resources)) return result;
    std::unique_ptr<const __CFData, CFReleaser> held(resources);
    // The stand-in holds the field's place: an empty set of resources cannot take it back.
    if (!resources || CFDataGetLength(resources) == 0) return Logged(kFailed);
    if (int result = WriteImageResources(resources)) return result;
  }
  if (!lib.TIFFWriteDirectory(fTiff)) return Logged(kFailed);
  return fProgress ? QVProgressDoProgressEndStage(fProgress) : 0;
}

int CImageFormatTiff::CreateImageResources(CImageDoc* doc, CFDataRef* outResources) {
  *outResources = nullptr;
  if (doc->GetColorSpaceType() == 1) return 0;
  // The image resources' thumbnail is made from the layer, which stands in for the composite.
  QVImageRef held = doc->GetCompositeImage();
  if (held) QVImageRetain(held);
  doc->SetCompositeImage(doc->GetLayerAtIndex(0)->GetImage());
  int result = QVImageFormatCreatePSDResource(reinterpret_cast<QVDocRef>(doc),
                                              kQVPSDResourceThumbnail | kQVPSDResourceIptcDigest, outResources);
  doc->SetCompositeImage(held);
  if (held) QVImageRelease(held);
  return result != 0 ? Logged(result) : 0;
}

int CImageFormatTiff::WriteImageResources(CFDataRef resources) {
  if (!resources || CFDataGetLength(resources) <= 0) return 0;
  return fLibrary->TIFFSetField(fTiff, TIFFTAG_PHOTOSHOP, static_cast<uint32_t>(CFDataGetLength(resources)),
                                CFDataGetBytePtr(resources))
             ? 0
             : Logged(kFailed);
}

int CImageFormatTiff::WriteMetaData(CImageDoc* doc, bool resourcesLater) {
  const TiffLibrary& lib = *fLibrary;
  MetaData* metaData = doc->GetMetaData();
  if (!metaData) return Logged(1026);
  fIptcWritten = false;

  CFDataRef resources = nullptr;
  if (!resourcesLater) {
    if (int result = CreateImageResources(doc, &resources)) return result;
  } else if (doc->GetColorSpaceType() != 1) {
    // libtiff lets this field (unlike the profile, XMP and IPTC ones) change after the first row.
    static const UInt8 kStandIn[1] = {0};
    resources = CFDataCreate(nullptr, kStandIn, 1);
    if (!resources) return Logged(kNoMemory);
  }
  std::unique_ptr<const __CFData, CFReleaser> resourcesHeld(resources);

  // XMP: the packet kept for saving, else one built from the fields, else the packet as read.
  CFDataRef packet = metaData->GetXMPForSave();
  if (packet) {
    CFRetain(packet);
  } else if (int result = metaData->CreateXMP(&packet, false)) {
    Logged(result);
    packet = nullptr;
  }
  if (!packet && metaData->GetRawXMP()) packet = CFDataCreateCopy(nullptr, metaData->GetRawXMP());
  bool ok = true;
  if (packet) {
    ok = lib.TIFFSetField(fTiff, TIFFTAG_XMLPACKET, static_cast<uint32_t>(CFDataGetLength(packet)),
                          CFDataGetBytePtr(packet));
    CFRelease(packet);
  }
  if (!ok) return Logged(kFailed);

  if (CFDataRef iptc = metaData->CreateIptc(true)) {
    const size_t length = static_cast<size_t>(CFDataGetLength(iptc));
    std::vector<uint8_t> padded((length + 3) / 4 * 4, 0);
    std::memcpy(padded.data(), CFDataGetBytePtr(iptc), length);
    CFRelease(iptc);
    if (!padded.empty()) {
      if (!lib.TIFFSetField(fTiff, TIFFTAG_RICHTIFFIPTC, static_cast<uint32_t>(padded.size()), padded.data()))
        return Logged(kFailed);
      fIptcWritten = true;
    }
  }
  if (int result = WriteImageResources(resources)) return result;

  QVColorProfileRef profile = doc->GetColorProfile();
  if (profile && QVColorProfileIsValid(profile)) {
    CFDataRef icc = QVColorProfileCreateICCData(profile);
    if (icc) {
      ok = lib.TIFFSetField(fTiff, TIFFTAG_ICCPROFILE, static_cast<uint32_t>(CFDataGetLength(icc)),
                            CFDataGetBytePtr(icc));
      CFRelease(icc);
      if (!ok) return Logged(kFailed);
    }
  }
  return WriteMainImageFields(doc);
}

int CImageFormatTiff::WriteMainImageFields(CImageDoc* doc) {
  const TiffLibrary& lib = *fLibrary;
  // Directory 0 as the EXIF block would hold it: the fields the metadata routes to the main image.
  TiffDoc* built = nullptr;
  int result = ExifDoc::CreateExifDoc(doc->GetMetaData()->GetModel(), nullptr, kQVStreamByteOrderLittleEndian, &built);
  QVRef<TiffDoc> exifDoc(built);
  if (result != 0) return Logged(result);
  const TiffIFD* ifd0 = exifDoc ? exifDoc->GetIFD(0) : nullptr;
  if (!ifd0) return 0;
  bool ok = true;
  for (uint32_t tag : kTextTags) {
    const TiffIFDEntry* entry = ifd0->GetEntry(tag);
    const std::string* text = entry ? entry->GetString() : nullptr;
    if (text && !text->empty()) ok = ok && lib.TIFFSetField(fTiff, tag, text->c_str());
  }
  if (const TiffIFDEntry* entry = ifd0->GetEntry(TIFFTAG_SOFTWARE)) {
    const std::string* text = entry->GetString();
    if (text && !text->empty()) ok = ok && lib.TIFFSetField(fTiff, TIFFTAG_SOFTWARE, text->c_str());
  }
  if (const TiffIFDEntry* entry = ifd0->GetEntry(kWriteTagRating)) {
    const int32_t rating = entry->GetInt32();
    if (rating >= 0 && rating <= 0xFFFF) {
      ok = ok && lib.TIFFMergeFieldInfo(fTiff, kRatingField, 1) == 0 &&
           lib.TIFFSetField(fTiff, kWriteTagRating, static_cast<int>(rating));
    }
  }
  // Placeholders that the in-place update points at the appended directories; only for the
  // directories the update will write.
  const TiffIFDEntry* exif = ifd0->GetEntry(kTiffTagExifIFD);
  const TiffIFDEntry* gps = ifd0->GetEntry(kTiffTagGPSIFD);
  if (exif && TiffWriteHoldsExifFields(exif->GetIFD()))
    ok = ok && lib.TIFFSetField(fTiff, TIFFTAG_EXIFIFD, uint64_t{kPlaceholder});
  if (gps && gps->GetIFD()) ok = ok && lib.TIFFSetField(fTiff, TIFFTAG_GPSIFD, uint64_t{kPlaceholder});
  return ok ? 0 : Logged(kFailed);
}
