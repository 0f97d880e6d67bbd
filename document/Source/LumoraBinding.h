// Binding of the raw engine: its library is loaded once per process from the framework's
// private library folder, and each reader keeps its own table of the engine's functions.
#pragma once

#include <cstddef>
#include <new>

#include "QVLumora.h"

// Loads the engine library on the first successful call and hands out the same handle on
// every later one. A failure is logged and returned, and the next call tries again.
int LumoraLoadEngine(void** outLibrary);

// One entry of a function table: the engine's name and where the address goes.
struct LumoraSlot {
  CFStringRef name;
  void** function;
};

// Looks the slots up in order and stops at the first the engine lacks: 0, or that
// lookup's code (logged). The slots before it keep their addresses.
int LumoraBindSlots(void* library, const LumoraSlot* slots, size_t count);

// The functions of the camera raw reader, in the order it looks them up.
struct LumoraReaderFunctions {
  decltype(&QVLumoraGetVersion) getVersion = nullptr;
  decltype(&QVLumoraDisableMatchReference) disableMatchReference = nullptr;
  decltype(&QVLumoraInit) init = nullptr;
  decltype(&QVLumoraBuildProxy3) buildProxy3 = nullptr;
  decltype(&QVLumoraBuildProxyFromData) buildProxyFromData = nullptr;
  decltype(&QVLumoraDecode3) decode3 = nullptr;
  decltype(&QVLumoraDecodeForGPU) decodeForGPU = nullptr;
  decltype(&QVLumoraRelease) release = nullptr;
  decltype(&QVLumoraIsCameraSupported) isCameraSupported = nullptr;
  decltype(&QVLumoraCreateCopy) createCopy = nullptr;
  decltype(&QVLumoraLookupCameraData) lookupCameraData = nullptr;
  decltype(&QVLumoraIsCameraModelSupported) isCameraModelSupported = nullptr;
  decltype(&QVLumoraBuildProxy4) buildProxy4 = nullptr;
  // Optional: an engine without it still binds, and only the description's cameras have a size.
  decltype(&QVLumoraLookupFileCameraData) lookupFileCameraData = nullptr;

  int Bind(void* library);
};

// The engine's lens database: bound together once per process (LumoraLensFunctions::Get).
struct LumoraLensFunctions {
  decltype(&QVLumoraCreateLensMakersList) createMakersList = nullptr;
  decltype(&QVLumoraCreateLensModelsList) createModelsList = nullptr;
  decltype(&QVLumoraCreateLensProfile) createProfile = nullptr;
  decltype(&QVLumoraLensProfileMapRow) mapRow = nullptr;
  decltype(&QVLumoraLensProfileGetLensModel) lensModel = nullptr;
  decltype(&QVLumoraLensProfileRelease) release = nullptr;
  decltype(&QVLumoraSetLensDatabaseFolder) setFolder = nullptr;
  decltype(&QVLumoraGetLensCorrectionLogging) logging = nullptr;
  decltype(&QVLumoraDumpQVRAWLENSPARAMS) dump = nullptr;

  int Bind(void* library);
  // The bound table, or null with an engine that cannot be loaded or lacks them (logged once a
  // call).
  static const LumoraLensFunctions* Get();
};

// The functions of the layered photo reader, in the order it looks them up.
struct LumoraLayeredFunctions {
  decltype(&QVLumoraGetVersion) getVersion = nullptr;
  decltype(&QVLumoraInit) init = nullptr;
  decltype(&QVLumoraDecodeForGPULinearRGB) decodeForGPULinearRGB = nullptr;
  decltype(&QVLumoraDecodeLinearRGB) decodeLinearRGB = nullptr;
  decltype(&QVLumoraFillChromaWithCFA) fillChromaWithCFA = nullptr;
  decltype(&QVLumoraConvertCFAToChroma) convertCFAToChroma = nullptr;

  int Bind(void* library);
};

// The functions the DNG reader and writer bind beside their DNG library, in its order.
struct LumoraDNGFunctions {
  decltype(&QVLumoraPopulateLinearImageInfo) populateLinearImageInfo = nullptr;
  decltype(&QVLumoraPopulateCameraData) populateCameraData = nullptr;
  decltype(&QVLumoraReleaseCameraData) releaseCameraData = nullptr;
  decltype(&QVLumoraDecodeForGPULinearRGB) decodeForGPULinearRGB = nullptr;
  decltype(&QVLumoraDecodeLinearRGB) decodeLinearRGB = nullptr;
  decltype(&QVLumoratCreateLinearizationTable) createLinearizationTable = nullptr;

  int Bind(void* library);
  // Loads the engine and binds all six, or leaves the table empty and returns the first
  // failure (logged), so that the next call binds again.
  int Load();
};

// The engine's three description files as a reader keeps them.
struct LumoraConfigFiles {
  CFURLRef cameraList = nullptr;
  CFURLRef cameraSpec = nullptr;
  CFURLRef isoSpec = nullptr;

  // With all three given, each is retained in place of the one kept before and the answer
  // is 0; otherwise nothing changes and the answer is 1026 (logged).
  int Set(CFURLRef list, CFURLRef spec, CFURLRef iso);
  // 0 when all three are kept, else 1026 (logged).
  int CheckComplete() const;
  // Sets the engine up with the three files.
  int InitEngine(decltype(&QVLumoraInit) init) const;
};

// Runs an engine call: an allocation failure escaping it becomes 1002, anything else
// thrown 1001. The caller logs what it returns.
template <class F>
int LumoraCall(F&& call) noexcept {
  try {
    return call();
  } catch (const std::bad_alloc&) {
    return kQVResultNotCreated;
  } catch (...) {
    return kQVResultUnhandled;
  }
}

// A camera record with its defaults: six identity matrices, neutral values 1, white level
// 0xFFFF, everything else 0.
void LumoraCameraDataSetDefaults(_QVLumoraCameraData* record);
