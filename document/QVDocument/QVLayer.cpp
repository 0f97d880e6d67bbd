// The exported layer functions.
#include "QVLayer.h"
#include "DocHandles.h"

namespace {
// Exposes CImageLayer to C callers as opaque handles. A call checks its handle, turns it into the
// object with Of, runs one method or touches one field, and turns any resulting object back into a
// handle with Ref. Work that may fail runs inside a guard, with a code, a null handle or nothing
// as the outcome. Simple accessors are generated by the QV_DOC macros; functions with more
// arguments or several outputs are written out. The reference count ties the calls together: a
// layer must be kept alive by its holder for as long as its handle is in use.
int CopyLayer(QVLayerRef h, QVLayerRef* outCopy, bool shallow) {
  QV_REQUIRE_ARG(h && outCopy, kQVResultBadParam);
  *outCopy = nullptr;
  return QVGuard([&] {
    CImageLayer* copy = nullptr;
    // The output is assigned whatever the code says. As copy starts out null, a CreateCopy that
    // fails before setting it leaves the caller with the handle of a null pointer.
    int err = Of(h)->CreateCopy(&copy, shallow);
    *outCopy = Ref(copy);
    return err;
  });
}
}  // namespace

QVLayerRef QVLayerCreate(void) {
  return QVDocCreateHandle<QVLayerRef>([] { return new CImageLayer(); });
}

QVLayerRef QVLayerCreateWithParams(CFStringRef name, int32_t colorSpace, int32_t depth, _QVRect rect,
                                   int32_t transparencyCount, int32_t layerMaskCount) {
  // The arguments reach CreateWithParams as given; ranges for depth, color space and the two
  // channel counts are not checked at this level.
  return QVDocCreateHandle<QVLayerRef>(
      [&] { return CImageLayer::CreateWithParams(name, colorSpace, depth, rect, transparencyCount, layerMaskCount); });
}

// Returns its argument, so a caller can retain and store in one expression. Null comes back as
// null.
QVLayerRef QVLayerRetain(QVLayerRef h) {
  QV_REQUIRE_ARG(h, nullptr);
  Of(h)->AddRef();
  return h;
}

// The same operation as QVLayerRetain under a second name; each call to either needs its own
// QVLayerRelease.
QVLayerRef QVLayerAddRef(QVLayerRef h) { return QVLayerRetain(h); }

void QVLayerRelease(QVLayerRef h) {
  // The empty second argument is the value to return, which is nothing in a void function.
  QV_REQUIRE_ARG(h, );
  Of(h)->Release();
}

// Differs from QVLayerCreateShallowCopy only in the flag, so a change to argument checks or error
// handling belongs in CopyLayer.
int QVLayerCreateCopy(QVLayerRef h, QVLayerRef* outCopy) { return CopyLayer(h, outCopy, false); }
int QVLayerCreateShallowCopy(QVLayerRef h, QVLayerRef* outCopy) { return CopyLayer(h, outCopy, true); }

void QVLayerAddChannel(QVLayerRef h, QVChannelRef channel) {
  QV_REQUIRE_ARG(h && channel, );
  // The function is void, so a failure inside AddChannel cannot be reported to the caller.
  QVDocGuardVoid([&] { Of(h)->AddChannel(Of(channel)); });
}

void QVLayerAddChannels(QVLayerRef h, CFArrayRef channels) {
  QV_REQUIRE_ARG(h && channels, );
  // The array goes to the layer as it is; its elements are not examined here.
  QVDocGuardVoid([&] { Of(h)->AddChannels(channels); });
}

QVChannelRef QVLayerAddChannelParams(QVLayerRef h, QVChannelType type, int32_t psType) {
  QV_REQUIRE_ARG(h, nullptr);
  // Here the layer makes the channel itself from type and psType, where QVLayerAddChannel takes
  // one that already exists. Null is the result for a null layer and the fallback given to the
  // guard.
  return QVGuardValue<QVChannelRef>(nullptr, [&] { return Ref(Of(h)->AddChannel(type, psType)); });
}

// In these macros o is the layer and v the new value, and a getter names its fallback just before
// the expression. The fallbacks are not all zero: opacity has 100, visible and background have 1.
// Entries that assign a field store the number unchanged, so setting an opacity of 250 makes the
// getter return 250. Blend is unsigned in the interface but signed in the layer; the two casts
// undo each other, so 0xFFFFFFFF is kept as -1 and read back as 0xFFFFFFFF.
QV_DOC_GETTER(CFArrayRef, QVLayerGetChannels, QVLayerRef, nullptr, o->GetChannels())
QV_DOC_GETTER(CFArrayRef, QVLayerGetImageChannels, QVLayerRef, nullptr, o->GetColorChannels())
QV_DOC_GETTER(CFArrayRef, QVLayerGetTransparencies, QVLayerRef, nullptr, o->GetTransparencies())
QV_DOC_GETTER(CFArrayRef, QVLayerGetLayerMasks, QVLayerRef, nullptr, o->GetLayerMaskChannels())
QV_DOC_CODE(QVLayerRemoveTransparency, QVLayerRef, o->RemoveTransparency())
QV_DOC_SETTER(QVLayerSetName, QVLayerRef, CFStringRef, o->SetName(v))
QV_DOC_GETTER(CFStringRef, QVLayerGetName, QVLayerRef, nullptr, o->GetName())
QV_DOC_SETTER(QVLayerSetID, QVLayerRef, int32_t, o->SetID(v))
QV_DOC_GETTER(int32_t, QVLayerGetID, QVLayerRef, 0, o->GetID())
QV_DOC_SETTER(QVLayerSetPSLayerID, QVLayerRef, int32_t, o->fPSLayerID = v)
QV_DOC_GETTER(int32_t, QVLayerGetPSLayerID, QVLayerRef, 0, o->fPSLayerID)
QV_DOC_SETTER(QVLayerSetTarget, QVLayerRef, int32_t, o->fTarget = v)
QV_DOC_GETTER(int32_t, QVLayerGetTarget, QVLayerRef, 0, o->fTarget)
QV_DOC_GETTER(int32_t, QVLayerGetVisible, QVLayerRef, 1, o->fVisible)
QV_DOC_SETTER(QVLayerSetVisible, QVLayerRef, int32_t, o->fVisible = v)
QV_DOC_GETTER(int32_t, QVLayerGetOpacity, QVLayerRef, 100, o->fOpacity)
QV_DOC_SETTER(QVLayerSetOpacity, QVLayerRef, int32_t, o->fOpacity = v)
QV_DOC_GETTER(int32_t, QVLayerGetBackground, QVLayerRef, 1, o->fBackground)
QV_DOC_SETTER(QVLayerSetBackground, QVLayerRef, int32_t, o->fBackground = v)
QV_DOC_GETTER(int32_t, QVLayerGetLayerType, QVLayerRef, 0, o->fLayerType)
QV_DOC_SETTER(QVLayerSetLayerType, QVLayerRef, int32_t, o->fLayerType = v)
QV_DOC_SETTER(QVLayerSetCreateEmpty, QVLayerRef, int32_t, o->fCreateEmpty = v)
QV_DOC_GETTER(int32_t, QVLayerGetCreateEmpty, QVLayerRef, 0, o->fCreateEmpty)
QV_DOC_GETTER(uint32_t, QVLayerGetBlend, QVLayerRef, 0, static_cast<uint32_t>(o->fBlend))
QV_DOC_SETTER(QVLayerSetBlend, QVLayerRef, uint32_t, o->fBlend = static_cast<int32_t>(v))
QV_DOC_GETTER(_QVRect, QVLayerGetBounds, QVLayerRef, _QVRect{}, o->GetBounds())

int QVLayerSetBounds(QVLayerRef h, _QVRect rect) {
  QV_REQUIRE_ARG(h, kQVResultBadParam);
  // The code from SetBounds goes back to the caller, who should look at it before relying on the
  // new bounds.
  return QVGuard([&] { return Of(h)->SetBounds(rect); });
}

// Depth and the dirty flag go through methods of the layer rather than straight into fields, so
// those methods decide what else a change brings about.
QV_DOC_SETTER(QVLayerSetDepth, QVLayerRef, int32_t, o->SetDepth(v))
QV_DOC_GETTER(bool, QVLayerGetDirty, QVLayerRef, false, o->GetDirty())
QV_DOC_SETTER(QVLayerSetDirty, QVLayerRef, bool, o->SetDirty(v))

int QVLayerGetTileInfo(QVLayerRef h, int32_t tileWidth, int32_t tileHeight, int32_t* outColumns, int32_t* outRows) {
  // Both outputs are required, even if the caller wants only the columns or only the rows.
  QV_REQUIRE_ARG(h && outColumns && outRows, kQVResultBadParam);
  // The tile sizes are handed on as given. Once the arguments have passed the check, the result is
  // always 0.
  Of(h)->GetTileInfo(tileWidth, tileHeight, outColumns, outRows);
  return 0;
}

// QVLayerSetContent stores the kind of content only. The color that goes with it is set separately
// through QVLayerSetFillColor.
QV_DOC_SETTER(QVLayerSetOrigRect100, QVLayerRef, _QVRect, o->SetOrigRect100(v))
QV_DOC_GETTER(_QVRect, QVLayerGetOrigRect100, QVLayerRef, _QVRect{}, o->GetOrigRect100())
QV_DOC_SETTER(QVLayerSetScaledProxy, QVLayerRef, bool, o->fScaledProxy = v)
QV_DOC_GETTER(bool, QVLayerGetScaledProxy, QVLayerRef, false, o->fScaledProxy)
QV_DOC_SETTER(QVLayerSetContent, QVLayerRef, QVLayerContent, o->fContent = v)
QV_DOC_GETTER(QVLayerContent, QVLayerGetContent, QVLayerRef, 0, o->fContent)

void QVLayerSetFillColor(QVLayerRef h, float c0, float c1, float c2, float c3) {
  QV_REQUIRE_ARG(h, );
  // Points into the layer's own array, so the four assignments change the layer directly. The
  // components are neither clamped nor converted.
  float* f = Of(h)->fFillColor;
  f[0] = c0;
  f[1] = c1;
  f[2] = c2;
  f[3] = c3;
}

void QVLayerGetContentColor(QVLayerRef h, float* outColor) {
  QV_REQUIRE_ARG(h && outColor, );
  // Reads the same fFillColor that QVLayerSetFillColor writes, in the same order. outColor must
  // have room for four floats.
  for (int i = 0; i < 4; ++i) outColor[i] = Of(h)->fFillColor[i];
}

// The QV_DOC_CODE entries take neither a new value nor a fallback: their expression works on the
// layer alone.
QV_DOC_SETTER(QVLayerSetImage, QVLayerRef, QVImageRef, o->SetImage(v))
QV_DOC_GETTER(QVImageRef, QVLayerGetImage, QVLayerRef, nullptr, o->GetImage())
QV_DOC_CODE(QVLayerCreateImage, QVLayerRef, o->CreateImage())
QV_DOC_CODE(QVLayerCreateDstImage, QVLayerRef, o->CreateDstImage())
QV_DOC_GETTER(QVImageRef, QVLayerGetDstImage, QVLayerRef, nullptr, o->GetDstImage())
QV_DOC_CODE(QVLayerMakeMutable, QVLayerRef, o->MakeMutable())
QV_DOC_CODE(QVLayerUpdateImage, QVLayerRef, o->UpdateImage())
QV_DOC_CODE(QVLayerResetImage, QVLayerRef, o->ResetImage())

int QVLayerAdjustBounds(QVLayerRef h, _QVRect rect) {
  QV_REQUIRE_ARG(h, kQVResultBadParam);
  // Calls a different method from QVLayerSetBounds although the parameters are the same, so the
  // two are not interchangeable.
  return QVGuard([&] { return Of(h)->AdjustBounds(rect); });
}

QV_DOC_CODE(QVLayerCreateMips, QVLayerRef, o->CreateMips())

void QVLayerClearMips(QVLayerRef h) {
  QV_REQUIRE_ARG(h, );
  Of(h)->ClearMips();
}

QV_DOC_GETTER(CFArrayRef, QVLayerGetMips, QVLayerRef, nullptr, o->GetMips())

void QVLayerAddMask(QVLayerRef h, QVMaskRef mask) {
  // Layer and mask are both required; with either one null the layer is left as it was.
  QV_REQUIRE_ARG(h && mask, );
  QVDocGuardVoid([&] { Of(h)->AddMask(Of(mask)); });
}

// The single layer mask is a document object and needs Ref to become a handle, while the list of
// masks is returned as a plain CFArray. QVLayerCreateLayerMask passes a null image.
QV_DOC_GETTER(CFArrayRef, QVLayerGetMasks, QVLayerRef, nullptr, o->GetMasks())
QV_DOC_GETTER(QVMaskRef, QVLayerGetLayerMask, QVLayerRef, nullptr, Ref(o->GetLayerMask()))
QV_DOC_CODE(QVLayerCreateLayerMask, QVLayerRef, o->CreateLayerMask(nullptr))

int QVLayerCreateLayerMask2(QVLayerRef h, QVImageRef image) {
  QV_REQUIRE_ARG(h, kQVResultBadParam);
  // A null image is let through and makes this the same call as QVLayerCreateLayerMask.
  return QVGuard([&] { return Of(h)->CreateLayerMask(image); });
}

QV_DOC_CODE(QVLayerRemoveLayerMask, QVLayerRef, o->RemoveLayerMask())
QV_DOC_GETTER(CFDictionaryRef, QVLayerGetMaskBugSelectorDict, QVLayerRef, nullptr, o->GetMaskBugSelectorDict())
QV_DOC_SETTER(QVLayerSetMaskBugSelectorDict, QVLayerRef, CFDictionaryRef, o->SetMaskBugSelectorDict(v))
QV_DOC_GETTER(int32_t, QVLayerGetSmart, QVLayerRef, 0, o->fSmart)

void QVLayerInsertSmartItem(QVLayerRef h, QVLayerSmartItemRef item, int32_t index) {
  QV_REQUIRE_ARG(h && item, );
  // The index is not checked here; InsertSmartItem decides what a negative or too large one means.
  QVDocGuardVoid([&] { Of(h)->InsertSmartItem(Of(item), index); });
}

void QVLayerRemoveSmartItemAtIndex(QVLayerRef h, int32_t index) {
  QV_REQUIRE_ARG(h, );
  // Takes the position, not the item, so positions a caller remembered from before the removal may
  // no longer fit.
  Of(h)->RemoveSmartItemAtIndex(index);
}

QV_DOC_GETTER(CFArrayRef, QVLayerGetSmartItems, QVLayerRef, nullptr, o->GetSmartItems())
QV_DOC_CODE(QVLayerResetWithSmartImage, QVLayerRef, o->ResetWithSmartImage())
QV_DOC_GETTER(QVImageRef, QVLayerGetSmartImage, QVLayerRef, nullptr, o->GetSmartImage())
QV_DOC_SETTER(QVLayerSetSmartImage, QVLayerRef, QVImageRef, o->SetSmartImage(v))

QVLayerSmartInfoRef QVLayerGetSmartInfoCopy(QVLayerRef h) {
  QV_REQUIRE_ARG(h, nullptr);
  // Hands out the result of GetSmartInfoCopy, so the caller should not expect changes to it to
  // show in the layer until they are passed to QVLayerSetSmartInfo.
  return QVGuardValue<QVLayerSmartInfoRef>(nullptr, [&] { return Ref(Of(h)->GetSmartInfoCopy()); });
}

void QVLayerSetSmartInfo(QVLayerRef h, QVLayerSmartInfoRef info) {
  // Only the layer is required. A null info is not turned away and reaches SetSmartInfo.
  QV_REQUIRE_ARG(h, );
  QVDocGuardVoid([&] { Of(h)->SetSmartInfo(Of(info)); });
}

// Raw data passes through Of and Ref because its handle stands for a document class. Images and
// the linear and CFA information go to the layer in the type the caller uses.
QV_DOC_SETTER(QVLayerSetThumbnail, QVLayerRef, QVImageRef, o->SetThumbnail(v))
QV_DOC_GETTER(QVImageRef, QVLayerGetThumbnail, QVLayerRef, nullptr, o->GetThumbnail())
QV_DOC_SETTER(QVLayerSetLinearImageInfo, QVLayerRef, QVLinearImageInfoRef, o->SetLinearImageInfo(v))
QV_DOC_GETTER(QVLinearImageInfoRef, QVLayerGetLinearImageInfo, QVLayerRef, nullptr, o->GetLinearImageInfo())
QV_DOC_SETTER(QVLayerSetCFAImageInfo, QVLayerRef, QVCFAImageInfoRef, o->SetCFAImageInfo(v))
QV_DOC_GETTER(QVCFAImageInfoRef, QVLayerGetCFAImageInfo, QVLayerRef, nullptr, o->GetCFAImageInfo())
QV_DOC_SETTER(QVLayerSetRawData, QVLayerRef, QVDocRawDataRef, o->SetRawData(Of(v)))
QV_DOC_GETTER(QVDocRawDataRef, QVLayerGetRawData, QVLayerRef, nullptr, Ref(o->GetRawData()))
QV_DOC_SETTER(QVLayerSetMapPixels, QVLayerRef, QVImageRef, o->SetMapPixels(v))
QV_DOC_GETTER(QVImageRef, QVLayerGetMapPixels, QVLayerRef, nullptr, o->GetMapPixels())
QV_DOC_SETTER(QVLayerSetEdgeMapPixels, QVLayerRef, QVImageRef, o->SetEdgeMapPixels(v))
QV_DOC_GETTER(QVImageRef, QVLayerGetEdgeMapPixels, QVLayerRef, nullptr, o->GetEdgeMapPixels())
QV_DOC_SETTER(QVLayerSetHRMapPixels, QVLayerRef, QVImageRef, o->SetHRMapPixels(v))
QV_DOC_GETTER(QVImageRef, QVLayerGetHRMapPixels, QVLayerRef, nullptr, o->GetHRMapPixels())
