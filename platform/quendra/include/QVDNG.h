/* DNG files for the document framework: reading the main image, previews and camera colour
   data, writing one image with its colour data and metadata, and merging an XMP packet in place. */
#ifndef QUENDRA_QVDNG_H
#define QUENDRA_QVDNG_H

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "QVCoreTypes.h"
#include "QVDate.h"
#include "QVImage.h"
#include "QVProgress.h"
#include "QVRawImageInfo.h"
#include "QVStream.h"
#include "QVUtilsValues.h"

#ifdef __cplusplus
extern "C" {
#endif

#define QVDNG_EXPORT __attribute__((visibility("default")))

typedef struct __QVDNG* QVDNGRef;

/* The values of the colour-space field: Adobe RGB (1998) is "uncalibrated" (0xFFFF), every
   other rendered space is stored as sRGB (1). */
enum { kQVDNGColorSpaceSRGB = 1, kQVDNGColorSpaceUncalibrated = 0xFFFF };

/* Metadata of one DNG file, exchanged in both directions. Strings, data and dates are owned by
   the record and released by QVDNGMetadataRelease; the linearisation area is the caller's.
   Offsets are fixed: callers on both sides rely on them. */
typedef struct _QVDNGMetaData {
  uint32_t orientation;              /*   0 EXIF orientation, 1 when none */
  uint8_t reserved4[4];              /*   4 */
  CFStringRef cameraMake;            /*   8 */
  CFStringRef cameraModel;           /*  16 */
  uint64_t value24;                  /*  24 */
  CFStringRef artist;                /*  32 */
  CFStringRef copyright;             /*  40 */
  CFStringRef userComment;           /*  48 */
  uint32_t colorSpace;               /*  56 1 or 0xFFFF */
  QVRational rational60;             /*  60 */
  QVRational fNumber;                /*  68 */
  QVRational shutterSpeed;           /*  76 exposure time in seconds */
  QVRational apertureValue;          /*  84 */
  QVRational exposureBias;           /*  92 signed numerator */
  QVRational focalLength;            /* 100 */
  uint32_t iso;                      /* 108 */
  QVRational focalPlaneXResolution;  /* 112 */
  QVRational focalPlaneYResolution;  /* 120 */
  uint32_t focalPlaneResolutionUnit; /* 128 */
  uint8_t reserved132[4];            /* 132 */
  CFStringRef lensMake;              /* 136 */
  CFStringRef lensModel;             /* 144 */
  uint32_t exposureProgram;          /* 152 */
  uint32_t meteringMode;             /* 156 */
  uint32_t value160;                 /* 160 */
  uint32_t flash;                    /* 164 */
  uint32_t whiteBalance;             /* 168 */
  uint8_t reserved172[4];            /* 172 */
  CFDataRef xmp;                     /* 176 the XMP packet */
  uint32_t bytesPerSample;           /* 184 of the main image; 0xFFFF when writing */
  uint32_t value188;                 /* 188 */
  uint8_t reserved192[4];            /* 192 */
  uint32_t calibrationIlluminant1;   /* 196 */
  uint32_t calibrationIlluminant2;   /* 200 */
  float matrices[6][9];              /* 204 colour matrix 1 first, row by row */
  uint32_t blackLevelRepeatRows;     /* 420 */
  uint32_t blackLevelRepeatCols;     /* 424 */
  float blackLevels[6][6];           /* 428 */
  uint32_t whiteLevel;               /* 572 */
  uint32_t value576;                 /* 576 */
  float neutral[3];                  /* 580 as-shot neutral */
  uint32_t neutralCount;             /* 592 */
  int32_t rect[4];                   /* 596 */
  uint8_t value612[8];               /* 612 */
  uint8_t value620[8];               /* 620 */
  float value628;                    /* 628 */
  float pairs[3][2];                 /* 632 */
  uint32_t pairCount;                /* 656 */
  uint8_t reserved660[4];            /* 660 */
  void* linearization;               /* 664 a 36-byte linearisation area (QVLumoraLinearization.h) or none */
  uint32_t value672;                 /* 672 */
  _QVGPSCoordinate gpsLatitude;      /* 676 */
  uint8_t reserved700[4];            /* 700 */
  CFStringRef gpsLatitudeRef;        /* 704 */
  _QVGPSCoordinate gpsLongitude;     /* 712 */
  CFStringRef gpsLongitudeRef;       /* 736 */
  QVRational gpsAltitude;            /* 744 */
  int32_t gpsAltitudeRef;            /* 752 */
  uint8_t reserved756[4];            /* 756 */
  QVDateRef gpsTimeStamp;            /* 760 */
  QVDateRef gpsDateStamp;            /* 768 */
  float focalLength35mm;             /* 776 */
  uint8_t reserved780[4];            /* 780 */
  CFDataRef privateData;             /* 784 the DNGPrivateData bytes */
  uint8_t reserved792[8];            /* 792 */
  uint32_t thumbnailWidth;           /* 800 */
  uint32_t thumbnailHeight;          /* 804 */
  CFDataRef thumbnailJPEG;           /* 808 */
  uint32_t previewWidth;             /* 816 */
  uint32_t previewHeight;            /* 820 */
  CFDataRef previewJPEG;             /* 824 */
} _QVDNGMetaData;

#ifdef __cplusplus
static_assert(sizeof(_QVDNGMetaData) == 832, "the metadata record is 832 bytes");
static_assert(offsetof(_QVDNGMetaData, matrices) == 204 && offsetof(_QVDNGMetaData, whiteLevel) == 572 &&
                  offsetof(_QVDNGMetaData, linearization) == 664 && offsetof(_QVDNGMetaData, gpsLatitude) == 676 &&
                  offsetof(_QVDNGMetaData, privateData) == 784 && offsetof(_QVDNGMetaData, previewJPEG) == 824,
              "fixed offsets");
#endif

/* The names of the entry points the document framework binds, in its order. */
enum { kQVDNGFunctionCount = 14 };
static const char* const kQVDNGFunctionNames[kQVDNGFunctionCount] = {"QVDNGInit",
                                                                     "QVDNGMergeSidecar",
                                                                     "QVDNGOpen",
                                                                     "QVDNGRead2",
                                                                     "QVDNGSave2",
                                                                     "QVDNGRetain",
                                                                     "QVDNGRelease",
                                                                     "QVDNGGetDimensions",
                                                                     "QVDNGGetPlanes",
                                                                     "QVDNGGetMetadata",
                                                                     "QVDNGMetadataRelease",
                                                                     "QVDNGMakeThumbnail",
                                                                     "QVDNGCreateComposite",
                                                                     "QVDNGCreateLinearRGB"};

/* Functions answer 0 or a result code: 1005 for a missing argument, 1026 for a handle in the
   wrong state (not read, or no image to save), 1006 for a malformed file, 1020 for a main image
   of a kind that is not read, 1002 for a size beyond the pixel limit, 1007 when cancelled. */
QVDNG_EXPORT int QVDNGInit(void);
/* Replaces the file's XMP packet (tag 700 of its first directory) with the packet: a copy with
   the file's permissions is written beside it and renamed over it; everything else in the file
   stays byte for byte. */
QVDNG_EXPORT int QVDNGMergeSidecar(CFURLRef file, CFDataRef xmp);
/* A handle over an opened stream (retained): to read from, or to write to. */
QVDNG_EXPORT QVDNGRef QVDNGOpen(QVStreamRef stream);
QVDNG_EXPORT int QVDNGRead2(QVDNGRef dng, int32_t flags, int32_t threadCount, QVProgressRef progress);
/* Writes the image set by QVDNGSetImage with the record's colour data and metadata to the
   handle's stream: the thumbnail in the first directory, the main image and the JPEG preview
   in sub-directories. */
QVDNG_EXPORT int QVDNGSave2(QVDNGRef dng, const _QVDNGMetaData* record, QVProgressRef progress);
/* The image the next save writes (retained), with its linear description or none. */
QVDNG_EXPORT int QVDNGSetImage(QVDNGRef dng, QVImageRef image, QVLinearImageInfoRef info);
QVDNG_EXPORT QVDNGRef QVDNGRetain(QVDNGRef dng);
QVDNG_EXPORT void QVDNGRelease(QVDNGRef dng);
/* The main image's bounds: origin 0, 0 and its stored size. */
QVDNG_EXPORT int QVDNGGetDimensions(QVDNGRef dng, _QVRect* outBounds);
/* 3 for colour, 1 for grey; 0 before a read. */
QVDNG_EXPORT int QVDNGGetPlanes(QVDNGRef dng, int32_t depth);
/* Fills a zeroed record; the caller releases it with QVDNGMetadataRelease. */
QVDNG_EXPORT int QVDNGGetMetadata(QVDNGRef dng, _QVDNGMetaData* record);
QVDNG_EXPORT int QVDNGMetadataRelease(_QVDNGMetaData* record);
/* The thumbnail of the first directory as 8-bit RGB, or none (0) when the file has none. */
QVDNG_EXPORT int QVDNGMakeThumbnail(QVDNGRef dng, QVImageRef* outImage);
/* The main image rendered into the file's colour space (sRGB, or Adobe RGB when the colour space
   is uncalibrated) at depth 8 or 16; the linear kind goes through colour matrix 1. */
QVDNG_EXPORT int QVDNGCreateComposite(QVDNGRef dng, int32_t depth, bool addAlpha, QVImageRef* outImage);
/* Camera-linear samples with black subtracted and scaled to the full 16-bit range. */
QVDNG_EXPORT int QVDNGCreateLinearRGB(QVDNGRef dng, int32_t depth, bool addAlpha, QVImageRef* outImage);

/* The standard colour-space codes and their D50 XYZ-to-linear-RGB matrices, row by row: what a
   rendered image's colour matrix 1 is, so that readers map it back exactly. Null for others. */
static inline const float* QVDNGOutputSpaceMatrix(uint32_t code) {
  static const float kAdobe[9] = {1.9624f, -0.6105f, -0.3413f, -0.9788f, 1.9161f, 0.0335f, 0.0287f, -0.1407f, 1.3488f};
  static const float kProPhoto[9] = {1.3459f, -0.2556f, -0.0511f, -0.5446f, 1.5082f, 0.0205f, 0.0f, 0.0f, 1.2118f};
  static const float kSRGB[9] = {3.1339f, -1.6169f, -0.4906f, -0.9788f, 1.9161f, 0.0335f, 0.0719f, -0.2290f, 1.4052f};
  switch (code) {
    case 0x31393938: /* '1998' */
      return kAdobe;
    case 0x70703232: /* 'pp22' */
    case 0x70726f70: /* 'prop' */
      return kProPhoto;
    case 0x73726762: /* 'srgb' */
      return kSRGB;
    default:
      return NULL;
  }
}

#ifdef __cplusplus
}
#endif

#endif
