// The exported mask functions.
#include "DocHandles.h"
#include "QVLayer.h"

// Gives C-style access to CImageMask, whose lifetime is managed by reference counting.
// QVMaskCreate and QVMaskRetain hand out a handle, and QVMaskRelease gives a reference back; the
// accessors in between turn the handle into the object with Of() or a macro and act on it
// directly. No state is held outside the mask itself.
QVMaskRef QVMaskCreate(_QVRect rect, int32_t depth) {
  return QVDocCreateHandle<QVMaskRef>([&] { return CImageMask::Create(rect, depth, 0, 0); });
}

QVMaskRef QVMaskRetain(QVMaskRef h) {
  QV_REQUIRE_ARG(h, nullptr);
  Of(h)->AddRef();
  // Returning the same handle lets a caller retain and store in one expression; no new object is
  // made.
  return h;
}

void QVMaskRelease(QVMaskRef h) {
  QV_REQUIRE_ARG(h, );
  Of(h)->Release();
}

QV_DOC_GETTER(QVImageRef, QVMaskGetImage, QVMaskRef, nullptr, o->GetImage())
QV_DOC_SETTER(QVMaskSetImage, QVMaskRef, QVImageRef, o->SetImage(v))
QV_DOC_CODE(QVMaskCreateImage, QVMaskRef, o->CreateImage())
QV_DOC_GETTER(_QVRect, QVMaskGetBounds, QVMaskRef, _QVRect{}, o->GetBounds())

int QVMaskSetBounds(QVMaskRef h, _QVRect rect) {
  // A null handle ends the call here, before Of(h) is used.
  QV_REQUIRE_ARG(h, kQVResultBadParam);
  return QVGuard([&] { return Of(h)->SetBounds(rect); });
}

// Some properties below are plain fields, such as fEnabled and fMaskType, and take the value as
// given; others, such as inverted and trimask, go through methods, so keep using those.
QV_DOC_GETTER(CFArrayRef, QVMaskGetChannels, QVMaskRef, nullptr, o->GetChannels())
QV_DOC_CODE(QVMaskMakeMutable, QVMaskRef, o->MakeMutable())
QV_DOC_GETTER(bool, QVMaskGetEnabled, QVMaskRef, false, o->fEnabled)
QV_DOC_SETTER(QVMaskSetEnabled, QVMaskRef, bool, o->fEnabled = v)
QV_DOC_GETTER(bool, QVMaskGetInverted, QVMaskRef, false, o->GetInverted())
QV_DOC_SETTER(QVMaskSetInverted, QVMaskRef, bool, o->SetInverted(v))
QV_DOC_GETTER(bool, QVMaskGetTrimask, QVMaskRef, false, o->GetTrimask())
QV_DOC_SETTER(QVMaskSetTrimask, QVMaskRef, bool, o->SetTrimask(v))
QV_DOC_GETTER(bool, QVMaskGetPositionRelativeToLayer, QVMaskRef, false, o->fPositionRelative)
QV_DOC_SETTER(QVMaskSetPositionRelativeToLayer, QVMaskRef, bool, o->fPositionRelative = v)
QV_DOC_GETTER(uint8_t, QVMaskGetDefaultColor, QVMaskRef, 0, o->fDefaultColor)
QV_DOC_SETTER(QVMaskSetDefaultColor, QVMaskRef, uint8_t, o->fDefaultColor = v)
QV_DOC_GETTER(int32_t, QVMaskGetMaskType, QVMaskRef, 0, o->fMaskType)
QV_DOC_SETTER(QVMaskSetMaskType, QVMaskRef, int32_t, o->fMaskType = v)
QV_DOC_SETTER(QVMaskSetOrigRect100, QVMaskRef, _QVRect, o->SetOrigRect100(v))
QV_DOC_GETTER(_QVRect, QVMaskGetOrigRect100, QVMaskRef, _QVRect{}, o->GetOrigRect100())
