/* The raw engine: camera support and camera data from its description files, raw decoding
   into images or into engine-owned data records, and the records exchanged with callers. */
#ifndef QVLUMORA_QVLUMORA_H
#define QVLUMORA_QVLUMORA_H

#include <CoreFoundation/CFArray.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>
#include <stdbool.h>
#include <stddef.h>
#include <stdint.h>

#include "QVCoreTypes.h"
#include "QVImage.h"
#include "QVProgress.h"
#include "QVRawImageInfo.h"

QV_EXTERN_C_BEGIN

/* Codes of the engine beyond the system's own. */
enum {
  kQVLumoraNotHandled = 1068 /* the engine does not decode this file: the caller fails over */
};

/* The engine's data of one decoded raw file. Records are made by the engine (the decoders
   and QVLumoraCreateCopy) with calloc and freed only by QVLumoraRelease, which releases
   every object the record holds: the five data fields hold Core Foundation objects, the
   reference image an image handle. A caller that builds a record for the engine (a test)
   allocates it with calloc and hands over the objects it stores in it. */
typedef struct QVLumoraData {
  CFTypeRef proxyData;       /*   0 */
  CFTypeRef sourceData;      /*   8 */
  CFTypeRef rawData;         /*  16 empty for non-raw data */
  int32_t fullFrameWidth;    /*  24 */
  int32_t fullFrameHeight;   /*  28 */
  int32_t reserved32;        /*  32 */
  float scaleFactor35mm;     /*  36 0 when the engine has none */
  CFTypeRef rawProxyData;    /*  40 set for a raw proxy */
  void* reserved48;          /*  48 */
  int32_t orientation;       /*  56 EXIF orientation 1 to 8 */
  uint8_t reserved60[44];    /*  60 */
  CFTypeRef chromaData;      /* 104 set for chroma data */
  uint8_t isRaw;             /* 112 zero for non-raw data */
  uint8_t reserved113[7];    /* 113 */
  QVImageRef referenceImage; /* 120 the lens-match reference image */
} QVLumoraData;

/* Lens description, zeroed by the caller. */
typedef struct _QVLumoraLensData {
  CFStringRef cameraMake;        /*  0 */
  CFStringRef cameraModel;       /*  8 */
  CFStringRef lensMake;          /* 16 */
  CFStringRef lensModel;         /* 24 */
  float fNumber;                 /* 32 */
  float focalLength;             /* 36 */
  float focalLength35mm;         /* 40 */
  uint8_t reserved44[4];         /* 44 */
  uint8_t lensCorrectionApplied; /* 48 set by the engine */
} _QVLumoraLensData;

/* Raw rendering parameters; the engine defines their meaning. */
typedef struct QVRAWPARAMETERS {
  uint8_t bytes[144];
} QVRAWPARAMETERS;

/* Parameters of a proxy build, zeroed and filled by the caller. */
typedef struct _QVLumoraBuildProxyParams {
  int32_t threadCount;              /*  0 */
  int32_t reserved4;                /*  4 */
  const QVRAWPARAMETERS* rawParams; /*  8 or none */
  _QVLumoraLensData* lensData;      /* 16 or none */
  QVImageRef referenceImage;        /* 24 */
  int32_t previewWidth;             /* 32 */
  int32_t previewHeight;            /* 36 */
  uint8_t previewFlag800;           /* 40 */
  uint8_t previewFlag1000;          /* 41 */
  uint8_t reserved42[6];            /* 42 */
  const void* calibration;          /* 48 a 32-byte calibration record */
  uint8_t computeMatchReference;    /* 56 */
  uint8_t computeLensMatch;         /* 57 */
  uint8_t reserved58[6];            /* 58 */
} _QVLumoraBuildProxyParams;

/* Colour data of a camera, shared with the DNG reader and writer. The first two integers
   are the camera's output size when the engine looks a camera up. */
typedef struct _QVLumoraCameraData {
  int32_t outputWidth;             /*   0 */
  int32_t outputHeight;            /*   4 */
  float cropFactor;                /*   8 the 35 mm scale factor */
  uint8_t reserved12[8];           /*  12 */
  uint8_t reserved20[4];           /*  20 */
  CFStringRef cameraMake;          /*  24 */
  CFStringRef cameraModel;         /*  32 */
  uint32_t calibrationIlluminant1; /*  40 */
  uint32_t calibrationIlluminant2; /*  44 */
  float matrices[6][9];            /*  48 colour matrix 1 first */
  int32_t blackLevelRepeatRows;    /* 264 */
  int32_t blackLevelRepeatCols;    /* 268 */
  float blackLevels[6][6];         /* 272 */
  uint32_t whiteLevel;             /* 416 */
  uint32_t value420;               /* 420 */
  uint32_t iso;                    /* 424 */
  float neutral[3];                /* 428 */
  uint32_t neutralCount;           /* 440 */
  int32_t rect[4];                 /* 444 */
  float value460;                  /* 460 */
  float pairs[3][2];               /* 464 */
  uint32_t pairCount;              /* 488 */
  uint8_t privateCalibration[36];  /* 492 */
} _QVLumoraCameraData;

/* Each function returns 0 or a code, except QVLumoraGetVersion; 1007 (cancelled) and 1068
   (not handled) are answers, not failures. Out-parameters are cleared first. Every entry
   point may be called from several threads at once. */

/* Reads the camera list and the camera sizes (text files, one camera a line: make and
   model, and for the sizes also output width, output height and 35 mm factor, separated
   by tabs; '#' starts a comment line) and checks that the ISO ranges can be read. The first successful call sets the
   engine up; later calls answer 0 and keep the first description. 1005 for a missing URL, a file's system error number,
   1006 for a malformed line. */
QV_EXPORT int QVLumoraInit(CFURLRef cameraList, CFURLRef cameraSpec, CFURLRef isoSpec);
QV_EXPORT int32_t QVLumoraGetVersion(void);
QV_EXPORT int QVLumoraDisableMatchReference(bool disable);
/* Whether the engine decodes the camera: by the make and model read from the file, or by
   make and model compared without regard to case. 1003 before QVLumoraInit. */
QV_EXPORT int QVLumoraIsCameraSupported(CFURLRef file, bool* outSupported);
QV_EXPORT int QVLumoraIsCameraModelSupported(CFStringRef make, CFStringRef model, bool* outSupported);
/* A lens-match query: the camera's and the lens's maker and model names as the photo's
   metadata gives them, and the camera's 35 mm factor; unknown fields stay empty or 0. */
typedef struct _QVLumoraLensMatch {
  CFStringRef cameraMake;
  CFStringRef cameraModel;
  CFStringRef lensMake;
  CFStringRef lensModel;
  float scaleFactor35mm;
} QVLumoraLensMatch;
/* The lens database is the system's lensfun data (its installed folder only: nothing is
   downloaded and no user folder is read), loaded once on first use. */
/* The lens model of the database that best matches the query (the camera found by its make
   and model narrows the lenses by mount and crop factor; lensfun's scoring), as a new string in
   *outLensID (NULL first): 0 and NULL when nothing matches or the query has no lens model. 1005
   for a missing argument. The strings are matched as data, never as paths or patterns. */
QV_EXPORT int QVLumoraGetLensMatch2(const QVLumoraLensMatch* query, CFStringRef* outLensID);
/* New arrays of new strings: every lens maker of the database, and the lens models of one maker
   (compared without regard to case), each sorted and without duplicates; empty arrays without a
   database or for a missing maker. */
QV_EXPORT CFArrayRef QVLumoraCreateLensMakersList(void);
QV_EXPORT CFArrayRef QVLumoraCreateLensModelsList(CFStringRef maker);
/* Whether lens-correction logging is on (off at start). */
QV_EXPORT bool QVLumoraGetLensCorrectionLogging(void);
QV_EXPORT void QVLumoraSetLensCorrectionLogging(bool on);
/* Writes a lens-data record to the log, one line a field, each beginning with the tag ("tag:
   camera MAKE MODEL", "tag: lens MAKE MODEL", "tag: f-number N", "tag: focal length F mm (35 mm:
   G mm)", "tag: lens correction applied 0|1"); names are written as data, cut at 255 bytes.
   0, or 1005 for a missing record. */
QV_EXPORT int QVLumoraDumpQVRAWLENSPARAMS(const _QVLumoraLensData* params, CFStringRef tag);
/* Replaces the database by the XML files of one folder (tests and tools: a database of their
   own); NULL goes back to the system's. 0, or 1002 when the folder holds no lens data. */
QV_EXPORT int QVLumoraSetLensDatabaseFolder(CFURLRef folder);

/* A lens profile: the database's corrections of one lens at one focal length for a frame of one
   size, as a map from the corrected frame to the recorded one. */
typedef struct _QVLumoraLensProfile* QVLumoraLensProfileRef;
typedef struct _QVLumoraLensProfileQuery {
  CFStringRef cameraMake;  /* may be NULL */
  CFStringRef cameraModel; /* may be NULL */
  CFStringRef lensMaker;   /* may be NULL */
  CFStringRef lensModel;
  float cropFactor;        /* the camera's 35 mm factor; 0: the camera's in the database, else the lens's */
  float focalLength;       /* mm */
  int32_t width, height;   /* the frame the profile maps, in pixels */
} QVLumoraLensProfileQuery;
/* 0 and a new profile in *outProfile (NULL first), or 0 and NULL when the database has no such
   lens or no distortion or fringe calibration for it. 1005 for a missing argument or a frame of
   nothing, and for a lens whose distortion would fold the frame (a radius mapped inward past a
   smaller one; logged): such a profile is never applied. */
QV_EXPORT int QVLumoraCreateLensProfile(const QVLumoraLensProfileQuery* query, QVLumoraLensProfileRef* outProfile);
/* The recorded positions of count points of one row of the corrected frame, starting at the
   pixel centre (x, y) (pixel centres lie at +0.5) and one pixel apart: six floats a point, the
   red, green and blue positions (x then y) in the same coordinates. 0, or 1005. Safe from
   several threads at once. */
QV_EXPORT int QVLumoraLensProfileMapRow(QVLumoraLensProfileRef profile, float x, float y, int32_t count, float* out);
/* The lens model the profile corrects (not retained; lives as long as the profile). */
QV_EXPORT CFStringRef QVLumoraLensProfileGetLensModel(QVLumoraLensProfileRef profile);
QV_EXPORT void QVLumoraLensProfileRelease(QVLumoraLensProfileRef profile);
/* Fills the output size and 35 mm factor of a camera listed in the camera sizes; any
   other camera gets zeros. Both answer 0. */
QV_EXPORT int QVLumoraLookupCameraData(CFStringRef make, CFStringRef model, _QVLumoraCameraData* record);
/* Fills the output size of the camera of a file LibRaw opens, whatever the camera: its visible
   area (the crop LibRaw reports), not turned; the 35 mm factor stays 0. Only the file's header
   is read. A file LibRaw cannot open gets zeros; both answer 0 (1005 for a missing argument). */
QV_EXPORT int QVLumoraLookupFileCameraData(CFURLRef file, _QVLumoraCameraData* record);

/* Camera files, over LibRaw, for the cameras of the camera list only (others, and files LibRaw
   cannot read, answer 1068); images come back as the sensor stores them, never turned.
   QVLumoraDecode3: the whole frame rendered with the camera's white balance into ProPhoto RGB,
   gamma 2.2 without toe, 16 bits (an opaque alpha channel when asked); no lens is corrected,
   so the lens record's applied byte is 0.
   QVLumoraDecodeForGPU: a record whose source data is the visible sensor mosaic (one native
   16-bit sample per site), raw data the file's bytes, with the frame's size, the camera's
   orientation (EXIF) and the camera's 35 mm factor from the camera sizes (0 when not listed).
   QVLumoraBuildProxy4: a half-size render scaled down to fit the requested size, and such a
   record; QVLumoraBuildProxy3 the image alone. QVLumoraBuildProxyFromData: a half-size render
   again from a record's raw data (1068 for a record without it). */
QV_EXPORT int QVLumoraDecode3(CFURLRef file, int32_t threadCount, bool addTransparency, QVImageRef referenceImage,
                              const void* calibration, const QVRAWPARAMETERS* rawParams, _QVLumoraLensData* lens,
                              QVProgressRef progress, QVImageRef* outImage);
QV_EXPORT int QVLumoraDecodeForGPU(CFURLRef file, int32_t threadCount, QVImageRef referenceImage,
                                   bool computeMatchReference, bool computeLensMatch, const void* calibration,
                                   QVProgressRef progress, QVLumoraData** outData);
QV_EXPORT int QVLumoraBuildProxy3(CFURLRef file, const _QVLumoraBuildProxyParams* params, QVProgressRef progress,
                                  QVImageRef* outImage);
QV_EXPORT int QVLumoraBuildProxy4(CFURLRef file, const _QVLumoraBuildProxyParams* params, QVProgressRef progress,
                                  QVImageRef* outImage, QVLumoraData** outData);
QV_EXPORT int QVLumoraBuildProxyFromData(QVLumoraData* data, int32_t value, const QVRAWPARAMETERS* rawParams,
                                         QVProgressRef progress, QVImageRef* outImage);

/* The scene-referred decode for the develop renderer, over LibRaw, of any file LibRaw reads
   (listed camera or not; others 1068). The frame and the camera's colour: */
typedef struct _QVLumoraSceneInfo {
  int32_t fullWidth;        /* the visible frame of the full decode, not turned */
  int32_t fullHeight;
  int32_t width;            /* the decoded image's size (the frame, or LibRaw's half size) */
  int32_t height;
  int32_t orientation;      /* EXIF orientation 1 to 8 */
  int32_t halfSize;         /* 1 for the half-size decode */
  int32_t asShotValid;      /* 0 when the file's as-shot white was unusable (see below) */
  int32_t hasCameraMatrix;  /* 0 when LibRaw knows no colour matrix for the camera */
  float multipliers[3];     /* the white-balance multipliers the image carries, the smallest 1 */
  float cameraFromXYZ[9];   /* XYZ to camera RGB (LibRaw's cam_xyz; for DNG files the colour
                               matrix LibRaw's rgb_cam was made from), row by row */
  float rgbFromCamera[9];   /* balanced camera RGB to linear sRGB (LibRaw's rgb_cam) */
  /* The camera and lens as the file names them (UTF-8, NUL-terminated, empty when unknown),
     the focal length in mm and the f-number (0 when unknown). */
  char cameraMake[64];
  char cameraModel[64];
  char lensMake[64];
  char lensModel[128];
  float focalLength;
  float fNumber;
  int32_t sensorDataMissing; /* 1 when the file cannot hold the sensor it names (see below) */
} QVLumoraSceneInfo;
/* QVLumoraGetSceneInfo: the header only (the multipliers as the decode applies them), with
   sensorDataMissing 1 for a file that names no place for its sensor data or is far too short to
   hold it (previews only: its decode cannot succeed).
   QVLumoraDecodeScene: unpacked and demosaiced (AHD; with halfSize LibRaw's half-size decode,
   each 2 x 2 block of sites one pixel), black subtracted, the file's as-shot multipliers applied
   with LibRaw's normalisation (the smallest 1; an as-shot white that is zero or negative gives
   the camera's own multipliers, else 1, 1, 1, and asShotValid 0), raw white at 65535, where
   every clipped channel ends; no highlight recovery, brightening, colour matrix or curve; never
   turned. One 16-bit three-channel RGB image in paged tiles (one reference for the caller).
   The frame is checked against the pixel limit before anything is unpacked (1002). Opens are
   serialised as everywhere in the engine; the demosaic runs outside that lock. 1005 for a
   missing argument, 1007 when cancelled, LibRaw's failure as the engine's code. */
QV_EXPORT int QVLumoraGetSceneInfo(CFURLRef file, QVLumoraSceneInfo* outInfo);
/* Options of the scene decode, or-ed: kQVLumoraSceneRemoveHotPixels mends isolated hot sites of
   a Bayer mosaic (far above all eight same-colour neighbours) before the demosaic. */
enum { kQVLumoraSceneRemoveHotPixels = 1 };
QV_EXPORT int QVLumoraDecodeScene(CFURLRef file, bool halfSize, uint32_t options, int32_t threadCount,
                                  QVProgressRef progress, QVImageRef* outImage, QVLumoraSceneInfo* outInfo);

/* An independent copy: the same values, each object retained once more. 1005 for a
   missing argument, 1002 without memory. */
QV_EXPORT int QVLumoraCreateCopy(const QVLumoraData* data, QVLumoraData** outCopy);
/* Releases the record's objects and frees it; 1005 for none. */
QV_EXPORT int QVLumoraRelease(QVLumoraData* data);

/* Linear camera RGB (a 16-bit image of three colour channels or more) rendered through the
   info's description (QVLumoraLinearBlob.h): gains, matrix to linear ProPhoto RGB, clipped to
   the full scale and encoded with gamma 2.2, into a new 16-bit RGB image of the same bounds.
   The fourth argument is the add-transparency flag: 1 adds an alpha channel (the source's,
   else opaque), any other value gives three channels. 1005 for a missing argument, 1006 for a missing or malformed
   description, 1020 for another kind of image, 1007 when the progress is cancelled. */
QV_EXPORT int QVLumoraDecodeLinearRGB(QVImageRef image, QVLinearImageInfoRef info, int32_t threadCount,
                                      int32_t transparencyOrDepth, QVProgressRef progress, QVImageRef* outImage);
/* A new record wrapping the image for a renderer: proxy data is the info's description
   (retained), source data a CFData of the image's 16-bit samples (rows packed, channels
   interleaved, native byte order), the full frame its size, orientation 1, not raw. Errors
   as for QVLumoraDecodeLinearRGB. */
QV_EXPORT int QVLumoraDecodeForGPULinearRGB(QVImageRef image, QVProgressRef progress, QVLinearImageInfoRef info,
                                            QVLumoraData** outData);
/* Sensor mosaics and 16-bit RGB images (an alpha channel is left alone).
   QVLumoraConvertCFAToChroma: a bilinear demosaic of the mosaic, the first plane of the info's
   image (16-bit), into the first three channels.
   QVLumoraFillChromaWithCFA: the stored form of a sensor layer: the first channel takes the
   mosaic's own samples, the second and third the demosaiced green and blue, so that the image
   carries its sensor data and QVLumoraConvertCFAToChroma of its first plane gives it back.
   The mosaic is the info's image, else the record's source data when the record is raw: one
   native 16-bit sample per site of the full frame.
   The info's pattern names the filter colours of the mosaic's top-left 2 x 2 sites:
     0 RGGB, 1 GRBG, 2 GBRG, 3 BGGR (other values 1006).
   An image of the mosaic's size is filled in the sensor's geometry; with orientation 5 to 8
   in the info an image of the mosaic's turned size is filled turned upright as that EXIF
   orientation says; any other size gives 1006. 1026 when there is no mosaic, 1020 for an
   image that is not 16-bit RGB, 1005 for a missing info or image, 1007 when cancelled. */
QV_EXPORT int QVLumoraFillChromaWithCFA(QVLumoraData* data, QVCFAImageInfoRef info, int32_t threadCount,
                                        QVProgressRef progress, QVImageRef image);
QV_EXPORT int QVLumoraConvertCFAToChroma(QVLumoraData* data, QVCFAImageInfoRef info, int32_t threadCount,
                                         QVProgressRef progress, QVImageRef image);
/* Between a DNG camera record and the linear description: colour matrix 1 (XYZ to camera)
   and the neutral values on one side, the camera-to-ProPhoto matrix and gains (1 / neutral) on
   the other, so that one undoes the other. PopulateCameraData also sets 3 neutral values, the
   white level of the description's depth, and the illuminants, matrices 2 to 6 and private
   calibration values the description carries (a version 1 description: illuminant D50 (23),
   identity matrices, zero private values); PopulateLinearImageInfo takes the depth from the
   white level, carries those fields of the record and replaces the info's description. 1006 for
   a malformed description, a record without three positive neutral values or a singular matrix. */
QV_EXPORT int QVLumoraPopulateCameraData(QVLinearImageInfoRef info, _QVLumoraCameraData* record);
QV_EXPORT int QVLumoraPopulateLinearImageInfo(const _QVLumoraCameraData* record, const _QVLumoraLensData* lens,
                                              QVLinearImageInfoRef info);
/* Releases the make and model strings of the record and clears them; 1005 for none. */
QV_EXPORT int QVLumoraReleaseCameraData(_QVLumoraCameraData* record);
/* Fills the 36-byte linearisation area of a DNG metadata record (QVLumoraLinearization.h):
   the curve of the colour-space code ('srgb', '1998' gamma 563/256, 'prop' 1.8, 'pp22' 2.2;
   others 1025), the direction (0 encoded samples, 1 camera-linear data; others 1005) and the
   depth (1 to 16, else 1005). */
QV_EXPORT int QVLumoratCreateLinearizationTable(int32_t direction, uint32_t colorSpace, int32_t depth, void* area);

QV_EXTERN_C_END

#endif
