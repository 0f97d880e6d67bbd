// Canon CR3: the box walk (sizes checked against the enclosing box, nesting bounded, each box
// start visited once), the metadata boxes read as TIFF structures in memory, and the previews.
#include "CImagePreviewExtractorCanonCR3.h"

#include <CoreFoundation/CFData.h>

#include <cstring>
#include <string>
#include <vector>

#include "CImageDoc.h"
#include "CanonMakerNote.h"
#include "LensTables.h"
#include "MakerExtractorSupport.h"
#include "MakerNoteSupport.h"
#include "MetaData.h"
#include "MetaDataModel.h"
#include "MetaDataNameSpaces.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "TiffMetaDataUtils.h"

namespace {

// Walks the file's boxes recursively and handles each known box as it is met, so metadata and
// previews arrive in file order. extract makes the document and metadata, then parseAtom passes
// each box's content position and length to a parse method, which works on the shared fDoc,
// fMetaData and fCameraModel. Metadata boxes are copied into memory and read there as small TIFF
// documents, while previews are decoded from the file stream. A box that fails is logged and the
// walk goes on to the next; cancelling stops it at once. Lens completion and Reconcile wait until
// the walk has ended without an error.
constexpr int32_t kCR3ModeRGB = 2;
// Bytes ahead of the JPEG in both preview boxes; the JPEG's length field lies inside them.
constexpr size_t kCR3PreviewHead = 16;

const uint8_t kCR3MetadataUuid[16] = {0x85, 0xc0, 0xb6, 0x87, 0x82, 0x0f, 0x11, 0xe0,
                                      0x81, 0x11, 0xf4, 0xce, 0x46, 0x2b, 0x6a, 0x48};
const uint8_t kCR3PreviewUuid[16] = {0xea, 0xf4, 0x2b, 0x5e, 0x1c, 0x98, 0x4b, 0x88,
                                     0xb9, 0xfb, 0xb7, 0xdc, 0x40, 0x6e, 0x4d, 0x16};

const PreviewExtractorRegistration kCanonCR3Registered("cr3", []() -> CImagePreviewExtractor* {
  return new CImagePreviewExtractorCanonCR3();
});

// Big-endian, so 00 00 01 10 gives 272. The casts come before the shifts because a byte of 0x80 or
// more shifted by 24 would not fit a signed int.
uint32_t CR3Big32(const uint8_t* p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}

// A TIFF structure read from a box's bytes held in memory.
struct CR3TiffBlock {
  QVStreamRef stream = nullptr;
  QVRef<TiffDoc> tiff;
  // Covers each early return of Read and of its callers. Directories taken from the block are to
  // be used only while it lives.
  ~CR3TiffBlock() {
    if (stream) {
      QVStreamClose(stream);
      QVStreamRelease(stream);
    }
  }
  // Loads the whole range into memory, so the caller must bound the size; parseAtom does so with
  // kCR3MetadataBoxMaxBytes. Offsets inside the structure then count from the start of the box's
  // content, not of the file.
  int Read(QVStreamRef file, uint64_t position, uint64_t size, const TiffBehaviorList* rows, int32_t parentTag) {
    std::vector<uint8_t> bytes;
    if (int err = makernote::ReadBytesAt(file, position, size, &bytes)) return err;
    // CFDataCreate copies the bytes, so the vector may go when this method returns.
    CFDataRef data = CFDataCreate(kCFAllocatorDefault, bytes.data(), CFIndex(bytes.size()));
    stream = data ? QVStreamCreateForData(data) : nullptr;
    if (data) CFRelease(data);
    if (!stream) return kQVResultNotCreated;
    if (int err = QVStreamOpen(stream)) return err;
    tiff = QVRef<TiffDoc>(new TiffDoc);
    tiff->SetStream(stream);
    if (rows) tiff->SetTagBehaviors(*rows);
    return tiff->Read(parentTag);
  }
  // Null before a successful set-up or when there is no directory; the callers treat that as an
  // empty box and answer 0.
  TiffIFD* First() const { return tiff ? tiff->GetIFD(0) : nullptr; }
};

}  // namespace

CImagePreviewExtractorCanonCR3::CImagePreviewExtractorCanonCR3() { setLogPrefix("Canon extractor: "); }

// The model must match a row exactly and the first match wins; without one, both strings keep what
// they held.
bool CImagePreviewExtractorCanonCR3::canonFixedLensSubstitution(const std::string& cameraModel, std::string* outMake,
                                                                std::string* outModel) {
  for (const FixedLensRow& row : LensTables::Shared().canonCR3FixedLenses) {
    if (row.cameraModel == cameraModel) {
      *outMake = row.lensMake;
      *outModel = row.lensModel;
      return true;
    }
  }
  return false;
}

int CImagePreviewExtractorCanonCR3::parseAtom(uint64_t start, uint64_t end, int depth) {
  int last = 0;
  uint64_t at = start;
  // Testing at < end first keeps the unsigned subtraction from wrapping. Fewer than 8 bytes left
  // cannot hold a box header and are ignored.
  while (at < end && end - at >= 8) {
    uint8_t head[16] = {};
    std::vector<uint8_t> bytes;
    int err = makernote::ReadBytesAt(fStream, at, 8, &bytes);
    if (err) return err;
    std::memcpy(head, bytes.data(), 8);
    uint64_t size = CR3Big32(head);
    uint64_t header = 8;
    char type[5] = {char(head[4]), char(head[5]), char(head[6]), char(head[7]), 0};
    // A size of 1 says the real size follows as 64 bits: halves of 1 and 16 give 4294967312. With
    // under 16 bytes left, err is still 0 and the walk ends without an error.
    if (size == 1) {
      if (end - at < 16 || (err = makernote::ReadBytesAt(fStream, at + 8, 8, &bytes))) return err;
      size = uint64_t(CR3Big32(bytes.data())) << 32 | CR3Big32(bytes.data() + 4);
      header = 16;
      if (size < 16) {
        logLine(1, "box '%s' at %llu has a 64-bit size of %llu; the walk stops there.\n", type, (unsigned long long)at,
                (unsigned long long)size);
        return last;
      }
    } else if (size == 0) {
      size = end - at;  // to the end of the enclosing box
    } else if (size < 8) {
      logLine(1, "box '%s' at %llu has a size of %llu; the walk stops there.\n", type, (unsigned long long)at,
              (unsigned long long)size);
      return last;
    }
    // Compared with the bytes left, since at + size could overflow for a huge 64-bit size. Past
    // this point size is at least the header's length, so the content length cannot wrap and each
    // round moves forward.
    if (size > end - at) {
      logLine(1, "box '%s' at %llu runs past its enclosing box; the walk stops there.\n", type, (unsigned long long)at);
      return last;
    }
    const uint64_t content = at + header, length = size - header;
    // Children are confined to this box's end. The top level has depth 0, so boxes at depth 8 are
    // still read but not entered.
    auto walkInto = [&](uint64_t childStart) -> int {
      if (depth + 1 > kCR3MaxBoxDepth) {
        logLine(1, "box '%s' at %llu is nested too deep; passed over.\n", type, (unsigned long long)at);
        return 0;
      }
      // insert reports false for a start already walked, and that branch is then skipped.
      if (!fVisited.insert(childStart).second) return 0;
      return parseAtom(childStart, at + size, depth + 1);
    };
    const std::string name(type);
    if (name == "moov") {
      err = walkInto(content);
    } else if (name == "uuid") {
      err = 0;
      if (length >= 16 && !(err = makernote::ReadBytesAt(fStream, content, 16, &bytes))) {
        // Child boxes follow the 16-byte id directly here, but 8 bytes later in the preview box:
        // with content at 100 they begin at 116 or at 124.
        if (std::memcmp(bytes.data(), kCR3MetadataUuid, 16) == 0)
          err = walkInto(content + 16);
        else if (std::memcmp(bytes.data(), kCR3PreviewUuid, 16) == 0 && length >= 24)
          err = walkInto(content + 24);
      }
    } else if (name == "CMT1" || name == "CMT2" || name == "CMT3" || name == "CMT4") {
      if (length > kCR3MetadataBoxMaxBytes) {
        logLine(1, "box '%s' of %llu bytes is too large; passed over.\n", type, (unsigned long long)length);
        err = 0;
      } else if (name == "CMT1") {
        err = parseCompositeMetadata(content, length);
      } else if (name == "CMT2") {
        err = parseExif(content, length);
      } else if (name == "CMT3") {
        err = parseMakerNote(content, length);
      } else {
        err = parseGPS(content, length);
      }
    } else if (name == "PRVW") {
      // A preview is skipped once the request is met; a thumbnail is read regardless, unless
      // thumbnails are to be skipped.
      err = !fSkipThumbnail && !isExtractionSatisfied(fDoc.get()) ? parsePreview(content, length, false) : 0;
    } else if (name == "THMB") {
      err = !fSkipThumbnail ? parsePreview(content, length, true) : 0;
    } else {
      err = 0;
    }
    if (err == kQVResultCancelled) return err;
    if (err) logLine(1, "box '%s' at %llu not read (%d).\n", type, (unsigned long long)at, err);
    // Each box overwrites the code, even an unknown one with 0, so a failed box followed by a good
    // one at the same level leaves no error for the caller.
    last = err;
    at += size;
  }
  return last;
}

int CImagePreviewExtractorCanonCR3::parseCompositeMetadata(uint64_t position, uint64_t size) {
  CR3TiffBlock block;
  if (int err = block.Read(fStream, position, size, nullptr, 0)) return err;
  if (!block.First()) return 0;
  // The error is kept until the end so that the camera model is still picked up; parseMakerNote
  // uses it, which relies on CMT1 coming before CMT3.
  int err = extractRawCompositeMetaData(block.First(), fDoc.get());
  CFStringRef model = fMetaData ? fMetaData->GetModelCopy() : nullptr;
  fCameraModel = makernote::Utf8(model);
  if (model) CFRelease(model);
  return err;
}

int CImagePreviewExtractorCanonCR3::parseExif(uint64_t position, uint64_t size) {
  CR3TiffBlock block;
  if (int err = block.Read(fStream, position, size, nullptr, 0)) return err;
  if (!block.First()) return 0;
  return TiffMetaDataUtils::LoadIFD(fMetaData->GetModel(), block.First(), metans::kEXIF);
}

int CImagePreviewExtractorCanonCR3::parseMakerNote(uint64_t position, uint64_t size) {
  CR3TiffBlock block;
  const TiffBehaviorList rows = canon::getCanonTagBehaviors();
  if (int err = block.Read(fStream, position, size, &rows, int32_t(kTiffTagMakerNote))) return err;
  if (!block.First()) return 0;
  CanonMakerNote note;
  // Gets the in-memory stream, matching the directory's offsets.
  if (int err = canon::extractMakerNoteImpl(fCameraModel, block.stream, block.First(), &note)) return err;
  makernote::SetMetaText(fMetaData, &MetaData::SetLensMake, note.lensMake);
  makernote::SetMetaText(fMetaData, &MetaData::SetLensModel, note.lensModel);
  if (note.cameraOrientation != 0) fMetaData->SetCameraOrientation(note.cameraOrientation);
  if (note.focusDistance > 0) fMetaData->SetFocusDistance(note.focusDistance);
  return 0;
}

int CImagePreviewExtractorCanonCR3::parseGPS(uint64_t position, uint64_t size) {
  CR3TiffBlock block;
  if (int err = block.Read(fStream, position, size, nullptr, 0)) return err;
  if (!block.First()) return 0;
  return TiffMetaDataUtils::LoadIFD(fMetaData->GetModel(), block.First(), metans::kGPS);
}

int CImagePreviewExtractorCanonCR3::parsePreview(uint64_t position, uint64_t size, bool isThumbnail) {
  // Also keeps the subtraction below from wrapping: 1000 bytes of content leave at most 984 for
  // the JPEG.
  if (size < kCR3PreviewHead) return 0;
  std::vector<uint8_t> head;
  if (int err = makernote::ReadBytesAt(fStream, position, kCR3PreviewHead, &head)) return err;
  if (isThumbnail && head[0] != 0) return 0;
  // The length field sits at byte 8 of a thumbnail box and at byte 12 of a preview box.
  const uint64_t length = CR3Big32(head.data() + (isThumbnail ? 8 : 12));
  // The JPEG must fit the box after its head.
  if (length == 0 || length > size - kCR3PreviewHead) return 0;
  const uint64_t jpegAt = position + kCR3PreviewHead;
  // When locating, the block is listed and not decoded; the tag is 0 because a box has none.
  if (noteCandidate(isThumbnail ? "THMB" : "PRVW", 0, jpegAt, length)) return 0;
  QVImageRef image = nullptr;
  QVColorProfileRef profile = nullptr;
  int err = makernote::PreviewReadOutcome(extractJpegAtOffset(fStream, jpegAt, length, &image, &profile));
  if (profile) QVColorProfileRelease(profile);
  if (!err && image) {
    logLine(2, "found %s. Size: %dx%d\n", isThumbnail ? "thumbnail" : "preview", QVImageGetWidth(image),
            QVImageGetHeight(image));
    // Previews are stored during the walk, before extract reconciles the metadata, so the caller's
    // orientation has to be set here for storePreview to turn by it.
    if (fOptions && fOptions->fOrientation != 0) fMetaData->SetOrientation(fOptions->fOrientation);
    err = storePreview(fDoc.get(), image, false, true);
  }
  if (image) QVImageRelease(image);
  return err;
}

int CImagePreviewExtractorCanonCR3::extract(CImageDoc** outDoc) {
  *outDoc = nullptr;
  fSkipThumbnail = fOptions && fOptions->fSkipThumbnail > 0;
  // Held in a member because the parse methods fill it during the walk.
  fDoc = QVRef<CImageDoc>(new CImageDoc);
  fDoc->SetImageMode(kCR3ModeRGB, 8);
  MetaData* metaData = getOrCreateMetaData();
  if (!metaData) return kQVResultNotCreated;
  fDoc->SetMetaData(metaData);
  uint64_t length = 0;
  int err = QVStreamGetLength(fStream, &length);
  // Starts left from an earlier run would make the walk skip those boxes.
  fVisited.clear();
  if (!err) err = parseAtom(0, length, 0);
  if (!err) {
    // The lens model the camera wrote into its EXIF block wins over the table's name.
    CFStringRef written = metaData->GetModel()->GetValueString(metans::kEXIF, kQVMetaDataLensModel);
    // Set before completeLensMake so that it sees the final model; an empty string does not
    // replace the maker note's name.
    if (written && CFStringGetLength(written) > 0) metaData->SetLensModel(written);
    canon::completeLensMake(metaData, fCameraModel, CImagePreviewExtractorCanonCR3::canonFixedLensSubstitution);
    err = metaData->Reconcile();
  }
  if (err) {
    makernote::LogUnlessCancelled(err);
    // Drops the partly filled document, and the caller's pointer stays null.
    fDoc = QVRef<CImageDoc>();
    return err;
  }
  if (logs(2)) {
    CFStringRef make = metaData->GetLensMakeCopy(), model = metaData->GetLensModelCopy();
    logLine(2, "Canon RAW:\nModel: %s\nLens Make: %s\nLens Model: %s\n\n", fCameraModel.c_str(),
            makernote::Utf8(make).c_str(), makernote::Utf8(model).c_str());
    if (make) CFRelease(make);
    if (model) CFRelease(model);
  }
  *outDoc = fDoc.Detach();
  return 0;
}
