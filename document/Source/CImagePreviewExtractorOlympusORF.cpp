// Olympus ORF: EXIF, TIFF-level metadata and GPS of the container, then the maker note read in
// memory (every sub-directory inside it), the lens from the lens table, and the thumbnail and
// preview JPEGs the note names.
#include "CImagePreviewExtractorOlympusORF.h"

#include <CoreFoundation/CFData.h>

#include <algorithm>
#include <cstring>
#include <vector>

#include "CImageDoc.h"
#include "LensTables.h"
#include "MakerExtractorSupport.h"
#include "MakerNoteBlock.h"
#include "MakerNoteSupport.h"
#include "MetaData.h"
#include "MetaDataNameSpaces.h"
#include "QVLog.h"
#include "TiffMetaDataUtils.h"

namespace {

constexpr int32_t kOlympusModeRGB = 2;
// An upper bound for the first read; it covers the longest mark compared, which has 9 bytes.
constexpr uint64_t kOlympusHeaderProbe = 25;
constexpr size_t kOlympusLensTypeBytes = 6;

const PreviewExtractorRegistration kOlympusORFRegistered("orf", []() -> CImagePreviewExtractor* {
  return new CImagePreviewExtractorOlympusORF();
});

// Null passes through: a missing directory, a missing entry and an entry without a directory all
// give null, so callers need one test.
TiffIFD* OlympusSub(TiffIFD* directory, uint32_t tag) {
  TiffIFDEntry* entry = directory ? directory->GetEntry(tag) : nullptr;
  return entry ? entry->GetIFD() : nullptr;
}

}  // namespace

CImagePreviewExtractorOlympusORF::CImagePreviewExtractorOlympusORF() { setLogPrefix("Olympus extractor: "); }

// The note stays a binary range in the container and is parsed separately by parseMakerNote,
// because its offsets follow rules of their own.
TiffBehaviorList CImagePreviewExtractorOlympusORF::getOlympusTagBehaviors() {
  return {{0x927C, -1, kTiffBehaviorBinary}};
}

// The rows with 0x2010 or 0x2050 in the second column are for tags that readMakerNoteIfd takes
// from those sub-directories. The kinds must match its reads: 0x0100 needs a binary range, 0x0305
// rationals and 0x0201 integers.
TiffBehaviorList CImagePreviewExtractorOlympusORF::getMakerNoteTagBehaviors(bool olderForm) {
  TiffBehaviorList rows = {{0x0100, -1, kTiffBehaviorBinary},      {0x0101, -1, kTiffBehaviorAsLong},
                           {0x0102, -1, kTiffBehaviorAsLong},      {0x2020, -1, kTiffBehaviorIFD},
                           {0x0507, -1, kTiffBehaviorAsShort},     {0x2010, -1, kTiffBehaviorIFD},
                           {0x0205, 0x2010, kTiffBehaviorAsShort}, {0x0206, 0x2010, kTiffBehaviorAsShort},
                           {0x0207, 0x2010, kTiffBehaviorAsShort}, {0x0208, 0x2010, kTiffBehaviorAsShort},
                           {0x0202, 0x2010, kTiffBehaviorAsAscii}, {0x0201, 0x2010, kTiffBehaviorAsSByte},
                           {0x4000, -1, kTiffBehaviorIFD},         {0x0404, -1, kTiffBehaviorAsAscii},
                           {0x2050, -1, kTiffBehaviorIFD},         {0x0305, 0x2050, kTiffBehaviorAsSRational}};
  if (olderForm) rows.push_back({0x0100, -1, kTiffBehaviorBinary});
  return rows;
}

// Bytes 0, 2 and 3 form the key and the others are ignored: 02 00 32 10 00 00 gives 0x023210. The
// keys of the lens table must be built the same way.
uint32_t CImagePreviewExtractorOlympusORF::lensKey(const uint8_t lensType[6]) {
  return uint32_t(lensType[0]) << 16 | uint32_t(lensType[2]) << 8 | lensType[3];
}

// The first row with the key wins. Without a match the make and model are left as they were, and
// extract carries on with them.
bool CImagePreviewExtractorOlympusORF::buildLensValues(OlympusMakerNote* note) {
  const uint32_t key = lensKey(note->lensType);
  for (const OlympusLensRow& row : LensTables::Shared().olympusLenses) {
    if (row.key == key) {
      note->lensMake = row.make;
      note->lensModel = row.model;
      return true;
    }
  }
  return false;
}

// The choice rests on the file name alone: a leading underscore gives Adobe RGB, anything else
// sRGB. If no profile can be created the document keeps what it had.
void CImagePreviewExtractorOlympusORF::setColorProfile(CImageDoc* doc) {
  QVColorProfileRef profile = QVColorProfileCreateStandard(
      makernote::NameBeginsWithUnderscore(fName) ? kQVColorProfileStandardAdobeRGB1998 : kQVColorProfileStandardSRGB);
  if (profile) {
    doc->SetColorProfile(profile);
    QVColorProfileRelease(profile);
  }
}

// The record is reset first, so each early exit with 0 means an empty note. A non-zero result is
// an error that makes extract give up, unlike in the Nikon extractors.
int CImagePreviewExtractorOlympusORF::extractMakerNote(QVStreamRef stream, TiffIFD* exifDirectory,
                                                       OlympusMakerNote* note) {
  *note = OlympusMakerNote();
  TiffIFDEntry* entry = exifDirectory ? exifDirectory->GetEntry(kTiffTagMakerNote) : nullptr;
  if (!entry) return 0;
  uint64_t position = 0, size = 0;
  if (!entry->GetBinary(&position, &size)) {
    QV_LOG_EVENT(1);
    return 1;
  }
  uint64_t length = 0;
  if (int err = QVStreamGetLength(stream, &length)) return err;
  // Testing the position first keeps the subtraction from wrapping, and comparing with the rest
  // avoids a sum that could overflow. In a file of 1000 bytes a note at 900 may have 100 bytes;
  // 101 is refused.
  if (position == 0 || size == 0 || position >= length || size > length - position) return 0;
  logLine(2, "found the maker note: %d bytes.\n", int(size));
  const int err = parseMakerNote(stream, position, size, note);
  makernote::LogUnlessCancelled(err);
  return err;
}

// The mark at the start selects the header length and the offset rule. A note with another mark is
// left unread and gives 0.
int CImagePreviewExtractorOlympusORF::parseMakerNote(QVStreamRef stream, uint64_t position, uint64_t size,
                                                     OlympusMakerNote* note) {
  std::vector<uint8_t> head;
  if (int err = makernote::ReadBytesAt(stream, position, std::min(size, kOlympusHeaderProbe), &head)) return err;
  // The length is tested before the comparison, so a note shorter than a mark does not match it.
  // The zero bytes count: "OLYMP" followed by zero cannot match "OLYMPUS".
  auto begins = [&](const char* text, size_t n) { return head.size() >= n && std::memcmp(head.data(), text, n) == 0; };
  if (begins("OLYMPUS\0", 8)) return readMakerNoteStream(stream, size, position, 8, false, note);
  if (begins("OM SYSTEM", 9)) return readMakerNoteStream(stream, size, position, 12, false, note);
  if (begins("OLYMP\0", 6)) return readMakerNoteStream(stream, size, position, 8, true, note);
  return 0;
}

int CImagePreviewExtractorOlympusORF::readMakerNoteStream(QVStreamRef stream, uint64_t size, uint64_t position,
                                                          uint32_t headerLength, bool olderForm,
                                                          OlympusMakerNote* note) {
  // There must be more than two bytes after the header; with a header of 12 a note of 14 bytes or
  // less is passed over without an error.
  if (size <= headerLength + 2) return 0;
  std::vector<uint8_t> bytes;
  if (int err = makernote::ReadBytesAt(stream, position, size, &bytes)) return err;
  // The newer forms: the bytes after the header, a byte-order mark and version, then the
  // directory; offsets count from the note's start. The older form: the directory right after
  // the header, offsets from the file's start, in the file's byte order.
  const size_t skip = olderForm ? 0 : headerLength;
  CFDataRef data = CFDataCreate(kCFAllocatorDefault, bytes.data() + skip, CFIndex(bytes.size() - skip));
  QVStreamRef memory = data ? QVStreamCreateForData(data) : nullptr;
  if (data) CFRelease(data);
  if (!memory) return kQVResultNotCreated;
  int err = QVStreamOpen(memory);
  // These are the values of the older form. The memory stream then starts with the header, so the
  // directory is at headerLength, and a file offset becomes a memory position by taking off the
  // note's position: with a note at 3000, offset 3500 is byte 500.
  uint64_t directoryAt = headerLength;
  int64_t correction = int64_t(position);
  if (!err && olderForm) {
    // The older form carries no byte-order mark, so the memory stream must be given the
    // container's order or tags and counts would be misread.
    QVStreamSetByteOrder(memory, QVStreamGetByteOrder(stream));
  } else if (!err) {
    QVRef<TiffDoc> header(new TiffDoc);
    uint32_t first = 0;
    err = header->ReadHeader(memory, &first);
    // The directory follows the four bytes of mark and version directly, so it is read there and
    // not at the offset returned in first.
    directoryAt = 4;
    // The header was cut off but offsets still count from the note's start, so its length is taken
    // off: with a header of 12, offset 112 is byte 100 in memory.
    correction = headerLength;
  }
  QVRef<TiffIFD> directory;
  if (!err) {
    directory = QVRef<TiffIFD>(new TiffIFD);
    directory->SetTagBehaviors(getMakerNoteTagBehaviors(olderForm));
    // Behaviours and correction must be in place before Read, which uses them while it loads the
    // entries.
    directory->SetOffsetCorrection(correction);
    err = QVStreamSetPos(memory, directoryAt);
    if (!err) err = directory->Read(memory, 0);
  }
  QVStreamClose(memory);
  QVStreamRelease(memory);
  if (err) {
    makernote::LogUnlessCancelled(err);
    return err;
  }
  // The memory stream is closed by now, so readMakerNoteIfd has to work with values that Read has
  // already loaded.
  return readMakerNoteIfd(directory.get(), position, headerLength, olderForm, note);
}

// Each field is set just if its entry is present and fits; the others keep what the record held,
// and the result is 0 in every case.
int CImagePreviewExtractorOlympusORF::readMakerNoteIfd(TiffIFD* directory, uint64_t notePosition, uint32_t headerLength,
                                                       bool olderForm, OlympusMakerNote* note) {
  // Positions read in memory count from the memory stream's start.
  const uint64_t memoryStart = olderForm ? notePosition : notePosition + headerLength;
  uint64_t position = 0, size = 0;
  if (TiffIFDEntry* thumbnail = directory->GetEntry(0x0100); thumbnail && thumbnail->GetBinary(&position, &size)) {
    // Adding the start of the memory stream gives the file position. For a note at 3000, byte 500
    // of the older form is 3500; byte 100 of a newer form with a header of 12 is 3112.
    const uint64_t absolute = memoryStart + position;
    // Position and size are stored together or not at all, so a range that does not fit in 32 bits
    // leaves no half pair behind.
    if (absolute <= UINT32_MAX && size <= UINT32_MAX) {
      note->thumbnailPosition = uint32_t(absolute);
      note->thumbnailSize = uint32_t(size);
    }
  }
  note->cameraSerial = makernote::EntryText(OlympusSub(directory, 0x4000), 0x0404);
  if (TiffIFD* focus = OlympusSub(directory, 0x2050)) {
    TiffIFDEntry* entry = focus->GetEntry(0x0305);
    if (entry && entry->GetValueKind() == TiffIFDEntry::kRational && !entry->GetRationals().empty()) {
      // The entry is read as signed rationals; the cast makes -1 equal to 0xFFFFFFFF, which is not
      // stored as a distance. Otherwise the numerator alone counts, in thousandths: 2500 gives
      // 2.5.
      const uint32_t numerator = uint32_t(entry->GetRationals()[0].numerator);
      if (numerator != 0xFFFFFFFFu) note->focusDistance = float(numerator) / 1000.0f;
    }
  }
  if (TiffIFD* equipment = OlympusSub(directory, 0x2010)) {
    uint32_t v = 0;
    if (makernote::EntryFirstInt(equipment, 0x0205, &v)) note->maxApertureShort = uint16_t(v);
    if (makernote::EntryFirstInt(equipment, 0x0206, &v)) note->maxApertureLong = uint16_t(v);
    if (makernote::EntryFirstInt(equipment, 0x0207, &v)) note->minFocal = uint16_t(v);
    if (makernote::EntryFirstInt(equipment, 0x0208, &v)) note->maxFocal = uint16_t(v);
    note->lensSerial = makernote::EntryText(equipment, 0x0202);
    // The lens type is six bytes, whatever count the entry claims.
    if (TiffIFDEntry* type = equipment->GetEntry(0x0201); type && type->GetValueKind() == TiffIFDEntry::kInt) {
      const std::vector<uint32_t>& values = type->GetInts();
      // Stops at the shorter of the entry and the array, so a long entry cannot write past
      // lensType and a short one leaves the remaining bytes alone.
      for (size_t i = 0; i < values.size() && i < kOlympusLensTypeBytes; ++i) note->lensType[i] = uint8_t(values[i]);
    }
  }
  if (TiffIFD* processing = OlympusSub(directory, 0x2020)) {
    uint32_t v = 0;
    if (makernote::EntryFirstInt(processing, 0x0101, &v)) {
      // This position is a plain number in the entry, so no offset correction was applied to it.
      // In the older form it is already a file position; in the newer ones it counts from the
      // note's start, header included: 3000 + 5000 = 8000, without headerLength.
      const uint64_t absolute = olderForm ? uint64_t(v) : notePosition + v;
      if (absolute <= UINT32_MAX) note->previewPosition = uint32_t(absolute);
    }
    if (makernote::EntryFirstInt(processing, 0x0102, &v)) note->previewLength = v;
    if (makernote::EntryFirstInt(processing, 0x0507, &v)) note->colorSpace = uint16_t(v);
  }
  return 0;
}

// The container supplies the metadata, the maker note the lens and both previews; the TIFF
// directories are not searched for images. On an error *outDoc stays null, even if the metadata
// was already loaded.
int CImagePreviewExtractorOlympusORF::extract(CImageDoc** outDoc) {
  *outDoc = nullptr;
  auto fail = [](int code) {
    makernote::LogUnlessCancelled(code);
    return code;
  };
  QVRef<TiffDoc> tiff(new TiffDoc);
  tiff->SetStream(fStream);
  tiff->SetTagBehaviors(getOlympusTagBehaviors());
  int err = tiff->Read();
  if (err) return fail(err);
  QVRef<CImageDoc> doc(new CImageDoc);
  doc->SetImageMode(kOlympusModeRGB, 8);
  MetaData* metaData = getOrCreateMetaData();
  if (!metaData) return kQVResultNotCreated;
  doc->SetMetaData(metaData);
  TiffIFD* first = tiff->GetIFD(0);
  TiffIFD* exif = nullptr;
  // A file without a first directory is not an error here: exif stays null and the exit below
  // returns the document.
  if (first) {
    if (TiffIFDEntry* e = first->GetEntry(kTiffTagExifIFD)) exif = e->GetIFD();
  }
  if (exif) {
    if ((err = TiffMetaDataUtils::LoadIFD(metaData->GetModel(), exif, metans::kEXIF))) return fail(err);
    logLine(2, "found EXIF in IFD0.\n");
  }
  if (first) {
    setDirectoryName("IFD0");
    if ((err = extractRawCompositeMetaData(first, doc.get()))) return fail(err);
    if ((err = extractGPS(first, metaData))) return fail(err);
  }
  if ((err = metaData->Reconcile())) return fail(err);
  // A requested orientation other than 0 replaces what the container gave.
  if (fOptions && fOptions->fOrientation != 0) metaData->SetOrientation(fOptions->fOrientation);

  // Called at both successful exits, so it reads the values as they are then. The copies are made
  // after the log level test and released here.
  auto logSummary = [&]() {
    if (!logs(2)) return;
    CFStringRef model = metaData->GetModelCopy();
    CFStringRef make = metaData->GetLensMakeCopy(), lens = metaData->GetLensModelCopy();
    logLine(2, "Olympus RAW:\nModel: %s\nLens Make: %s\nLens Model: %s\n\n", makernote::Utf8(model).c_str(),
            makernote::Utf8(make).c_str(), makernote::Utf8(lens).c_str());
    for (CFStringRef s : {model, make, lens})
      if (s) CFRelease(s);
  };
  // Without EXIF there is no maker note, and with it no preview to look for, so the document goes
  // out with the container's metadata.
  if (!exif) {
    logSummary();
    *outDoc = doc.Detach();
    return 0;
  }

  OlympusMakerNote note;
  if ((err = extractMakerNote(fStream, exif, &note))) return fail(err);
  // Needs the lens type read by extractMakerNote and must run before the lens make and model are
  // stored below.
  buildLensValues(&note);
  if (note.focusDistance > 0) metaData->SetFocusDistance(note.focusDistance);
  makernote::SetMetaText(metaData, &MetaData::SetCameraSerialNumber, note.cameraSerial);
  makernote::SetMetaText(metaData, &MetaData::SetLensSerialNumber, note.lensSerial);
  makernote::SetMetaText(metaData, &MetaData::SetLensModel, note.lensModel);
  makernote::SetMetaText(metaData, &MetaData::SetLensMake, note.lensMake);
  setColorProfile(doc.get());

  // The thumbnail is tried when it was asked for, without first testing whether the request is
  // satisfied; that test guards the larger step below.
  if (getThumbnail() && note.thumbnailPosition != 0 && note.thumbnailSize != 0 &&
      !noteCandidate("MakerNote", 0x0100, note.thumbnailPosition, note.thumbnailSize)) {
    QVImageRef image = nullptr;
    err = makernote::PreviewReadOutcome(
        extractJpegAtOffset(fStream, note.thumbnailPosition, note.thumbnailSize, nullptr, &image));
    if (!err && image) {
      logLine(2, "found thumbnail in MakerNote. Size: %dx%d\n", QVImageGetWidth(image), QVImageGetHeight(image));
      err = storePreview(doc.get(), image, false, true);
    }
    // The image is released before the error test, so a failure in storing does not leak it.
    if (image) QVImageRelease(image);
    if (err) return fail(err);
  }
  // Runs after the thumbnail, so a request that the thumbnail satisfied does not read this JPEG.
  if (!isExtractionSatisfied(doc.get()) && note.previewPosition != 0 && note.previewLength != 0 &&
      !noteCandidate("MakerNote", 0x0101, note.previewPosition, note.previewLength)) {
    QVImageRef image = nullptr;
    QVColorProfileRef profile = nullptr;
    err = makernote::PreviewReadOutcome(
        extractJpegAtOffset(fStream, note.previewPosition, note.previewLength, &image, &profile));
    if (!err && image) {
      logLine(2, "found preview in MakerNote. Size: %dx%d\n", QVImageGetWidth(image), QVImageGetHeight(image));
      err = storePreview(doc.get(), image, false, true);
    }
    if (image) QVImageRelease(image);
    // The profile that came with the JPEG is just released; the document keeps the one set by
    // setColorProfile.
    if (profile) QVColorProfileRelease(profile);
    if (err) return fail(err);
  }
  logSummary();
  *outDoc = doc.Detach();
  // The result is 0 even if the note named no image or none could be decoded into one.
  return 0;
}
