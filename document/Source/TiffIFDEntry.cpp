// Reading and writing one TIFF directory entry and its values.
#include "TiffIFDEntry.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "QVLog.h"
#include "QVStructureLimits.h"
#include "TiffIFD.h"
#include "TiffStreamIO.h"
#include "TiffText.h"

using tiffio::Get16;
using tiffio::Get32;

namespace {
// Upper bound on the count of a user comment. ReadExifUserComment tests it before it reads
// anything, so an oversized comment costs no allocation and counts as absent, not as an error.
constexpr uint32_t kMaxUserCommentBytes = 256;
}

TiffIFDEntry::TiffIFDEntry() = default;
TiffIFDEntry::~TiffIFDEntry() = default;

bool TiffIFDEntry::IsBigEndian(QVStreamRef stream) const { return tiffio::BigEndian(stream); }

// Tells whether the value field holds an offset instead of the values. Directory pointers count as
// external although a single LONG would fit, and the EXIF version is inline whatever its count.
// Otherwise size decides: two SHORTs take 4 bytes and stay inline, three take 6 and do not. The
// product is 64-bit so that a large count cannot wrap to a small size. The answer depends on
// fCount, so Write sets that first.
bool TiffIFDEntry::HasExternalData() const {
  if (fTag == kTiffTagExifIFD || fTag == kTiffTagGPSIFD || WritesSubDirectory()) return true;
  if (fTag == kTiffTagExifVersion) return false;
  return uint64_t(fCount) * GetTypeSize(fType) > 4;
}

// Counts the decoded values, which can differ from fCount: a string or a binary range is one value
// whatever its length, and an entry whose data was skipped has none.
size_t TiffIFDEntry::GetValueCount() const {
  switch (fKind) {
    case kInt:
      return fInts.size();
    case kRational:
      return fRationals.size();
    case kString:
      return fString ? 1 : 0;
    case kBinary:
      return 1;
    case kIFD:
      return fIFDs.size();
    default:
      return 0;
  }
}

// Hands out only where the bytes lie in the stream; they are never loaded into the entry. Either
// output pointer may be null.
bool TiffIFDEntry::GetBinary(uint64_t* outPosition, uint64_t* outSize) const {
  if (fKind != kBinary) return false;
  if (outPosition) *outPosition = fBinaryPosition;
  if (outSize) *outSize = fBinarySize;
  return true;
}

// ---- first pass ----

int TiffIFDEntry::Read(QVStreamRef stream, int64_t offsetCorrection) {
  // An entry is 12 bytes: tag (2), type (2), count (4) and value field (4).
  uint8_t raw[12];
  QVStreamGetPos(stream, &fPosition);
  int rc = tiffio::ReadExact(stream, raw, sizeof raw);
  if (rc != 0) return rc;
  const bool big = IsBigEndian(stream);
  fTag = Get16(raw, big);
  fType = Get16(raw + 2, big);
  fCount = Get32(raw + 4, big);
  rc = QVStreamGetLength(stream, &fStreamLength);
  if (rc != 0) return rc;
  // A value takes at least one byte, so a count above the stream length cannot be satisfied.
  // Rejecting it here keeps the data pass from sizing buffers by it.
  if (fCount > fStreamLength) return kQVDocErrTiffRange;
  // The field is kept in two forms. Inline values need the bytes in file order, since a lone SHORT
  // sits in the first two of them in either byte order; offsets need the 32-bit number.
  std::copy(raw + 8, raw + 12, fValueBytes);
  fValueField = Get32(raw + 8, big);
  fOffsetCorrection = offsetCorrection;
  fFieldInfo = TiffSupport::GetFieldInfoForTag(fTag);
  return 0;
}

// ---- data pass ----

int TiffIFDEntry::ReadData(QVStreamRef stream, int32_t parentTag) {
  // A behavior row for this tag and parent can replace the type found in the file before anything
  // is decoded. The count stays as read, so two values marked LONG but forced to SHORT are taken
  // as 4 inline bytes, not as 8 external ones.
  const TiffCustomBehaviors* row = TiffCustomBehaviors::Find(fBehaviors, fTag, parentTag);
  const int32_t kind = row ? row->kind : 0;
  switch (kind) {
    case kTiffBehaviorAsShort:
      fType = kTiffTypeShort;
      break;
    case kTiffBehaviorAsLong:
      fType = kTiffTypeLong;
      break;
    case kTiffBehaviorAsAscii:
      fType = kTiffTypeAscii;
      break;
    case kTiffBehaviorAsSRational:
      fType = kTiffTypeSRational;
      break;
    case kTiffBehaviorAsSByte:
      fType = kTiffTypeSByte;
      break;
    default:
      break;
  }
  // These tags are settled by number before the row's binary and directory kinds are looked at, so
  // a row cannot turn them into something else.
  if (fTag == kTiffTagSubIFD) return ReadSubIFD(stream, kTiffTagSubIFD);
  if (fTag == kTiffTagXML) return ReadBinary(stream);
  if (fTag == kTiffTagExifIFD || fTag == kTiffTagGPSIFD) return ReadIFD(stream, fTag);
  if (kind == kTiffBehaviorBinary) return ReadBinary(stream);
  if (kind == kTiffBehaviorIFD) {
    int rc = ReadIFD(stream, fTag);
    // A maker note or interoperability directory that cannot be read is logged and dropped, so the
    // rest of the parent directory still loads. For other tags the error goes up to the caller.
    if (rc != 0 && (fTag == kTiffTagMakerNote || fTag == kTiffTagInteroperabilityIFD)) {
      QVLogUTF8("TIFF: sub-directory of tag %u not read (%d)\n", unsigned(fTag), rc);
      return 0;
    }
    return rc;
  }
  if (kind == kTiffBehaviorIFDArray) return ReadSubIFD(stream, fTag);

  switch (fType) {
    case kTiffTypeAscii:
      return ReadAscii(stream);
    case kTiffTypeRational:
    case kTiffTypeSRational:
      return ReadRational(stream);
    case kTiffTypeUndefined:
      if (fTag == kTiffTagExifVersion) {
        // Four characters in the value field, in file order.
        const size_t n = std::min<uint32_t>(fCount, 4);
        fString = std::string(reinterpret_cast<const char*>(fValueBytes), n);
        fKind = kString;
        return 0;
      }
      if (fTag == kTiffTagUserComment) return ReadExifUserComment(stream);
      // Remaining undefined values are passed over with success and leave the entry without a
      // value.
      return 0;
    case kTiffTypeByte:
    case kTiffTypeShort:
    case kTiffTypeLong:
    case kTiffTypeSByte:
    case kTiffTypeSShort:
    case kTiffTypeSLong:
      return ReadInt(stream);
    default:
      return 0;
  }
}

// Fetches the raw bytes behind the integer, rational, text and sub-directory list readers. The
// count is charged to the walk's shared budget before any buffer grows, so many entries that are
// each plausible still cannot add up to unbounded memory. An entry without a walk has no such
// budget.
int TiffIFDEntry::ReadValueBytes(QVStreamRef stream, uint32_t typeSize, std::vector<uint8_t>* out) {
  const uint64_t size = uint64_t(fCount) * typeSize;
  if (fWalk && !fWalk->Take(fCount)) {
    QVLogUTF8("TIFF: more than %llu values in one structure\n", (unsigned long long)tiffio::Walk::kMaxValues);
    return kQVDocErrTiffRange;
  }
  // Up to four bytes come from the field itself. The EXIF and GPS tags are excluded because their
  // field is always a pointer.
  if (size <= 4 && fTag != kTiffTagExifIFD && fTag != kTiffTagGPSIFD) {
    out->assign(fValueBytes, fValueBytes + size);
    return 0;
  }
  return tiffio::ReadAt(stream, fStreamLength, GetValueOffset(), size, out);
}

int TiffIFDEntry::ReadInt(QVStreamRef stream) {
  const uint32_t size = GetTypeSize(fType);
  std::vector<uint8_t> bytes;
  int rc = ReadValueBytes(stream, size, &bytes);
  if (rc != 0) return rc;
  const bool big = IsBigEndian(stream);
  fInts.resize(fCount);
  for (uint32_t i = 0; i < fCount; ++i) {
    const uint8_t* p = bytes.data() + size_t(i) * size;
    // The element size picks the width, and wider values follow the stream's byte order. The
    // caller's switch lets in only the 1, 2 and 4 byte integer types.
    fInts[i] = size == 1 ? *p : size == 2 ? Get16(p, big) : Get32(p, big);
  }
  // A count of zero is recorded as no value, so kInt after a read means at least one integer.
  fKind = fInts.empty() ? kNone : kInt;
  return 0;
}

int TiffIFDEntry::ReadRational(QVStreamRef stream) {
  std::vector<uint8_t> bytes;
  int rc = ReadValueBytes(stream, 8, &bytes);
  if (rc != 0) return rc;
  const bool big = IsBigEndian(stream);
  fRationals.resize(fCount);
  for (uint32_t i = 0; i < fCount; ++i) {
    const uint8_t* p = bytes.data() + size_t(i) * 8;
    // Both halves are held as signed 32-bit numbers for RATIONAL and SRATIONAL alike. The bits are
    // unchanged, so code that wants the unsigned reading casts back, as GetGPSCoordinate does.
    fRationals[i] = QVRational{int32_t(Get32(p, big)), int32_t(Get32(p + 4, big))};
  }
  fKind = fRationals.empty() ? kNone : kRational;
  return 0;
}

int TiffIFDEntry::ReadAscii(QVStreamRef stream) {
  std::vector<uint8_t> bytes;
  int rc = ReadValueBytes(stream, 1, &bytes);
  if (rc != 0) return rc;
  fString = tifftext::DecodeString(bytes.data(), bytes.size());
  // Text that cannot be decoded leaves the entry empty but does not fail the directory.
  fKind = fString ? kString : kNone;
  return 0;
}

int TiffIFDEntry::ReadExifUserComment(QVStreamRef stream) {
  // The offset is tested before the size limit, so a pointer outside the stream is an error even
  // for a comment that would be ignored as too long.
  if (fCount > 4 && (GetValueOffset() < 0 || uint64_t(GetValueOffset()) > fStreamLength)) return kQVDocErrTiffRange;
  if (fCount > kMaxUserCommentBytes) return 0;  // not a comment anyone typed: ignored
  std::vector<uint8_t> bytes;
  int rc = ReadValueBytes(stream, 1, &bytes);
  if (rc != 0) return rc;
  auto text = tifftext::DecodeUserComment(bytes.data(), bytes.size(), IsBigEndian(stream));
  if (text && !text->empty()) {
    fString = std::move(*text);
    fKind = kString;
  }
  return 0;
}

// Records a byte range without reading it, so even a large block costs no memory and takes nothing
// from the walk's budget. A type of size 0 is counted as one byte per value.
int TiffIFDEntry::ReadBinary(QVStreamRef stream) {
  if (fCount == 0) return 0;
  const uint64_t size = uint64_t(fCount) * std::max<uint32_t>(GetTypeSize(fType), 1);
  // The value field starts 8 bytes into the entry: an entry at 100 has its inline bytes at 108.
  if (size <= 4) {
    // Inline bytes have no position of their own beyond the value field.
    fBinaryPosition = fPosition + 8;
  } else {
    const int64_t offset = GetValueOffset();
    // The offset is checked first so that the subtraction cannot wrap. In a stream of 1000 bytes,
    // offset 990 leaves 10, so a size of 20 is refused.
    if (offset < 0 || uint64_t(offset) > fStreamLength || size > fStreamLength - uint64_t(offset))
      return kQVDocErrTiffRange;
    fBinaryPosition = uint64_t(offset);
  }
  fBinarySize = size;
  fKind = kBinary;
  return 0;
}

// Reads one nested directory and appends it to fIFDs. Repeated or too deeply nested directories
// are skipped with success; a bad offset or a failed read is returned, and the directory is then
// discarded.
int TiffIFDEntry::ReadSubDirectoryAt(QVStreamRef stream, int64_t offset, int32_t parentTag, bool inherit) {
  if (offset < 0 || uint64_t(offset) > fStreamLength) return kQVDocErrTiffRange;
  // An entry outside any walk gets one for this call, so the directories below it still share one
  // visited set and one budget.
  tiffio::Walk local;
  tiffio::Walk* walk = fWalk ? fWalk : &local;
  if (walk->visited.count(uint64_t(offset))) {
    // Logged once per entry: a list may name the same directory many times.
    if (!fRepeatLogged)
      QVLogUTF8("TIFF: sub-directory of tag %u at %lld read before; skipped\n", fTag, (long long)offset);
    fRepeatLogged = true;
    return 0;
  }
  if (fDepth + 1 > tiffio::Walk::kMaxDepth) {
    QVLogUTF8("TIFF: sub-directory of tag %u nested too deep; skipped\n", fTag);
    return 0;
  }
  // The offset is marked before the directory is read. A directory that points back to itself or
  // to an ancestor is then found in the set during the recursion, which would otherwise run until
  // the depth limit.
  walk->visited.insert(uint64_t(offset));
  QVRef<TiffIFD> directory(new TiffIFD());
  directory->SetTagBehaviors(fBehaviors);
  // Directories reached through ReadIFD take over the offset correction and the lenient setting;
  // those reached through ReadSubIFD do not. The behavior rows go to both.
  if (inherit) {
    if (fOffsetCorrection != 0) directory->SetOffsetCorrection(fOffsetCorrection);
    directory->SetLenient(fLenient);
  }
  directory->SetWalk(walk, fDepth + 1);
  int rc = QVStreamSetPos(stream, uint64_t(offset));
  if (rc == 0) rc = directory->Read(stream, parentTag);
  // The walk may be the local one above, so it is detached before returning, on failure too.
  // Otherwise a kept directory would point at a dead stack object.
  directory->SetWalk(nullptr, 0);
  if (rc != 0) return rc;
  fIFDs.push_back(std::move(directory));
  fKind = kIFD;
  return 0;
}

int TiffIFDEntry::ReadIFD(QVStreamRef stream, int32_t parentTag) {
  return ReadSubDirectoryAt(stream, GetValueOffset(), parentTag, true);
}

int TiffIFDEntry::ReadSubIFD(QVStreamRef stream, int32_t parentTag) {
  if (fCount == 0) return 0;
  // A single pointer is the value field itself. Two or more take at least 8 bytes, so the field is
  // then the offset of a list of 32-bit pointers.
  if (fCount == 1) return ReadSubDirectoryAt(stream, fValueField, parentTag, false);
  std::vector<uint8_t> offsets;
  int rc = ReadValueBytes(stream, 4, &offsets);
  if (rc != 0) return rc;
  const bool big = IsBigEndian(stream);
  // A real file names a handful of sub-directories; the pointers past the bound are passed over.
  uint32_t count = fCount;
  if (count > uint32_t(kQVTiffMaxSubIFDs)) {
    QVLogUTF8("TIFF: tag %u names %u sub-directories; the first %d are read\n", fTag, count, int(kQVTiffMaxSubIFDs));
    count = uint32_t(kQVTiffMaxSubIFDs);
  }
  for (uint32_t i = 0; i < count; ++i) {
    rc = ReadSubDirectoryAt(stream, Get32(offsets.data() + size_t(i) * 4, big), parentTag, false);
    // The first failure ends the list; directories read before it stay in the entry.
    if (rc != 0) return rc;
  }
  return 0;
}

// ---- values ----

void TiffIFDEntry::ClearValues() {
  fKind = kNone;
  fInts.clear();
  fRationals.clear();
  fString.reset();
  fIFDs.clear();
  fBinaryPosition = fBinarySize = 0;
}

void TiffIFDEntry::SetInt32(int32_t value) {
  // Only the first integer is replaced; further ones of an entry that already holds integers are
  // kept.
  if (fKind != kInt) {
    ClearValues();
    fKind = kInt;
  }
  if (fInts.empty())
    fInts.push_back(uint32_t(value));
  else
    fInts[0] = uint32_t(value);
  // Image dimensions are SHORT unless a value needs LONG.
  if ((fTag == kTiffTagImageWidth || fTag == kTiffTagImageLength) &&
      (fType == kTiffTypeShort || fType == kTiffTypeLong))
    fType = uint32_t(value) > 65535 ? kTiffTypeLong : kTiffTypeShort;
}

void TiffIFDEntry::SetString(const std::string& value) {
  ClearValues();
  fString = value;
  fKind = kString;
}

void TiffIFDEntry::SetRational(QVRational value) {
  // Appends to rationals already present, which is how SetGPSCoordinate builds its triple from
  // three calls.
  if (fKind != kRational) {
    ClearValues();
    fKind = kRational;
  }
  fRationals.push_back(value);
}

void TiffIFDEntry::SetGPSCoordinate(const _QVGPSCoordinate& value) {
  SetRational(value.degrees);
  SetRational(value.minutes);
  SetRational(value.seconds);
}

void TiffIFDEntry::SetIFD(TiffIFD* directory) {
  if (!directory) return;
  if (fKind != kIFD) {
    ClearValues();
    fKind = kIFD;
  }
  fIFDs.push_back(QVRef<TiffIFD>::Retain(directory));
  fType = kTiffTypeLong;
}

void TiffIFDEntry::SetBinary(uint64_t position, uint64_t size) {
  ClearValues();
  fBinaryPosition = position;
  fBinarySize = size;
  fKind = kBinary;
}

void TiffIFDEntry::SetFieldInfo(const TiffFieldInfo* row) {
  // A null row clears the field information but keeps the current tag and type.
  fFieldInfo = row;
  if (row) {
    fTag = row->tag;
    fType = row->type;
  }
}

_QVGPSCoordinate TiffIFDEntry::GetGPSCoordinate() const {
  // Parts the entry does not have stay 0/0, which tells them from a real zero such as 0/1.
  _QVGPSCoordinate c{{0, 0}, {0, 0}, {0, 0}};
  if (fRationals.size() > 0) c.degrees = fRationals[0];
  if (fRationals.size() > 1) c.minutes = fRationals[1];
  if (fRationals.size() > 2) c.seconds = fRationals[2];
  // Some files put the seconds into fractional minutes and write the seconds as 0/1. These are
  // split: minutes 305/10 are 30.5, giving minutes 30/1 and 30 seconds. A zero minute denominator
  // is left alone because it cannot be divided.
  if (c.seconds.numerator == 0 && c.seconds.denominator == 1 && c.minutes.denominator != 0) {
    const double minutes = double(uint32_t(c.minutes.numerator)) / double(uint32_t(c.minutes.denominator));
    const double whole = std::floor(minutes);
    c.minutes = QVRational{int32_t(uint32_t(whole)), 1};
    c.seconds = QVUtilsFloatToRational(float((minutes - whole) * 60.0));
  }
  return c;
}

// ---- writing ----

int TiffIFDEntry::Write(QVStreamRef stream) {
  // Works out the count and any inline bytes from the current values, then emits the 12-byte
  // entry. Where the value is not inline, fValueField goes out as it stands; no offset is computed
  // here.
  const bool big = IsBigEndian(stream);
  uint8_t field[4] = {0, 0, 0, 0};
  bool rawField = false;
  std::optional<std::vector<uint8_t>> comment;
  switch (fType) {
    case kTiffTypeAscii:
      // The count includes the closing NUL. Three characters give 4 and fit inline, with the NUL
      // supplied by the zeroed field; four give 5 and go outside.
      fCount = fString ? uint32_t(fString->size() + 1) : 0;
      if (fCount > 0 && fCount <= 4) {
        std::memcpy(field, fString->data(), std::min(fString->size(), sizeof field));
        rawField = true;
      }
      break;
    case kTiffTypeRational:
    case kTiffTypeSRational:
      fCount = uint32_t(fRationals.size());
      break;
    case kTiffTypeUndefined:
      if (fTag == kTiffTagUserComment) {
        // Encoded here only for its length. WriteData encodes it again, and both must use the same
        // byte order for count and data to agree.
        comment = fString ? tifftext::EncodeUserComment(*fString, big) : std::nullopt;
        fCount = comment ? uint32_t(comment->size()) : 0;
      } else if (fTag == kTiffTagExifVersion) {
        // Always four inline bytes: shorter text is padded with zeros and longer text is cut.
        fCount = 4;
        if (fString) std::memcpy(field, fString->data(), std::min(fString->size(), sizeof field));
        rawField = true;
      } else if (fString) {
        // Other undefined values built as text (version fields): their bytes, no NUL.
        fCount = uint32_t(fString->size());
        if (fCount <= 4) {
          std::memcpy(field, fString->data(), std::min(fString->size(), sizeof field));
          rawField = true;
        }
      }
      break;
    case kTiffTypeByte:
    case kTiffTypeSByte:
    case kTiffTypeShort:
    case kTiffTypeSShort:
    case kTiffTypeLong:
    case kTiffTypeSLong:
      // A directory entry is a pointer, so rawField stays false and fValueField is written.
      if (fKind == kIFD) {
        fCount = 1;
        break;
      }
      // Must be set before HasExternalData, which multiplies it by the type size.
      fCount = uint32_t(fInts.size());
      if (!HasExternalData()) {
        const uint32_t size = GetTypeSize(fType);
        // Inline values fill at most the four bytes of the field.
        for (uint32_t i = 0; i < fCount && (i + 1) * size <= sizeof field; ++i) {
          if (size == 1)
            field[i] = uint8_t(fInts[i]);
          else if (size == 2)
            tiffio::Put16(field + 2 * i, uint16_t(fInts[i]), big);
          else
            tiffio::Put32(field, fInts[i], big);
        }
        rawField = true;
      }
      break;
    default:
      break;
  }
  int rc = QVStreamGetPos(stream, &fPosition);
  if (rc == 0) rc = QVStreamWriteUInt16(stream, fTag);
  if (rc == 0) rc = QVStreamWriteUInt16(stream, fType);
  if (rc == 0) rc = QVStreamWriteUInt32(stream, fCount);
  if (rc == 0) rc = rawField ? QVStreamWrite(stream, field, 4) : QVStreamWriteUInt32(stream, fValueField);
  return rc;
}

int TiffIFDEntry::WriteData(QVStreamRef stream) {
  const bool big = IsBigEndian(stream);
  // Directories write themselves, one after another, at the current stream position. This comes
  // before the type switch because their type is LONG and the integer branch would find no values.
  if (fKind == kIFD && (fTag == kTiffTagExifIFD || fTag == kTiffTagGPSIFD || WritesSubDirectory())) {
    int rc = 0;
    for (size_t i = 0; rc == 0 && i < fIFDs.size(); ++i) rc = fIFDs[i]->Write(stream);
    return rc;
  }
  // Text, rationals and integers are written whatever their size, so the caller has to leave out
  // entries whose values Write has already placed inline.
  switch (fType) {
    case kTiffTypeAscii:
      return fString ? QVStreamWrite(stream, fString->c_str(), fString->size() + 1) : 0;
    case kTiffTypeRational:
    case kTiffTypeSRational: {
      int rc = 0;
      for (size_t i = 0; rc == 0 && i < fRationals.size(); ++i) {
        rc = QVStreamWriteInt32(stream, fRationals[i].numerator);
        if (rc == 0) rc = QVStreamWriteInt32(stream, fRationals[i].denominator);
      }
      return rc;
    }
    case kTiffTypeUndefined:
      if (fTag == kTiffTagUserComment && fString) {
        auto bytes = tifftext::EncodeUserComment(*fString, big);
        return bytes ? QVStreamWrite(stream, bytes->data(), bytes->size()) : 0;
      }
      // The same four-byte limit as in Write: shorter text is already in the value field.
      if (fTag != kTiffTagExifVersion && fString && fString->size() > 4)
        return QVStreamWrite(stream, fString->data(), fString->size());
      return 0;
    case kTiffTypeByte:
    case kTiffTypeSByte:
    case kTiffTypeShort:
    case kTiffTypeSShort:
    case kTiffTypeLong:
    case kTiffTypeSLong: {
      const uint32_t size = GetTypeSize(fType);
      std::vector<uint8_t> bytes(fInts.size() * size);
      for (size_t i = 0; i < fInts.size(); ++i) {
        uint8_t* p = bytes.data() + i * size;
        if (size == 1)
          *p = uint8_t(fInts[i]);
        else if (size == 2)
          tiffio::Put16(p, uint16_t(fInts[i]), big);
        else
          tiffio::Put32(p, fInts[i], big);
      }
      return QVStreamWrite(stream, bytes.data(), bytes.size());
    }
    default:
      return 0;
  }
}
