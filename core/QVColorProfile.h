/* Colour profiles over Little CMS: the handle types, the standard-profile codes, the
   names under which standard profiles are stored and shown, and the ICC header check. */
#ifndef QVCORE_QVCOLORPROFILE_H
#define QVCORE_QVCOLORPROFILE_H

#include "QVCoreTypes.h"
#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>

QV_EXTERN_C_BEGIN

typedef struct __QVColorProfile* QVColorProfileRef;
typedef struct __QVColorProfileDesc* QVColorProfileDescRef;

/* Standard profiles; the four-character codes read as big-endian ASCII. */
typedef uint32_t QVColorProfileStandardProfile;
enum {
  kQVColorProfileStandardNone = 0,                /* no profile given */
  kQVColorProfileStandardOther = 1,               /* a profile that is not a standard one */
  kQVColorProfileStandardSRGB = 0x73726762,       /* 'srgb': built in memory */
  kQVColorProfileStandardAdobeRGB1998 = 0x31393938, /* '1998' */
  kQVColorProfileStandardProPhoto = 0x70726F70,   /* 'prop' */
  kQVColorProfileStandardProPhoto22 = 0x70703232, /* 'pp22': ProPhoto primaries, gamma 2.2 */
  kQVColorProfileStandardDisplay = 0x64697370     /* 'disp': the display profile */
};

/* Kinds of an installed profile's description (its ICC device class). */
enum {
  kQVColorProfileDescTypeOther = 0,
  kQVColorProfileDescTypeDisplay = 1, /* "mntr" */
  kQVColorProfileDescTypePrinter = 2, /* "prtr" */
  kQVColorProfileDescTypeScanner = 3  /* "scnr" */
};

/* File names of the standard profiles in the "Profiles" folders, and the names shown. */
QV_EXPORT extern const CFStringRef kQVColorProfileNameSRGB;               /* "sRGB Profile.icc" */
QV_EXPORT extern const CFStringRef kQVColorProfileNameAdobeRGB1998;       /* "AdobeRGB1998.icc" */
QV_EXPORT extern const CFStringRef kQVColorProfileNameProPhoto;           /* "ProPhoto.icm" */
QV_EXPORT extern const CFStringRef kQVColorProfileNameProPhoto22;         /* "ProPhoto(2.2) RGB.icc" */
QV_EXPORT extern const CFStringRef kQVColorProfileDisplayNameSRGB;        /* "sRGB IEC61966-2.1" */
QV_EXPORT extern const CFStringRef kQVColorProfileDisplayNameAdobeRGB1998; /* "Adobe RGB (1998)" */
QV_EXPORT extern const CFStringRef kQVColorProfileDisplayNameProPhoto;    /* "ProPhoto RGB" */
QV_EXPORT extern const CFStringRef kQVColorProfileDisplayNameProPhoto22;  /* "ProPhoto(2.2) RGB" */
QV_EXPORT extern const CFStringRef kQVColorProfileSubFolder;              /* "Profiles" */

/* Keys of a profile's info dictionary (shared with the document format): "raw" the colour
   cube data with "grid_size" its edge length, or "icc" the ICC bytes. */
QV_EXPORT extern const CFStringRef kImageFieldRawData;  /* "raw" */
QV_EXPORT extern const CFStringRef kImageFieldGridSize; /* "grid_size" */
QV_EXPORT extern const CFStringRef kImageFieldICCData;  /* "icc" */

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
