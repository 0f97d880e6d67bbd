// The camera raw reader over the raw engine, its class-wide half: setting the engine up,
// its configuration files, camera support and data, version, and its raw data records.
#pragma once

#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include "QVCoreTypes.h"
#include "QVLumora.h"

class CImageFormatLumora {
 public:
  // Loads and sets the engine up once (see the source); every operation below runs it first.
  static int InitSupport();
  // 1026 without a camera list; with the camera sizes and ISO ranges the three files replace the
  // ones kept (0), without either nothing is kept (1026).
  static int SetConfigFiles(CFURLRef cameraList, CFURLRef cameraSpec, CFURLRef isoSpec);
  // The engine's version, 0 when the engine cannot be reached.
  static int32_t GetQVRawVersion();
  // Keeps the flag for later set-ups and hands it to the engine at once.
  static int DisableMatchReference(bool disable);
  // The engine's answer whether it decodes the camera of a file, or of a make and model.
  static int IsCameraSupported(CFURLRef file, bool* outSupported);
  static int IsCameraSupported(CFStringRef make, CFStringRef model, bool* outSupported);
  // A camera's output size and 35 mm scale factor; both zero when the engine has none.
  static int LookupCameraData(CFStringRef make, CFStringRef model, _QVSize* outSize, float* outScaleFactor);
  // Frees an engine raw data record (a document raw-data record's destruction).
  static int ReleaseGPUData(QVLumoraData* data);
  // Copies an engine raw data record (a document raw-data record's copy).
  static int CreateCopy(const QVLumoraData* data, QVLumoraData** outCopy);
};
