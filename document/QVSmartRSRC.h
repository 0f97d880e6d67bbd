/* The legacy smart-photo resource: the smart layers of a layered file, the plug-in filters each
   carries and a thumbnail per layer, with its stream form (image resource 26985). */
#ifndef QVDOCUMENT_QVSMARTRSRC_H
#define QVDOCUMENT_QVSMARTRSRC_H

#include <CoreFoundation/CoreFoundation.h>

#include "QVDocumentTypes.h"
#include "QVImage.h"
#include "QVMetaDataTypes.h"
#include "QVStream.h"

QV_EXTERN_C_BEGIN

typedef struct __QVSmartRSRCLayer* QVSmartRSRCLayerRef;
typedef struct __QVSmartRSRCItem* QVSmartRSRCItemRef;

/* Create hands out one reference; getters lend; setters retain the new value and release the
   old; lists keep a reference to what is added. A missing handle is logged (1005): functions
   with a code answer 1005, others do nothing or answer their default. */

QV_EXPORT QVSmartRSRCRef QVSmartRSRCCreate(void);
QV_EXPORT void QVSmartRSRCRetain(QVSmartRSRCRef resource);
QV_EXPORT void QVSmartRSRCRelease(QVSmartRSRCRef resource);
QV_EXPORT void QVSmartRSRCAddLayer(QVSmartRSRCRef resource, QVSmartRSRCLayerRef layer);
QV_EXPORT int32_t QVSmartRSRCGetNumLayers(QVSmartRSRCRef resource);
/* None past the end. */
QV_EXPORT QVSmartRSRCLayerRef QVSmartRSRCGetLayerAtIndex(QVSmartRSRCRef resource, int32_t index);
/* Writes version 3 and the layers (big-endian); a layer thumbnail that is absent or cannot be
   encoded as PNG is written with length 0 (logged). */
QV_EXPORT int QVSmartRSRCSave(QVSmartRSRCRef resource, QVStreamRef stream);
/* Reads the stream form (big-endian), appending its layers; counts and lengths beyond the bytes
   left answer 1006, and the layers read before stay. Version 1 thumbnails are JPEG, later ones
   PNG; a thumbnail that does not decode is dropped (logged). */
QV_EXPORT int QVSmartRSRCLoad(QVSmartRSRCRef resource, QVStreamRef stream);
/* The version read; 0 for a new resource. */
QV_EXPORT int32_t QVSmartRSRCGetVersion(QVSmartRSRCRef resource);
/* The version written: 3. */
QV_EXPORT int32_t QVSmartRSRCGetCurrentVersion(void);

QV_EXPORT QVSmartRSRCLayerRef QVSmartRSRCLayerCreate(void);
QV_EXPORT void QVSmartRSRCLayerRetain(QVSmartRSRCLayerRef layer);
QV_EXPORT void QVSmartRSRCLayerRelease(QVSmartRSRCLayerRef layer);
QV_EXPORT void QVSmartRSRCLayerSetName(QVSmartRSRCLayerRef layer, CFStringRef name);
QV_EXPORT CFStringRef QVSmartRSRCLayerGetName(QVSmartRSRCLayerRef layer);
QV_EXPORT void QVSmartRSRCLayerSetPosition(QVSmartRSRCLayerRef layer, int32_t position);
/* -1 until set. */
QV_EXPORT int32_t QVSmartRSRCLayerGetPosition(QVSmartRSRCLayerRef layer);
QV_EXPORT void QVSmartRSRCLayerAddItem(QVSmartRSRCLayerRef layer, QVSmartRSRCItemRef item);
QV_EXPORT int32_t QVSmartRSRCLayerGetNumItems(QVSmartRSRCLayerRef layer);
QV_EXPORT QVSmartRSRCItemRef QVSmartRSRCLayerGetItemAtIndex(QVSmartRSRCLayerRef layer, int32_t index);
QV_EXPORT void QVSmartRSRCLayerSetThumbnail(QVSmartRSRCLayerRef layer, QVImageRef image);
QV_EXPORT QVImageRef QVSmartRSRCLayerGetThumbnail(QVSmartRSRCLayerRef layer);

QV_EXPORT QVSmartRSRCItemRef QVSmartRSRCItemCreate(void);
QV_EXPORT void QVSmartRSRCItemRetain(QVSmartRSRCItemRef item);
QV_EXPORT void QVSmartRSRCItemRelease(QVSmartRSRCItemRef item);
QV_EXPORT void QVSmartRSRCItemSetPluginID(QVSmartRSRCItemRef item, CFStringRef pluginID);
QV_EXPORT CFStringRef QVSmartRSRCItemGetPluginID(QVSmartRSRCItemRef item);
QV_EXPORT void QVSmartRSRCItemSetVisible(QVSmartRSRCItemRef item, bool visible);
/* False until set. */
QV_EXPORT bool QVSmartRSRCItemGetVisible(QVSmartRSRCItemRef item);
QV_EXPORT void QVSmartRSRCItemSetPosition(QVSmartRSRCItemRef item, int32_t position);
/* -1 until set. */
QV_EXPORT int32_t QVSmartRSRCItemGetPosition(QVSmartRSRCItemRef item);

QV_EXTERN_C_END

#endif
