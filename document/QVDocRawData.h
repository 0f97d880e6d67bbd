/* Records that hang off a document: the raw engine's data of a raw photo and the
   non-destructive settings of a smart photo with their stream block. */
#ifndef QVDOCUMENT_QVDOCRAWDATA_H
#define QVDOCUMENT_QVDOCRAWDATA_H

#include <CoreFoundation/CoreFoundation.h>

#include "QVDate.h"
#include "QVDocumentTypes.h"
#include "QVStream.h"

QV_EXTERN_C_BEGIN

/* ---- raw data ---- */
/* The new record (one reference) takes over the engine record. */
QV_EXPORT QVDocRawDataRef QVDocRawDataCreate(QVLumoraData* record);
QV_EXPORT QVDocRawDataRef QVDocRawDataRetain(QVDocRawDataRef rawData);
/* At the last reference the engine record goes to the raw engine's release. */
QV_EXPORT void QVDocRawDataRelease(QVDocRawDataRef rawData);
/* Each returns 0, or 1005 (logged) when the record or the out-parameter is missing. */
QV_EXPORT int QVDocRawDataGetFullFrameSize(QVDocRawDataRef rawData, _QVSize* outSize);
QV_EXPORT int QVDocRawDataGetProxy(QVDocRawDataRef rawData, const void** outProxy);
QV_EXPORT int QVDocRawDataGetSource(QVDocRawDataRef rawData, const void** outSource);
QV_EXPORT int QVDocRawDataGetLumoraData(QVDocRawDataRef rawData, QVLumoraData** outRecord);
/* (0, 0, full-frame width, height), the sides swapped for orientations 6 and 8. */
QV_EXPORT int QVDocRawDataCalcRawOrigImageRectAt100(QVDocRawDataRef rawData, _QVRect* outRect);
/* A new record holding the raw engine's copy; failures of the copy are logged and returned. */
QV_EXPORT int QVDocRawDataCreateCopy(QVDocRawDataRef rawData, QVDocRawDataRef* outCopy);
/* The out flag is set to false first. */
QV_EXPORT int QVDocRawDataIsRawProxy(QVDocRawDataRef rawData, bool* outFlag);
QV_EXPORT int QVDocRawDataIsChroma(QVDocRawDataRef rawData, bool* outFlag);
QV_EXPORT int QVDocRawDataIsNonRaw(QVDocRawDataRef rawData, bool* outFlag);

/* ---- photo settings ---- */
QV_EXPORT QVDocPhotoSettingsRef QVDocPhotoSettingsCreate(void);
QV_EXPORT QVDocPhotoSettingsRef QVDocPhotoSettingsRetain(QVDocPhotoSettingsRef settings);
QV_EXPORT void QVDocPhotoSettingsRelease(QVDocPhotoSettingsRef settings);
QV_EXPORT void QVDocPhotoSettingsSetData(QVDocPhotoSettingsRef settings, CFDataRef data);
QV_EXPORT CFDataRef QVDocPhotoSettingsGetData(QVDocPhotoSettingsRef settings);
QV_EXPORT void QVDocPhotoSettingsSetVersion(QVDocPhotoSettingsRef settings, CFStringRef version);
QV_EXPORT CFStringRef QVDocPhotoSettingsGetVersion(QVDocPhotoSettingsRef settings);
QV_EXPORT QVDateRef QVDocPhotoSettingsGetModificationDate(QVDocPhotoSettingsRef settings);
QV_EXPORT void QVDocPhotoSettingSetModificationDate(QVDocPhotoSettingsRef settings, QVDateRef date);
/* Block: u16 1, u32 count + UTF-16 version, the date record, s64 length, the data. A missing
   version or data writes a zero count or length; a missing date fails with 1005. */
QV_EXPORT int QVDocPhotoSettingsWrite(QVDocPhotoSettingsRef settings, QVStreamRef stream);
/* A length that is negative or beyond the bytes left fails with 1006 before allocating; the
   date is kept as soon as it is read, version and data only when the whole block was read. */
QV_EXPORT int QVDocPhotoSettingsRead(QVDocPhotoSettingsRef settings, QVStreamRef stream);
/* A new record sharing version, data and date. */
QV_EXPORT int QVDocPhotoSettingsCreateCopy(QVDocPhotoSettingsRef settings, bool shallow,
                                           QVDocPhotoSettingsRef* outCopy);

QV_EXTERN_C_END

#endif
