/* Property lists of the core: the one XML text form the system writes (the platform's
   XML without its DOCTYPE line), and serialising and parsing with result codes. */
#ifndef QVCORE_QVUTILSPLIST_H
#define QVCORE_QVUTILSPLIST_H

#include <CoreFoundation/CFPropertyList.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

/* New data holding the property list as XML text: UTF-8 without a byte-order mark, the
   XML declaration, an empty line where the platform writer puts its DOCTYPE, then the
   plist element. Null when the list cannot be serialised. */
QV_EXPORT CFDataRef QVUtilsCreateXMLData(CFAllocatorRef allocator, CFPropertyListRef propertyList);

/* Serialises in the platform format given (kCFPropertyListXMLFormat_v1_0, DOCTYPE kept,
   or kCFPropertyListBinaryFormat_v1_0) into new data. *outData is null first; 1005 for a
   null argument, 1073 when writing fails (both logged); else 0. */
QV_EXPORT int QVUtilsCreatePropertyListData(CFPropertyListRef propertyList, CFPropertyListFormat format,
                                            CFDataRef* outData);

/* Parses length bytes in any platform format (XML with or without DOCTYPE, binary, the
   old text form) without copying them. options: kCFPropertyListImmutable,
   ...MutableContainers or ...MutableContainersAndLeaves. *outPropertyList is null first;
   1005 for a null argument or negative length, 1002 when the bytes cannot be wrapped,
   1074 when parsing gives nothing (each logged); else 0. */
QV_EXPORT int QVUtilsCreatePropertyList(const UInt8* bytes, CFIndex length, CFOptionFlags options,
                                        CFPropertyListRef* outPropertyList);

/* QVUtilsCreatePropertyList over the data's bytes; a failure is logged again here. */
QV_EXPORT int QVUtilsCreatePropertyListFromData(CFDataRef data, CFOptionFlags options,
                                                CFPropertyListRef* outPropertyList);

/* The parsed property list (any format), or null; when parsing fails and
   outErrorDescription is given, a new string describing the fault is stored there. */
QV_EXPORT CFPropertyListRef QVUtilsCreatePropertyListFromXMLData(CFAllocatorRef allocator, CFDataRef xmlData,
                                                                 CFOptionFlags options,
                                                                 CFStringRef* outErrorDescription);

/* As QVUtilsCreatePropertyListFromXMLData, but null unless the result is a dictionary. */
QV_EXPORT CFDictionaryRef QVUtilsCreateDictionaryFromXMLData(CFAllocatorRef allocator, CFDataRef xmlData,
                                                             CFOptionFlags options, CFStringRef* outErrorDescription);

QV_EXTERN_C_END

#endif
