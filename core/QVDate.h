/* Date handles: reference-counted calendar values made from components or a Unix time,
   their stream record, and the mail-style date text and Unix-time CFDate of the QVUtils family. */
#ifndef QVCORE_QVDATE_H
#define QVCORE_QVDATE_H

#include <CoreFoundation/CFDate.h>
#include <CoreFoundation/CFString.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

typedef struct __QVDate* QVDateRef;
typedef struct __QVStream* QVStreamRef;

/* 0 in month or day means that part is not given. carried is kept unchanged by the core.
   extraValue is the time zone of the date in minutes east of UTC (UTC+01:00 is 60, UTC-05:00
   is -300); it means something only while extraValueSet is non-zero. The dates the core makes
   from a Unix time are in UTC: flag set, zone 0. A record of all zeros is valid and means "no
   date given"; readers that need a real date check for it themselves. */
typedef struct QVDateComponents {
  int32_t year;
  int32_t month;
  int32_t day;
  int32_t hour;
  int32_t minute;
  int32_t second;
  int32_t carried;
  int16_t extraValue;
  uint8_t extraValueSet;
} QVDateComponents;

/* The range of a time zone (minutes east of UTC) in a valid date. */
enum { kQVDateZoneMinutesMin = -840, kQVDateZoneMinutesMax = 840 };

/* Valid components: year 0 or 1701..2200; month <= 12, day <= 31, hour <= 24, minute and
   second <= 60, none of them negative; with extraValueSet, extraValue within
   kQVDateZoneMinutesMin..kQVDateZoneMinutesMax (-840..+840, UTC-14:00..UTC+14:00). The day is
   not checked against the month's length. Every date QVDateCreateWithUnixTime makes is valid,
   so its components and its stream record make the same date again.
   1005 (logged) for a null argument; 1029 (not logged) for components that are not valid;
   else 0 and a new date (one reference for the caller). *outDate is null first. */
QV_EXPORT int QVDateCreate(const QVDateComponents* components, QVDateRef* outDate);
/* The time broken down in UTC; the extra-value flag is set, extraValue and carried are 0.
   1005 for a null out date, 1003 (logged) when the time cannot be broken down. */
QV_EXPORT int QVDateCreateWithUnixTime(int64_t secondsSince1970, QVDateRef* outDate);
/* Clears *outComponents and copies the date's components; 1005 for a null argument, else 0. */
QV_EXPORT int QVDateGetComponents(QVDateRef date, QVDateComponents* outComponents);
/* A new string "year:month:day hour:minute:second" without leading zeros; NULL for NULL. */
QV_EXPORT CFStringRef QVDateShow(QVDateRef date);
/* A null date is ignored. */
QV_EXPORT void QVDateRetain(QVDateRef date);
QV_EXPORT void QVDateRelease(QVDateRef date);

/* The date record of byte streams, 36 bytes in the stream's byte order: int32 1 (format),
   int32 year, month, day, hour, minute, second, carried, int16 extraValue, uint16 flag.
   Writing attempts every value and returns the bitwise OR of the results. Reading reads all
   ten values; when every read succeeds the date is made with QVDateCreate (flag set for a
   non-zero last value) and its result returned. A record cut short by the end of a file or
   memory stream is refused with 1006. */
QV_EXPORT int QVStreamWriteDate(QVStreamRef stream, QVDateRef date);
QV_EXPORT int QVStreamReadDateCopy(QVStreamRef stream, QVDateRef* outDate);

/* "Tue, 5 Mar 2024 9:7:3 GMT": day-of-week name, day, month name, year, hour, minute and whole
   seconds (cut, not rounded) in GMT, without leading zeros. date NULL means now. New string. */
QV_EXPORT CFStringRef QVUtilsCreateRFC822Date(CFDateRef date);
/* A new CFDate for the Unix time (seconds since 1970-01-01 UTC). */
QV_EXPORT CFDateRef QVUtilsCreateDateFromUnixTime(int64_t secondsSince1970);

QV_EXTERN_C_END

#endif
