/* Functions over CoreFoundation strings: UTF-8 and UTF-16 copies, search and suffix
   tests with or without case, cutting the end off, and canonical composition. */
#ifndef QVCORE_QVUTILSSTRING_H
#define QVCORE_QVUTILSSTRING_H

#include <CoreFoundation/CFString.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

/* String arguments must not be null unless said; a null one is logged as 1005 and
   answered with null, 0, -1 or false. Positions and lengths count UTF-16 units. */

/* New NUL-terminated UTF-8 buffer (free it with free); a unit that cannot be converted
   (an unpaired surrogate) becomes "*". */
QV_EXPORT char* QVUtilsGetUTF8StringCopy(CFStringRef string);
/* New NUL-terminated UTF-16 buffer of length + 1 units (free it with free). */
QV_EXPORT UniChar* QVUtilsGetUniCharStringCopy(CFStringRef string);
/* Units before the NUL terminator; 0 for null. */
QV_EXPORT CFIndex QVUtilsGetUniCharStringLength(const UniChar* text);

QV_EXPORT bool QVUtilsCFStringEndsWith(CFStringRef string, CFStringRef suffix, bool caseSensitive);
/* First index of x, or -1. */
QV_EXPORT CFIndex QVUtilsCFStringIndexOf(CFStringRef string, CFStringRef x, bool caseSensitive);
/* Index of the last occurrence of x, or -1. */
QV_EXPORT CFIndex QVUtilsCFStringLastIndexOf(CFStringRef string, CFStringRef x, bool caseSensitive);
QV_EXPORT bool QVUtilsCFStringContains(CFStringRef string, CFStringRef x, bool caseSensitive);
/* Always case-insensitive. */
QV_EXPORT bool QVUtilsCFStringContainsString(CFStringRef string, CFStringRef x);
/* Deletes the last n units, or all when n is at least the length; n <= 0 changes nothing. */
QV_EXPORT void QVUtilsCFStringChop(CFMutableStringRef string, int n);
/* New string in normalisation form C (caller releases); null for null. */
QV_EXPORT CFStringRef QVUtilsCreatePrecomposedStringWithCanonicalMapping(CFStringRef string);

QV_EXTERN_C_END

#ifdef __cplusplus
#include <string>
/* The whole UTF-8 text (unconvertible units as "*"); empty for null. */
QV_EXPORT std::string QVUtilsCFStringToStdString(CFStringRef string);
#endif

#endif
