// Pentax PEF: directories, EXIF, the maker note ("PENTAX \0" + byte order, or a 4-byte mark +
// byte order), the PEF lens table, then the 513/514 previews of IFD1 and IFD2.
#include "CImagePreviewExtractorPentaxPEF.h"

#include <CoreFoundation/CFData.h>

#include <cstring>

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

// These tags belong to the maker note's own directory and must be looked up there, not in the
// file's directories.
enum : uint32_t {
  kPefNoteVersion = 0x0000,
  kPefNotePreviewStart = 0x0004,
  kPefNoteColorSpace = 0x0037,
  kPefNoteLensType = 0x003F,
  kPefNoteLensInfo = 0x0207,
  kPefNoteCameraInfo = 0x0215
};
// A "PENTAX \0" note: byte order at 8, directory at 10, offsets from the note's start. Other notes
// ("AOC\0"): byte order at 4, directory at 6, offsets from the file's TIFF header.
constexpr size_t kPefMarkedOrder = 8, kPefMarkedDirectory = 10, kPefPlainOrder = 4, kPefPlainDirectory = 6;
// The camera information block is accepted at exactly this size; its last four bytes, 16 to 19,
// hold the serial number.
constexpr size_t kPefCameraInfoBytes = 20;

// Built during static initialisation from the type key "pef" and a factory that makes a new
// extractor at each call.
const PreviewExtractorRegistration kPentaxPEFRegistered("pef", []() -> CImagePreviewExtractor* {
  return new CImagePreviewExtractorPentaxPEF();
});

// Needs four readable bytes at p; both callers check the block's size first. The bytes 00 01 E2 40
// give 123456 when big-endian. Each byte is widened before the shift, because a value of 128 or
// more shifted by 24 would not fit a signed int.
uint32_t PefWord(const uint8_t* p, bool bigEndian) {
  return bigEndian ? uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3]
                   : uint32_t(p[3]) << 24 | uint32_t(p[2]) << 16 | uint32_t(p[1]) << 8 | p[0];
}

// Sets the stream's byte order for the note and puts the file's back afterwards.
struct PefByteOrderScope {
  QVStreamRef stream;
  QVStreamByteOrder saved;
  // The old order is fetched in the initialiser list, before the body changes it. Reading it in
  // the body after the change would save the note's order instead of the file's.
  PefByteOrderScope(QVStreamRef s, bool bigEndian) : stream(s), saved(QVStreamGetByteOrder(s)) {
    QVStreamSetByteOrder(s, bigEndian ? kQVStreamByteOrderBigEndian : kQVStreamByteOrderLittleEndian);
  }
  // Runs on every way out of the scope, errors included. The file's stream is shared with the
  // later preview reads, which would decode garbage if the note's order stayed set.
  ~PefByteOrderScope() { QVStreamSetByteOrder(stream, saved); }
};

}  // namespace

CImagePreviewExtractorPentaxPEF::CImagePreviewExtractorPentaxPEF() { setLogPrefix("Pentax extractor: "); }

TiffBehaviorList CImagePreviewExtractorPentaxPEF::GetPentaxTagBehaviors() {
  return {{int32_t(kTiffTagMakerNote), -1, kTiffBehaviorBinary}};
}

// The two information blocks are kept as bytes, because their parsers fetch them with
// copyBinaryData and decode them by hand. The lens type comes as signed bytes and is cast back to
// unsigned in parseMakerNote.
TiffBehaviorList CImagePreviewExtractorPentaxPEF::GetPentaxMakerNoteTagBehaviors() {
  // In this order; the preview position is listed twice.
  return {
      {int32_t(kPefNoteVersion), -1, kTiffBehaviorAsSByte},     {int32_t(kPefNoteColorSpace), -1, kTiffBehaviorAsLong},
      {int32_t(kPefNotePreviewStart), -1, kTiffBehaviorAsLong}, {int32_t(kPefNoteCameraInfo), -1, kTiffBehaviorBinary},
      {int32_t(kPefNotePreviewStart), -1, kTiffBehaviorAsLong}, {int32_t(kPefNoteLensInfo), -1, kTiffBehaviorBinary},
      {int32_t(kPefNoteLensType), -1, kTiffBehaviorAsSByte}};
}

// Chooses between the two note layouts by the first six bytes. They differ in where the byte order
// and directory lie and in what offsets count from, so one is read from a private copy of the note
// and the other from the file itself. Both then go through parseMakerNote.
int CImagePreviewExtractorPentaxPEF::extractPentaxMakerNote(TiffIFDEntry* makerNote, PentaxPEFMakerNote* record) {
  std::vector<uint8_t> block;
  if (int err = copyBinaryData(fStream, makerNote, 1, &block)) return err;
  uint64_t position = 0, size = 0;
  makerNote->GetBinary(&position, &size);
  const bool marked = block.size() >= 6 && std::memcmp(block.data(), "PENTAX", 6) == 0;
  const size_t orderAt = marked ? kPefMarkedOrder : kPefPlainOrder;
  const size_t directoryAt = marked ? kPefMarkedDirectory : kPefPlainDirectory;
  // The directory needs at least its two-byte count: 12 bytes in all for a marked note, 8 for the
  // other form. This also covers the two order bytes read next. A shorter note is passed over
  // without an error.
  if (block.size() < directoryAt + 2) return 0;
  const bool big = block[orderAt] == 'M' && block[orderAt + 1] == 'M';
  TiffIFD* directory = nullptr;
  int err = 0;
  if (marked) {
    // Offsets in a marked note count from its start, so it gets a stream in which that start is
    // position 0. CFDataCreate copies the block.
    CFDataRef data = CFDataCreate(kCFAllocatorDefault, block.data(), CFIndex(block.size()));
    QVStreamRef note = data ? QVStreamCreateForData(data) : nullptr;
    if (data) CFRelease(data);
    if (!note) return makernote::LoggedFailure(kQVResultNotCreated);
    err = QVStreamOpen(note);
    if (!err) {
      QVStreamSetByteOrder(note, big ? kQVStreamByteOrderBigEndian : kQVStreamByteOrderLittleEndian);
      err = TiffIFD::ReadIFDAtOffsetCopy(note, directoryAt, GetPentaxMakerNoteTagBehaviors(), &directory);
      QVRef<TiffIFD> held(directory);
      // The note must be parsed before the stream is closed, because the lens and camera
      // information blocks are read from it on demand.
      if (!err && directory) err = parseMakerNote(note, directory, big, record);
      QVStreamClose(note);
    }
    QVStreamRelease(note);
    return err ? makernote::LoggedFailure(err) : 0;
  }
  // In this form offsets count from the file's start, so the file's own stream is used and only
  // the byte order changes for the time being. A note at 2000 has its directory at 2006.
  PefByteOrderScope order(fStream, big);
  err = TiffIFD::ReadIFDAtOffsetCopy(fStream, position + directoryAt, GetPentaxMakerNoteTagBehaviors(), &directory);
  QVRef<TiffIFD> held(directory);
  if (!err && directory) err = parseMakerNote(fStream, directory, big, record);
  return err ? makernote::LoggedFailure(err) : 0;
}

// Each entry is optional, and an absent one leaves its field at the default. The stream must be
// the one the directory was read from, since the block entries point into it. The byte order is
// passed along because PefWord does not ask the stream.
int CImagePreviewExtractorPentaxPEF::parseMakerNote(QVStreamRef stream, TiffIFD* directory, bool bigEndian,
                                                    PentaxPEFMakerNote* record) {
  uint32_t value = 0;
  if (makernote::EntryFirstInt(directory, kPefNoteVersion, &value)) record->version = value;
  if (makernote::EntryFirstInt(directory, kPefNoteColorSpace, &value)) record->colorSpace = int32_t(value);
  if (makernote::EntryFirstInt(directory, kPefNotePreviewStart, &value)) record->previewPosition = value;
  if (TiffIFDEntry* lens = directory->GetEntry(kPefNoteLensType);
      lens && lens->GetValueKind() == TiffIFDEntry::kInt && lens->GetInts().size() >= 2) {
    // The first byte becomes the high one: 4 and -4 give 4 * 256 + 252 = 1276. Without the uint8_t
    // casts the sign of -4 would spread over the high byte and spoil the key.
    record->lensType = uint16_t(uint8_t(lens->GetInts()[0]) << 8 | uint8_t(lens->GetInts()[1]));
    // Type 0 is not looked up. With no row found, make and model are not written here.
    const LensRangeRow* row =
        record->lensType ? makernote::FindLensByType(LensTables::Shared().pentaxPefLenses, record->lensType) : nullptr;
    if (row) {
      record->lensMake = row->make;
      record->lensModel = row->model;
    }
  }
  if (TiffIFDEntry* info = directory->GetEntry(kPefNoteLensInfo)) {
    if (int err = parsePentaxLensInfo(stream, info, bigEndian, record)) return makernote::LoggedFailure(err);
  }
  if (TiffIFDEntry* camera = directory->GetEntry(kPefNoteCameraInfo)) {
    if (int err = parsePentaxCameraInfo(stream, camera, bigEndian, record)) return makernote::LoggedFailure(err);
  }
  return 0;
}

// Only the first four bytes are used, as one number in the note's byte order. A shorter block
// leaves the field as it was and is no error.
int CImagePreviewExtractorPentaxPEF::parsePentaxLensInfo(QVStreamRef stream, TiffIFDEntry* entry, bool bigEndian,
                                                         PentaxPEFMakerNote* record) {
  std::vector<uint8_t> bytes;
  if (int err = copyBinaryData(stream, entry, 1, &bytes)) return err;
  if (bytes.size() >= 4) record->lensInfo = PefWord(bytes.data(), bigEndian);
  return 0;
}

// A block of another size is ignored, since the serial number's place is known just for the
// 20-byte form. Zero means no serial number and is not recorded.
int CImagePreviewExtractorPentaxPEF::parsePentaxCameraInfo(QVStreamRef stream, TiffIFDEntry* entry, bool bigEndian,
                                                           PentaxPEFMakerNote* record) {
  std::vector<uint8_t> bytes;
  if (int err = copyBinaryData(stream, entry, 4, &bytes)) return err;
  if (bytes.size() != kPefCameraInfoBytes) return 0;
  const int32_t serial = int32_t(PefWord(bytes.data() + 16, bigEndian));
  if (serial != 0) record->serialNumber = std::to_string(serial);
  return 0;
}

// Reads EXIF and the maker note first, then directory 0's own fields, reconciles them and finally
// takes previews from directories 1 and 2. Unlike a failure of BeginTiffExtraction, which leaves
// *outDoc null, later errors come with the document filled so far.
int CImagePreviewExtractorPentaxPEF::extract(CImageDoc** outDoc) {
  *outDoc = nullptr;
  QVRef<TiffDoc> tiff;
  QVRef<CImageDoc> doc;
  MetaData* metaData = nullptr;
  int err = makernote::BeginTiffExtraction(this, GetPentaxTagBehaviors(), false, &tiff, &doc, &metaData);
  if (err) return err;
  // The document is handed out with every result from here on.
  auto finish = [&](int code) {
    makernote::LogUnlessCancelled(code);
    *outDoc = doc.Detach();
    return code;
  };
  TiffIFD* first = tiff->GetIFD(0);
  if (!first) return finish(kQVResultInvalidRequest);

  PentaxPEFMakerNote note;
  TiffIFD* exif = nullptr;
  // A file without EXIF leaves exif null; the maker note is then skipped and the extraction goes
  // on.
  if ((err = makernote::LoadFirstExif(this, first, metaData, &exif))) return finish(err);
  if (exif) {
    if (TiffIFDEntry* makerNote = exif->GetEntry(kTiffTagMakerNote)) {
      // An error from the note ends the extraction here, but a note that is too short returns 0
      // and does not.
      if ((err = extractPentaxMakerNote(makerNote, &note))) return finish(err);
      makernote::SetMetaText(metaData, &MetaData::SetCameraSerialNumber, note.serialNumber);
      makernote::SetMetaText(metaData, &MetaData::SetLensMake, note.lensMake);
      makernote::SetMetaText(metaData, &MetaData::SetLensModel, note.lensModel);
      // Values other than 0 and 1 have no profile assigned here, so the document keeps the colour
      // it has.
      if (note.colorSpace == 0 || note.colorSpace == 1)
        makernote::StoreStandardProfile(
            doc.get(), metaData,
            note.colorSpace == 1 ? kQVColorProfileStandardAdobeRGB1998 : kQVColorProfileStandardSRGB);
    }
  }
  setDirectoryName("IFD0");
  if ((err = extractRawCompositeMetaData(first, doc.get()))) return finish(err);
  if ((err = extractRawGPSCoordinates(first, metaData))) return finish(err);
  if ((err = metaData->Reconcile())) return finish(err);
  // Set after Reconcile, so the caller's orientation replaces whatever the file's metadata gave.
  if (fOptions && fOptions->fOrientation != 0) metaData->SetOrientation(fOptions->fOrientation);

  // One of the preview directories: a missing one is 1026.
  auto take = [&](size_t index) -> int {
    TiffIFD* directory = tiff->GetIFD(index);
    if (!directory) return kQVResultInvalidRequest;
    const std::string label = "IFD" + std::to_string(index);
    return makernote::StoreOldStylePreview(this, doc.get(), directory, label.c_str(), 2);
  };
  // With no options given, thumbnails count as wanted.
  const bool thumbnails = !fOptions || getThumbnail();
  // Directory 1 is tried for requests that want thumbnails, and directory 2 only if the request is
  // still unsatisfied. A directory that is needed but absent ends the extraction with an error,
  // though finish still hands out the document.
  if (!isExtractionSatisfied(doc.get()) && thumbnails && (err = take(1))) return finish(err);
  if (!isExtractionSatisfied(doc.get()) && (err = take(2))) return finish(err);
  // The model is copied just for this message, so the work is skipped at lower log levels.
  if (logs(2)) {
    CFStringRef model = metaData->GetModelCopy();
    logLine(2, "Pentax RAW:\nModel: %s\nLens Make: %s\nLens Model: %s\n\n", makernote::Utf8(model).c_str(),
            note.lensMake.c_str(), note.lensModel.c_str());
    if (model) CFRelease(model);
  }
  *outDoc = doc.Detach();
  return 0;
}
