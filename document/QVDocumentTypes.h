/* Result codes and shared scalar types of the document framework's C interface.
   Every public header of the document framework includes this one. */
#ifndef QVDOCUMENT_QVDOCUMENTTYPES_H
#define QVDOCUMENT_QVDOCUMENTTYPES_H

#include "QVCoreTypes.h"

/* Codes of the document framework, beside the core's own. */
enum {
  kQVDocErrNoReaderOrDocument = 1026, /* no reader or writer for a type, or a missing document */
  kQVDocErrShortData = 1004,          /* too few planes or short data */
  kQVDocErrJPEGSegments = 1027,       /* a JPEG segment stream that cannot be parsed */
  kQVDocErrTiffRange = 1029,          /* a TIFF count or offset beyond the data, or a date out of range */
  kQVDocErrTiffPhotometric = 1052,    /* a TIFF photometric interpretation that is not read */
  kQVDocErrRawEngineDeclines = 1068,  /* the raw engine does not handle the file: fail over */
  kQVDocErrDamaged = 1083             /* the file's data is damaged: refused, or read as far as it goes */
};

/* Handles of the document framework: each is the address of the object behind it. */
typedef struct __QVDoc* QVDocRef;
typedef struct __QVLayer* QVLayerRef;
typedef struct __QVMask* QVMaskRef;
typedef struct __QVChannel* QVChannelRef;
typedef struct __QVAlpha* QVAlphaRef;
typedef struct __QVSelection* QVSelectionRef;
typedef struct __QVLayerSmartInfo* QVLayerSmartInfoRef;
typedef struct __QVLayerSmartItem* QVLayerSmartItemRef;
typedef struct __QVDocRawData* QVDocRawDataRef;
typedef struct __QVDocPhotoSettings* QVDocPhotoSettingsRef;
typedef struct __QVMetaData* QVMetaDataRef;
/* EXIF orientation codes 1 to 8; 0 means not set. */
typedef int32_t QVMetaDataOrientation;
/* Where a metadata field comes from; Global holds the effective value. */
typedef int32_t QVMetaDataNameSpace;
enum {
  kQVMetaDataNameSpaceUnknown = 0,
  kQVMetaDataNameSpaceGlobal = 1,
  kQVMetaDataNameSpaceEXIF = 2,
  kQVMetaDataNameSpaceTIFF = 3,
  kQVMetaDataNameSpaceIPTCIIM = 4,
  kQVMetaDataNameSpaceIPTC = 5,
  kQVMetaDataNameSpaceGPS = 6,
  kQVMetaDataNameSpaceXMP = 7,
  kQVMetaDataNameSpacePhotoshop = 8,
  kQVMetaDataNameSpacePhotomechanic = 9,
  kQVMetaDataNameSpaceZarvo = 10,
  kQVMetaDataNameSpaceGPano = 11,
  kQVMetaDataNameSpacePLUS = 12
};
typedef struct QVLumoraData QVLumoraData;

/* Pixel-carrying parts of a document, chosen by kind (and a layer identifier). */
typedef int32_t QVImageType;
enum {
  kQVImageTypeLayer = 1,
  kQVImageTypeSelection = 2,
  kQVImageTypeNewSelection = 3,
  kQVImageTypeAlpha = 4,
  kQVImageTypeLayerMask = 5
};

/* Document options: 2 promotes an 8-bit document to 16 bits; 1 and 3 are carried only. */
typedef int32_t QVDocOption;

/* What a channel holds. */
typedef int32_t QVChannelType;
enum { kQVChannelColor = 1, kQVChannelAlpha = 2, kQVChannelLayerMask = 3, kQVChannelTransparency = 4 };

/* A layer's content kind, carried as it is. */
typedef int32_t QVLayerContent;

/* Rotation directions: 0 and 1 none, 2 a quarter turn clockwise, 3 counter-clockwise, 4 a half turn. */
typedef int32_t QVCoreRotateDirection;

#endif
