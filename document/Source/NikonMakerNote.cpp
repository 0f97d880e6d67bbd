// Decoding of the Nikon maker note and its lens data.
#include "NikonMakerNote.h"

#include <cmath>
#include <cstring>

#include "LensTables.h"
#include "MakerNoteSupport.h"
#include "QVColorProfile.h"
#include "QVDocumentTypes.h"
#include "QVLog.h"
#include "TiffDoc.h"

namespace nikon {

namespace {

constexpr uint32_t kNikonTagISO = 0x0002;
constexpr uint32_t kNikonTagWhiteBalance = 0x0005;
constexpr uint32_t kNikonTagPreview = 0x0011;
constexpr uint32_t kNikonTagSerial = 0x001D;
constexpr uint32_t kNikonTagColorSpace = 0x001E;
constexpr uint32_t kNikonTagISOInfo = 0x0025;
constexpr uint32_t kNikonTagLensType = 0x0083;
constexpr uint32_t kNikonTagLens = 0x0084;
constexpr uint32_t kNikonTagFlashMode = 0x0087;
constexpr uint32_t kNikonTagLensData = 0x0098;
constexpr uint32_t kNikonTagShutterCount = 0x00A7;
constexpr uint32_t kNikonTagOlderSerial = 0x00A0;  // the serial number of cameras without 0x001D
// These two are looked up in the preview directory that kNikonTagPreview leads to, not in the
// note's main directory.
constexpr uint32_t kNikonTagPreviewStart = 0x0201;
constexpr uint32_t kNikonTagPreviewLength = 0x0202;
// Offsets inside the note count from the end of this header, so it is cut off before parsing and
// added back when the preview's place in the stream is worked out.
constexpr uint64_t kNikonHeaderSize = 10;  // "Nikon\0", version, padding; the TIFF block follows
constexpr size_t kNikonLensModelMax = 64;

// Focus distance in metres from its byte.
float NikonFocus(uint8_t b) { return static_cast<float>(0.01 * std::pow(10.0, b / 40.0)); }

// True promises at least one integer, so callers may read the first one without a size check. The
// vector belongs to the entry and is valid only as long as the document that holds it.
bool NikonInts(TiffIFD* dir, uint32_t tag, const std::vector<uint32_t>** out) {
  TiffIFDEntry* e = dir->GetEntry(tag);
  if (!e || e->GetValueKind() != TiffIFDEntry::kInt || e->GetInts().empty()) return false;
  *out = &e->GetInts();
  return true;
}

const std::string* NikonText(TiffIFD* dir, uint32_t tag) {
  TiffIFDEntry* e = dir->GetEntry(tag);
  return e ? e->GetString() : nullptr;
}

// The ID (one byte) and the six lens bytes at `offset`, each when the block holds it.
void NikonLensBytesAt(const std::vector<uint8_t>& data, size_t offset, NikonMakerNote* note) {
  uint8_t b = 0;
  if (makernote::ByteAt(data, offset, &b)) note->lensID = b;
  for (size_t i = 0; i < note->lensBytes.size(); ++i)
    if (makernote::ByteAt(data, offset + 1 + i, &b)) note->lensBytes[i] = b;
}

}  // namespace

// Gives the place of the lens ID, with the six lens bytes right after it: 11 for "0201" puts the
// ID at 11 and the bytes at 12 to 17. A result of 0 means no known place and must not be used as
// an offset, since the version text stands there.
uint32_t getLensDataOffset(const std::string& version, bool newForm) {
  if (newForm) return version == "0800" ? 48 : 0;
  if (version == "0800") return 13;
  if (version == "0201" || version == "0202" || version == "0203" || version == "0101") return 11;
  if (version == "0204") return 12;
  return 0;
}

// Decodes in place by XOR with a running key, so a second call with the same keys would undo the
// first. The first four bytes, the version text, are left alone. With no more than four bytes, or
// without the cipher tables, it returns false and changes nothing.
bool decryptNikon(uint8_t* bytes, size_t length, uint32_t shutterCount, uint8_t serialKey) {
  const LensTables& tables = LensTables::Shared();
  if (!bytes || length <= 4 || !tables.nikonCipherLoaded) return false;
  // Folds the four bytes of the count into one: 0x00012345 gives 0x45 ^ 0x23 ^ 0x01 = 0x67.
  const uint8_t countKey =
      static_cast<uint8_t>(shutterCount ^ shutterCount >> 8 ^ shutterCount >> 16 ^ shutterCount >> 24);
  const uint8_t key1 = tables.nikonSerialCipher[serialKey];
  uint8_t key2 = tables.nikonCountCipher[countKey];
  // The key stream wraps at 8 bits. With key1 = 1 and key2 = 0 the step starts at 0x60, so byte 4
  // is combined with 0x60, byte 5 with 0x60 + 0x61 = 0xC1 and byte 6 with 0xC1 + 0x62 = 0x23. Each
  // key builds on the one before, so no byte can be skipped.
  uint8_t step = static_cast<uint8_t>(key1 * 0x60);
  for (size_t i = 4; i < length; ++i) {
    key2 = static_cast<uint8_t>(key2 + step);
    bytes[i] ^= key2;
    step = static_cast<uint8_t>(step + key1);
  }
  return true;
}

// A table row for the camera model decides first, then a serial number made up of digits alone;
// any other serial number, or an empty one, gets the fallback key.
uint8_t serialKeyFor(const std::string& cameraModel, const std::string& serialNumber) {
  const LensTables& tables = LensTables::Shared();
  uint8_t fallback = 0x60;  // the key of the cameras that give no number (the D200's)
  for (const NikonSerialKeyRow& row : tables.nikonSerialKeys) {
    if (row.cameraModel == cameraModel) return row.key;
    if (row.cameraModel == "NIKON D200") fallback = row.key;
  }
  if (serialNumber.empty() || serialNumber.find_first_not_of("0123456789") != std::string::npos) return fallback;
  // The low 8 bits of the decimal number, taken digit by digit so that no length overflows.
  uint32_t low = 0;
  // For "1234" low runs through 1, 12 and 123 to 1234 & 0xFF = 210. Cutting to 8 bits at each
  // digit does not change the final low 8 bits.
  for (char c : serialNumber) low = (low * 10 + static_cast<uint32_t>(c - '0')) & 0xFF;
  return static_cast<uint8_t>(low);
}

// Takes its own copy of the data because decryption overwrites it. The serial number and shutter
// count must already be in the note, since they form the keys. Short data or an unknown version
// gives 0 and leaves the lens fields as they were.
int parseNikonLensDataBytes(std::vector<uint8_t> data, const std::string& cameraModel, bool bigEndian,
                            NikonMakerNote* note) {
  if (data.size() < 4) return 0;
  const std::string version(reinterpret_cast<const char*>(data.data()), 4);
  const uint8_t key = serialKeyFor(cameraModel, note->serialNumber);
  uint8_t b = 0;
  // Tested before the "01" prefix, which would match this version too and read only an ID from
  // byte 6.
  if (version == "0101") {
    NikonLensBytesAt(data, getLensDataOffset(version, false), note);
  } else if (version.compare(0, 2, "01") == 0) {
    if (makernote::ByteAt(data, 6, &b)) note->lensID = b;
  } else if (version.compare(0, 2, "02") == 0) {
    decryptNikon(data.data(), data.size(), note->shutterCount, key);
    // "0204" has its fields one byte later than the other 02 versions. The focus byte is
    // logarithmic: 40 gives 0.1 m and 80 gives 1 m, so 40 steps are a factor of ten.
    if (makernote::ByteAt(data, version == "0204" ? 10 : 9, &b)) note->focusDistance = NikonFocus(b);
    // A version without a known place has no lens ID to read.
    if (const uint32_t offset = getLensDataOffset(version, false)) NikonLensBytesAt(data, offset, note);
  } else if (version.compare(0, 2, "04") == 0) {
    decryptNikon(data.data(), data.size(), note->shutterCount, key);
    size_t at = 0;
    if (version == "0400" || version == "0401") at = 394;
    if (version == "0402") at = 395;
    if (version == "0403") at = 684;
    // An at of 0 means a version with no known place for the name, and the lens model is then left
    // alone.
    if (at != 0 && at < data.size()) {
      // Limits the text to 64 bytes and to what is left of the block: 420 bytes with the name at
      // 394 leave 26. strnlen stops there even if no terminator follows.
      const size_t n = std::min(kNikonLensModelMax, data.size() - at);
      const char* text = reinterpret_cast<const char*>(data.data() + at);
      note->lensModel.assign(text, strnlen(text, n));
    }
  } else if (version == "0800") {
    decryptNikon(data.data(), data.size(), note->shutterCount, key);
    // The older layout needs bytes 13 to 19 for the ID and lens bytes, which 21 bytes cover.
    if (data.size() >= 21) {
      if (makernote::ByteAt(data, 11, &b)) note->focusDistance = NikonFocus(b);
      NikonLensBytesAt(data, getLensDataOffset(version, false), note);
    }
    // One byte other than 0 in 47 to 63 marks the newer layout. The size test also covers the
    // fixed reads up to byte 60 below.
    bool newForm = false;
    if (data.size() >= 65)
      for (size_t i = 47; i <= 63 && !newForm; ++i) newForm = data[i] != 0;
    // Runs after the older layout was read and replaces its lens ID and bytes. The focus distance
    // changes only if the block reaches byte 79.
    if (newForm) {
      const size_t at = getLensDataOffset(version, true);
      if (makernote::ByteAt(data, at + 31, &b)) note->focusDistance = NikonFocus(b);
      // The ID takes two bytes here, in the note's byte order: 01 02 is 258 in big endian and 513
      // in little endian.
      note->lensID = static_cast<uint16_t>(bigEndian ? data[at] << 8 | data[at + 1] : data[at + 1] << 8 | data[at]);
      // Bytes 60 and 54 are used twice and the last place is 0. guessLens compares all six, so the
      // table's rows for this layout have to be built the same way.
      note->lensBytes = {data[56], data[60], data[60], data[54], data[54], 0};
      note->newForm = 1;
    }
  }
  return 0;
}

int parseNikonLensData(const std::string& cameraModel, const TiffIFDEntry* entry, bool bigEndian,
                       NikonMakerNote* note) {
  if (!entry || entry->GetValueKind() != TiffIFDEntry::kInt) return 0;
  std::vector<uint8_t> data;
  data.reserve(entry->GetInts().size());
  // Keeps the low 8 bits, so a signed byte widened to 0xFFFFFFF0 comes back as 0xF0.
  for (uint32_t v : entry->GetInts()) data.push_back(static_cast<uint8_t>(v));
  return parseNikonLensDataBytes(std::move(data), cameraModel, bigEndian, note);
}

// Needs the lens type, ID, bytes and form to be final, as all four must match. The first matching
// row wins and replaces a lens model read from the data; without a match the note is unchanged.
bool guessLens(NikonMakerNote* note) {
  for (const NikonLensRow& row : LensTables::Shared().nikonLenses) {
    if (row.lensType == note->lensType && row.lensID == note->lensID && row.bytes == note->lensBytes &&
        row.newForm == note->newForm) {
      note->lensMake = row.make;
      note->lensModel = row.model;
      return true;
    }
  }
  return false;
}

TiffBehaviorList getNikonTagBehaviors() { return {{int32_t(kTiffTagMakerNote), -1, kTiffBehaviorBinary}}; }

TiffBehaviorList getNikonMakerNoteTagBehaviors(const std::string& cameraModel) {
  TiffBehaviorList rows;
  // These cameras' preview directories are not read.
  if (cameraModel != "NIKON D3100" && cameraModel != "NIKON D7000" && cameraModel != "NIKON D40")
    rows.push_back({int32_t(kNikonTagPreview), -1, kTiffBehaviorIFD});
  // The reading code depends on these forms: NikonInts accepts only integer entries and NikonText
  // needs a string, so a tag moved to another form would be passed over as if it were absent.
  const TiffBehaviorList rest = {{int32_t(kNikonTagColorSpace), -1, kTiffBehaviorAsShort},
                                 {int32_t(kNikonTagLens), -1, kTiffBehaviorAsSRational},
                                 {int32_t(kNikonTagISO), -1, kTiffBehaviorAsShort},
                                 {int32_t(kNikonTagISOInfo), -1, kTiffBehaviorAsSByte},
                                 {int32_t(kNikonTagWhiteBalance), -1, kTiffBehaviorAsAscii},
                                 {int32_t(kNikonTagLensType), -1, kTiffBehaviorAsSByte},
                                 {int32_t(kNikonTagSerial), -1, kTiffBehaviorAsAscii},
                                 {int32_t(kNikonTagLensData), -1, kTiffBehaviorAsSByte},
                                 {int32_t(kNikonTagShutterCount), -1, kTiffBehaviorAsLong},
                                 {int32_t(kNikonTagFlashMode), -1, kTiffBehaviorAsSByte},
                                 // Kept so that older cameras' serial numbers are read.
                                 {int32_t(kNikonTagOlderSerial), -1, kTiffBehaviorAsAscii}};
  rows.insert(rows.end(), rest.begin(), rest.end());
  return rows;
}

int parseNikonMakerNote(const std::string& cameraModel, QVStreamRef stream, uint64_t offset, uint64_t size,
                        NikonMakerNote* note) {
  std::vector<uint8_t> bytes;
  int rc = makernote::ReadBytesAt(stream, offset, size, &bytes);
  if (rc != 0) return rc;
  // A note too short or without the Nikon header is no error: the result is 0 and the note keeps
  // its values.
  if (bytes.size() <= kNikonHeaderSize || std::memcmp(bytes.data(), "Nikon\0", 6) != 0) return 0;
  // The new data starts at the TIFF block, so the block's offsets count from 0 in its own stream.
  CFDataRef data = CFDataCreate(nullptr, bytes.data() + kNikonHeaderSize, CFIndex(bytes.size() - kNikonHeaderSize));
  QVStreamRef block = data ? QVStreamCreateForData(data) : nullptr;
  if (data) CFRelease(data);
  if (!block) return kQVResultNotCreated;
  QVStreamOpen(block);
  QVRef<TiffDoc> doc(new TiffDoc());
  doc->SetStream(block);
  doc->SetTagBehaviors(getNikonMakerNoteTagBehaviors(cameraModel));
  rc = doc->Read(0);
  TiffIFD* dir = rc == 0 ? doc->GetIFD(0) : nullptr;
  if (dir) {
    const std::vector<uint32_t>* v = nullptr;
    // Colour space: 1 sRGB, 2 Adobe RGB, none given sRGB, others none.
    if (!NikonInts(dir, kNikonTagColorSpace, &v))
      note->colorSpace = kQVColorProfileStandardSRGB;
    else if ((*v)[0] == 1)
      note->colorSpace = kQVColorProfileStandardSRGB;
    else if ((*v)[0] == 2)
      note->colorSpace = kQVColorProfileStandardAdobeRGB1998;
    if (TiffIFDEntry* preview = dir->GetEntry(kNikonTagPreview); preview && preview->GetIFD()) {
      const std::vector<uint32_t>* start = nullptr;
      const std::vector<uint32_t>* length = nullptr;
      if (NikonInts(preview->GetIFD(), kNikonTagPreviewStart, &start) &&
          NikonInts(preview->GetIFD(), kNikonTagPreviewLength, &length)) {
        // The stored start counts from the TIFF block: a note at 1000 with a start of 5000 gives
        // 1000 + 10 + 5000 = 6010. The sum is made in 64 bits so that the test below sees a value
        // too large for the 32-bit field.
        const uint64_t absolute = offset + kNikonHeaderSize + (*start)[0];
        if (absolute <= UINT32_MAX) {
          note->previewOffset = static_cast<uint32_t>(absolute);
          note->previewLength = (*length)[0];
        }
      }
    }
    if (NikonInts(dir, kNikonTagISO, &v) && v->size() == 2) note->iso = (*v)[1];
    // Comes after the plain ISO tag and replaces its value, but only with 14 values and a nonzero
    // fifth or sixth.
    if (NikonInts(dir, kNikonTagISOInfo, &v) && v->size() == 14 && ((*v)[4] != 0 || (*v)[5] != 0)) {
      // A first byte of 60 gives an exponent of 0 and ISO 100, 72 gives 1 and 200, and 48 gives -1
      // and 50.
      const int exponent = static_cast<int>(static_cast<uint8_t>((*v)[0])) / 12 - 5;
      note->iso = static_cast<uint32_t>(std::ldexp(100.0, exponent));
    }
    // 0 stands for automatic or not given and -1 for any other setting. Only the first four
    // letters count, so "Auto1" is automatic too.
    note->whiteBalance = 0;
    if (const std::string* wb = NikonText(dir, kNikonTagWhiteBalance))
      note->whiteBalance = wb->size() >= 4 && makernote::EqualsNoCase(wb->substr(0, 4), "AUTO") ? 0 : -1;
    if (NikonInts(dir, kNikonTagLensType, &v)) note->lensType = static_cast<uint8_t>((*v)[0]);
    if (const std::string* serial = NikonText(dir, kNikonTagSerial)) note->serialNumber = *serial;
    std::string olderSerial;
    if (const std::string* serial = NikonText(dir, kNikonTagOlderSerial)) olderSerial = *serial;
    if (NikonInts(dir, kNikonTagShutterCount, &v)) note->shutterCount = (*v)[0];
    if (NikonInts(dir, kNikonTagFlashMode, &v)) {
      const uint32_t mode = static_cast<uint8_t>((*v)[0]);
      // The listed modes are stored as 112 plus the mode, so 7 becomes 119; a mode such as 2 gives
      // 0.
      note->flash =
          (mode == 0 || mode == 1 || mode == 3 || mode == 7 || mode == 8 || mode == 9) ? int32_t(112 + mode) : 0;
    }
    // Has to follow the serial number and shutter count, which are the keys to the lens data, and
    // come before guessLens, which matches on what it finds.
    const int lensRc = parseNikonLensData(cameraModel, dir->GetEntry(kNikonTagLensData),
                                          QVStreamGetByteOrder(block) == kQVStreamByteOrderBigEndian, note);
    // A failure here is only logged, so the values read so far are kept and rc still reports the
    // directory's own result.
    if (lensRc != 0) QVLogUTF8("Nikon extractor: lens data not read (%d)\n", lensRc);
    guessLens(note);
    // The serial key is taken from 0x001D only; the number itself may come from the older tag.
    if (note->serialNumber.empty()) note->serialNumber = olderSerial;
  }
  QVStreamRelease(block);
  return rc;
}

}  // namespace nikon
