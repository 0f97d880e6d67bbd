// Dates of the QVUtils family: the mail-style date text in GMT and a CFDate from a Unix time.
#include "QVDate.h"

#include <cmath>

#include "QVGuard.h"

namespace {
// Seconds from 1970-01-01 to the platform's reference date 2001-01-01, both UTC.
constexpr int64_t kUnixToReferenceDate = 978307200;

const CFStringRef kDayNames[7] = {CFSTR("Mon"), CFSTR("Tue"), CFSTR("Wed"), CFSTR("Thu"),
                                  CFSTR("Fri"), CFSTR("Sat"), CFSTR("Sun")};
const CFStringRef kMonthNames[12] = {CFSTR("Jan"), CFSTR("Feb"), CFSTR("Mar"), CFSTR("Apr"),
                                     CFSTR("May"), CFSTR("Jun"), CFSTR("Jul"), CFSTR("Aug"),
                                     CFSTR("Sep"), CFSTR("Oct"), CFSTR("Nov"), CFSTR("Dec")};
}  // namespace

extern "C" {

CFStringRef QVUtilsCreateRFC822Date(CFDateRef date) {
  return QVGuardValue<CFStringRef>(nullptr, [&]() -> CFStringRef {
    const CFAbsoluteTime at = date ? CFDateGetAbsoluteTime(date) : CFAbsoluteTimeGetCurrent();
    CFTimeZoneRef gmt = CFTimeZoneCreateWithTimeIntervalFromGMT(nullptr, 0);
    const CFGregorianDate g = CFAbsoluteTimeGetGregorianDate(at, gmt);
    const SInt32 weekday = CFAbsoluteTimeGetDayOfWeek(at, gmt);  // 1 = Monday
    if (gmt) CFRelease(gmt);
    if (weekday < 1 || weekday > 7 || g.month < 1 || g.month > 12) return nullptr;
    const int seconds = static_cast<int>(std::floor(g.second));  // cut, never rounded up
    return CFStringCreateWithFormat(nullptr, nullptr, CFSTR("%@, %d %@ %d %d:%d:%d GMT"), kDayNames[weekday - 1],
                                    static_cast<int>(g.day), kMonthNames[g.month - 1], static_cast<int>(g.year),
                                    static_cast<int>(g.hour), static_cast<int>(g.minute), seconds);
  });
}

CFDateRef QVUtilsCreateDateFromUnixTime(int64_t secondsSince1970) {
  return CFDateCreate(
      nullptr, static_cast<CFAbsoluteTime>(secondsSince1970) - static_cast<CFAbsoluteTime>(kUnixToReferenceDate));
}

}  // extern "C"
