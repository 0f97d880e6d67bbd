// C interface of the read and write options, the lens records they carry and the
// process-wide lens-data override.
#include "QVImageFormatOptions.h"

#include <atomic>
#include <new>

#include "CImageFormatOptions.h"
#include "QVGuard.h"

namespace {
// Opens the reading and writing options and the lens records to C callers as reference-counted
// handles, and keeps one lens-data override for the whole process. Handles carry CBaseCore
// pointers, and Of and Ref convert them both ways. Three macros generate the getter and setter
// pairs, differing in how a value is reached and in whether a missing handle is logged. A lens
// record is created here, attached to options and read back field by field. The override callback
// is the only state shared between calls, and it is atomic so that threads may set and read it at
// once.
CImageFormatOptions* Of(QVImageFormatOptionsRef h) {
  return static_cast<CImageFormatOptions*>(reinterpret_cast<CBaseCore*>(h));
}
// The cast goes through CBaseCore because the handle holds the base pointer. Going straight to the
// derived type would skip the pointer adjustment that static_cast makes when the base does not lie
// at the start of the object.
CImageFormatLensData* Of(QVImageFormatLensDataRef h) {
  return static_cast<CImageFormatLensData*>(reinterpret_cast<CBaseCore*>(h));
}
// A null record stays null through both casts, and QVImageFormatOptionsGetLensCorrectionData
// relies on this when no record is set.
QVImageFormatLensDataRef Ref(CImageFormatLensData* o) {
  return reinterpret_cast<QVImageFormatLensDataRef>(static_cast<CBaseCore*>(o));
}

using RawParamsPointer = QVRAWPARAMETERS*;

// Null means that no override is installed. The release store and the acquire loads belong
// together: a thread that sees the callback also sees whatever was written before it was set.
std::atomic<QVImageFormatLensDataOverrideCB> gLensDataOverride{nullptr};

template <class T>
void Put(T* out, T value) {
  // A null out pointer means the caller does not want that value. The shorter lens-data getter
  // depends on this when it passes null for the two camera fields.
  if (out) *out = value;
}
}  // namespace

// A plain option: a missing handle logs 1005; the getter answers the type's zero.
#define QV_PLAIN_OPTION(Type, Name, member)                                         \
  Type QVImageFormatOptionsGet##Name(QVImageFormatOptionsRef options) {             \
    QV_REQUIRE_ARG(options, Type{});                                                \
    return Of(options)->member;                                                     \
  }                                                                                 \
  void QVImageFormatOptionsSet##Name(QVImageFormatOptionsRef options, Type value) { \
    QV_REQUIRE_ARG(options, );                                                      \
    Of(options)->member = value;                                                    \
  }

// A retained option through the object's accessors.
#define QV_RETAINED_OPTION(Type, Name)                                              \
  Type QVImageFormatOptionsGet##Name(QVImageFormatOptionsRef options) {             \
    QV_REQUIRE_ARG(options, nullptr);                                               \
    return Of(options)->Get##Name();                                                \
  }                                                                                 \
  void QVImageFormatOptionsSet##Name(QVImageFormatOptionsRef options, Type value) { \
    QV_REQUIRE_ARG(options, );                                                      \
    Of(options)->Set##Name(value);                                                  \
  }

// Options whose missing handle is an ordinary answer (none or false), not logged.
#define QV_QUIET_OPTION(Type, Name, get, set)                                       \
  Type QVImageFormatOptionsGet##Name(QVImageFormatOptionsRef options) {             \
    if (!options) return Type{};                                                    \
    return Of(options)->get;                                                        \
  }                                                                                 \
  void QVImageFormatOptionsSet##Name(QVImageFormatOptionsRef options, Type value) { \
    if (options) Of(options)->set;                                                  \
  }

extern "C" {

QVImageFormatOptionsRef QVImageFormatOptionsCreate(void) {
  // The nothrow form answers null when memory runs out, instead of throwing into a C caller, and
  // the cast below keeps that null. Callers must test the handle.
  auto* options = new (std::nothrow) CImageFormatOptions;
  return reinterpret_cast<QVImageFormatOptionsRef>(static_cast<CBaseCore*>(options));
}

void QVImageFormatOptionsRetain(QVImageFormatOptionsRef options) {
  QV_REQUIRE_ARG(options, );
  Of(options)->AddRef();
}

void QVImageFormatOptionsRelease(QVImageFormatOptionsRef options) {
  QV_REQUIRE_ARG(options, );
  Of(options)->Release();
}

// Each line makes a pair of functions on one member. The first gives
// QVImageFormatOptionsGetJpegQuality, which answers 0 for a missing handle, and
// QVImageFormatOptionsSetJpegQuality, which stores its value without a range check. Checking
// ranges is left to whoever sets or reads the option.
QV_PLAIN_OPTION(int32_t, JpegQuality, fJpegQuality)
QV_PLAIN_OPTION(int32_t, CompositeOnly, fCompositeOnly)
QV_PLAIN_OPTION(int32_t, Load15Bit, fLoad15Bit)
QV_PLAIN_OPTION(int32_t, AddTransparency, fAddTransparency)
QV_PLAIN_OPTION(int32_t, NormalizePSDLayerMasks, fNormalizePSDLayerMasks)
QV_PLAIN_OPTION(int32_t, MetaDataOnly, fMetaDataOnly)
QV_PLAIN_OPTION(int32_t, NoMetaData, fNoMetaData)
QV_PLAIN_OPTION(int32_t, Load16Bit, fLoad16Bit)
QV_PLAIN_OPTION(int32_t, PreviewTypes, fPreviewTypes)
QV_PLAIN_OPTION(int32_t, AlwaysLoadComposite, fAlwaysLoadComposite)
QV_PLAIN_OPTION(int32_t, SkipThumbnail, fSkipThumbnail)
QV_PLAIN_OPTION(QVMetaDataOrientation, Orientation, fOrientation)
QV_PLAIN_OPTION(QVMetaDataOrientation, CameraOrientation, fCameraOrientation)
QV_PLAIN_OPTION(int32_t, ThreadCount, fThreadCount)
QV_PLAIN_OPTION(QVImageFormatImplementation, Implementation, fImplementation)
QV_PLAIN_OPTION(int32_t, ConvertProxyToFullSize, fConvertProxyToFullSize)
QV_PLAIN_OPTION(_QVSize, RequestedPreviewSize, fRequestedPreviewSize)
QV_PLAIN_OPTION(_QVSize, ReducedDecodeBox, fReducedDecodeBox)
QV_PLAIN_OPTION(bool, LoadGPUData, fLoadGPUData)
QV_PLAIN_OPTION(RawParamsPointer, RawParams, fRawParams)
QV_PLAIN_OPTION(QVImageDataSourceType, DataSourceType, fDataSourceType)
QV_PLAIN_OPTION(int32_t, ColorProfile, fColorProfile)
QV_PLAIN_OPTION(QVImageFormatCompressType, CompressType, fCompressType)
QV_PLAIN_OPTION(bool, LoadCompleteSmartPhoto, fLoadCompleteSmartPhoto)
QV_RETAINED_OPTION(CFStringRef, CameraModel)
QV_RETAINED_OPTION(CFStringRef, CameraMake)
QV_QUIET_OPTION(QVImageRef, RefImage, GetRefImage(), SetRefImage(value))
QV_QUIET_OPTION(bool, ComputeLensMatch, fComputeLensMatch, fComputeLensMatch = value)
QV_QUIET_OPTION(bool, ComputeMatchRef, fComputeMatchRef, fComputeMatchRef = value)

void QVImageFormatOptionsSetRowSink(QVImageFormatOptionsRef options, QVImageRowSinkCallback callback,
                                    void* refCon) {
  QV_REQUIRE_ARG(options, );
  Of(options)->fRowSink = callback;
  // Without a callback the context is dropped as well: a null callback with a context pointer
  // stores null in both fields, so no stale pointer stays behind.
  Of(options)->fRowSinkRefCon = callback ? refCon : nullptr;
}

void QVImageFormatOptionsSetRowSource(QVImageFormatOptionsRef options, QVImageRowSourceCallback callback,
                                      void* refCon) {
  QV_REQUIRE_ARG(options, );
  Of(options)->fRowSource = callback;
  // The context follows the same rule as for the sink. Sink and source are separate pairs, and
  // setting one leaves the other as it was.
  Of(options)->fRowSourceRefCon = callback ? refCon : nullptr;
}

// The buffer comes without a size, so it must be large enough for whatever the options object
// writes into it.
void QVImageFormatOptionsGetCalibrationInfo(QVImageFormatOptionsRef options, void* outInfo) {
  QV_REQUIRE_ARG(options, );
  QV_REQUIRE_ARG(outInfo, );
  Of(options)->GetCalibrationInfo(outInfo);
}

void QVImageFormatOptionsSetCalibrationInfo(QVImageFormatOptionsRef options, const void* info) {
  QV_REQUIRE_ARG(options, );
  // Null is refused here and does not clear the stored information. A caller who wants it cleared
  // has to pass a block with suitable content.
  QV_REQUIRE_ARG(info, );
  Of(options)->SetCalibrationInfo(info);
}

QVImageFormatLensDataRef QVImageFormatOptionsGetLensCorrectionData(QVImageFormatOptionsRef options) {
  // Missing options answer null without logging, the same answer as options that hold no record,
  // so a caller cannot tell the two apart.
  return options ? Ref(Of(options)->GetLensCorrectionData()) : nullptr;
}

int QVImageFormatOptionsSetLensCorrectionData(QVImageFormatOptionsRef options, QVImageFormatLensDataRef data) {
  QV_REQUIRE_ARG(options, kQVResultBadParam);
  // Null data is accepted and handed on as null, while a missing options handle is an error.
  Of(options)->SetLensCorrectionData(data ? Of(data) : nullptr);
  return 0;
}

int QVImageFormatCreateLensCorrectionData2(CFStringRef cameraMake, CFStringRef cameraModel, CFStringRef lensMake,
                                           CFStringRef lensModel, QVImageFormatLensDataRef* outData, float p1, float p2,
                                           float p3) {
  // The output is cleared before anything is checked, so both a refused argument and an exception
  // in the constructor leave null there.
  Put(outData, static_cast<QVImageFormatLensDataRef>(nullptr));
  // Each of the three values must differ from zero: 1, 0, 1 is refused with kQVResultBadParam. The
  // comparison is exact, so 0.001 and negative values pass. The strings are not checked, and the
  // shorter form below depends on that.
  if (!outData || p1 == 0 || p2 == 0 || p3 == 0) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  return QVGuard([&] {
    *outData = Ref(new CImageFormatLensData(cameraMake, cameraModel, lensMake, lensModel, p1, p2, p3));
    return 0;
  });
}

int QVImageFormatCreateLensCorrectionData(CFStringRef lensMake, CFStringRef lensModel,
                                          QVImageFormatLensDataRef* outData, float p1, float p2, float p3) {
  // Records made this way carry null for the camera make and model, so code that reads them back
  // must expect null strings.
  return QVImageFormatCreateLensCorrectionData2(nullptr, nullptr, lensMake, lensModel, outData, p1, p2, p3);
}

int QVImageFormatGetLensCorrectionData2(QVImageFormatLensDataRef data, CFStringRef* outCameraMake,
                                        CFStringRef* outCameraModel, CFStringRef* outLensMake,
                                        CFStringRef* outLensModel, float* outP1, float* outP2, float* outP3) {
  QV_REQUIRE_ARG(data, kQVResultBadParam);
  // The strings are passed on as the accessors give them and no retain is added here. A caller who
  // needs them for longer should retain them while it still holds the record.
  CImageFormatLensData* o = Of(data);
  Put(outCameraMake, o->GetCameraMake());
  Put(outCameraModel, o->GetCameraModel());
  Put(outLensMake, o->GetLensMake());
  Put(outLensModel, o->GetLensModel());
  Put(outP1, o->GetP1());
  Put(outP2, o->GetP2());
  Put(outP3, o->GetP3());
  return 0;
}

int QVImageFormatGetLensCorrectionData(QVImageFormatLensDataRef data, CFStringRef* outLensMake,
                                       CFStringRef* outLensModel, float* outP1, float* outP2, float* outP3) {
  return QVImageFormatGetLensCorrectionData2(data, nullptr, nullptr, outLensMake, outLensModel, outP1, outP2, outP3);
}

void QVImageFormatRetainLensCorrectionData(QVImageFormatLensDataRef data) {
  // A null record is ignored without logging, unlike a null options handle, because options may
  // carry no record at all.
  if (data) Of(data)->AddRef();
}

void QVImageFormatReleaseLensCorrectionData(QVImageFormatLensDataRef data) {
  if (data) Of(data)->Release();
}

void QVImageFormatSetLensDataOverrideCB(QVImageFormatLensDataOverrideCB callback) {
  // Passing null removes the override. A call that loaded the old callback just before may still
  // run it, so the callback's code must stay usable for a while after it is replaced.
  gLensDataOverride.store(callback, std::memory_order_release);
}

// The answer can be out of date as soon as it is given, since another thread may change the
// callback. QVImageFormatGetLensDataOverrideCopy therefore does its own load and test.
bool QVImageFormatHasLensDataOverrideCB(void) { return gLensDataOverride.load(std::memory_order_acquire) != nullptr; }

bool QVImageFormatGetLensDataOverrideCopy(CFStringRef lensMake, CFStringRef lensModel, CFStringRef* outLensMake,
                                          CFStringRef* outLensModel, float outValues[6]) {
  Put(outLensMake, static_cast<CFStringRef>(nullptr));
  Put(outLensModel, static_cast<CFStringRef>(nullptr));
  // The array parameter is really a pointer, so the caller must provide room for six floats or
  // pass null. Clearing comes before the checks so that each early return below leaves zeros and
  // null strings.
  if (outValues)
    for (int i = 0; i < 6; ++i) outValues[i] = 0;
  // The callback is loaded once into a local, so the pointer that was tested is the one called,
  // even if another thread clears the override in between.
  QVImageFormatLensDataOverrideCB callback = gLensDataOverride.load(std::memory_order_acquire);
  // Asking without an installed override is logged as an error, so callers should first ask
  // QVImageFormatHasLensDataOverrideCB.
  if (!callback) {
    QV_LOG_EVENT(kQVResultInconsistent);
    return false;
  }
  if (!lensMake || !lensModel) {
    QV_LOG_EVENT(kQVResultInvalidRequest);
    return false;
  }
  // The out pointers go on exactly as the caller gave them. A callback must therefore be ready for
  // null in any of the three, and its result is returned unchanged.
  return callback(lensMake, lensModel, outLensMake, outLensModel, outValues);
}

}  // extern "C"
