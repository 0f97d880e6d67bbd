// One 12-byte TIFF directory entry: tag, type, count and value field as read, its values
// (integers, rationals, a string, a binary span or sub-directories), and how it is written.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "CBaseCore.h"
#include "QVStream.h"
#include "QVUtilsValues.h"
#include "TiffCustomBehaviors.h"
#include "TiffSupport.h"

class TiffIFD;
namespace tiffio {
struct Walk;
}

class QV_EXPORT TiffIFDEntry : public CBaseCore {
 public:
  // What the entry's values are; an entry holds values of one kind.
  enum ValueKind { kNone, kInt, kRational, kString, kBinary, kIFD };

  TiffIFDEntry();
  ~TiffIFDEntry() override;

  // First pass: the 12 bytes at the stream's position. 1029 when the count exceeds the
  // stream's length. offsetCorrection is subtracted from external value offsets.
  virtual int Read(QVStreamRef stream, int64_t offsetCorrection);
  // Readers of the data pass (see ReadData), replaceable by maker-specific entries.
  virtual int ReadInt(QVStreamRef stream);
  virtual int ReadIFD(QVStreamRef stream, int32_t parentTag);
  virtual int ReadBinary(QVStreamRef stream);
  // Second pass: the values, chosen by behaviour row, tag and type.
  int ReadData(QVStreamRef stream, int32_t parentTag);

  // The 12 bytes (count and value field prepared from the values), then the external data.
  int Write(QVStreamRef stream);
  int WriteData(QVStreamRef stream);

  uint16_t GetTag() const { return fTag; }
  uint16_t GetType() const { return fType; }
  uint32_t GetCount() const { return fCount; }
  uint32_t GetValueField() const { return fValueField; }
  // The offset of external data after the correction (may lie outside the stream).
  int64_t GetValueOffset() const { return int64_t(fValueField) - fOffsetCorrection; }
  bool HasExternalData() const;
  const TiffFieldInfo* GetFieldInfo() const { return fFieldInfo; }
  uint64_t GetPosition() const { return fPosition; }
  static uint32_t GetTypeSize(uint32_t type) { return TiffSupport::GetTypeSize(type); }

  // Values. Getters are asked only of entries that have values.
  ValueKind GetValueKind() const { return fKind; }
  size_t GetValueCount() const;
  int32_t GetInt32() const { return fInts.empty() ? 0 : int32_t(fInts[0]); }
  const std::vector<uint32_t>& GetInts() const { return fInts; }
  QVRational GetRational() const { return fRationals.empty() ? QVRational{0, 0} : fRationals[0]; }
  const std::vector<QVRational>& GetRationals() const { return fRationals; }
  // The string, or null when the entry holds none.
  const std::string* GetString() const { return fString ? &*fString : nullptr; }
  TiffIFD* GetIFD() const { return fIFDs.empty() ? nullptr : fIFDs[0].get(); }
  const std::vector<QVRef<TiffIFD>>& GetIFDs() const { return fIFDs; }
  // Position and size of binary data; false when the entry holds none.
  bool GetBinary(uint64_t* outPosition, uint64_t* outSize) const;
  // Degrees, minutes and seconds of the first three rationals; whole seconds folded into
  // fractional minutes are spread out again.
  _QVGPSCoordinate GetGPSCoordinate() const;

  void SetInt32(int32_t value);
  void SetString(const std::string& value);
  void SetRational(QVRational value);
  void SetGPSCoordinate(const _QVGPSCoordinate& value);
  void SetIFD(TiffIFD* directory);
  void SetBinary(uint64_t position, uint64_t size);
  void ClearValues();
  void SetFieldInfo(const TiffFieldInfo* row);
  void SetTagBehaviors(const TiffBehaviorList& rows) { fBehaviors = rows; }
  void SetOffsetCorrection(int64_t correction) { fOffsetCorrection = correction; }
  void SetLenient(bool lenient) { fLenient = lenient; }
  // The limits of the read in progress and the nesting depth of the entry's directory.
  void SetWalk(tiffio::Walk* walk, int depth) {
    fWalk = walk;
    fDepth = depth;
  }

  int Compare(const TiffIFDEntry& other) const { return fTag < other.fTag ? -1 : fTag > other.fTag ? 1 : 0; }
  static bool Comparator(const TiffIFDEntry* a, const TiffIFDEntry* b) { return a->fTag < b->fTag; }

 protected:
  int ReadAscii(QVStreamRef stream);
  int ReadRational(QVStreamRef stream);
  int ReadExifUserComment(QVStreamRef stream);
  int ReadSubIFD(QVStreamRef stream, int32_t parentTag);
  // The count × size bytes of the value: inline from the value field, else from the stream
  // after checking they lie inside it and fit the document's value budget (1029 otherwise).
  int ReadValueBytes(QVStreamRef stream, uint32_t typeSize, std::vector<uint8_t>* out);
  // A sub-directory at offset for this entry's value; skipped (success, no value) when the
  // offset was read before or nesting is too deep.
  int ReadSubDirectoryAt(QVStreamRef stream, int64_t offset, int32_t parentTag, bool inherit);
  bool IsBigEndian(QVStreamRef stream) const;
  // A built entry holding one directory (such as the interoperability pointer) is written as
  // the offset of that directory, which follows the entry's own directory.
  bool WritesSubDirectory() const { return fKind == kIFD && fIFDs.size() == 1 && fType == kTiffTypeLong; }

  uint16_t fTag = 0;
  uint16_t fType = 0;
  uint32_t fCount = 0;
  uint32_t fValueField = 0;
  uint8_t fValueBytes[4] = {0, 0, 0, 0};  // the value field in file order
  const TiffFieldInfo* fFieldInfo = nullptr;
  uint64_t fPosition = 0;
  uint64_t fStreamLength = 0;
  int64_t fOffsetCorrection = 0;
  bool fLenient = false;
  TiffBehaviorList fBehaviors;
  tiffio::Walk* fWalk = nullptr;
  int fDepth = 0;
  bool fRepeatLogged = false;  // a sub-directory named again was logged

  ValueKind fKind = kNone;
  std::vector<uint32_t> fInts;
  std::vector<QVRational> fRationals;
  std::optional<std::string> fString;
  uint64_t fBinaryPosition = 0;
  uint64_t fBinarySize = 0;
  std::vector<QVRef<TiffIFD>> fIFDs;
};
