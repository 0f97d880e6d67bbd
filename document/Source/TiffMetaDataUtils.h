// Static helpers between TIFF directories and metadata: the EXIF date text and its time
// offsets. A date's zone value is the offset in minutes east of UTC.
#pragma once

#include <cstdint>
#include <string>

#include "QVDate.h"
#include "TiffIFD.h"

class QV_EXPORT TiffMetaDataUtils {
 public:
  // "YYYY:MM:DD HH:MM:SS[.fff]" ("/" also separates the date; the date alone is midnight) as a
  // new date whose zone value is timeOffsetSeconds / 60 (zone flag off); null when the text is
  // absent, empty, malformed or out of range.
  static QVDateRef StringToDate(const char* text, int32_t timeOffsetSeconds);
  // The EXIF date text of a date, followed by "+HH:MM" or "-HH:MM" when its zone value is not 0.
  static std::string DateToString(QVDateRef date);
  // Seconds of an offset text "+HH:MM" or "-HH:MM"; 0 beyond a day either way.
  static int32_t ConvertTimeOffset(const char* text);
  // The time offset of a date tag of a directory: DateTimeOriginal takes OffsetTimeOriginal
  // (else OffsetTime), DateTime takes OffsetTime; other tags 0.
  static int32_t GetTimeOffset(uint32_t tag, const TiffIFD* directory);
};
