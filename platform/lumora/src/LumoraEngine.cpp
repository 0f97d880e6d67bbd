// The engine's entry points: set-up, version, camera support and camera data, and decoding
// camera files over LibRaw (listed cameras only: others answer "not handled", so callers fail
// over). The linear and sensor-mosaic decoders and the camera records live in their own files.
#include <fcntl.h>
#include <libraw/libraw.h>
#include <sys/stat.h>
#include <unistd.h>

#include <CoreFoundation/CFData.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <mutex>
#include <new>
#include <string>
#include <vector>

#include "LumoraCameras.h"
#include "LumoraRaw.h"
#include "LumoraText.h"
#include "LumoraWork.h"
#include "QVFileMgr.h"
#include "QVLumora.h"
#include "QVLumoraLibRawCall.h"
#include "QVRegularFile.h"

namespace {
constexpr int32_t kEngineVersion = 1;
constexpr int kEngineIOError = 13;

std::atomic<bool> gMatchReferenceDisabled{false};

template <class T>
void Clear(T* out) {
  if (out) *out = nullptr;
}

// The whole file as data, read straight into the block the data keeps (sized from the file, grown
// if the file grows while it is read): a missing file gives its system error number.
int ReadFileData(const std::string& path, CFDataRef* out) {
  if (path.empty()) return kQVResultBadParam;
  // Only a regular file is read: a FIFO at the path would block the read for ever.
  int fd = -1;
  if (int err = QVFileMgrOpenRegularFile(path.c_str(), O_RDONLY, 0, &fd)) return err;
  FILE* f = fdopen(fd, "rb");
  if (!f) {
    const int err = errno ? errno : kQVResultFailed;
    close(fd);
    return err;
  }
  struct stat info {};
  size_t capacity = size_t{1} << 16;
  if (fstat(fileno(f), &info) == 0 && info.st_size > 0 && static_cast<uint64_t>(info.st_size) < (uint64_t{1} << 40))
    capacity = static_cast<size_t>(info.st_size) + 1;  // one more byte sees the end without a second block
  auto* bytes = static_cast<UInt8*>(std::malloc(capacity));
  size_t used = 0;
  int err = bytes ? 0 : kQVResultNotCreated;
  while (!err) {
    if (used == capacity) {
      auto* grown = static_cast<UInt8*>(std::realloc(bytes, capacity * 2));
      if (!grown) {
        err = kQVResultNotCreated;
        break;
      }
      bytes = grown;
      capacity *= 2;
    }
    const size_t got = std::fread(bytes + used, 1, capacity - used, f);
    used += got;
    if (used < capacity) {
      if (std::ferror(f)) err = kEngineIOError;
      break;
    }
  }
  std::fclose(f);
  CFDataRef data =
      err ? nullptr : CFDataCreateWithBytesNoCopy(nullptr, bytes, static_cast<CFIndex>(used), kCFAllocatorMalloc);
  if (!data) {
    std::free(bytes);
    return err ? err : kQVResultNotCreated;
  }
  *out = data;
  return 0;
}

// A record of the session's sensor data: the visible mosaic as source data, the file's bytes
// (which renders start again from) as raw data, and the camera's frame, turn and 35 mm factor.
int MakeRecord(LumoraRawSession& session, CFDataRef fileBytes, QVLumoraData** outData) {
  if (int err = session.Unpack()) return err;
  CFDataRef source = nullptr;
  int32_t width = 0, height = 0;
  if (int err = session.CopyMosaic(&source, &width, &height)) return err;
  auto* data = static_cast<QVLumoraData*>(std::calloc(1, sizeof(QVLumoraData)));
  if (!data) {
    CFRelease(source);
    return kQVResultNotCreated;
  }
  data->sourceData = source;
  data->rawData = CFRetain(fileBytes);
  data->isRaw = 1;
  data->fullFrameWidth = width;
  data->fullFrameHeight = height;
  data->orientation = session.Orientation();
  auto cameras = LumoraCurrentCameras();
  if (const LumoraCameraSpec* spec = cameras ? cameras->Spec(session.Make(), session.Model()) : nullptr)
    data->scaleFactor35mm = spec->factor;
  *outData = data;
  return 0;
}

// The LibRaw object of the header-only looks (camera support, output size), kept for the process
// and used under the open lock only. Those looks run once per file while a folder is catalogued,
// from every thread of the pass: a fresh object each time (750 KiB) left a block of that size in
// the allocator arena of each thread, kept after it was freed.
libraw_data_t* HeaderReader() {
  static libraw_data_t* raw = nullptr;
  if (!raw) raw = libraw_init(0);
  return raw;
}

// Opens the file's header in the shared object; done() reads it; the object is emptied for the
// next file (LibRaw's recycle: whatever the open made is freed, the options stay as made).
template <class F>
int WithHeader(const std::string& path, const QVRegularFile& file, F&& done) {
  std::lock_guard<std::mutex> guard(LumoraLibRawOpenLock());
  libraw_data_t* raw = HeaderReader();
  if (!raw) return static_cast<int>(kQVResultNotCreated);
  libraw_set_dataerror_handler(raw, QVLumoraLibRawDataError, const_cast<char*>(path.c_str()));
  if (LumoraLibRawCall([&] { return libraw_open_file(raw, file.Name()); }) == 0) done(*raw);
  LumoraLibRawCall([&] {
    libraw_recycle(raw);
    return 0;
  });
  libraw_set_dataerror_handler(raw, nullptr, nullptr);
  return 0;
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
    QVRegularFile file;
    if (file.Open(path) != 0) return 0;
    return WithHeader(path, file, [&](const libraw_data_t& raw) {
      *outSupported = cameras->Supports(raw.idata.make, raw.idata.model);
    });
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

int QVLumoraLookupFileCameraData(CFURLRef file, _QVLumoraCameraData* record) {
  if (!file || !record) return kQVResultBadParam;
  record->outputWidth = 0;
  record->outputHeight = 0;
  record->cropFactor = 0;
  return LumoraGuarded([&]() -> int {
    std::string path = PathOf(file);
    if (path.empty()) return 0;
    QVRegularFile file;
    if (file.Open(path) != 0) return 0;
    return WithHeader(path, file, [&](const libraw_data_t& raw) {
      const libraw_image_sizes_t& sizes = raw.sizes;
      int32_t width = sizes.width, height = sizes.height;
      // A default crop inside the visible area (a DNG's, or the maker's) is the output.
      const libraw_raw_inset_crop_t& crop = sizes.raw_inset_crop;
      if (crop.cwidth > 0 && crop.cheight > 0 && crop.cwidth <= width && crop.cheight <= height) {
        width = crop.cwidth;
        height = crop.cheight;
      }
      if (width > 0 && height > 0 && width <= 65535 && height <= 65535) {
        record->outputWidth = width;
        record->outputHeight = height;
      }
    });
  });
}

int QVLumoraDecode3(CFURLRef file, int32_t, bool addTransparency, QVImageRef, const void*, const QVRAWPARAMETERS*,
                    _QVLumoraLensData* lens, QVProgressRef progress, QVImageRef* outImage) {
  if (!outImage) return kQVResultBadParam;
  *outImage = nullptr;
  if (!file) return kQVResultBadParam;
  if (lens) lens->lensCorrectionApplied = 0;  // this engine corrects no lens
  return LumoraGuarded([&]() -> int {
    LumoraRawSession session(progress);
    if (int err = session.OpenFile(PathOf(file))) return err;
    return session.Render(false, addTransparency, outImage);
  });
}

int QVLumoraDecodeForGPU(CFURLRef file, int32_t, QVImageRef, bool, bool, const void*, QVProgressRef progress,
                         QVLumoraData** outData) {
  if (!outData) return kQVResultBadParam;
  *outData = nullptr;
  if (!file) return kQVResultBadParam;
  return LumoraGuarded([&]() -> int {
    CFDataRef bytes = nullptr;
    if (int err = ReadFileData(PathOf(file), &bytes)) return err;
    LumoraRawSession session(progress);
    int err = session.OpenBytes(CFDataGetBytePtr(bytes), static_cast<size_t>(CFDataGetLength(bytes)));
    if (!err) err = MakeRecord(session, bytes, outData);
    CFRelease(bytes);
    return err;
  });
}

int QVLumoraGetSceneInfo(CFURLRef file, QVLumoraSceneInfo* outInfo) {
  if (!file || !outInfo) return kQVResultBadParam;
  std::memset(outInfo, 0, sizeof *outInfo);
  return LumoraGuarded([&]() -> int {
    LumoraRawSession session(nullptr);
    if (int err = session.OpenFileForScene(PathOf(file))) return err;
    session.SceneInfo(outInfo);
    // A file of previews only is no scene to develop: said here, before anyone decodes it.
    outInfo->sensorDataMissing = session.CheckSensorData() != 0 ? 1 : 0;
    return 0;
  });
}

int QVLumoraDecodeScene(CFURLRef file, bool halfSize, uint32_t options, int32_t, QVProgressRef progress,
                        QVImageRef* outImage, QVLumoraSceneInfo* outInfo) {
  Clear(outImage);
  if (!file || !outImage || !outInfo) return kQVResultBadParam;
  std::memset(outInfo, 0, sizeof *outInfo);
  return LumoraGuarded([&]() -> int {
    LumoraRawSession session(progress);
    if (int err = session.OpenFileForScene(PathOf(file))) return err;
    return session.RenderScene(halfSize, (options & kQVLumoraSceneRemoveHotPixels) != 0, outImage, outInfo);
  });
}

int QVLumoraBuildProxy3(CFURLRef file, const _QVLumoraBuildProxyParams* params, QVProgressRef progress,
                        QVImageRef* outImage) {
  if (!outImage) return kQVResultBadParam;
  QVLumoraData* data = nullptr;
  int err = QVLumoraBuildProxy4(file, params, progress, outImage, &data);
  if (data) QVLumoraRelease(data);
  return err;
}

int QVLumoraBuildProxy4(CFURLRef file, const _QVLumoraBuildProxyParams* params, QVProgressRef progress,
                        QVImageRef* outImage, QVLumoraData** outData) {
  Clear(outImage);
  Clear(outData);
  if (!file || !params || !outImage || !outData) return kQVResultBadParam;
  return LumoraGuarded([&]() -> int {
    CFDataRef bytes = nullptr;
    if (int err = ReadFileData(PathOf(file), &bytes)) return err;
    LumoraRawSession session(progress);
    QVImageRef half = nullptr;
    int err = session.OpenBytes(CFDataGetBytePtr(bytes), static_cast<size_t>(CFDataGetLength(bytes)));
    // The record takes the sensor's frame before the half-size render changes LibRaw's sizes.
    if (!err) err = MakeRecord(session, bytes, outData);
    if (!err) err = session.Render(true, false, &half);
    if (!err) err = LumoraFitImage(half, params->previewWidth, params->previewHeight, outImage);
    if (half) QVImageRelease(half);
    CFRelease(bytes);
    if (err) {
      if (*outImage) QVImageRelease(*outImage);
      if (*outData) QVLumoraRelease(*outData);
      Clear(outImage);
      Clear(outData);
    }
    return err;
  });
}

int QVLumoraBuildProxyFromData(QVLumoraData* data, int32_t, const QVRAWPARAMETERS*, QVProgressRef progress,
                               QVImageRef* outImage) {
  Clear(outImage);
  if (!data || !outImage) return kQVResultBadParam;
  if (!data->isRaw || !data->rawData || CFGetTypeID(data->rawData) != CFDataGetTypeID()) return kQVLumoraNotHandled;
  return LumoraGuarded([&]() -> int {
    auto bytes = static_cast<CFDataRef>(data->rawData);
    LumoraRawSession session(progress);
    if (int err = session.OpenBytes(CFDataGetBytePtr(bytes), static_cast<size_t>(CFDataGetLength(bytes)))) return err;
    return session.Render(true, false, outImage);
  });
}

}  // extern "C"
