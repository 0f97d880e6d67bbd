// The TIFF field table: tag, metadata field name and the type written for each known field,
// with lookups by tag and by name and the byte size of each TIFF type.
#pragma once

#include <cstddef>
#include <cstdint>

#include "QVCoreTypes.h"

// TIFF 6.0 type numbers, and 13 for a sub-directory offset (as for the XML packet row).
enum TiffType : uint16_t {
  kTiffTypeByte = 1,
  kTiffTypeAscii = 2,
  kTiffTypeShort = 3,
  kTiffTypeLong = 4,
  kTiffTypeRational = 5,
  kTiffTypeSByte = 6,
  kTiffTypeUndefined = 7,
  kTiffTypeSShort = 8,
  kTiffTypeSLong = 9,
  kTiffTypeSRational = 10,
  kTiffTypeFloat = 11,
  kTiffTypeDouble = 12,
  kTiffTypeIFD = 13
};

// Tags the structure code treats specially.
enum TiffTag : uint16_t {
  kTiffTagImageWidth = 256,
  kTiffTagImageLength = 257,
  kTiffTagCompression = 259,
  kTiffTagSubIFD = 330,
  kTiffTagJpegIFOffset = 513,
  kTiffTagJpegIFByteCount = 514,
  kTiffTagXML = 700,
  kTiffTagExifIFD = 34665,
  kTiffTagGPSIFD = 34853,
  kTiffTagExifVersion = 36864,
  kTiffTagFlashpixVersion = 40960,
  kTiffTagDateTimeOriginal = 36867,
  kTiffTagOffsetTime = 36880,
  kTiffTagOffsetTimeOriginal = 36881,
  kTiffTagMakerNote = 37500,
  kTiffTagUserComment = 37510,
  kTiffTagDateTime = 306,
  kTiffTagIPTC = 33723,
  kTiffTagInteroperabilityIFD = 40965
};

struct TiffFieldInfo {
  uint16_t tag;
  const char* name;
  uint16_t type;
};

class QV_EXPORT TiffSupport {
 public:
  // The row for a tag or a name (names compared without regard to case); when several rows
  // match, the last one in table order. Null when none does.
  static const TiffFieldInfo* GetFieldInfoForTag(uint32_t tag);
  static const TiffFieldInfo* GetFieldInfoForName(const char* name);
  // Bytes per value of a TIFF type; 0 for types TIFF does not define.
  static uint32_t GetTypeSize(uint32_t type);
  // The whole table, in order.
  static const TiffFieldInfo* GetTable(size_t* outCount);
};
