/* The image document handle: creation, copies, fields, layers, parts by kind, raw data,
   whole-document operations and the information dictionary form. */
#ifndef QVDOCUMENT_QVDOC_H
#define QVDOCUMENT_QVDOC_H

#include <CoreFoundation/CoreFoundation.h>

#include "QVColorProfile.h"
#include "QVDocumentTypes.h"
#include "QVImage.h"
#include "QVProgress.h"

QV_EXTERN_C_BEGIN

/* Rules of the family: Create and Copy functions (and QVDocGetInfoCopy, QVDocGetAllPreviews,
   QVDocGetAllSmartItemPluginIDsCopy, QVDocCreateSmartRSRC, the path of QVDocGetInProgress)
   hand out a new reference; other getters lend; setters of objects retain the new object and release the old one.
   A missing document is logged (1005): setters then do nothing, functions with a code
   return 1005 and getters their default (none, 0, false or an empty rectangle). No C++
   exception crosses these functions. */

/* ---- creation, copies, references ---- */
QV_EXPORT QVDocRef QVDocCreate(void);
/* The mode follows colour space and depth, then planes, density and bounds are stored. */
QV_EXPORT QVDocRef QVDocCreateWithParams(_QVRect bounds, int32_t colorSpace, int32_t depth, int32_t planes,
                                         int32_t densityUnit, double densityX, double densityY);
/* A new document read from its information dictionary; it never fails: a dictionary that is
   refused (1006 logged) gives an empty document, as QVDocCreate would. */
QV_EXPORT QVDocRef QVDocCreateWithInfo(CFDictionaryRef info);
QV_EXPORT QVDocRef QVDocRetain(QVDocRef doc);
QV_EXPORT void QVDocRelease(QVDocRef doc);
QV_EXPORT int QVDocCreateCopy(QVDocRef doc, QVDocRef* outCopy);
QV_EXPORT int QVDocCreateShallowCopy(QVDocRef doc, QVDocRef* outCopy);
QV_EXPORT int QVDocCreateEmptyLayerDoc(QVDocRef doc, QVDocRef* outDoc);
QV_EXPORT int QVDocCreateNormalizedDoc(QVDocRef doc, bool force, QVDocRef* outDoc);
/* A missing document logs and returns 1026; the out-parameter is emptied first. */
QV_EXPORT int QVDocCreateProxyDoc(QVDocRef doc, QVDocRef* outDoc, float scale);
QV_EXPORT int QVDocCreateFullSizeProxyDoc(QVDocRef doc, QVDocRef* outDoc);
/* 1026 (logged) when the source, the settings or the image is missing. */
QV_EXPORT int QVDocCreateSmartPhotoDoc(QVDocRef source, QVDocPhotoSettingsRef settings, QVImageRef image,
                                       QVColorProfileRef profile, QVDocRef* outDoc);

/* ---- fields ---- */
QV_EXPORT void QVDocSetName(QVDocRef doc, CFStringRef name);
QV_EXPORT CFStringRef QVDocGetName(QVDocRef doc);
/* Also makes the URL's last path component the name. */
QV_EXPORT void QVDocSetPath(QVDocRef doc, CFURLRef path);
QV_EXPORT CFURLRef QVDocGetPath(QVDocRef doc);
QV_EXPORT int16_t QVDocGetImageMode(QVDocRef doc);
QV_EXPORT void QVDocSetImageMode(QVDocRef doc, int16_t mode);
QV_EXPORT void QVDocSetImageMode2(QVDocRef doc, int32_t colorSpace, int32_t depth);
QV_EXPORT int32_t QVDocGetImagePlanes(QVDocRef doc);
QV_EXPORT void QVDocSetImagePlanes(QVDocRef doc, int32_t planes);
QV_EXPORT int32_t QVDocGetColBytes(QVDocRef doc);
QV_EXPORT void QVDocSetColBytes(QVDocRef doc, int32_t colBytes);
QV_EXPORT int32_t QVDocGetRowBytes(QVDocRef doc);
QV_EXPORT void QVDocSetRowBytes(QVDocRef doc, int32_t rowBytes);
QV_EXPORT void QVDocSetBounds(QVDocRef doc, _QVRect bounds);
QV_EXPORT _QVRect QVDocGetBounds(QVDocRef doc);
QV_EXPORT int32_t QVDocGetDensityUnit(QVDocRef doc);
QV_EXPORT void QVDocSetDensityUnit(QVDocRef doc, int32_t unit);
QV_EXPORT double QVDocGetDensityX(QVDocRef doc);
QV_EXPORT void QVDocSetDensityX(QVDocRef doc, double density);
QV_EXPORT double QVDocGetDensityY(QVDocRef doc);
QV_EXPORT void QVDocSetDensityY(QVDocRef doc, double density);
QV_EXPORT uint8_t QVDocGetSizeUnitX(QVDocRef doc);
QV_EXPORT void QVDocSetSizeUnitX(QVDocRef doc, uint8_t unit);
QV_EXPORT uint8_t QVDocGetSizeUnitY(QVDocRef doc);
QV_EXPORT void QVDocSetSizeUnitY(QVDocRef doc, uint8_t unit);
QV_EXPORT int32_t QVDocGetInTileWidth(QVDocRef doc);
QV_EXPORT void QVDocSetInTileWidth(QVDocRef doc, int32_t width);
QV_EXPORT int32_t QVDocGetInTileHeight(QVDocRef doc);
QV_EXPORT void QVDocSetInTileHeight(QVDocRef doc, int32_t height);
QV_EXPORT int32_t QVDocGetOutTileWidth(QVDocRef doc);
QV_EXPORT void QVDocSetOutTileWidth(QVDocRef doc, int32_t width);
QV_EXPORT int32_t QVDocGetOutTileHeight(QVDocRef doc);
QV_EXPORT void QVDocSetOutTileHeight(QVDocRef doc, int32_t height);
QV_EXPORT int32_t QVDocGetPlaneBytes(QVDocRef doc);
QV_EXPORT void QVDocSetPlaneBytes(QVDocRef doc, int32_t planeBytes);
QV_EXPORT void QVDocSetFilterRect(QVDocRef doc, _QVRect rect);
QV_EXPORT _QVRect QVDocGetFilterRect(QVDocRef doc);
QV_EXPORT int16_t QVDocGetHaveMask(QVDocRef doc);
QV_EXPORT void QVDocSetHaveMask(QVDocRef doc, int16_t haveMask);
QV_EXPORT void QVDocSetImageFormat(QVDocRef doc, int32_t format);
QV_EXPORT int32_t QVDocGetImageFormat(QVDocRef doc);
QV_EXPORT int32_t QVDocGetSelectionDoc(QVDocRef doc);
QV_EXPORT void QVDocSetSelectionDoc(QVDocRef doc, int32_t selectionDoc);
QV_EXPORT void QVDocSetStatus(QVDocRef doc, int32_t status);
QV_EXPORT int32_t QVDocGetStatus(QVDocRef doc);
/* Damage the reader met in the file it read: 0 for none, else kQVDocErrDamaged. Such a document
   holds what could be read (the rest of its pixels stays as the format fills it); the reader
   logged the damage once. */
QV_EXPORT int32_t QVDocGetReadDamage(QVDocRef doc);
QV_EXPORT QVDocOption QVDocGetOptions(QVDocRef doc);
QV_EXPORT void QVDocSetOptions(QVDocRef doc, QVDocOption option);
/* The mode's depth when none was stored. */
QV_EXPORT int32_t QVDocGetOriginalDepth(QVDocRef doc);
QV_EXPORT void QVDocSetOriginalDepth(QVDocRef doc, int32_t depth);
QV_EXPORT void QVDocSetLensCorrectionBurned(QVDocRef doc, bool burned);
QV_EXPORT bool QVDocGetLensCorrectionBurned(QVDocRef doc);
QV_EXPORT bool QVDocGetScaledProxy(QVDocRef doc);
QV_EXPORT void QVDocSetScaledProxy(QVDocRef doc, bool scaledProxy);
QV_EXPORT bool QVDocGetSmartPhoto(QVDocRef doc);
QV_EXPORT void QVDocSetSmartPhoto(QVDocRef doc, bool smartPhoto);
QV_EXPORT QVDocRef QVDocGetChildDoc(QVDocRef doc);
QV_EXPORT void QVDocSetChildDoc(QVDocRef doc, QVDocRef child);
QV_EXPORT void QVDocSetOrigRect100(QVDocRef doc, _QVRect rect);
QV_EXPORT _QVRect QVDocGetOrigRect100(QVDocRef doc);
QV_EXPORT void QVDocSetPhotoSettings(QVDocRef doc, QVDocPhotoSettingsRef settings);
QV_EXPORT QVDocPhotoSettingsRef QVDocGetPhotoSettings(QVDocRef doc);
/* Returns the previous target layer. */
QV_EXPORT QVLayerRef QVDocSetTargetLayer(QVDocRef doc, QVLayerRef layer);
QV_EXPORT void QVDocSetAlphaGroup(QVDocRef doc, QVAlphaRef alpha);
QV_EXPORT QVAlphaRef QVDocGetAlphaGroup(QVDocRef doc);
QV_EXPORT void QVDocSetSelection(QVDocRef doc, QVSelectionRef selection);
QV_EXPORT QVSelectionRef QVDocGetSelection(QVDocRef doc);
QV_EXPORT void QVDocSetNewSelection(QVDocRef doc, QVSelectionRef selection);
QV_EXPORT QVSelectionRef QVDocGetNewSelection(QVDocRef doc);
QV_EXPORT void QVDocSetSelectionPath(QVDocRef doc, CFDataRef path);
QV_EXPORT CFDataRef QVDocGetSelectionPath(QVDocRef doc);
QV_EXPORT void QVDocSetSelectionPathTreatment(QVDocRef doc, int32_t treatment);
QV_EXPORT int32_t QVDocGetSelectionPathTreatment(QVDocRef doc);
QV_EXPORT QVColorProfileRef QVDocGetColorProfile(QVDocRef doc);
/* No pixel changes. */
QV_EXPORT void QVDocSetColorProfile(QVDocRef doc, QVColorProfileRef profile);
QV_EXPORT QVMetaDataRef QVDocGetMetaData(QVDocRef doc);
QV_EXPORT void QVDocSetMetaData(QVDocRef doc, QVMetaDataRef metaData);
QV_EXPORT void QVDocSetCompositeImage(QVDocRef doc, QVImageRef image);
QV_EXPORT QVImageRef QVDocGetCompositeImage(QVDocRef doc);
QV_EXPORT void QVDocSetThumbnail(QVDocRef doc, QVImageRef image);
QV_EXPORT QVImageRef QVDocGetThumbnail(QVDocRef doc);
QV_EXPORT void QVDocSetIntermediatePreview(QVDocRef doc, QVImageRef image);
QV_EXPORT QVImageRef QVDocGetIntermediatePreview(QVDocRef doc);
QV_EXPORT void QVDocSetFullSizePreview(QVDocRef doc, QVImageRef image);
QV_EXPORT QVImageRef QVDocGetFullSizePreview(QVDocRef doc);

/* ---- raw data ---- */
/* Lends the record (or none) and returns 0; 1005 (logged) for a missing argument. */
QV_EXPORT int QVDocGetRawData(QVDocRef doc, QVDocRawDataRef* outRawData);
QV_EXPORT int QVDocSetRawData(QVDocRef doc, QVDocRawDataRef rawData);
/* False first; true when the raw data has both its proxy and its source. */
QV_EXPORT int QVDocGetStagedForGPU(QVDocRef doc, bool* outStaged);
QV_EXPORT bool QVDocIsRaw(QVDocRef doc);

/* ---- derived answers ---- */
QV_EXPORT bool QVDocGetValid(QVDocRef doc);
QV_EXPORT int32_t QVDocGetDepth(QVDocRef doc);
QV_EXPORT int32_t QVDocGetColorSpaceType(QVDocRef doc);
QV_EXPORT int32_t QVDocGetImagePlanesFromMode(int32_t mode);
QV_EXPORT int32_t QVDocGetPlaneBytesFromMode(int32_t mode);
QV_EXPORT int32_t QVDocExifToLocalDensityUnits(int32_t exifUnit);
QV_EXPORT int32_t QVDocLocalToExifDensityUnits(int32_t densityUnit);
QV_EXPORT int32_t QVDocGetImageCount(QVDocRef doc);
QV_EXPORT int QVDocGetTileInfo(QVDocRef doc, int32_t* outColumns, int32_t* outRows);
QV_EXPORT int64_t QVDocGetUncompressedSize(QVDocRef doc);
/* A new list (the caller releases it) lending the thumbnail, intermediate and full-size
   previews that exist, in that order. */
QV_EXPORT CFArrayRef QVDocGetAllPreviews(QVDocRef doc);
QV_EXPORT QVImageRef QVDocGetBestPreview(QVDocRef doc);
QV_EXPORT QVImageRef QVDocGetCompositeOrFirstLayerImage(QVDocRef doc);
QV_EXPORT bool QVDocGetQVPhoto(QVDocRef doc);
QV_EXPORT bool QVDocGetScaledProxyNonRaw(QVDocRef doc);
QV_EXPORT bool QVDocIsSmart(QVDocRef doc);
QV_EXPORT CFArrayRef QVDocGetAllSmartItemPluginIDsCopy(QVDocRef doc);
/* The files being read (process-wide): the format layer adds each file it reads with the
   reading thread and removes it afterwards; removing takes the first entry of that thread and
   path. A URL whose path does not convert to at most 1024 bytes is not listed. */
QV_EXPORT void QVDocAddInProgress(CFURLRef url, uint64_t thread);
QV_EXPORT void QVDocRemoveInProgress(CFURLRef url, uint64_t thread);
QV_EXPORT int32_t QVDocGetInProgressCount(void);
/* False past the end; the out-values are emptied first. */
QV_EXPORT bool QVDocGetInProgress(int32_t index, CFStringRef* outPath, uint64_t* outThread);
/* Async-signal-safe views of the same files for a crash handler (no lock, no allocation): up
   to 64 files of at most 1024 bytes are also kept in a fixed table. The number of them read by
   thread (0: by any thread), and writing their paths to fd, each path followed by "\r\n" in one
   write; a file being added or removed meanwhile is skipped. The writer answers the number of
   paths written, or -1 when a write fails. */
QV_EXPORT int32_t QVDocGetInProgressSlotCount(uint64_t thread);
QV_EXPORT int32_t QVDocWriteInProgressSlots(int fd, uint64_t thread);

/* ---- layers ---- */
/* Index -1 appends; a new identifier unless keepID is non-zero. */
QV_EXPORT void QVDocAddLayer(QVDocRef doc, QVLayerRef layer, int32_t index, int32_t keepID);
/* The new layer, lent. */
QV_EXPORT QVLayerRef QVDocAddLayerParams(QVDocRef doc, CFStringRef name, _QVRect rect, bool target,
                                         int32_t transparencyCount, int32_t layerMaskCount, int32_t index);
QV_EXPORT int QVDocCreateNewLayer(QVDocRef doc, CFStringRef name, QVLayerRef* outLayer);
QV_EXPORT void QVDocRemoveLayer(QVDocRef doc, QVLayerRef layer);
QV_EXPORT void QVDocRemoveAllLayers(QVDocRef doc);
QV_EXPORT void QVDocMoveLayer(QVDocRef doc, int32_t fromIndex, int32_t toIndex);
/* The list itself, lent; index 0 is the top of the stack. */
QV_EXPORT CFArrayRef QVDocGetLayers(QVDocRef doc);
QV_EXPORT QVLayerRef QVDocGetTargetLayer(QVDocRef doc);
QV_EXPORT QVLayerRef QVDocGetLayerWithID(QVDocRef doc, int32_t identifier);
QV_EXPORT QVLayerRef QVDocGetLayerWithPSID(QVDocRef doc, int32_t psIdentifier);
QV_EXPORT QVLayerRef QVDocGetLayerAtIndex(QVDocRef doc, int32_t index);
/* -1 when the layer is not in the document. */
QV_EXPORT int32_t QVDocGetIndexOfLayer(QVDocRef doc, QVLayerRef layer);
QV_EXPORT int32_t QVDocGetLayerCount(QVDocRef doc);
/* 1003 once layers exist. */
QV_EXPORT int QVDocSetLayerCount(QVDocRef doc, int32_t count);
QV_EXPORT int QVDocMakeTargetLayerSmart(QVDocRef doc);
QV_EXPORT int QVDocSimplifyAllLayers(QVDocRef doc, bool restoreSourcePixels);
QV_EXPORT void* QVDocCreateSmartRSRC(QVDocRef doc);
QV_EXPORT int QVDocSharpenResizedLinearProxyLayers(QVDocRef doc, int32_t amount, bool flag);

/* ---- pixel-carrying parts by kind (QVImageType); none for a part that does not exist ---- */
QV_EXPORT QVImageRef QVDocGetImage(QVDocRef doc, QVImageType kind, int32_t layerID);
QV_EXPORT QVImageRef QVDocGetDstImage(QVDocRef doc, QVImageType kind, int32_t layerID);
QV_EXPORT CFArrayRef QVDocGetChannels(QVDocRef doc, QVImageType kind, int32_t layerID);

/* ---- whole-document operations ---- */
QV_EXPORT int QVDocConvertColorProfile(QVDocRef doc, QVColorProfileRef profile, QVProgressRef progress);
QV_EXPORT int QVDocConvertColorProfile2(QVDocRef doc, QVColorProfileRef profile, int32_t threads,
                                        QVProgressRef progress);
QV_EXPORT int QVDocConvertColorProfileName(QVDocRef doc, CFStringRef name, QVProgressRef progress);
QV_EXPORT int QVDocConvertColorProfileName2(QVDocRef doc, CFStringRef name, int32_t threads, QVProgressRef progress);
QV_EXPORT int QVDocCrop(QVDocRef doc, _QVRect rect, QVProgressRef progress);
QV_EXPORT int QVDocResize(QVDocRef doc, _QVRect rect, QVResizeMode mode, QVProgressRef progress);
QV_EXPORT int QVDocResizeImage(QVDocRef doc, _QVSize size, double density);
QV_EXPORT int QVDocRotate(QVDocRef doc, QVCoreRotateDirection direction);
/* Turns and mirrors the document as the EXIF orientation 1 to 8 shows it (2 mirrored left to right,
   3 a half turn, 4 mirrored top to bottom, 5 transposed, 6 a quarter turn clockwise, 7 transverse,
   8 counter-clockwise); any other turns nothing. */
QV_EXPORT int QVDocRotate2(QVDocRef doc, int32_t orientation);

/* ---- dictionary form and diagnostics ---- */
/* A new dictionary (the caller releases it). */
QV_EXPORT CFDictionaryRef QVDocGetInfoCopy(QVDocRef doc);
QV_EXPORT void QVDocDumpImages(QVDocRef doc, CFStringRef folderPath);
QV_EXPORT void QVDocDumpSmartItemData(QVDocRef doc);

QV_EXTERN_C_END

#endif
