// CFDate objects and the current absolute time (seconds since 2001-01-01 00:00:00 UTC).
#include <CoreFoundation/CFDate.h>

#include "CFInternal.h"

#include <cmath>
#include <cstring>
#include <ctime>

using namespace zcf;

// Wraps a fixed number of seconds since 2001 in an object and reads the system clock on the same
// scale. Two constants give the distance to the 1970 and 1904 epochs, and the first of them
// converts the clock's Unix time. Calendar fields for descriptions come from
// CFAbsoluteTimeGetGregorianDate.
const CFTimeInterval kCFAbsoluteTimeIntervalSince1970 = 978307200.0;
const CFTimeInterval kCFAbsoluteTimeIntervalSince1904 = 3061152000.0;

struct __CFDate final : Object {
  static constexpr CFTypeID kTypeID = kCFTypeIDDate;
  explicit __CFDate(CFAbsoluteTime t) : Object(kTypeID), time(t) {}
  bool equalTo(const Object* other) const override { return time == static_cast<const __CFDate*>(other)->time; }
  CFHashCode hashCode() const override {
    double whole = std::floor(time);
    // Times within one second share a hash, so 1.25 and 1.75 both give 1. Infinity and NaN map to
    // 0 because converting them to an integer is undefined.
    return static_cast<CFHashCode>(static_cast<long long>(std::isfinite(whole) ? whole : 0));
  }
  void describe(QString& out, int, bool) const override {
    // A null zone means UTC, hence the fixed +0000. Fractions are cut off, so 59.9 seconds print
    // as 59.
    CFGregorianDate g = CFAbsoluteTimeGetGregorianDate(time, nullptr);
    char buf[64];
    std::snprintf(buf, sizeof buf, "%04d-%02d-%02d %02d:%02d:%02d +0000", static_cast<int>(g.year), g.month, g.day,
                  g.hour, g.minute, static_cast<int>(g.second));
    out += QLatin1String(buf);
  }
  const CFAbsoluteTime time;
};

CFAbsoluteTime CFAbsoluteTimeGetCurrent(void) {
  timespec ts;
  clock_gettime(CLOCK_REALTIME, &ts);
  return static_cast<double>(ts.tv_sec) - kCFAbsoluteTimeIntervalSince1970 + static_cast<double>(ts.tv_nsec) * 1e-9;
}

CFTypeID CFDateGetTypeID(void) { return kCFTypeIDDate; }

CFDateRef CFDateCreate(CFAllocatorRef, CFAbsoluteTime at) { return new __CFDate(at); }

CFAbsoluteTime CFDateGetAbsoluteTime(CFDateRef theDate) {
  __CFDate* d = cast<__CFDate>(theDate);
  // A null or foreign object counts as time 0, the start of 2001, in differences and comparisons
  // too.
  return d ? d->time : 0.0;
}

CFTimeInterval CFDateGetTimeIntervalSinceDate(CFDateRef theDate, CFDateRef otherDate) {
  return CFDateGetAbsoluteTime(theDate) - CFDateGetAbsoluteTime(otherDate);
}

CFComparisonResult CFDateCompare(CFDateRef theDate, CFDateRef otherDate, void*) {
  CFAbsoluteTime a = CFDateGetAbsoluteTime(theDate), b = CFDateGetAbsoluteTime(otherDate);
  return a < b ? kCFCompareLessThan : (a > b ? kCFCompareGreaterThan : kCFCompareEqualTo);
}
