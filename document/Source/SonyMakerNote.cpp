// Decoding of the Sony maker note and its lens lookup.
#include "SonyMakerNote.h"

#include <cmath>
#include <cstring>

#include "LensTables.h"
#include "MakerNoteSupport.h"
#include "MetaData.h"
#include "MetaDataNameSpaces.h"
#include "QVDocumentTypes.h"
#include "QVLog.h"
#include "QVMetaData.h"

namespace sony {

namespace {

// Turns a Sony maker note into focal lengths, lens types, focus position and ISO, and then into a
// lens make and model. parseMakerNote reads the plain lens tags first and then the enciphered
// blocks, each copied and run through sonyDecrypt, and gathers the values in a SonyMakerNote,
// where 0 means not known. setLensFromMakerNoteTag matches that record against the shared
// LensTables, so it has to run after the parse. lookupMakerNoteLens does both for a note given as
// bare bytes, without a metadata object. Cameras with a built-in lens are answered from a fixed
// table by model name.
constexpr uint32_t kSonyTagLensType = 0xB027;
constexpr uint32_t kSonyTagLensSpec = 0xB02A;
constexpr uint32_t kSonyBlock2010 = 0x2010;
constexpr uint32_t kSonyBlock9050 = 0x9050;
constexpr uint32_t kSonyBlock9402 = 0x9402;
constexpr uint32_t kSonyBlock9404 = 0x9404;
constexpr uint32_t kSonyBlock9405 = 0x9405;
constexpr uint32_t kSonyBlock940C = 0x940C;

// The camera groups of block 0x2010: where the focal lengths (16-bit words, tenths of a
// millimetre) and lens type 2 (a 16-bit value at a byte offset) lie.
struct Sony2010Layout {
  // The list does not own its array, so a copy must not outlive the layout it was taken from; the
  // layouts below live at namespace scope.
  std::initializer_list<const char*> models;
  size_t focalWord;  // shortest at this word, longest at the next
  size_t lensType2Byte;
};
const Sony2010Layout kSonyModelE = {
    {"SLT-A99", "SLT-A58", "ICLE-3000", "ICLE-3500", "NEX-3N", "NEX-5R", "NEX-5T", "NEX-6", "NEX-VG900", "NEX-VG30E"},
    2365,
    6291};
const std::initializer_list<const char*> kSonyModelEFocalLength = {"SLT-A58", "ICLE-3000", "ICLE-3500", "NEX-3N"};
const Sony2010Layout kSonyModelG = {
    {"DSC-HX60V", "DSC-HX350", "DSC-HX400V", "DSC-QX30", "DSC-RX10", "DSC-RX100M3", "DSC-WX220", "DSC-WX350", "ILCE-7",
     "ILCE-7R", "ILCE-7S", "ILCE-7M2", "ILCE-5000", "ILCE-5100", "ILCE-6000", "ILCE-QX1", "ILCE-68", "ILCE-77M2"},
    407,
    6335};
const Sony2010Layout kSonyModelH = {
    {"DSC-HX90V", "DSC-RX0", "DSC-RX1RM2", "DSC-RX10M2", "DSC-RX10M3", "DSC-RX100M4", "DSC-RX100M5", "DSC-WX500",
     "ILCE-6300", "ILCE-6500", "ILCE-7RM2", "ILCE-7SM2", "ILCE-99M2"},
    407,
    6383};
const Sony2010Layout kSonyModelI = {
    {"ILCE-7M3", "ILCE-7RM3", "ILCE-9", "DSC-RX10M4", "DSC-RX100M6", "DSC-RX100M5A"}, 390, 6131};

// Keyed by the full camera model. Several models may share one lens name: DSC-RX100M4 to
// DSC-RX100M7 all give the name of the M3.
const FixedLensRow kSonyFixedLensTable[] = {
    {"DSC-RX1RM2", "Carl Zeiss", "DSC-RX1RM2 & compatibles"},
    {"DSC-RX10", "Sony", "Sony RX10 & compatibles"},
    {"DSC-RX10M2", "Sony", "Sony RX10II & compatibles"},
    {"DSC-RX10M3", "Sony", "Sony RX10III & compatibles"},
    {"DSC-RX10M3i", "Sony", "Sony RX10III & compatibles"},
    {"DSC-RX10M4", "Sony", "Sony RX10III & compatibles"},
    {"DSC-RX100", "Sony", "DSC-RX100 & compatibles (Standard)"},
    {"DSC-RX100M2", "Sony", "DSC-RX100 II & compatibles"},
    {"DSC-RX100M3", "Sony", "DSC-RX100 III & compatibles"},
    {"DSC-RX100M4", "Sony", "DSC-RX100 III & compatibles"},
    {"DSC-RX100M5", "Sony", "DSC-RX100 III & compatibles"},
    {"DSC-RX100M6", "Sony", "DSC-RX100 III & compatibles"},
    {"DSC-RX100M7", "Sony", "DSC-RX100 III & compatibles"},
    {"DSC-HX300", "Sony", "DSC-HX300 & compatibles (Standard)"},
};

// Compares whole names with case, so "ILCE-7" does not also match "ILCE-7R".
bool SonyModelIn(const std::string& model, std::initializer_list<const char*> models) {
  for (const char* m : models)
    if (model == m) return true;
  return false;
}

// Two decimal digits written as hexadecimal (0x24 is 24).
uint16_t SonyBcd(uint8_t v) { return static_cast<uint16_t>((v >> 4) * 10 + (v & 0x0F)); }

bool SonyOneOf(uint8_t v, std::initializer_list<uint8_t> values) {
  for (uint8_t x : values)
    if (v == x) return true;
  return false;
}

// The first row of the table that the record's type names: alone by type when one row has
// it, else by type, focal range and the known apertures.
const LensRangeRow* SonyMatch(const std::vector<LensRangeRow>& table, uint32_t type, const SonyMakerNote& note,
                              double minAperture, double maxAperture) {
  size_t rowsOfType = 0;
  for (const LensRangeRow& row : table) rowsOfType += row.type == type;
  // A type found on one row is taken without looking at focal lengths or apertures; a type shared
  // by several rows needs them to tell the rows apart.
  const bool byTypeOnly = rowsOfType == 1;
  // A note with only a shortest focal length is treated as a prime: 50 and 0 are compared as 50 to
  // 50.
  const uint16_t maxFocal = note.maxFocal ? note.maxFocal : note.minFocal;
  for (const LensRangeRow& row : table) {
    if (row.type != type) continue;
    if (byTypeOnly) return &row;
    // With no aperture known, rows that share a type cannot be told apart, so none is chosen.
    if (minAperture == 0 && maxAperture == 0) continue;
    // An aperture of 0 is unknown and is not compared; the other one must still agree. The
    // tolerance absorbs floating-point rounding.
    if (minAperture != 0 && std::fabs(minAperture - row.apertureShort) >= 0.001) continue;
    if (maxAperture != 0 && std::fabs(maxAperture - row.apertureLong) >= 0.001) continue;
    if (note.minFocal != 0 && row.minFocal == note.minFocal && row.maxFocal == maxFocal) return &row;
  }
  return nullptr;
}

// A metadata aperture or focal field in whatever form it was stored; 0 when absent.
double SonyMetaNumber(MetaData* metaData, CFStringRef field) {
  if (!metaData) return 0;
  // The EXIF value is preferred over the global one, and in each namespace the forms are tried as
  // float, rational and integer. A rational with a zero denominator is passed over and the integer
  // form tried.
  for (QVMetaDataNameSpace ns : {metans::kEXIF, metans::kGlobal}) {
    float f = 0;
    if (metaData->GetModel()->GetValueFloat(ns, field, &f)) return f;
    QVRational r{0, 0};
    if (metaData->GetModel()->GetValueRational(ns, field, &r) && r.denominator != 0)
      return double(r.numerator) / double(r.denominator);
    int32_t i = 0;
    if (metaData->GetModel()->GetValueInt32(ns, field, &i)) return i;
  }
  return 0;
}

}  // namespace

TiffBehaviorList GetSonyTagBehaviors() {
  // The first row makes the maker note tag itself a directory; the rows added below hang under it
  // as their parent.
  TiffBehaviorList rows = {{0x927C, -1, kTiffBehaviorIFD}};
  const struct {
    int32_t tag, kind;
  } noteRows[] = {{0x2011, 5}, {0x2012, 5}, {0x2013, 5}, {0xB020, 6}, {0xB027, 5}, {0xB04A, 4},
                  {0xB04E, 4}, {0x0115, 5}, {0xB054, 4}, {0x200A, 5}, {0x2017, 5}, {0xB023, 5},
                  {0xB026, 5}, {0xB02A, 8}, {0x2009, 4}, {0x2008, 5}, {0xB040, 4}, {0xB041, 4},
                  {0x2010, 1}, {0x9050, 1}, {0x9402, 1}, {0x9404, 1}, {0x9405, 1}, {0x940C, 1}};
  for (const auto& r : noteRows) rows.push_back({r.tag, 0x927C, r.kind});
  return rows;
}

bool sonyDecrypt(uint8_t* bytes, size_t length) {
  const LensTables& tables = LensTables::Shared();
  if (!tables.sonyCipherLoaded) return false;
  // Values from 249 up stand for themselves and stay as they are. Without a loaded table the bytes
  // are left unchanged and the answer is false.
  for (size_t i = 0; i < length; ++i)
    if (bytes[i] < 249) bytes[i] = tables.sonyDecipher[bytes[i]];
  return true;
}

int computeFocusDistance(MetaData* metaData, SonyMakerNote* note) {
  // 0 and 255 carry no usable position: the result is 0 and no distance is set.
  if (note->focusPosition == 0 || note->focusPosition == 255) return 0;
  QVRational focal{0, 0};
  // parseMakerNote looks for this very code to log the missing focal length and carry on.
  if (!metaData || !metaData->GetFocalLength(&focal) || focal.denominator == 0) return kQVResultNotCreated;
  const double mm = static_cast<double>(focal.numerator / focal.denominator);
  // Position 112 with a 50 mm lens: 112 / 16 - 5 is 2, 2 to the power 2 plus 1 is 5, and 5 * 50 /
  // 1000 gives 0.25 m.
  note->focusDistance = static_cast<float>((std::pow(2.0, note->focusPosition / 16.0 - 5.0) + 1.0) * mm / 1000.0);
  return metaData->SetFocusDistance(note->focusDistance);
}

// Fills the note in place, so on an error it keeps what was read before. metaData may be null;
// then no focus distance is computed.
int parseMakerNote(QVStreamRef stream, TiffIFD* makerNote, const std::string& cameraModel, MetaData* metaData,
                   SonyMakerNote* note) {
  if (!makerNote || !note) return kQVResultBadParam;
  if (TiffIFDEntry* e = makerNote->GetEntry(kSonyTagLensType); e && e->GetValueKind() == TiffIFDEntry::kInt)
    note->lensType = e->GetInts()[0];
  // Taken only with exactly eight values, which keeps the indexes used below in range.
  if (TiffIFDEntry* e = makerNote->GetEntry(kSonyTagLensSpec);
      e && e->GetValueKind() == TiffIFDEntry::kInt && e->GetInts().size() == 8) {
    const std::vector<uint32_t>& v = e->GetInts();
    if (uint8_t(v[2]) != 0) {
      note->minFocal = SonyBcd(uint8_t(v[2]));
      // Two digits hold the hundreds and two the rest: 0x01 and 0x05 give 1 * 100 + 5 = 105.
      note->maxFocal = static_cast<uint16_t>(SonyBcd(uint8_t(v[3])) * 100 + SonyBcd(uint8_t(v[4])));
    }
  }
  std::vector<uint8_t> block;
  // Each block present is copied and deciphered; one that cannot be copied ends the reading.
  auto take = [&](uint32_t tag, bool* present) {
    TiffIFDEntry* e = makerNote->GetEntry(tag);
    *present = e != nullptr;
    if (!e) return 0;
    int rc = makernote::ReadBlock(stream, e, &block);
    if (rc != 0) {
      QVLogUTF8("Sony extractor: block 0x%04X not read (%d)\n", tag, rc);
      return rc;
    }
    sonyDecrypt(block.data(), block.size());
    return 0;
  };
  bool present = false;
  uint8_t b = 0;
  uint16_t w = 0;
  // The order matters: block 0x2010 comes after the lens tag and replaces its focal lengths, and
  // 0x9402 comes before 0x9404, whose focus position is used only when none is set yet.
  for (uint32_t tag :
       {kSonyBlock9050, kSonyBlock2010, kSonyBlock9402, kSonyBlock9404, kSonyBlock9405, kSonyBlock940C}) {
    if (int rc = take(tag, &present)) return rc;
    if (!present) continue;
    switch (tag) {
      case kSonyBlock2010: {
        const Sony2010Layout* layout = nullptr;
        for (const Sony2010Layout* l : {&kSonyModelE, &kSonyModelG, &kSonyModelH, &kSonyModelI})
          if (SonyModelIn(cameraModel, l->models)) layout = l;
        // An unlisted model has no known offsets, so nothing is taken from this block; the break
        // leaves the switch and the loop goes on.
        if (!layout) break;
        // In the first group the focal words are read just for the models of the second list; the
        // others there give only lens type 2.
        const bool focal = layout != &kSonyModelE || SonyModelIn(cameraModel, kSonyModelEFocalLength);
        uint16_t shortest = 0, longest = 0;
        if (focal && makernote::WordLE(block, layout->focalWord, &shortest) &&
            makernote::WordLE(block, layout->focalWord + 1, &longest)) {
          // Tenths become whole millimetres with the fraction cut off: 240 gives 24 and 1050 gives
          // 105.
          note->minFocal = shortest / 10;
          note->maxFocal = longest / 10;
        }
        if (makernote::Word16At(block, layout->lensType2Byte, &w)) note->lensType2 = w;
        break;
      }
      case kSonyBlock9402:
        if (note->focusPosition == 0 && makernote::ByteAt(block, 45, &b)) note->focusPosition = b;
        break;
      case kSonyBlock9404:
        // The size is tested first, so bytes 0, 3 and 32 exist when they are read. The first byte
        // must be one of the listed values, otherwise the block is passed over.
        if (block.size() > 32 && SonyOneOf(block[0], {9, 12, 13, 15, 16}) && block[3] == 2 && note->focusPosition == 0)
          note->focusPosition = block[32];
        break;
      case kSonyBlock9405:
        if (block.size() > 5 && SonyOneOf(block[0], {37, 58, 118, 126, 139, 154, 163, 179, 225}))
          note->iso = static_cast<uint32_t>(std::ldexp(100.0, 16 - block[5]));
        break;
      case kSonyBlock940C:
        if (makernote::Word16At(block, 9, &w)) note->eMountLensType = w;
        break;
      default:
        break;
    }
  }
  // A focus position without a focal length leaves the distance unset; the reading goes on.
  if (metaData && computeFocusDistance(metaData, note) == kQVResultNotCreated)
    QVLogUTF8("Sony extractor: focus position %u without a focal length; no focus distance\n", note->focusPosition);
  return 0;
}

bool setLensFromMakerNoteTag(double minAperture, double maxAperture, SonyMakerNote* note) {
  const LensTables& tables = LensTables::Shared();
  const LensRangeRow* row = nullptr;
  // The types are tried from the E-mount one to lens type 2 and last to the plain lens type, which
  // has its own table. A later one is tried only when the earlier ones are 0 or match no row.
  if (note->eMountLensType != 0)
    row = SonyMatch(tables.sonyLensesE, note->eMountLensType, *note, minAperture, maxAperture);
  if (!row && note->lensType2 != 0)
    row = SonyMatch(tables.sonyLensesE, note->lensType2, *note, minAperture, maxAperture);
  if (!row && note->lensType != 0) row = SonyMatch(tables.sonyLensesA, note->lensType, *note, minAperture, maxAperture);
  // Without a match the make and model in the note stay as they were.
  if (!row) return false;
  note->lensMake = row->make;
  note->lensModel = row->model;
  return true;
}

bool setLensFromMakerNoteTag(MetaData* metaData, SonyMakerNote* note) {
  // Takes the apertures from the metadata; null metadata gives 0 for both, and then only a type
  // with a single row can match.
  return setLensFromMakerNoteTag(SonyMetaNumber(metaData, kQVMetaDataLensMinAperture),
                                 SonyMetaNumber(metaData, kQVMetaDataLensMaxAperture), note);
}

bool sonyFixedLensSubstitution(const std::string& cameraModel, std::string* outMake, std::string* outModel) {
  for (const FixedLensRow& row : kSonyFixedLensTable) {
    // The outputs are written only on an exact match, so a caller's values survive a false answer.
    if (row.cameraModel == cameraModel) {
      *outMake = row.lensMake;
      *outModel = row.lensModel;
      return true;
    }
  }
  return false;
}

int lookupMakerNoteLens(const uint8_t* noteBytes, size_t length, bool bigEndian, uint32_t originalOffset,
                        int32_t minFocal, int32_t maxFocal, CFStringRef* outMake, CFStringRef* outModel) {
  *outMake = nullptr;
  *outModel = nullptr;
  // Too short to hold even a directory's 16-bit entry count; the answer is success with both
  // outputs null.
  if (!noteBytes || length < 2) return 0;
  CFDataRef data = CFDataCreate(nullptr, noteBytes, CFIndex(length));
  QVStreamRef stream = data ? QVStreamCreateForData(data) : nullptr;
  // Released whether or not the stream was made; from here on the stream has to keep the bytes
  // alive.
  if (data) CFRelease(data);
  if (!stream) return kQVResultNotCreated;
  QVStreamOpen(stream);
  QVStreamSetByteOrder(stream, bigEndian ? kQVStreamByteOrderBigEndian : kQVStreamByteOrderLittleEndian);
  QVRef<TiffIFD> dir(new TiffIFD());
  TiffBehaviorList rows = GetSonyTagBehaviors();
  for (TiffCustomBehaviors& row : rows)
    if (row.parentTag == 0x927C) row.parentTag = -1;  // the directory is read on its own here
  dir->SetTagBehaviors(rows);
  dir->SetOffsetCorrection(originalOffset);
  int rc = dir->Read(stream, 0x927C);
  // A failed read is only logged, and the parse still tries the entries the directory holds.
  if (rc != 0) QVLogUTF8("Sony extractor: maker note not read (%d)\n", rc);
  SonyMakerNote note;
  // No camera model is passed, so block 0x2010 yields nothing here, and without metadata no focus
  // distance is computed.
  rc = parseMakerNote(stream, dir.get(), std::string(), nullptr, &note);
  // The stream is needed up to here, as the parse copies the blocks from it.
  QVStreamRelease(stream);
  if (rc != 0) return rc;
  if (note.minFocal != 0 && note.maxFocal != 0) {
    note.minFocal = note.maxFocal = 0;
  } else {
    note.minFocal = static_cast<uint16_t>(std::max(0, minFocal));
    note.maxFocal = static_cast<uint16_t>(std::max(0, maxFocal));
    // Leaves only the plain lens type, and so only the sonyLensesA table, for the match.
    if (minFocal > 0 && maxFocal > 0) note.eMountLensType = note.lensType2 = 0;
  }
  // Both apertures are passed as unknown, so a lens is found only when its type has exactly one
  // row in the table.
  if (setLensFromMakerNoteTag(0, 0, &note)) {
    *outMake = makernote::CreateString(note.lensMake);
    *outModel = makernote::CreateString(note.lensModel);
  }
  // Also 0 when no lens was found; callers have to test the outputs for null.
  return 0;
}

}  // namespace sony
