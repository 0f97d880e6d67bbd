// The exported C functions of image tiles; each forwards to CImageTile.
#include "QVTile.h"

#include <new>

#include "CImageTile.h"
#include "QVFileMgr.h"
#include "QVGuard.h"

namespace {

// A null handle is logged once at the caller's line and answers the neutral value.
#define QV_TILE_OR(tile, value)        \
  do {                                 \
    if (!(tile)) {                     \
      QV_LOG_EVENT(kQVResultBadParam); \
      return value;                    \
    }                                  \
  } while (0)

}  // namespace

extern "C" {

QVTileRef QVTileCreate(void) {
  return QVGuardValue<QVTileRef>(nullptr, [] { return HandleOf(new CImageTile()); });
}

QVTileRef QVTileCreateWithInfo(CFDictionaryRef info) {
  // The check runs before construction, so the CImageTile constructor never receives a dictionary
  // that IsValidInfo refused.
  if (!CImageTile::IsValidInfo(info)) {
    QV_LOG_EVENT(kQVResultBadParam);
    return nullptr;
  }
  return QVGuardValue<QVTileRef>(nullptr, [&] { return HandleOf(new CImageTile(info)); });
}

QVTileRef QVTileCreateWithParams(int32_t x, int32_t y, int32_t width, int32_t height, int32_t planes, int32_t depth,
                                 bool allocate) {
  return QVGuardValue<QVTileRef>(nullptr, [&] {
    auto* tile = new CImageTile(x, y, width, height, planes, depth);
    // The result code is dropped here, so a non-null handle does not prove that storage exists. A
    // caller that needs the code can pass allocate as false and then call QVTileRealloc, which
    // returns it.
    if (allocate) tile->Realloc();  // a failure leaves the tile without storage
    return HandleOf(tile);
  });
}

int QVTileRealloc(QVTileRef tile) {
  QV_TILE_OR(tile, kQVResultBadParam);
  int err = TileOf(tile)->Realloc();
  QV_LOG_EVENT(err);
  return err;
}

CFDictionaryRef QVTileGetInfoCopy(QVTileRef tile) {
  QV_TILE_OR(tile, nullptr);
  CFMutableDictionaryRef info = TileOf(tile)->GetInfoCopy();
  // CFDictionaryCreateCopy must not be given null, so a missing dictionary ends the call here.
  if (!info) return nullptr;
  // The caller gets an immutable copy that it owns and must release. The mutable original is
  // released only after the copy has retained the values.
  CFDictionaryRef copy = CFDictionaryCreateCopy(kCFAllocatorDefault, info);
  CFRelease(info);
  return copy;
}

// Adds no retain of its own, unlike QVTileGetInfoCopy, which hands over a new dictionary.
CFDataRef QVTileGetData(QVTileRef tile) {
  QV_TILE_OR(tile, nullptr);
  return TileOf(tile)->GetData();
}

void QVTileSetData(QVTileRef tile, CFDataRef data) {
  QV_TILE_OR(tile, );
  TileOf(tile)->SetData(data);
}

void* QVTileGetDataPtr(QVTileRef tile) {
  QV_TILE_OR(tile, nullptr);
  return TileOf(tile)->GetDataPtr();
}

void QVTileSetBounds(QVTileRef tile, int32_t x, int32_t y, int32_t width, int32_t height) {
  QV_TILE_OR(tile, );
  TileOf(tile)->SetBounds(x, y, width, height);
}

_QVRect QVTileGetBounds(QVTileRef tile) {
  QV_TILE_OR(tile, (_QVRect{0, 0, 0, 0}));
  return TileOf(tile)->GetBounds();
}

// Defines a getter and setter pair for one int32_t property: QV_TILE_FIELD(X, X, X) yields
// QVTileGetX and QVTileSetX, which call GetX and SetX. A null tile reads as 0, which a caller
// cannot tell from a stored 0.
#define QV_TILE_FIELD(Getter, Setter, Method)             \
  int32_t QVTileGet##Getter(QVTileRef tile) {             \
    QV_TILE_OR(tile, 0);                                  \
    return TileOf(tile)->Get##Method();                   \
  }                                                       \
  void QVTileSet##Setter(QVTileRef tile, int32_t value) { \
    QV_TILE_OR(tile, );                                   \
    TileOf(tile)->Set##Method(value);                     \
  }

// Width and height are written out because they have no setter of their own here; QVTileSetBounds
// takes them together with the position.
int32_t QVTileGetWidth(QVTileRef tile) {
  QV_TILE_OR(tile, 0);
  return TileOf(tile)->GetWidth();
}

int32_t QVTileGetHeight(QVTileRef tile) {
  QV_TILE_OR(tile, 0);
  return TileOf(tile)->GetHeight();
}

QV_TILE_FIELD(X, X, X)
QV_TILE_FIELD(Y, Y, Y)
QV_TILE_FIELD(Depth, Depth, Depth)
QV_TILE_FIELD(RowBytes, RowBytes, RowBytes)
QV_TILE_FIELD(ColBytes, ColBytes, ColBytes)
QV_TILE_FIELD(NumPlanes, NumPlanes, NumPlanes)
QV_TILE_FIELD(TextureID, TextureID, TextureID)

void QVTileRetain(QVTileRef tile) {
  QV_TILE_OR(tile, );
  TileOf(tile)->AddRef();
}

void QVTileRelease(QVTileRef tile) {
  QV_TILE_OR(tile, );
  TileOf(tile)->Release();
}

// Pairs with QVTileReleaseUse, not with QVTileRelease, which calls a different method of the tile.
void QVTileAcquireUse(QVTileRef tile) {
  QV_TILE_OR(tile, );
  TileOf(tile)->AcquireUse();
}

void QVTileReleaseUse(QVTileRef tile) {
  QV_TILE_OR(tile, );
  TileOf(tile)->ReleaseUse();
}

int32_t QVTileGetLock(QVTileRef tile) {
  QV_TILE_OR(tile, 0);
  return TileOf(tile)->GetLock();
}

bool QVTileGetDirty(QVTileRef tile) {
  QV_TILE_OR(tile, false);
  return TileOf(tile)->GetDirty();
}

void QVTileSetDirty(QVTileRef tile, bool dirty) {
  QV_TILE_OR(tile, );
  TileOf(tile)->SetDirty(dirty);
}

bool QVTileIsTextureDirty(QVTileRef tile) {
  QV_TILE_OR(tile, false);
  return TileOf(tile)->IsTextureDirty();
}

// Forwards separately from QVTileSetDirty, so a caller that means both flags makes both calls.
void QVTileSetTextureDirty(QVTileRef tile, bool dirty) {
  QV_TILE_OR(tile, );
  TileOf(tile)->SetTextureDirty(dirty);
}

uint32_t QVTileGetCoherenceState(QVTileRef tile) {
  QV_TILE_OR(tile, 0);
  return TileOf(tile)->GetCoherenceState();
}

void QVTileSetCoherenceState(QVTileRef tile, uint32_t state) {
  QV_TILE_OR(tile, );
  TileOf(tile)->SetCoherenceState(state);
}

void QVTileDump(QVTileRef tile, CFStringRef prefix, CFURLRef folder) {
  QV_TILE_OR(tile, );
  QVGuard([&] {
    TileOf(tile)->Dump(prefix, folder);
    // The guarded function has to return a result code; Dump's own outcome does not reach the
    // caller.
    return 0;
  });
}

void QVTileDumpPath(QVTileRef tile, CFStringRef prefix, CFStringRef folderPath) {
  QV_TILE_OR(tile, );
  // A null path ends the call without a log entry, whereas a null tile is logged.
  if (!folderPath) return;
  QVGuard([&] {
    // The last argument marks the path as a directory, so a name resolved against /tmp/tiles lands
    // inside tiles instead of replacing it.
    CFURLRef folder = CFURLCreateWithFileSystemPath(kCFAllocatorDefault, folderPath, kCFURLPOSIXPathStyle, true);
    // The URL can be null, and CFRelease must not be called on null.
    if (folder) {
      TileOf(tile)->Dump(prefix, folder);
      CFRelease(folder);
    }
    return 0;
  });
}

void QVTileDumpPathUTF8(QVTileRef tile, const char* prefix, const char* folderPath) {
  QV_TILE_OR(tile, );
  // Bytes that are not valid UTF-8 also give null, so a bad prefix is passed on like an absent
  // one, and a bad folder path makes QVTileDumpPath return without dumping.
  CFStringRef name = prefix ? CFStringCreateWithCString(kCFAllocatorDefault, prefix, kCFStringEncodingUTF8) : nullptr;
  CFStringRef path =
      folderPath ? CFStringCreateWithCString(kCFAllocatorDefault, folderPath, kCFStringEncodingUTF8) : nullptr;
  QVTileDumpPath(tile, name, path);
  // Both strings are owned here and must outlive the call above.
  if (name) CFRelease(name);
  if (path) CFRelease(path);
}

}  // extern "C"
