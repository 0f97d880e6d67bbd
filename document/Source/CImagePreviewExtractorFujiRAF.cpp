// Fuji RAF: header and directory, the embedded JPEG decoded for its metadata and preview, the
// orientation settled from the JPEG's, and the size of the cameras of the size table.
#include "CImagePreviewExtractorFujiRAF.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "CImageDoc.h"
#include "EmbeddedJpegExif.h"
#include "LensTables.h"
#include "MakerExtractorSupport.h"
#include "MakerNoteSupport.h"
#include "MetaData.h"
#include "QVLog.h"

namespace {

constexpr int32_t kFujiModeRGB = 2;
// The directory starts right after these 60 bytes, so a field at directory byte 24 lies at file
// byte 84.
constexpr size_t kFujiHeaderBytes = 60;
constexpr size_t kFujiDirectoryBytes = 56;
constexpr uint32_t kFujiTagJpegOffset = 513;

const PreviewExtractorRegistration kFujiRAFRegistered("raf", []() -> CImagePreviewExtractor* {
  return new CImagePreviewExtractorFujiRAF();
});

uint32_t FujiBig32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// The `size` bytes at `position`; -1 when the file ends before them.
int FujiReadAt(QVStreamRef stream, uint64_t position, uint64_t size, std::vector<uint8_t>* out) {
  // The -1 keeps a file that is too short apart from a stream error; extract returns it without
  // logging. The sum cannot overflow, as the callers pass small constants.
  uint64_t length = 0;
  if (int err = QVStreamGetLength(stream, &length)) return err;
  if (length < position + size) return -1;
  return makernote::ReadBytesAt(stream, position, size, out);
}

// Null counts as empty text. The lambda takes an unsigned char because isspace is undefined for
// negative values.
std::string FujiTrimmed(const char* text) {
  std::string s = text ? text : "";
  const auto blank = [](unsigned char c) { return std::isspace(c) != 0; };
  while (!s.empty() && blank(s.back())) s.pop_back();
  size_t start = 0;
  while (start < s.size() && blank(s[start])) ++start;
  return s.substr(start);
}

}  // namespace

CImagePreviewExtractorFujiRAF::CImagePreviewExtractorFujiRAF() { setLogPrefix("Fuji extractor: "); }

int CImagePreviewExtractorFujiRAF::readFujiHeader(QVStreamRef stream, bool* outValid) {
  *outValid = false;
  std::vector<uint8_t> bytes;
  if (int err = FujiReadAt(stream, 0, kFujiHeaderBytes, &bytes)) return err;
  const uint8_t* header = bytes.data();
  *outValid = std::memcmp(header, "FUJIFILM", 8) == 0 && std::memcmp(header + 8, "CCD-RAW", 7) == 0;
  return 0;
}

// The fields are big-endian 32-bit numbers. The offsets are stored as read: parseCfa and extract
// check theirs against the file length before use.
int CImagePreviewExtractorFujiRAF::readFujiDirectory(QVStreamRef stream, FujiDirectory* outDirectory) {
  *outDirectory = FujiDirectory();
  std::vector<uint8_t> block;
  if (int err = FujiReadAt(stream, kFujiHeaderBytes, kFujiDirectoryBytes, &block)) return err;
  const uint8_t* bytes = block.data();
  outDirectory->version = FujiBig32(bytes);
  outDirectory->jpegOffset = FujiBig32(bytes + 24);
  outDirectory->jpegLength = FujiBig32(bytes + 28);
  outDirectory->cfaHeaderOffset = FujiBig32(bytes + 32);
  outDirectory->cfaHeaderLength = FujiBig32(bytes + 36);
  outDirectory->cfaOffset = FujiBig32(bytes + 40);
  outDirectory->cfaLength = FujiBig32(bytes + 44);
  return 0;
}

int CImagePreviewExtractorFujiRAF::parseCfa(QVStreamRef stream, const FujiDirectory& directory, _QVSize* outSensor) {
  *outSensor = _QVSize{0, 0};
  uint64_t fileLength = 0;
  if (int err = QVStreamGetLength(stream, &fileLength)) return err;
  const uint64_t at = directory.cfaHeaderOffset, length = directory.cfaHeaderLength;
  // An absent, oversized or misplaced header is no error: the sensor stays 0 x 0 and extract
  // leaves the size alone. The offset is tested before it is subtracted, so the last comparison
  // cannot wrap.
  if (at == 0 || length < 4 || length > kFujiCfaHeaderMaxBytes || at > fileLength || length > fileLength - at) return 0;
  std::vector<uint8_t> block;
  if (int err = makernote::ReadBytesAt(stream, at, length, &block)) return err;
  // A 32-bit record count (its first two bytes are not used), then tag, size and data.
  const uint32_t count = FujiBig32(block.data()) & 0xFFFF;
  size_t pos = 4;
  // Tag 0x100 fills whole and 0x111 fills cropped; the cropped size wins when it has been found.
  _QVSize whole{0, 0}, cropped{0, 0};
  for (uint32_t i = 0; i < count && pos + 4 <= block.size(); ++i) {
    const uint16_t tag = uint16_t(block[pos] << 8 | block[pos + 1]);
    const uint16_t size = uint16_t(block[pos + 2] << 8 | block[pos + 3]);
    pos += 4;
    // The loop condition guarantees pos is still within the block here, so the subtraction cannot
    // wrap. A record that runs past the end stops the walk, and sizes already found are kept.
    if (size > block.size() - pos) break;
    if ((tag == 0x100 || tag == 0x111) && size >= 4) {
      const uint32_t value = FujiBig32(block.data() + pos);
      _QVSize& sides = tag == 0x100 ? whole : cropped;
      // The height is in the upper half and the width in the lower: 0x0CC01330 is 4912 wide and
      // 3264 high.
      sides = _QVSize{int32_t(value & 0xFFFF), int32_t(value >> 16)};
      if (sides.width == 0 || sides.height == 0) sides = _QVSize{0, 0};
    }
    pos += size;
  }
  *outSensor = cropped.width ? cropped : whole;
  if (outSensor->width) logLine(2, "CFA header: sensor size %dx%d.\n", int(outSensor->width), int(outSensor->height));
  return 0;
}

// Reads just the head of the JPEG, where the Exif block is sought. The offsets nest: a JPEG at
// 148, its Exif block at 12 and the thumbnail at 500 within that give file position 660. A failure
// merely leaves this candidate out.
void CImagePreviewExtractorFujiRAF::noteExifThumbnail(uint64_t jpegOffset, uint64_t jpegLength) {
  std::vector<uint8_t> jpeg;
  if (makernote::ReadBytesAt(fStream, jpegOffset, std::min(jpegLength, jpegexif::kExifSearchBytes), &jpeg) != 0) return;
  size_t exifStart = 0, exifLength = 0;
  uint64_t thumbAt = 0, thumbLength = 0;
  if (jpegexif::FindExifBlock(jpeg.data(), jpeg.size(), &exifStart, &exifLength) &&
      jpegexif::FindExifThumbnail(jpeg.data() + exifStart, exifLength, &thumbAt, &thumbLength))
    noteCandidate("RAF EXIF", kFujiTagJpegOffset, jpegOffset + exifStart + thumbAt, thumbLength);
}

// Both names are trimmed and compared without regard to case, and the first matching row wins.
// Without a match the outputs are left untouched.
bool CImagePreviewExtractorFujiRAF::lookupFujiSize(const char* cameraModel, int32_t* outWidth, int32_t* outHeight) {
  const std::string model = FujiTrimmed(cameraModel);
  for (const FujiSizeRow& row : LensTables::Shared().fujiSizes) {
    if (makernote::EqualsNoCase(model, FujiTrimmed(row.cameraModel.c_str()).c_str())) {
      *outWidth = row.width;
      *outHeight = row.height;
      return true;
    }
  }
  return false;
}

int CImagePreviewExtractorFujiRAF::extract(CImageDoc** outDoc) {
  *outDoc = nullptr;
  auto fail = [](int code) {
    makernote::LogUnlessCancelled(code);
    return code;
  };
  bool valid = false;
  int err = readFujiHeader(fStream, &valid);
  if (err) return err == -1 ? -1 : fail(err);
  if (!valid) {
    logLine(1, "Header is not valid.\n");
    return 0;
  }
  FujiDirectory directory;
  if ((err = readFujiDirectory(fStream, &directory))) return err == -1 ? -1 : fail(err);
  uint64_t fileLength = 0;
  if ((err = QVStreamGetLength(fStream, &fileLength))) return fail(err);

  QVRef<CImageDoc> doc(new CImageDoc);
  doc->SetImageMode(kFujiModeRGB, 8);
  MetaData* metaData = getOrCreateMetaData();
  if (!metaData) return kQVResultNotCreated;
  doc->SetMetaData(metaData);

  // The JPEG must lie wholly inside the file.
  const uint64_t jpegOffset = directory.jpegOffset, jpegLength = directory.jpegLength;
  QVRef<CImageDoc> jpeg;
  const bool jpegInside =
      jpegOffset != 0 && jpegLength != 0 && jpegOffset <= fileLength && jpegLength <= fileLength - jpegOffset;
  if (jpegInside && isLocating()) noteExifThumbnail(jpegOffset, jpegLength);
  // If noteCandidate answers true nothing is decoded and jpeg stays null, which the later steps
  // allow for.
  if (jpegInside && !noteCandidate("RAF", 0, jpegOffset, jpegLength)) {
    QVRef<CImageFormatOptions> options(new CImageFormatOptions);
    options->fDataSourceType = 1;
    _QVSize wanted{0, 0};
    // A custom size asks the JPEG reader for that size. A request for the thumbnail alone reads
    // metadata but keeps the JPEG's own thumbnail, which serves as the image further down; a
    // metadata request skips that too. Otherwise the options keep their defaults.
    if (getCustomSize() && getRequestedSize(&wanted)) {
      options->fPreviewTypes = kQVPreviewRequestedSize;
      options->fRequestedPreviewSize = wanted;
    } else if (getThumbnail() && !getFullSize() && !getCustomSize() && !getIntermediateSize()) {
      options->fMetaDataOnly = 1;
    } else if (extractMetaDataOnly()) {
      options->fMetaDataOnly = 1;
      options->fSkipThumbnail = 1;
    }
    CImageDoc* read = nullptr;
    err = makernote::PreviewReadOutcome(extractJpegAtOffset(fStream, jpegOffset, jpegLength, options.get(), &read));
    jpeg = QVRef<CImageDoc>(read);
    if (err) return fail(err);
  }

  QVMetaDataOrientation camera = 0;
  if (jpeg && jpeg->GetMetaData()) {
    MetaData* jpegMeta = jpeg->GetMetaData();
    QVMetaDataOrientation found = 0;
    if (jpegMeta->GetOrientation(&found) && found != 0) {
      metaData->SetCameraOrientation(found);
      // The JPEG's orientation has just been recorded as the camera's. It is cleared here so that
      // Merge does not also bring it in as the document's own.
      jpegMeta->SetOrientation(0);
    }
    if ((err = metaData->Merge(jpegMeta))) return fail(err);
  }
  if ((err = metaData->Reconcile())) return fail(err);
  // Set after the merge, so the orientation the caller asked for has the last word.
  if (fOptions && fOptions->fOrientation != 0) metaData->SetOrientation(fOptions->fOrientation);
  setColorProfileFromExif(metaData, doc.get());
  if (!metaData->GetCameraOrientation(&camera)) camera = 0;

  // The sensor's size is the picture's: the preview is sorted by it (full size, intermediate,
  // thumbnail). Turned upright when the camera was held sideways.
  _QVSize sensor{0, 0};
  if ((err = parseCfa(fStream, directory, &sensor))) return fail(err);
  if (sensor.width > 0) {
    QVMetaDataOrientation turned = camera;
    if (turned == 0) metaData->GetOrientation(&turned);
    // 6 and 8 are the quarter turns: a 4912 x 3264 sensor becomes 3264 x 4912.
    if (turned == 6 || turned == 8) std::swap(sensor.width, sensor.height);
    doc->SetImageBounds(_QVRect{0, 0, sensor.width, sensor.height});
    metaData->SetDimensions(sensor);
  }

  if (jpeg) {
    CImageLayer* layer = jpeg->GetLayerAtIndex(0);
    QVImageRef image = layer && layer->GetImage() ? layer->GetImage() : jpeg->GetThumbnail();
    if (image) {
      logLine(2, "found preview. Size: %dx%d\n", QVImageGetWidth(image), QVImageGetHeight(image));
      QVMetaDataOrientation shown = 0, saved = 0;
      bool turn = false;
      if (metaData->GetOrientation(&shown) && shown != 0) {
        saved = shown;
        // While the preview is stored, the metadata holds an orientation worked out from the
        // camera's and the wanted one; an unknown camera orientation counts as 1. The wanted value
        // is kept in saved.
        metaData->SetOrientation(MetaData::AdjustOrientation90(camera ? camera : 1, shown));
        turn = true;
      } else if (camera != 0) {
        metaData->SetOrientation(camera);
      }
      err = storePreview(doc.get(), image, !turn, false);
      // Put back before the error test, so a failed store does not leave the temporary value in
      // the metadata.
      if (saved != 0) metaData->SetOrientation(saved);
      if (err) return fail(err);
    }
  }
  QVMetaDataOrientation shown = 0;
  // Covers the case where no preview image was found, so the camera's orientation has not been
  // applied yet.
  if ((!metaData->GetOrientation(&shown) || shown == 0) && camera != 0) metaData->SetOrientation(camera);

  CFStringRef modelText = metaData->GetModelCopy();
  const std::string cameraModel = makernote::Utf8(modelText);
  if (modelText) CFRelease(modelText);
  int32_t width = 0, height = 0;
  // This comes last so that a camera in the table overrides the size read from the CFA header.
  if (lookupFujiSize(cameraModel.c_str(), &width, &height)) {
    QVMetaDataOrientation turned = camera;
    if (turned == 0) metaData->GetOrientation(&turned);
    if (turned == 6 || turned == 8) std::swap(width, height);
    doc->SetImageBounds(_QVRect{0, 0, width, height});
    metaData->SetDimensions(_QVSize{width, height});
  }
  if (logs(2)) {
    CFStringRef make = metaData->GetLensMakeCopy(), model = metaData->GetLensModelCopy();
    logLine(2, "Fuji RAW:\nModel: %s\nLens Make: %s\nLens Model: %s\n\n", cameraModel.c_str(),
            makernote::Utf8(make).c_str(), makernote::Utf8(model).c_str());
    if (make) CFRelease(make);
    if (model) CFRelease(model);
  }
  *outDoc = doc.Detach();
  return 0;
}
