// The work on one directory of a TIFF-structured raw file: its preview in the forms cameras
// store, its TIFF-level metadata, GPS, XMP and IPTC blocks, and byte blocks copied by length.
#include "CTiffBasedRawPreviewExtractor.h"

#include <memory>

#include "CImageDoc.h"
#include "DocHandles.h"
#include "MetaData.h"
#include "MetaDataModel.h"
#include "QVDoc.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "TiffMetaDataUtils.h"

namespace {
// Gives raw-file extractors their shared steps on one TIFF directory: find a preview by tag and
// pass its position and length to extractJpegAtOffset, or copy tag values into the metadata.
// Preview methods clear their outputs first and report a missing preview as success with a null
// output, so callers test both. noteCandidate is asked before image data is read, and true from it
// ends the method without decoding. Blocks copied here go through ReadBlock, which checks them
// against the stream's length.
constexpr int kTiffPreviewArgMissing = 1;
constexpr int32_t kTiffPreviewModeRGB = 2;

// The kTag names are TIFF and EXIF tag numbers, while the three kPhotometric names are values
// stored under the photometric tag.
enum : uint32_t {
  kTagNewSubfileType = 254,
  kTagImageWidth = 256,
  kTagImageLength = 257,
  kTagBitsPerSample = 258,
  kTagCompression = 259,
  kTagPhotometric = 262,
  kTagImageDescription = 270,
  kTagMake = 271,
  kTagModel = 272,
  kTagStripOffsets = 273,
  kTagOrientation = 274,
  kTagSamplesPerPixel = 277,
  kTagStripByteCounts = 279,
  kTagXResolution = 282,
  kTagYResolution = 283,
  kTagPlanarConfiguration = 284,
  kTagResolutionUnit = 296,
  kTagDateTime = 306,
  kTagArtist = 315,
  kTagCopyright = 33432,
  kTagGPS = 34853,
  kTagDateTimeOriginal = 36867,
  kPhotometricRGB = 2,
  kPhotometricYCbCr = 6,
  kPhotometricCFA = 32803
};

// Also returned when a preview entry exists but gives no position and size, not only for null
// arguments.
int ArgMissing() {
  QV_LOG_EVENT(kTiffPreviewArgMissing);
  return kTiffPreviewArgMissing;
}

// The first integer of an entry, or false when it has none.
bool FirstInt(TiffIFD* directory, uint32_t tag, uint32_t* out) {
  // On failure the output is left untouched, so callers preset the default they want: planar stays
  // 1 and samples stays 3 when the tags are absent.
  TiffIFDEntry* entry = directory->GetEntry(tag);
  if (!entry || entry->GetValueKind() != TiffIFDEntry::kInt || entry->GetInts().empty()) return false;
  *out = entry->GetInts()[0];
  return true;
}

uint32_t SwapBytes32(uint32_t v) { return __builtin_bswap32(v); }

// The caller owns the string. Bytes that are not valid UTF-8 give null, which is why callers test
// before setting.
CFStringRef NewTiffString(const std::string& text) {
  return CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(text.data()), CFIndex(text.size()),
                                 kCFStringEncodingUTF8, false);
}

// Hands out the entry's own text, which callers copy but do not free; an absent tag gives null.
const std::string* TextOf(TiffIFD* directory, uint32_t tag) {
  TiffIFDEntry* entry = directory->GetEntry(tag);
  return entry ? entry->GetString() : nullptr;
}

// Reads length bytes at position after checking they lie inside the stream.
int ReadBlock(QVStreamRef stream, uint64_t position, uint64_t length, std::vector<uint8_t>* out) {
  uint64_t streamLength = 0;
  if (int err = QVStreamGetLength(stream, &streamLength)) return err;
  // Testing the position first keeps the subtraction from wrapping, where adding the two could
  // overflow. In a stream of 1000 bytes, 200 bytes at 900 fail because only 100 remain. The check
  // also bounds the allocation below by the stream's length.
  if (position > streamLength || length > streamLength - position) return kQVDocErrTiffRange;
  try {
    out->resize(length);
  } catch (const std::bad_alloc&) {
    return kQVResultNotCreated;
  }
  uint64_t got = 0;
  int err = QVStreamSetPos(stream, position);
  // A zero length skips the read and succeeds with an empty buffer; a short read becomes a range
  // error.
  if (!err && length) err = QVStreamRead(stream, out->data(), length, &got);
  if (!err && got != length) err = kQVDocErrTiffRange;
  return err;
}

// Cancellation is passed over in silence; callers still return its code.
void LogUnlessCancelled(int err) {
  if (err && err != kQVResultCancelled) QV_LOG_EVENT(err);
}
}  // namespace

PreviewMakerServices& GetPreviewMakerServices() {
  // Built on the first call and shared from then on, so what one caller changes in it the others
  // see.
  static PreviewMakerServices services;
  return services;
}

// ---- JpgFromRaw ----

int CTiffBasedRawPreviewExtractor::extractJpgFromRaw(QVStreamRef stream, TiffIFD* directory,
                                                     CImageFormatOptions* options, CImageDoc** outDoc) {
  *outDoc = nullptr;
  if (!stream || !directory) return ArgMissing();
  TiffIFDEntry* entry = directory->GetEntry(uint32_t(fJpgFromRawTag));
  // A directory without the tag has no preview, which is success with a null document.
  if (!entry || entry->GetValueKind() == TiffIFDEntry::kNone) return 0;
  uint64_t position = 0, size = 0;
  if (!entry->GetBinary(&position, &size)) return ArgMissing();
  if (noteCandidate(directoryName(), uint32_t(fJpgFromRawTag), position, size)) return 0;
  int err = extractJpegAtOffset(stream, position, size, options, outDoc);
  LogUnlessCancelled(err);
  return err;
}

int CTiffBasedRawPreviewExtractor::extractJpgFromRaw(QVStreamRef stream, TiffIFD* directory, QVImageRef* outImage,
                                                     QVColorProfileRef* outProfile, MetaData** outMetaData) {
  *outImage = nullptr;
  // The profile and metadata outputs are optional, but the image output is not.
  if (outProfile) *outProfile = nullptr;
  if (outMetaData) *outMetaData = nullptr;
  if (!stream || !directory) return ArgMissing();
  TiffIFDEntry* entry = directory->GetEntry(uint32_t(fJpgFromRawTag));
  if (!entry || entry->GetValueKind() == TiffIFDEntry::kNone) return 0;
  uint64_t position = 0, size = 0;
  if (!entry->GetBinary(&position, &size)) return ArgMissing();
  if (noteCandidate(directoryName(), uint32_t(fJpgFromRawTag), position, size)) return 0;
  int err = extractJpegAtOffset(stream, position, size, outImage, outProfile, outMetaData);
  LogUnlessCancelled(err);
  return err;
}

int CTiffBasedRawPreviewExtractor::extractJpgFromRaw(QVStreamRef stream, TiffIFD* directory, QVImageRef* outImage,
                                                     QVColorProfileRef* outProfile) {
  return extractJpgFromRaw(stream, directory, outImage, outProfile, nullptr);
}

int CTiffBasedRawPreviewExtractor::extractStreamForJpgFromRaw(QVStreamRef stream, TiffIFD* directory,
                                                              QVStreamRef* outStream) {
  *outStream = nullptr;
  if (!stream || !directory) return ArgMissing();
  TiffIFDEntry* entry = directory->GetEntry(uint32_t(fJpgFromRawTag));
  if (!entry || entry->GetValueKind() == TiffIFDEntry::kNone) return 0;
  uint64_t position = 0, size = 0;
  if (!entry->GetBinary(&position, &size)) return ArgMissing();
  uint64_t length = 0;
  if (int err = QVStreamGetLength(stream, &length)) return err;
  // An unusable range means no preview and is settled before noteCandidate, so only blocks inside
  // the stream are noted. With both values below the length, the subtraction cannot wrap; a block
  // as long as the whole stream is refused.
  if (position == 0 || size == 0 || position >= length || size >= length || size > length - position) return 0;
  if (noteCandidate(directoryName(), uint32_t(fJpgFromRawTag), position, size)) return 0;
  std::vector<uint8_t> bytes;
  int err = ReadBlock(stream, position, size, &bytes);
  if (err) {
    LogUnlessCancelled(err);
    return err;
  }
  // CFDataCreate copies the bytes, so the returned stream does not depend on the local vector.
  CFDataRef data = CFDataCreate(kCFAllocatorDefault, bytes.data(), CFIndex(bytes.size()));
  *outStream = data ? QVStreamCreateForData(data) : nullptr;
  if (data) CFRelease(data);
  return *outStream ? 0 : kQVResultNotCreated;
}

// ---- strip previews ----

int CTiffBasedRawPreviewExtractor::checkForNewStylePreview(QVStreamRef stream, TiffIFD* directory, QVImageRef* outImage,
                                                           QVColorProfileRef* outProfile) {
  *outImage = nullptr;
  if (outProfile) *outProfile = nullptr;
  if (!stream || !directory) return ArgMissing();
  uint32_t compression = 0, photometric = 0;
  FirstInt(directory, kTagCompression, &compression);
  // An absent photometric tag is let through, but a stored value other than RGB or YCbCr, such as
  // CFA sensor data, is no preview.
  if (FirstInt(directory, kTagPhotometric, &photometric) && photometric != kPhotometricRGB &&
      photometric != kPhotometricYCbCr)
    return 0;
  // 6 and 7 are TIFF's two JPEG compressions. Only the first offset and count are used, so the
  // JPEG has to lie in one strip.
  if (compression == 6 || compression == 7) {
    uint32_t offset = 0, count = 0;
    FirstInt(directory, kTagStripOffsets, &offset);
    FirstInt(directory, kTagStripByteCounts, &count);
    if (offset == 0 || count == 0) return 0;
    if (noteCandidate(directoryName(), kTagStripOffsets, offset, count)) return 0;
    return extractJpegAtOffset(stream, offset, count, outImage, outProfile);
  }
  // 1 means uncompressed; an absent tag leaves 0 and falls through to no preview.
  if (compression == 1) return extractUncompressedPreview(stream, directory, outImage);
  return 0;
}

int CTiffBasedRawPreviewExtractor::checkForOldStylePreview(QVStreamRef stream, TiffIFD* directory, uint64_t baseOffset,
                                                           QVImageRef* outImage, QVColorProfileRef* outProfile) {
  *outImage = nullptr;
  if (outProfile) *outProfile = nullptr;
  if (!stream || !directory) return ArgMissing();
  uint32_t offset = 0, length = 0;
  if (!FirstInt(directory, kTiffTagJpegIFOffset, &offset) || !FirstInt(directory, kTiffTagJpegIFByteCount, &length))
    return 0;
  // Zero is tested on the stored offset, before the base is added, since a non-zero base would
  // hide a missing value.
  if (offset == 0 || length == 0) return 0;
  if (noteCandidate(directoryName(), kTiffTagJpegIFOffset, baseOffset + offset, length)) return 0;
  // The 64-bit base keeps the sum from wrapping at 32 bits for a large stored offset.
  int err = extractJpegAtOffset(stream, baseOffset + offset, length, outImage, outProfile);
  LogUnlessCancelled(err);
  return err;
}

int CTiffBasedRawPreviewExtractor::extractUncompressedPreview(QVStreamRef stream, TiffIFD* directory,
                                                              QVImageRef* outImage) {
  *outImage = nullptr;
  if (!stream || !directory) return ArgMissing();
  uint64_t streamLength = 0;
  if (int err = QVStreamGetLength(stream, &streamLength)) return err;
  uint32_t offset = 0;
  FirstInt(directory, kTagStripOffsets, &offset);
  if (streamLength < offset) return 0;
  TiffIFDEntry* counts = directory->GetEntry(kTagStripByteCounts);
  if (!counts || counts->GetValueKind() != TiffIFDEntry::kInt) return 0;
  uint64_t byteCount = 0;
  // Strip lengths are summed in 64 bits, and the rows are later read in one block from the first
  // offset, so the strips are taken to be contiguous.
  for (uint32_t c : counts->GetInts()) byteCount += c;
  if (byteCount == 0) return 0;
  uint32_t planar = 1;
  // Planar value 2 stores each channel separately, which the interleaved row writes below cannot
  // use.
  if (FirstInt(directory, kTagPlanarConfiguration, &planar) && planar != 1) return 0;
  uint32_t samples = 3, width = 0, height = 0;
  FirstInt(directory, kTagSamplesPerPixel, &samples);
  FirstInt(directory, kTagImageWidth, &width);
  FirstInt(directory, kTagImageLength, &height);
  // Sides are capped before sizes are computed from them, and shouldWeExtractThisPreview can
  // decline before pixel data is read.
  if (width > uint32_t(kPreviewUncompressedMaxSide) || height > uint32_t(kPreviewUncompressedMaxSide)) return 0;
  if (width == 0 || height == 0) return 0;
  if (!shouldWeExtractThisPreview(int32_t(width), int32_t(height))) return 0;
  const uint64_t rowBytes = uint64_t(width) * 3;
  // A 160x120 preview needs 480 bytes a row and 57600 in all; strips that sum to 57599 end with
  // kQVDocErrShortData.
  const uint64_t needed = rowBytes * height;
  if (byteCount < needed) return kQVDocErrShortData;
  if (noteCandidate(directoryName(), kTagStripOffsets, offset, byteCount, false)) return 0;
  // Only the rows the image takes are read; a strip that claims more than the file holds is none.
  std::vector<uint8_t> data;
  int err = ReadBlock(stream, offset, needed, &data);
  if (err == kQVDocErrTiffRange) return 0;
  if (err) {
    LogUnlessCancelled(err);
    return err;
  }
  QVImageRef image = nullptr;
  err =
      QVImageCreateWithParams2(_QVRect{0, 0, int32_t(width), int32_t(height)}, 8, 3, kTiffPreviewModeRGB, 0, 1, &image);
  if (err) {
    LogUnlessCancelled(err);
    return err;
  }
  for (uint32_t y = 0; y < height && err == 0; ++y) {
    const uint8_t* row = data.data() + uint64_t(y) * rowBytes;
    const _QVRect line{0, int32_t(y), int32_t(width), 1};
    if (samples == 3) {
      err = QVImageWrite(image, line, 0, 2, row, int64_t(rowBytes));
    } else if (samples == 1) {
      for (int32_t channel = 0; channel < 3 && err == 0; ++channel)
        err = QVImageWrite(image, line, channel, channel, row, int64_t(width));
    }
  }
  if (err) {
    // The half-written image is released here, so the caller sees null beside the code.
    QVImageRelease(image);
    LogUnlessCancelled(err);
    return err;
  }
  *outImage = image;
  return 0;
}

// ---- metadata ----

int CTiffBasedRawPreviewExtractor::extractRawCompositeMetaData(TiffIFD* directory, CImageDoc* doc) {
  // The document must already have its metadata attached. Absent tags leave their fields alone, so
  // running this on a second directory replaces only what that directory carries.
  if (!directory || !doc || !doc->GetMetaData()) return ArgMissing();
  MetaData* metaData = doc->GetMetaData();
  QVMetaDataRef handle = Ref(metaData);

  if (const std::string* artist = TextOf(directory, kTagArtist)) {
    CFStringRef name = NewTiffString(*artist);
    if (name) {
      // The array retains the string through its callbacks, so the local reference to it can be
      // released.
      CFArrayRef list =
          CFArrayCreate(kCFAllocatorDefault, reinterpret_cast<const void**>(&name), 1, &kCFTypeArrayCallBacks);
      metaData->SetArtists(list);
      CFRelease(list);
      CFRelease(name);
    }
  }
  // Pairs a tag with the setter that takes its text, so one loop handles all four fields.
  struct TextField {
    uint32_t tag;
    void (MetaData::*set)(CFStringRef);
  };
  for (const TextField& field :
       {TextField{kTagCopyright, &MetaData::SetCopyright}, TextField{kTagImageDescription, &MetaData::SetDescription},
        TextField{kTagMake, &MetaData::SetMake}, TextField{kTagModel, &MetaData::SetModel}}) {
    const std::string* text = TextOf(directory, field.tag);
    if (!text) continue;
    if (CFStringRef value = NewTiffString(*text)) {
      (metaData->*field.set)(value);
      CFRelease(value);
    }
  }
  uint32_t unit = 0;
  if (FirstInt(directory, kTagResolutionUnit, &unit))
    QVMetaDataSetResolutionUnits(handle, QVDocExifToLocalDensityUnits(int32_t(unit)));

  uint32_t dateTag = kTagDateTimeOriginal;
  const std::string* date = TextOf(directory, dateTag);
  // dateTag changes along with the text, so that GetTimeOffset looks up the offset belonging to
  // the date really used.
  if (!date) date = TextOf(directory, dateTag = kTagDateTime);
  if (date) {
    QVDateRef value =
        TiffMetaDataUtils::StringToDate(date->c_str(), TiffMetaDataUtils::GetTimeOffset(dateTag, directory));
    if (value) {
      metaData->SetDateTime(value);
      QVDateRelease(value);
    }
  }
  TiffIFDEntry* xres = directory->GetEntry(kTagXResolution);
  TiffIFDEntry* yres = directory->GetEntry(kTagYResolution);
  // Both densities must be rationals; one alone sets neither.
  if (xres && yres && xres->GetValueKind() == TiffIFDEntry::kRational &&
      yres->GetValueKind() == TiffIFDEntry::kRational)
    QVMetaDataSetResolution(handle, xres->GetRational(), yres->GetRational());

  uint32_t orientationValue = 0;
  QVMetaDataOrientation remembered = 0, existing = 0;
  // The tag counts only within 1 to 8 and while the metadata has no non-zero orientation. The
  // remembered value then decides whether the sides are swapped below.
  if (FirstInt(directory, kTagOrientation, &orientationValue) && orientationValue >= 1 && orientationValue <= 8 &&
      !(metaData->GetOrientation(&existing) && existing != 0) &&
      QVMetaDataCheckOrientationValid(QVMetaDataOrientation(orientationValue))) {
    metaData->SetCameraOrientation(QVMetaDataOrientation(orientationValue));
    remembered = QVMetaDataOrientation(orientationValue);
  }

  uint32_t subfile = 0;
  if (FirstInt(directory, kTagNewSubfileType, &subfile) && subfile != 0) {
    if (subfile >= 0x10000) subfile = SwapBytes32(subfile);
    // Leaving here also skips bits and samples per pixel, while the text, date, resolution and
    // orientation set above stay.
    if (subfile != 0) return 0;  // a reduced-resolution directory gives no dimensions
  }
  uint32_t width = 0, height = 0;
  if (FirstInt(directory, kTagImageWidth, &width) && FirstInt(directory, kTagImageLength, &height)) {
    // A side of 0x10000 or more is taken as stored in the other byte order, and both are swapped:
    // 0x70170000 becomes 0x1770, which is 6000.
    if (width >= 0x10000 || height >= 0x10000) {
      width = SwapBytes32(width);
      height = SwapBytes32(height);
    }
    // Sizes outside 1 to 65534 leave bounds and dimensions as they were.
    if (width >= 1 && width <= 65534 && height >= 1 && height <= 65534) {
      // A quarter turn exchanges the sides: 6000x4000 with orientation 6 is recorded as 4000x6000.
      if (remembered == 6 || remembered == 8) std::swap(width, height);
      doc->SetImageBounds(_QVRect{0, 0, int32_t(width), int32_t(height)});
      metaData->SetDimensions(_QVSize{int32_t(width), int32_t(height)});
    }
  }
  uint32_t bits = 0;
  if (FirstInt(directory, kTagBitsPerSample, &bits)) metaData->SetBitsPerSample(int32_t(bits));
  uint32_t samples = 0;
  if (FirstInt(directory, kTagSamplesPerPixel, &samples)) {
    uint32_t photometric = kPhotometricRGB;
    FirstInt(directory, kTagPhotometric, &photometric);
    // A colour filter mosaic stores one sample per pixel, but is recorded as three.
    if (photometric == kPhotometricCFA && samples == 1) samples = 3;
    QVMetaDataSetSamplesPerPixel(handle, int32_t(samples));
  }
  return 0;
}

int CTiffBasedRawPreviewExtractor::extractGPS(TiffIFD* directory, MetaData* metaData) {
  if (!directory || !metaData) return ArgMissing();
  TiffIFDEntry* pointer = directory->GetEntry(kTagGPS);
  TiffIFD* gps = pointer ? pointer->GetIFD() : nullptr;
  if (!gps) return 0;
  MetaDataModel* model = metaData->GetModel();
  const QVMetaDataNameSpace space = kQVMetaDataNameSpaceGPS;
  if (TiffIFDEntry* version = gps->GetEntry(uint32_t(0)); version && version->GetValueKind() == TiffIFDEntry::kInt) {
    char text[5] = {0, 0, 0, 0, 0};
    for (size_t i = 0; i < 4 && i < version->GetInts().size(); ++i) {
      const uint32_t v = version->GetInts()[i];
      // A version of 2, 3, 0, 0 becomes the text 2300.
      text[i] = v > 32 ? '\0' : char('0' + (v >= 10 ? (v / 10) % 10 : v));
    }
    CFStringRef value = CFStringCreateWithBytes(kCFAllocatorDefault, reinterpret_cast<const UInt8*>(text), 4,
                                                kCFStringEncodingUTF8, false);
    if (value) {
      model->SetValueString(space, kQVMetaDataGPSVersionID, value);
      CFRelease(value);
    }
  }
  // Pairs a GPS text tag with its metadata name: 1 is the latitude's N or S, 3 the longitude's E
  // or W.
  struct RefField {
    uint32_t tag;
    CFStringRef name;
  };
  for (const RefField& field : {RefField{1, kQVMetaDataGPSLatitudeRef}, RefField{3, kQVMetaDataGPSLongitudeRef}}) {
    const std::string* text = TextOf(gps, field.tag);
    if (!text) continue;
    if (CFStringRef value = NewTiffString(*text)) {
      model->SetValueString(space, field.name, value);
      CFRelease(value);
    }
  }
  // Pairs a coordinate tag with its metadata name, the values coming from rationals instead of
  // text.
  struct CoordinateField {
    uint32_t tag;
    CFStringRef name;
  };
  for (const CoordinateField& field :
       {CoordinateField{4, kQVMetaDataGPSLongitude}, CoordinateField{2, kQVMetaDataGPSLatitude}}) {
    TiffIFDEntry* entry = gps->GetEntry(field.tag);
    // A coordinate is degrees, minutes and seconds, so a count of rationals other than three is
    // skipped.
    if (!entry || entry->GetValueKind() != TiffIFDEntry::kRational || entry->GetRationals().size() != 3) continue;
    const auto& r = entry->GetRationals();
    model->SetValueGPSCoordinate(space, field.name, _QVGPSCoordinate{r[0], r[1], r[2]});
  }
  if (TiffIFDEntry* altitude = gps->GetEntry(uint32_t(6));
      altitude && altitude->GetValueKind() == TiffIFDEntry::kRational)
    model->SetValueRational(space, kQVMetaDataGPSAltitude, altitude->GetRational());
  return 0;
}

// Loads the GPS directory as a whole through LoadIFD, where extractGPS picks and converts single
// tags.
int CTiffBasedRawPreviewExtractor::extractRawGPSCoordinates(TiffIFD* directory, MetaData* metaData) {
  if (!directory || !metaData) return ArgMissing();
  TiffIFDEntry* pointer = directory->GetEntry(kTagGPS);
  TiffIFD* gps = pointer ? pointer->GetIFD() : nullptr;
  if (!gps) return 0;
  return TiffMetaDataUtils::LoadIFD(metaData->GetModel(), gps, kQVMetaDataNameSpaceGPS);
}

int CTiffBasedRawPreviewExtractor::readXMP(MetaData* metaData, TiffIFDEntry* entry) {
  if (!metaData || !entry) return ArgMissing();
  uint64_t position = 0, size = 0;
  if (!entry->GetBinary(&position, &size) || size == 0) return 0;
  // Checked before the buffer is allocated; an oversized packet is logged and skipped without
  // failing the extraction.
  if (size > kPreviewXmpMaxBytes) {
    logLine(1, "XMP block of %llu bytes not read.\n", (unsigned long long)size);
    return 0;
  }
  std::vector<uint8_t> bytes;
  int err = ReadBlock(fStream, position, size, &bytes);
  if (err == kQVDocErrTiffRange) return 0;  // a block past the end of the file is none
  if (err) {
    LogUnlessCancelled(err);
    return err;
  }
  CFDataRef packet = CFDataCreate(kCFAllocatorDefault, bytes.data(), CFIndex(bytes.size()));
  if (!packet) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  err = metaData->ParseXMP(packet, true);
  // The raw packet is kept only once it has parsed.
  if (err == 0) metaData->SetRawXMP(packet);
  CFRelease(packet);
  LogUnlessCancelled(err);
  return err;
}

int CTiffBasedRawPreviewExtractor::readIPTC(MetaData* metaData, TiffIFDEntry* entry) {
  if (!metaData || !entry) return ArgMissing();
  uint64_t position = 0, size = 0;
  if (!entry->GetBinary(&position, &size) || size == 0) return 0;
  std::vector<uint8_t> bytes;
  int err = ReadBlock(fStream, position, size, &bytes);
  // A block reaching past the stream's end counts as no IPTC, as for XMP.
  if (err == kQVDocErrTiffRange) return 0;
  if (err) {
    LogUnlessCancelled(err);
    return err;
  }
  CFDataRef block = CFDataCreate(kCFAllocatorDefault, bytes.data(), CFIndex(bytes.size()));
  if (!block) {
    QV_LOG_EVENT(kQVResultNotCreated);
    return kQVResultNotCreated;
  }
  err = metaData->ParseIPTC(block);
  CFRelease(block);
  LogUnlessCancelled(err);
  return err;
}

int CTiffBasedRawPreviewExtractor::copyBinaryData(QVStreamRef stream, TiffIFDEntry* entry, uint32_t elementSize,
                                                  std::vector<uint8_t>* outBytes) {
  outBytes->clear();
  if (!stream || !entry) return ArgMissing();
  uint64_t position = 0, size = 0;
  // An entry without binary data succeeds and leaves the vector empty.
  if (!entry->GetBinary(&position, &size)) return 0;
  // The length comes from the element count, not from size: 10 elements of 2 bytes read 20.
  const uint64_t total = uint64_t(entry->GetCount()) * elementSize;
  int err = ReadBlock(stream, position, total, outBytes);
  if (err) {
    // A failed read leaves no partial bytes behind.
    outBytes->clear();
    LogUnlessCancelled(err);
  }
  return err;
}

void CTiffBasedRawPreviewExtractor::syncOrientation(MetaData* metaData) {
  if (!metaData || !fOptions) return;
  // A requested orientation beats the camera's; with neither, or without options, the metadata
  // keeps what it has.
  if (fOptions->fOrientation != 0) {
    metaData->SetOrientation(fOptions->fOrientation);
    return;
  }
  QVMetaDataOrientation camera = 0;
  if (metaData->GetCameraOrientation(&camera) && camera != 0) metaData->SetOrientation(camera);
}

void CTiffBasedRawPreviewExtractor::dumpTags(TiffIFD* directory) {
  if (!directory) return;
  // Output goes straight to QVLogUTF8 and not through logLine, so no log level is passed here.
  QVLogUTF8("--------------------------\n");
  for (size_t i = 0; i < directory->GetEntryCount(); ++i) {
    TiffIFDEntry* entry = directory->GetEntryAt(i);
    QVLogUTF8("0x%x %d\n", unsigned(entry->GetTag()), int(entry->GetInt32()));
  }
}
