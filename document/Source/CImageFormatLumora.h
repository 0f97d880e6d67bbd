// The camera raw reader over the raw engine: the class-wide half (setting the engine up, its
// configuration files, camera support and data, version, proxies and raw data records) and
// the reader of one file, which decodes into a 16-bit RGB document or keeps the engine's data.
#pragma once

#include <CoreFoundation/CFString.h>
#include <CoreFoundation/CFURL.h>

#include "CImageFormat.h"
#include "LumoraBinding.h"
#include "QVCoreTypes.h"
#include "QVLumora.h"

class CImageFormatLumora : public CImageFormat {
 public:
  // Runs the set-up; 0 or its code.
  int Open(CFURLRef url, CFStringRef extension) override;
  int Close() override { return 0; }
  // Reads the file named by the base's URL under the base's options and progress.
  int CreateDoc(CImageDoc** outDoc) override;
  // The reader writes nothing: 1025.
  int SaveDoc(CImageDoc* doc) override;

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
  // The engine's lens matcher (optional in an engine: without it nothing matches); it needs no
  // camera description, only the engine's library.
  static int GetLensMatch(const QVLumoraLensMatch* query, CFStringRef* outLensID);
  // The output size of the camera of a file the engine's raw library opens, whatever the camera
  // (0 x 0 for other files, and with an engine that cannot tell).
  static int LookupFileCameraData(CFURLRef file, _QVSize* outSize);
  // Frees an engine raw data record (a document raw-data record's destruction).
  static int ReleaseGPUData(QVLumoraData* data);
  // Copies an engine raw data record (a document raw-data record's copy).
  static int CreateCopy(const QVLumoraData* data, QVLumoraData** outCopy);
  // A reduced image and the engine's data of a file; a lens override found for the lens data
  // replaces the raw parameters and lens names and turns lens matching off.
  static int BuildProxy4(CFURLRef url, const _QVLumoraBuildProxyParams* params, QVProgressRef progress,
                         QVImageRef* outImage, QVLumoraData** outData);
  // Renders again from kept engine data; the number is passed on unchanged.
  static int BuildProxyFromData(QVLumoraData* data, int32_t value, const QVRAWPARAMETERS* rawParams,
                                QVProgressRef progress, QVImageRef* outImage);

  // The engine's scene-referred decode and its header query (they need no camera description,
  // only the engine's library); 1058 with an engine that lacks them.
  static int GetSceneInfo(CFURLRef url, QVLumoraSceneInfo* outInfo);
  static int DecodeScene(CFURLRef url, bool halfSize, bool removeHotPixels, int32_t threadCount, QVProgressRef progress,
                         QVImageRef* outImage, QVLumoraSceneInfo* outInfo);

  // The engine's functions as they stand after the set-up, and its result.
  static int SetUpEngine(LumoraReaderFunctions* functions);
};
