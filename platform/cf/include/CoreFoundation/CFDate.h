/* Points in time of the CoreFoundation stand-in: absolute time in seconds since
   2001-01-01 00:00:00 UTC, date objects and Gregorian calendar conversion. */
#ifndef ZELKCF_CFDATE_H
#define ZELKCF_CFDATE_H

#include <CoreFoundation/CFBase.h>

/* Represents a moment as a double count of seconds, so intervals are plain subtraction, and
   converts it to and from calendar fields. A time zone matters just where fields are built or
   read. Date objects box the same number for use as a CoreFoundation value. */
CF_EXTERN_C_BEGIN

typedef double CFTimeInterval;
typedef CFTimeInterval CFAbsoluteTime;

/* The 31 years from 1970 to 2001 hold 8 leap days: 11323 days of 86400 seconds make 978307200. Add
   this to an absolute time to get Unix seconds, and subtract it to go back. */
CF_EXPORT const CFTimeInterval kCFAbsoluteTimeIntervalSince1970; /* 978307200.0 */
CF_EXPORT const CFTimeInterval kCFAbsoluteTimeIntervalSince1904; /* 3061152000.0 */

CF_EXPORT CFAbsoluteTime CFAbsoluteTimeGetCurrent(void);

CF_EXPORT CFTypeID CFDateGetTypeID(void);
CF_EXPORT CFDateRef CFDateCreate(CFAllocatorRef allocator, CFAbsoluteTime at);
CF_EXPORT CFAbsoluteTime CFDateGetAbsoluteTime(CFDateRef theDate);
CF_EXPORT CFTimeInterval CFDateGetTimeIntervalSinceDate(CFDateRef theDate, CFDateRef otherDate);
CF_EXPORT CFComparisonResult CFDateCompare(CFDateRef theDate, CFDateRef otherDate, void* context);

typedef struct {
  SInt32 year;
  SInt8 month;   /* 1..12 */
  SInt8 day;     /* 1..31 */
  SInt8 hour;    /* 0..23 */
  SInt8 minute;  /* 0..59 */
  double second; /* 0 <= second < 60 */
} CFGregorianDate;

typedef struct {
  SInt32 years;
  SInt32 months;
  SInt32 days;
  SInt32 hours;
  SInt32 minutes;
  double seconds;
} CFGregorianUnits;

typedef CFOptionFlags CFGregorianUnitFlags;
enum {
  kCFGregorianUnitsYears = (1UL << 0),
  kCFGregorianUnitsMonths = (1UL << 1),
  kCFGregorianUnitsDays = (1UL << 2),
  kCFGregorianUnitsHours = (1UL << 3),
  kCFGregorianUnitsMinutes = (1UL << 4),
  kCFGregorianUnitsSeconds = (1UL << 5),
  /* Wider than the six flags above, whose union is 0x3F. */
  kCFGregorianAllUnits = 0x00FFFFFF
};

/* Checks the fields selected by unitFlags (day against the month's length in that year). */
CF_EXPORT Boolean CFGregorianDateIsValid(CFGregorianDate gdate, CFOptionFlags unitFlags);
/* tz NULL means UTC. */
CF_EXPORT CFAbsoluteTime CFGregorianDateGetAbsoluteTime(CFGregorianDate gdate, CFTimeZoneRef tz);
CF_EXPORT CFGregorianDate CFAbsoluteTimeGetGregorianDate(CFAbsoluteTime at, CFTimeZoneRef tz);
/* 1 = Monday ... 7 = Sunday. */
CF_EXPORT SInt32 CFAbsoluteTimeGetDayOfWeek(CFAbsoluteTime at, CFTimeZoneRef tz);
/* 1..366. */
CF_EXPORT SInt32 CFAbsoluteTimeGetDayOfYear(CFAbsoluteTime at, CFTimeZoneRef tz);

/* The time zone header comes after the declarations because it includes this one and needs
   CFTimeInterval and CFAbsoluteTime; included at the top, it would find the guard set but the
   types still undeclared. */
CF_EXTERN_C_END

#include <CoreFoundation/CFTimeZone.h>

#endif
