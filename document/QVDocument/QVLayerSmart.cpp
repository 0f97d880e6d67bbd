// The exported functions of smart-layer information records and smart-layer items.
#include "DocHandles.h"
#include "QVLayer.h"

// Gives C callers handles to smart-layer information records and to the items that such records
// list. Both kinds follow the same pattern: create, retain and release by reference count, access
// through generated accessors, and copy on request. A record carries a state, an image and an
// array of items; an item carries a plug-in ID, two separate blocks of data and a visible flag.
QVLayerSmartInfoRef QVLayerSmartInfoCreate(void) {
  return QVDocCreateHandle<QVLayerSmartInfoRef>([] { return new CImageLayerSmartInfo(); });
}

QVLayerSmartInfoRef QVLayerSmartInfoCreateWithParams(int32_t state, QVImageRef image) {
  return QVDocCreateHandle<QVLayerSmartInfoRef>([&] {
    auto* info = new CImageLayerSmartInfo();
    // State and image are set before the handle exists, so no caller sees a half-filled record.
    // The state is stored without a range check.
    info->fState = state;
    info->setImage(image);
    return info;
  });
}

QVLayerSmartInfoRef QVLayerSmartInfoRetain(QVLayerSmartInfoRef h) {
  QV_REQUIRE_ARG(h, nullptr);
  Of(h)->AddRef();
  return h;
}

void QVLayerSmartInfoRelease(QVLayerSmartInfoRef h) {
  QV_REQUIRE_ARG(h, );
  Of(h)->Release();
}

// The state is a plain field, while the image goes through setImage and getImage, which decide how
// it is held.
QV_DOC_SETTER(QVLayerSmartInfoSetState, QVLayerSmartInfoRef, int32_t, o->fState = v)
QV_DOC_GETTER(int32_t, QVLayerSmartInfoGetState, QVLayerSmartInfoRef, 0, o->fState)
QV_DOC_SETTER(QVLayerSmartInfoSetImage, QVLayerSmartInfoRef, QVImageRef, o->setImage(v))
QV_DOC_GETTER(QVImageRef, QVLayerSmartInfoGetImage, QVLayerSmartInfoRef, nullptr, o->getImage())

int QVLayerSmartInfoAddItems(QVLayerSmartInfoRef h, CFArrayRef items) {
  QV_REQUIRE_ARG(h, kQVResultBadParam);
  // Only the record is checked; a null array is passed to addItems.
  return QVGuard([&] { return Of(h)->addItems(items); });
}

// Returns the record's own array, not a copy made for the caller.
QV_DOC_GETTER(CFArrayRef, QVLayerSmartInfoGetItems, QVLayerSmartInfoRef, nullptr, o->fItems)

int QVLayerSmartInfoCreateCopy(QVLayerSmartInfoRef h, bool shallow, QVLayerSmartInfoRef* outCopy) {
  QV_REQUIRE_ARG(h && outCopy, kQVResultBadParam);
  *outCopy = nullptr;
  return QVGuard([&] {
    // Starts as null so that a createCopy which fails without setting it does not leave an
    // undefined pointer for Ref.
    CImageLayerSmartInfo* copy = nullptr;
    int err = Of(h)->createCopy(&copy, shallow);
    *outCopy = Ref(copy);
    return err;
  });
}

QVLayerSmartItemRef QVLayerSmartItemCreate(void) {
  return QVDocCreateHandle<QVLayerSmartItemRef>([] { return new CImageLayerSmartItem(); });
}

QVLayerSmartItemRef QVLayerSmartItemRetain(QVLayerSmartItemRef h) {
  QV_REQUIRE_ARG(h, nullptr);
  Of(h)->AddRef();
  return h;
}

void QVLayerSmartItemRelease(QVLayerSmartItemRef h) {
  QV_REQUIRE_ARG(h, );
  Of(h)->Release();
}

// The two data setters are independent: setting one does not touch the other through this
// interface.
QV_DOC_SETTER(QVLayerSmartItemSetPluginID, QVLayerSmartItemRef, CFStringRef, o->SetPluginID(v))
QV_DOC_GETTER(CFStringRef, QVLayerSmartItemGetPluginID, QVLayerSmartItemRef, nullptr, o->GetPluginID())
QV_DOC_SETTER(QVLayerSmartItemSetData, QVLayerSmartItemRef, CFDataRef, o->SetData(v))
QV_DOC_GETTER(CFDataRef, QVLayerSmartItemGetData, QVLayerSmartItemRef, nullptr, o->GetData())
QV_DOC_SETTER(QVLayerSmartItemSetDataExtended, QVLayerSmartItemRef, CFDataRef, o->SetDataExtended(v))
QV_DOC_GETTER(CFDataRef, QVLayerSmartItemGetDataExtended, QVLayerSmartItemRef, nullptr, o->GetDataExtended())
QV_DOC_SETTER(QVLayerSmartItemSetVisible, QVLayerSmartItemRef, bool, o->fVisible = v)
QV_DOC_GETTER(bool, QVLayerSmartItemGetVisible, QVLayerSmartItemRef, false, o->fVisible)

int QVLayerSmartItemCreateCopy(QVLayerSmartItemRef h, bool shallow, QVLayerSmartItemRef* outCopy) {
  QV_REQUIRE_ARG(h && outCopy, kQVResultBadParam);
  *outCopy = nullptr;
  // CreateCopy yields the new item itself rather than a code, so 0 here means that the call ran to
  // its end.
  return QVGuard([&] {
    *outCopy = Ref(Of(h)->CreateCopy(shallow));
    return 0;
  });
}
