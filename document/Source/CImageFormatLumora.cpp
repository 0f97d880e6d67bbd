// The raw engine reader's class-wide state: one recursive lock guards the set-up and the
// configuration files; the engine itself is called outside it, from any thread.
#include "CImageFormatLumora.h"

#include <mutex>

#include "CodecLibrary.h"
#include "LumoraBinding.h"
#include "QVDocumentTypes.h"
#include "QVLog.h"
#include "RawContainerCheck.h"

namespace {
constexpr int kEngineFunctionMissing = 1058;

struct Support {
  std::recursive_mutex mutex;  // sMutex
  void* bundle = nullptr;      // held once loaded: the set-up never runs again
  LumoraConfigFiles files;     // the camera list, camera sizes and ISO ranges URLs
  LumoraReaderFunctions functions;
  bool disableMatchReference = false;
};

Support& State() {
  static Support* support = new Support;  // lives for the process: readers may run at exit
  return *support;
}

int SetUp(LumoraReaderFunctions* functions) { return CImageFormatLumora::SetUpEngine(functions); }

// An engine code goes up unchanged; all but cancelled and not handled are logged.
int EngineResult(int result) {
  if (result != kQVDocErrRawEngineDeclines) QV_LOG_EVENT(result);
  return result;
}

int Missing() {
  QV_LOG_EVENT(kEngineFunctionMissing);
  return kEngineFunctionMissing;
}
}  // namespace

// The functions are read under the same lock that guards their binding.
int CImageFormatLumora::SetUpEngine(LumoraReaderFunctions* functions) {
  Support& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  int result = InitSupport();
  *functions = s.functions;
  return result;
}

int CImageFormatLumora::InitSupport() {
  Support& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  if (s.bundle) return 0;
  if (int result = s.files.CheckComplete()) return result;
  if (int result = LumoraLoadEngine(&s.bundle)) return result;  // logged by the loader
  // From here on the engine is held, and a failure below is not tried again.
  if (int result = s.functions.Bind(s.bundle)) return result;  // logged by the lookup
  if (int result = s.files.InitEngine(s.functions.init)) return result;
  s.functions.disableMatchReference(s.disableMatchReference);
  return 0;
}

int CImageFormatLumora::SetConfigFiles(CFURLRef cameraList, CFURLRef cameraSpec, CFURLRef isoSpec) {
  Support& s = State();
  std::lock_guard<std::recursive_mutex> guard(s.mutex);
  return s.files.Set(cameraList, cameraSpec, isoSpec);
}

int32_t CImageFormatLumora::GetQVRawVersion() {
  LumoraReaderFunctions engine;
  if (SetUp(&engine) != 0 || !engine.getVersion) return 0;
  return LumoraCall([&] { return engine.getVersion(); });
}

int CImageFormatLumora::DisableMatchReference(bool disable) {
  Support& s = State();
  LumoraReaderFunctions engine;
  {
    std::lock_guard<std::recursive_mutex> guard(s.mutex);
    SetUp(&engine);  // a failure is logged there and changes nothing here
    s.disableMatchReference = disable;
  }
  if (engine.disableMatchReference) LumoraCall([&] { return engine.disableMatchReference(disable); });
  return 0;
}

int CImageFormatLumora::IsCameraSupported(CFURLRef file, bool* outSupported) {
  if (outSupported) *outSupported = false;
  if (!file || !outSupported) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  // The engine opens the file with LibRaw: only a container that holds together goes there.
  if (int result = RawContainerCheck::CheckFile(file)) return result;
  LumoraReaderFunctions engine;
  if (int result = SetUp(&engine)) return result;
  if (!engine.isCameraSupported) return 0;
  return EngineResult(LumoraCall([&] { return engine.isCameraSupported(file, outSupported); }));
}

int CImageFormatLumora::IsCameraSupported(CFStringRef make, CFStringRef model, bool* outSupported) {
  if (outSupported) *outSupported = false;
  if (!make || !model || !outSupported) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  LumoraReaderFunctions engine;
  if (int result = SetUp(&engine)) return result;
  if (!engine.isCameraModelSupported) return 0;
  return EngineResult(LumoraCall([&] { return engine.isCameraModelSupported(make, model, outSupported); }));
}

int CImageFormatLumora::GetLensMatch(const QVLumoraLensMatch* query, CFStringRef* outLensID) {
  if (outLensID) *outLensID = nullptr;
  if (!query || !outLensID) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  void* library = nullptr;
  if (int result = LumoraLoadEngine(&library)) return result;  // logged by the loader
  decltype(&QVLumoraGetLensMatch2) match = nullptr;
  if (CodecLibrary::Lookup(library, CFSTR("QVLumoraGetLensMatch2"), reinterpret_cast<void**>(&match)) != 0 || !match)
    return 0;
  return EngineResult(LumoraCall([&] { return match(query, outLensID); }));
}

namespace {
// An optional engine function, looked up by name in the loaded engine: 0, the loader's code, or
// 1058 when the engine lacks it (logged).
template <class F>
int EngineFunction(CFStringRef name, F* out) {
  *out = nullptr;
  void* library = nullptr;
  if (int result = LumoraLoadEngine(&library)) return result;  // logged by the loader
  if (CodecLibrary::Lookup(library, name, reinterpret_cast<void**>(out)) != 0 || !*out) return Missing();
  return 0;
}
}  // namespace

int CImageFormatLumora::GetSceneInfo(CFURLRef url, QVLumoraSceneInfo* outInfo) {
  if (!url || !outInfo) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  if (int result = RawContainerCheck::CheckFile(url)) return result;
  decltype(&QVLumoraGetSceneInfo) info = nullptr;
  if (int result = EngineFunction(CFSTR("QVLumoraGetSceneInfo"), &info)) return result;
  return EngineResult(LumoraCall([&] { return info(url, outInfo); }));
}

int CImageFormatLumora::DecodeScene(CFURLRef url, bool halfSize, bool removeHotPixels, int32_t threadCount,
                                    QVProgressRef progress, QVImageRef* outImage, QVLumoraSceneInfo* outInfo) {
  if (outImage) *outImage = nullptr;
  if (!url || !outImage || !outInfo) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  if (int result = RawContainerCheck::CheckFile(url)) return result;
  decltype(&QVLumoraDecodeScene) decode = nullptr;
  if (int result = EngineFunction(CFSTR("QVLumoraDecodeScene"), &decode)) return result;
  const int result = LumoraCall([&] {
    return decode(url, halfSize, removeHotPixels ? uint32_t(kQVLumoraSceneRemoveHotPixels) : 0u, threadCount, progress,
                  outImage, outInfo);
  });
  return result == kQVResultCancelled ? result : EngineResult(result);
}

int CImageFormatLumora::LookupCameraData(CFStringRef make, CFStringRef model, _QVSize* outSize, float* outScaleFactor) {
  if (outSize) *outSize = _QVSize{0, 0};
  if (outScaleFactor) *outScaleFactor = 0;
  if (!make || !model || !outSize || !outScaleFactor) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  LumoraReaderFunctions engine;
  if (int result = SetUp(&engine)) return result;
  if (!engine.lookupCameraData) return 0;
  _QVLumoraCameraData record;
  LumoraCameraDataSetDefaults(&record);
  if (int result = LumoraCall([&] { return engine.lookupCameraData(make, model, &record); }))
    return EngineResult(result);
  *outSize = _QVSize{record.outputWidth, record.outputHeight};
  *outScaleFactor = record.cropFactor;
  return 0;
}

int CImageFormatLumora::LookupFileCameraData(CFURLRef file, _QVSize* outSize) {
  if (outSize) *outSize = _QVSize{0, 0};
  if (!file || !outSize) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  LumoraReaderFunctions engine;
  if (int result = SetUp(&engine)) return result;
  if (!engine.lookupFileCameraData) return 0;
  _QVLumoraCameraData record;
  LumoraCameraDataSetDefaults(&record);
  if (int result = LumoraCall([&] { return engine.lookupFileCameraData(file, &record); })) return EngineResult(result);
  if (record.outputWidth > 0 && record.outputHeight > 0) *outSize = _QVSize{record.outputWidth, record.outputHeight};
  return 0;
}

int CImageFormatLumora::ReleaseGPUData(QVLumoraData* data) {
  if (!data) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  LumoraReaderFunctions engine;
  if (int result = SetUp(&engine)) return result;
  if (!engine.release) return Missing();
  LumoraCall([&] { return engine.release(data); });
  return 0;
}

int CImageFormatLumora::CreateCopy(const QVLumoraData* data, QVLumoraData** outCopy) {
  if (outCopy) *outCopy = nullptr;
  if (!data || !outCopy) {
    QV_LOG_EVENT(kQVResultBadParam);
    return kQVResultBadParam;
  }
  LumoraReaderFunctions engine;
  if (int result = SetUp(&engine)) return result;
  if (!engine.createCopy) return Missing();
  return EngineResult(LumoraCall([&] { return engine.createCopy(data, outCopy); }));
}
