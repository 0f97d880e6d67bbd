/* The options of one image read or write (what the caller wants, and what the reader did),
   the lens record that options carry to the raw engine, and the lens-data override. */
#ifndef QVDOCUMENT_QVIMAGEFORMATOPTIONS_H
#define QVDOCUMENT_QVIMAGEFORMATOPTIONS_H

#include <CoreFoundation/CFString.h>

#include "QVDocumentTypes.h"
#include "QVImage.h"
#include "QVImageRecordTypes.h"

QV_EXTERN_C_BEGIN

typedef struct __QVImageFormatOptions* QVImageFormatOptionsRef;
typedef struct __QVImageFormatLensData* QVImageFormatLensDataRef;
/* Raw rendering parameters of the raw engine, passed through unchanged. */
struct QVRAWPARAMETERS;

/* The camera raw reader wanted on the way in, the one that read on the way out. */
typedef int32_t QVImageFormatImplementation;
enum {
  kQVImageFormatImplementationAny = 0,
  kQVImageFormatImplementationLibRaw = 1,
  kQVImageFormatImplementationSystem = 2,
  kQVImageFormatImplementationRawEngine = 3,
  kQVImageFormatImplementationDNG = 4
};

/* 0 lets each writer choose. */
typedef int32_t QVImageFormatCompressType;
enum {
  kQVImageFormatCompressJPEG = 201,
  kQVImageFormatCompressJPEG2000 = 202,
  kQVImageFormatCompressZIP = 204,
  kQVImageFormatCompressLZW = 205
};

/* Bits of the preview types. */
enum {
  kQVPreviewAny = 0x001,
  kQVPreviewMetaData = 0x002,
  kQVPreviewRequestedSize = 0x004,
  kQVPreviewThumbnail = 0x008,
  kQVPreviewFullSize = 0x020,
  kQVPreviewFromExtraction = 0x040,
  kQVPreviewDNGLayerComposite = 0x080,
  kQVPreviewMetaDataOnly = 0x100,
  kQVPreviewRawProxy = 0x200,
  kQVPreviewNoSidecar = 0x400,
  kQVPreviewEngineFlag800 = 0x800,
  kQVPreviewEngineFlag1000 = 0x1000
};

/* Standard colour profile codes. */
enum {
  kQVProfileSRGB = 0x73726762,      /* 'srgb' */
  kQVProfileAdobeRGB = 0x31393938,  /* '1998' */
  kQVProfileProPhoto = 0x70726f70,  /* 'prop' */
  kQVProfileProPhoto22 = 0x70703232 /* 'pp22' */
};

enum { kQVCalibrationInfoSize = 32 };

/* A new object with the defaults: JPEG quality 100, thread count 1, convert proxy to full
   size on, colour profile 'srgb', everything else 0 or none. One reference. */
QV_EXPORT QVImageFormatOptionsRef QVImageFormatOptionsCreate(void);
QV_EXPORT void QVImageFormatOptionsRetain(QVImageFormatOptionsRef options);
QV_EXPORT void QVImageFormatOptionsRelease(QVImageFormatOptionsRef options);

/* Accessors of the options. A missing handle is logged (1005; not for the reference image,
   lens correction data and the two match switches); getters then answer 0, false or none
   and setters do nothing. Retained values: setters retain the new value and release the
   old one, getters lend. */
#define QV_IMAGE_FORMAT_OPTION(Type, Name)                                       \
  QV_EXPORT Type QVImageFormatOptionsGet##Name(QVImageFormatOptionsRef options); \
  QV_EXPORT void QVImageFormatOptionsSet##Name(QVImageFormatOptionsRef options, Type value);
QV_IMAGE_FORMAT_OPTION(int32_t, JpegQuality)
QV_IMAGE_FORMAT_OPTION(int32_t, CompositeOnly)
QV_IMAGE_FORMAT_OPTION(int32_t, Load15Bit)
QV_IMAGE_FORMAT_OPTION(int32_t, AddTransparency)
QV_IMAGE_FORMAT_OPTION(int32_t, NormalizePSDLayerMasks)
QV_IMAGE_FORMAT_OPTION(int32_t, MetaDataOnly)
QV_IMAGE_FORMAT_OPTION(int32_t, NoMetaData)
QV_IMAGE_FORMAT_OPTION(int32_t, Load16Bit)
QV_IMAGE_FORMAT_OPTION(int32_t, PreviewTypes)
QV_IMAGE_FORMAT_OPTION(int32_t, AlwaysLoadComposite)
QV_IMAGE_FORMAT_OPTION(int32_t, SkipThumbnail)
QV_IMAGE_FORMAT_OPTION(QVMetaDataOrientation, Orientation)
QV_IMAGE_FORMAT_OPTION(QVMetaDataOrientation, CameraOrientation)
QV_IMAGE_FORMAT_OPTION(int32_t, ThreadCount)
QV_IMAGE_FORMAT_OPTION(QVImageFormatImplementation, Implementation)
QV_IMAGE_FORMAT_OPTION(int32_t, ConvertProxyToFullSize)
QV_IMAGE_FORMAT_OPTION(_QVSize, RequestedPreviewSize)
/* A whole-file read that may decode reduced (0 x 0, the default: at full size): the JPEG reader
   decodes at the smallest of 1/2, 1/4 and 1/8 whose picture still covers the box both ways round,
   with the accurate transform, and the document is that picture (its bounds too); a picture too
   small for a half covering it, and every other reader, decode at full size. */
QV_IMAGE_FORMAT_OPTION(_QVSize, ReducedDecodeBox)
QV_IMAGE_FORMAT_OPTION(bool, LoadGPUData)
QV_IMAGE_FORMAT_OPTION(struct QVRAWPARAMETERS*, RawParams) /* borrowed, never owned */
QV_IMAGE_FORMAT_OPTION(QVImageDataSourceType, DataSourceType)
QV_IMAGE_FORMAT_OPTION(int32_t, ColorProfile)
QV_IMAGE_FORMAT_OPTION(QVImageRef, RefImage)
QV_IMAGE_FORMAT_OPTION(CFStringRef, CameraModel)
QV_IMAGE_FORMAT_OPTION(CFStringRef, CameraMake)
QV_IMAGE_FORMAT_OPTION(QVImageFormatCompressType, CompressType)
QV_IMAGE_FORMAT_OPTION(bool, LoadCompleteSmartPhoto)
QV_IMAGE_FORMAT_OPTION(bool, ComputeLensMatch)
QV_IMAGE_FORMAT_OPTION(bool, ComputeMatchRef)
#undef QV_IMAGE_FORMAT_OPTION

/* A consumer of the decoded rows (QVImage.h's row sink): a reader that writes its image's rows
   once, top to bottom, with no turn to make after them (JPEG, PNG without interlacing, TIFF of
   interleaved samples), decodes into a row sink that hands them to callback as they come, so the
   read holds a band of rows, not the image; the document's layer then holds that sink, whose
   rows are gone. Other reads ignore it and the document holds its image as always: the callback
   never runs. Only the read the options are handed to uses it (not the embedded previews or
   thumbnails read on its way). NULL (the default) turns it off. */
QV_EXPORT void QVImageFormatOptionsSetRowSink(QVImageFormatOptionsRef options, QVImageRowSinkCallback callback,
                                              void* refCon);

/* A producer of the rows a save writes, for a save that starts before its pixels are all made: the
   writer calls it with the rows of its layer's image it is about to read (firstRow from the
   image's top, count rows), top to bottom, each row once, and reads them once it returns 0; any
   other answer fails the save (no file is left under the target's name). What the writer makes of
   the whole image (the image resources' thumbnail) it makes after the last row. Only writers that
   read their rows once in order take one (TIFF); a save of another type with a producer set is
   refused with 1025. NULL (the default) turns it off. */
typedef int (*QVImageRowSourceCallback)(QVImageRef image, int32_t firstRow, int32_t count, void* refCon);
QV_EXPORT void QVImageFormatOptionsSetRowSource(QVImageFormatOptionsRef options, QVImageRowSourceCallback callback,
                                                void* refCon);

/* The 32-byte calibration record, copied in or out. */
QV_EXPORT void QVImageFormatOptionsGetCalibrationInfo(QVImageFormatOptionsRef options, void* outInfo);
QV_EXPORT void QVImageFormatOptionsSetCalibrationInfo(QVImageFormatOptionsRef options, const void* info);
/* Borrowed; NULL for a missing handle. */
QV_EXPORT QVImageFormatLensDataRef QVImageFormatOptionsGetLensCorrectionData(QVImageFormatOptionsRef options);
/* 0, or 1005 (logged) for a missing handle. */
QV_EXPORT int QVImageFormatOptionsSetLensCorrectionData(QVImageFormatOptionsRef options, QVImageFormatLensDataRef data);

/* New lens records (one reference) with copies of the names; a missing out pointer or a
   parameter of 0 gives 1005 (logged) and no record. */
QV_EXPORT int QVImageFormatCreateLensCorrectionData(CFStringRef lensMake, CFStringRef lensModel,
                                                    QVImageFormatLensDataRef* outData, float p1, float p2, float p3);
QV_EXPORT int QVImageFormatCreateLensCorrectionData2(CFStringRef cameraMake, CFStringRef cameraModel,
                                                     CFStringRef lensMake, CFStringRef lensModel,
                                                     QVImageFormatLensDataRef* outData, float p1, float p2, float p3);
/* Borrowed names and the parameters; out pointers may be NULL. 1005 (logged) without a record. */
QV_EXPORT int QVImageFormatGetLensCorrectionData(QVImageFormatLensDataRef data, CFStringRef* outLensMake,
                                                 CFStringRef* outLensModel, float* outP1, float* outP2, float* outP3);
QV_EXPORT int QVImageFormatGetLensCorrectionData2(QVImageFormatLensDataRef data, CFStringRef* outCameraMake,
                                                  CFStringRef* outCameraModel, CFStringRef* outLensMake,
                                                  CFStringRef* outLensModel, float* outP1, float* outP2, float* outP3);
/* Nothing for NULL. */
QV_EXPORT void QVImageFormatRetainLensCorrectionData(QVImageFormatLensDataRef data);
QV_EXPORT void QVImageFormatReleaseLensCorrectionData(QVImageFormatLensDataRef data);

/* The application's chance to replace the lens names found in a file and give the six
   raw parameters to use instead: true with two new strings (the caller releases them) and
   the six values, or false. */
typedef bool (*QVImageFormatLensDataOverrideCB)(CFStringRef lensMake, CFStringRef lensModel, CFStringRef* outLensMake,
                                                CFStringRef* outLensModel, float outValues[6]);
/* One callback for the process; NULL removes it. */
QV_EXPORT void QVImageFormatSetLensDataOverrideCB(QVImageFormatLensDataOverrideCB callback);
/* Whether a callback is set (asking without one is logged). */
QV_EXPORT bool QVImageFormatHasLensDataOverrideCB(void);
/* The callback's answer. Out values are cleared first. Without a callback 1006 is logged
   and the answer is false; a missing lens make or model logs 1026 and answers false. */
QV_EXPORT bool QVImageFormatGetLensDataOverrideCopy(CFStringRef lensMake, CFStringRef lensModel,
                                                    CFStringRef* outLensMake, CFStringRef* outLensModel,
                                                    float outValues[6]);

QV_EXTERN_C_END

#endif
