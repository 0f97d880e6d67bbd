// Decoding of the Canon maker note's blocks (16-bit little-endian words) and the lens lookup.
#include "CanonMakerNote.h"

#include "LensTables.h"
#include "MakerExtractorSupport.h"
#include "MakerNoteSupport.h"
#include "MetaData.h"
#include "MetaDataNameSpaces.h"
#include "QVDocumentTypes.h"
#include "QVLog.h"
#include "QVMetaData.h"
#include "TiffDoc.h"

namespace canon {

namespace {

// Turns the words of a Canon maker note into a CanonMakerNote record and copies part of that
// record into document metadata. Control runs from parseCanonMakerNote, which opens the EXIF block
// as a TIFF, through extractMakerNote, which finds the maker-note directory, to
// extractMakerNoteImpl, which decodes the blocks. The record is the shared state: later blocks
// overwrite earlier values, and lens names are filled from the table first, then from the camera's
// text. Only focus distance, lens make and lens model go on to the model; orientation and serial
// number stay in the record. completeLensMake works separately, on a MetaData object.
constexpr uint32_t kCanonTagCameraSettings = 0x0001;
constexpr uint32_t kCanonTagShotInfo = 0x0004;
constexpr uint32_t kCanonTagSerialNumber = 0x000C;
constexpr uint32_t kCanonTagCameraInfo = 0x000D;
constexpr uint32_t kCanonTagFileInfo = 0x0093;
constexpr uint32_t kCanonTagLensModel = 0x0095;
constexpr uint32_t kCanonTagModel = 0x0110;
// A missing EXIF directory, or a camera-settings entry without a value.
constexpr int kCanonMissingValue = 1;

// Focus distance from two words of a block: the upper word must be non-zero, the lower one
// (hundredths of a metre) is the distance.
void CanonFocusFromWords(const std::vector<uint8_t>& block, size_t upper, size_t lower, CanonMakerNote* note) {
  uint16_t hi = 0, lo = 0;
  // A zero upper word leaves the distance from an earlier block in place. With words 500 and 250
  // the result is 250 / 100 = 2.5 m.
  if (makernote::WordLE(block, upper, &hi) && makernote::WordLE(block, lower, &lo) && hi != 0)
    note->focusDistance = static_cast<float>(lo) / 100.0f;
}

}  // namespace

// The decoder depends on these rows: extractMakerNote needs the maker note to answer GetIFD, the
// serial number is taken only as an integer value, and the lens model is fetched with GetString.
TiffBehaviorList getCanonTagBehaviors() {
  return {{0x927C, -1, kTiffBehaviorIFD},
          {kCanonTagSerialNumber, 0x927C, kTiffBehaviorAsLong},
          {kCanonTagCameraSettings, 0x927C, kTiffBehaviorBinary},
          {kCanonTagCameraInfo, 0x927C, kTiffBehaviorBinary},
          {kCanonTagShotInfo, 0x927C, kTiffBehaviorBinary},
          {kCanonTagFileInfo, 0x927C, kTiffBehaviorBinary},
          {kCanonTagLensModel, 0x927C, kTiffBehaviorAsAscii}};
}

bool lookupLens(int32_t lensType, int32_t minFocal, int32_t maxFocal, std::string* outMake, std::string* outModel) {
  for (const LensRangeRow& row : LensTables::Shared().canonLenses) {
    // Both types are compared as 16 bits, so a row type of -1 equals a lens type of 65535. The
    // focal lengths must match exactly: a 24-70 row does not serve a lens reported as 24-105.
    if (static_cast<uint16_t>(row.type) == static_cast<uint16_t>(lensType) && row.minFocal == minFocal &&
        row.maxFocal == maxFocal) {
      *outMake = row.make;
      *outModel = row.model;
      return true;
    }
  }
  return false;
}

bool setLensFromMakerNote(CanonMakerNote* note) {
  return lookupLens(note->lensType, note->minFocal, note->maxFocal, &note->lensMake, &note->lensModel);
}

bool canonFixedLensSubstitution(const std::string& cameraModel, std::string* outMake, std::string* outModel) {
  for (const FixedLensRow& row : LensTables::Shared().canonFixedLenses) {
    if (row.cameraModel == cameraModel) {
      *outMake = row.lensMake;
      *outModel = row.lensModel;
      return true;
    }
  }
  return false;
}

// Fills the record step by step without resetting it first. A failed block read returns at once,
// leaving the values decoded so far in the record, so callers should use it only after a result of
// 0. A missing entry or a block that is too short merely skips its fields.
int extractMakerNoteImpl(const std::string& cameraModel, QVStreamRef stream, TiffIFD* makerNote, CanonMakerNote* note) {
  if (!makerNote || !note) return kQVResultBadParam;
  std::vector<uint8_t> block;

  // 1. File info: words 20 (upper) and 21 (lower focus distance).
  if (TiffIFDEntry* fileInfo = makerNote->GetEntry(kCanonTagFileInfo)) {
    int rc = makernote::ReadBlock(stream, fileInfo, &block);
    if (rc != 0) return rc;
    // Word 21 occupies bytes 42 and 43, hence the minimum of 44 bytes.
    if (block.size() >= 22 * 2) CanonFocusFromWords(block, 20, 21, note);
  }
  // 2. Shot info: words 19 and 20.
  if (TiffIFDEntry* shotInfo = makerNote->GetEntry(kCanonTagShotInfo)) {
    int rc = makernote::ReadBlock(stream, shotInfo, &block);
    if (rc != 0) return rc;
    // Runs after file info, so a distance found here replaces that one.
    if (block.size() >= 21 * 2) CanonFocusFromWords(block, 19, 20, note);
  }
  // 3. Camera settings: lens type, longest and shortest focal length.
  if (TiffIFDEntry* settings = makerNote->GetEntry(kCanonTagCameraSettings)) {
    bool hasValue = false;
    int rc = makernote::ReadBlock(stream, settings, &block, &hasValue);
    if (rc != 0) return rc;
    if (!hasValue) return kCanonMissingValue;
    uint16_t w = 0;
    // Each word has its own size check, so a truncated block still yields the leading fields: word
    // 22 ends at byte 45, word 23 at 47 and word 24 at 49. A 46-byte block gives the lens type but
    // no focal lengths.
    if (block.size() > 45 && makernote::WordLE(block, 22, &w)) note->lensType = w;
    if (block.size() >= 48 && makernote::WordLE(block, 23, &w)) note->maxFocal = w;
    if (block.size() >= 50 && makernote::WordLE(block, 24, &w)) note->minFocal = w;
    // The result is ignored on purpose of the fallbacks below: without a matching row the names
    // stay empty and steps 5 and 6 try other sources.
    if (note->lensType != 0) setLensFromMakerNote(note);
  }
  // 4. Camera info: the orientation byte, and for one camera the focus words of file info.
  if (TiffIFDEntry* info = makerNote->GetEntry(kCanonTagCameraInfo)) {
    int rc = makernote::ReadBlock(stream, info, &block);
    if (rc != 0) return rc;
    uint8_t b = 0;
    if (makernote::ByteAt(block, 48, &b)) {
      // Maps the camera's codes to EXIF orientations, for example 1 to 6. Other bytes leave the
      // field as it was, which is 0 for a fresh record.
      switch (static_cast<int8_t>(b)) {
        case 0:
          note->cameraOrientation = 1;
          break;
        case 1:
          note->cameraOrientation = 6;
          break;
        case 2:
          note->cameraOrientation = 8;
          break;
        default:
          break;
      }
    }
    // The buffer now holds the camera-info block, so words 80 and 81 come from there. Being last,
    // this distance wins over those of file info and shot info.
    if (makernote::EqualsNoCase(cameraModel, "Canon EOS 5D Mark II")) CanonFocusFromWords(block, 80, 81, note);
    if (note->lensType != 0) setLensFromMakerNote(note);
  }
  if (TiffIFDEntry* serial = makerNote->GetEntry(kCanonTagSerialNumber);
      serial && serial->GetValueKind() == TiffIFDEntry::kInt)
    note->serialNumber = serial->GetInts()[0];
  // 5. The lens model as the camera wrote it.
  if (note->lensModel.empty()) {
    TiffIFDEntry* lensModel = makerNote->GetEntry(kCanonTagLensModel);
    const std::string* text = lensModel ? lensModel->GetString() : nullptr;
    if (text) note->lensModel = *text;
  }
  // 6. The lens make from the model's words, else from the first row of the lens type.
  if (note->lensMake.empty()) {
    if (!note->lensModel.empty()) {
      // The tests are not exclusive and the last match wins: a model text containing both "Canon"
      // and "Sigma" gives Sigma.
      if (makernote::ContainsNoCase(note->lensModel, "canon")) note->lensMake = "Canon";
      if (makernote::ContainsNoCase(note->lensModel, "tamron")) note->lensMake = "Tamron";
      if (makernote::ContainsNoCase(note->lensModel, "sigma")) note->lensMake = "Sigma";
    }
    if (note->lensMake.empty()) {
      for (const LensRangeRow& row : LensTables::Shared().canonLenses) {
        // Focal lengths are disregarded here, so a lens whose range is not in the table can still
        // get a make. The row's model is not copied, since other lenses may share the type.
        if (static_cast<uint16_t>(row.type) == note->lensType) {
          note->lensMake = row.make;
          break;
        }
      }
    }
  }
  return 0;
}

int extractMakerNote(const std::string& cameraModel, QVStreamRef stream, TiffIFD* exifDirectory, CanonMakerNote* note) {
  if (!exifDirectory) return kCanonMissingValue;
  TiffIFDEntry* entry = exifDirectory->GetEntry(kTiffTagMakerNote);
  TiffIFD* makerNote = entry ? entry->GetIFD() : nullptr;
  // Not an error: the caller gets 0 and must expect a record with nothing filled in.
  if (!makerNote) return 0;
  return extractMakerNoteImpl(cameraModel, stream, makerNote, note);
}

int parseCanonMakerNote(QVStreamRef stream, MetaDataModel* model) {
  if (!stream || !model) return kQVResultBadParam;
  // The directory and entry pointers below are obtained through this document and are not released
  // here, so it has to stay in scope until decoding is done.
  QVRef<TiffDoc> doc(new TiffDoc());
  doc->SetStream(stream);
  // Must precede Read, so that the maker note is parsed as a directory with the value kinds the
  // decoder asks for.
  doc->SetTagBehaviors(getCanonTagBehaviors());
  int rc = doc->Read(0);
  if (rc != 0) return rc;
  TiffIFD* ifd0 = doc->GetIFD(0);
  TiffIFDEntry* pointer = ifd0 ? ifd0->GetEntry(kTiffTagExifIFD) : nullptr;
  TiffIFD* exif = pointer ? pointer->GetIFD() : nullptr;
  if (!exif) return 0;
  TiffIFDEntry* modelEntry = ifd0->GetEntry(kCanonTagModel);
  const std::string* cameraModel = modelEntry ? modelEntry->GetString() : nullptr;
  CanonMakerNote note;
  // A missing camera model becomes an empty string, which only turns off the model-specific focus
  // words.
  rc = extractMakerNote(cameraModel ? *cameraModel : std::string(), stream, exif, &note);
  if (rc != 0) return rc;
  // Zero stands for no distance, so a decoded lower word of 0 is not stored either.
  if (note.focusDistance > 0) model->SetValueFloat(metans::kGlobal, kQVMetaDataFocusDistance, note.focusDistance);
  for (const auto& [text, field] :
       {std::pair{&note.lensMake, kQVMetaDataLensMake}, {&note.lensModel, kQVMetaDataLensModel}}) {
    // Make and model are judged separately, so one can be stored while the other is skipped.
    if (text->empty()) continue;
    // A lens the camera named in its own EXIF fields stays: the table's name is for files without.
    if (model->HasValue(metans::kEXIF, field) || model->HasValue(metans::kGlobal, field)) continue;
    CFStringRef value = makernote::CreateString(*text);
    // CFRelease must not be given null, so a failed conversion skips the field.
    if (!value) continue;
    model->SetValueString(metans::kGlobal, field, value);
    CFRelease(value);
  }
  return 0;
}

// An existing make ends the matter, even when the model is missing. The built-in lens is consulted
// only when both are absent, so it cannot contradict a model already recorded. metaData and
// fixedLens must be valid, as neither is checked.
void completeLensMake(MetaData* metaData, const std::string& cameraModel,
                      bool (*fixedLens)(const std::string&, std::string*, std::string*)) {
  CFStringRef lensMake = metaData->GetLensMakeCopy();
  CFStringRef lensModel = metaData->GetLensModelCopy();
  if (!lensMake && lensModel) {
    if (CFStringRef guessed = QVMetaDataGuessLensMakeCopy(lensModel)) {
      metaData->SetLensMake(guessed);
      CFRelease(guessed);
    }
  } else if (!lensMake && !lensModel) {
    std::string make, model;
    if (fixedLens(cameraModel, &make, &model)) {
      makernote::SetMetaText(metaData, &MetaData::SetLensMake, make);
      makernote::SetMetaText(metaData, &MetaData::SetLensModel, model);
    }
  }
  // Both getters hand over a reference, or null, that is released here whichever branch ran.
  if (lensMake) CFRelease(lensMake);
  if (lensModel) CFRelease(lensModel);
}

}  // namespace canon
