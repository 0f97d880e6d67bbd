// The engine's data records: copies share the record's objects by reference, release
// gives them back and frees the record; camera records give back their strings.
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <initializer_list>

#include "QVLumora.h"

// The layouts callers rely on.
static_assert(offsetof(QVLumoraData, sourceData) == 8 && offsetof(QVLumoraData, rawData) == 16);
// Offsets are in bytes; moving one of these fields stops the build instead of shifting what
// callers read.
static_assert(offsetof(QVLumoraData, fullFrameWidth) == 24 && offsetof(QVLumoraData, fullFrameHeight) == 28);
static_assert(offsetof(QVLumoraData, scaleFactor35mm) == 36 && offsetof(QVLumoraData, rawProxyData) == 40);
static_assert(offsetof(QVLumoraData, orientation) == 56 && offsetof(QVLumoraData, chromaData) == 104);
static_assert(offsetof(QVLumoraData, isRaw) == 112 && offsetof(QVLumoraData, referenceImage) == 120);
static_assert(offsetof(_QVLumoraLensData, fNumber) == 32 && offsetof(_QVLumoraLensData, lensCorrectionApplied) == 48);
static_assert(offsetof(_QVLumoraBuildProxyParams, rawParams) == 8 &&
              offsetof(_QVLumoraBuildProxyParams, previewWidth) == 32);
// Swapping two neighbouring flags could leave the size at 64, so their offsets are checked as well
// as the total.
static_assert(offsetof(_QVLumoraBuildProxyParams, previewFlag1000) == 41 &&
              offsetof(_QVLumoraBuildProxyParams, calibration) == 48 &&
              offsetof(_QVLumoraBuildProxyParams, computeLensMatch) == 57 && sizeof(_QVLumoraBuildProxyParams) == 64);
static_assert(offsetof(_QVLumoraCameraData, cropFactor) == 8 && offsetof(_QVLumoraCameraData, cameraMake) == 24);
static_assert(offsetof(_QVLumoraCameraData, matrices) == 48 && offsetof(_QVLumoraCameraData, blackLevels) == 272);
static_assert(offsetof(_QVLumoraCameraData, whiteLevel) == 416 && offsetof(_QVLumoraCameraData, neutralCount) == 440);
static_assert(offsetof(_QVLumoraCameraData, pairCount) == 488 &&
              offsetof(_QVLumoraCameraData, privateCalibration) == 492);
static_assert(sizeof(_QVLumoraCameraData) == 528 && sizeof(QVRAWPARAMETERS) == 144);

namespace {
// The objects retained here must be the same as those QVLumoraRelease gives back: a field added to
// one list only would leak or be released once too often. Null fields are skipped because CFRetain
// does not accept null.
void RetainObjects(const QVLumoraData& data) {
  for (CFTypeRef object : {data.proxyData, data.sourceData, data.rawData, data.rawProxyData, data.chromaData})
    if (object) CFRetain(object);
  if (data.referenceImage) QVImageRetain(data.referenceImage);
}

// Setting the string to null makes a second release of the same record do nothing.
void ReleaseString(CFStringRef* text) {
  if (*text) CFRelease(*text);
  *text = nullptr;
}
}  // namespace

extern "C" {

// *outCopy is cleared before the other checks, so it is null after any failure.
int QVLumoraCreateCopy(const QVLumoraData* data, QVLumoraData** outCopy) {
  if (outCopy) *outCopy = nullptr;
  if (!data || !outCopy) return kQVResultBadParam;
  auto* copy = static_cast<QVLumoraData*>(std::calloc(1, sizeof(QVLumoraData)));
  if (!copy) return kQVResultNotCreated;
  // This copies the plain values and the bare pointers; the copy owns nothing until RetainObjects
  // has added its references. After that, the copy and the original can be released in either
  // order.
  std::memcpy(copy, data, sizeof(QVLumoraData));
  RetainObjects(*copy);
  *outCopy = copy;
  return 0;
}

// The record itself goes back through free, so it must come from calloc or malloc, as in
// QVLumoraCreateCopy. The caller's pointer is dangling afterwards.
int QVLumoraRelease(QVLumoraData* data) {
  if (!data) return kQVResultBadParam;
  for (CFTypeRef object : {data->proxyData, data->sourceData, data->rawData, data->rawProxyData, data->chromaData})
    if (object) CFRelease(object);
  if (data->referenceImage) QVImageRelease(data->referenceImage);
  std::free(data);
  return 0;
}

// Only the two strings are given back; the record's memory stays with the caller, and its other
// fields keep their values.
int QVLumoraReleaseCameraData(_QVLumoraCameraData* record) {
  if (!record) return kQVResultBadParam;
  ReleaseString(&record->cameraMake);
  ReleaseString(&record->cameraModel);
  return 0;
}

}  // extern "C"
