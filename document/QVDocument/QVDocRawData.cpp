// The exported raw-data record functions.
#include "QVDocRawData.h"
#include "DocHandles.h"

namespace {
// A flag question: false first; the record and the flag are both required.
template <class F>
int AskFlag(QVDocRawDataRef h, bool* outFlag, F question) {
  // The out pointer is checked before the record, so the flag can be cleared even when the record
  // is missing: a null record with a valid pointer gives false and kQVResultBadParam.
  QV_REQUIRE_ARG(outFlag, kQVResultBadParam);
  *outFlag = false;
  QV_REQUIRE_ARG(h, kQVResultBadParam);
  *outFlag = question(Of(h));
  return 0;
}

template <class T, class F>
int Answer(QVDocRawDataRef h, T* out, F field) {
  // Unlike AskFlag, this writes nothing when an argument is missing, so the caller's variable
  // keeps its old content on failure.
  QV_REQUIRE_ARG(h && out, kQVResultBadParam);
  *out = field(Of(h));
  return 0;
}
}  // namespace

QVDocRawDataRef QVDocRawDataCreate(QVLumoraData* record) {
  return QVDocCreateHandle<QVDocRawDataRef>([&] { return new CImageDocRawData(record); });
}

QVDocRawDataRef QVDocRawDataRetain(QVDocRawDataRef h) {
  QV_REQUIRE_ARG(h, nullptr);
  Of(h)->AddRef();
  return h;
}

void QVDocRawDataRelease(QVDocRawDataRef h) {
  QV_REQUIRE_ARG(h, );
  // Release runs inside the guard so that an exception raised while the object is let go does not
  // travel into the C caller.
  QVDocGuardVoid([&] { Of(h)->Release(); });
}

int QVDocRawDataGetFullFrameSize(QVDocRawDataRef h, _QVSize* outSize) {
  return Answer(h, outSize, [](CImageDocRawData* r) { return r->fullFrameSize(); });
}

int QVDocRawDataGetProxy(QVDocRawDataRef h, const void** outProxy) {
  return Answer(h, outProxy, [](CImageDocRawData* r) { return r->proxy(); });
}

int QVDocRawDataGetSource(QVDocRawDataRef h, const void** outSource) {
  return Answer(h, outSource, [](CImageDocRawData* r) { return r->source(); });
}

int QVDocRawDataGetLumoraData(QVDocRawDataRef h, QVLumoraData** outRecord) {
  return Answer(h, outRecord, [](CImageDocRawData* r) { return r->GetRecord(); });
}

int QVDocRawDataCalcRawOrigImageRectAt100(QVDocRawDataRef h, _QVRect* outRect) {
  // The rectangle is zeroed here because Answer leaves its output alone when the record is
  // missing. A null record therefore gives an empty rectangle together with the error code.
  QV_REQUIRE_ARG(outRect, kQVResultBadParam);
  *outRect = _QVRect{};
  return Answer(h, outRect, [](CImageDocRawData* r) { return r->CalcRawOrigImageRectAt100(); });
}

int QVDocRawDataCreateCopy(QVDocRawDataRef h, QVDocRawDataRef* outCopy) {
  QV_REQUIRE_ARG(h && outCopy, kQVResultBadParam);
  *outCopy = nullptr;
  return QVGuard([&] {
    // The copy pointer starts as null and is converted whatever code createCopy returns, so the
    // caller receives exactly what createCopy left in it. The code is logged and returned
    // unchanged, and callers must test it before they use the copy.
    CImageDocRawData* copy = nullptr;
    int err = Of(h)->createCopy(&copy);
    QV_LOG_EVENT(err);
    *outCopy = Ref(copy);
    return err;
  });
}

int QVDocRawDataIsRawProxy(QVDocRawDataRef h, bool* outFlag) {
  return AskFlag(h, outFlag, [](CImageDocRawData* r) { return r->isRawProxy(); });
}

int QVDocRawDataIsChroma(QVDocRawDataRef h, bool* outFlag) {
  return AskFlag(h, outFlag, [](CImageDocRawData* r) { return r->isChroma(); });
}

int QVDocRawDataIsNonRaw(QVDocRawDataRef h, bool* outFlag) {
  return AskFlag(h, outFlag, [](CImageDocRawData* r) { return r->isNonRaw(); });
}
