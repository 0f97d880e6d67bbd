// Handles of the document framework's C interface and the objects behind them, and the
// checked-accessor shapes the exported functions share.
#pragma once

#include "CImageDoc.h"
#include "CImageDocRawData.h"
#include "ImageDocPhotoSettings.h"
#include "MetaData.h"
#include "QVDocumentTypes.h"
#include "QVGuard.h"

// A handle is the object itself.
inline CImageDoc* Of(QVDocRef h) { return reinterpret_cast<CImageDoc*>(h); }
inline CImageLayer* Of(QVLayerRef h) { return reinterpret_cast<CImageLayer*>(h); }
inline CImageMask* Of(QVMaskRef h) { return reinterpret_cast<CImageMask*>(h); }
inline CImageChannel* Of(QVChannelRef h) { return reinterpret_cast<CImageChannel*>(h); }
inline CImageAlpha* Of(QVAlphaRef h) { return reinterpret_cast<CImageAlpha*>(h); }
inline CImageSelection* Of(QVSelectionRef h) { return reinterpret_cast<CImageSelection*>(h); }
inline CImageLayerSmartInfo* Of(QVLayerSmartInfoRef h) { return reinterpret_cast<CImageLayerSmartInfo*>(h); }
inline CImageLayerSmartItem* Of(QVLayerSmartItemRef h) { return reinterpret_cast<CImageLayerSmartItem*>(h); }
inline CImageDocRawData* Of(QVDocRawDataRef h) { return reinterpret_cast<CImageDocRawData*>(h); }
inline ImageDocPhotoSettings* Of(QVDocPhotoSettingsRef h) { return reinterpret_cast<ImageDocPhotoSettings*>(h); }
inline MetaData* Of(QVMetaDataRef h) { return reinterpret_cast<MetaData*>(h); }

inline QVDocRef Ref(CImageDoc* o) { return reinterpret_cast<QVDocRef>(o); }
inline QVLayerRef Ref(CImageLayer* o) { return reinterpret_cast<QVLayerRef>(o); }
inline QVMaskRef Ref(CImageMask* o) { return reinterpret_cast<QVMaskRef>(o); }
inline QVChannelRef Ref(CImageChannel* o) { return reinterpret_cast<QVChannelRef>(o); }
inline QVAlphaRef Ref(CImageAlpha* o) { return reinterpret_cast<QVAlphaRef>(o); }
inline QVSelectionRef Ref(CImageSelection* o) { return reinterpret_cast<QVSelectionRef>(o); }
inline QVLayerSmartInfoRef Ref(CImageLayerSmartInfo* o) { return reinterpret_cast<QVLayerSmartInfoRef>(o); }
inline QVLayerSmartItemRef Ref(CImageLayerSmartItem* o) { return reinterpret_cast<QVLayerSmartItemRef>(o); }
inline QVDocRawDataRef Ref(CImageDocRawData* o) { return reinterpret_cast<QVDocRawDataRef>(o); }
inline QVDocPhotoSettingsRef Ref(ImageDocPhotoSettings* o) { return reinterpret_cast<QVDocPhotoSettingsRef>(o); }
inline QVMetaDataRef Ref(MetaData* o) { return reinterpret_cast<QVMetaDataRef>(o); }

// A getter: a missing handle logs 1005 and answers the fallback; otherwise `o` is the
// object and the expression is the answer.
#define QV_DOC_GETTER(Type, Name, Handle, fallback, expr) \
  Type Name(Handle h) {                                   \
    QV_REQUIRE_ARG(h, fallback);                          \
    auto* o = Of(h);                                      \
    return (expr);                                        \
  }

// A setter of one value `v`: a missing handle logs 1005 and does nothing.
#define QV_DOC_SETTER(Name, Handle, VType, statement) \
  void Name(Handle h, VType v) {                      \
    QV_REQUIRE_ARG(h, );                              \
    auto* o = Of(h);                                  \
    statement;                                        \
  }

// A function returning a code: a missing handle logs 1005 and returns it; the body runs
// guarded, so that no exception leaves it.
#define QV_DOC_CODE(Name, Handle, body)     \
  int Name(Handle h) {                      \
    QV_REQUIRE_ARG(h, kQVResultBadParam);   \
    auto* o = Of(h);                        \
    return QVGuard([&] { return (body); }); \
  }

// Runs a body that may allocate and returns nothing.
template <class F>
void QVDocGuardVoid(F&& body) {
  QVGuard([&] {
    body();
    return 0;
  });
}

// A new object of class T, handed out as its handle; an allocation failure logs and gives none.
template <class Handle, class F>
Handle QVDocCreateHandle(F&& make) {
  return QVGuardValue<Handle>(nullptr, [&] { return Ref(make()); });
}
