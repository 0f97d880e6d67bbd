/* Typed access to CoreFoundation dictionaries (numbers, pointers, CF objects and
   geometry records) and small number, array and dictionary functions. */
#ifndef QVCORE_QVUTILSDICTIONARY_H
#define QVCORE_QVUTILSDICTIONARY_H

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFNumber.h>
#include <CoreFoundation/CFString.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

/* Setters need a mutable dictionary and replace any value under the key. Getters
   answer 0, false or null for a missing key and for a value of another type. A null
   dictionary or key is logged as 1005 and changes or answers nothing. */
QV_EXPORT void QVUtilsCFDictionarySetValueInt(CFMutableDictionaryRef dict, CFStringRef key, int32_t value);
QV_EXPORT int32_t QVUtilsCFDictionaryGetValueInt(CFDictionaryRef dict, CFStringRef key);
/* Stored as a 32-bit CFNumber 1 or 0; any non-zero number reads as true. */
QV_EXPORT void QVUtilsCFDictionarySetValueBool(CFMutableDictionaryRef dict, CFStringRef key, bool value);
QV_EXPORT bool QVUtilsCFDictionaryGetValueBool(CFDictionaryRef dict, CFStringRef key);
QV_EXPORT void QVUtilsCFDictionarySetValueLongLong(CFMutableDictionaryRef dict, CFStringRef key, int64_t value);
QV_EXPORT int64_t QVUtilsCFDictionaryGetValueLongLong(CFDictionaryRef dict, CFStringRef key);
QV_EXPORT void QVUtilsCFDictionarySetValueFloat(CFMutableDictionaryRef dict, CFStringRef key, float value);
QV_EXPORT float QVUtilsCFDictionaryGetValueFloat(CFDictionaryRef dict, CFStringRef key);
QV_EXPORT void QVUtilsCFDictionarySetValueDouble(CFMutableDictionaryRef dict, CFStringRef key, double value);
QV_EXPORT double QVUtilsCFDictionaryGetValueDouble(CFDictionaryRef dict, CFStringRef key);

/* An address stored as a signed 64-bit CFNumber. Such a value means something only
   inside the process that stored it: a dictionary that came from another process (a
   message, a property list, a file) must never be read with the pointer getter, and
   keys holding pointers are never taken from a message. */
QV_EXPORT void QVUtilsCFDictionarySetValuePointer(CFMutableDictionaryRef dict, CFStringRef key, const void* value);
QV_EXPORT void* QVUtilsCFDictionaryGetValuePointer(CFDictionaryRef dict, CFStringRef key);

/* The objects themselves; the getters lend them (not retained) and answer null when
   the stored value is of another type. A null value is not stored. */
QV_EXPORT void QVUtilsCFDictionarySetValueCFStringRef(CFMutableDictionaryRef dict, CFStringRef key, CFStringRef value);
QV_EXPORT CFStringRef QVUtilsCFDictionaryGetValueCFStringRef(CFDictionaryRef dict, CFStringRef key);
QV_EXPORT void QVUtilsCFDictionarySetValueCFDataRef(CFMutableDictionaryRef dict, CFStringRef key, CFDataRef value);
QV_EXPORT void QVUtilsCFDictionarySetCFDictionary(CFMutableDictionaryRef dict, CFStringRef key, CFDictionaryRef value);
QV_EXPORT CFDictionaryRef QVUtilsCFDictionaryGetCFDictionary(CFDictionaryRef dict, CFStringRef key);

/* Geometry records stored as CFData of the record's bytes (32-bit little-endian fields
   in declared order). The getters expect the key to hold data of the record's length;
   a missing key or a value of another type or length is logged as 1006 and answers a
   record of zeros. The 2-vectors are _QVPoint and _QVPointF. */
QV_EXPORT void QVUtilsCFDictionarySetValueQVPoint(CFMutableDictionaryRef dict, CFStringRef key, _QVPoint value);
QV_EXPORT _QVPoint QVUtilsCFDictionaryGetValueQVPoint(CFDictionaryRef dict, CFStringRef key);
QV_EXPORT void QVUtilsCFDictionarySetValueQVPointF(CFMutableDictionaryRef dict, CFStringRef key, _QVPointF value);
QV_EXPORT _QVPointF QVUtilsCFDictionaryGetValueQVPointF(CFDictionaryRef dict, CFStringRef key);
QV_EXPORT void QVUtilsCFDictionarySetValueQVVec2(CFMutableDictionaryRef dict, CFStringRef key, _QVPoint value);
QV_EXPORT _QVPoint QVUtilsCFDictionaryGetValueQVVec2(CFDictionaryRef dict, CFStringRef key);
QV_EXPORT void QVUtilsCFDictionarySetValueQVVec2F(CFMutableDictionaryRef dict, CFStringRef key, _QVPointF value);
QV_EXPORT _QVPointF QVUtilsCFDictionaryGetValueQVVec2F(CFDictionaryRef dict, CFStringRef key);
QV_EXPORT void QVUtilsCFDictionarySetValueQVVec3(CFMutableDictionaryRef dict, CFStringRef key, _QVVec3 value);
QV_EXPORT _QVVec3 QVUtilsCFDictionaryGetValueQVVec3(CFDictionaryRef dict, CFStringRef key);
QV_EXPORT void QVUtilsCFDictionarySetValueQVVec3F(CFMutableDictionaryRef dict, CFStringRef key, _QVVec3F value);
QV_EXPORT _QVVec3F QVUtilsCFDictionaryGetValueQVVec3F(CFDictionaryRef dict, CFStringRef key);
QV_EXPORT void QVUtilsCFDictionarySetValueQVVec4(CFMutableDictionaryRef dict, CFStringRef key, _QVVec4 value);
QV_EXPORT _QVVec4 QVUtilsCFDictionaryGetValueQVVec4(CFDictionaryRef dict, CFStringRef key);
QV_EXPORT void QVUtilsCFDictionarySetValueQVVec4F(CFMutableDictionaryRef dict, CFStringRef key, _QVVec4F value);
QV_EXPORT _QVVec4F QVUtilsCFDictionaryGetValueQVVec4F(CFDictionaryRef dict, CFStringRef key);
QV_EXPORT void QVUtilsCFDictionarySetValueQVRect(CFMutableDictionaryRef dict, CFStringRef key, _QVRect value);
QV_EXPORT _QVRect QVUtilsCFDictionaryGetValueQVRect(CFDictionaryRef dict, CFStringRef key);
QV_EXPORT void QVUtilsCFDictionarySetValueQVRectF(CFMutableDictionaryRef dict, CFStringRef key, _QVRectF value);
QV_EXPORT _QVRectF QVUtilsCFDictionaryGetValueQVRectF(CFDictionaryRef dict, CFStringRef key);

/* value stored under a 32-bit CFNumber key. */
QV_EXPORT void QVUtilsCFDictionarySetKeyInt(CFMutableDictionaryRef dict, int32_t key, CFTypeRef value);

/* Numbers. */
QV_EXPORT CFNumberRef QVUtilsCFNumberCreateSInt32(int32_t value);
/* 0 for null. */
QV_EXPORT int32_t QVUtilsGetIntValue(CFNumberRef number);
/* 0.0 when it does not convert; a null number is logged as 1005. */
QV_EXPORT double QVUtilsGetDoubleValue(CFNumberRef number);
/* A CFString parsed as a decimal integer (0 when it does not parse), a CFNumber as a
   32-bit int; 0 for null and any other type. */
QV_EXPORT int32_t QVUtilsCFValueGetInt(CFTypeRef value);

/* Arrays and dictionaries. */
/* Appends a signed 32-bit CFNumber holding the same 32 bits. */
QV_EXPORT void QVUtilsCFArrayAppendValueUInt32(CFMutableArrayRef array, uint32_t value);
/* Removes the first element identical to value: 0, or -1 when absent. */
QV_EXPORT int QVUtilsCFArrayRemoveValue(CFMutableArrayRef array, CFTypeRef value);
/* New empty mutable dictionary with the standard CF key and value callbacks. */
QV_EXPORT CFMutableDictionaryRef QVUtilsCFDictionaryCreateMutable2(void);
/* New mutable array of the dictionary's keys. */
QV_EXPORT CFMutableArrayRef QVUtilsCFDictionaryGetKeysCopy(CFDictionaryRef dict);
/* Same count, and every key of a maps in b to an equal value. */
QV_EXPORT bool QVUtilsCFDictionaryEqual(CFDictionaryRef a, CFDictionaryRef b);

QV_EXTERN_C_END

#endif
