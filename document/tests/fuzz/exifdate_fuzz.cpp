// libFuzzer target over the EXIF date text: the input is parsed as a date with a time offset
// taken from its first two bytes and as an offset text; a date that parses is printed and
// must parse again to the same components.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "TiffMetaDataUtils.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2) return 0;
  const int32_t offset = int32_t(int16_t(data[0] << 8 | data[1])) * 60 % 86400;
  const std::string text(reinterpret_cast<const char*>(data + 2), size - 2);
  TiffMetaDataUtils::ConvertTimeOffset(text.c_str());
  QVDateRef date = TiffMetaDataUtils::StringToDate(text.c_str(), offset);
  if (!date) return 0;
  QVDateComponents a{};
  QVDateGetComponents(date, &a);
  std::string printed = TiffMetaDataUtils::DateToString(date);
  QVDateRelease(date);
  if (a.extraValue != 0) {
    // The zone suffix is "+HH:MM" or "-HH:MM"; the date and time stand before it.
    if (printed.size() < 6) std::abort();
    printed.resize(printed.size() - 6);
  }
  QVDateRef again = TiffMetaDataUtils::StringToDate(printed.c_str(), 0);
  if (!again) std::abort();
  QVDateComponents b{};
  QVDateGetComponents(again, &b);
  QVDateRelease(again);
  if (a.year != b.year || a.month != b.month || a.day != b.day || a.hour != b.hour || a.minute != b.minute ||
      a.second != b.second)
    std::abort();
  return 0;
}
