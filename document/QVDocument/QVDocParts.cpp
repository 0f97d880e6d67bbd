// The exported document functions for layers, parts by kind, raw data, derived answers
// and the information dictionary.
#include "DocHandles.h"
#include "QVDoc.h"

// Each function turns a document handle into the object behind it with Of, calls the matching
// method and converts object results back with Ref. A missing required argument ends the call
// before the document is touched, with the error code or neutral answer named in the check. The
// adding, moving, preview and information calls also run inside a guard, while the other
// written-out functions call the object directly. Results come back either as the return value or
// through out pointers, and functions of the second kind return 0 when done.
int QVDocGetRawData(QVDocRef h, QVDocRawDataRef* outRawData) {
  QV_REQUIRE_ARG(h && outRawData, kQVResultBadParam);
  *outRawData = Ref(Of(h)->GetRawData());
  return 0;
}

int QVDocSetRawData(QVDocRef h, QVDocRawDataRef rawData) {
  QV_REQUIRE_ARG(h, kQVResultBadParam);
  Of(h)->setRawGPUData(Of(rawData));
  return 0;
}

// The flag is set to false before the document is asked, so the caller reads a defined value even
// if getStagedForGPU leaves it alone.
int QVDocGetStagedForGPU(QVDocRef h, bool* outStaged) {
  QV_REQUIRE_ARG(h && outStaged, kQVResultBadParam);
  *outStaged = false;
  Of(h)->getStagedForGPU(outStaged);
  return 0;
}

// Each getter line names the result type, the exported function, the handle type, the answer for a
// missing handle and the expression run on the object o. QVDocGetValid, for example, answers false
// for a missing handle and also for a document whose plane count is 0.
QV_DOC_GETTER(bool, QVDocIsRaw, QVDocRef, false, o->GetRawData() != nullptr)
QV_DOC_GETTER(bool, QVDocGetValid, QVDocRef, false, o->GetNumPlanes() > 0)
QV_DOC_GETTER(int32_t, QVDocGetDepth, QVDocRef, 0, o->GetDepth())
QV_DOC_GETTER(int32_t, QVDocGetColorSpaceType, QVDocRef, 0, o->GetColorSpaceType())
int32_t QVDocGetImagePlanesFromMode(int32_t mode) { return CImageDoc::ImagePlanesFromMode(mode); }
int32_t QVDocGetPlaneBytesFromMode(int32_t mode) { return CImageDoc::PlaneBytesFromMode(mode); }
QV_DOC_GETTER(int32_t, QVDocGetImageCount, QVDocRef, 0, o->GetImageCount())

int QVDocGetTileInfo(QVDocRef h, int32_t* outColumns, int32_t* outRows) {
  QV_REQUIRE_ARG(h && outColumns && outRows, kQVResultBadParam);
  Of(h)->GetTileInfo(outColumns, outRows);
  return 0;
}

CFArrayRef QVDocGetAllPreviews(QVDocRef h) {
  QV_REQUIRE_ARG(h, nullptr);
  return QVGuardValue<CFArrayRef>(nullptr, [&] { return Of(h)->GetAllPreviews(); });
}

void QVDocAddLayer(QVDocRef h, QVLayerRef layer, int32_t index, int32_t keepID) {
  QV_REQUIRE_ARG(h && layer, );
  // Only bit 0 of keepID counts, and its sense is turned round on the way in: 0 or 2 passes true
  // to AddLayer, 1 or 3 passes false.
  QVDocGuardVoid([&] { Of(h)->AddLayer(Of(layer), index, (keepID & 1) == 0); });
}

QVLayerRef QVDocAddLayerParams(QVDocRef h, CFStringRef name, _QVRect rect, bool target, int32_t transparencyCount,
                               int32_t layerMaskCount, int32_t index) {
  QV_REQUIRE_ARG(h, nullptr);
  return QVGuardValue<QVLayerRef>(
      nullptr, [&] { return Ref(Of(h)->AddLayer(name, rect, target, transparencyCount, layerMaskCount, index)); });
}

QV_DOC_SETTER(QVDocRemoveLayer, QVDocRef, QVLayerRef, o->RemoveLayer(Of(v)))

void QVDocRemoveAllLayers(QVDocRef h) {
  QV_REQUIRE_ARG(h, );
  Of(h)->RemoveAllLayers();
}

void QVDocMoveLayer(QVDocRef h, int32_t fromIndex, int32_t toIndex) {
  QV_REQUIRE_ARG(h, );
  QVDocGuardVoid([&] { Of(h)->MoveLayer(fromIndex, toIndex); });
}

QV_DOC_GETTER(CFArrayRef, QVDocGetLayers, QVDocRef, nullptr, o->GetLayers())
QV_DOC_GETTER(QVLayerRef, QVDocGetTargetLayer, QVDocRef, nullptr, Ref(o->GetTargetLayer()))

QVLayerRef QVDocGetLayerWithID(QVDocRef h, int32_t identifier) {
  QV_REQUIRE_ARG(h, nullptr);
  return Ref(Of(h)->GetLayerWithID(identifier));
}

QVLayerRef QVDocGetLayerWithPSID(QVDocRef h, int32_t psIdentifier) {
  QV_REQUIRE_ARG(h, nullptr);
  return Ref(Of(h)->GetLayerWithPSID(psIdentifier));
}

QVLayerRef QVDocGetLayerAtIndex(QVDocRef h, int32_t index) {
  QV_REQUIRE_ARG(h, nullptr);
  return Ref(Of(h)->GetLayerAtIndex(index));
}

// A missing document answers -1, because 0 would name the first layer.
int32_t QVDocGetIndexOfLayer(QVDocRef h, QVLayerRef layer) {
  QV_REQUIRE_ARG(h, -1);
  return static_cast<int32_t>(Of(h)->GetIndexOfLayer(Of(layer)));
}

QV_DOC_GETTER(int32_t, QVDocGetLayerCount, QVDocRef, 0, o->GetLayerCount())

int QVDocSetLayerCount(QVDocRef h, int32_t count) {
  QV_REQUIRE_ARG(h, kQVResultBadParam);
  // The code comes from SetLayerCount itself, so a document that refuses the count is reported to
  // the caller and not hidden behind a fixed 0.
  return Of(h)->SetLayerCount(count);
}

// The document method already answers a C image handle, so no Ref conversion is needed here,
// unlike in the layer getters.
QVImageRef QVDocGetImage(QVDocRef h, QVImageType kind, int32_t layerID) {
  QV_REQUIRE_ARG(h, nullptr);
  return Of(h)->GetImage(kind, layerID);
}

QVImageRef QVDocGetDstImage(QVDocRef h, QVImageType kind, int32_t layerID) {
  QV_REQUIRE_ARG(h, nullptr);
  return Of(h)->GetDstImage(kind, layerID);
}

CFArrayRef QVDocGetChannels(QVDocRef h, QVImageType kind, int32_t layerID) {
  QV_REQUIRE_ARG(h, nullptr);
  return Of(h)->GetChannels(kind, layerID);
}

CFDictionaryRef QVDocGetInfoCopy(QVDocRef h) {
  QV_REQUIRE_ARG(h, nullptr);
  return QVGuardValue<CFDictionaryRef>(nullptr, [&] { return Of(h)->GetInfoCopy(); });
}
