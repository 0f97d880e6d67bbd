// Loading the raw engine once per process and binding the function tables of its readers.
#include "LumoraBinding.h"

#include <atomic>
#include <cstring>
#include <iterator>
#include <mutex>

#include "CFSlot.h"
#include "CodecLibrary.h"
#include "QVLog.h"

namespace {
template <class T>
void** Slot(T* function) {
  return reinterpret_cast<void**>(function);
}

}  // namespace

int LumoraLoadEngine(void** outLibrary) {
  // Each reader binds the functions it uses itself, under its own rules.
  static auto* engine = new CodecLibrary(kCodecLumora, true, CodecLibrary::Retry::kUntilBound, {});
  int result = engine->Bind();
  *outLibrary = engine->Handle();
  return result;
}

int LumoraBindSlots(void* library, const LumoraSlot* slots, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    if (int result = CodecLibrary::Lookup(library, slots[i].name, slots[i].function)) {
      QV_LOG_EVENT(result);
      return result;
    }
  }
  return 0;
}

int LumoraReaderFunctions::Bind(void* library) {
  const LumoraSlot slots[] = {
      {CFSTR("QVLumoraGetVersion"), Slot(&getVersion)},
      {CFSTR("QVLumoraDisableMatchReference"), Slot(&disableMatchReference)},
      {CFSTR("QVLumoraInit"), Slot(&init)},
      {CFSTR("QVLumoraBuildProxy3"), Slot(&buildProxy3)},
      {CFSTR("QVLumoraBuildProxyFromData"), Slot(&buildProxyFromData)},
      {CFSTR("QVLumoraDecode3"), Slot(&decode3)},
      {CFSTR("QVLumoraDecodeForGPU"), Slot(&decodeForGPU)},
      {CFSTR("QVLumoraRelease"), Slot(&release)},
      {CFSTR("QVLumoraIsCameraSupported"), Slot(&isCameraSupported)},
      {CFSTR("QVLumoraCreateCopy"), Slot(&createCopy)},
      {CFSTR("QVLumoraLookupCameraData"), Slot(&lookupCameraData)},
      {CFSTR("QVLumoraIsCameraModelSupported"), Slot(&isCameraModelSupported)},
      {CFSTR("QVLumoraBuildProxy4"), Slot(&buildProxy4)},
  };
  if (int result = LumoraBindSlots(library, slots, std::size(slots))) return result;
  if (CodecLibrary::Lookup(library, CFSTR("QVLumoraLookupFileCameraData"), Slot(&lookupFileCameraData)) != 0)
    lookupFileCameraData = nullptr;
  return 0;
}

int LumoraLayeredFunctions::Bind(void* library) {
  const LumoraSlot slots[] = {
      {CFSTR("QVLumoraGetVersion"), Slot(&getVersion)},
      {CFSTR("QVLumoraInit"), Slot(&init)},
      {CFSTR("QVLumoraDecodeForGPULinearRGB"), Slot(&decodeForGPULinearRGB)},
      {CFSTR("QVLumoraDecodeLinearRGB"), Slot(&decodeLinearRGB)},
      {CFSTR("QVLumoraFillChromaWithCFA"), Slot(&fillChromaWithCFA)},
      {CFSTR("QVLumoraConvertCFAToChroma"), Slot(&convertCFAToChroma)},
  };
  return LumoraBindSlots(library, slots, std::size(slots));
}

int LumoraLensFunctions::Bind(void* library) {
  const LumoraSlot slots[] = {
      {CFSTR("QVLumoraCreateLensMakersList"), Slot(&createMakersList)},
      {CFSTR("QVLumoraCreateLensModelsList"), Slot(&createModelsList)},
      {CFSTR("QVLumoraCreateLensProfile"), Slot(&createProfile)},
      {CFSTR("QVLumoraLensProfileMapRow"), Slot(&mapRow)},
      {CFSTR("QVLumoraLensProfileGetLensModel"), Slot(&lensModel)},
      {CFSTR("QVLumoraLensProfileRelease"), Slot(&release)},
      {CFSTR("QVLumoraSetLensDatabaseFolder"), Slot(&setFolder)},
      {CFSTR("QVLumoraGetLensCorrectionLogging"), Slot(&logging)},
      {CFSTR("QVLumoraDumpQVRAWLENSPARAMS"), Slot(&dump)},
  };
  return LumoraBindSlots(library, slots, std::size(slots));
}

const LumoraLensFunctions* LumoraLensFunctions::Get() {
  static std::mutex lock;
  static LumoraLensFunctions table;
  static std::atomic<const LumoraLensFunctions*> bound{nullptr};  // set once, read by every row of a render
  if (const LumoraLensFunctions* ready = bound.load(std::memory_order_acquire)) return ready;
  std::lock_guard<std::mutex> hold(lock);
  if (const LumoraLensFunctions* ready = bound.load(std::memory_order_relaxed)) return ready;
  void* library = nullptr;
  if (LumoraLoadEngine(&library) != 0) return nullptr;  // logged by the loader; the next call tries again
  LumoraLensFunctions functions;
  if (functions.Bind(library) != 0) return nullptr;
  table = functions;
  bound.store(&table, std::memory_order_release);
  return &table;
}

int LumoraDNGFunctions::Bind(void* library) {
  const LumoraSlot slots[] = {
      {CFSTR("QVLumoraPopulateLinearImageInfo"), Slot(&populateLinearImageInfo)},
      {CFSTR("QVLumoraPopulateCameraData"), Slot(&populateCameraData)},
      {CFSTR("QVLumoraReleaseCameraData"), Slot(&releaseCameraData)},
      {CFSTR("QVLumoraDecodeForGPULinearRGB"), Slot(&decodeForGPULinearRGB)},
      {CFSTR("QVLumoraDecodeLinearRGB"), Slot(&decodeLinearRGB)},
      {CFSTR("QVLumoratCreateLinearizationTable"), Slot(&createLinearizationTable)},
  };
  return LumoraBindSlots(library, slots, std::size(slots));
}

int LumoraDNGFunctions::Load() {
  void* library = nullptr;
  int result = LumoraLoadEngine(&library);
  if (result == 0) result = Bind(library);
  if (result != 0) *this = LumoraDNGFunctions();
  return result;
}

int LumoraConfigFiles::Set(CFURLRef list, CFURLRef spec, CFURLRef iso) {
  if (!list || !spec || !iso) {
    QV_LOG_EVENT(kQVResultInvalidRequest);
    return kQVResultInvalidRequest;
  }
  ReplaceCF(&cameraList, list);
  ReplaceCF(&cameraSpec, spec);
  ReplaceCF(&isoSpec, iso);
  return 0;
}

int LumoraConfigFiles::CheckComplete() const {
  if (cameraList && cameraSpec && isoSpec) return 0;
  QV_LOG_EVENT(kQVResultInvalidRequest);
  return kQVResultInvalidRequest;
}

int LumoraConfigFiles::InitEngine(decltype(&QVLumoraInit) init) const {
  if (!init) {
    QV_LOG_EVENT(kQVResultFailed);
    return kQVResultFailed;
  }
  int result = LumoraCall([&] { return init(cameraList, cameraSpec, isoSpec); });
  QV_LOG_EVENT(result);
  return result;
}

void LumoraCameraDataSetDefaults(_QVLumoraCameraData* record) {
  std::memset(record, 0, sizeof *record);
  for (auto& matrix : record->matrices) matrix[0] = matrix[4] = matrix[8] = 1.0f;
  for (float& value : record->neutral) value = 1.0f;
  record->whiteLevel = 0xFFFF;
}
