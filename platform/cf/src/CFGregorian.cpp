// Conversion between absolute time and Gregorian calendar dates in a time zone
// (proleptic Gregorian calendar, day arithmetic on days since 1970-01-01).
#include <CoreFoundation/CFDate.h>
#include <CoreFoundation/CFTimeZone.h>

#include <cmath>

namespace {

// Converts in both directions through a whole day number: a date becomes days since 1970 and then
// seconds since 2001, and splitLocal with civilFromDays undoes this. Calendar arithmetic runs on
// local time, so the zone offset is added before splitting and subtracted after joining; a null
// zone means offset zero.
constexpr double kSecondsPerDay = 86400.0;

bool isLeap(long long y) { return (y % 4 == 0 && y % 100 != 0) || y % 400 == 0; }

int daysInMonth(long long y, int m) {
  static const int kDays[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  return m == 2 && isLeap(y) ? 29 : kDays[m - 1];
}

// Days from 1970-01-01 to the given civil date (month 1..12; day may run past the month).
long long daysFromCivil(long long y, long long m, long long d) {
  // Years are counted from March, which puts the leap day at the end, and grouped into eras of 400
  // years or 146097 days. For 2001-01-01 the year becomes 2000, era 5, day 306 of that year, and
  // 730485 + 306 - 719468 = 11323.
  y -= m <= 2;
  long long era = (y >= 0 ? y : y - 399) / 400;
  long long yoe = y - era * 400;
  long long doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
  long long doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
  return era * 146097 + doe - 719468;
}

// Inverse of daysFromCivil: 11323 becomes 730791, which is era 5 and day 306, so month index 10,
// and that is January 1 of 2000 + 1.
void civilFromDays(long long z, long long* y, int* m, int* d) {
  z += 719468;
  long long era = (z >= 0 ? z : z - 146096) / 146097;
  long long doe = z - era * 146097;
  long long yoe = (doe - doe / 1460 + doe / 36524 - doe / 146096) / 365;
  long long doy = doe - (365 * yoe + yoe / 4 - yoe / 100);
  long long mp = (5 * doy + 2) / 153;
  *d = static_cast<int>(doy - (153 * mp + 2) / 5 + 1);
  *m = static_cast<int>(mp < 10 ? mp + 3 : mp - 9);
  *y = yoe + era * 400 + (*m <= 2);
}

constexpr long long kDays1970To2001 = 11323;

double offsetAt(CFTimeZoneRef tz, CFAbsoluteTime at) { return tz ? CFTimeZoneGetSecondsFromGMT(tz, at) : 0.0; }

// Splits a local absolute time into days since 1970 and seconds into the day.
void splitLocal(double local, long long* days, double* secondsOfDay) {
  // Rounding down keeps the time of day positive before 2001: -1 second gives day index -1 and
  // 86399 seconds, the last second of 2000.
  double dayIndex = std::floor(local / kSecondsPerDay);
  *days = static_cast<long long>(dayIndex) + kDays1970To2001;
  *secondsOfDay = local - dayIndex * kSecondsPerDay;
  // For -1e-12 the floor is -1, and adding a full day rounds to exactly 86400, which must carry
  // into the next day.
  if (*secondsOfDay >= kSecondsPerDay) {  // rounding at the day edge
    *secondsOfDay -= kSecondsPerDay;
    ++*days;
  }
  if (*secondsOfDay < 0) *secondsOfDay = 0;
}

}  // namespace

Boolean CFGregorianDateIsValid(CFGregorianDate gdate, CFOptionFlags unitFlags) {
  if ((unitFlags & kCFGregorianUnitsMonths) && (gdate.month < 1 || gdate.month > 12)) return false;
  if (unitFlags & kCFGregorianUnitsDays) {
    if (gdate.day < 1 || gdate.day > 31) return false;
    // Without a usable month, 31 is the only upper limit for the day.
    if (gdate.month >= 1 && gdate.month <= 12 && gdate.day > daysInMonth(gdate.year, gdate.month)) return false;
  }
  if ((unitFlags & kCFGregorianUnitsHours) && (gdate.hour < 0 || gdate.hour > 23)) return false;
  if ((unitFlags & kCFGregorianUnitsMinutes) && (gdate.minute < 0 || gdate.minute > 59)) return false;
  // Written as a negated range so that NaN is rejected as well.
  if ((unitFlags & kCFGregorianUnitsSeconds) && !(gdate.second >= 0.0 && gdate.second < 60.0)) return false;
  return true;
}

CFAbsoluteTime CFGregorianDateGetAbsoluteTime(CFGregorianDate gdate, CFTimeZoneRef tz) {
  // Months outside 1..12 roll into neighbouring years.
  long long month0 = static_cast<long long>(gdate.month) - 1;
  // Division rounds down for negative months: month 14 gives February of the next year, month 0
  // December of the year before.
  long long year = gdate.year + (month0 >= 0 ? month0 / 12 : -((11 - month0) / 12));
  month0 -= (year - gdate.year) * 12;
  // The day is added to the first of the month, so day 0 is the last day of the previous month.
  long long days = daysFromCivil(year, month0 + 1, 1) + (gdate.day - 1) - kDays1970To2001;
  double local = static_cast<double>(days) * kSecondsPerDay + gdate.hour * 3600.0 + gdate.minute * 60.0 + gdate.second;
  if (!tz) return local;
  // The zone offset depends on the UTC instant; two rounds settle it (also across a change).
  double at = local - offsetAt(tz, local);
  double second = local - offsetAt(tz, at);
  return second;
}

CFGregorianDate CFAbsoluteTimeGetGregorianDate(CFAbsoluteTime at, CFTimeZoneRef tz) {
  CFGregorianDate g{};
  // Infinity and NaN give a date with every field zero, as they have no day number.
  if (!std::isfinite(at)) return g;
  long long days;
  double secs;
  splitLocal(at + offsetAt(tz, at), &days, &secs);
  long long y;
  int m, d;
  civilFromDays(days, &y, &m, &d);
  g.year = static_cast<SInt32>(y);
  g.month = static_cast<SInt8>(m);
  g.day = static_cast<SInt8>(d);
  int whole = static_cast<int>(secs);
  g.hour = static_cast<SInt8>(whole / 3600);
  g.minute = static_cast<SInt8>((whole % 3600) / 60);
  // Subtracting whole minutes keeps the fraction: 3725.5 seconds become 1 hour, 2 minutes and 5.5
  // seconds.
  g.second = secs - (whole / 60) * 60.0;
  return g;
}

SInt32 CFAbsoluteTimeGetDayOfWeek(CFAbsoluteTime at, CFTimeZoneRef tz) {
  long long days;
  double secs;
  splitLocal(at + offsetAt(tz, at), &days, &secs);
  // 1970-01-01 was a Thursday (4).
  long long wd = (days + 3) % 7;
  // The remainder is negative before 1970: day -4 gives -1, corrected to 6, and the result is 7
  // for Sunday. Monday is 1.
  if (wd < 0) wd += 7;
  return static_cast<SInt32>(wd + 1);
}

SInt32 CFAbsoluteTimeGetDayOfYear(CFAbsoluteTime at, CFTimeZoneRef tz) {
  long long days;
  double secs;
  splitLocal(at + offsetAt(tz, at), &days, &secs);
  long long y;
  int m, d;
  civilFromDays(days, &y, &m, &d);
  // Counting starts at 1, so December 31 of a leap year is 366.
  return static_cast<SInt32>(days - daysFromCivil(y, 1, 1) + 1);
}
