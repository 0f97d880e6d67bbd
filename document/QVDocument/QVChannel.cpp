// The exported channel functions.
#include "DocHandles.h"
#include "QVLayer.h"

// Exposes channel objects to C callers: creation, reference counting, export to a dictionary and
// access to the stored fields. The handle is the CImageChannel itself, so calls made through
// copies of one handle all work on the same object. A channel starts in one of the two create
// functions, is shared through retain and release, and can be handed to an alpha group or
// selection.
QVChannelRef QVChannelCreate(void) {
  return QVDocCreateHandle<QVChannelRef>([] { return new CImageChannel(); });
}

QVChannelRef QVChannelCreateWithInfo(CFDictionaryRef info) {
  // A refused dictionary (logged by Load) leaves the new channel empty.
  return QVDocCreateHandle<QVChannelRef>([&] {
    auto* channel = new CImageChannel();
    // The code from Load is dropped, so a refused dictionary still yields a usable handle and the
    // caller can't tell the two cases apart from the result.
    channel->Load(info);
    return channel;
  });
}

// Gives back the same handle, not a copy, and the added reference needs its own QVChannelRelease.
QVChannelRef QVChannelRetain(QVChannelRef h) {
  QV_REQUIRE_ARG(h, nullptr);
  Of(h)->AddRef();
  return h;
}

void QVChannelRelease(QVChannelRef h) {
  QV_REQUIRE_ARG(h, );
  Of(h)->Release();
}

CFDictionaryRef QVChannelGetInfoCopy(QVChannelRef h) {
  QV_REQUIRE_ARG(h, nullptr);
  return QVGuardValue<CFDictionaryRef>(nullptr, [&] { return Of(h)->GetInfoCopy(); });
}

// Plain field setters store the value and touch nothing else, so after changing the bounds a
// caller who wants the dirty flag raised must also call QVChannelSetDirty. Name and external ID go
// through methods instead.
QV_DOC_SETTER(QVChannelSetBounds, QVChannelRef, _QVRect, o->fRect = v)
QV_DOC_GETTER(_QVRect, QVChannelGetBounds, QVChannelRef, _QVRect{}, o->fRect)
QV_DOC_SETTER(QVChannelSetPSType, QVChannelRef, int32_t, o->fPSType = v)
QV_DOC_GETTER(int32_t, QVChannelGetPSType, QVChannelRef, 0, o->fPSType)
QV_DOC_SETTER(QVChannelSetTarget, QVChannelRef, int32_t, o->fTarget = v)
QV_DOC_GETTER(int32_t, QVChannelGetTarget, QVChannelRef, 0, o->fTarget)
QV_DOC_SETTER(QVChannelSetDepth, QVChannelRef, int32_t, o->fDepth = v)
QV_DOC_GETTER(int32_t, QVChannelGetDepth, QVChannelRef, 0, o->fDepth)
QV_DOC_SETTER(QVChannelSetExternalID, QVChannelRef, CFStringRef, o->SetExternalID(v))
QV_DOC_GETTER(CFStringRef, QVChannelGetExternalID, QVChannelRef, nullptr, o->GetExternalID())
QV_DOC_SETTER(QVChannelSetTileSize, QVChannelRef, _QVSize, o->fTileSize = v)
QV_DOC_GETTER(_QVSize, QVChannelGetTileSize, QVChannelRef, _QVSize{}, o->fTileSize)
QV_DOC_SETTER(QVChannelSetTileOrigin, QVChannelRef, _QVPoint, o->fTileOrigin = v)
QV_DOC_GETTER(_QVPoint, QVChannelGetTileOrigin, QVChannelRef, _QVPoint{}, o->fTileOrigin)
QV_DOC_SETTER(QVChannelSetType, QVChannelRef, QVChannelType, o->fType = v)
QV_DOC_SETTER(QVChannelSetIndex, QVChannelRef, int32_t, o->fIndex = v)
QV_DOC_GETTER(int32_t, QVChannelGetIndex, QVChannelRef, 0, o->fIndex)
QV_DOC_SETTER(QVChannelSetName, QVChannelRef, CFStringRef, o->SetName(v))
QV_DOC_GETTER(CFStringRef, QVChannelGetName, QVChannelRef, nullptr, o->GetName())
QV_DOC_SETTER(QVChannelSetDirty, QVChannelRef, bool, o->fDirty = v)
QV_DOC_GETTER(bool, QVChannelGetDirty, QVChannelRef, false, o->fDirty)
