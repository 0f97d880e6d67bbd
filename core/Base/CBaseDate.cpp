// The date core object: components, validity, Unix time in UTC and the short text form.
#include "CBaseDate.h"

#include <cstdint>
#include <cstring>
#include <ctime>

#include "QVLog.h"

void CBaseDate::clear() { std::memset(&fComponents, 0, sizeof fComponents); }

bool CBaseDate::isValid(const QVDateComponents& c) {
  // Every test compares as unsigned, so a negative value is never in range.
  auto u = [](int32_t v) { return static_cast<uint32_t>(v); };
  if (c.year != 0 && (u(c.year) < 1701 || u(c.year) > 2200)) return false;
  if (u(c.month) > 12 || u(c.day) > 31 || u(c.hour) > 24 || u(c.minute) > 60 || u(c.second) > 60) return false;
  // With its flag set the extra value is a time zone in minutes east of UTC: UTC-14:00 to
  // UTC+14:00 covers every zone in use.
  if (c.extraValueSet && (c.extraValue < kQVDateZoneMinutesMin || c.extraValue > kQVDateZoneMinutesMax)) return false;
  return true;
}

int CBaseDate::setComponents(const QVDateComponents& components) {
  if (!isValid(components)) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  fComponents = components;
  return 0;
}

int CBaseDate::getComponents(QVDateComponents* out) const {
  *out = fComponents;
  return 0;
}

int CBaseDate::setUnixTime(int64_t secondsSince1970) {
  const time_t t = static_cast<time_t>(secondsSince1970);
  struct tm parts;
  if (static_cast<int64_t>(t) != secondsSince1970 || !gmtime_r(&t, &parts) || parts.tm_year > INT32_MAX - 1900) {
    QV_LOG_EVENT(kQVResultFailed);
    return kQVResultFailed;
  }
  clear();
  fComponents.year = parts.tm_year + 1900;
  fComponents.month = parts.tm_mon + 1;
  fComponents.day = parts.tm_mday;
  fComponents.hour = parts.tm_hour;
  fComponents.minute = parts.tm_min;
  fComponents.second = parts.tm_sec;
  fComponents.extraValueSet = 1;
  return 0;
}

CFStringRef CBaseDate::show() const {
  const QVDateComponents& c = fComponents;
  return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%d:%d:%d %d:%d:%d"), c.year, c.month, c.day, c.hour,
                                  c.minute, c.second);
}
