/* Colour profiles over Little CMS: the handle types, standard codes and names, start-up,
   the shared standard profiles, conversions, cubes, descriptions and the ICC header check. */
#ifndef QVCORE_QVCOLORPROFILE_H
#define QVCORE_QVCOLORPROFILE_H

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>
#include "QVCoreTypes.h"
#include "QVImageRecordTypes.h"

QV_EXTERN_C_BEGIN

typedef struct __QVColorProfile* QVColorProfileRef;
typedef struct __QVColorProfileDesc* QVColorProfileDescRef;

/* Standard profiles; the four-character codes read as big-endian ASCII. */
typedef uint32_t QVColorProfileStandardProfile;
enum {
  kQVColorProfileStandardNone = 0,                  /* no profile given */
  kQVColorProfileStandardOther = 1,                 /* a profile that is not a standard one */
  kQVColorProfileStandardSRGB = 0x73726762,         /* 'srgb': built in memory */
  kQVColorProfileStandardAdobeRGB1998 = 0x31393938, /* '1998' */
  kQVColorProfileStandardProPhoto = 0x70726F70,     /* 'prop' */
  kQVColorProfileStandardProPhoto22 = 0x70703232,   /* 'pp22': ProPhoto primaries, gamma 2.2 */
  kQVColorProfileStandardDisplay = 0x64697370       /* 'disp': the display profile */
};

/* Rendering intents: 1 perceptual; every other value converts relative colorimetric. */
typedef int32_t QVColorProfileRenderIntent;
enum { kQVColorProfileRenderIntentPerceptual = 1, kQVColorProfileRenderIntentRelative = 2 };

/* Kinds of an installed profile's description (its ICC device class). */
enum {
  kQVColorProfileDescTypeOther = 0,
  kQVColorProfileDescTypeDisplay = 1, /* "mntr" */
  kQVColorProfileDescTypePrinter = 2, /* "prtr" */
  kQVColorProfileDescTypeScanner = 3  /* "scnr" */
};

/* File names of the standard profiles in the "Profiles" folders, and the names shown. */
QV_EXPORT extern const CFStringRef kQVColorProfileNameSRGB;                /* "sRGB Profile.icc" */
QV_EXPORT extern const CFStringRef kQVColorProfileNameAdobeRGB1998;        /* "AdobeRGB1998.icc" */
QV_EXPORT extern const CFStringRef kQVColorProfileNameProPhoto;            /* "ProPhoto.icm" */
QV_EXPORT extern const CFStringRef kQVColorProfileNameProPhoto22;          /* "ProPhoto(2.2) RGB.icc" */
QV_EXPORT extern const CFStringRef kQVColorProfileDisplayNameSRGB;         /* "sRGB IEC61966-2.1" */
QV_EXPORT extern const CFStringRef kQVColorProfileDisplayNameAdobeRGB1998; /* "Adobe RGB (1998)" */
QV_EXPORT extern const CFStringRef kQVColorProfileDisplayNameProPhoto;     /* "ProPhoto RGB" */
QV_EXPORT extern const CFStringRef kQVColorProfileDisplayNameProPhoto22;   /* "ProPhoto(2.2) RGB" */
QV_EXPORT extern const CFStringRef kQVColorProfileSubFolder;               /* "Profiles" */

/* Keys of a profile's info dictionary (shared with the document format): "raw" the colour
   cube data with "grid_size" its edge length, or "icc" the ICC bytes. */
QV_EXPORT extern const CFStringRef kImageFieldRawData;  /* "raw" */
QV_EXPORT extern const CFStringRef kImageFieldGridSize; /* "grid_size" */
QV_EXPORT extern const CFStringRef kImageFieldICCData;  /* "icc" */

/* Handle rules: Create and Copy functions hand out a reference the caller releases, Get
   functions lend. A null profile is logged as 1005 and answered 1005 by functions that
   return a code, null or 0 by those that return a value, and ignored by the others, unless
   a comment says otherwise. */

/* ---- start-up ---- */
/* Sets the "Profiles" folders of the product, writes any of "AdobeRGB1998.icc", "ProPhoto.icm"
   and "ProPhoto(2.2) RGB.icc" missing from them (version 2.1 profiles made from the colour
   spaces' published definitions), sets the display profile and makes the shared standard
   profiles. A standard profile that cannot be had answers 1062 ('pp22'), 1067 ('srgb') or
   1005 ('1998', 'prop'). */
QV_EXPORT int QVColorProfileInitialize(struct __QVProduct* product);

/* ---- lifetime and creation ---- */
QV_EXPORT QVColorProfileRef QVColorProfileCreate(void);
/* Loaded from an info dictionary ("icc", or "raw" with "grid_size"); handed out even when
   nothing could be loaded (test QVColorProfileIsValid). */
QV_EXPORT QVColorProfileRef QVColorProfileCreateWithInfo(CFDictionaryRef info);
/* A new reference to the shared profile of a standard code ('disp': the display profile);
   other codes a new profile. Null when the profile cannot be had.
   'srgb' is built in memory. '1998', 'prop' and 'pp22' are read from their files in the
   "Profiles" folders; while a file is absent, and in every process that has not run
   QVColorProfileInitialize (tools, the helper, tests), the profile is built in memory from the
   same bytes as the file QVColorProfileInitialize writes. */
QV_EXPORT QVColorProfileRef QVColorProfileCreateStandard(QVColorProfileStandardProfile code);
/* Linear ProPhoto (ROMM primaries, D50 white, a linear tone curve; the develop renderer's
   working space), built in memory: a new profile, null when it cannot be made. It is no
   standard profile (its code is 1). */
QV_EXPORT QVColorProfileRef QVColorProfileCreateLinearProPhoto(void);
/* A profile loaded by file name from the "Profiles" folders (or a printer's display name). */
QV_EXPORT QVColorProfileRef QVColorProfileCreateFromDisk(CFStringRef name);
/* The profile registered under that display name (case-insensitive), else loaded by name. */
QV_EXPORT QVColorProfileRef QVColorProfileCreateDeviceNamed(CFStringRef name);
/* The installed or printer profile of that display name; 0 with no profile when none. */
QV_EXPORT int QVColorProfileCreateWithName(CFStringRef displayName, QVColorProfileRef* outProfile);
/* A profile with nothing open gives no copy and answers 0. */
QV_EXPORT int QVColorProfileCreateCopy(QVColorProfileRef profile, QVColorProfileRef* outProfile);
/* Registers the profile under the name (U+0000 trimmed from both ends), replacing an entry
   whose name matches ignoring case. */
QV_EXPORT int QVColorRegisterProfile(CFStringRef name, QVColorProfileRef profile);
QV_EXPORT void QVColorProfileRetain(QVColorProfileRef profile);
QV_EXPORT void QVColorProfileRelease(QVColorProfileRef profile);
/* True when a profile is open; false for null (not logged). */
QV_EXPORT bool QVColorProfileValid(QVColorProfileRef profile);
QV_EXPORT bool QVColorProfileIsValid(QVColorProfileRef profile);

/* ---- names and data ---- */
/* Null for a null profile, not logged. */
QV_EXPORT CFStringRef QVColorProfileGetDisplayNameCopy(QVColorProfileRef profile);
/* The file name, else the display name (borrowed). */
QV_EXPORT CFStringRef QVColorProfileGetICCName(QVColorProfileRef profile);
QV_EXPORT void QVColorProfileSetICCName(QVColorProfileRef profile, CFStringRef name);
/* The description's name becomes the ICC name; the description must be given. */
QV_EXPORT void QVColorProfileSetICCNameFromDesc(QVColorProfileRef profile, QVColorProfileDescRef desc);
/* Both hand out new ICC bytes (null when nothing is open) that the caller releases, despite
   the "Get" in the second name. These are the only source of a profile's ICC bytes. */
QV_EXPORT CFDataRef QVColorProfileCreateICCData(QVColorProfileRef profile);
QV_EXPORT CFDataRef QVColorProfileGetICCData(QVColorProfileRef profile);
QV_EXPORT int QVColorProfileSetICCData(QVColorProfileRef profile, CFDataRef data);
/* The Little CMS profile (a cmsHPROFILE) the conversions use, borrowed for as long as the profile
   lives and keeps its data; null when nothing is open. For code that links Little CMS itself and
   needs the profile as opened (the ICC bytes round its colourants to the file's fixed point). */
QV_EXPORT void* QVColorProfileGetNativeProfile(QVColorProfileRef profile);
QV_EXPORT CFMutableDictionaryRef QVColorProfileGetInfoCopy(QVColorProfileRef profile);
/* The profile's colour cube data (borrowed), null when none: never the ICC bytes, which come
   from QVColorProfileCreateICCData. */
QV_EXPORT CFDataRef QVColorProfileGetData(QVColorProfileRef profile);
QV_EXPORT CFDataRef QVColorProfileGetColorCube(QVColorProfileRef profile);
QV_EXPORT void QVColorProfileSetData(QVColorProfileRef profile, CFDataRef data);
QV_EXPORT int32_t QVColorProfileGetGridSize(QVColorProfileRef profile);
QV_EXPORT void QVColorProfileSetGridSize(QVColorProfileRef profile, int32_t size);
/* The code of a shared standard profile (by identity), else of its ICC name; 1 for other
   profiles, 0 for null (not logged). */
QV_EXPORT QVColorProfileStandardProfile QVColorProfileGetStandard(QVColorProfileRef profile);
/* 'srgb', '1998', 'prop' or 'pp22' for their file and display names (and the sRGB names),
   compared ignoring case; 1 for any other name, 0 for null. */
QV_EXPORT QVColorProfileStandardProfile QVColorProfileGetStandardFromName(CFStringRef name);

/* ---- conversions ----
   Images of 8 or 16 bits: gray (one channel, or two: gray and alpha), RGB and RGB with
   alpha, CMYK and CMYK with alpha (8 bits); float (32-bit) gray and RGB without alpha, their
   samples nominally 0..1 (a float destination keeps what the transform gives, an integer one
   is clipped); others answer 1020. Alpha is kept from the
   source when both images have transparency. Heights of 1000 rows or more with more than
   one thread run in up to four bands of even height. */
/* In place towards the display profile: 12 threads (four bands), no progress. */
QV_EXPORT int QVColorProfileApplyToImage(QVColorProfileRef profile, struct __QVImage* image);
/* One thread; progress every 32 rows (an answer of 1007 cancels). */
QV_EXPORT int QVColorProfileApplyToImage2(QVColorProfileRef profile, struct __QVImage* image,
                                          struct __QVProgress* progress);
QV_EXPORT int QVColorProfileApplyToImage3(QVColorProfileRef profile, struct __QVImage* image, int32_t threads,
                                          struct __QVProgress* progress);
QV_EXPORT int QVColorProfileApplyToImageRect(QVColorProfileRef profile, struct __QVImage* source,
                                             struct __QVImage* destination, _QVRect rect);
/* The rectangle of source into the same rectangle of destination; the same standard code on
   both profiles copies the pixels instead. */
QV_EXPORT int QVColorProfileConvertProfile(QVColorProfileRef profile, QVColorProfileRef target,
                                           struct __QVImage* source, struct __QVImage* destination, _QVRect rect,
                                           QVColorProfileRenderIntent intent);
QV_EXPORT int QVColorProfileConvertProfile2(QVColorProfileRef profile, QVColorProfileRef target,
                                            struct __QVImage* source, struct __QVImage* destination, _QVRect rect,
                                            int32_t threads, QVColorProfileRenderIntent intent);
/* A conversion of source into destination (both retained) made once and run on rectangles of
   them, from several threads at once: every pixel as QVColorProfileConvertProfile2 of the whole
   images converts it (one transform, and the tables it takes for images of their size), without a
   transform made again for each rectangle. The same standard code on both profiles copies. One
   conversion in *outConversion on success; QVColorProfileConvertProfile2's codes. */
typedef struct __QVColorConversion* QVColorConversionRef;
QV_EXPORT int QVColorProfileCreateConversion(QVColorProfileRef profile, QVColorProfileRef target,
                                             struct __QVImage* source, struct __QVImage* destination,
                                             QVColorProfileRenderIntent intent, QVColorConversionRef* outConversion);
/* The rectangle (clipped to both images): 0, or the images' codes. */
QV_EXPORT int QVColorConversionConvert(QVColorConversionRef conversion, _QVRect rect);
/* Null: nothing. */
QV_EXPORT void QVColorConversionDestroy(QVColorConversionRef conversion);
QV_EXPORT int QVColorProfileConvertColor(QVColorProfileRef profile, QVColorProfileRef target, uint8_t* red,
                                         uint8_t* green, uint8_t* blue, QVColorProfileRenderIntent intent);
/* Clamped to 0..1 (not-a-number becomes 0). */
QV_EXPORT int QVColorProfileConvertColorQVVec3F(QVColorProfileRef profile, QVColorProfileRef target, _QVVec3F* color,
                                                QVColorProfileRenderIntent intent);
/* How the colour looks on the display (null: the display profile) printed through proof. */
QV_EXPORT int QVColorProfileConvertColorSoftProofQVVec3F(QVColorProfileRef profile, QVColorProfileRef proof,
                                                         QVColorProfileRenderIntent intent, QVColorProfileRef display,
                                                         bool simulatePaperAndInk, _QVVec3F* color);
QV_EXPORT int QVColorProfileValidColorTransform(QVColorProfileRef profile, QVColorProfileRef target,
                                                struct __QVImage* source, struct __QVImage* destination,
                                                QVColorProfileRenderIntent intent, bool* outValid);

/* ---- colour cubes: grid^3 entries of three floats, entry (r, g, b) at float index
   3 * ((b * grid + g) * grid + r); grid sizes below 2 are refused (1005) ---- */
/* The profile's own cube towards the display profile, kept by the profile. */
QV_EXPORT int QVColorProfileCreateRGBColorCube(QVColorProfileRef profile, QVColorSpaceType space);
QV_EXPORT int QVColorProfileCreateRGBColorCube4(QVColorProfileRef profile, QVColorProfileRef target,
                                                QVColorSpaceType space);
/* Not supported: 1025. */
QV_EXPORT int QVColorProfileCreateRGBColorCube3(QVColorProfileRef profile, QVColorSpaceType space, int32_t gridSize,
                                                CFDataRef* outData);
/* A new cube data block; with gamut check, colours outside the proof gamut are red. */
QV_EXPORT int QVColorProfileCreateRGBColorCubeSoftProof(QVColorProfileRef profile, QVColorProfileRef proof,
                                                        QVColorProfileRenderIntent intent, QVColorProfileRef display,
                                                        QVColorSpaceType space, bool gamutCheck,
                                                        bool simulatePaperAndInk, int32_t gridSize, CFDataRef* outData);

/* ---- display profile ----
   The display's ICC bytes: this platform's window system is not reached from the core, so
   these are the built-in sRGB's bytes until the application sets the display profile. */
QV_EXPORT int QVColorProfileGetMonitorICC(CFDataRef* outData);
QV_EXPORT int QVColorProfileSetMonitorICCProfile(CFDataRef data);

/* ---- installed profiles and descriptions (arrays hold their descriptions) ---- */
QV_EXPORT int QVColorProfileGetICCProfilesCopy(CFArrayRef* outArray);
QV_EXPORT int QVColorProfileGetPrinterProfilesCopy(CFArrayRef* outArray);
QV_EXPORT QVColorProfileDescRef QVColorProfileGetColorProfileDescWithDisplayNameCopy(CFStringRef displayName);
/* A new description of the built-in sRGB. */
QV_EXPORT QVColorProfileDescRef QVColorProfileGetDefaultProfileDescCopy(void);
/* Valid: an RGB profile file. */
QV_EXPORT int QVColorProfileUserColorProfileValid(CFURLRef url, bool* outValid);
/* Copies the file into the user "Profiles" folder; outDesc (may be null) describes the copy. */
QV_EXPORT int QVColorProfileImportUserColorProfile(CFURLRef url, QVColorProfileDescRef* outDesc);
QV_EXPORT int QVColorProfileDescMakeFromPath(CFURLRef url, QVColorProfileDescRef* outDesc);
/* The description functions take no null description. */
QV_EXPORT void QVColorProfileDescRetain(QVColorProfileDescRef desc);
QV_EXPORT void QVColorProfileDescRelease(QVColorProfileDescRef desc);
QV_EXPORT CFStringRef QVColorProfileDescGetName(QVColorProfileDescRef desc);
QV_EXPORT CFStringRef QVColorProfileDescGetDisplayName(QVColorProfileDescRef desc);
QV_EXPORT CFStringRef QVColorProfileGetPathFromDesc(QVColorProfileDescRef desc);
QV_EXPORT void QVColorProfileDescSetName(QVColorProfileDescRef desc, CFStringRef name);
QV_EXPORT void QVColorProfileDescSetDisplayName(QVColorProfileDescRef desc, CFStringRef name);
QV_EXPORT int32_t QVColorProfileDescGetType(QVColorProfileDescRef desc);

/* ---- ICC header ---- */
/* Reads the 128-byte ICC header. Only version 2.1 headers are accepted (byte 8 is 2, byte 9
   is 0x10, bytes 36-39 "acsp"); otherwise, and for fewer than 128 bytes, 1015. The colour
   space (a QVColorSpaceType) is 2 for "RGB ", 3 for "CMYK", else 0; the standard code is
   'prop' for the device model "ROMM", 'srgb' for "sRGB", else 0. Both outputs are 0 first.
   A null argument answers 1005. Nothing is logged. */
QV_EXPORT int QVColorProfileGetICCParams(CFDataRef iccData, int32_t* outColorSpace,
                                         QVColorProfileStandardProfile* outStandard);

QV_EXTERN_C_END

#endif
