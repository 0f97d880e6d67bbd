// Property-list values: telling the value kinds apart, and making strings, data,
// numbers, dates and containers with the mutability a reader was asked for.
#include "CFPropertyListPrivate.h"

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDate.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFNumber.h>
#include <CoreFoundation/CFString.h>

namespace zcf::plist {

// Sorts CF values into the kinds a property list may hold, builds new values for the readers and
// converts between dates and day counts. The builders hand out references the caller must release,
// and a null from Core Foundation is passed on. The two calendar functions undo each other, both
// counting in years that begin in March.
Kind kindOf(CFTypeRef value) {
  if (!value) return Kind::Invalid;
  const CFTypeID type = CFGetTypeID(value);
  if (type == CFStringGetTypeID()) return Kind::String;
  if (type == CFDictionaryGetTypeID()) return Kind::Dictionary;
  if (type == CFArrayGetTypeID()) return Kind::Array;
  if (type == CFNumberGetTypeID())
    return CFNumberIsFloatType(static_cast<CFNumberRef>(value)) ? Kind::Real : Kind::Integer;
  if (type == CFBooleanGetTypeID()) return Kind::Boolean;
  if (type == CFDataGetTypeID()) return Kind::Data;
  if (type == CFDateGetTypeID()) return Kind::Date;
  return Kind::Invalid;
}

QString stringValue(CFStringRef s) {
  const CFIndex length = CFStringGetLength(s);
  if (length <= 0) return QString();
  // The buffer starts uninitialized, which holds because the call below writes exactly length
  // units.
  QString text(static_cast<qsizetype>(length), Qt::Uninitialized);
  CFStringGetCharacters(s, CFRangeMake(0, length), reinterpret_cast<UniChar*>(text.data()));
  return text;
}

CFStringRef makeString(const char16_t* units, size_t count, bool mutableLeaf) {
  if (!mutableLeaf)
    return CFStringCreateWithCharacters(nullptr, reinterpret_cast<const UniChar*>(units), static_cast<CFIndex>(count));
  // A capacity of 0 means no limit, so the string can grow later.
  CFMutableStringRef s = CFStringCreateMutable(nullptr, 0);
  if (s && count > 0) CFStringAppendCharacters(s, reinterpret_cast<const UniChar*>(units), static_cast<CFIndex>(count));
  return s;
}

CFDataRef makeData(const UInt8* bytes, size_t length, bool mutableLeaf) {
  if (!mutableLeaf) return CFDataCreate(nullptr, bytes, static_cast<CFIndex>(length));
  CFMutableDataRef d = CFDataCreateMutable(nullptr, 0);
  if (d && length > 0) CFDataAppendBytes(d, bytes, static_cast<CFIndex>(length));
  return d;
}

CFNumberRef makeInteger(int64_t value) { return CFNumberCreate(nullptr, kCFNumberSInt64Type, &value); }
CFNumberRef makeReal(double value) { return CFNumberCreate(nullptr, kCFNumberFloat64Type, &value); }
CFNumberRef makeReal32(float value) { return CFNumberCreate(nullptr, kCFNumberFloat32Type, &value); }
CFDateRef makeDate(double absoluteTime) { return CFDateCreate(nullptr, absoluteTime); }

CFArrayRef makeArray(const CFTypeRef* values, size_t count, bool mutableContainer) {
  if (!mutableContainer)
    return CFArrayCreate(nullptr, const_cast<const void**>(values), static_cast<CFIndex>(count),
                         &kCFTypeArrayCallBacks);
  CFMutableArrayRef a = CFArrayCreateMutable(nullptr, 0, &kCFTypeArrayCallBacks);
  if (a)
    for (size_t i = 0; i < count; ++i) CFArrayAppendValue(a, values[i]);
  return a;
}

CFDictionaryRef makeDictionary(const CFTypeRef* keys, const CFTypeRef* values, size_t count, bool mutableContainer) {
  // Built through a mutable dictionary so that a repeated key keeps its last value.
  CFMutableDictionaryRef d =
      CFDictionaryCreateMutable(nullptr, 0, &kCFTypeDictionaryKeyCallBacks, &kCFTypeDictionaryValueCallBacks);
  if (!d) return nullptr;
  for (size_t i = 0; i < count; ++i) CFDictionarySetValue(d, keys[i], values[i]);
  // With a mutable container asked for, d itself is handed over; otherwise the copy is, and d must
  // be released whether or not the copy was made.
  if (mutableContainer) return d;
  CFDictionaryRef copy = CFDictionaryCreateCopy(nullptr, d);
  CFRelease(d);
  return copy;
}

// Day counts relative to 1970-01-01 in the proleptic Gregorian calendar, by eras of
// 400 years (146097 days) so that negative years need no special case.
int64_t daysFromCivil(int64_t year, unsigned month, unsigned day) {
  // January and February count as months 10 and 11 of the year before, with March as 0, which puts
  // a leap day at the end of the year.
  year -= month <= 2 ? 1 : 0;
  // Rounds down for negative years: -1 gives era -1 and year 399 of it, where plain division would
  // give era 0.
  const int64_t era = (year >= 0 ? year : year - 399) / 400;
  const int64_t yearOfEra = year - era * 400;
  const int64_t m = month;
  // The first term is the days before the month, counted from March: April (1) gives 155 / 5 = 31,
  // May (2) 308 / 5 = 61.
  const int64_t dayOfYear = (153 * (m > 2 ? m - 3 : m + 9) + 2) / 5 + static_cast<int64_t>(day) - 1;
  const int64_t dayOfEra = yearOfEra * 365 + yearOfEra / 4 - yearOfEra / 100 + dayOfYear;
  // 719468 is the day count from 0000-03-01 to 1970-01-01. For 2001-01-01 the result is 5 * 146097
  // + 306 - 719468 = 11323.
  return era * 146097 + dayOfEra - 719468;
}

void civilFromDays(int64_t days, int64_t& year, unsigned& month, unsigned& day) {
  days += 719468;
  const int64_t era = (days >= 0 ? days : days - 146096) / 146097;
  const int64_t dayOfEra = days - era * 146097;
  // Takes the leap days out before dividing by 365. The last day of an era, 146096, gives (146096
  // - 100 + 4 - 1) / 365 = 399; without the last term it would be 400.
  const int64_t yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
  const int64_t dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
  // Month index from March: day 306 gives 1532 / 153 = 10, which becomes January 1 below.
  const int64_t mp = (5 * dayOfYear + 2) / 153;
  day = static_cast<unsigned>(dayOfYear - (153 * mp + 2) / 5 + 1);
  month = static_cast<unsigned>(mp < 10 ? mp + 3 : mp - 9);
  year = yearOfEra + era * 400 + (month <= 2 ? 1 : 0);
}

}  // namespace zcf::plist
