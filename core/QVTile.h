/* Image tiles through C: free-standing tiles of pixels, their storage, geometry, flags and
   use lock, and the dictionary form in which tiles travel between processes. */
#ifndef QVCORE_QVTILE_H
#define QVCORE_QVTILE_H

#include <CoreFoundation/CFData.h>
#include <CoreFoundation/CFDictionary.h>
#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>
#include "QVCoreTypes.h"

QV_EXTERN_C_BEGIN

typedef struct __QVTile* QVTileRef;

/* Coherence states of a tile (which copy is newest). */
enum {
  kQVTileStateUntouched = 0,
  kQVTileStateMemoryNewest = 0x64624D72,
  kQVTileStateTextureNewest = 0x74694D72,
  kQVTileStateCoherent = 0x7469436F
};

/* A new empty tile (one reference), or null when there is no memory. */
QV_EXPORT QVTileRef QVTileCreate(void);
/* A tile from the dictionary form ("tile_width", "tile_height", "tile_x", "tile_y", "depth",
   "rowbytes", "colbytes" integers; "raw" data; "--content--" the message body "raw" points
   into, kept alive by the tile). Null unless the sizes are positive, row bytes are at least
   column bytes x width and "raw", when present, holds at least row bytes x height bytes.
   Planes are not part of the form: the tile has 0 planes until QVTileSetNumPlanes. */
QV_EXPORT QVTileRef QVTileCreateWithInfo(CFDictionaryRef info);
/* A tile of that format whose storage is a data object; with allocate it gets its storage
   at once (all bytes zero), and has none when that fails. */
QV_EXPORT QVTileRef QVTileCreateWithParams(int32_t x, int32_t y, int32_t width, int32_t height, int32_t planes,
                                           int32_t depth, bool allocate);
/* Storage of row bytes x height bytes (kept when the size is unchanged; new bytes are zero):
   0 or -108. */
QV_EXPORT int QVTileRealloc(QVTileRef tile);
/* A new immutable dictionary in the dictionary form; "raw" only for data-object storage. */
QV_EXPORT CFDictionaryRef QVTileGetInfoCopy(QVTileRef tile);
QV_EXPORT CFDataRef QVTileGetData(QVTileRef tile);
QV_EXPORT void QVTileSetData(QVTileRef tile, CFDataRef data);
QV_EXPORT void* QVTileGetDataPtr(QVTileRef tile);

QV_EXPORT void QVTileSetBounds(QVTileRef tile, int32_t x, int32_t y, int32_t width, int32_t height);
QV_EXPORT _QVRect QVTileGetBounds(QVTileRef tile);
QV_EXPORT int32_t QVTileGetWidth(QVTileRef tile);
QV_EXPORT int32_t QVTileGetHeight(QVTileRef tile);
QV_EXPORT int32_t QVTileGetX(QVTileRef tile);
QV_EXPORT void QVTileSetX(QVTileRef tile, int32_t x);
QV_EXPORT int32_t QVTileGetY(QVTileRef tile);
QV_EXPORT void QVTileSetY(QVTileRef tile, int32_t y);
QV_EXPORT int32_t QVTileGetDepth(QVTileRef tile);
QV_EXPORT void QVTileSetDepth(QVTileRef tile, int32_t depth);
QV_EXPORT int32_t QVTileGetRowBytes(QVTileRef tile);
QV_EXPORT void QVTileSetRowBytes(QVTileRef tile, int32_t rowBytes);
QV_EXPORT int32_t QVTileGetColBytes(QVTileRef tile);
QV_EXPORT void QVTileSetColBytes(QVTileRef tile, int32_t colBytes);
QV_EXPORT int32_t QVTileGetNumPlanes(QVTileRef tile);
QV_EXPORT void QVTileSetNumPlanes(QVTileRef tile, int32_t planes);

QV_EXPORT void QVTileRetain(QVTileRef tile);
QV_EXPORT void QVTileRelease(QVTileRef tile);

/* The use lock: held while the pixels are read or written; not recursive. */
QV_EXPORT void QVTileAcquireUse(QVTileRef tile);
QV_EXPORT void QVTileReleaseUse(QVTileRef tile);
/* The lock word: non-zero while held. */
QV_EXPORT int32_t QVTileGetLock(QVTileRef tile);

QV_EXPORT bool QVTileGetDirty(QVTileRef tile);
/* true also makes the coherence state kQVTileStateMemoryNewest. */
QV_EXPORT void QVTileSetDirty(QVTileRef tile, bool dirty);
QV_EXPORT bool QVTileIsTextureDirty(QVTileRef tile);
/* true also makes the coherence state kQVTileStateTextureNewest. */
QV_EXPORT void QVTileSetTextureDirty(QVTileRef tile, bool dirty);
QV_EXPORT int32_t QVTileGetTextureID(QVTileRef tile);
QV_EXPORT void QVTileSetTextureID(QVTileRef tile, int32_t textureID);
QV_EXPORT uint32_t QVTileGetCoherenceState(QVTileRef tile);
QV_EXPORT void QVTileSetCoherenceState(QVTileRef tile, uint32_t state);

/* Raw dump of the storage to "<prefix>-<GRAY|RGB|CMYK><w>x<h>x<depth>bit.raw" in the folder. */
QV_EXPORT void QVTileDump(QVTileRef tile, CFStringRef prefix, CFURLRef folder);
QV_EXPORT void QVTileDumpPath(QVTileRef tile, CFStringRef prefix, CFStringRef folderPath);
QV_EXPORT void QVTileDumpPathUTF8(QVTileRef tile, const char* prefix, const char* folderPath);

QV_EXTERN_C_END

#endif
