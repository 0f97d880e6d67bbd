// The engine's entry points: set-up, version, camera support and camera data; decoding
// camera files is not available in this engine yet and answers "not handled", so callers
// fail over. The linear and sensor-mosaic decoders live in their own files.
#include <libraw/libraw.h>

#include <atomic>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>

#include "LumoraCameras.h"
#include "LumoraWork.h"
#include "QVFileMgr.h"
#include "QVLumora.h"

namespace {
constexpr int32_t kEngineVersion = 1;

std::atomic<bool> gMatchReferenceDisabled{false};
std::mutex gLibRawOpenLock;

// The file-system path of a file URL, empty when it has none.
std::string PathOf(CFURLRef url) {
  char* path = QVFileMgrGetFileSystemRepresentationUTF8Copy(url);
  if (!path) return {};
  std::string result(path);
  std::free(path);
  return result;
}

std::string TextOf(CFStringRef text) {
  CFIndex length = CFStringGetLength(text);
  CFIndex size = CFStringGetMaximumSizeForEncoding(length, kCFStringEncodingUTF8) + 1;
  std::string result(static_cast<size_t>(size), '\0');
  if (!CFStringGetCString(text, result.data(), size, kCFStringEncodingUTF8)) return {};
  result.resize(std::strlen(result.c_str()));
  return result;
}

template <class T>
void Clear(T* out) {
  if (out) *out = nullptr;
}
}  // namespace

extern "C" {

int QVLumoraInit(CFURLRef cameraList, CFURLRef cameraSpec, CFURLRef isoSpec) {
  if (!cameraList || !cameraSpec || !isoSpec) return kQVResultBadParam;
  return LumoraGuarded(
      [&]() -> int { return LumoraSetUpCameras(PathOf(cameraList), PathOf(cameraSpec), PathOf(isoSpec)); });
}

int32_t QVLumoraGetVersion(void) { return kEngineVersion; }

int QVLumoraDisableMatchReference(bool disable) {
  gMatchReferenceDisabled.store(disable, std::memory_order_relaxed);
  return 0;
}

int QVLumoraIsCameraModelSupported(CFStringRef make, CFStringRef model, bool* outSupported) {
  if (!outSupported) return kQVResultBadParam;
  *outSupported = false;
  if (!make || !model) return kQVResultBadParam;
  return LumoraGuarded([&]() -> int {
    auto cameras = LumoraCurrentCameras();
    if (!cameras) return kQVResultFailed;
    *outSupported = cameras->Supports(TextOf(make), TextOf(model));
    return 0;
  });
}

int QVLumoraIsCameraSupported(CFURLRef file, bool* outSupported) {
  if (!outSupported) return kQVResultBadParam;
  *outSupported = false;
  if (!file) return kQVResultBadParam;
  return LumoraGuarded([&]() -> int {
    auto cameras = LumoraCurrentCameras();
    if (!cameras) return kQVResultFailed;
    std::string path = PathOf(file);
    if (path.empty()) return 0;
    // Only the file's header is parsed; the sensor data is never unpacked here. LibRaw
    // changes the process's time zone while it reads a file's dates, so one open runs at
    // a time.
    std::lock_guard<std::mutex> guard(gLibRawOpenLock);
    libraw_data_t* raw = libraw_init(0);
    if (!raw) return static_cast<int>(kQVResultNotCreated);
    if (libraw_open_file(raw, path.c_str()) == LIBRAW_SUCCESS)
      *outSupported = cameras->Supports(raw->idata.make, raw->idata.model);
    libraw_close(raw);
    return 0;
  });
}

int QVLumoraLookupCameraData(CFStringRef make, CFStringRef model, _QVLumoraCameraData* record) {
  if (!make || !model || !record) return kQVResultBadParam;
  record->outputWidth = 0;
  record->outputHeight = 0;
  record->cropFactor = 0;
  return LumoraGuarded([&]() -> int {
    auto cameras = LumoraCurrentCameras();
    if (!cameras) return kQVResultFailed;
    if (const LumoraCameraSpec* spec = cameras->Spec(TextOf(make), TextOf(model))) {
      record->outputWidth = spec->width;
      record->outputHeight = spec->height;
      record->cropFactor = spec->factor;
    }
    return 0;
  });
}

int QVLumoraDecode3(CFURLRef, int32_t, bool, QVImageRef, const void*, const QVRAWPARAMETERS*, _QVLumoraLensData*,
                    QVProgressRef, QVImageRef* outImage) {
  Clear(outImage);
  return kQVLumoraNotHandled;
}

int QVLumoraDecodeForGPU(CFURLRef, int32_t, QVImageRef, bool, bool, const void*, QVProgressRef,
                         QVLumoraData** outData) {
  Clear(outData);
  return kQVLumoraNotHandled;
}

int QVLumoraBuildProxy3(CFURLRef, const _QVLumoraBuildProxyParams*, QVProgressRef, QVImageRef* outImage) {
  Clear(outImage);
  return kQVLumoraNotHandled;
}

int QVLumoraBuildProxy4(CFURLRef, const _QVLumoraBuildProxyParams*, QVProgressRef, QVImageRef* outImage,
                        QVLumoraData** outData) {
  Clear(outImage);
  Clear(outData);
  return kQVLumoraNotHandled;
}

int QVLumoraBuildProxyFromData(QVLumoraData*, int32_t, const QVRAWPARAMETERS*, QVProgressRef, QVImageRef* outImage) {
  Clear(outImage);
  return kQVLumoraNotHandled;
}

int QVLumoraPopulateCameraData(QVLinearImageInfoRef, _QVLumoraCameraData*) { return kQVLumoraNotHandled; }

int QVLumoraPopulateLinearImageInfo(const _QVLumoraCameraData*, const _QVLumoraLensData*, QVLinearImageInfoRef) {
  return kQVLumoraNotHandled;
}

int QVLumoratCreateLinearizationTable(int32_t, uint32_t, int32_t, void*) { return kQVLumoraNotHandled; }

}  // extern "C"
