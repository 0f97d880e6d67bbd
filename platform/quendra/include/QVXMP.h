/* XMP packets for the document framework: parsing, serialising and typed property access
   by namespace URI and property name or path, loaded at run time by these exact names. */
#ifndef QUENDRA_QVXMP_H
#define QUENDRA_QVXMP_H

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>
#include <stdbool.h>
#include <stdint.h>

#ifdef __cplusplus
extern "C" {
#endif

#define QVXMP_EXPORT __attribute__((visibility("default")))

/* The namespace of the system's own XMP properties, registered under the prefix "zarvo".
   Files carry it: it never changes. */
#define kQVXMPZarvoNSUri "http://ns.tesquali.com/zarvo/1.0/"
#define kQVXMPZarvoPrefix "zarvo"

typedef struct __QVXMPPacket* QVXMPRef;

/* The names of the entry points, in the order a caller binding them looks them up. */
enum { kQVXMPFunctionCount = 23 };
static const char* const kQVXMPFunctionNames[kQVXMPFunctionCount] = {"QVXMPInit",
                                                                     "QVXMPCreate",
                                                                     "QVXMPRelease",
                                                                     "QVXMPRegisterNamespace",
                                                                     "QVXMPRead",
                                                                     "QVXMPWrite",
                                                                     "QVXMPSetFloat",
                                                                     "QVXMPSetInt32",
                                                                     "QVXMPGetInt32",
                                                                     "QVXMPSetString",
                                                                     "QVXMPGetString",
                                                                     "QVXMPSetLocalizedString",
                                                                     "QVXMPGetLocalizedString",
                                                                     "QVXMPSetStructProperty",
                                                                     "QVXMPGetStructProperty",
                                                                     "QVXMPSetDate",
                                                                     "QVXMPGetDate",
                                                                     "QVXMPCountArrayItems",
                                                                     "QVXMPGetArrayItem",
                                                                     "QVXMPSetArrayItem",
                                                                     "QVXMPSetArray",
                                                                     "QVXMPGetArray",
                                                                     "QVXMPDeleteProperty"};

/* The date record, 32 bytes. present is non-zero when a date was found; zone is the offset in
   minutes east of UTC, 0 for none (a date written with zone 0 carries no zone). */
typedef struct QVXMPDateTime {
  uint8_t present;
  uint8_t unused1[3];
  int32_t year;
  int32_t month;
  int32_t day;
  int32_t hour;
  int32_t minute;
  int32_t second;
  int16_t zone;
  int16_t unused2;
} QVXMPDateTime;

/* Statuses: 0 success; kQVXMPAbsent (-5) from QVXMPGetDate for a property that is not there;
   1005 a missing argument; 1003 the toolkit refused the operation (text that is not XMP, a
   value of the wrong form, a prefix taken by another namespace); 1002 out of memory; 1025 from
   QVXMPRead for a packet past the bounds of QVStructureLimits.h (larger, deeper, or with more
   properties or namespaces than a real packet), refused before the toolkit sees it. Strings
   are UTF-8 CFStrings; every new string, array or data is released by the caller. Property
   names may be paths ("ns:Struct/ns:Field", "ns:Array[1]"). Every function may be called from
   several threads at once on different packets; a packet is used by one thread at a time. */
enum { kQVXMPAbsent = -5 };

/* Starts the toolkit once per process (later calls answer the first result). */
QVXMP_EXPORT int QVXMPInit(void);
/* A new empty packet, null when the toolkit cannot make one. */
QVXMP_EXPORT QVXMPRef QVXMPCreate(void);
/* Frees the packet; null is ignored. */
QVXMP_EXPORT void QVXMPRelease(QVXMPRef xmp);
/* Registers a namespace URI under a prefix for the whole process (serialised by a lock). */
QVXMP_EXPORT int QVXMPRegisterNamespace(CFStringRef uri, CFStringRef prefix);

/* Replaces the packet's properties with those of the text; on failure the packet is unchanged. */
QVXMP_EXPORT int QVXMPRead(QVXMPRef xmp, const void* bytes, uint64_t length);
/* The packet serialised as UTF-8 with its xpacket wrapper and no padding. */
QVXMP_EXPORT int QVXMPWrite(QVXMPRef xmp, CFDataRef* outData);

QVXMP_EXPORT int QVXMPSetFloat(QVXMPRef xmp, CFStringRef ns, CFStringRef property, float value);
QVXMP_EXPORT int QVXMPSetInt32(QVXMPRef xmp, CFStringRef ns, CFStringRef property, int32_t value);
/* *outFound is false (and *outValue 0) when the property is absent or not an integer. */
QVXMP_EXPORT int QVXMPGetInt32(QVXMPRef xmp, CFStringRef ns, CFStringRef property, int32_t* outValue, bool* outFound);
QVXMP_EXPORT int QVXMPSetString(QVXMPRef xmp, CFStringRef ns, CFStringRef property, CFStringRef value);
/* *outValue is null when the property is absent. */
QVXMP_EXPORT int QVXMPGetString(QVXMPRef xmp, CFStringRef ns, CFStringRef property, CFStringRef* outValue);
/* Items of a language alternative ("x-default" is the usual generic language). */
QVXMP_EXPORT int QVXMPSetLocalizedString(QVXMPRef xmp, CFStringRef ns, CFStringRef property, CFStringRef genericLang,
                                         CFStringRef specificLang, CFStringRef value);
QVXMP_EXPORT int QVXMPGetLocalizedString(QVXMPRef xmp, CFStringRef ns, CFStringRef property, CFStringRef genericLang,
                                         CFStringRef specificLang, CFStringRef* outValue);
/* A field of a structure: structName/prefix:fieldName, the prefix being the namespace's
   (a field name that has a prefix of its own keeps it). */
QVXMP_EXPORT int QVXMPSetStructProperty(QVXMPRef xmp, CFStringRef ns, CFStringRef structName, CFStringRef fieldName,
                                        CFStringRef value);
QVXMP_EXPORT int QVXMPGetStructProperty(QVXMPRef xmp, CFStringRef ns, CFStringRef structName, CFStringRef fieldName,
                                        CFStringRef* outValue);
/* The record's present byte is not looked at. */
QVXMP_EXPORT int QVXMPSetDate(QVXMPRef xmp, CFStringRef ns, CFStringRef property, const QVXMPDateTime* date);
/* kQVXMPAbsent with a cleared record when the property is absent. */
QVXMP_EXPORT int QVXMPGetDate(QVXMPRef xmp, CFStringRef ns, CFStringRef property, QVXMPDateTime* outDate);

/* Arrays of strings; indexes start at 1. dc:subject, photoshop:Keywords, lr:hierarchicalSubject,
   Iptc4xmpCore:SubjectCode and Iptc4xmpCore:Scene are unordered (Bag), dc:creator and
   exif:ISOSpeedRatings ordered (Seq); a new array of another property takes the form of an
   existing one, else Bag. */
QVXMP_EXPORT int QVXMPCountArrayItems(QVXMPRef xmp, CFStringRef ns, CFStringRef property, int32_t* outCount);
/* *outValue is null when there is no such item. */
QVXMP_EXPORT int QVXMPGetArrayItem(QVXMPRef xmp, CFStringRef ns, CFStringRef property, int32_t index,
                                   CFStringRef* outValue);
/* Replaces item index, or appends when index is one past the last item. */
QVXMP_EXPORT int QVXMPSetArrayItem(QVXMPRef xmp, CFStringRef ns, CFStringRef property, int32_t index,
                                   CFStringRef value);
/* The property becomes an array of exactly these strings (an empty array deletes it). */
QVXMP_EXPORT int QVXMPSetArray(QVXMPRef xmp, CFStringRef ns, CFStringRef property, CFArrayRef values);
/* A new array of the items; null when the property is absent. */
QVXMP_EXPORT int QVXMPGetArray(QVXMPRef xmp, CFStringRef ns, CFStringRef property, CFArrayRef* outValues);
QVXMP_EXPORT int QVXMPDeleteProperty(QVXMPRef xmp, CFStringRef ns, CFStringRef property);

#ifdef __cplusplus
}
#endif

#endif
