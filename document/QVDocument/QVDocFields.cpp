// The exported document functions for creation, references and the fields read and
// written as they are.
#include "DocHandles.h"
#include "QVDoc.h"

// Creates, retains and releases documents, and reads or writes their stored fields and attached
// objects. The handle is the CImageDoc itself, and nearly all the accessors come from the shared
// getter and setter macros, which check the handle and then act on the object. Simple values go
// straight to a field, while strings, images, attached objects and a few derived values pass
// through the object's methods. A getter's fallback, such as 0 or null, can also be a genuine
// stored value, so the answer alone doesn't prove that the handle was missing.
QVDocRef QVDocCreate(void) {
  return QVDocCreateHandle<QVDocRef>([] { return new CImageDoc(); });
}

QVDocRef QVDocCreateWithParams(_QVRect bounds, int32_t colorSpace, int32_t depth, int32_t planes, int32_t densityUnit,
                               double densityX, double densityY) {
  return QVDocCreateHandle<QVDocRef>([&] {
    auto* doc = new CImageDoc();
    doc->SetImageMode(colorSpace, depth);
    doc->fPlanes = planes;
    doc->fDensityUnit = densityUnit;
    doc->fDensityX = densityX;
    doc->fDensityY = densityY;
    // The bounds go through a method, not a plain store, and come last, so whatever SetImageBounds
    // reads of the mode, planes or density is already the caller's value. Moving it up would run
    // it against the defaults of a new document.
    doc->SetImageBounds(bounds);
    return doc;
  });
}

QVDocRef QVDocCreateWithInfo(CFDictionaryRef info) {
  // Never none: a refused dictionary leaves the new document empty (the refusal is logged).
  return QVDocCreateHandle<QVDocRef>([&] {
    // The smart reference owns the document while Load runs, so an exception there frees it before
    // the guard turns the failure into a null handle.
    QVRef<CImageDoc> doc(new CImageDoc());
    // Load may have filled some fields before refusing, so the document is replaced by a fresh one
    // instead of being reused. That replacement is what makes the result truly empty.
    if (doc->Load(info) != 0) doc = QVRef<CImageDoc>(new CImageDoc());
    // Detach passes the reference on to the caller. Returning the plain pointer without it would
    // let the smart reference release the document on the way out.
    return doc.Detach();
  });
}

// Each successful retain has to be balanced by one QVDocRelease. The result is the same handle, or
// null when none was given.
QVDocRef QVDocRetain(QVDocRef doc) {
  QV_REQUIRE_ARG(doc, nullptr);
  Of(doc)->AddRef();
  return doc;
}

void QVDocRelease(QVDocRef doc) {
  QV_REQUIRE_ARG(doc, );
  // The handle is the object's address, so once the last reference is gone every copy of the
  // handle is dangling and must not be passed to any function here.
  Of(doc)->Release();
}

QV_DOC_SETTER(QVDocSetName, QVDocRef, CFStringRef, o->SetName(v))
QV_DOC_GETTER(CFStringRef, QVDocGetName, QVDocRef, nullptr, o->GetName())
void QVDocSetPath(QVDocRef h, CFURLRef v) {
  QV_REQUIRE_ARG(h, );
  // Setting the path runs guarded, so an exception from SetPath ends here and the caller gets no
  // sign of it. The setters made by QV_DOC_SETTER have no such guard.
  QVDocGuardVoid([&] { Of(h)->SetPath(v); });
}
// The image mode crosses the C interface as 16 bits: the getter casts the object's answer down to
// int16_t, matching the type its setter takes.
QV_DOC_GETTER(CFURLRef, QVDocGetPath, QVDocRef, nullptr, o->GetPath())
QV_DOC_GETTER(int16_t, QVDocGetImageMode, QVDocRef, 0, static_cast<int16_t>(o->GetImageMode()))
QV_DOC_SETTER(QVDocSetImageMode, QVDocRef, int16_t, o->SetImageMode(v))
void QVDocSetImageMode2(QVDocRef h, int32_t colorSpace, int32_t depth) {
  QV_REQUIRE_ARG(h, );
  // Picks the two-argument overload, the same one QVDocCreateWithParams uses, so the mode is set
  // from a colour space and a depth instead of a ready-made mode value.
  Of(h)->SetImageMode(colorSpace, depth);
}
// Most of these setters write one field and adjust no other: setting the planes to 4 leaves the
// row, column and plane bytes as they were, so a caller changing the layout has to set each value.
// The exceptions go through methods: bounds, options, the child document and the photo settings.
// The original depth is mixed, since its setter writes the field but its getter asks a method, so
// the answer need not be the raw field. Read damage can only be read here.
QV_DOC_GETTER(int32_t, QVDocGetImagePlanes, QVDocRef, 0, o->fPlanes)
QV_DOC_SETTER(QVDocSetImagePlanes, QVDocRef, int32_t, o->fPlanes = v)
QV_DOC_GETTER(int32_t, QVDocGetColBytes, QVDocRef, 0, o->fColBytes)
QV_DOC_SETTER(QVDocSetColBytes, QVDocRef, int32_t, o->fColBytes = v)
QV_DOC_GETTER(int32_t, QVDocGetRowBytes, QVDocRef, 0, o->fRowBytes)
QV_DOC_SETTER(QVDocSetRowBytes, QVDocRef, int32_t, o->fRowBytes = v)
QV_DOC_SETTER(QVDocSetBounds, QVDocRef, _QVRect, o->SetImageBounds(v))
QV_DOC_GETTER(_QVRect, QVDocGetBounds, QVDocRef, _QVRect{}, o->fBounds)
QV_DOC_GETTER(int32_t, QVDocGetDensityUnit, QVDocRef, 0, o->fDensityUnit)
QV_DOC_SETTER(QVDocSetDensityUnit, QVDocRef, int32_t, o->fDensityUnit = v)
QV_DOC_GETTER(double, QVDocGetDensityX, QVDocRef, 0.0, o->fDensityX)
QV_DOC_SETTER(QVDocSetDensityX, QVDocRef, double, o->fDensityX = v)
QV_DOC_GETTER(double, QVDocGetDensityY, QVDocRef, 0.0, o->fDensityY)
QV_DOC_SETTER(QVDocSetDensityY, QVDocRef, double, o->fDensityY = v)
QV_DOC_GETTER(uint8_t, QVDocGetSizeUnitX, QVDocRef, 0, o->fSizeUnitX)
QV_DOC_SETTER(QVDocSetSizeUnitX, QVDocRef, uint8_t, o->fSizeUnitX = v)
QV_DOC_GETTER(uint8_t, QVDocGetSizeUnitY, QVDocRef, 0, o->fSizeUnitY)
QV_DOC_SETTER(QVDocSetSizeUnitY, QVDocRef, uint8_t, o->fSizeUnitY = v)
QV_DOC_GETTER(int32_t, QVDocGetInTileWidth, QVDocRef, 0, o->fInTileWidth)
QV_DOC_SETTER(QVDocSetInTileWidth, QVDocRef, int32_t, o->fInTileWidth = v)
QV_DOC_GETTER(int32_t, QVDocGetInTileHeight, QVDocRef, 0, o->fInTileHeight)
QV_DOC_SETTER(QVDocSetInTileHeight, QVDocRef, int32_t, o->fInTileHeight = v)
QV_DOC_GETTER(int32_t, QVDocGetOutTileWidth, QVDocRef, 0, o->fOutTileWidth)
QV_DOC_SETTER(QVDocSetOutTileWidth, QVDocRef, int32_t, o->fOutTileWidth = v)
QV_DOC_GETTER(int32_t, QVDocGetOutTileHeight, QVDocRef, 0, o->fOutTileHeight)
QV_DOC_SETTER(QVDocSetOutTileHeight, QVDocRef, int32_t, o->fOutTileHeight = v)
QV_DOC_GETTER(int32_t, QVDocGetPlaneBytes, QVDocRef, 0, o->fPlaneBytes)
QV_DOC_SETTER(QVDocSetPlaneBytes, QVDocRef, int32_t, o->fPlaneBytes = v)
QV_DOC_SETTER(QVDocSetFilterRect, QVDocRef, _QVRect, o->fFilterRect = v)
QV_DOC_GETTER(_QVRect, QVDocGetFilterRect, QVDocRef, _QVRect{}, o->fFilterRect)
QV_DOC_GETTER(int16_t, QVDocGetHaveMask, QVDocRef, 0, o->fHaveMask)
QV_DOC_SETTER(QVDocSetHaveMask, QVDocRef, int16_t, o->fHaveMask = v)
QV_DOC_SETTER(QVDocSetImageFormat, QVDocRef, int32_t, o->fImageFormat = v)
QV_DOC_GETTER(int32_t, QVDocGetImageFormat, QVDocRef, 0, o->fImageFormat)
QV_DOC_GETTER(int32_t, QVDocGetSelectionDoc, QVDocRef, 0, o->fSelectionDoc)
QV_DOC_SETTER(QVDocSetSelectionDoc, QVDocRef, int32_t, o->fSelectionDoc = v)
QV_DOC_SETTER(QVDocSetStatus, QVDocRef, int32_t, o->fStatus = v)
QV_DOC_GETTER(int32_t, QVDocGetStatus, QVDocRef, 0, o->fStatus)
QV_DOC_GETTER(int32_t, QVDocGetReadDamage, QVDocRef, 0, o->fReadDamage)
QV_DOC_GETTER(QVDocOption, QVDocGetOptions, QVDocRef, 0, o->GetOptions())
QV_DOC_SETTER(QVDocSetOptions, QVDocRef, QVDocOption, o->SetOptions(v))
QV_DOC_GETTER(int32_t, QVDocGetOriginalDepth, QVDocRef, 0, o->GetOriginalDepth())
QV_DOC_SETTER(QVDocSetOriginalDepth, QVDocRef, int32_t, o->fOriginalDepth = v)
QV_DOC_SETTER(QVDocSetLensCorrectionBurned, QVDocRef, bool, o->fLensCorrectionBurned = v)
QV_DOC_GETTER(bool, QVDocGetLensCorrectionBurned, QVDocRef, false, o->fLensCorrectionBurned)
QV_DOC_GETTER(bool, QVDocGetScaledProxy, QVDocRef, false, o->fScaledProxy)
QV_DOC_SETTER(QVDocSetScaledProxy, QVDocRef, bool, o->fScaledProxy = v)
QV_DOC_GETTER(bool, QVDocGetSmartPhoto, QVDocRef, false, o->fSmartPhoto)
QV_DOC_SETTER(QVDocSetSmartPhoto, QVDocRef, bool, o->fSmartPhoto = v)
QV_DOC_GETTER(QVDocRef, QVDocGetChildDoc, QVDocRef, nullptr, Ref(o->GetChildDoc()))
QV_DOC_SETTER(QVDocSetChildDoc, QVDocRef, QVDocRef, o->SetChildDoc(Of(v)))
QV_DOC_SETTER(QVDocSetOrigRect100, QVDocRef, _QVRect, o->fOrigRect100 = v)
QV_DOC_GETTER(_QVRect, QVDocGetOrigRect100, QVDocRef, _QVRect{}, o->fOrigRect100)
QV_DOC_SETTER(QVDocSetPhotoSettings, QVDocRef, QVDocPhotoSettingsRef, o->SetPhotoSettings(Of(v)))
QV_DOC_GETTER(QVDocPhotoSettingsRef, QVDocGetPhotoSettings, QVDocRef, nullptr, Ref(o->GetPhotoSettings()))
QVLayerRef QVDocSetTargetLayer(QVDocRef h, QVLayerRef layer) {
  QV_REQUIRE_ARG(h, nullptr);
  // Only the document is checked. A null layer is cast to a null pointer and reaches
  // SetTargetLayer, and the layer returned is whatever that method answers, not necessarily the
  // one passed in.
  return Ref(Of(h)->SetTargetLayer(Of(layer)));
}
// A null value isn't refused by these setters; it reaches the object's method as a null pointer.
// The getters add no reference of their own to what they return.
QV_DOC_SETTER(QVDocSetAlphaGroup, QVDocRef, QVAlphaRef, o->SetAlphaGroup(Of(v)))
QV_DOC_GETTER(QVAlphaRef, QVDocGetAlphaGroup, QVDocRef, nullptr, Ref(o->GetAlphaGroup()))
QV_DOC_SETTER(QVDocSetSelection, QVDocRef, QVSelectionRef, o->SetSelection(Of(v)))
QV_DOC_GETTER(QVSelectionRef, QVDocGetSelection, QVDocRef, nullptr, Ref(o->GetSelection()))
QV_DOC_SETTER(QVDocSetNewSelection, QVDocRef, QVSelectionRef, o->SetNewSelection(Of(v)))
QV_DOC_GETTER(QVSelectionRef, QVDocGetNewSelection, QVDocRef, nullptr, Ref(o->GetNewSelection()))
QV_DOC_SETTER(QVDocSetSelectionPath, QVDocRef, CFDataRef, o->SetSelectionPath(v))
QV_DOC_GETTER(CFDataRef, QVDocGetSelectionPath, QVDocRef, nullptr, o->GetSelectionPath())
QV_DOC_SETTER(QVDocSetSelectionPathTreatment, QVDocRef, int32_t, o->fSelectionPathTreatment = v)
QV_DOC_GETTER(int32_t, QVDocGetSelectionPathTreatment, QVDocRef, 0, o->fSelectionPathTreatment)
QV_DOC_GETTER(QVColorProfileRef, QVDocGetColorProfile, QVDocRef, nullptr, o->GetColorProfile())
QV_DOC_SETTER(QVDocSetColorProfile, QVDocRef, QVColorProfileRef, o->SetColorProfile(v))
QV_DOC_GETTER(QVMetaDataRef, QVDocGetMetaData, QVDocRef, nullptr, Ref(o->GetMetaData()))
QV_DOC_SETTER(QVDocSetMetaData, QVDocRef, QVMetaDataRef, o->SetMetaData(Of(v)))
QV_DOC_SETTER(QVDocSetCompositeImage, QVDocRef, QVImageRef, o->SetCompositeImage(v))
QV_DOC_GETTER(QVImageRef, QVDocGetCompositeImage, QVDocRef, nullptr, o->GetCompositeImage())
QV_DOC_SETTER(QVDocSetThumbnail, QVDocRef, QVImageRef, o->SetThumbnail(v))
QV_DOC_GETTER(QVImageRef, QVDocGetThumbnail, QVDocRef, nullptr, o->GetThumbnail())
QV_DOC_SETTER(QVDocSetIntermediatePreview, QVDocRef, QVImageRef, o->SetIntermediatePreview(v))
QV_DOC_GETTER(QVImageRef, QVDocGetIntermediatePreview, QVDocRef, nullptr, o->GetIntermediatePreview())
QV_DOC_SETTER(QVDocSetFullSizePreview, QVDocRef, QVImageRef, o->SetFullSizePreview(v))
QV_DOC_GETTER(QVImageRef, QVDocGetFullSizePreview, QVDocRef, nullptr, o->GetFullSizePreview())
