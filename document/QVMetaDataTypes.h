/* Records that the metadata object and its C interface exchange with callers: user flags,
   colour labels, creator contact data, panorama data and the listing modes. */
#ifndef QVDOCUMENT_QVMETADATATYPES_H
#define QVDOCUMENT_QVMETADATATYPES_H

#include <CoreFoundation/CFString.h>

#include "QVDocumentTypes.h"
#include "QVUtilsValues.h" /* QVRational, _QVGPSCoordinate */

QV_EXTERN_C_BEGIN

/* The like/dislike mark of a photo, tested bitwise: 4 selected (liked), 2 rejected. */
typedef int32_t QVMetaDataUserFlags;
enum { kQVMetaDataUserFlagRejected = 2, kQVMetaDataUserFlagSelected = 4 };

/* A colour label's colour: red, green, blue and alpha on a 0 to 255 scale. */
typedef struct QVMetaDataColor {
  float red;
  float green;
  float blue;
  float alpha;
} QVMetaDataColor;

/* The creator's contact fields; a member is null when the field is absent. */
typedef struct QVMetaDataIPTCContactData {
  CFStringRef address;
  CFStringRef city;
  CFStringRef state;
  CFStringRef postalCode;
  CFStringRef country;
  CFStringRef phone;
  CFStringRef email;
  CFStringRef website;
} QVMetaDataIPTCContactData;

/* Panorama projection: 0 none, 1 equirectangular, 2 cylindrical. */
typedef int32_t QVMetaDataPanoramaType;
enum {
  kQVMetaDataPanoramaTypeNone = 0,
  kQVMetaDataPanoramaTypeEquirectangular = 1,
  kQVMetaDataPanoramaTypeCylindrical = 2
};

/* A panorama's projection and its full and cropped areas in pixels. */
typedef struct QVMetaDataPanoramaData {
  QVMetaDataPanoramaType projectionType;
  int32_t fullWidth;
  int32_t fullHeight;
  int32_t cropLeft;
  int32_t cropTop;
  int32_t cropWidth;
  int32_t cropHeight;
} QVMetaDataPanoramaData;

/* Listing modes: 1 the search text, 2 a numbered field listing, 3 a semicolon listing. */
typedef int32_t QVMetaDataShowFlags;
enum { kQVMetaDataShowSearch = 1, kQVMetaDataShowNumbered = 2, kQVMetaDataShowSemicolon = 3 };

/* The legacy smart-photo resource record a metadata object may keep. */
typedef struct __QVSmartRSRC* QVSmartRSRCRef;

QV_EXTERN_C_END

#endif
