// EXIF date text and time offsets.
#include "TiffMetaDataUtils.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "QVLog.h"

namespace {

// Converts between EXIF date text, time-offset text and date objects. Text is cut into pieces by
// Split, the pieces become numbers through IntValue and WholeSeconds, and range checks turn bad
// values into a null date. GetTimeOffset finds the offset entry of a directory and passes its text
// to ConvertTimeOffset, which gives seconds, the unit StringToDate takes. The pieces are views
// into the caller's text, which must outlive them, and there is at least one piece even for empty
// text.
std::vector<std::string_view> Split(std::string_view text, char separator) {
  std::vector<std::string_view> parts;
  size_t start = 0;
  for (;;) {
    size_t at = text.find(separator, start);
    parts.push_back(text.substr(start, at == std::string_view::npos ? std::string_view::npos : at - start));
    if (at == std::string_view::npos) return parts;
    start = at + 1;
  }
}

// The leading integer of a text (sign and digits after optional spaces), 0 without digits;
// large magnitudes saturate so that they fail the range checks.
int32_t IntValue(std::string_view text) {
  size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  int64_t value = 0;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
    // Clamping at each digit keeps the 64-bit product from overflowing, however many digits
    // follow.
    value = std::min<int64_t>(value * 10 + (text[i] - '0'), INT32_MAX);
  }
  return int32_t(negative ? -value : value);
}

// The integer part of a decimal number text; -1 (invalid) when it is not finite or too large.
int32_t WholeSeconds(std::string_view text) {
  // strtod needs a terminating NUL, which a view does not have, hence the copy.
  std::string s(text);
  double value = std::strtod(s.c_str(), nullptr);
  if (!std::isfinite(value) || std::fabs(value) > 1e6) return -1;
  return int32_t(std::trunc(value));
}

bool SplitDate(std::string_view text, std::vector<std::string_view>* parts) {
  *parts = Split(text, ':');
  // "2024/05/06" holds no colon and gives one part, so it is split again at the slashes.
  if (parts->size() != 3) *parts = Split(text, '/');
  return parts->size() == 3;
}

}  // namespace

QVDateRef TiffMetaDataUtils::StringToDate(const char* text, int32_t timeOffsetSeconds) {
  if (!text) return nullptr;
  std::string_view t(text);
  while (!t.empty() && t.front() == ' ') t.remove_prefix(1);
  while (!t.empty() && t.back() == ' ') t.remove_suffix(1);
  if (t.empty()) return nullptr;

  const auto parts = Split(t, ' ');
  // Two spaces between date and time make an empty middle part, so three parts, and the text is
  // refused.
  if (parts.size() != 1 && parts.size() != 2) return nullptr;
  std::vector<std::string_view> date;
  if (!SplitDate(parts[0], &date)) return nullptr;
  QVDateComponents c{};
  c.year = IntValue(date[0]);
  c.month = IntValue(date[1]);
  c.day = IntValue(date[2]);
  if (parts.size() == 2) {
    const auto time = Split(parts[1], ':');
    if (time.size() != 3) return nullptr;
    c.hour = IntValue(time[0]);
    c.minute = IntValue(time[1]);
    c.second = WholeSeconds(time[2]);
    if (c.hour > 24) return nullptr;
  }
  // Limits not tested here, such as the highest day or minute, are left to QVDateCreate, whose
  // failure also gives null.
  if (c.month > 12 || c.year == 0 || c.month == 0 || c.day == 0) return nullptr;
  // Seconds become minutes: +09:00 arrives as 32400 and is stored as 540.
  c.extraValue = int16_t(timeOffsetSeconds / 60);  // within a day: fits
  c.extraValueSet = 0;
  QVDateRef out = nullptr;
  int rc = QVDateCreate(&c, &out);
  if (rc != 0) {
    QV_LOG_EVENT(rc);
    return nullptr;
  }
  return out;
}

std::string TiffMetaDataUtils::DateToString(QVDateRef date) {
  QVDateComponents c{};
  if (!date || QVDateGetComponents(date, &c) != 0) return std::string();
  char buffer[96];
  if (c.extraValue != 0) {
    // The sign is printed on its own, so the digits come from the magnitude: -210 gives 210, then
    // "-03:30".
    const int zone = std::abs(int(c.extraValue));
    std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d %02d:%02d:%02d%c%02d:%02d", c.year, c.month, c.day, c.hour,
                  c.minute, c.second, c.extraValue < 0 ? '-' : '+', zone / 60, zone % 60);
  } else {
    std::snprintf(buffer, sizeof buffer, "%d:%02d:%02d %02d:%02d:%02d", c.year, c.month, c.day, c.hour, c.minute,
                  c.second);
  }
  return buffer;
}

int32_t TiffMetaDataUtils::ConvertTimeOffset(const char* text) {
  if (!text) return 0;
  const auto parts = Split(text, ':');
  const int64_t hours = IntValue(parts[0]);
  const int64_t minutes = parts.size() > 1 ? IntValue(parts[1]) : 0;
  // The sign is taken from the text because "-00:30" has an hour value of 0; it must still give
  // -1800.
  const bool negative = parts[0].find('-') != std::string_view::npos;
  const int64_t seconds = hours * 3600 + (negative ? -minutes : minutes) * 60;
  return seconds > 86400 || seconds < -86400 ? 0 : int32_t(seconds);
}

int32_t TiffMetaDataUtils::GetTimeOffset(uint32_t tag, const TiffIFD* directory) {
  if (!directory || (tag != kTiffTagDateTimeOriginal && tag != kTiffTagDateTime)) return 0;
  const TiffIFDEntry* entry = nullptr;
  if (tag == kTiffTagDateTimeOriginal) entry = directory->GetEntry(kTiffTagOffsetTimeOriginal);
  // Also reached when OffsetTimeOriginal exists but holds no string.
  if (!entry || !entry->GetString()) entry = directory->GetEntry(kTiffTagOffsetTime);
  if (!entry || !entry->GetString()) return 0;
  return ConvertTimeOffset(entry->GetString()->c_str());
}
