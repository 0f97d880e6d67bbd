// Nikon NRW: directories, EXIF, the "Nikon" maker note (its TIFF block at byte 10: colour space,
// preview directory, lens rationals, serial number), then the previews in IFD0, note and SubIFDs.
#include "CImagePreviewExtractorNikonNRW.h"

#include <CoreFoundation/CFData.h>

#include <cstdio>
#include <cstring>

#include "CImageDoc.h"
#include "MakerExtractorSupport.h"
#include "MakerNoteBlock.h"
#include "MakerNoteSupport.h"
#include "MetaData.h"
#include "MetaDataNameSpaces.h"
#include "QVLog.h"
#include "TiffMetaDataUtils.h"

namespace {

// Offsets inside the note's TIFF block count from this byte and not from the start of the note, so
// it is added back when a file position is formed.
constexpr size_t kNrwNoteTiffStart = 10;
enum : uint32_t {
  kNrwNotePreviewIFD = 0x0011,
  kNrwNoteSerial = 0x001D,
  kNrwNoteColorSpace = 0x001E,
  kNrwNoteLens = 0x0084,
  kNrwPreviewStart = 0x0201,
  kNrwPreviewLength = 0x0202
};

const PreviewExtractorRegistration kNikonNRWRegistered("nrw", []() -> CImagePreviewExtractor* {
  return new CImagePreviewExtractorNikonNRW();
});

// A zero denominator is refused and *out is left as it was; 350/10 gives 35.0.
bool NrwRational(const QVRational& r, double* out) {
  if (r.denominator == 0) return false;
  *out = double(r.numerator) / double(r.denominator);
  return true;
}

}  // namespace

CImagePreviewExtractorNikonNRW::CImagePreviewExtractorNikonNRW() { setLogPrefix("Nikon extractor: "); }

// Kept as binary, the maker note can be located by GetBinary, which extractMakerNotePreview uses
// to get its position and size.
TiffBehaviorList CImagePreviewExtractorNikonNRW::GetNikonTagBehaviors() {
  return {{int32_t(kTiffTagMakerNote), -1, kTiffBehaviorBinary}};
}

// The rows must agree with the way parseNikonMakerNote reads each tag: the preview entry through
// GetIFD, the lens as rationals, the serial number as text. A lens entry of another kind would be
// turned down without an error.
TiffBehaviorList CImagePreviewExtractorNikonNRW::GetNikonMakerNoteTagBehaviors() {
  return {{int32_t(kNrwNotePreviewIFD), -1, kTiffBehaviorIFD},
          {int32_t(kNrwNoteColorSpace), -1, kTiffBehaviorAsShort},
          {int32_t(kNrwNoteLens), -1, kTiffBehaviorAsSRational},
          {int32_t(kNrwNoteSerial), -1, kTiffBehaviorAsAscii}};
}

// The first two rationals are the focal range and the last two the apertures. Equal ends collapse
// to one number: 50/1, 50/1, 18/10, 18/10 gives "50.0mm f/1.8". The text is cleared first, so it
// is empty whenever the result is false.
bool CImagePreviewExtractorNikonNRW::parseNikonsMakerNoteLens(const TiffIFDEntry* lens, std::string* outText) {
  outText->clear();
  if (!lens || lens->GetValueKind() != TiffIFDEntry::kRational || lens->GetRationals().size() != 4) return false;
  double v[4];
  // One zero denominator rejects the whole lens, so no partly valid range is written.
  for (size_t i = 0; i < 4; ++i)
    if (!NrwRational(lens->GetRationals()[i], &v[i])) return false;
  char focal[64], aperture[64];
  // The quotients are compared exactly; 50/1 and 500/10 both give 50.0 and count as one focal
  // length.
  if (v[0] == v[1])
    std::snprintf(focal, sizeof focal, "%.01fmm", v[0]);
  else
    std::snprintf(focal, sizeof focal, "%.01f-%.01fmm", v[0], v[1]);
  if (v[2] == v[3])
    std::snprintf(aperture, sizeof aperture, "f/%.01f", v[2]);
  else
    std::snprintf(aperture, sizeof aperture, "f/%.01f-f/%.01f", v[2], v[3]);
  *outText = std::string(focal) + " " + aperture;
  return true;
}

// Fields are set just where a value is found, so the record should come in empty. An unreadable
// directory inside the note also gives 0; the errors are a null stream and a memory stream that
// cannot be created.
int CImagePreviewExtractorNikonNRW::parseNikonMakerNote(QVStreamRef stream, uint64_t position, uint64_t size,
                                                        NikonNRWMakerNote* record) {
  if (!stream) {
    QV_LOG_EVENT(1);
    return 1;
  }
  std::vector<uint8_t> block;
  // A note that cannot be buffered (beyond the file) leaves the record empty.
  if (makernote::ReadBytesAt(stream, position, size, &block) != 0) return 0;
  // The length test comes first: it keeps memcmp inside the block and the subtraction below from
  // wrapping. Six bytes are compared, so the zero after "Nikon" is part of the mark.
  if (block.size() < kNrwNoteTiffStart || std::memcmp(block.data(), "Nikon\0", 6) != 0) return 0;
  // CFDataCreate copies the bytes, so the stream does not depend on the vector.
  CFDataRef data =
      CFDataCreate(kCFAllocatorDefault, block.data() + kNrwNoteTiffStart, CFIndex(block.size() - kNrwNoteTiffStart));
  QVStreamRef note = data ? QVStreamCreateForData(data) : nullptr;
  if (data) CFRelease(data);
  if (!note) return makernote::LoggedFailure(kQVResultNotCreated);
  if (QVStreamOpen(note) == 0) {
    QVRef<TiffDoc> tiff(new TiffDoc);
    tiff->SetStream(note);
    tiff->SetTagBehaviors(GetNikonMakerNoteTagBehaviors());
    TiffIFD* first = tiff->Read() == 0 ? tiff->GetIFD(0) : nullptr;
    if (first) {
      uint32_t value = 0;
      if (makernote::EntryFirstInt(first, kNrwNoteColorSpace, &value)) {
        // Values other than 1 and 2 leave colorSpace at 0, and extract then stores no profile from
        // the note.
        if (value == 1) record->colorSpace = kQVColorProfileStandardSRGB;
        if (value == 2) record->colorSpace = kQVColorProfileStandardAdobeRGB1998;
      }
      if (TiffIFDEntry* e = first->GetEntry(kNrwNotePreviewIFD); e && e->GetIFD()) {
        uint32_t start = 0, length = 0;
        // The sum is formed in 64 bits and tested before it is narrowed. A note at 1000 with a
        // start of 500 gives 1000 + 500 + 10 = 1510; a result beyond 32 bits leaves the position
        // 0, which makes extract skip this preview.
        if (makernote::EntryFirstInt(e->GetIFD(), kNrwPreviewStart, &start) &&
            position + start + kNrwNoteTiffStart <= UINT32_MAX)
          record->previewPosition = uint32_t(position + start + kNrwNoteTiffStart);
        if (makernote::EntryFirstInt(e->GetIFD(), kNrwPreviewLength, &length)) record->previewLength = length;
      }
      // The result can be ignored because a refused lens leaves the description empty.
      parseNikonsMakerNoteLens(first->GetEntry(kNrwNoteLens), &record->lensDescription);
      record->serialNumber = makernote::EntryText(first, kNrwNoteSerial);
    }
    QVStreamClose(note);
  }
  QVStreamRelease(note);
  return 0;
}

// Null arguments and a maker note entry without a binary range give 1. A missing entry or an empty
// range gives 0 with the record reset, so values from an earlier call do not survive.
int CImagePreviewExtractorNikonNRW::extractMakerNotePreview(QVStreamRef stream, TiffIFD* exifDirectory,
                                                            NikonNRWMakerNote* record) {
  if (!stream || !exifDirectory) {
    QV_LOG_EVENT(1);
    return 1;
  }
  *record = NikonNRWMakerNote{};
  TiffIFDEntry* entry = exifDirectory->GetEntry(kTiffTagMakerNote);
  if (!entry) return 0;
  uint64_t position = 0, size = 0;
  if (!entry->GetBinary(&position, &size)) {
    QV_LOG_EVENT(1);
    return 1;
  }
  if (position == 0 || size == 0) return 0;
  logLine(2, "found a preview in the maker note: %d bytes.\n", int(size));
  return parseNikonMakerNote(stream, position, size, record);
}

// Until the setup succeeds *outDoc stays null. After that each exit goes through finish, so a
// caller can receive a document together with an error code and has to take charge of it in both
// cases.
int CImagePreviewExtractorNikonNRW::extract(CImageDoc** outDoc) {
  *outDoc = nullptr;
  QVRef<TiffDoc> tiff;
  QVRef<CImageDoc> doc;
  MetaData* metaData = nullptr;
  int err = makernote::BeginTiffExtraction(this, GetNikonTagBehaviors(), false, &tiff, &doc, &metaData, false);
  if (err) return err;
  // The document is handed out with every result from here on.
  auto finish = [&](int code) {
    // Detach empties doc, so nothing may use it after finish; each call therefore stands in a
    // return statement.
    makernote::LogUnlessCancelled(code);
    *outDoc = doc.Detach();
    return code;
  };
  TiffIFD* first = tiff->GetIFD(0);
  if (!first) return finish(kQVResultInvalidRequest);
  const std::vector<QVRef<TiffIFD>> subs = first->GetSubIFDEntries();
  TiffIFD* exif = nullptr;
  if ((err = makernote::LoadFirstExif(this, first, metaData, &exif))) return finish(err);
  setDirectoryName("IFD0");
  if ((err = extractRawCompositeMetaData(first, doc.get()))) return finish(err);
  if ((err = metaData->Reconcile())) return finish(err);
  // A requested orientation other than 0 replaces the one loaded from the file.
  if (fOptions && fOptions->fOrientation != 0) metaData->SetOrientation(fOptions->fOrientation);

  // The maker note is read for a metadata-only request too: it holds the serial number and lens.
  NikonNRWMakerNote note;
  if (exif) {
    // A failed note costs its colour space, lens and serial number but does not end the
    // extraction.
    if (extractMakerNotePreview(fStream, exif, &note) == 0) {
      if (note.colorSpace != 0) {
        const uint32_t code = makernote::NameBeginsWithUnderscore(fName) ? uint32_t(kQVColorProfileStandardAdobeRGB1998)
                                                                         : note.colorSpace;
        makernote::StoreStandardProfile(doc.get(), metaData, QVColorProfileStandardProfile(code));
      }
      makernote::SetMetaText(metaData, &MetaData::SetLensModel, note.lensDescription);
      makernote::SetMetaText(metaData, &MetaData::SetCameraSerialNumber, note.serialNumber);
    }
    // This directory's metadata is needed even if the request is satisfied before the loop below
    // reaches index 1.
    if (subs.size() >= 2) {
      setDirectoryName("SubIFD1");
      if ((err = extractRawCompositeMetaData(subs[1].get(), doc.get()))) return finish(err);
    }
  }
  if ((err = extractRawGPSCoordinates(first, metaData))) return finish(err);
  // From here on there is just preview work, so a satisfied request leaves before any image is
  // decoded.
  if (isExtractionSatisfied(doc.get())) return finish(0);

  // The image must not be null, as its size is logged at once; the caller tests it and keeps the
  // duty to release it.
  auto store = [&](QVImageRef image, const char* where) {
    logLine(2, "found preview in %s. Size: %dx%d\n", where, QVImageGetWidth(image), QVImageGetHeight(image));
    return storePreview(doc.get(), image, false, true);
  };
  auto oldStyle = [&](TiffIFD* directory, const char* label) {
    return makernote::StoreOldStylePreview(this, doc.get(), directory, label, 2);
  };
  // IFD0 is searched just when a thumbnail is wanted; otherwise the search starts with the maker
  // note.
  if (getThumbnail()) {
    if ((err = oldStyle(first, "IFD0"))) return finish(err);
    if (isExtractionSatisfied(doc.get())) return finish(0);
  }
  // Position and length are filled independently by the parser, so both are tested. A true answer
  // from noteCandidate leaves the JPEG unread.
  if (note.previewPosition != 0 && note.previewLength != 0 &&
      !noteCandidate("MakerNote", kNrwPreviewStart, note.previewPosition, note.previewLength)) {
    QVImageRef image = nullptr;
    err = makernote::PreviewReadOutcome(
        extractJpegAtOffset(fStream, note.previewPosition, note.previewLength, nullptr, &image));
    // The result of storing takes the place of the read result, and the image is released before
    // either error is returned.
    if (err == 0 && image) err = store(image, "Maker note");
    if (image) QVImageRelease(image);
    if (err) return finish(err);
  }
  // Unlike the note, a directory whose metadata, GPS or preview gives an error ends the
  // extraction, with the document as filled so far.
  for (size_t i = 0; i < subs.size() && !isExtractionSatisfied(doc.get()); ++i) {
    const std::string label = "SubIFD" + std::to_string(i);
    setDirectoryName(label.c_str());
    if ((err = extractRawCompositeMetaData(subs[i].get(), doc.get()))) return finish(err);
    if ((err = extractRawGPSCoordinates(subs[i].get(), metaData))) return finish(err);
    if (logs(2)) debugLogGps("Nikon", int32_t(i), metaData);
    if ((err = oldStyle(subs[i].get(), label.c_str()))) return finish(err);
  }
  return finish(0);
}
